/*
 * Builds, by name, the items that stand for the boards, and holds small helpers for stroke data
 * and library rows. addBoardParts makes the same tree once per id in RoomContext::WhiteboardIds(),
 * deriving each name from the id plus a suffix. libraryRowAction builds on libraryRow: it finds
 * the row by key, fills a temporary renderer from it and raises the action through that renderer.
 */
#include "boardparts.h"

#include "platform/ui/uiitem.h"
#include "room/context/roomcontext.h"
#include "whiteboard/documentlistitemrenderer.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/whiteboardwindow.h"

namespace vz::test {

void addBoardParts(WhiteboardWindow *window)
{
    for (const QString &id : RoomContext::WhiteboardIds()) {
        QQuickItem *view = boardPart<QQuickItem>(window, id);
        view->setSize({400, 300});
        QQuickItem *scroller = boardPart<QQuickItem>(view, id + QStringLiteral("_scroller"));
        boardPart<QQuickItem>(scroller, id + QStringLiteral("_data_container"));
        boardPart<QQuickItem>(view, id + QStringLiteral("_message"));
        QQuickItem *copyScroller =
            boardPart<QQuickItem>(view, id + QStringLiteral("_scroller_image_capture"));
        // Hiding this scroller hides the copy inside it too, since a QQuickItem's visibility
        // reaches its children.
        copyScroller->setVisible(false);
        QQuickItem *copy =
            boardPart<QQuickItem>(copyScroller, id + QStringLiteral("_image_capture_container"));
        copy->setSize({400, 500});
        boardPart<QQuickItem>(copy, id + QStringLiteral("_image_capture"));
    }
}

QJsonArray paintParameters(int counter, const QString &name)
{
    // The box agrees with the segment: from (10, 10) to (20, 20) gives x 10, y 10, width 10,
    // height 10.
    return QJsonArray{QStringLiteral("paint"),
                      QJsonArray{QJsonArray{QStringLiteral("point"), 10, 10, 20, 20}},
                      0,
                      2,
                      double(0xff0000),
                      counter,
                      10,
                      10,
                      10,
                      10,
                      name};
}

// The first match wins, so a key listed twice gives its earlier row.
int libraryRow(const DocumentListWindow &library, const QString &key)
{
    const QVariantList rows = library.rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).toMap().value(QStringLiteral("key")).toString() == key)
            return i;
    return -1;
}

void libraryRowAction(DocumentListWindow &library, const QString &key, bool remove)
{
    const int index = libraryRow(library, key);
    auto *row = new DocumentListItemRenderer(&library);
    row->completeBare();
    // For an unknown key the index is -1, and value() then yields an empty record where at() would
    // be out of range.
    row->setRecord(library.rows().value(index).toMap());
    row->setRowIndex(index);
    // A tap on the selected row clears the selection, so the row must not be selected beforehand.
    // The renderer gets its selected index after the tap and so sees the result.
    library.tapRow(index);
    row->setListSelectedIndex(library.selectedIndex());
    if (remove)
        row->deleteTapped();
    else
        row->showInWhiteboardTapped();
    delete row;
}

} // namespace vz::test
