#pragma once

#include "room/windows/baselayoutwindow.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The chat column window. What the room frame relies on so far: its focus flag (from the
// column window base) and the public-chat switch and input bar, which a clean-up shows again.
class ChatWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool publicChatSwitchShown READ publicChatSwitchShown NOTIFY chromeChanged)
    Q_PROPERTY(bool inputBarShown READ inputBarShown NOTIFY chromeChanged)

public:
    explicit ChatWindow(QQuickItem *parent = nullptr);
    ~ChatWindow() override;

    bool publicChatSwitchShown() const { return m_publicChatSwitchShown; }
    bool inputBarShown() const { return m_inputBarShown; }
    void setPublicChatSwitchShown(bool shown);
    void setInputBarShown(bool shown);

Q_SIGNALS:
    void chromeChanged();

private:
    bool m_publicChatSwitchShown = true;
    bool m_inputBarShown = true;
};

} // namespace vz
