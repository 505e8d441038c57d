#pragma once

#include "platform/time/timer.h"
#include "platform/ui/propertymacros.h"
#include "room/components/overlaybasecomponent.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;
struct PollDTO;

// The poll voting overlay (the room view's pollVotingWindow): the question, one row per option,
// the countdown of a poll with a time limit, OK and the close control.
//
// It counts as showing (IsShowingPopUp of RoomContext) from the moment it opens until its closing
// starts, not while it stays visible for the closing effect, so it reports that itself instead of
// following its visibility. Skin parts: questionText, optionsList, okButton, closeContainer,
// errorMessage (faded in and out) with errorText; a bare window works without them.
class PollVotingWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool votingPanelOpen READ votingPanelOpen NOTIFY votingPanelOpenChanged)
    // One map a row: Description, Percentage and Votes of the option.
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    VZ_OBSERVABLE(QString, Question, question, QString())
    VZ_OBSERVABLE(bool, HasDuration, hasDuration, false)
    VZ_OBSERVABLE(QString, TimeLeft, timeLeft, QStringLiteral("00:00"))
    VZ_OBSERVABLE(int, OptionSelectedIndex, optionSelectedIndex, -1)
    VZ_OBSERVABLE(bool, SendingVote, sendingVote, false)
    VZ_OBSERVABLE(bool, SentVote, sentVote, false)
    VZ_OBSERVABLE(bool, ShowingError, showingError, false)

public:
    static constexpr int timeLeftTimerFrequence = 500;
    // An accepted vote closes the window this long after the acceptance.
    static constexpr int closeAfterVoteMs = 1000;

    explicit PollVotingWindow(QQuickItem *parent = nullptr);
    ~PollVotingWindow() override;

    bool votingPanelOpen() const { return m_votingPanelOpen; }
    // The panel's share of the room's pop-up-showing flag.
    void openVotingPanel();
    void closeVotingPanel();

    const QVariantList &options() const { return m_options; }

    // Opens the window for `poll` (the one at CurrentPollIndex of RoomContext). A poll that
    // arrives while an earlier one shows starts afresh: no vote state of the earlier poll stays.
    void openVotingWindow(const PollDTO &poll);
    // The server accepted the vote: the window closes a second later.
    void confirmVoteProcessed();
    // The server refused the vote: the error shows and the participant may vote again.
    void voteProcessingError();
    // A poll is over: for the window's poll, the closing notice is asked for (unless the user
    // presents or the vote was accepted) and the countdown stops. Other polls change nothing.
    void pollFinished(double pollIndex, bool timesUp);
    // Plays the closing effect; at its end the window is reset and hidden.
    void closeVotingWindow();
    // Hides and resets the window at once, without an effect (the room's clean-up).
    void dismiss();

    // Skin actions: a row was tapped, OK, the close control.
    Q_INVOKABLE void handleOptionSelected(int row);
    Q_INVOKABLE void handleSendingPollChoice();
    Q_INVOKABLE void handleCloseList();

    bool isCountdownRunning() const;
    bool isClosing() const { return m_closing; }

Q_SIGNALS:
    void votingPanelOpenChanged();
    void optionsChanged();

protected:
    bool followsVisibility() const override { return false; }

private:
    const void *panelKey() const { return &m_votingPanelOpen; }
    // Writes TimeLeft; false when no whole second is left, after ending the poll.
    bool obtainTimeLeft();
    void updatePollOptions(const PollDTO &poll);
    void clearList();
    void cleanVotingWindow();
    void finishClosing();
    void stopCountdown();
    void stopEffects();
    void hideError();

    bool m_votingPanelOpen = false;
    bool m_closing = false;
    QVariantList m_options;
    Timer *m_timeLeftTimer;
    qint64 m_startTime = 0;
    qint64 m_endTime = 0;
    TaskId m_closeTask = 0;
    QPointer<Effect> m_openEffect;
    QPointer<Effect> m_closeEffect;
    QPointer<Effect> m_showErrorEffect;
    QPointer<Effect> m_hideErrorEffect;
};

} // namespace vz
