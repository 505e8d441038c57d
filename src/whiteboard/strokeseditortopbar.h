#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;

// The stroke editor's top bar (the whiteboard window's part strokesEditorTopbar). What the
// room frame uses: highlightDoneButton(), which plays the highlight effect of the Done button
// (part doneButton) and nothing else.
class StrokesEditorTopbar : public UiItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int HighlightHalfMs = 150;

    explicit StrokesEditorTopbar(QQuickItem *parent = nullptr);
    ~StrokesEditorTopbar() override;

    Q_INVOKABLE void highlightDoneButton();
    // From the skin: Done raises the bubbling "goBackMenu" from the bar.
    Q_INVOKABLE void doneTapped();
    bool isHighlighting() const;

private:
    QPointer<Effect> m_highlight;
};

} // namespace vz
