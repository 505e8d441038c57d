#include "documentsarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"
#include "roomsim/whiteboardarea.h"

#include <QJsonObject>

namespace vz {

namespace {

QJsonArray demoLibrary()
{
    const QString base = QStringLiteral("https://documents.invalid/");
    return QJsonArray{
        QJsonObject{{QStringLiteral("id"), 1},
                    {QStringLiteral("key"), QStringLiteral("welcome.pdf")},
                    {QStringLiteral("title"), QStringLiteral("Welcome")},
                    {QStringLiteral("description"), QStringLiteral("Two pages")},
                    {QStringLiteral("numberOfPages"), 2},
                    {QStringLiteral("url"), base + QStringLiteral("welcome.pdf")},
                    {QStringLiteral("pages"),
                     QJsonArray{QJsonObject{{QStringLiteral("number"), 1},
                                            {QStringLiteral("url"), base + "welcome-1.png"}},
                                QJsonObject{{QStringLiteral("number"), 2},
                                            {QStringLiteral("url"), base + "welcome-2.png"}}}}},
        QJsonObject{{QStringLiteral("id"), 2},
                    {QStringLiteral("key"), QStringLiteral("map.png")},
                    {QStringLiteral("title"), QStringLiteral("Map")},
                    {QStringLiteral("numberOfPages"), 1},
                    {QStringLiteral("url"), base + QStringLiteral("map.png")}},
    };
}

QString argText(const RoomArea::Call &call, std::size_t i)
{
    return i < call.args.size() ? call.args[i].toString() : QString();
}

} // namespace

DocumentsArea::DocumentsArea(SimRoom &room) : RoomArea(room)
{
    const QJsonValue fromFile = room.definition().raw.value(QStringLiteral("documents"));
    m_documents = fromFile.isArray() ? fromFile.toArray() : demoLibrary();

    addCall(QStringLiteral("document.updateDocumentsList"), [this](SimClient &c, const Call &) {
        c.invoke(QStringLiteral("notifyDocumentsList"), {AmfJson::text(m_documents)});
        return CallAnswer::result(amf::Value(true));
    });
    addCall(QStringLiteral("document.loadDocumentToWhiteboard"),
            [this](SimClient &c, const Call &call) { return load(c, call); });
    addCall(QStringLiteral("document.updateCurrentDocumentPage"),
            [this](SimClient &c, const Call &call) {
                if (c.isEntered() && !call.args.empty() && call.args[0].isNumeric()) {
                    if (auto *whiteboards = this->room().area<WhiteboardArea>())
                        whiteboards->turnPage(int(call.args[0].toNumber()));
                    this->room().broadcast(QStringLiteral("notifyDocumentPageChanged"),
                                           {AmfJson::text(AmfJson::toJson(call.args[0]))}, &c);
                }
                return CallAnswer::result();
            });
    addCall(QStringLiteral("document.deleteDocument"),
            [this](SimClient &c, const Call &call) { return remove(c, call); });
}

void DocumentsArea::entering(SimClient &client)
{
    client.invoke(QStringLiteral("notifyDocumentsList"), {AmfJson::text(m_documents)});
}

CallAnswer DocumentsArea::load(SimClient &caller, const Call &call)
{
    const QString key = argText(call, 0);
    if (!caller.isEntered() || indexOf(key) < 0)
        return CallAnswer::result();
    QString board = QStringLiteral("_whiteboard");
    if (auto *whiteboards = room().area<WhiteboardArea>()) {
        whiteboards->showDocument(key);
        board = whiteboards->currentBoard();
    }
    room().broadcast(QStringLiteral("notifyNewDocumentInWhiteboard"),
                     {AmfJson::text(key), AmfJson::text(board)});
    return CallAnswer::result();
}

CallAnswer DocumentsArea::remove(SimClient &caller, const Call &call)
{
    const RoomDefinition &definition = room().definition();
    const QString key = argText(call, 3);
    const qsizetype index = indexOf(key);
    const bool allowed = caller.isEntered() && caller.isTeacher() &&
                         argText(call, 0) == definition.externalSystemKey &&
                         argText(call, 1) == definition.instKey &&
                         argText(call, 2) == definition.eventKey;
    if (!allowed || index < 0) {
        caller.invoke(QStringLiteral("notifyDocumentDeleteFailed"), {AmfJson::text(key)});
        return CallAnswer::result();
    }
    m_documents.removeAt(index);
    room().broadcast(QStringLiteral("notifyDocumentDeleted"), {AmfJson::text(key)});
    return CallAnswer::result();
}

qsizetype DocumentsArea::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents.at(i).toObject().value(QStringLiteral("key")).toString() == key)
            return i;
    }
    return -1;
}

} // namespace vz
