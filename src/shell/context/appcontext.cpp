#include "appcontext.h"

#include "settings.h"

namespace vz {

QString AppContext::ServicesURL = QString::fromLatin1(Settings::DEFAULT_SERVICES_URL);
qint64 AppContext::ConnectionTimeout = Settings::DEFAULT_CONNECT_TIMEOUT_MS;

AppContext *AppContext::Instance()
{
    static AppContext *instance = new AppContext;
    return instance;
}

void AppContext::setCurrentLayout(const QString &layout)
{
    if (s_currentLayout == layout)
        return;
    s_currentLayout = layout;
    Q_EMIT Instance()->CurrentLayoutChanged();
}

void AppContext::applySettings(const Settings &settings)
{
    ServicesURL = settings.servicesUrl;
    AppURLScheme = settings.urlScheme;
    ConnectionTimeout = settings.connectTimeoutMs;
    DeviceDotsPerInch = settings.deviceDpi;
}

void AppContext::reset()
{
    applySettings(Settings());
    LogoLoadingTimeout = DEFAULT_LOGO_LOADING_TIMEOUT_MS;
    AppCreationComplete = false;
    CurrentDeviceProperties = nullptr;
    EventId.clear();
    Token.clear();
    DisplayName.clear();
    LogoURL.reset();
    setCurrentLayout(QString());
}

} // namespace vz
