#include "chatwindow.h"

namespace vz {

ChatWindow::ChatWindow(QQuickItem *parent) : BaseLayoutWindow(parent) {}

ChatWindow::~ChatWindow() = default;

void ChatWindow::setPublicChatSwitchShown(bool shown)
{
    if (m_publicChatSwitchShown == shown)
        return;
    m_publicChatSwitchShown = shown;
    Q_EMIT chromeChanged();
}

void ChatWindow::setInputBarShown(bool shown)
{
    if (m_inputBarShown == shown)
        return;
    m_inputBarShown = shown;
    Q_EMIT chromeChanged();
}

} // namespace vz
