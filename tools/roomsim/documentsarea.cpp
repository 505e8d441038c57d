#include "documentsarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/roomserver.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"
#include "roomsim/whiteboardarea.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vz {

namespace {

// Generated pages of roomsim's own HTTP port; the client fills in its session key and token.
QString servedPage(int number)
{
    return QStringLiteral("{roomsim.http}/pages/%1.png?session={session.key}&token={user.token}")
        .arg(number);
}

QJsonArray demoLibrary()
{
    QJsonArray pages;
    for (int p = 1; p <= 4; ++p)
        pages.append(QJsonObject{{QStringLiteral("number"), QString::number(p)},
                                 {QStringLiteral("url"), servedPage(p)}});
    return QJsonArray{
        QJsonObject{{QStringLiteral("id"), 1},
                    {QStringLiteral("key"), QStringLiteral("welcome.pdf")},
                    {QStringLiteral("title"), QStringLiteral("Welcome")},
                    {QStringLiteral("description"), QStringLiteral("Four pages")},
                    {QStringLiteral("documentType"), QStringLiteral("pdf")},
                    {QStringLiteral("numberOfPages"), 4},
                    {QStringLiteral("url"), servedPage(1)},
                    {QStringLiteral("pages"), pages}},
        QJsonObject{{QStringLiteral("id"), 2},
                    {QStringLiteral("key"), QStringLiteral("map.png")},
                    {QStringLiteral("title"), QStringLiteral("Map")},
                    {QStringLiteral("documentType"), QStringLiteral("image")},
                    {QStringLiteral("numberOfPages"), 1},
                    {QStringLiteral("url"), servedPage(5)}},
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
        c.invoke(QStringLiteral("notifyDocumentsList"), {AmfJson::text(documents())});
        return CallAnswer::result(amf::Value(true));
    });
    addCall(QStringLiteral("document.loadDocumentToWhiteboard"),
            [this](SimClient &c, const Call &call) { return load(c, call); });
    addCall(QStringLiteral("document.updateCurrentDocumentPage"),
            [this](SimClient &c, const Call &call) {
                if (c.isEntered() && !call.args.empty() && call.args[0].isNumeric())
                    changePage(int(call.args[0].toNumber()), &c);
                return CallAnswer::result();
            });
    addCall(QStringLiteral("document.deleteDocument"),
            [this](SimClient &c, const Call &call) { return remove(c, call); });
}

void DocumentsArea::entering(SimClient &client)
{
    client.invoke(QStringLiteral("notifyDocumentsList"), {AmfJson::text(documents())});
}

QJsonArray DocumentsArea::documents() const
{
    const QString origin = room().server().httpOrigin();
    QByteArray text = QJsonDocument(m_documents).toJson(QJsonDocument::Compact);
    text.replace("{roomsim.http}", origin.toUtf8());
    return QJsonDocument::fromJson(text).array();
}

bool DocumentsArea::loadDocument(const QString &key)
{
    if (indexOf(key) < 0)
        return false;
    QString board = QStringLiteral("_whiteboard");
    if (auto *whiteboards = room().area<WhiteboardArea>()) {
        whiteboards->showDocument(key);
        board = whiteboards->currentBoard();
    }
    room().broadcast(QStringLiteral("notifyNewDocumentInWhiteboard"),
                     {AmfJson::text(key), AmfJson::text(board)});
    return true;
}

void DocumentsArea::changePage(int page, const SimClient *except)
{
    if (auto *whiteboards = room().area<WhiteboardArea>())
        whiteboards->turnPage(page);
    room().broadcast(QStringLiteral("notifyDocumentPageChanged"), {AmfJson::text(page)}, except);
}

CallAnswer DocumentsArea::load(SimClient &caller, const Call &call)
{
    if (caller.isEntered())
        loadDocument(argText(call, 0));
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
