#pragma once

#include "shell/join/jointransport.h"

#include <QList>

#include <optional>

namespace vz::test {

// A transport whose requests the test answers by hand. An aborted request
// stays listed and can still be answered (as by a network racing the abort),
// so a test sees that the service drops what it no longer waits for.
class FakeJoinTransport : public JoinTransport {
public:
    struct Request {
        RequestId id = 0;
        QUrl url;
        Handler onDone;
        bool aborted = false;
        bool answered = false;
    };

    RequestId get(const QUrl &url, Handler onDone) override
    {
        const RequestId id = m_next++;
        m_requests.append(Request{id, url, std::move(onDone)});
        return id;
    }

    void abort(RequestId id) override
    {
        for (Request &request : m_requests) {
            if (request.id == id)
                request.aborted = true;
        }
    }

    const QList<Request> &requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    const Request &last() const { return m_requests.constLast(); }
    QByteArray lastUrl() const { return last().url.toEncoded(); }

    // Delivers a reply to request `index` (default: the last), aborted or not.
    void reply(const QByteArray &body, int index = -1) { deliver(Reply{true, body, {}}, index); }
    void fail(const QString &error = QStringLiteral("connection refused"), int index = -1)
    {
        deliver(Reply{false, {}, error}, index);
    }

private:
    void deliver(const Reply &reply, int index)
    {
        Request &request = m_requests[index < 0 ? m_requests.size() - 1 : index];
        request.answered = true;
        if (request.onDone)
            request.onDone(reply);
    }

private:
    QList<Request> m_requests;
    RequestId m_next = 1;
};

} // namespace vz::test
