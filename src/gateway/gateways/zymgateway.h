#pragma once

#include "connectionparameters.h"
#include "platform/amf/amfvalue.h"
#include "platform/events/eventdispatcher.h"
#include "platform/rtmp/clientobject.h"
#include "platform/rtmp/netconnection.h"
#include "platform/time/timer.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vz {

class BandwidthInfo;
class ChatCallbacks;
class DocumentsCallbacks;
class StreamingCallbacks;
class WhiteboardCallbacks;

namespace rtmp {
class NetStatusEvent;
}

// The main gateway: owns the one connection to the room's media server,
// carries every remote call and is the object on which the server invokes its
// callbacks (the names it answers are the table in zymcallbacks.cpp).
//
// It never retries by itself: a timed-out or failed connect is announced with
// "notifyGoingToReconnect", and the next attempt is made when a listener calls
// readyToReconnect().
class ZymGateway : public QObject, public EventDispatcher, public rtmp::ClientObject {
    Q_OBJECT
public:
    // Limits of the reconnection-loop guard, class-wide: more than this many
    // successful connects in a row, each within the window of the one before.
    static inline int MAX_AMOUNT_OF_RECONNECTIONS = 3;
    static inline double MILLISECONDS_BETWEEN_CONNECTIONS = 30000;
    static constexpr qint64 MILLISECONDS_BEFORE_RETRY = 100;

    // The process-wide instance, created on first use with the default factory.
    static ZymGateway &Instance();
    // The factory of the real transport.
    static rtmp::NetConnectionFactory defaultConnectionFactory();

    explicit ZymGateway(rtmp::NetConnectionFactory factory = defaultConnectionFactory(),
                        QObject *parent = nullptr);
    ~ZymGateway() override;

    // Used for every later connect.
    void setConnectionFactory(rtmp::NetConnectionFactory factory);

    // --- connection ---------------------------------------------------------

    // Starts a new connect attempt. The previous connection, its connect
    // timer and any pending delayed attempt are dropped first; nothing of the
    // previous connection reaches the gateway afterwards.
    void connectToServer(std::shared_ptr<ConnectionParameters> params, double connectionTimeoutMs,
                         const QString &browserInfo, bool isMobile = false, bool isPhone = false,
                         const QString &mobileVersionNumber = QStringLiteral(""));
    void resetAmountOfConnectionErrors() { m_connectionErrors = 0; }
    // The retry step: closes, counts the failure and, when allowed, makes the
    // next attempt of the ladder 100 ms later (RTMP, RTMP, RTMPT on the RTMPT
    // port, then "connectionFailed").
    void readyToReconnect();
    void stopTryingToReconnect(bool closeNow = true);
    void enableReconnections() { m_canReconnect = true; }
    // Closes the current connection without raising anything; also ends its
    // connect timer and a pending delayed attempt.
    void close();

    // A remote call on the current connection. Without an open connection the
    // call is dropped (logged), and no failure is reported.
    void call(const QString &method, rtmp::NetConnection::ResultHandler onResult = {},
              const amf::List &args = {});

    // The current connection (after a close it stays current, closed, until
    // the next connect); null before the first connect.
    rtmp::NetConnection *Connection() const { return m_connection.get(); }

    void setUserIdentityKey(const QString &key);
    // These two replace the class-wide limits of the loop guard.
    void setMaxAmountOfReconnection(double value);
    void setMillisecondsBetweenConnections(double value)
    {
        MILLISECONDS_BETWEEN_CONNECTIONS = value;
    }

    // Read-only views of the retry state.
    int connectionErrors() const { return m_connectionErrors; }
    int reconnectionSuccessCounter() const { return m_reconnectionSuccessCounter; }
    bool canReconnect() const { return m_canReconnect; }
    std::shared_ptr<ConnectionParameters> connectionParams() const { return m_connectionParams; }

    // The connect address of the current parameters: PROTOCOL://host:port/app/ext/inst/event.
    QString buildConnectURL() const;
    // The connect parameter map (an AMF array with named entries only).
    amf::Value buildConnectParameters() const;

    // --- remote calls -------------------------------------------------------

    void enterRoom();
    void closeRoom();
    void sendBandwidthInfo(const BandwidthInfo &info, bool hasLowBandwidth);
    void giveFloor(const QString &clientId, bool allowAudioAndVideo, bool allowAudio,
                   bool allowWhiteboard, bool allowPublicChat);
    void startRecording();
    void stopRecording();
    void createDummies();
    void getPrerequisitesContext();
    void recData(const QString &data);
    void echoData();
    void latencyLoopback();

    // --- server-invoked callbacks --------------------------------------------

    std::optional<amf::Value> invokeClientMethod(const QString &name,
                                                 const amf::List &args) override;

    // The feature gateways that the feature callbacks are handed to. Not
    // owned; a callback of a feature without a receiver is dropped (logged).
    void setStreamingCallbacks(StreamingCallbacks *receiver) { m_streaming = receiver; }
    void setWhiteboardCallbacks(WhiteboardCallbacks *receiver) { m_whiteboard = receiver; }
    void setDocumentsCallbacks(DocumentsCallbacks *receiver) { m_documents = receiver; }
    void setChatCallbacks(ChatCallbacks *receiver) { m_chat = receiver; }
    StreamingCallbacks *streamingCallbacks() const { return m_streaming; }
    WhiteboardCallbacks *whiteboardCallbacks() const { return m_whiteboard; }
    DocumentsCallbacks *documentsCallbacks() const { return m_documents; }
    ChatCallbacks *chatCallbacks() const { return m_chat; }

    // Runs `step` and then closes the current connection, unless a listener
    // of `step` already started a new connect (that one is left alone).
    template <class F> void thenCloseUnlessReplaced(F &&step)
    {
        const quint64 generation = m_generation;
        step();
        if (generation == m_generation)
            close();
    }

private:
    void onNetStatus(const rtmp::NetStatusEvent &event);
    void handleConnectionSuccess();
    void startConnectionTimer();
    void stopConnectionTimer();
    void onConnectionTimeout();
    void tryToReconnect();
    void cancelDelayedAttempt();
    void retireConnection();

    rtmp::NetConnectionFactory m_factory;
    std::unique_ptr<rtmp::NetConnection> m_connection;
    ListenerId m_statusListener = 0;
    bool m_listening = false;
    // Counts connects; a status, result or timer of an older one is ignored.
    quint64 m_generation = 0;

    std::shared_ptr<ConnectionParameters> m_connectionParams;
    Timer m_connectionTimer;
    double m_connectionTimeout = 0;
    QString m_browserInfo;
    bool m_isMobile = false;
    bool m_isPhone = false;
    QString m_mobileVersionNumber = QStringLiteral("");
    TaskId m_delayedAttempt = 0;

    int m_connectionErrors = 0;
    int m_reconnectionSuccessCounter = 0;
    double m_lastConnectionSuccessTime = 0;
    bool m_canReconnect = true;

    StreamingCallbacks *m_streaming = nullptr;
    WhiteboardCallbacks *m_whiteboard = nullptr;
    DocumentsCallbacks *m_documents = nullptr;
    ChatCallbacks *m_chat = nullptr;
};

} // namespace vz
