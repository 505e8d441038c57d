#pragma once

#include "jointransport.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace vz {

// JoinTransport over QNetworkAccessManager. The time limit is not set here:
// JoinWebService runs it on the client's own clock.
class NetworkJoinTransport : public QObject, public JoinTransport {
    Q_OBJECT
public:
    // Longest answer body accepted; a longer one fails the request.
    static constexpr qint64 MAX_BODY_BYTES = 256 * 1024;

    explicit NetworkJoinTransport(QObject *parent = nullptr);
    ~NetworkJoinTransport() override;

    RequestId get(const QUrl &url, Handler onDone) override;
    void abort(RequestId id) override;

private:
    struct Pending {
        QPointer<QNetworkReply> reply;
        Handler onDone;
        bool tooLarge = false;
    };
    void finish(RequestId id);

    QNetworkAccessManager m_manager;
    QHash<RequestId, Pending> m_pending;
    RequestId m_nextId = 1;
};

} // namespace vz
