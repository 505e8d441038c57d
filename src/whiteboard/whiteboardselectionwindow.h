#pragma once

#include "room/components/overlaybasecomponent.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

class WhiteboardDescriptionComponent;

// The board selection overlay (the room view's whiteboardSelectionComponent), shown while
// WhiteboardSelectionVisible of RoomContext is set: four tiles, board id + "_quadrant", in two
// rows under the back bar goBackMenu. A tile's "changeWhiteboardEvent" is stopped at the overlay,
// which raises a fresh one from itself.
class WhiteboardSelectionWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WhiteboardSelectionWindow(QQuickItem *parent = nullptr);
    ~WhiteboardSelectionWindow() override;

    // Describes one board's tile again from the room state.
    Q_INVOKABLE void changeWhiteboardDescription(const QString &whiteboardId, bool isVideo = false);
    WhiteboardDescriptionComponent *tile(const QString &whiteboardId) const;
    // 11 % of half the overlay's height, at least 9.
    double tileTextSize() const;

protected:
    void partsReady() override;

private:
    void followFlag();
};

} // namespace vz
