#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/rtmp/rtmpserversession.h"
#include "roomsim/callanswer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace vz {

class Journal;

// One connection to the room server: a client (our app, with its connect
// parameter map) or a plain RTMP player (ffprobe, rtmpdump: no map). Every
// call it makes, callback it is sent, answer it returns and its end go to the
// journal here.
//
// The client deletes itself (deleteLater) after emitting gone().
class SimClient : public QObject {
    Q_OBJECT
public:
    using Call = rtmp::RtmpServerSession::IncomingCall;
    using ReplyHandler = std::function<void(bool ok, const amf::Value &value)>;

    // Takes the session over (it becomes the client's child).
    SimClient(int number, rtmp::RtmpServerSession *session, const QString &transport,
              Journal *journal, QObject *parent = nullptr);
    ~SimClient() override;

    // The journal's number of this connection, from 1 in the order of arrival.
    int number() const { return m_number; }
    // "rtmp" or "rtmpt".
    const QString &transport() const { return m_transport; }
    rtmp::RtmpServerSession *session() const { return m_session; }
    bool isOpen() const;

    // --- the connect ----------------------------------------------------------

    const rtmp::RtmpServerSession::ConnectRequest &request() const;
    // The connect parameter map, or undefined when the connect carried none.
    amf::Value parameterMap() const;
    bool isPlayer() const { return !parameterMap().isKeyed(); }
    // A text entry of the map ("" when missing).
    QString parameter(const QString &key) const;
    QString displayName() const { return parameter(QStringLiteral("displayName")); }

    // `room` is the room's path, for the journal.
    void accept(const QString &room);
    void reject(const amf::Value &info);
    // Ends the connection from the server's side.
    void drop(const QString &reason);

    // --- identity in the room, made fresh for every connection ----------------

    const QString &clientId() const { return m_clientId; }
    const QString &broadcastId() const { return m_broadcastId; }
    const QString &securityToken() const { return m_securityToken; }
    const QString &sessionKey() const { return m_sessionKey; }
    qint64 loginDate() const { return m_loginDate; }

    // The user record as "setCurrentParticipant" sends it; areas change its
    // entries (rights, hand, streaming flags) and the roster entry follows.
    const QJsonObject &user() const { return m_user; }
    void setUser(const QJsonObject &user) { m_user = user; }
    void setUserValue(const QString &key, const QJsonValue &value) { m_user.insert(key, value); }
    bool userFlag(const QString &key) const { return m_user.value(key).toBool(); }
    bool isTeacher() const { return userFlag(QStringLiteral("isTeacher")); }
    // The roster entry made from the user record.
    QJsonObject participant() const;

    bool isEntered() const { return m_entered; }
    void setEntered(bool entered) { m_entered = entered; }

    // --- talking to the client ------------------------------------------------

    // Invokes a callback with one text per argument; the client's answer is
    // journalled as a "result" (and handed to onReply).
    void invoke(const QString &method, const QStringList &texts, ReplyHandler onReply = {});
    // The same with AMF values as they are (plain, unparsed arguments).
    void invokeValues(const QString &method, const amf::List &args, ReplyHandler onReply = {});
    // Sends the answer to a call (nothing for Kind::None or a call that
    // expects none), then runs the answer's `after`.
    void answer(const Call &call, const CallAnswer &answer);
    // Sends a status on a message stream (or 0, the connection).
    void sendStatus(quint32 streamId, const amf::Value &info);
    // Media, data or user control on a message stream; false when not sent.
    bool sendMessage(const rtmp::RtmpMessage &message);
    // Bytes sent to the client that its transport still holds.
    qint64 pendingBytes() const { return m_session ? m_session->pendingBytes() : 0; }
    // Writes an entry of this connection to the journal (its number added).
    void record(QJsonObject entry) const;

Q_SIGNALS:
    void connectRequested(vz::SimClient *client);
    void called(vz::SimClient *client, const vz::SimClient::Call &call);
    void gone(vz::SimClient *client);
    // Media, data and user control messages of the client.
    void messageReceived(vz::SimClient *client, const vz::rtmp::RtmpMessage &message);
    void streamDeleted(vz::SimClient *client, quint32 streamId);

private:
    void onConnectRequested(const rtmp::RtmpServerSession::ConnectRequest &request);
    void onCall(const Call &call);
    void end(const QString &by, const QString &reason);

    int m_number;
    QPointer<rtmp::RtmpServerSession> m_session;
    QString m_transport;
    Journal *m_journal;
    bool m_ended = false;
    bool m_entered = false;

    QString m_clientId;
    QString m_broadcastId;
    QString m_securityToken;
    QString m_sessionKey;
    qint64 m_loginDate = 0;
    QJsonObject m_user;
};

} // namespace vz
