#pragma once

#include "whiteboard/strokes/pencil.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vz {

// Shows the stroke in progress: the pencil's live path, in the item's own coordinates (the
// drawing canvas's). Each new piece repaints only the area it covers.
class LiveStrokeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LiveStrokeItem(QQuickItem *parent = nullptr);
    ~LiveStrokeItem() override;

    // The path from PaintPencil::startDraw; nullptr shows nothing.
    void setLivePath(std::shared_ptr<LivePath> path);
    const std::shared_ptr<LivePath> &livePath() const { return m_path; }
    Q_INVOKABLE void clear() { setLivePath(nullptr); }

    void paint(QPainter *painter) override;

private:
    std::shared_ptr<LivePath> m_path;
    QMetaObject::Connection m_grown;
};

} // namespace vz
