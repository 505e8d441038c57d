#pragma once

#include "platform/ui/uiitem.h"

#include <QColor>
#include <QFont>

namespace vz {

// The common label with one drop shadow. The skin (BaseLabelControl.qml in
// Vantrelzym.Commons.Skins) draws the text (part labelText) over one shadow layer (part
// dropShadow): the same text, offset down and right, dark and half transparent. Qt Quick 6.4
// has no drop-shadow filter without Qt5Compat, whose shader effects the software renderer
// cannot draw, so the shadow is a plain text layer: the look is the same on every backend.
class BaseLabelControl : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // Text.AlignLeft, Text.AlignHCenter, Text.AlignRight (Qt::AlignmentFlag values).
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   horizontalAlignmentChanged)
    // Text.NoWrap, Text.WordWrap, ... (QQuickText's WrapMode values).
    Q_PROPERTY(int wrapMode READ wrapMode WRITE setWrapMode NOTIFY wrapModeChanged)

public:
    explicit BaseLabelControl(QQuickItem *parent = nullptr);
    ~BaseLabelControl() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    int horizontalAlignment() const { return m_horizontalAlignment; }
    void setHorizontalAlignment(int alignment);
    int wrapMode() const { return m_wrapMode; }
    void setWrapMode(int mode);

Q_SIGNALS:
    void textChanged();
    void colorChanged();
    void fontChanged();
    void horizontalAlignmentChanged();
    void wrapModeChanged();

private:
    QString m_text;
    QColor m_color = QColor(0x33, 0x33, 0x33);
    QFont m_font;
    int m_horizontalAlignment = Qt::AlignLeft;
    int m_wrapMode = 0;
};

} // namespace vz
