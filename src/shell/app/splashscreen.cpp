#include "splashscreen.h"

namespace vz {

namespace {
QUrl image(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Shell/App/images/%1.png").arg(QLatin1String(name)));
}
} // namespace

SplashScreen::SplashScreen(QQuickItem *parent) : UiItem(parent), m_source(sourceFor({})) {}

SplashScreen::~SplashScreen() = default;

QUrl SplashScreen::sourceFor(const QSizeF &size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return image("splashPortrait");
    const qreal ratio = size.height() / size.width();
    if (ratio >= 1.2)
        return image("splashPortrait");
    if (ratio <= 1 / 1.2)
        return image("splashLandscape");
    return image("splashSquare");
}

void SplashScreen::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    UiItem::geometryChange(newGeometry, oldGeometry);
    const QUrl source = sourceFor(newGeometry.size());
    if (source != m_source) {
        m_source = source;
        Q_EMIT sourceChanged();
    }
}

} // namespace vz
