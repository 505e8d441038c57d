#include "roomparts.h"

namespace vz::test {

namespace {

template <class T> T *part(const char *name, QQuickItem *parent)
{
    auto *item = new T(parent);
    item->setObjectName(QLatin1String(name));
    return item;
}

QQuickItem *solid(const char *name, QQuickItem *parent, QRectF geometry)
{
    auto *item = part<QQuickItem>(name, parent);
    item->setFlag(QQuickItem::ItemHasContents);
    item->setPosition(geometry.topLeft());
    item->setSize(geometry.size());
    return item;
}

} // namespace

void RoomParts::build(RoomComponent *r, qreal width, qreal height)
{
    room = r;
    container = part<QQuickItem>("windowsContainer", room);
    container->setHeight(height - TitleHeight);
    const char *columnNames[3] = {"leftColumn", "centerColumn", "rightColumn"};
    for (int i = 0; i < 3; ++i) {
        columns[i] = part<QQuickItem>(columnNames[i], container);
        columns[i]->setSize(QSizeF(width, height - TitleHeight));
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
    }
    topbar->completeBare();

    left = part<EdgeStrip>("swapHandlerLeftView", room);
    right = part<EdgeStrip>("swapHandlerRightView", room);
    left->completeBare();
    right->completeBare();

    blackOut = solid("mainMenuBlackOut", room, QRectF(0, 0, width, height));
    blackOut->setVisible(false);
    blackOut->setOpacity(0);

    menu = part<MainMenuWindow>("mainMenuWindow", room);
    menu->setSize(QSizeF(width, MenuHeight));
    auto *titleRow = solid("titleRow", menu, QRectF(0, 0, width, TitleHeight));
    menuTitle = solid("menuTitle", titleRow, QRectF(width / 3, 0, width / 3, TitleHeight));
    const char *entries[6] = {"mainMenuRecordingIcon",    "mainMenuConfigIcon",
                              "mainMenuParticipantsIcon", "mainMenuRaiseHandIcon",
                              "mainMenuHelpIcon",         "mainMenuExitIcon"};
    for (int i = 0; i < 6; ++i)
        solid(entries[i], menu, QRectF(10 + i * 70, 100, 60, 60));
    solid("audioSubscribersContainer", titleRow, QRectF(0, 0, 60, TitleHeight));
    part<QQuickItem>("notifications", titleRow)->setSize(QSizeF(width / 3, 40));
    menu->completeBare();

    options = part<WhiteboardOptionsComponent>("whiteboardOptions", room);
    documents = part<DocumentListWindow>("documentsListWindow", room);
    selection = part<WhiteboardSelectionWindow>("whiteboardSelectionComponent", room);
    permissions = part<PermissionsOptionsComponent>("permissionSettings", room);
    for (UiItem *item : {static_cast<UiItem *>(options), static_cast<UiItem *>(documents),
                         static_cast<UiItem *>(selection), static_cast<UiItem *>(permissions)}) {
        item->setVisible(false);
        item->completeBare();
    }
}

QPointF RoomParts::entryCentre(int index) const
{
    return {qreal(10 + index * 70 + 30), menu->y() + 130};
}

} // namespace vz::test
