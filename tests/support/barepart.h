#pragma once

#include "platform/ui/uiitem.h"

#include <QQuickItem>
#include <QSizeF>

#include <type_traits>

namespace vz::test {

// How a bare part starts: its size (none unless given) and whether it starts hidden, as an
// overlay waiting for its turn does. Both are set before the part completes.
struct BarePart {
    QSizeF size;
    bool hidden = false;
};

// One part of a room view as a skin would declare it, made in C++: named, so that the room
// finds it, and completed when it is a view.
//
//     barePart<PollVotingWindow>(room.get(), "pollVotingWindow", {.hidden = true});
template <class T> T *barePart(QQuickItem *parent, const char *name, BarePart start = {})
{
    auto *item = new T(parent);
    item->setObjectName(QLatin1String(name));
    if (!start.size.isEmpty())
        item->setSize(start.size);
    if (start.hidden)
        item->setVisible(false);
    if constexpr (std::is_base_of_v<UiItem, T>)
        item->completeBare();
    return item;
}

} // namespace vz::test
