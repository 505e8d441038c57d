#include "pollvotingwindow.h"

#include "gateway/entities/polldto.h"
#include "notifyconfirmclosepollevent.h"
#include "notifynewpollvoteevent.h"
#include "notifypollfinishedmessageevent.h"
#include "platform/i18n/texts.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"

#include <QVariantMap>

#include <cmath>

namespace vz {

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool userPresents()
{
    const auto &user = RoomContext::CurrentUser();
    return user && (user->IsTeacher() || user->IsAdmin());
}

// The window's poll has a time limit only with a usable duration: a missing or non-finite one
// counts as none.
bool hasTimeLimit(const PollDTO &poll)
{
    return poll.HasDuration && std::isfinite(poll.Duration) && poll.Duration >= 0;
}

// The clock the countdown reads: the wall clock, which goes on while the device sleeps, so a
// window woken after a nap shows the time that is really left.
qint64 clockMs()
{
    return Timer::epochMs();
}

} // namespace

PollVotingWindow::PollVotingWindow(QQuickItem *parent)
    : OverlayBaseComponent(parent), m_timeLeftTimer(new Timer(timeLeftTimerFrequence, true, this))
{
    connect(m_timeLeftTimer, &Timer::timeout, this, [this] { obtainTimeLeft(); });
}

PollVotingWindow::~PollVotingWindow()
{
    Timer::cancel(m_closeTask);
    if (isShowing(panelKey()))
        setShowing(panelKey(), false);
}

void PollVotingWindow::openVotingPanel()
{
    setShowing(panelKey(), true);
    if (!m_votingPanelOpen) {
        m_votingPanelOpen = true;
        Q_EMIT votingPanelOpenChanged();
    }
}

void PollVotingWindow::closeVotingPanel()
{
    setShowing(panelKey(), false);
    if (m_votingPanelOpen) {
        m_votingPanelOpen = false;
        Q_EMIT votingPanelOpenChanged();
    }
}

void PollVotingWindow::openVotingWindow(const PollDTO &poll)
{
    // A poll that replaces one still shown starts from a clean vote state, and a close that an
    // accepted vote of the earlier poll had planned no longer happens.
    Timer::cancel(m_closeTask);
    m_closeTask = 0;
    stopEffects();
    m_closing = false;
    setSendingVote(false);
    setSentVote(false);
    setShowingError(false);
    if (QQuickItem *error = partItem(QStringLiteral("errorMessage")))
        error->setOpacity(0);

    openVotingPanel();
    setQuestion(poll.Question);
    setHasDuration(hasTimeLimit(poll));
    stopCountdown();

    updatePollOptions(poll);

    setVisible(true);
    setOpacity(0);
    m_openEffect = Effect::fade(this, 1, CommonUIStyles::DefaultAnimationDuration);
    m_openEffect->playOnce();
    RoomContext::setShowingPollVotingPopup(true);

    if (HasDuration()) {
        m_startTime = clockMs();
        m_endTime = m_startTime + qint64(std::llround(poll.Duration * 60.0 * 1000.0));
        // A poll with no whole second left is ended by this first update already.
        if (obtainTimeLeft())
            m_timeLeftTimer->start();
    }
}

bool PollVotingWindow::obtainTimeLeft()
{
    const qint64 remaining = std::max<qint64>(0, m_endTime - clockMs());
    const qint64 s = remaining / 1000;
    const qint64 hours = (s / 3600) % 24;
    const QString mmss = twoDigits((s / 60) % 60) + QLatin1Char(':') + twoDigits(s % 60);
    setTimeLeft(hours > 0 ? twoDigits(hours) + QLatin1Char(':') + mmss : mmss);
    if (s > 0)
        return true;
    stopCountdown();
    pollFinished(RoomContext::CurrentPollIndex(), true);
    return false;
}

void PollVotingWindow::updatePollOptions(const PollDTO &poll)
{
    clearList();
    QVariantList rows;
    for (const PollOptionDTO &option : poll.Options.value_or(QList<PollOptionDTO>())) {
        rows.append(QVariantMap{{QStringLiteral("Description"), option.Description},
                                {QStringLiteral("Percentage"), option.Percentage},
                                {QStringLiteral("Votes"), option.Votes}});
    }
    m_options = rows;
    Q_EMIT optionsChanged();
}

void PollVotingWindow::clearList()
{
    setOptionSelectedIndex(-1);
    if (!m_options.isEmpty()) {
        m_options.clear();
        Q_EMIT optionsChanged();
    }
}

void PollVotingWindow::handleOptionSelected(int row)
{
    if (row < -1 || row >= m_options.size())
        return;
    setOptionSelectedIndex(row);
}

void PollVotingWindow::handleSendingPollChoice()
{
    if (SendingVote() || SentVote())
        return;
    // A vote needs a poll that is still open and a picked row.
    const int pollIndex = RoomContext::CurrentPollIndex();
    if (pollIndex < 0 || OptionSelectedIndex() < 0)
        return;
    setSendingVote(true);
    setSentVote(false);
    if (ShowingError())
        hideError();
    NotifyNewPollVoteEvent vote(pollIndex, OptionSelectedIndex());
    dispatchEvent(vote);
}

void PollVotingWindow::hideError()
{
    QQuickItem *error = partItem(QStringLiteral("errorMessage"));
    if (!error) {
        setShowingError(false);
        return;
    }
    if (m_showErrorEffect) {
        m_showErrorEffect->stop();
        m_showErrorEffect->deleteLater();
    }
    m_hideErrorEffect = Effect::fade(error, 0, CommonUIStyles::FastAnimationDuration);
    m_hideErrorEffect->addEventListener(EffectEvent::EVENT_EFFECTEND,
                                        [this](Event &) { setShowingError(false); });
    m_hideErrorEffect->playOnce();
}

void PollVotingWindow::confirmVoteProcessed()
{
    // Only the answer to a vote on its way counts: a late one must not mark a newer poll.
    if (!SendingVote())
        return;
    setSendingVote(false);
    setSentVote(true);
    Timer::cancel(m_closeTask);
    m_closeTask = Timer::callLater(closeAfterVoteMs, this, [this] {
        m_closeTask = 0;
        closeVotingWindow();
    });
}

void PollVotingWindow::voteProcessingError()
{
    if (!SendingVote())
        return;
    if (m_hideErrorEffect) {
        m_hideErrorEffect->stop();
        m_hideErrorEffect->deleteLater();
    }
    setSendingVote(false);
    setSentVote(false);
    setShowingError(true);
    if (QQuickItem *error = partItem(QStringLiteral("errorMessage"))) {
        m_showErrorEffect = Effect::fade(error, 1, CommonUIStyles::FastAnimationDuration);
        m_showErrorEffect->playOnce();
    }
}

void PollVotingWindow::pollFinished(double pollIndex, bool timesUp)
{
    const int current = RoomContext::CurrentPollIndex();
    // A notice for another poll, or for none, leaves the window's poll and countdown alone.
    if (current < 0 || pollIndex != double(current))
        return;
    stopCountdown();
    if (!userPresents() && !SentVote()) {
        const QString message = Texts::Instance()->textOr(
            timesUp ? textKey("polls.timesup.title") : textKey("polls.finishMessage.title"),
            QString());
        NotifyPollFinishedMessageEvent notice(message);
        dispatchEvent(notice);
    }
    RoomContext::setCurrentPollIndex(-1);
}

void PollVotingWindow::handleCloseList()
{
    NotifyConfirmClosePollEvent confirm;
    dispatchEvent(confirm);
}

void PollVotingWindow::closeVotingWindow()
{
    if (m_closing || !RoomContext::ShowingPollVotingPopup())
        return;
    m_closing = true;
    Timer::cancel(m_closeTask);
    m_closeTask = 0;
    closeVotingPanel();
    if (m_openEffect) {
        m_openEffect->stop();
        m_openEffect->deleteLater();
    }
    m_closeEffect = Effect::fade(this, 0, CommonUIStyles::FastAnimationDuration);
    m_closeEffect->addEventListener(EffectEvent::EVENT_EFFECTEND,
                                    [this](Event &) { finishClosing(); });
    m_closeEffect->playOnce();
}

void PollVotingWindow::finishClosing()
{
    m_closing = false;
    RoomContext::setShowingPollVotingPopup(false);
    RoomContext::setCurrentPollIndex(-1);
    cleanVotingWindow();
    stopCountdown();
    clearList();
    setVisible(false);
}

void PollVotingWindow::dismiss()
{
    Timer::cancel(m_closeTask);
    m_closeTask = 0;
    stopEffects();
    closeVotingPanel();
    finishClosing();
    setOpacity(0);
}

void PollVotingWindow::cleanVotingWindow()
{
    setOptionSelectedIndex(-1);
    setQuestion(QString());
    setTimeLeft(QStringLiteral("00:00"));
    setHasDuration(false);
    setSendingVote(false);
    setSentVote(false);
    setShowingError(false);
    if (QQuickItem *error = partItem(QStringLiteral("errorMessage")))
        error->setOpacity(0);
}

void PollVotingWindow::stopCountdown()
{
    m_timeLeftTimer->stop();
}

bool PollVotingWindow::isCountdownRunning() const
{
    return m_timeLeftTimer->isActive();
}

void PollVotingWindow::stopEffects()
{
    for (QPointer<Effect> *effect :
         {&m_openEffect, &m_closeEffect, &m_showErrorEffect, &m_hideErrorEffect}) {
        if (*effect) {
            (*effect)->stop();
            (*effect)->deleteLater();
        }
        *effect = nullptr;
    }
}

} // namespace vz
