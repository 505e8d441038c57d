#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The board options menu (the room view's whiteboardOptions). It raises
// "showMultipleWhiteboards" and "showDocumentsList" from its two items; close() closes it.
class WhiteboardOptionsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

public:
    explicit WhiteboardOptionsComponent(QQuickItem *parent = nullptr);
    ~WhiteboardOptionsComponent() override;

    bool isOpen() const { return m_open; }
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

    // The two items, from the skin.
    Q_INVOKABLE void boardSelectionChosen();
    Q_INVOKABLE void documentListChosen();

Q_SIGNALS:
    void isOpenChanged();

private:
    void setOpen(bool open);
    bool m_open = false;
};

} // namespace vz
