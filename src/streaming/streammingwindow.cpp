/*
 * Splits an ordered list of tiles over the skin's two group items and keeps the child order of
 * each group equal to the list order. The groups are looked up in partsReady; until both exist,
 * arrangeTiles does nothing.
 */
#include "streammingwindow.h"

namespace vz {

StreammingWindow::StreammingWindow(QQuickItem *parent) : BaseLayoutWindow(parent)
{
    setSkinState(STATE_HORIZONTAL);
}

StreammingWindow::~StreammingWindow() = default;

void StreammingWindow::partsReady()
{
    BaseLayoutWindow::partsReady();
    m_videosG1 = partItem(QStringLiteral("videosG1"));
    m_videosG2 = partItem(QStringLiteral("videosG2"));
}

void StreammingWindow::setNoStreamingsShown(bool shown)
{
    if (m_noStreamingsShown == shown)
        return;
    m_noStreamingsShown = shown;
    Q_EMIT noStreamingsShownChanged();
}

int StreammingWindow::firstGroupCount(int n)
{
    if (n <= 3)
        return std::max(0, n);
    return n == 4 ? 2 : 3;
}

void StreammingWindow::arrangeTiles(const QList<QQuickItem *> &tiles)
{
    if (!m_videosG1 || !m_videosG2)
        return;
    const int k = firstGroupCount(int(tiles.size()));
    placeInGroup(m_videosG1, tiles.mid(0, k));
    // With up to three tiles k equals the list size, so this list is empty; seven tiles give 3 and
    // 4.
    placeInGroup(m_videosG2, tiles.mid(k));
}

void StreammingWindow::placeInGroup(QQuickItem *group, const QList<QQuickItem *> &tiles)
{
    QQuickItem *previous = nullptr;
    for (QQuickItem *tile : tiles) {
        if (tile->parentItem() != group)
            tile->setParentItem(group);
        // The group's positioner follows the order of its child items.
        const QList<QQuickItem *> children = group->childItems();
        // Each tile belongs directly behind the one placed before it. With children A, B, C and
        // tiles A, C, tile C wants index 1 but sits at 2, so it is stacked after A, giving A, C,
        // B.
        const qsizetype want = previous ? children.indexOf(previous) + 1 : 0;
        if (children.indexOf(tile) != want) {
            if (previous)
                tile->stackAfter(previous);
            else if (!children.isEmpty())
                tile->stackBefore(children.first());
        }
        tile->setVisible(true);
        previous = tile;
    }
}

} // namespace vz
