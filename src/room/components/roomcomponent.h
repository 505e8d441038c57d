#pragma once

#include "edgestrip.h"
#include "overlaybasecomponent.h"
#include "platform/ui/uiitem.h"
#include "recordingcomponent.h"
#include "room/ui/mainmenuwindow.h"
#include "room/windows/baselayoutwindow.h"
#include "shell/join/joinroom.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vz {

class BreakoutRoomsController;
class ChatController;
class ConnectionParameters;
class DeviceProperties;
class DocumentsController;
class ParticipantsController;
class PollsController;
class RoomController;
class StreamingController;
class UIController;
class WhiteboardController;

// The room view: the one container of everything that belongs to a room (the three column
// windows, the overlays and panels over them, the main menu, the recording border) and of the
// nine room controllers. The shell reaches the room only through the facade below, and the
// room reports back by raising the RoomEvent family on this view (synchronously, not
// bubbling). Features reach each other through the named fields.
//
// The skin declares the named parts; once the view is complete every part exists, their
// stacking order is fixed (bottom to top: windowsContainer, the two edge strips,
// recordingComponent, mainMenuBlackOut, mainMenuWindow, whiteboardOptions,
// documentsListWindow, whiteboardSelectionComponent, participantsListWindow,
// permissionSettings, pollVotingWindow; pop-ups go above all of them while they show), and the
// room controller is made, which makes the other eight.
//
// The fields typed with a room base class hold the feature's own class (ChatWindow,
// StreammingWindow, WhiteboardWindow, DocumentListWindow, ...): a feature casts to it.
class RoomComponent : public UiItem, public JoinRoom {
    Q_OBJECT
    QML_ELEMENT
    // The room's size, following the application's screen: every room size derives from it.
    Q_PROPERTY(qreal screenWidth READ screenWidth WRITE setScreenWidth NOTIFY screenWidthChanged)
    Q_PROPERTY(
        qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY screenHeightChanged)
    Q_PROPERTY(vz::MainMenuWindow *mainMenuWindow READ mainMenuWindow NOTIFY partsChanged)

public:
    explicit RoomComponent(QQuickItem *parent = nullptr);
    ~RoomComponent() override;

    // --- facade for the shell -------------------------------------------------------------

    Q_INVOKABLE void startRoomByURL(const QString &link, const QString &urlScheme);
    void startRoomByConnectionParameters(const ConnectionParameters &parameters) override;
    void startRoomByConnectionParameters(std::shared_ptr<ConnectionParameters> parameters);
    void setDeviceProperties(DeviceProperties *properties);
    // Closes the media-server connection at once; raises nothing, cleans nothing.
    Q_INVOKABLE void stopRoomConnection();
    // The participant token of the current connection parameters, "" without any.
    Q_INVOKABLE QString getToken() const;

    // --- reports, raised from inside the room -------------------------------------------

    void notifyConnectingToRoom();
    void notifyRoomEntered();
    void notifyLeavingRoom();
    void notifySuccessExitRoom(const QString &surveyURL);
    void notifyExitRoomDueError(const QString &message);
    void notifyCantConnectToRoom();
    void notifyDisplayNameMissing(std::shared_ptr<ConnectionParameters> parameters);
    void notifyConnectionParametersError();
    // A null or empty address removes the wallpaper.
    void setWallpaper(const QString &address);
    void setLogo(const QString &address);

    // --- named parts ---------------------------------------------------------------------

    QQuickItem *windowsContainer() const { return m_windowsContainer; }
    QQuickItem *row1() const { return m_row1; }
    QQuickItem *leftColumn() const { return m_leftColumn; }
    QQuickItem *centerColumn() const { return m_centerColumn; }
    QQuickItem *rightColumn() const { return m_rightColumn; }
    BaseLayoutWindow *chatWindow() const { return m_chatWindow; }
    BaseLayoutWindow *videoWindow() const { return m_videoWindow; }
    BaseLayoutWindow *whiteboardWindow() const { return m_whiteboardWindow; }
    EdgeStrip *swapHandlerLeftView() const { return m_swapHandlerLeftView; }
    EdgeStrip *swapHandlerRightView() const { return m_swapHandlerRightView; }
    RecordingComponent *recordingComponent() const { return m_recordingComponent; }
    QQuickItem *mainMenuBlackOut() const { return m_mainMenuBlackOut; }
    MainMenuWindow *mainMenuWindow() const { return m_mainMenuWindow; }
    UiItem *whiteboardOptions() const { return m_whiteboardOptions; }
    OverlayBaseComponent *documentsListWindow() const { return m_documentsListWindow; }
    OverlayBaseComponent *whiteboardSelectionComponent() const
    {
        return m_whiteboardSelectionComponent;
    }
    OverlayBaseComponent *participantsListWindow() const { return m_participantsListWindow; }
    UiItem *permissionSettings() const { return m_permissionSettings; }
    OverlayBaseComponent *pollVotingWindow() const { return m_pollVotingWindow; }

    // Which column window stands in which column; none until the room is first laid out.
    BaseLayoutWindow *leftWindow() const { return m_leftWindow; }
    BaseLayoutWindow *centerWindow() const { return m_centerWindow; }
    BaseLayoutWindow *rightWindow() const { return m_rightWindow; }
    void setLeftWindow(BaseLayoutWindow *window);
    void setCenterWindow(BaseLayoutWindow *window);
    void setRightWindow(BaseLayoutWindow *window);

    // The stacked parts in their order, bottom to top (missing ones left out).
    QList<QQuickItem *> stackedParts() const;

    // A child put on top of everything in the room (the floating audio-only list): it becomes a
    // child of the room above every other child. Removing takes it off the room (it is not
    // deleted); both do nothing when the item is not (or already) there.
    void addTopChild(QQuickItem *item);
    void removeTopChild(QQuickItem *item);
    bool hasTopChild(const QQuickItem *item) const;

    // --- controllers -----------------------------------------------------------------------

    RoomController *roomController() const { return m_roomController; }
    StreamingController *streamingController() const { return m_streamingController; }
    WhiteboardController *whiteboardController() const { return m_whiteboardController; }
    BreakoutRoomsController *breakoutRoomsController() const { return m_breakoutRoomsController; }
    PollsController *pollsController() const { return m_pollsController; }
    ChatController *chatController() const { return m_chatController; }
    DocumentsController *documentsController() const { return m_documentsController; }
    ParticipantsController *participantsController() const { return m_participantsController; }
    UIController *uiController() const { return m_uiController; }
    // Set by the room controller as it makes them.
    void setStreamingController(StreamingController *controller);
    void setWhiteboardController(WhiteboardController *controller);
    void setBreakoutRoomsController(BreakoutRoomsController *controller);
    void setPollsController(PollsController *controller);
    void setChatController(ChatController *controller);
    void setDocumentsController(DocumentsController *controller);
    void setParticipantsController(ParticipantsController *controller);
    void setUiController(UIController *controller);

    qreal screenWidth() const { return m_screenWidth; }
    void setScreenWidth(qreal width);
    qreal screenHeight() const { return m_screenHeight; }
    void setScreenHeight(qreal height);

    // The edge strips' width at rest: 6 x BaseContainerPadding.
    static qreal edgeStripRestWidth();

Q_SIGNALS:
    void screenWidthChanged();
    void screenHeightChanged();
    void partsChanged();

protected:
    void partsReady() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void findParts();
    void stackParts();
    void layoutEdgeStrips();
    void layoutEdgeStrip(EdgeStrip *strip, bool rightEdge);

    QPointer<QQuickItem> m_windowsContainer;
    QPointer<QQuickItem> m_row1;
    QPointer<QQuickItem> m_leftColumn;
    QPointer<QQuickItem> m_centerColumn;
    QPointer<QQuickItem> m_rightColumn;
    QPointer<BaseLayoutWindow> m_chatWindow;
    QPointer<BaseLayoutWindow> m_videoWindow;
    QPointer<BaseLayoutWindow> m_whiteboardWindow;
    QPointer<EdgeStrip> m_swapHandlerLeftView;
    QPointer<EdgeStrip> m_swapHandlerRightView;
    QPointer<RecordingComponent> m_recordingComponent;
    QPointer<QQuickItem> m_mainMenuBlackOut;
    QPointer<MainMenuWindow> m_mainMenuWindow;
    QPointer<UiItem> m_whiteboardOptions;
    QPointer<OverlayBaseComponent> m_documentsListWindow;
    QPointer<OverlayBaseComponent> m_whiteboardSelectionComponent;
    QPointer<OverlayBaseComponent> m_participantsListWindow;
    QPointer<UiItem> m_permissionSettings;
    QPointer<OverlayBaseComponent> m_pollVotingWindow;
    QPointer<BaseLayoutWindow> m_leftWindow;
    QPointer<BaseLayoutWindow> m_centerWindow;
    QPointer<BaseLayoutWindow> m_rightWindow;
    QList<QPointer<QQuickItem>> m_topChildren;

    RoomController *m_roomController = nullptr;
    StreamingController *m_streamingController = nullptr;
    WhiteboardController *m_whiteboardController = nullptr;
    BreakoutRoomsController *m_breakoutRoomsController = nullptr;
    PollsController *m_pollsController = nullptr;
    ChatController *m_chatController = nullptr;
    DocumentsController *m_documentsController = nullptr;
    ParticipantsController *m_participantsController = nullptr;
    UIController *m_uiController = nullptr;

    qreal m_screenWidth = 0;
    qreal m_screenHeight = 0;
};

} // namespace vz
