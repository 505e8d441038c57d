#pragma once

#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// A notification badge of the main menu (unread chat message, new document): a vertical group
// as high as the menu's notifications row and one tenth of its width, its one image centred
// and scaled by 0.7 times the smaller of the group's width and height, divided by 120.
class MenuBadge : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal imageScale READ imageScale NOTIFY imageScaleChanged)

public:
    explicit MenuBadge(QQuickItem *parent = nullptr);
    ~MenuBadge() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal imageScale() const;

    // The badge's size in a notifications row of `rowSize`.
    static QSizeF sizeInRow(const QSizeF &rowSize);

Q_SIGNALS:
    void sourceChanged();
    void imageScaleChanged();

private:
    QUrl m_source;
};

} // namespace vz
