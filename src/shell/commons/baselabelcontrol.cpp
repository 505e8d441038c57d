#include "baselabelcontrol.h"

namespace vz {

BaseLabelControl::BaseLabelControl(QQuickItem *parent) : UiItem(parent) {}

BaseLabelControl::~BaseLabelControl() = default;

void BaseLabelControl::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void BaseLabelControl::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

void BaseLabelControl::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    Q_EMIT fontChanged();
}

void BaseLabelControl::setHorizontalAlignment(int alignment)
{
    if (m_horizontalAlignment == alignment)
        return;
    m_horizontalAlignment = alignment;
    Q_EMIT horizontalAlignmentChanged();
}

void BaseLabelControl::setWrapMode(int mode)
{
    if (m_wrapMode == mode)
        return;
    m_wrapMode = mode;
    Q_EMIT wrapModeChanged();
}

} // namespace vz
