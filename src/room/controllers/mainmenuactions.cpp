#include "mainmenuactions.h"

#include "gateway/entities/userdto.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/zymgateway.h"
#include "people/participantscontroller.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"
#include "swipegestureevent.h"
#include "swipegesturesource.h"

#include <QLoggingCategory>
#include <QQmlProperty>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcMainMenuActions, "vz.room.mainmenu.actions")

namespace vz {

namespace {

constexpr qreal BlackOutAlpha = 0.8;

} // namespace

MainMenuActions::MainMenuActions(RoomComponent *room, SwipeGestureSource *pointer, Openers openers,
                                 QObject *parent)
    : QObject(parent), m_room(room), m_pointer(pointer), m_openers(std::move(openers))
{
    if (pointer) {
        connect(pointer, &SwipeGestureSource::pressed, this, &MainMenuActions::pointerPressed);
        connect(pointer, &SwipeGestureSource::released, this, &MainMenuActions::pointerReleased);
    }
}

MainMenuActions::~MainMenuActions() = default;

qreal MainMenuActions::swipeThreshold(bool isPhone, qreal screenHeight, qreal menuHeight)
{
    return isPhone ? screenHeight / 2 : screenHeight - menuHeight;
}

QQuickItem *MainMenuActions::entry(const char *name) const
{
    MainMenuWindow *menu = m_room->mainMenuWindow();
    return menu ? menu->partItem(QString::fromLatin1(name)) : nullptr;
}

bool MainMenuActions::isMoving() const
{
    return (m_menuMove && m_menuMove->isPlaying()) ||
           (m_blackoutFade && m_blackoutFade->isPlaying());
}

bool MainMenuActions::within(QQuickItem *item, QQuickItem *container) const
{
    if (!container)
        return false;
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (at == container)
            return true;
    }
    return false;
}

// --- opening and closing ---------------------------------------------------------------------

void MainMenuActions::showMainMenu()
{
    MainMenuWindow *menu = m_room->mainMenuWindow();
    QQuickItem *blackOut = m_room->mainMenuBlackOut();
    const bool open = RoomContext::IsMainMenuVisible();

    m_menuMouseDown = false;
    m_menuListening = false;

    if (m_blackoutFade)
        m_blackoutFade->stop();
    if (m_menuMove)
        m_menuMove->stop();

    const int duration = CommonUIStyles::FastAnimationDuration;
    if (blackOut) {
        m_blackoutFade = Effect::fade(blackOut, open ? 0.0 : BlackOutAlpha, duration);
    }
    if (menu) {
        const qreal screenHeight = m_room->screenHeight();
        const qreal to = open ? menu->closedY(screenHeight) : screenHeight - menu->height();
        // A position the skin bound for its first picture would undo the slide on a resize.
        QQmlProperty(menu, QStringLiteral("y")).write(menu->y());
        m_menuMove = Effect::move(menu, QPointF(menu->x(), to), duration, QEasingCurve::OutCubic);
        QPointer<Effect> move = m_menuMove;
        m_menuMove->addEventListener(EffectEvent::EVENT_EFFECTEND, [this, move](Event &) {
            if (move == m_menuMove)
                movementEnded();
        });
    }
    // Closing: the blackout stops taking taps at once; opening: from the end of the movement.
    m_blackoutListening = false;

    if (m_blackoutFade)
        m_blackoutFade->playOnce();
    if (m_menuMove)
        m_menuMove->playOnce();
    else
        movementEnded();

    RoomContext::setIsMainMenuVisible(!open);
    if (blackOut)
        blackOut->setVisible(!open);
}

void MainMenuActions::movementEnded()
{
    m_menuListening = true;
    m_blackoutListening = RoomContext::IsMainMenuVisible();
}

// --- taps -----------------------------------------------------------------------------------

void MainMenuActions::pointerPressed(QPointF position)
{
    m_pressedItem = SwipeGestureSource::itemAt(m_room, position);
    MainMenuWindow *menu = m_room->mainMenuWindow();
    if (!m_menuListening || !menu || !within(m_pressedItem, menu))
        return;
    // The audio-participants entry takes its press itself.
    if (menu->audioSubscribersShown() &&
        within(m_pressedItem, menu->partItem(QStringLiteral("audioSubscribersContainer"))))
        return;
    m_menuMouseDown = true;
}

void MainMenuActions::pointerReleased(QPointF position)
{
    QQuickItem *released = SwipeGestureSource::itemAt(m_room, position);
    QQuickItem *pressed = m_pressedItem;
    m_pressedItem = nullptr;
    MainMenuWindow *menu = m_room->mainMenuWindow();

    // The blackout's tap closes the menu.
    QQuickItem *blackOut = m_room->mainMenuBlackOut();
    if (m_blackoutListening && blackOut && within(released, blackOut) &&
        within(pressed, blackOut)) {
        showMainMenu();
        return;
    }
    if (!menu || !within(released, menu))
        return;

    // The recording entry takes its release: the menu stays open while the recording switches.
    QQuickItem *recording = entry("mainMenuRecordingIcon");
    if (recording && within(released, recording)) {
        recordingReleased();
        return;
    }

    if (m_menuListening) {
        if (m_menuMouseDown)
            showMainMenu();
        m_menuMouseDown = false;
    }

    // The click: a press and a release on the same entry, after the release toggled the menu.
    for (const char *name : {"mainMenuExitIcon", "mainMenuHelpIcon", "mainMenuConfigIcon",
                             "mainMenuParticipantsIcon", "mainMenuRaiseHandIcon"}) {
        QQuickItem *e = entry(name);
        if (e && e->isVisible() && within(released, e) && within(pressed, e)) {
            entryClicked(e);
            return;
        }
    }
}

void MainMenuActions::entryClicked(QQuickItem *e)
{
    const QString name = e->objectName();
    if (name == QLatin1String("mainMenuExitIcon")) {
        if (m_openers.exitPopup)
            m_openers.exitPopup();
    } else if (name == QLatin1String("mainMenuHelpIcon")) {
        if (m_openers.helpPopup)
            m_openers.helpPopup();
    } else if (name == QLatin1String("mainMenuConfigIcon")) {
        if (m_openers.broadcastConfig)
            m_openers.broadcastConfig();
    } else if (name == QLatin1String("mainMenuParticipantsIcon")) {
        toggleParticipantsList();
    } else if (name == QLatin1String("mainMenuRaiseHandIcon")) {
        raiseHand();
    }
}

// --- entries --------------------------------------------------------------------------------

void MainMenuActions::recordingReleased()
{
    const auto &user = RoomContext::CurrentUser();
    if (!user || !user->IsTeacher())
        return;
    RoomContext::setRecordingActionByUser(true);
    toggleRec();
}

void MainMenuActions::toggleRec()
{
    if (RoomContext::IsPendingRecording())
        return;
    RoomContext::setIsPendingRecording(true);
    if (RoomContext::IsRecording())
        ZymGateway::Instance().stopRecording();
    else
        ZymGateway::Instance().startRecording();
}

void MainMenuActions::raiseHand()
{
    const auto &user = RoomContext::CurrentUser();
    if (!user) {
        qCDebug(lcMainMenuActions) << "raise hand without a current user: nothing sent";
        return;
    }
    RoomContext::setHandRaised(!RoomContext::HandRaised());
    StreamingGateway::Instance().notifyRaiseHand(user->ClientId(), RoomContext::HandRaised());
}

void MainMenuActions::toggleParticipantsList()
{
    ParticipantsController *participants = m_room->participantsController();
    if (!participants)
        return;
    if (RoomContext::ShowingParticipantsList())
        participants->closeParticipantsList();
    else
        participants->openParticipantsList();
}

// --- swipes ---------------------------------------------------------------------------------

void MainMenuActions::handleVerticalSwipe(const SwipeGestureEvent &event)
{
    if (event.offsetY() == 0 || RoomContext::IsShowingPopUp())
        return;
    MainMenuWindow *menu = m_room->mainMenuWindow();
    if (!menu)
        return;
    const bool isPhone = RoomContext::usesPhoneLayout();
    const qreal threshold = swipeThreshold(isPhone, m_room->screenHeight(), menu->height());
    if (event.roomPosition().y() < threshold)
        return;
    const bool open = RoomContext::IsMainMenuVisible();
    if ((event.offsetY() == -1 && !open) || (event.offsetY() == 1 && open))
        showMainMenu();
}

} // namespace vz
