/*
 * Shows the board selection while the room's flag is set and turns tile taps into an event of its
 * own. The tiles are numbered and wired once, when the parts are ready; after that followFlag()
 * alone governs visibility and tells the tiles each time they appear. A board whose tile is absent
 * from the skin is skipped throughout.
 */
#include "whiteboardselectionwindow.h"

#include "changewhiteboardevent.h"
#include "room/context/roomcontext.h"
#include "whiteboarddescriptioncomponent.h"

namespace vz {

WhiteboardSelectionWindow::WhiteboardSelectionWindow(QQuickItem *parent)
    : OverlayBaseComponent(parent)
{
    connect(&RoomContext::Instance(), &RoomContext::WhiteboardSelectionVisibleChanged, this,
            &WhiteboardSelectionWindow::followFlag);
}

WhiteboardSelectionWindow::~WhiteboardSelectionWindow() = default;

void WhiteboardSelectionWindow::partsReady()
{
    OverlayBaseComponent::partsReady();
    const QStringList &ids = RoomContext::WhiteboardIds();
    for (int i = 0; i < ids.size(); ++i) {
        WhiteboardDescriptionComponent *t = tile(ids[i]);
        if (!t)
            continue;
        t->setNumber(i + 1);
        t->refreshContentSizeAndPosition(tileTextSize());
        t->on<ChangeWhiteboardEvent>(ChangeWhiteboardEvent::EVENT_CHANGEWHITEBOARDEVENT, this,
                                     [this](ChangeWhiteboardEvent &e) {
                                         // Stopped before the new event is raised, so that
                                         // listeners further up receive one choice with the
                                         // overlay as its source, not two.
                                         e.stopImmediatePropagation();
                                         dispatchEvent(ChangeWhiteboardEvent(e.WhiteboardId()));
                                     });
    }
    // The flag may have been set before the tiles existed, so it is applied once more now.
    followFlag();
}

void WhiteboardSelectionWindow::followFlag()
{
    const bool shown = RoomContext::WhiteboardSelectionVisible();
    setVisible(shown);
    if (!shown)
        return;
    for (const QString &id : RoomContext::WhiteboardIds()) {
        if (WhiteboardDescriptionComponent *t = tile(id))
            t->showingTile();
    }
}

WhiteboardDescriptionComponent *WhiteboardSelectionWindow::tile(const QString &whiteboardId) const
{
    return partAs<WhiteboardDescriptionComponent>(whiteboardId + QStringLiteral("_quadrant"));
}

double WhiteboardSelectionWindow::tileTextSize() const
{
    // A height of 400 gives 0.11 * 400 / 2 = 22; a height of 100 would give 5.5 and is raised to
    // 9.
    return qMax(9.0, 0.11 * height() / 2);
}

void WhiteboardSelectionWindow::changeWhiteboardDescription(const QString &whiteboardId,
                                                            bool isVideo)
{
    if (WhiteboardDescriptionComponent *t = tile(whiteboardId))
        t->changeWhiteboardDescription(whiteboardId, isVideo, tileTextSize());
}

} // namespace vz
