#include "livestrokeitem.h"

#include <QPainter>

namespace vz {

LiveStrokeItem::LiveStrokeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
    setAntialiasing(true);
}

LiveStrokeItem::~LiveStrokeItem() = default;

void LiveStrokeItem::setLivePath(std::shared_ptr<LivePath> path)
{
    QObject::disconnect(m_grown);
    m_path = std::move(path);
    if (m_path) {
        m_grown = connect(m_path.get(), &LivePath::grown, this,
                          [this](const QRectF &area) { update(area.toAlignedRect()); });
    }
    update();
}

void LiveStrokeItem::paint(QPainter *painter)
{
    if (!m_path)
        return;
    QPen pen(m_path->colour(), m_path->weight());
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(m_path->path());
}

} // namespace vz
