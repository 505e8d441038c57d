#include "support/offscreenview.h"

#include "platform/time/virtualtime.h"
#include "support/testenv.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace vz::test {

void PrintTo(const ViewDevice &device, std::ostream *out)
{
    *out << device.name;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

int colourDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

bool showWindow(QQuickWindow &window, const ViewDevice &device, const QColor &colour)
{
    window.setColor(colour);
    window.resize(device.size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

void settleWindow(VirtualTime &vt, QQuickWindow &window)
{
    vt.advance(20);
    window.grabWindow();
}

QImage grabWindow(VirtualTime &vt, QQuickWindow &window, const QString &what,
                  const ViewDevice &device)
{
    vt.advance(50);
    const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    image.save(artifactsDir() + QStringLiteral("/%1-%2.png").arg(what, QLatin1String(device.name)));
    return image;
}

} // namespace vz::test
