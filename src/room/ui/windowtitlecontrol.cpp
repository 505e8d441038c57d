#include "windowtitlecontrol.h"

#include "shell/commons/commonuistyles.h"

namespace vz {

WindowTitleControl::WindowTitleControl(QQuickItem *parent)
    : UiItem(parent), m_FontSize(CommonUIStyles::Instance()->SmallFontSize())
{}

WindowTitleControl::~WindowTitleControl() = default;

} // namespace vz
