#pragma once

#include "connectionparameters.h"
#include "platform/amf/amfvalue.h"
#include "platform/events/eventdispatcher.h"
#include "platform/rtmp/clientobject.h"
#include "platform/rtmp/netconnection.h"
#include "platform/time/timer.h"

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vz {

struct BandwidthInfo;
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

    // Polls and breakout rooms. Of these the client only votes; the others
    // complete the protocol.
    void newPollVote(double pollIndex, double optionIndex);
    void sendPoll(const QString &question, const amf::List &options, bool hasDuration,
                  double duration, bool allowDownload, const QString &startDate);
    void finishPoll(double pollIndex);
    void generatePollResultsDocument(double pollIndex);
    void requestBreakoutRoomsAutomaticDistribution();
    void updateBreakoutRoomsDistribution(const amf::List &mainRoom, const amf::List &rooms,
                                         bool replicateWhiteboards,
                                         bool replicateCurrentWhiteboardOnly);
    void startBreakoutRoomsSession(const amf::List &distribution, bool replicateWhiteboards,
                                   bool replicateCurrentWhiteboardOnly);
    void stopBreakoutRoomsSession();
    void goToRoom(double roomId);
    void moveParticipantToRoom(const QString &clientId, double roomId);
    void sendMessageToBreakoutRooms(const QString &message, double messageIndex);

    // The client distribution of a breakout notice: the JSON text parses to a
    // list whose element 0 is the main room's client ids and whose element 1
    // holds one list of client ids per breakout room, as a list or as an object
    // keyed by the room numbers as texts. Element 1 becomes a list in ascending
    // numeric order of the keys (empty when missing); a list shorter than two
    // is padded with null. No value when the text is not a JSON list.
    static std::optional<QJsonArray> convertClientDistribution(const QString &jsonText);
    static std::optional<QJsonArray> convertClientDistribution(const QJsonValue &parsed);

    // --- server-invoked callbacks --------------------------------------------

    std::optional<amf::Value> invokeClientMethod(const QString &name,
                                                 const amf::List &args) override;

    // The feature gateways that the feature callbacks are handed to. Not
    // owned; a callback of a feature without a receiver is dropped (logged).
    // A feature gateway registers itself when it is made. The process-wide
    // gateway makes the process-wide feature gateway of an area on the first
    // callback of that area that finds no receiver, so nothing the server
    // sends before a feature's first use is lost.
    void setStreamingCallbacks(StreamingCallbacks *receiver) { m_streaming = receiver; }
    void setWhiteboardCallbacks(WhiteboardCallbacks *receiver) { m_whiteboard = receiver; }
    void setDocumentsCallbacks(DocumentsCallbacks *receiver) { m_documents = receiver; }
    void setChatCallbacks(ChatCallbacks *receiver) { m_chat = receiver; }
    StreamingCallbacks *streamingCallbacks() const { return m_streaming; }
    WhiteboardCallbacks *whiteboardCallbacks() const { return m_whiteboard; }
    DocumentsCallbacks *documentsCallbacks() const { return m_documents; }
    ChatCallbacks *chatCallbacks() const { return m_chat; }
    // As above, but the process-wide gateway first makes the missing
    // process-wide feature gateway. Used by the callback table.
    StreamingCallbacks *streamingReceiver();
    WhiteboardCallbacks *whiteboardReceiver();
    DocumentsCallbacks *documentsReceiver();
    ChatCallbacks *chatReceiver();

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

    // Set on the process-wide instance only.
    bool m_processWide = false;
    StreamingCallbacks *m_streaming = nullptr;
    WhiteboardCallbacks *m_whiteboard = nullptr;
    DocumentsCallbacks *m_documents = nullptr;
    ChatCallbacks *m_chat = nullptr;
};

} // namespace vz
