#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace vz {

// One received drawing command, read by position from its envelope: the list of the
// tag "whiteboard", the send date, the action and the parameter list.
struct WhiteboardCommand {
    // From element 1: milliseconds since the epoch or a date text.
    QDateTime SendDate;
    // Element 2 when it is a text, else none.
    QString Action;
    // Element 3 as it stands (a list once the envelope is normalised).
    QJsonValue Parameters = QJsonValue(QJsonValue::Undefined);

    WhiteboardCommand() = default;
    explicit WhiteboardCommand(const QJsonArray &envelope);

    // Normalises a received envelope in place: element 3 becomes a list (an object
    // keyed by index texts gives its values in ascending numeric key order; none, a
    // missing element or any other value gives an empty list), and for a freehand
    // stroke (action "draw" whose first parameter is "paint") its segment list and
    // each segment in it become lists the same way. Everything else stays as it
    // arrived. An envelope shorter than four elements is padded with nulls first, so
    // a normalised envelope always has elements 0 to 3.
    static void normalizeEnvelope(QJsonArray &envelope);
};

} // namespace vz
