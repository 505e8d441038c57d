#pragma once

// A bare room view with the parts a skin declares (the container with its three columns and
// windows, the edge strips, the blackout, the main menu with its title and entries), on a
// phone or a tablet, in virtual time.

#include "platform/time/virtualtime.h"
#include "roomparts.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

class RoomUiFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Makes the room view W x H on the given device; the controllers come with it.
    void makeRoom(bool phone, qreal width, qreal height);

    // The window names in the left, centre and right column, and their widths.
    QString order() const;
    QString widths() const;
    // "windowFocusChange" events since the last call, as "name=0/1".
    QStringList takeFocusLog();
    QStringList takeWindowEvents();

    VirtualTime vt{1};
    PhoneProperties phoneProfile;
    TabletProperties tabletProfile;
    std::unique_ptr<RoomComponent> room;
    RoomParts parts;
    QQuickItem *container = nullptr;
    QQuickItem *columns[3] = {nullptr, nullptr, nullptr};
    ChatWindow *chat = nullptr;
    StreammingWindow *video = nullptr;
    WhiteboardWindow *board = nullptr;
    StrokesEditorTopbar *topbar = nullptr;
    EdgeStrip *left = nullptr;
    EdgeStrip *right = nullptr;
    QQuickItem *blackOut = nullptr;
    MainMenuWindow *menu = nullptr;
    QQuickItem *menuTitle = nullptr;
    QStringList focusLog;
    QStringList windowEvents;
};

} // namespace vz::test
