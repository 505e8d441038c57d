#pragma once

#include "columnlayout.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickItem;

namespace vz {

class BaseLayoutWindow;
class Effect;
class RoomComponent;

// Carries out the column rules (ColumnLayout) on the room view: places the three column
// windows in the container's columns, sets and slides the column widths and the container's
// x, sends "minimize" and "maximize", sets the windows' focus flags, switches the edge strips
// and publishes IsVisibleWhiteboardAndChat. The room UI controller owns one and forwards its
// layout operations and the horizontal part of swipes to it.
//
// The room view's skin may bind the container's x and the columns' widths for its first
// picture; the first write from here replaces such a binding, so the skin never undoes a
// layout step. A window placed in a column is made a child of that column and kept exactly as
// large as it. When the room's width changes after a layout, every column and the container's
// position scale with it, so the same windows stay on the screen.
class ColumnNavigation : public QObject {
    Q_OBJECT
public:
    explicit ColumnNavigation(RoomComponent *room, QObject *parent = nullptr);
    ~ColumnNavigation() override;

    // The first layout: windows, widths, focus, strips, then the container at -W, visible.
    void initializeLayout();
    // One navigation step each; a step that comes while a slide runs starts from the widths
    // and the position of that moment.
    void moveWindowColumnsLeft();
    void moveWindowColumnsRight();
    void updateStreamsLayout();
    void setFocusOnChatWindow();
    // The minimum width of the window named `id` ("chatWindow", "videoWindow",
    // "whiteboardWindow") as the windows are placed now; 0 for any other id.
    qreal getMinWindowWidth(const QString &id, qreal width) const;

    ColumnLayout::Facts facts() const;
    // The columns as the room view has them now.
    ColumnLayout::Arrangement arrangement() const;
    bool isSliding() const;
    // Jumps every running slide to its end.
    void finishSlides();

    ColumnLayout::Window windowId(const BaseLayoutWindow *window) const;
    BaseLayoutWindow *window(ColumnLayout::Window id) const;
    QQuickItem *column(int index) const;

Q_SIGNALS:
    // After every layout change (a step, the first layout, the streams re-layout).
    void layoutChanged();

private:
    void run(const ColumnLayout::Plan &plan);
    void place(const ColumnLayout::Windows &windows, const ColumnLayout::Widths &widths);
    void setColumnWidth(int index, qreal width);
    void setContainerX(qreal x);
    void slide(QObject *target, const char *property, qreal to);
    void stopSlidesOn(QObject *target);
    void stopAllSlides();
    void setWindowsFocus(bool left, bool centre, bool right);
    void updateSwapHandlersInteractivity();
    void send(int column, const QString &type);
    void highlightDoneButton();
    // The room was resized (a desktop window): the arrangement keeps its proportions.
    void screenWidthChanged();
    void fitColumns();
    void watchColumns();

    RoomComponent *m_room;
    struct Slide {
        QPointer<QObject> target;
        QPointer<Effect> effect;
    };
    QList<Slide> m_slides;
    bool m_watching = false;
    qreal m_laidOutWidth = 0;
    bool m_fitting = false;
};

} // namespace vz
