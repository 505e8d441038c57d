// Server records: the bytes are one callback argument's JSON text. Whatever
// parses is walked node by node (up to a budget); every node is read as each
// record of the server's data, every list as a drawing command envelope, every
// leaf through the reading rules. Beyond "no crash", the documented shape of
// each result is checked.
//
// The records that are QObjects need no application object: they are built,
// read and destroyed on this thread, and their signals are direct.
#include "gateway/entities/bandwidthinfo.h"
#include "gateway/entities/chatconversationdto.h"
#include "gateway/entities/classroomdto.h"
#include "gateway/entities/documentdto.h"
#include "gateway/entities/documentpagedto.h"
#include "gateway/entities/guidata.h"
#include "gateway/entities/jsonrules.h"
#include "gateway/entities/jsontext.h"
#include "gateway/entities/messagedto.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/permissionsdto.h"
#include "gateway/entities/polldto.h"
#include "gateway/entities/polloptiondto.h"
#include "gateway/entities/polloptionupdatedto.h"
#include "gateway/entities/pollupdatedto.h"
#include "gateway/entities/prerequisitescontext.h"
#include "gateway/entities/realtimeprivateconversationdto.h"
#include "gateway/entities/recordreader.h"
#include "gateway/entities/streaminfo.h"
#include "gateway/entities/userdto.h"
#include "gateway/entities/videodto.h"
#include "gateway/entities/whiteboardcommand.h"
#include "gateway/entities/whiteboardstatusdto.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace vz;

namespace {

// Nodes read per input; a wide list would otherwise make one input take seconds.
constexpr int kMaxNodes = 256;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool emptyOrWebAddress(const QString &address)
{
    return address.isEmpty() || JsonRules::isWebAddress(address);
}

bool isIndexText(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The printed number reads back as the same number.
void numberText(double number)
{
    const QString text = JsonRules::numberToText(number);
    const double back = JsonRules::textToNumber(text);
    check(std::isnan(number) ? std::isnan(back) : back == number);
    (void)JsonRules::toInt32(number);
    (void)JsonRules::dateFromMs(number);
}

void rules(const QJsonValue &v)
{
    (void)JsonRules::toText(v);
    (void)JsonRules::toBoolean(v);
    (void)JsonRules::toInt(v);
    numberText(JsonRules::toNumber(v));
    (void)JsonRules::toDate(v);
    check(v.isString() || JsonRules::strictText(v).isNull());
    (void)JsonRules::strictBoolean(v);
    const int i = JsonRules::strictInt(v);
    check(i == 0 || v.isDouble());
    (void)JsonRules::strictNumber(v);
    check(JsonRules::strictList(v).has_value() == v.isArray());
    check(JsonRules::strictObject(v).has_value() == v.isObject());

    const QJsonArray list = JsonRules::indexedList(v);
    if (v.isArray())
        check(list.size() == v.toArray().size());
    else if (v.isObject())
        check(list.size() <= v.toObject().size());
    else
        check(list.isEmpty());

    if (v.isString()) {
        const QString s = v.toString();
        numberText(JsonRules::textToNumber(s));
        check(JsonRules::webAddressOnly(s).isEmpty() || JsonRules::isWebAddress(s));
        (void)DocumentDTO::documentTypeOf(s);
        (void)VideoDTO::videoKindOf(s);
        // A text that itself holds JSON, as bare callback values do.
        (void)JsonText::number(s);
        (void)JsonText::text(s);
        (void)JsonText::flag(s);
        (void)JsonText::integer(s);
    } else if (v.isDouble()) {
        numberText(v.toDouble());
    }
}

void readers(const QJsonValue &v)
{
    for (const ReadingRule rule : {ReadingRule::Converting, ReadingRule::Strict}) {
        const RecordReader r(v, rule);
        check(r.hasSource() == !(v.isUndefined() || v.isNull()));
        for (auto it = r.object().constBegin(); it != r.object().constEnd(); ++it) {
            const QByteArray key = it.key().toUtf8();
            (void)r.text(key.constData());
            (void)r.boolean(key.constData());
            (void)r.integer(key.constData());
            (void)r.number(key.constData());
            (void)r.date(key.constData());
            (void)r.list(key.constData());
            check(emptyOrWebAddress(r.webAddress(key.constData())));
        }
    }
}

void envelope(const QJsonArray &list)
{
    const WhiteboardCommand before(list);
    (void)before;
    QJsonArray normalized = list;
    WhiteboardCommand::normalizeEnvelope(normalized);
    check(normalized.size() >= 4 && normalized.size() >= list.size());
    check(normalized.at(3).isArray());
    const QJsonArray parameters = normalized.at(3).toArray();
    if (normalized.at(2) == QJsonValue(QStringLiteral("draw")) &&
        parameters.at(0) == QJsonValue(QStringLiteral("paint"))) {
        check(parameters.at(1).isArray());
        for (const QJsonValue &segment : parameters.at(1).toArray())
            check(segment.isArray());
    }
    const WhiteboardCommand after(normalized);
    check(after.Parameters.isArray());
}

void records(const QJsonValue &v)
{
    const bool isObject = v.isObject();
    const bool none = v.isUndefined() || v.isNull();

    (void)BandwidthInfo(v);
    (void)ChatConversationDTO(v);
    (void)ClassRoomDTO(v);
    (void)GUIData(v);
    (void)MessageDTO(v);
    (void)PermissionsDTO(v);
    (void)PollOptionDTO(v);
    (void)PollOptionUpdateDTO(v);
    (void)RealTimePrivateConversationDTO(v);
    (void)StreamInfo(v);

    {
        UserDTO user(v);
        check(isObject ? user.bwInfo() && user.CurrentClassRoom() : true);
        check(none ? !user.bwInfo() && !user.CurrentClassRoom() : true);
        const std::unique_ptr<UserDTO> copy = user.cloneUser();
        check(copy->UserName() == user.UserName());
        const double login = user.sessionLoginMs();
        check(std::isnan(login) == std::isnan(copy->sessionLoginMs()));
        user.setCurrentClassRoom(std::make_shared<ClassRoomDTO>(v));
        user.setIsTeacher(!user.IsTeacher());
    }
    {
        ParticipantUserDTO participant(v);
        check(isObject ? participant.bwInfo().has_value() : true);
        check(none ? !participant.bwInfo() : true);
        (void)participant.UserName();
    }
    {
        const PrerequisitesContext context(v);
        check(isObject ? context.MinimumRequiredBandwidth && context.RecommendedRequiredBandwidth
                       : true);
    }
    {
        const DocumentDTO document(v);
        check(document.Pages.has_value() == !none);
        check(emptyOrWebAddress(document.Url) && emptyOrWebAddress(document.PdfUrl));
        if (document.Pages) {
            for (const DocumentPageDTO &page : *document.Pages)
                check(emptyOrWebAddress(page.URL));
        }
        check(!document.DocumentType.isEmpty() || none);
    }
    {
        const DocumentPageDTO page(v);
        check(emptyOrWebAddress(page.URL));
    }
    {
        const VideoDTO video(v);
        check(emptyOrWebAddress(video.url));
    }
    {
        const PollDTO poll(v);
        check(poll.Options.has_value() == !none);
    }
    {
        const PollUpdateDTO update(v);
        check(update.OptionUpdates.has_value() == !none);
    }
    {
        const WhiteboardStatusDTO status(v);
        if (status.Commands) {
            for (const QJsonValue &command : *status.Commands) {
                if (command.isArray()) {
                    const QJsonArray e = command.toArray();
                    check(e.size() >= 4 && e.at(3).isArray());
                }
            }
        }
        check(!status.CurrentDocument.isNull() && !status.CurrentVideo.isNull());
    }
}

void walk(const QJsonValue &v, int &budget)
{
    if (budget <= 0)
        return;
    --budget;
    rules(v);
    readers(v);
    records(v);
    if (v.isArray()) {
        const QJsonArray list = v.toArray();
        envelope(list);
        for (const QJsonValue &item : list)
            walk(item, budget);
    } else if (v.isObject()) {
        const QJsonObject object = v.toObject();
        const QJsonArray indexed = JsonRules::indexedList(v);
        qsizetype indexKeys = 0;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            indexKeys += isIndexText(it.key()) ? 1 : 0;
        check(indexed.size() == indexKeys);
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            walk(it.value(), budget);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<QJsonValue> value = JsonText::parse(text, &error);
    if (!value) {
        check(!error.isEmpty());
        // What fails to parse still reads as a bare value's empty value.
        const QString asText = QString::fromUtf8(text);
        check(JsonText::number(asText) == 0 || JsonText::parse(asText));
        return 0;
    }
    check(!value->isUndefined());
    int budget = kMaxNodes;
    walk(*value, budget);
    // The missing value: each record's form built from nothing.
    records(QJsonValue(QJsonValue::Undefined));
    return 0;
}
