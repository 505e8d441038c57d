#pragma once

#include "room/windows/baselayoutwindow.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The video column window. Its view state (skinState) is "horizontal" (tiles side by side, the
// window at full width) or "vertical" (tiles stacked, the window narrowed into a split); it
// starts "horizontal". The room UI controller sends it the plain events "minimize" and
// "maximize"; the streaming controller listens to them.
class StreammingWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QString STATE_HORIZONTAL = QStringLiteral("horizontal");
    static inline const QString STATE_VERTICAL = QStringLiteral("vertical");
    static inline const QString EVENT_MINIMIZE = QStringLiteral("minimize");
    static inline const QString EVENT_MAXIMIZE = QStringLiteral("maximize");

    explicit StreammingWindow(QQuickItem *parent = nullptr);
    ~StreammingWindow() override;

    // The note shown while the video column has no streaming window.
    Q_PROPERTY(bool noStreamingsShown READ noStreamingsShown NOTIFY noStreamingsShownChanged)
    bool noStreamingsShown() const { return m_noStreamingsShown; }
    void setNoStreamingsShown(bool shown);

Q_SIGNALS:
    void noStreamingsShownChanged();

private:
    bool m_noStreamingsShown = true;
};

} // namespace vz
