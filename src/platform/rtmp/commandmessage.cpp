#include "commandmessage.h"

#include "platform/amf/amf0.h"
#include "platform/amf/amf3.h"

namespace vz::rtmp {

namespace {
constexpr char kAmf3Switch = 0x11;
}

std::optional<CommandMessage> CommandMessage::decode(const RtmpMessage &message,
                                                     const amf::Limits &limits, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QByteArrayView body(message.payload);
    if (message.type == RtmpMessage::CommandAmf3 && !body.isEmpty() && body[0] == '\0')
        body = body.sliced(1);
    else if (message.type != RtmpMessage::CommandAmf3 && message.type != RtmpMessage::CommandAmf0)
        return fail(QStringLiteral("not a command message"));

    amf::Amf0Reader reader(body, limits);
    CommandMessage c;
    std::optional<amf::Value> name = reader.read();
    if (!name)
        return fail(QStringLiteral("command name: ") + reader.error().message);
    if (!name->isString())
        return fail(QStringLiteral("command name is not a string"));
    c.name = name->toString();
    if (reader.atEnd())
        return c; // a bare name: no transaction, no object
    std::optional<amf::Value> txid = reader.read();
    if (!txid)
        return fail(QStringLiteral("transaction id: ") + reader.error().message);
    if (!txid->isNumeric())
        return fail(QStringLiteral("transaction id is not a number"));
    c.transactionId = txid->toNumber();
    if (reader.atEnd())
        return c;
    std::optional<amf::Value> object = reader.read();
    if (!object)
        return fail(QStringLiteral("command object: ") + reader.error().message);
    c.commandObject = *object;
    while (!reader.atEnd()) {
        std::optional<amf::Value> arg = reader.read();
        if (!arg)
            return fail(QStringLiteral("argument %1: ").arg(c.args.size() + 1) +
                        reader.error().message);
        if (qsizetype(c.args.size()) >= limits.maxItems)
            return fail(QStringLiteral("too many arguments"));
        c.args.push_back(std::move(*arg));
    }
    return c;
}

QByteArray CommandMessage::encode(bool amf3) const
{
    amf::Amf0Writer head;
    head.write(amf::Value(name));
    head.write(amf::Value::number(transactionId));
    if (!amf3) {
        head.write(commandObject);
        for (const amf::Value &arg : args)
            head.write(arg);
        return head.take();
    }
    QByteArray out(1, '\0');
    out.append(head.take());
    auto switched = [&out](const amf::Value &v) {
        out.append(kAmf3Switch);
        out.append(amf::encodeAmf3(v));
    };
    switched(commandObject);
    for (const amf::Value &arg : args)
        switched(arg);
    return out;
}

RtmpMessage CommandMessage::toMessage(bool amf3, quint32 streamId) const
{
    RtmpMessage m;
    m.chunkStreamId = streamId == 0 ? chunkstream::Command : chunkstream::Stream;
    m.type = amf3 ? RtmpMessage::CommandAmf3 : RtmpMessage::CommandAmf0;
    m.streamId = streamId;
    m.payload = encode(amf3);
    return m;
}

} // namespace vz::rtmp
