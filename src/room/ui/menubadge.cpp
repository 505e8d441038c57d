#include "menubadge.h"

#include <algorithm>

namespace vz {

MenuBadge::MenuBadge(QQuickItem *parent) : UiItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &MenuBadge::imageScaleChanged);
    connect(this, &QQuickItem::heightChanged, this, &MenuBadge::imageScaleChanged);
}

MenuBadge::~MenuBadge() = default;

void MenuBadge::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}

qreal MenuBadge::imageScale() const
{
    return 0.7 * std::min(width(), height()) / 120.0;
}

QSizeF MenuBadge::sizeInRow(const QSizeF &rowSize)
{
    return QSizeF(rowSize.width() / 10.0, rowSize.height());
}

} // namespace vz
