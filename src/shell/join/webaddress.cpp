#include "webaddress.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcWebAddress, "vz.shell.address")

namespace vz {

bool WebAddress::isHttp(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString WebAddress::httpOrEmpty(const QString &address)
{
    if (isHttp(address))
        return address;
    // The address itself may carry a token: only that one was dropped is told.
    if (!address.isEmpty())
        qCDebug(lcWebAddress) << "an address that is not http or https was dropped";
    return QString(QStringLiteral(""));
}

} // namespace vz
