#pragma once

// A room view with its controllers, driven against fake media-server connections in virtual
// time: what the room reports to the shell, what it asks of the server, and its pop-up slot.

#include "gateway/fakenetconnection.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/amf/amfvalue.h"
#include "platform/time/virtualtime.h"
#include "room/components/popupcomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/controllers/devicefacts.h"
#include "room/controllers/roomcontroller.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/join/qstringprinter.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

inline const QString kScheme = QStringLiteral("vantrelzym://");

// The keys of a launch link to the test room; `extra` is appended as it stands.
QString launchLink(const QString &eventKey = QStringLiteral("ev42"),
                   const QString &extra = QStringLiteral("&displayName=Zor%20Deru"));

struct UserSpec {
    bool teacher = false;
    bool admin = false;
    bool student = true;
    bool broadcastRights = false;
    bool whiteboardRight = false;
    QString clientId = QStringLiteral("c-1");
    double totalPolls = 0;
    bool multipleBoards = false;
    double roomId = 0;
    int mainRoomId = 0;
    QString token = QStringLiteral("tok 1/2");
    double loginMs = 1'700'000'000'000;
};
QString userJson(const UserSpec &spec);
inline UserSpec teacherSpec()
{
    UserSpec spec;
    spec.teacher = true;
    spec.student = false;
    spec.broadcastRights = true;
    spec.whiteboardRight = true;
    return spec;
}

class RoomHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Bare parts a fixture adds to the room view before it completes (the room finds its parts
    // once, when it completes).
    virtual void addRoomParts() {}

    ZymGateway &gateway() { return ZymGateway::Instance(); }
    FakeNetConnection *conn() { return connections.last(); }
    FakeConnectionRecord &record() { return connections.lastRecord(); }
    QStringList calls(int connection = -1) const;

    void join(const QString &link) { room->startRoomByURL(link, kScheme); }
    // The server's side of an entry on the latest connection.
    void accept() { conn()->accept(); }
    void invoke(const QString &callback, const amf::List &args = {});
    void sendUser(const UserSpec &spec);
    void sendBranding(const QString &afterMeetingUrl,
                      const QString &wallpaper = QStringLiteral("https://cdn.example.org/w.png"));
    bool answerCall(const QString &method, const amf::Value &result = amf::Value());
    // Joins, connects, sends the user (and branding) and answers the entry.
    void enter(const UserSpec &spec = {}, const QString &link = launchLink());

    PopUpComponent *popup() const { return ui->notificationsPopup(); }
    QString popupTitle() const { return popup() ? popup()->MessageTitle() : QString(); }
    // Lets the pop-up fade in, then taps its OK or Cancel.
    void tapOk();
    void tapCancel();

    QString text(const char *key) const;
    void setDevice(const QString &os);

    VirtualTime vt{1};
    QTemporaryDir storage;
    FakeConnectionFactory connections;
    TabletProperties tablet;
    PhoneProperties phone;
    std::unique_ptr<RoomComponent> room;
    RoomController *controller = nullptr;
    UIController *ui = nullptr;
    MainMenuWindow *menu = nullptr;
    RecordingComponent *recording = nullptr;
    // The reports to the shell: "type" or "type:payload".
    QStringList events;
};

} // namespace vz::test
