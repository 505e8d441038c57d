#pragma once

#include "room/windows/baselayoutwindow.h"

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The video column window. Its view state (skinState) is "horizontal" (the two groups stacked,
// the tiles of each side by side: the window at full width) or "vertical" (the groups side by
// side, the tiles of each stacked: the window narrowed into a split); it starts "horizontal".
// The room UI controller sends it the plain events "minimize" and "maximize"; the streaming
// controller listens to them.
//
// Named parts (declared by the skin): noStreamingsGroup with the label lblNoStreamings,
// videosHolder holding the two tile groups videosG1 and videosG2.
class StreammingWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT
    // The window's name in the room ("VideoWindow"); its objectName stays "videoWindow".
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    static inline const QString STATE_HORIZONTAL = QStringLiteral("horizontal");
    static inline const QString STATE_VERTICAL = QStringLiteral("vertical");
    static inline const QString EVENT_MINIMIZE = QStringLiteral("minimize");
    static inline const QString EVENT_MAXIMIZE = QStringLiteral("maximize");

    explicit StreammingWindow(QQuickItem *parent = nullptr);
    ~StreammingWindow() override;

    static QString name() { return QStringLiteral("VideoWindow"); }

    // The note shown while the video column has no streaming window.
    Q_PROPERTY(bool noStreamingsShown READ noStreamingsShown NOTIFY noStreamingsShownChanged)
    bool noStreamingsShown() const { return m_noStreamingsShown; }
    void setNoStreamingsShown(bool shown);

    // How many of n tiles the first group shows: all up to 3, then 2 of 4, 3 of 5, and 3 of
    // any larger number.
    static int firstGroupCount(int n);

    // Puts `tiles` (the grid in display order) into the two groups by the split above. A tile
    // already in its group at its place stays untouched, so a change moves only the tiles at
    // the border of the groups. Tiles are shown as they are placed.
    void arrangeTiles(const QList<QQuickItem *> &tiles);

    QQuickItem *videosG1() const { return m_videosG1; }
    QQuickItem *videosG2() const { return m_videosG2; }

Q_SIGNALS:
    void noStreamingsShownChanged();

protected:
    void partsReady() override;

private:
    static void placeInGroup(QQuickItem *group, const QList<QQuickItem *> &tiles);

    bool m_noStreamingsShown = true;
    QPointer<QQuickItem> m_videosG1;
    QPointer<QQuickItem> m_videosG2;
};

} // namespace vz
