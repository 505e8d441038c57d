/*
 * Runs the board options menu as a chain of effects: a bounce of the button, then a fade of the
 * entries, each started by play() with a callback that leads to the next stage. A chosen entry
 * hands its event to closingSequence(), which raises it after the fold. The counter m_generation
 * ties the chain together: each new effect or stop raises it, and a callback that carries an older
 * number does nothing. Whether the menu may be used is read afresh from RoomContext at each tap,
 * while followCurrentUser() keeps bindings informed of changes.
 */
#include "whiteboardoptionscomponent.h"

#include "boardeffects.h"
#include "clearwhiteboardevent.h"
#include "platform/time/timer.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"
#include "showdocumentslistevent.h"
#include "showmultiplewhiteboardsevent.h"
#include "showstrokeseditorevent.h"

namespace vz {

namespace {

const QString kEntries[] = {QStringLiteral("multipleWhiteboards"), QStringLiteral("documents"),
                            QStringLiteral("editStrokes"), QStringLiteral("clearWhiteboard")};

} // namespace

WhiteboardOptionsComponent::WhiteboardOptionsComponent(QQuickItem *parent) : UiItem(parent)
{
    RoomContext &context = RoomContext::Instance();
    connect(&context, &RoomContext::CurrentUserChanged, this,
            &WhiteboardOptionsComponent::followCurrentUser);
    connect(&context, &RoomContext::AllowUseMultipleWhiteboardsChanged, this,
            &WhiteboardOptionsComponent::availabilityChanged);
    followCurrentUser();
}

WhiteboardOptionsComponent::~WhiteboardOptionsComponent()
{
    cancelAutoHide();
}

bool WhiteboardOptionsComponent::isAvailable() const
{
    const auto &user = RoomContext::CurrentUser();
    return user && user->IsAllowedToWriteInWhiteboard();
}

bool WhiteboardOptionsComponent::isBoardsEntryAvailable() const
{
    return isAvailable() && RoomContext::AllowUseMultipleWhiteboards();
}

// Moves the subscription to the present user object, so that a change to a former user's right no
// longer signals here. The signal is raised even without a user, because availability then turns
// false. The first call comes from the constructor with an empty connection, which disconnect()
// accepts.
void WhiteboardOptionsComponent::followCurrentUser()
{
    disconnect(m_userRight);
    if (UserDTO *user = RoomContext::currentUserObject())
        m_userRight = connect(user, &UserDTO::IsAllowedToWriteInWhiteboardChanged, this,
                              &WhiteboardOptionsComponent::availabilityChanged);
    Q_EMIT availabilityChanged();
}

QString WhiteboardOptionsComponent::boardIcon(const QString &whiteboardId)
{
    static const QString icons[] = {
        QStringLiteral("iconWhiteboardOne"), QStringLiteral("iconWhiteboardTwo"),
        QStringLiteral("iconWhiteboardThree"), QStringLiteral("iconWhiteboardFour")};
    const int index = RoomContext::whiteboardIdToIndex(whiteboardId);
    // The table holds four icons, so whiteboardIdToIndex() must stay below 4 for known ids; a
    // negative index means an unknown id.
    return index < 0 ? QString() : icons[index];
}

void WhiteboardOptionsComponent::setCurrentWhiteboardIcon()
{
    const QString icon = boardIcon(RoomContext::CurrentWhiteboardId());
    if (icon.isEmpty() || icon == m_iconCurrentWhiteboard)
        return;
    m_iconCurrentWhiteboard = icon;
    Q_EMIT iconCurrentWhiteboardChanged();
}

void WhiteboardOptionsComponent::menuButtonTapped()
{
    if (!isAvailable())
        return;
    // ShowOptions is still false during the opening bounce, so a tap in that phase starts the
    // opening again instead of folding the menu.
    if (m_showOptions)
        closingSequence();
    else
        openingSequence();
}

void WhiteboardOptionsComponent::boardSelectionChosen()
{
    if (!isBoardsEntryAvailable())
        return;
    closingSequence([this] { dispatchEvent(ShowMultipleWhiteboardsEvent()); });
}

void WhiteboardOptionsComponent::documentListChosen()
{
    if (!isAvailable())
        return;
    closingSequence([this] { dispatchEvent(ShowDocumentsListEvent()); });
}

void WhiteboardOptionsComponent::editStrokesChosen()
{
    if (!isAvailable())
        return;
    closingSequence([this] { dispatchEvent(ShowStrokesEditorEvent()); });
}

void WhiteboardOptionsComponent::clearWhiteboardChosen()
{
    if (!isAvailable())
        return;
    // Taken at the tap and captured by value: if the current board changes while the menu folds,
    // the event still names the board that was current when the entry was chosen.
    const QString board = RoomContext::CurrentWhiteboardId();
    if (RoomContext::CurrentWhiteboardHasDesktopSharing().value(board, false)) {
        closingSequence();
        return;
    }
    closingSequence([this, board] { dispatchEvent(ClearWhiteboardEvent(board)); });
}

void WhiteboardOptionsComponent::close()
{
    // Comes first so that no callback of the interrupted chain can change the state set below; an
    // event waiting for the end of the fold is dropped with it.
    stopRunning();
    cancelAutoHide();
    m_state = MenuState::Folded;
    setShowOptions(false);
    if (QQuickItem *button = partItem(QStringLiteral("whiteboardOptionsButton")))
        button->setScale(1);
}

void WhiteboardOptionsComponent::openingSequence()
{
    stopRunning();
    cancelAutoHide();
    m_state = MenuState::Opening;
    play(bounce(), [this] {
        m_state = MenuState::Open;
        setShowOptions(true);
        play(entries(true), [this] {
            // Read inside the end callback, so it is the number of the entries' fade. Any later
            // play() or stopRunning() raises the counter, and the timer callback then leaves the
            // menu alone.
            const quint64 generation = m_generation;
            m_autoHide = Timer::callLater(TIMEOUT, this, [this, generation] {
                // The timer has fired, so its id is forgotten before closingSequence() calls
                // cancelAutoHide().
                m_autoHide = 0;
                if (generation == m_generation && m_state == MenuState::Open)
                    closingSequence();
            });
        });
    });
}

// The action `then` runs only if both effects reach their end; a close() or a new sequence in
// between discards it.
void WhiteboardOptionsComponent::closingSequence(std::function<void()> then)
{
    stopRunning();
    cancelAutoHide();
    m_state = MenuState::Closing;
    play(bounce(), [this, then] {
        setShowOptions(true);
        play(entries(false), [this, then] {
            // State and flag are settled before `then` runs, so the handlers of the raised event
            // already find the menu folded and may open it again.
            m_state = MenuState::Folded;
            setShowOptions(false);
            if (then)
                then();
        });
    });
}

Effect *WhiteboardOptionsComponent::bounce()
{
    return pressBounce(partItem(QStringLiteral("whiteboardOptionsButton")), BounceHalfMs, this);
}

Effect *WhiteboardOptionsComponent::entries(bool show)
{
    QList<QQuickItem *> parts;
    for (const QString &name : kEntries) {
        if (QQuickItem *entry = partItem(name))
            parts << entry;
    }
    return fadeTogether(parts, show ? 1 : 0, EntriesMs, this);
}

// Gives the effect a number of its own. For example, an effect started as 5 and stopped by
// stopRunning(), which makes the counter 6, finds 5 != 6 at its end and does not continue the
// chain.
void WhiteboardOptionsComponent::play(Effect *effect, std::function<void()> atEnd)
{
    const quint64 generation = ++m_generation;
    m_running = effect;
    effect->addEventListener(EffectEvent::EVENT_EFFECTEND, this,
                             [this, generation, atEnd = std::move(atEnd)](Event &) {
                                 if (generation != m_generation)
                                     return;
                                 // Cleared before atEnd(), which may start the next effect through
                                 // play(); clearing it afterwards would lose track of that new
                                 // effect.
                                 m_running = nullptr;
                                 atEnd();
                             });
    effect->playOnce();
}

void WhiteboardOptionsComponent::stopRunning()
{
    // Raised before stop(), so an end event that arrives during or after the stop is already
    // outdated.
    ++m_generation;
    if (m_running) {
        m_running->stop();
        m_running->deleteLater();
        m_running = nullptr;
    }
}

void WhiteboardOptionsComponent::cancelAutoHide()
{
    if (m_autoHide) {
        Timer::cancel(m_autoHide);
        m_autoHide = 0;
    }
}

void WhiteboardOptionsComponent::setShowOptions(bool shown)
{
    if (m_showOptions == shown)
        return;
    m_showOptions = shown;
    Q_EMIT ShowOptionsChanged();
}

} // namespace vz
