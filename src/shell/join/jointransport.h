#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace vz {

// How the join web service's requests travel: an HTTP GET whose answer body
// comes back as bytes. The network one is NetworkJoinTransport; tests answer
// from canned texts.
class JoinTransport {
public:
    using RequestId = quint64;

    struct Reply {
        // A 2xx answer arrived in full.
        bool ok = false;
        QByteArray body;
        // Why it failed (for the log); never holds the request's address.
        QString error;
    };
    using Handler = std::function<void(const Reply &)>;

    virtual ~JoinTransport() = default;

    // Starts a GET of `url`. `onDone` runs exactly once, later (never inside
    // get()), unless the request is aborted first.
    virtual RequestId get(const QUrl &url, Handler onDone) = 0;
    // Stops the request; its handler never runs. Unknown ids are ignored.
    virtual void abort(RequestId id) = 0;
};

} // namespace vz
