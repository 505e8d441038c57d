// Every server callback of the main gateway's table, fed arbitrary argument
// lists, with the four feature gateways attached. Nothing may crash, and what
// the gateways promise about normalised values must hold for any input.
//
// Input: byte 0 picks the callback (modulo the table size), byte 1 the number
// of arguments (modulo 10); the rest is split at 0xFF bytes into the argument
// texts, each an AMF string holding (usually) JSON. An empty piece is sent as
// null, and pieces missing for the count are left out.
#include "gateway/events/notifybreakoutroomchangedevent.h"
#include "gateway/events/notifybreakoutroomsautomaticdistributionevent.h"
#include "gateway/events/notifybreakoutroomssessionstartedevent.h"
#include "gateway/events/notifyusermovedtobreakoutroomevent.h"
#include "gateway/events/notifywhiteboardstatusevent.h"
#include "gateway/events/sendvarstowhiteboardevent.h"
#include "gateway/gateways/chatgateway.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gateway/gateways/zymcallbacks.h"
#include "gateway/gateways/zymgateway.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace vz;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkDistribution(const QJsonArray &distribution)
{
    check(distribution.size() >= 2 && distribution.at(1).isArray());
}

void checkEnvelope(const QJsonArray &envelope)
{
    check(envelope.size() >= 4 && envelope.at(3).isArray());
    const QJsonArray parameters = envelope.at(3).toArray();
    if (envelope.at(2) == QJsonValue(QStringLiteral("draw")) &&
        parameters.at(0) == QJsonValue(QStringLiteral("paint"))) {
        check(parameters.at(1).isArray());
        for (const QJsonValue &segment : parameters.at(1).toArray())
            check(segment.isArray());
    }
}

struct World {
    ZymGateway zym{[]() -> std::unique_ptr<rtmp::NetConnection> { return nullptr; }};
    StreamingGateway streaming{zym};
    WhiteboardGateway whiteboard{zym};
    DocumentsGateway documents{zym};
    ChatGateway chat{zym};
    QStringList names = ZymCallbacks::names();

    World()
    {
        whiteboard.on<SendVarsToWhiteboardEvent>(
            SendVarsToWhiteboardEvent::EVENT_SENDVARSTOWHITEBOARD,
            [](SendVarsToWhiteboardEvent &e) { check(e.Command().Parameters.isArray()); });
        whiteboard.on<NotifyWhiteboardStatusEvent>(
            NotifyWhiteboardStatusEvent::EVENT_NOTIFYWHITEBOARDSTATUS,
            [](NotifyWhiteboardStatusEvent &e) {
                for (const WhiteboardStatusDTO &board : e.WhiteboardsContent()) {
                    if (!board.Commands)
                        continue;
                    for (const QJsonValue &command : *board.Commands) {
                        if (command.isArray())
                            checkEnvelope(command.toArray());
                    }
                }
            });
        zym.on<NotifyBreakoutRoomsSessionStartedEvent>(
            NotifyBreakoutRoomsSessionStartedEvent::EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTEDEVENT,
            [](auto &e) { checkDistribution(e.ClientsDistribution()); });
        zym.on<NotifyBreakoutRoomChangedEvent>(
            NotifyBreakoutRoomChangedEvent::EVENT_NOTIFYBREAKOUTROOMCHANGEDEVENT,
            [](auto &e) { checkDistribution(e.ClientsDistribution()); });
        zym.on<NotifyUserMovedToBreakoutRoomEvent>(
            NotifyUserMovedToBreakoutRoomEvent::EVENT_NOTIFYUSERMOVEDTOBREAKOUTROOMEVENT,
            [](auto &e) { checkDistribution(e.ClientsDistribution()); });
        zym.on<NotifyBreakoutRoomsAutomaticDistributionEvent>(
            NotifyBreakoutRoomsAutomaticDistributionEvent::
                EVENT_NOTIFYBREAKOUTROOMSAUTOMATICDISTRIBUTIONEVENT,
            [](auto &e) { checkDistribution(e.ClientsDistribution()); });
    }
};

World *world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    world = new World();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QString &name = world->names.at(qsizetype(data[0]) % world->names.size());
    const int count = data[1] % 10;
    amf::List args;
    const char *begin = reinterpret_cast<const char *>(data + 2);
    const char *end = reinterpret_cast<const char *>(data + size);
    while (int(args.size()) < count && begin <= end) {
        const char *cut = begin;
        while (cut < end && static_cast<unsigned char>(*cut) != 0xFF)
            ++cut;
        const QByteArray piece(begin, cut - begin);
        if (piece.isEmpty())
            args.emplace_back(amf::Value::null());
        else
            args.emplace_back(QString::fromUtf8(piece));
        begin = cut + 1;
    }
    const std::optional<amf::Value> answer = world->zym.invokeClientMethod(name, args);
    check(answer.has_value());
    if (name == QLatin1StringView("getUserStreamInfo"))
        check(answer->isObject() && answer->size() == 9);
    return 0;
}
