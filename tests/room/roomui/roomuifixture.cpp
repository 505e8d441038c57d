#include "roomuifixture.h"

#include "room/components/overlaybasecomponent.h"
#include "room/context/roomcontext.h"
#include "room/windows/windowfocuschangeevent.h"
#include "shell/commons/commonuistyles.h"

namespace vz::test {

void RoomUiFixture::SetUp()
{
    RoomContext::resetForTesting();
    OverlayBaseComponent::forgetAllSources();
}

void RoomUiFixture::TearDown()
{
    room.reset();
    VirtualTime::flushPosted();
    RoomContext::setCurrentDeviceProperties(nullptr);
    OverlayBaseComponent::forgetAllSources();
}

void RoomUiFixture::makeRoom(bool phone, qreal width, qreal height)
{
    RoomContext::setCurrentDeviceProperties(phone ? static_cast<DeviceProperties *>(&phoneProfile)
                                                  : &tabletProfile);
    room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(width, height));
    parts.build(room.get(), width, height);
    container = parts.container;
    for (int i = 0; i < 3; ++i)
        columns[i] = parts.columns[i];
    chat = parts.chat;
    video = parts.video;
    board = parts.board;
    topbar = parts.topbar;
    left = parts.left;
    right = parts.right;
    blackOut = parts.blackOut;
    menu = parts.menu;
    menuTitle = parts.menuTitle;
    for (BaseLayoutWindow *w :
         {static_cast<BaseLayoutWindow *>(chat), static_cast<BaseLayoutWindow *>(video),
          static_cast<BaseLayoutWindow *>(board)}) {
        w->addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, [this, w](Event &) {
            focusLog << w->objectName() + "=" + (w->IsOnFocus() ? "1" : "0");
        });
        for (const char *type : {"minimize", "maximize"}) {
            const QString t = QLatin1String(type);
            w->addEventListener(
                t, [this, w, t](Event &) { windowEvents << t + ":" + w->objectName(); });
        }
    }
    room->completeBare();
    focusLog.clear();
}

QString RoomUiFixture::order() const
{
    QStringList names;
    for (BaseLayoutWindow *w : {room->leftWindow(), room->centerWindow(), room->rightWindow()})
        names << (w ? w->objectName() : QStringLiteral("-"));
    return names.join(' ');
}

QString RoomUiFixture::widths() const
{
    QStringList out;
    for (QQuickItem *c : columns)
        out << QString::number(c->width());
    return out.join(' ') + " x=" + QString::number(container->x());
}

QStringList RoomUiFixture::takeFocusLog()
{
    QStringList out = focusLog;
    focusLog.clear();
    return out;
}

QStringList RoomUiFixture::takeWindowEvents()
{
    QStringList out = windowEvents;
    windowEvents.clear();
    return out;
}

} // namespace vz::test
