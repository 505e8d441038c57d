#pragma once

#include "clientobject.h"
#include "platform/amf/amfvalue.h"
#include "platform/events/eventdispatcher.h"
#include "platform/rtmp/rtmpmessage.h"

#include <QObject>

#include <functional>
#include <memory>

namespace vz::rtmp {

class StreamSink;

// One connection to a media server, RTMP or RTMPT by the address's scheme.
// Event-loop driven, never blocking. Status changes are dispatched as
// NetStatusEvent ("netStatus") on the connection itself:
//   NetConnection.Connect.Success   the server accepted the connect
//   NetConnection.Connect.Rejected  the server refused it (info carries the server's object)
//   NetConnection.Connect.Failed    refused, reset, handshake or HTTP failure before success
//   NetConnection.Connect.Closed    the open connection ended (not raised by close())
//   NetConnection.Call.Failed       a call was answered with "_error"
// A connection object is used for one connect only; nothing of a closed or
// destroyed connection is delivered afterwards.
class NetConnection : public QObject, public EventDispatcher {
    Q_OBJECT
public:
    using ResultHandler = std::function<void(const amf::Value &result)>;
    using StreamCreated = std::function<void(quint32 streamId)>;

    explicit NetConnection(QObject *parent = nullptr) : QObject(parent) {}
    ~NetConnection() override = default;

    // "rtmp://host:port/app/inst/..." or "rtmpt://..." (scheme case-insensitive);
    // `args` follow the command object of the connect command.
    virtual void connectTo(const QString &url, const amf::List &args) = 0;
    // A remote call. The handler (may be empty) receives the "_result" value only;
    // an "_error" answer is reported as NetConnection.Call.Failed.
    virtual void call(const QString &method, ResultHandler onResult, const amf::List &args) = 0;
    // Ends the connection without raising a status event.
    virtual void close() = 0;
    virtual bool isConnected() const = 0;
    // Not owned; must outlive the connection or be reset to nullptr.
    virtual void setClient(ClientObject *client) = 0;

    // Message streams, on which NetStream builds publish and play.
    // createStream() calls "createStream"; `onCreated` receives the server's
    // stream id, or 0 when the answer was not a usable id (an "_error" is
    // Call.Failed as for any call). Nothing is answered once the connection ended.
    virtual void createStream(StreamCreated onCreated) = 0;
    // The sink (not owned) receives that stream's commands and messages until
    // detached or the connection ends; it must outlive the attachment.
    virtual void attachStream(quint32 streamId, StreamSink *sink) = 0;
    virtual void detachStream(quint32 streamId) = 0;
    // Sends "deleteStream" (when still connected) and detaches.
    virtual void deleteStream(quint32 streamId) = 0;
    // A command on a message stream ("publish", "play", ...): transaction id 0,
    // a null command object, then `args`. False when not sent (not connected, stream 0, too long).
    virtual bool sendStreamCommand(quint32 streamId, const QString &name,
                                   const amf::List &args) = 0;
    // Data or media on a message stream; false when not sent.
    virtual bool sendStreamMessage(quint32 streamId, RtmpMessage message) = 0;
    // Bytes written to the transport and not yet on the network.
    virtual qint64 pendingBytes() const = 0;
};

using NetConnectionFactory = std::function<std::unique_ptr<NetConnection>()>;

} // namespace vz::rtmp
