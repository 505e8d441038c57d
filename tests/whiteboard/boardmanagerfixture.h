/*
 * A test plays the server by calling documents() and status(), which hand data straight to the
 * gateway singletons, and the room built in SetUp reacts to it. Page images the boards ask for are
 * queued in `pending` until answer() supplies them, so the test decides when each load ends. What
 * the boards send is recorded by the fake connection and read with calls(). Gateway, room context
 * and image fetcher are shared by the whole process, so SetUp and TearDown must both put them
 * back.
 */
#pragma once

// The board manager's fixture: a bare room view (main menu, whiteboard window with the four
// boards' parts, pager, top bar, library) on the fake connection, in virtual time, with page
// images answered by the test and the whiteboard and document calls read back as text.
#include "boardparts.h"
#include "gateway/entities/userdto.h"
#include "gateway/fakenetconnection.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/time/virtualtime.h"
#include "room/components/roomcomponent.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"
#include "room/ui/mainmenuwindow.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/documentpagercomponent.h"
#include "whiteboard/pageimageitem.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

inline const QString One = QStringLiteral("_whiteboard");
inline const QString Two = QStringLiteral("_whiteboard_two");
inline const QString Three = QStringLiteral("_whiteboard_three");

// envelope("x") gives ["whiteboard", 0, "x", []]: without parameters the last element is an empty
// list, not null.
inline QJsonArray envelope(const QString &action, const QJsonValue &parameters = QJsonArray())
{
    return QJsonArray{QStringLiteral("whiteboard"), 0, action, parameters};
}

// Document "doc" with three listed pages (of five counted), "pic" a single image.
inline QJsonArray library()
{
    // Page numbers are texts, as in {"number": "1"}, while numberOfPages is a number. Only %1 is
    // filled in here; the names in braces stay in the URL as placeholders.
    QJsonArray pages;
    for (int p = 1; p <= 3; ++p)
        pages.append(QJsonObject{
            {QStringLiteral("number"), QString::number(p)},
            {QStringLiteral("url"),
             QStringLiteral("http://h/p%1.png?s={session.key}&t={user.token}").arg(p)}});
    return QJsonArray{
        QJsonObject{{QStringLiteral("key"), QStringLiteral("doc.pdf")},
                    {QStringLiteral("numberOfPages"), 5},
                    {QStringLiteral("pages"), pages}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("pic.png")},
                    {QStringLiteral("numberOfPages"), 1},
                    {QStringLiteral("url"), QStringLiteral("http://h/pic.png")}},
    };
}

class BoardManagerTest : public ::testing::Test {
protected:
    // The order matters. The connection factory is set before connecting and the image fetcher
    // before the room exists, so neither goes to the network. The window gets its parts before
    // they are looked up and before it is completed, and the window is completed before the room.
    void SetUp() override
    {
        RoomContext::resetForTesting();
        ZymGateway &zym = ZymGateway::Instance();
        // The gateway is a singleton and may still hold the connection of an earlier test.
        zym.close();
        zym.setConnectionFactory(connections.factory());
        zym.connectToServer(
            std::make_shared<ConnectionParameters>(QStringLiteral("h"), QStringLiteral("a")), 10000,
            QString(), true);
        connections.last()->accept();
        // `fetched` keeps every URL in its encoded form for checking, while `pending` shrinks as
        // requests are answered.
        PageImageItem::setFetcher([this](PageImageItem *item, const QUrl &url) {
            fetched.append(QString::fromLatin1(url.toEncoded()));
            pending.append(item);
        });

        room = std::make_unique<RoomComponent>();
        room->setSize(QSizeF(1024, 768));
        menu = boardPart<MainMenuWindow>(room.get(), QStringLiteral("mainMenuWindow"));
        // The view is bare, so sizes that the layout depends on are given by hand.
        boardPart<QQuickItem>(menu, QStringLiteral("titleRow"))->setHeight(60);
        boardPart<QQuickItem>(menu, QStringLiteral("notifications"))->setSize(QSizeF(400, 40));
        QQuickItem *container =
            boardPart<QQuickItem>(room.get(), QStringLiteral("windowsContainer"));
        window = new WhiteboardWindow(container);
        window->setObjectName(QStringLiteral("whiteboardWindow"));
        addBoardParts(window);
        topbar = boardPart<StrokesEditorTopbar>(window, QStringLiteral("strokesEditorTopbar"));
        pager = boardPart<DocumentPagerComponent>(window, QStringLiteral("whiteboardPager"));
        window->completeBare();
        list = boardPart<DocumentListWindow>(room.get(), QStringLiteral("documentsListWindow"));
        room->completeBare();
        boards = room->whiteboardController();
        user(true);
        // Moves the cursor past whatever was sent during setup, so a test's first calls() shows
        // only its own traffic.
        calls();
    }
    void TearDown() override
    {
        // The fetcher captures this fixture, so it goes first. The room is destroyed while the
        // gateway still exists, and posted events are flushed before the context is reset.
        PageImageItem::setFetcher({});
        room.reset();
        ZymGateway::Instance().close();
        VirtualTime::flushPosted();
        RoomContext::resetForTesting();
    }

    // The key and the token hold an ampersand and a space, characters that need escaping in a
    // query, so the encoded URLs in `fetched` show how they were treated.
    static void user(bool writer)
    {
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
            {QStringLiteral("clientId"), QStringLiteral("me")},
            {QStringLiteral("isAllowedToWriteInWhiteboard"), writer},
            {QStringLiteral("sessionKey"), QStringLiteral("k&1")},
            {QStringLiteral("securityToken"), QStringLiteral("t 2")},
        }));
    }
    void documents(const QJsonArray &list = library())
    {
        DocumentsGateway::Instance().notifyDocumentsList(list);
    }
    void status(const QString &current, const QJsonArray &content)
    {
        WhiteboardGateway::Instance().notifyWhiteboardsStatus(
            QJsonObject{{QStringLiteral("currentWhiteboardId"), current},
                        {QStringLiteral("whiteboardsContent"), content}});
    }
    // Answers the oldest page request with an image of that size.
    void answer(QSize size = {800, 1000})
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(pending.isEmpty());
        // An item may have been destroyed while it waited. Its request is still used up, without
        // an answer, so one call to answer() always takes one entry.
        QPointer<PageImageItem> item = pending.takeFirst();
        if (item) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::white);
            item->finishLoading(image);
        }
    }
    // Lets the badge's fades end.
    void settle()
    {
        vt.advance(2000);
        VirtualTime::flushPosted();
    }
    // Returns the whiteboard and document calls made since the last time, each as "method(arg,
    // arg)". Calls to other services are skipped but counted in `seen`, so they do not come up
    // again either.
    QStringList calls()
    {
        QStringList out;
        const auto &all = connections.lastRecord().calls;
        for (; seen < all.size(); ++seen) {
            const auto &call = all[seen];
            if (!call.method.startsWith(QLatin1String("whiteboard.")) &&
                !call.method.startsWith(QLatin1String("document.")))
                continue;
            QStringList args;
            for (const amf::Value &arg : call.args)
                args << arg.debugString(8);
            out << call.method + QLatin1Char('(') + args.join(QStringLiteral(", ")) +
                       QLatin1Char(')');
        }
        return out;
    }
    QQuickItem *content(const QString &id) const
    {
        return window->boardPart(QStringLiteral("_data_container"), id);
    }
    // Looks only at direct children of the board's container and gives null when there is no
    // stroke layer; the container itself must exist.
    StrokeLayerItem *layer(const QString &id) const
    {
        for (QQuickItem *child : content(id)->childItems())
            if (auto *l = qobject_cast<StrokeLayerItem *>(child))
                return l;
        return nullptr;
    }
    // Both are needed: a visible message item without text does not count as shown.
    bool messageShown(const QString &id) const
    {
        return window->boardPart(QStringLiteral("_message"), id)->isVisible() &&
               !window->boardMessage(id).isEmpty();
    }
    // Gives 0 for a board that has no pages entry in the room context.
    int page(const QString &id) const
    {
        const auto p = RoomContext::CurrentWhiteboardDocumentPages().value(id);
        return p ? p->currentPage() : 0;
    }

    // Declared first, so virtual time is in place before the other members are built and outlasts
    // them all.
    VirtualTime vt{1};
    FakeConnectionFactory connections;
    std::unique_ptr<RoomComponent> room;
    // This and the pointers below refer to parts of the room view and are not owned here; they are
    // no longer valid once TearDown has reset `room`.
    MainMenuWindow *menu = nullptr;
    WhiteboardWindow *window = nullptr;
    StrokesEditorTopbar *topbar = nullptr;
    DocumentPagerComponent *pager = nullptr;
    DocumentListWindow *list = nullptr;
    WhiteboardController *boards = nullptr;
    QStringList fetched;
    QList<QPointer<PageImageItem>> pending;
    size_t seen = 0;
};

} // namespace vz::test
