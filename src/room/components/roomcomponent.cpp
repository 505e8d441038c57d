#include "roomcomponent.h"

#include "edgestrip.h"
#include "gateway/gateways/connectionparameters.h"
#include "overlaybasecomponent.h"
#include "recordingcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/roomcontroller.h"
#include "room/events/changewallpaperevent.h"
#include "room/events/connectionparameterserrorevent.h"
#include "room/events/displaynamemissingevent.h"
#include "room/events/exitroomdueerrorevent.h"
#include "room/events/leavingroomevent.h"
#include "room/events/successexitroomevent.h"
#include "room/ui/mainmenuwindow.h"
#include "room/windows/baselayoutwindow.h"
#include "shell/commons/commonuistyles.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcRoomView, "vz.room.view")

namespace vz {

RoomComponent::RoomComponent(QQuickItem *parent) : UiItem(parent) {}

RoomComponent::~RoomComponent() = default;

// --- facade -------------------------------------------------------------------------------

void RoomComponent::startRoomByURL(const QString &link, const QString &urlScheme)
{
    if (m_roomController)
        m_roomController->startRoomByURL(link, urlScheme);
}

void RoomComponent::startRoomByConnectionParameters(const ConnectionParameters &parameters)
{
    startRoomByConnectionParameters(std::make_shared<ConnectionParameters>(parameters));
}

void RoomComponent::startRoomByConnectionParameters(
    std::shared_ptr<ConnectionParameters> parameters)
{
    if (m_roomController)
        m_roomController->startRoomByConnectionParameters(std::move(parameters));
}

void RoomComponent::setDeviceProperties(DeviceProperties *properties)
{
    RoomContext::setCurrentDeviceProperties(properties);
}

void RoomComponent::stopRoomConnection()
{
    if (m_roomController)
        m_roomController->forceCloseRoomConnection();
}

QString RoomComponent::getToken() const
{
    const auto &params = RoomContext::ConnectionParams();
    if (!params || params->Token().isNull())
        return QStringLiteral("");
    return params->Token();
}

// --- reports ------------------------------------------------------------------------------

void RoomComponent::notifyConnectingToRoom()
{
    dispatchEvent(RoomEvent(RoomEvent::EVENT_CONNECTINGTOROOM));
}

void RoomComponent::notifyRoomEntered()
{
    dispatchEvent(RoomEvent(RoomEvent::EVENT_SUCCESSENTERROOM));
}

void RoomComponent::notifyLeavingRoom()
{
    dispatchEvent(LeavingRoomEvent());
}

void RoomComponent::notifySuccessExitRoom(const QString &surveyURL)
{
    dispatchEvent(SuccessExitRoomEvent(surveyURL));
}

void RoomComponent::notifyExitRoomDueError(const QString &message)
{
    dispatchEvent(ExitRoomDueErrorEvent(message));
}

void RoomComponent::notifyCantConnectToRoom()
{
    dispatchEvent(RoomEvent(RoomEvent::EVENT_CANTCONNECTTOROOM));
}

void RoomComponent::notifyDisplayNameMissing(std::shared_ptr<ConnectionParameters> parameters)
{
    dispatchEvent(DisplayNameMissingEvent(std::move(parameters)));
}

void RoomComponent::notifyConnectionParametersError()
{
    dispatchEvent(ConnectionParametersErrorEvent());
}

void RoomComponent::setWallpaper(const QString &address)
{
    dispatchEvent(ChangeWallpaperEvent(address));
}

void RoomComponent::setLogo(const QString &address)
{
    if (m_mainMenuWindow)
        m_mainMenuWindow->setLogo(address);
}

// --- parts --------------------------------------------------------------------------------

void RoomComponent::partsReady()
{
    UiItem::partsReady();
    findParts();
    stackParts();
    setScreenWidth(width());
    setScreenHeight(height());
    layoutEdgeStrips();
    for (EdgeStrip *strip : {m_swapHandlerLeftView.data(), m_swapHandlerRightView.data()}) {
        if (strip)
            connect(strip, &EdgeStrip::pressedChanged, this, &RoomComponent::layoutEdgeStrips);
    }
    Q_EMIT partsChanged();
    // The controllers subscribe to the named windows, so they come last.
    m_roomController = new RoomController(this);
}

void RoomComponent::findParts()
{
    m_windowsContainer = partItem(QStringLiteral("windowsContainer"));
    m_row1 = partItem(QStringLiteral("row1"));
    m_leftColumn = partItem(QStringLiteral("leftColumn"));
    m_centerColumn = partItem(QStringLiteral("centerColumn"));
    m_rightColumn = partItem(QStringLiteral("rightColumn"));
    m_chatWindow = partAs<BaseLayoutWindow>(QStringLiteral("chatWindow"));
    m_videoWindow = partAs<BaseLayoutWindow>(QStringLiteral("videoWindow"));
    m_whiteboardWindow = partAs<BaseLayoutWindow>(QStringLiteral("whiteboardWindow"));
    m_swapHandlerLeftView = partAs<EdgeStrip>(QStringLiteral("swapHandlerLeftView"));
    m_swapHandlerRightView = partAs<EdgeStrip>(QStringLiteral("swapHandlerRightView"));
    m_recordingComponent = partAs<RecordingComponent>(QStringLiteral("recordingComponent"));
    m_mainMenuBlackOut = partItem(QStringLiteral("mainMenuBlackOut"));
    m_mainMenuWindow = partAs<MainMenuWindow>(QStringLiteral("mainMenuWindow"));
    m_whiteboardOptions = partAs<UiItem>(QStringLiteral("whiteboardOptions"));
    m_documentsListWindow = partAs<OverlayBaseComponent>(QStringLiteral("documentsListWindow"));
    m_whiteboardSelectionComponent =
        partAs<OverlayBaseComponent>(QStringLiteral("whiteboardSelectionComponent"));
    m_participantsListWindow =
        partAs<OverlayBaseComponent>(QStringLiteral("participantsListWindow"));
    m_permissionSettings = partAs<UiItem>(QStringLiteral("permissionSettings"));
    m_pollVotingWindow = partAs<OverlayBaseComponent>(QStringLiteral("pollVotingWindow"));

    if (!m_windowsContainer || !m_chatWindow || !m_videoWindow || !m_whiteboardWindow ||
        !m_mainMenuWindow)
        qCDebug(lcRoomView) << "room view completed without some of its parts (bare view)";
}

QList<QQuickItem *> RoomComponent::stackedParts() const
{
    const QList<QQuickItem *> order{
        m_windowsContainer,       m_swapHandlerLeftView, m_swapHandlerRightView,
        m_recordingComponent,     m_mainMenuBlackOut,    m_mainMenuWindow,
        m_whiteboardOptions,      m_documentsListWindow, m_whiteboardSelectionComponent,
        m_participantsListWindow, m_permissionSettings,  m_pollVotingWindow};
    QList<QQuickItem *> present;
    for (QQuickItem *item : order) {
        if (item)
            present << item;
    }
    return present;
}

void RoomComponent::stackParts()
{
    // Whatever order the skin declared them in, the parts stack as the room needs them.
    qreal z = 0;
    for (QQuickItem *item : stackedParts()) {
        if (item->parentItem() == this)
            item->setZ(z++);
        else
            qCWarning(lcRoomView) << item->objectName() << "is not a direct child of the room";
    }
}

void RoomComponent::addTopChild(QQuickItem *item)
{
    if (!item || hasTopChild(item))
        return;
    qreal top = 0;
    for (QQuickItem *child : childItems())
        top = std::max(top, child->z());
    item->setParentItem(this);
    item->setZ(top + 1);
    m_topChildren << item;
}

void RoomComponent::removeTopChild(QQuickItem *item)
{
    if (!hasTopChild(item))
        return;
    m_topChildren.removeAll(item);
    if (item->parentItem() == this)
        item->setParentItem(nullptr);
}

bool RoomComponent::hasTopChild(const QQuickItem *item) const
{
    if (!item)
        return false;
    for (const QPointer<QQuickItem> &child : m_topChildren) {
        if (child == item && child->parentItem() == this)
            return true;
    }
    return false;
}

void RoomComponent::setLeftWindow(BaseLayoutWindow *window)
{
    m_leftWindow = window;
}

void RoomComponent::setCenterWindow(BaseLayoutWindow *window)
{
    m_centerWindow = window;
}

void RoomComponent::setRightWindow(BaseLayoutWindow *window)
{
    m_rightWindow = window;
}

void RoomComponent::setStreamingController(StreamingController *controller)
{
    m_streamingController = controller;
}

void RoomComponent::setWhiteboardController(WhiteboardController *controller)
{
    m_whiteboardController = controller;
}

void RoomComponent::setBreakoutRoomsController(BreakoutRoomsController *controller)
{
    m_breakoutRoomsController = controller;
}

void RoomComponent::setPollsController(PollsController *controller)
{
    m_pollsController = controller;
}

void RoomComponent::setChatController(ChatController *controller)
{
    m_chatController = controller;
}

void RoomComponent::setDocumentsController(DocumentsController *controller)
{
    m_documentsController = controller;
}

void RoomComponent::setParticipantsController(ParticipantsController *controller)
{
    m_participantsController = controller;
}

void RoomComponent::setUiController(UIController *controller)
{
    m_uiController = controller;
}

// --- size and edge strips -----------------------------------------------------------------

void RoomComponent::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    UiItem::geometryChange(newGeometry, oldGeometry);
    if (!isViewComplete())
        return;
    setScreenWidth(newGeometry.width());
    setScreenHeight(newGeometry.height());
}

void RoomComponent::setScreenWidth(qreal width)
{
    if (m_screenWidth == width)
        return;
    m_screenWidth = width;
    Q_EMIT screenWidthChanged();
    layoutEdgeStrips();
}

void RoomComponent::setScreenHeight(qreal height)
{
    if (m_screenHeight == height)
        return;
    m_screenHeight = height;
    Q_EMIT screenHeightChanged();
    layoutEdgeStrips();
}

qreal RoomComponent::edgeStripRestWidth()
{
    return 6 * CommonUIStyles::Instance()->BaseContainerPadding();
}

void RoomComponent::layoutEdgeStrips()
{
    layoutEdgeStrip(m_swapHandlerLeftView, false);
    layoutEdgeStrip(m_swapHandlerRightView, true);
}

void RoomComponent::layoutEdgeStrip(EdgeStrip *strip, bool rightEdge)
{
    if (!strip)
        return;
    const qreal rest = edgeStripRestWidth();
    strip->setY(0);
    strip->setHeight(m_screenHeight);
    if (strip->isPressed()) {
        // While a pointer is down the strip takes the whole screen, so a swipe can run across it.
        strip->setX(0);
        strip->setWidth(m_screenWidth);
    } else {
        strip->setX(rightEdge ? m_screenWidth - rest : 0);
        strip->setWidth(rest);
    }
}

} // namespace vz
