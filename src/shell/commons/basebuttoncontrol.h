#pragma once

#include "baselabelcontrol.h"
#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QPointer>

namespace vz {

// The common button. Its default skin is BaseButtonControl.qml in Vantrelzym.Commons.Skins (the
// button skin): a base fill, extra fill layers for "disabled" and "down", and one row with the
// label (part labelDisplay, a BaseLabelControl) and the loading indicator. Part iconDisplay is
// optional; the default skin has none.
//
// skinState is "disabled" until the button completes, then follows input: "disabled" while
// not enabled, "down" while pressed with the pointer inside, "over" while hovered (drawn like
// "up"), else "up".
//
// A tap (press and release inside) raises the bubbling event "click" (EVENT_CLICK) and the Qt
// signal clicked(), also in the loading look: a caller that must block a second tap disables
// the button as well. A listener that removes the button must use deleteLater(): the tap is
// raised from inside the button's own input handling.
class BaseButtonControl : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    // Chooses the call-to-action look; read once, when the button completes.
    VZ_PROPERTY_TWIN(bool, IsCallToAction, isCallToAction)
    // Switches the loading look; before completion the value is kept and handed over then.
    VZ_PROPERTY_TWIN(bool, IsLoading, isLoading)
    // The skin's font size; -1 (the default) means CommonUIStyles.MediumFontSize.
    VZ_PROPERTY_TWIN(qreal, FontSize, fontSize)
    // What the skin draws: the look fixed at completion and the loading look handed over.
    Q_PROPERTY(bool callToActionLook READ callToActionLook NOTIFY callToActionLookChanged)
    Q_PROPERTY(bool loadingLook READ loadingLook NOTIFY loadingLookChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)

public:
    static inline const QString EVENT_CLICK = QStringLiteral("click");

    explicit BaseButtonControl(QQuickItem *parent = nullptr);
    ~BaseButtonControl() override;

    QString label() const { return m_label; }
    void setLabel(const QString &label);

    bool IsCallToAction() const { return m_isCallToAction; }
    void setIsCallToAction(const bool &value);
    bool IsLoading() const { return m_isLoading; }
    void setIsLoading(const bool &value);
    qreal FontSize() const { return m_fontSize; }
    void setFontSize(const qreal &value);

    bool callToActionLook() const { return m_callToActionLook; }
    bool loadingLook() const { return m_loadingLook; }
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }

    // The skin's parts; nullptr when the skin has none (or before completion).
    BaseLabelControl *labelDisplay() const { return m_labelDisplay; }
    QQuickItem *iconDisplay() const { return m_iconDisplay; }

Q_SIGNALS:
    void labelChanged();
    void IsCallToActionChanged();
    void IsLoadingChanged();
    void FontSizeChanged();
    void callToActionLookChanged();
    void loadingLookChanged();
    void pressedChanged();
    void hoveredChanged();
    void clicked();

protected:
    void partsReady() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;

private:
    void setPressed(bool pressed);
    void setHovered(bool hovered);
    void updateSkinState();

    QString m_label;
    bool m_isCallToAction = false;
    bool m_isLoading = false;
    qreal m_fontSize = -1;
    bool m_callToActionLook = false;
    bool m_loadingLook = false;
    bool m_pressed = false;
    bool m_pressInside = false;
    bool m_hovered = false;
    QPointer<BaseLabelControl> m_labelDisplay;
    QPointer<QQuickItem> m_iconDisplay;
};

} // namespace vz
