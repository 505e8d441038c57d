#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;
class Timer;

// A small text bubble with a downward arrow pointing at a target control. It is placed beside
// the target (TooltipPlacement), kept inside the screen and, with showOnStart, shown and faded
// out again 5000 ms after each placement.
//
// The maker sets container (the item that holds the tooltip as a child and in whose
// coordinates it is placed), target, text and the options, then adds it to the container.
// Placement runs after creation and on every layout update of the label part (its size
// changes), and also when the target moves inside the container (a positioner laying it out
// late); in a window it runs in the polish step, after the positioners have placed the target.
// Parts: tooltip (the bubble, which draws the arrow at arrowX/arrowY), label, box, boxShadow,
// tipShadow; the fades fadeTooltipIn and fadeTooltipOut are effects of the control.
class TooltipControl : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool showOnStart READ showOnStart WRITE setShowOnStart NOTIFY optionsChanged)
    Q_PROPERTY(
        bool showOnMouseOver READ showOnMouseOver WRITE setShowOnMouseOver NOTIFY optionsChanged)
    Q_PROPERTY(QString verticalAligment READ verticalAligment WRITE setVerticalAligment NOTIFY
                   optionsChanged)
    Q_PROPERTY(QString horizontalAligment READ horizontalAligment WRITE setHorizontalAligment NOTIFY
                   optionsChanged)
    // The arrow's tip x (a) and the bubble's bottom edge (b), in the control's coordinates.
    Q_PROPERTY(qreal arrowX READ arrowX NOTIFY placed)
    Q_PROPERTY(qreal arrowY READ arrowY NOTIFY placed)
    // Durations of the two fades, declared by the skin.
    Q_PROPERTY(int fadeInDuration MEMBER m_fadeInDuration NOTIFY optionsChanged)
    Q_PROPERTY(int fadeOutDuration MEMBER m_fadeOutDuration NOTIFY optionsChanged)

public:
    static constexpr int AutoHideMs = 5000;

    explicit TooltipControl(QQuickItem *parent = nullptr);
    ~TooltipControl() override;

    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *container);
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool showOnStart() const { return m_showOnStart; }
    void setShowOnStart(bool show);
    bool showOnMouseOver() const { return m_showOnMouseOver; }
    void setShowOnMouseOver(bool show);
    QString verticalAligment() const { return m_verticalAligment; }
    void setVerticalAligment(const QString &word);
    QString horizontalAligment() const { return m_horizontalAligment; }
    void setHorizontalAligment(const QString &word);

    qreal arrowX() const { return m_arrowX; }
    qreal arrowY() const { return m_arrowY; }
    bool isAutoHideRunning() const;

    // Places the bubble now, as after a layout update of its label.
    Q_INVOKABLE void updatePlacement();

Q_SIGNALS:
    void containerChanged();
    void targetChanged();
    void textChanged();
    void optionsChanged();
    void placed();

protected:
    void partsReady() override;
    void updatePolish() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedulePlacement();
    // Placement; with showOnStart, the first one after a show was asked for starts the
    // auto-hide (a target that moves is only followed).
    void place();
    void watchLabel();
    void watchTarget();
    void watchTargetGeometry();
    void startAutoHide();
    void fadeIn();
    void fadeOut();
    QSizeF screenSize() const;

    QPointer<QQuickItem> m_container;
    QPointer<QQuickItem> m_target;
    QPointer<QQuickItem> m_hoverTarget;
    QPointer<QQuickItem> m_label;
    QString m_text = QStringLiteral("");
    bool m_showOnStart = false;
    bool m_showOnMouseOver = false;
    QString m_verticalAligment;
    QString m_horizontalAligment;
    qreal m_arrowX = 0;
    qreal m_arrowY = 0;
    int m_fadeInDuration = 200;
    int m_fadeOutDuration = 350;
    Timer *m_autoHide = nullptr;
    QPointer<Effect> m_fadeTooltipIn;
    QPointer<Effect> m_fadeTooltipOut;
    QMetaObject::Connection m_labelWidth;
    QMetaObject::Connection m_labelHeight;
    QList<QMetaObject::Connection> m_targetGeometry;
    bool m_placementQueued = false;
    bool m_showPending = false;
};

} // namespace vz
