#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QPointer>

namespace vz {

// The common window container. Its default skin is BaseWindowControl.qml in
// Vantrelzym.Commons.Skins (the window skin): a background rectangle whose opacity is
// BackgroundAlpha, an error or warning rectangle above it, and the content group (part
// contentGroup, optional) above both. Children declared inside the window go into the content
// group, laid out vertically.
//
// skinState starts "disabled" and follows the enabled flag ("normal" or "disabled") from
// completion on. The message boxes set "error" or "warning" themselves; the window never does.
class BaseWindowControl : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    // The background opacity; CommonUIStyles::BaseWindowAlpha unless set. A value set before
    // creation (declaration or factory) shows from the first display, a later one at once.
    VZ_PROPERTY_TWIN(qreal, BackgroundAlpha, backgroundAlpha)

public:
    explicit BaseWindowControl(QQuickItem *parent = nullptr);
    ~BaseWindowControl() override;

    qreal BackgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(const qreal &value);

    // The skin's content group, or nullptr.
    QQuickItem *contentGroup() const { return m_contentGroup; }

Q_SIGNALS:
    void BackgroundAlphaChanged();

protected:
    void partsReady() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void updateSkinState();

    qreal m_backgroundAlpha;
    QPointer<QQuickItem> m_contentGroup;
};

} // namespace vz
