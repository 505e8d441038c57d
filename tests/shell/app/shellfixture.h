#pragma once

#include "../join/fakejointransport.h"
#include "fakeshellroom.h"
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "shell/app/main.h"
#include "shell/commons/commonuistyles.h"
#include "shell/context/appcontext.h"

#include <QQuickItem>

#include <memory>

namespace vz::test {

// A bare application object (no skin) with bare views under the names its skin gives them,
// a fake room view and a join web service answered by hand, in virtual time.
class ShellFixture {
public:
    VirtualTime time;
    FakeShellRoom room;
    FakeJoinTransport transport;
    Main *main = nullptr;

    BaseButtonControl *connectButton = nullptr;
    ErrorWindowControl *connectionError = nullptr;
    RoomDescriptionComponent *nameForm = nullptr;
    // The name form's two text fields: objects with a "text".
    QObject *nameField = nullptr;
    QObject *codeField = nullptr;
    ErrorWindowControl *nameError = nullptr;
    RoomDescriptionComponent *notAvailable = nullptr;
    WarningWindowControl *notAvailableWarning = nullptr;
    QQuickItem *logoContainer = nullptr;
    QQuickItem *wallpaperContainer = nullptr;

    // A phone's stage by default: 960 x 640 device pixels at 240 dpi.
    explicit ShellFixture(QSizeF size = {640, 960}, QSizeF stage = {960, 640}, qreal dpi = 240)
    {
        AppContext::reset();
        Texts::Instance()->setLocaleChain({QStringLiteral("en_US")});
        main = new Main;
        main->setRoom(&room);
        main->setJoinTransport(&transport);
        main->setStage(stage, dpi);
        main->setSize(size);
        connectButton = part<BaseButtonControl>("btnGoToJoinURL");
        connectionError = part<ErrorWindowControl>("connectionErrorWindow");
        nameForm = part<RoomDescriptionComponent>("roomAvailableWindow");
        nameForm->setDisplayNameField(true);
        nameField = field(nameForm, "txtDisplayUserName");
        codeField = field(nameForm, "txtAccesCode");
        nameError = part<ErrorWindowControl>("displayNameAndTokenErrorWindow");
        notAvailable = part<RoomDescriptionComponent>("roomNotAvailableWindow");
        notAvailableWarning = part<WarningWindowControl>("roomNotAvailableErrorWindow");
        logoContainer = new QQuickItem(main);
        logoContainer->setObjectName(QStringLiteral("enterRoomLogoContainer"));
        wallpaperContainer = new QQuickItem(main);
        wallpaperContainer->setObjectName(QStringLiteral("wallpaperContainer"));
        main->completeBare();
    }
    ~ShellFixture()
    {
        delete main;
        AppContext::reset();
    }

    void complete() { main->applicationComplete(); }
    QString layout() const { return AppContext::CurrentLayout(); }
    static QString text(const char *key)
    {
        return Texts::Instance()->text(QString::fromUtf8(key)).value_or(QString());
    }

private:
    static QObject *field(QObject *form, const char *name)
    {
        auto *f = new QObject(form);
        f->setObjectName(QString::fromUtf8(name));
        f->setProperty("text", QString());
        return f;
    }
    template <class T> T *part(const char *name)
    {
        T *view = ViewFactory::createBare<T>(main);
        view->setObjectName(QString::fromUtf8(name));
        return view;
    }
};

} // namespace vz::test
