#include "streamarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/journal.h"
#include "roomsim/roomserver.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace vz {

StreamArea::StreamArea(SimRoom &room) : RoomArea(room)
{
    const struct {
        const char *method;
        const char *callback;
        bool asList;
    } notices[] = {
        {"conference.notifyStreamVideoMuted", "streamVideoMuted", false},
        {"conference.notifyStreamVideoUnmuted", "streamVideoUnmuted", false},
        {"conference.notifyStreamAudioMuted", "streamAudioMuted", true},
        {"conference.notifyStreamAudioUnmuted", "streamAudioUnmuted", true},
    };
    for (const auto &notice : notices) {
        const QString callback = QString::fromLatin1(notice.callback);
        const bool asList = notice.asList;
        addCall(QString::fromLatin1(notice.method), [this, callback, asList](SimClient &c,
                                                                             const Call &call) {
            if (!c.isEntered() || call.args.empty() || !call.args[0].isString())
                return CallAnswer::result();
            const QJsonObject stream{
                {QStringLiteral("streamPublishedName"), call.args[0].toString()}};
            this->room().broadcast(
                callback, {asList ? AmfJson::text(QJsonArray{stream}) : AmfJson::text(stream)}, &c);
            return CallAnswer::result();
        });
    }
}

void StreamArea::entered(SimClient &client)
{
    Journal *journal = room().server().journal();
    const int number = client.number();
    client.invokeValues(QStringLiteral("getUserStreamInfo"), {amf::Value(true)},
                        [journal, number](bool ok, const amf::Value &value) {
                            if (!ok || !journal)
                                return;
                            QJsonArray keys;
                            for (const auto &[key, member] : value.members())
                                keys.append(key);
                            journal->write({{QStringLiteral("kind"), QStringLiteral("streamInfo")},
                                            {QStringLiteral("client"), number},
                                            {QStringLiteral("keys"), keys},
                                            {QStringLiteral("value"), AmfJson::toJson(value)}});
                        });
}

} // namespace vz
