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

QQuickItem *RoomUiFixture::solid(const char *name, QQuickItem *parent, QRectF geometry)
{
    auto *item = part<QQuickItem>(name, parent);
    item->setFlag(QQuickItem::ItemHasContents);
    item->setPosition(geometry.topLeft());
    item->setSize(geometry.size());
    return item;
}

void RoomUiFixture::makeRoom(bool phone, qreal width, qreal height)
{
    RoomContext::setCurrentDeviceProperties(phone ? static_cast<DeviceProperties *>(&phoneProfile)
                                                  : &tabletProfile);
    room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(width, height));

    container = part<QQuickItem>("windowsContainer", room.get());
    container->setHeight(height - 60);
    const char *columnNames[3] = {"leftColumn", "centerColumn", "rightColumn"};
    for (int i = 0; i < 3; ++i) {
        columns[i] = part<QQuickItem>(columnNames[i], container);
        columns[i]->setSize(QSizeF(width, height - 60));
    }
    chat = part<ChatWindow>("chatWindow", columns[0]);
    video = part<StreammingWindow>("videoWindow", columns[1]);
    board = part<WhiteboardWindow>("whiteboardWindow", columns[2]);
    topbar = part<StrokesEditorTopbar>("strokesEditorTopbar", board);
    part<QQuickItem>("doneButton", topbar);
    for (BaseLayoutWindow *w :
         {static_cast<BaseLayoutWindow *>(chat), static_cast<BaseLayoutWindow *>(video),
          static_cast<BaseLayoutWindow *>(board)}) {
        w->setFlag(QQuickItem::ItemHasContents);
        w->completeBare();
        w->addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, [this, w](Event &) {
            focusLog << w->objectName() + "=" + (w->IsOnFocus() ? "1" : "0");
        });
        for (const char *type : {"minimize", "maximize"}) {
            const QString t = QLatin1String(type);
            w->addEventListener(
                t, [this, w, t](Event &) { windowEvents << t + ":" + w->objectName(); });
        }
    }
    topbar->completeBare();

    left = part<EdgeStrip>("swapHandlerLeftView", room.get());
    right = part<EdgeStrip>("swapHandlerRightView", room.get());
    left->completeBare();
    right->completeBare();

    blackOut = solid("mainMenuBlackOut", room.get(), QRectF(0, 0, width, height));
    blackOut->setVisible(false);
    blackOut->setOpacity(0);

    menu = part<MainMenuWindow>("mainMenuWindow", room.get());
    menu->setSize(QSizeF(width, 260));
    auto *titleRow = solid("titleRow", menu, QRectF(0, 0, width, 60));
    menuTitle = solid("menuTitle", titleRow, QRectF(width / 3, 0, width / 3, 60));
    const char *entries[6] = {"mainMenuRecordingIcon",    "mainMenuConfigIcon",
                              "mainMenuParticipantsIcon", "mainMenuRaiseHandIcon",
                              "mainMenuHelpIcon",         "mainMenuExitIcon"};
    for (int i = 0; i < 6; ++i)
        solid(entries[i], menu, QRectF(10 + i * 70, 100, 60, 60));
    solid("audioSubscribersContainer", titleRow, QRectF(0, 0, 60, 60));
    part<QQuickItem>("notifications", titleRow)->setSize(QSizeF(width / 3, 40));
    menu->completeBare();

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
