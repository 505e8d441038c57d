#include "roomcomponentshellroom.h"

#include "gateway/gateways/connectionparameters.h"
#include "main.h"
#include "platform/ui/viewfactory.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "shell/context/appcontext.h"

#include <QLoggingCategory>
#include <QQmlEngine>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcShellRoom, "vz.shell.room")

namespace vz {

namespace {

// Each connect of a room waits as long as the settings say (option, settings file or default).
void takeConnectTimeout()
{
    RoomContext::setConnectionTimeout(
        int(std::clamp<qint64>(AppContext::ConnectionTimeout, 1, std::numeric_limits<int>::max())));
}

} // namespace

RoomComponentShellRoom::RoomComponentShellRoom(RoomComponent *view) : m_view(view) {}

RoomComponentShellRoom::~RoomComponentShellRoom() = default;

std::unique_ptr<ShellRoom> RoomComponentShellRoom::make(Main &main, QQuickItem *container)
{
    // The room's controllers are made with the view and may read the profile at once.
    RoomContext::setCurrentDeviceProperties(main.deviceProperties());
    RoomComponent *view = nullptr;
    if (QQmlEngine *engine = qmlEngine(&main)) {
        ViewFactory *factory = ViewFactory::forEngine(engine);
        view = factory->create<RoomComponent>(QStringLiteral("Vantrelzym.Room.Skins"),
                                              QStringLiteral("RoomComponent"), {}, container);
        if (!view)
            qCWarning(lcShellRoom) << "room view without its skin:" << factory->errorString();
    }
    if (!view)
        view = ViewFactory::createBare<RoomComponent>(container);
    // The room fills its container.
    auto fill = [view, container] { view->setSize(container->size()); };
    fill();
    QObject::connect(container, &QQuickItem::widthChanged, view, fill);
    QObject::connect(container, &QQuickItem::heightChanged, view, fill);
    return std::make_unique<RoomComponentShellRoom>(view);
}

EventDispatcher &RoomComponentShellRoom::roomEvents()
{
    return *m_view;
}

void RoomComponentShellRoom::startRoomByURL(const QString &link, const QString &urlScheme)
{
    takeConnectTimeout();
    if (m_view)
        m_view->startRoomByURL(link, urlScheme);
}

void RoomComponentShellRoom::startRoomByConnectionParameters(const ConnectionParameters &parameters)
{
    takeConnectTimeout();
    if (m_view)
        m_view->startRoomByConnectionParameters(parameters);
}

void RoomComponentShellRoom::setDeviceProperties(DeviceProperties *properties)
{
    if (m_view)
        m_view->setDeviceProperties(properties);
}

void RoomComponentShellRoom::setLogo(const QString &address)
{
    if (m_view)
        m_view->setLogo(address);
}

void RoomComponentShellRoom::setScreenSize(qreal width, qreal height)
{
    if (!m_view)
        return;
    m_view->setScreenWidth(width);
    m_view->setScreenHeight(height);
}

} // namespace vz
