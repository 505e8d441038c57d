#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vz {

// A stand-in video display that draws colour bars, used for tiles until
// live video views are handed to the streaming controller (its video view factory).
class TestPatternVideoView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool smoothing READ smoothing WRITE setSmoothing NOTIFY smoothingChanged)

public:
    explicit TestPatternVideoView(QQuickItem *parent = nullptr);
    ~TestPatternVideoView() override;

    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool on);

    void paint(QPainter *painter) override;

    // The bar colours, left to right.
    static const QList<QColor> &barColours();

Q_SIGNALS:
    void smoothingChanged();

private:
    bool m_smoothing = true;
};

} // namespace vz
