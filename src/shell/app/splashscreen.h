#pragma once

#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The splash screen: a set of three images (portrait, landscape, square), of which the one
// that fits the splash's own shape is shown, scaled in the mode "zoom" (the image covers the
// whole area, cropped to keep its aspect). The application object shows it for at least
// minimumDisplayTime ms where the platform has no splash of its own.
class SplashScreen : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int minimumDisplayTime READ minimumDisplayTime CONSTANT)
    Q_PROPERTY(QString scaleMode READ scaleMode CONSTANT)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)

public:
    static constexpr int MINIMUM_DISPLAY_TIME_MS = 1000;

    explicit SplashScreen(QQuickItem *parent = nullptr);
    ~SplashScreen() override;

    int minimumDisplayTime() const { return MINIMUM_DISPLAY_TIME_MS; }
    QString scaleMode() const { return QStringLiteral("zoom"); }
    QUrl source() const { return m_source; }

    // The image of the set for an area of `size`: portrait when clearly taller than wide,
    // landscape when clearly wider, else the square one.
    static QUrl sourceFor(const QSizeF &size);

Q_SIGNALS:
    void sourceChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QUrl m_source;
};

} // namespace vz
