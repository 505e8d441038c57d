#pragma once

#include <QJsonArray>
#include <QQuickItem>
#include <QString>

namespace vz {
class DocumentListWindow;
class UiItem;
class WhiteboardWindow;
} // namespace vz

namespace vz::test {

// A bare part named `name` under `parent`, completed when it is a UiItem.
template <class T> T *boardPart(QQuickItem *parent, const QString &name)
{
    auto *item = new T(parent);
    item->setObjectName(name);
    if constexpr (std::is_base_of_v<UiItem, T>)
        item->completeBare();
    return item;
}

// The parts of the four boards the board manager drives: the board view (400 x 300), its
// scroller, content container and message, and the still copy used by the pinch. Made before
// the window completes.
void addBoardParts(WhiteboardWindow *window);

// A freehand stroke as it travels: kind, one segment, fill, weight, colour, then the counter,
// the box and the name.
QJsonArray paintParameters(int counter, const QString &name);

// The library's row of the document `key`, -1 when it has none.
int libraryRow(const DocumentListWindow &library, const QString &key);
// Selects the row of `key` and takes its show-on-board action (its delete action when
// `remove`), as the row's renderer raises it inside the overlay.
void libraryRowAction(DocumentListWindow &library, const QString &key, bool remove);

} // namespace vz::test
