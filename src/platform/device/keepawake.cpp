#include "keepawake.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#ifdef VZ_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#endif

Q_LOGGING_CATEGORY(lcKeepAwake, "vz.device.keepawake")

namespace vz {

namespace {

// Nothing to switch on this platform.
class NoBackend final : public KeepAwake::Backend {
public:
    void inhibit(const QString &) override
    {
        qCDebug(lcKeepAwake) << "keeping the device awake is not available here";
    }
    void release() override {}
};

#ifdef VZ_HAVE_DBUS
// The freedesktop screen-saver inhibit of the session bus. The calls are asynchronous: the
// cookie of an inhibit arrives later, and a release asked for before it arrived is carried
// out when it does.
class ScreenSaverBackend final : public KeepAwake::Backend {
public:
    void inhibit(const QString &reason) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            qCDebug(lcKeepAwake) << "no session bus: the screen saver is not inhibited";
            return;
        }
        m_wantInhibit = true;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << reason;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &m_context);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                         [this](QDBusPendingCallWatcher *w) {
                             QDBusPendingReply<uint> reply = *w;
                             w->deleteLater();
                             if (reply.isError()) {
                                 qCDebug(lcKeepAwake)
                                     << "screen saver inhibit refused:" << reply.error().name();
                                 return;
                             }
                             m_cookie = reply.value();
                             m_haveCookie = true;
                             if (!m_wantInhibit)
                                 release();
                         });
    }

    void release() override
    {
        m_wantInhibit = false;
        if (!m_haveCookie)
            return;
        m_haveCookie = false;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"));
        call << m_cookie;
        QDBusConnection::sessionBus().asyncCall(call);
    }

private:
    QObject m_context;
    uint m_cookie = 0;
    bool m_haveCookie = false;
    bool m_wantInhibit = false;
};
#endif

} // namespace

KeepAwake &KeepAwake::Instance()
{
    static KeepAwake instance;
    return instance;
}

KeepAwake::KeepAwake() = default;
KeepAwake::~KeepAwake() = default;

std::unique_ptr<KeepAwake::Backend> KeepAwake::platformBackend()
{
#ifdef VZ_HAVE_DBUS
    // Headless runs (tests, the offscreen platform) have no screen to keep on.
    if (QCoreApplication::instance() && qEnvironmentVariable("QT_QPA_PLATFORM") != "offscreen")
        return std::make_unique<ScreenSaverBackend>();
#endif
    return std::make_unique<NoBackend>();
}

void KeepAwake::setKeepAwake(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    if (!m_backend)
        m_backend = platformBackend();
    if (on)
        m_backend->inhibit(QStringLiteral("In a room"));
    else
        m_backend->release();
}

void KeepAwake::setBackend(std::unique_ptr<Backend> backend)
{
    if (m_backend && m_on)
        m_backend->release();
    m_backend = backend ? std::move(backend) : platformBackend();
    if (m_on)
        m_backend->inhibit(QStringLiteral("In a room"));
}

} // namespace vz
