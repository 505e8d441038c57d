#include "conferencearea.h"

#include "roomsim/amfjson.h"
#include "roomsim/serverrecords.h"
#include "roomsim/simclient.h"

#include <cmath>

namespace vz {

namespace {

// A bandwidth figure as the service keeps it: a whole number, 0 for
// anything else.
int figure(const amf::Value &v)
{
    const double d = v.toNumber();
    if (!v.isNumeric() || !std::isfinite(d) || d < 0 || d > 1e9)
        return 0;
    return int(d);
}

} // namespace

ConferenceArea::ConferenceArea(SimRoom &room) : RoomArea(room)
{
    addCall(QStringLiteral("bandwidth.refreshBandwidthInfo"), [](SimClient &c, const Call &call) {
        const auto arg = [&call](std::size_t i) {
            return i < call.args.size() ? call.args[i] : amf::Value();
        };
        c.setUserValue(QStringLiteral("bandwidthInfo"),
                       QJsonObject{{QStringLiteral("download"), figure(arg(0))},
                                   {QStringLiteral("upload"), figure(arg(1))},
                                   {QStringLiteral("roundtrip"), figure(arg(2))}});
        c.setUserValue(QStringLiteral("hasLowBandwidth"), arg(3).toBool());
        return CallAnswer::result();
    });
    addCall(QStringLiteral("getPrerequisitesContext"), [](SimClient &c, const Call &) {
        c.invoke(QStringLiteral("SetPrerequisitesContextCommand"),
                 QStringList{AmfJson::text(ServerRecords::prerequisites())});
        return CallAnswer::result();
    });
    addCall(QStringLiteral("bandwidth.recData"), [](SimClient &c, const Call &call) {
        const qsizetype size = call.args.empty() ? 0 : call.args.front().toString().size();
        c.invokeValues(QStringLiteral("ack"), amf::List{amf::Value(double(size))});
        return CallAnswer::result();
    });
    addCall(QStringLiteral("bandwidth.echoData"), [](SimClient &c, const Call &) {
        c.invokeValues(QStringLiteral("onEcho"),
                       amf::List{amf::Value(QString(kEchoPayloadBytes, QLatin1Char('x')))});
        return CallAnswer::result();
    });
    addCall(QStringLiteral("bandwidth.latencyLoopback"), [](SimClient &, const Call &call) {
        return CallAnswer::result(call.args.empty() ? amf::Value(0.0) : call.args.front());
    });
    addCall(QStringLiteral("createDummies"),
            [](SimClient &, const Call &) { return CallAnswer::result(); });
}

} // namespace vz
