/*
 * Paints seven vertical colour bars of equal width across the item and passes its smoothing flag
 * on to the item's smooth setting.
 */
#include "testpatternvideoview.h"

#include <QPainter>

namespace vz {

TestPatternVideoView::TestPatternVideoView(QQuickItem *parent) : QQuickPaintedItem(parent) {}

TestPatternVideoView::~TestPatternVideoView() = default;

void TestPatternVideoView::setSmoothing(bool on)
{
    if (m_smoothing == on)
        return;
    m_smoothing = on;
    setSmooth(on);
    Q_EMIT smoothingChanged();
}

const QList<QColor> &TestPatternVideoView::barColours()
{
    static const QList<QColor> colours{QColor(0xc0c0c0), QColor(0xc0c000), QColor(0x00c0c0),
                                       QColor(0x00c000), QColor(0xc000c0), QColor(0xc00000),
                                       QColor(0x0000c0)};
    return colours;
}

void TestPatternVideoView::paint(QPainter *painter)
{
    const QList<QColor> &colours = barColours();
    const qreal barWidth = width() / colours.size();
    // Each bar is drawn one unit wider so that no gap shows where a fractional width ends; the
    // next bar covers the overlap. At width 140 the bars start 20 apart and are 21 wide.
    for (int i = 0; i < colours.size(); ++i)
        painter->fillRect(QRectF(i * barWidth, 0, barWidth + 1, height()), colours[i]);
}

} // namespace vz
