#pragma once

#include "roomsim/roomarea.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>

namespace vz {

// The four shared boards of the room: their stored drawing commands, the
// document and video on each, and the relays of whiteboard and video calls.
// A command travels as the list "whiteboard", date, action, parameters; the
// server hands it on with its parameter list (and a freehand stroke's
// segment list and segments) as objects keyed by index texts, as the
// service does.
//
//   on entry: notifyWhiteboardsStatus {currentWhiteboardId,
//       whiteboardsContent: [{id, commands, currentDocument?, currentVideo?}]}
//   "whiteboard.sendVars" (command): stored on the current board ("clear" and
//       "clearStrokes" empty its stored list first, "clear" also takes its
//       document or video off) and relayed to the others as sendVarsToWhiteboard
//       (the sender has drawn it already)
//   "whiteboard.changeCurrentWhiteboard" (id): the others get
//       notifyNewWhiteboardSelected
//   "whiteboard.playVideo" / pauseVideo / trackVideo / muteVideo (value, id):
//       the others get notifyVideoPlayed / Paused / Tracked / Muted
//
// Placing a document or video on a board forgets the board's stored commands,
// as the clients clear the board then: a replay never meets a stored "clear"
// that would wipe content placed after it. A page turn forgets them too.
//
// The room file may give the boards' initial content under "whiteboards":
// a list of {id, commands, currentDocument, currentVideo}.
class WhiteboardArea : public RoomArea {
public:
    explicit WhiteboardArea(SimRoom &room);
    QString name() const override { return QStringLiteral("whiteboard"); }

    void entering(SimClient &client) override;

    // The board shown on entry and the one commands are stored on.
    const QString &currentBoard() const { return m_current; }
    // Loads a document on the current board (the documents area's call).
    void showDocument(const QString &key);
    // The current board's document turned to `page`; its stored strokes go with the old page.
    void turnPage(int page);
    // A freehand stroke through `points` (content units) drawn on the current board by someone
    // without a connection (a scripted participant): stored, and sent to every client.
    void drawStroke(const QList<QPointF> &points, int colour, int weight);

    // A command as it goes to the clients: the date as milliseconds and the
    // lists of the parameters keyed by index texts.
    static QJsonArray wireCommand(const amf::Value &envelope);
    static QJsonArray wireCommand(QJsonArray command);
    // The "paint" parameter list of a stroke through `points` (at least two), as the client's
    // pencil makes it: integer segments from point to point, the last one of zero length, the
    // bounding box, and the name "paint" + counter.
    static QJsonArray paintParameters(const QList<QPointF> &points, int colour, int weight,
                                      int counter);

private:
    struct Board {
        QString id;
        QJsonArray commands;
        QJsonValue currentDocument = QJsonValue(QJsonValue::Null);
        QJsonValue currentVideo = QJsonValue(QJsonValue::Null);
    };

    CallAnswer sendVars(SimClient &caller, const Call &call);
    // Stores a command (wire form) on the current board and sends it to all but `except`.
    void apply(const QJsonArray &command, const SimClient *except);
    CallAnswer relay(SimClient &caller, const Call &call, const QString &callback);
    CallAnswer loadVideo(SimClient &caller, const Call &call);
    Board *board(const QString &id);
    QJsonObject status() const;

    QString m_current = QStringLiteral("_whiteboard");
    // The room's next stroke counter: one above the highest a "draw" carried.
    int m_nextCounter = 0;
    QList<Board> m_boards;
};

} // namespace vz
