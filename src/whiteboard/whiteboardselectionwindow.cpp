#include "whiteboardselectionwindow.h"

namespace vz {

WhiteboardSelectionWindow::WhiteboardSelectionWindow(QQuickItem *parent)
    : OverlayBaseComponent(parent)
{}

WhiteboardSelectionWindow::~WhiteboardSelectionWindow() = default;

} // namespace vz
