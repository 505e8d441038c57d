#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <ostream>

class QQuickItem;
class QQuickWindow;

namespace vz {
class VirtualTime;
}

namespace vz::test {

// A screen the skinned views are rendered for in the view tests.
struct ViewDevice {
    const char *name;
    QSize size;
    bool phone;
};

// A phone (390 x 844) and a tablet (1024 x 768).
inline const ViewDevice kViewDevices[] = {{"phone", {390, 844}, true},
                                          {"tablet", {1024, 768}, false}};

void PrintTo(const ViewDevice &device, std::ostream *out);

// The item's bounds in window coordinates.
QRectF sceneRect(const QQuickItem *item);
// The largest difference of one colour channel.
int colourDistance(QColor a, QColor b);

// Shows `window` at the device's size filled with `colour`; true once exposed.
bool showWindow(QQuickWindow &window, const ViewDevice &device, const QColor &colour);
// Lets the positioners and layouts run (they lay out in the window's polish step).
void settleWindow(VirtualTime &vt, QQuickWindow &window);
// The window's image a few frames on, also saved as <artifacts>/<what>-<device>.png.
QImage grabWindow(VirtualTime &vt, QQuickWindow &window, const QString &what,
                  const ViewDevice &device);

} // namespace vz::test
