#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtGlobal>

#include <functional>

class QQuickItem;

namespace vz {

class Effect;
class RoomComponent;
class SwipeGestureEvent;
class SwipeGestureSource;

// The main menu's behaviour for the room UI controller: opening and closing it (the slide and
// the blackout), the taps on the menu and on the blackout, the vertical swipe, and the six
// entries.
//
// Taps are seen through the room's pointer source (SwipeGestureSource): a press or release
// counts for a view when that view (or something in it) is the topmost thing under the
// pointer, so a pop-up or an overlay above the menu takes them. A click is a press and a
// release on the same entry.
class MainMenuActions : public QObject {
    Q_OBJECT
public:
    // What the entries open; set by the room UI controller.
    struct Openers {
        std::function<void()> exitPopup;
        std::function<void()> helpPopup;
        std::function<void()> broadcastConfig;
    };

    MainMenuActions(RoomComponent *room, SwipeGestureSource *pointer, Openers openers,
                    QObject *parent = nullptr);
    ~MainMenuActions() override;

    // Opens the menu when it is closed, closes it when it is open.
    void showMainMenu();
    // Asks the server to start or stop the recording, one request at a time.
    void toggleRec();
    // The vertical part of a swipe on the room view.
    void handleVerticalSwipe(const SwipeGestureEvent &event);

    // The lowest pointer position (room coordinates) from which a vertical swipe toggles the
    // menu: half the screen on a phone, the menu's top when open on a tablet.
    static qreal swipeThreshold(bool isPhone, qreal screenHeight, qreal menuHeight);

    bool menuMouseDown() const { return m_menuMouseDown; }
    bool isMoving() const;
    // Whether presses and releases on the menu window, and taps on the blackout, count now.
    bool takesMenuPresses() const { return m_menuListening; }
    bool takesBlackoutTaps() const { return m_blackoutListening; }

    // The entries by name, from the menu window's skin (none when it lacks one).
    QQuickItem *entry(const char *name) const;

private:
    void pointerPressed(QPointF position);
    void pointerReleased(QPointF position);
    bool within(QQuickItem *item, QQuickItem *container) const;
    void entryClicked(QQuickItem *entry);
    void recordingReleased();
    void raiseHand();
    void toggleParticipantsList();
    void movementEnded();

    RoomComponent *m_room;
    QPointer<SwipeGestureSource> m_pointer;
    Openers m_openers;
    bool m_menuMouseDown = false;
    bool m_menuListening = true;
    bool m_blackoutListening = false;
    QPointer<QQuickItem> m_pressedItem;
    QPointer<Effect> m_blackoutFade;
    QPointer<Effect> m_menuMove;
};

} // namespace vz
