#pragma once

#include "joinanswer.h"
#include "joinrequest.h"
#include "jointransport.h"
#include "platform/time/timer.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vz {

// The client of the join web service. One request is in flight at a time: a
// new one replaces the one before, whose late answer is then dropped. Every
// request has a time limit on the client's clock (vz::Timer), so tests drive
// it in virtual time.
class JoinWebService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_TIMEOUT_MS = 15000;

    struct Result {
        JoinRequest request;
        // The answer arrived and reads as a join answer.
        bool ok = false;
        JoinAnswer answer;
        // Why it failed (for the log).
        QString error;
    };
    using Handler = std::function<void(const Result &)>;

    explicit JoinWebService(JoinTransport &transport, QObject *parent = nullptr);
    ~JoinWebService() override;

    void setBaseAddress(const QString &address) { m_baseAddress = address; }
    const QString &baseAddress() const { return m_baseAddress; }
    void setTimeoutMs(qint64 ms) { m_timeoutMs = ms; }
    qint64 timeoutMs() const { return m_timeoutMs; }

    // Sends `request`, replacing the request in flight. `onDone` runs once,
    // later: with the answer, or with a failure (transport error, time-out,
    // an answer that is not a join answer, an unusable base address).
    void send(const JoinRequest &request, Handler onDone);
    // Drops the request in flight; its handler does not run.
    void cancel();
    bool isBusy() const { return m_busy; }

private:
    void complete(Result result);

    JoinTransport &m_transport;
    QString m_baseAddress;
    qint64 m_timeoutMs = DEFAULT_TIMEOUT_MS;
    Timer m_timeout;
    bool m_busy = false;
    JoinTransport::RequestId m_requestId = 0;
    JoinRequest m_request;
    Handler m_onDone;
    quint64 m_generation = 0;
};

} // namespace vz
