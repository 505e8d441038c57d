#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The base of the room's full-screen overlays (the pop-up, poll voting, board selection,
// participant list, document list). It keeps the room's pop-up-showing flag
// (IsShowingPopUp of RoomContext) in step with what shows: the flag is set while at least one
// overlay is visible or the pop-up is open, so hiding one overlay never clears it under another
// that still shows. An overlay counts only while it shows content (a visible child of some
// size): one that draws nothing must not hold the room's swipes.
class OverlayBaseComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OverlayBaseComponent(QQuickItem *parent = nullptr);
    ~OverlayBaseComponent() override;

    // Marks `source` as showing or not and recomputes the room's pop-up-showing flag. Overlays
    // call it from their visibility, the pop-up from open and close, and an overlay that opens a
    // panel of its own (poll voting) may register that panel as a source as well.
    static void setShowing(const void *source, bool showing);
    static bool isShowing(const void *source);
    // Whether any source shows now.
    static bool anyShowing();
    // Forgets every source, as when the room is cleaned (the flag itself is left to its owner).
    static void forgetAllSources();

protected:
    // False for views that report their showing state themselves (the pop-up).
    virtual bool followsVisibility() const { return true; }

    // Whether a child of the overlay shows: what the user sees of it.
    bool showsContent() const;

private:
    void visibilityChanged();
    void watchChildren();
    bool m_reportedVisible = false;
};

} // namespace vz
