#include "documentlistwindow.h"

namespace vz {

DocumentListWindow::DocumentListWindow(QQuickItem *parent) : OverlayBaseComponent(parent) {}

DocumentListWindow::~DocumentListWindow() = default;

} // namespace vz
