#pragma once

#include <QObject>

namespace vz {

class RoomComponent;
class ChatGateway;
class DocumentsGateway;
class StreamingGateway;
class WhiteboardGateway;
class ZymGateway;

// The base of the nine room controllers: it holds the room view they were made for and gives
// them the gateways, each the process-wide instance made on first use. A controller is a
// QObject child of its room view and lives as long as it.
class BaseController : public QObject {
    Q_OBJECT
public:
    explicit BaseController(RoomComponent *room);
    ~BaseController() override;

    // The room view given to the constructor.
    RoomComponent *const room;

    static ZymGateway &ZymProxy();
    static StreamingGateway &StreamingProxy();
    static DocumentsGateway &DocumentsProxy();
    static WhiteboardGateway &WhiteboardProxy();
    static ChatGateway &ChatProxy();
};

} // namespace vz
