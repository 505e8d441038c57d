#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/popupcomponent.h"
#include "room/context/roomcontext.h"
#include "room/ui/windowtitlecontrol.h"
#include "shell/commons/commonuistyles.h"

#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        owner.setSize(QSizeF(1000, 800));
        // Something already on the room view, so "topmost" means something.
        sibling = new QQuickItem(&owner);
        sibling->setZ(5);
    }
    void TearDown() override { OverlayBaseComponent::forgetAllSources(); }

    PopUpComponent *makePopUp()
    {
        auto *p = ViewFactory::createBare<PopUpComponent>();
        popups.emplace_back(p);
        p->addEventListener(PopUpComponent::EVENT_ONOK, [this](Event &) { ++oks; });
        p->addEventListener(PopUpComponent::EVENT_ONCANCEL, [this](Event &) { ++cancels; });
        return p;
    }

    VirtualTime vt{1};
    QQuickItem owner;
    QQuickItem *sibling = nullptr;
    std::vector<std::unique_ptr<PopUpComponent>> popups;
    int oks = 0;
    int cancels = 0;
};

} // namespace

TEST_F(PopUpTest, TypeConstants)
{
    EXPECT_EQ(PopUpComponent::HELP_POPUP, "HelpPopup");
    EXPECT_EQ(PopUpComponent::EXIT_ROOM_POPUP, "ExitRoom");
    EXPECT_EQ(PopUpComponent::ROOM_CLOSED_POPUP, "RoomClosed");
    EXPECT_EQ(PopUpComponent::NEW_CONNECTION_POPUP, "NewConnectionPopup");
    EXPECT_EQ(PopUpComponent::BROADCAST_CONFIG_POPUP, "BroadcastConfigPopup");
    EXPECT_EQ(PopUpComponent::PERMISSIONS_CHANGE_POPUP, "PermissionsChangePopup");
    EXPECT_EQ(PopUpComponent::GENERIC_MESSAGE_POPUP, "GenericMessagePopup");
    EXPECT_EQ(PopUpComponent::BREAKOUT_ROOMS_POPUP, "BreakoutRoomsPopup");
}

TEST_F(PopUpTest, OpenSetsTheFlagAtOnceAndPlacesTheBoxAfterTheFade)
{
    PopUpComponent *p = makePopUp();
    EXPECT_FALSE(p->IsOpen());
    p->setModalBlockOutAlpha(0.9);
    p->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);

    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    EXPECT_TRUE(p->IsOpen());
    EXPECT_EQ(p->Type(), "GenericMessagePopup");
    EXPECT_EQ(p->parentItem(), nullptr);

    vt.advance(100);
    EXPECT_TRUE(p->IsOpen()) << "an opener 100 ms later finds the slot taken";
    EXPECT_EQ(p->parentItem(), nullptr);
    EXPECT_NEAR(p->blockOutAlpha(), 0.45, 0.02);

    vt.advance(101);
    EXPECT_EQ(p->parentItem(), &owner);
    EXPECT_GT(p->z(), sibling->z()) << "added as the owner's topmost child";
    EXPECT_DOUBLE_EQ(p->blockOutAlpha(), 0.9);
    EXPECT_DOUBLE_EQ(p->contentAlpha(), 1);
    EXPECT_EQ(p->size(), owner.size()) << "fills its owner";
    owner.setWidth(1200);
    EXPECT_EQ(p->width(), 1200);
}

TEST_F(PopUpTest, QueuedClosesAnswerFalseFalseTrue)
{
    PopUpComponent *p = makePopUp();
    QStringList ran;
    p->addNextPopupCallback([&] { ran << "first"; });
    p->addNextPopupCallback([&] { ran << "second"; });
    p->open(&owner, PopUpComponent::HELP_POPUP, true, true);
    vt.advance(201);
    ASSERT_EQ(p->parentItem(), &owner);

    EXPECT_FALSE(p->close());
    EXPECT_EQ(ran, QStringList({"first"}));
    EXPECT_FALSE(p->close());
    EXPECT_EQ(ran, QStringList({"first", "second"}));
    // The queued set-ups changed nothing else.
    EXPECT_TRUE(p->IsOpen());
    EXPECT_EQ(p->parentItem(), &owner);
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    EXPECT_EQ(p->Type(), "HelpPopup");

    EXPECT_TRUE(p->close());
    EXPECT_EQ(ran.size(), 2);
    EXPECT_FALSE(RoomContext::IsShowingPopUp()) << "cleared at once";
    EXPECT_DOUBLE_EQ(p->contentAlpha(), 0) << "box hidden at once";
    vt.advance(100);
    EXPECT_TRUE(p->IsOpen()) << "open during the 200 ms fade-out";
    EXPECT_EQ(p->parentItem(), &owner);
    vt.advance(101);
    EXPECT_FALSE(p->IsOpen());
    EXPECT_EQ(p->parentItem(), nullptr);
    EXPECT_DOUBLE_EQ(p->blockOutAlpha(), 0);
}

TEST_F(PopUpTest, ClearedQueueClosesAtOnce)
{
    PopUpComponent *p = makePopUp();
    int ran = 0;
    p->addNextPopupCallback([&] { ++ran; });
    p->addNextPopupCallback([&] { ++ran; });
    p->open(&owner, PopUpComponent::HELP_POPUP, true);
    vt.advance(201);
    p->clearPopupCallbacks();
    EXPECT_TRUE(p->close());
    EXPECT_EQ(ran, 0);
    vt.advance(201);
    EXPECT_FALSE(p->IsOpen());
}

TEST_F(PopUpTest, FollowUpWithContentStopsWaitingAndKeepsTheType)
{
    PopUpComponent *p = makePopUp();
    QQuickItem content;
    content.setSize(QSizeF(640, 300));
    p->addNextPopupCallback([&] { p->addContent(&content); });
    p->open(&owner, PopUpComponent::HELP_POPUP, true, true);
    EXPECT_TRUE(p->IsWaitingForAction());
    vt.advance(201);
    EXPECT_FALSE(p->close());
    EXPECT_FALSE(p->IsWaitingForAction());
    EXPECT_EQ(p->Type(), "HelpPopup");
    EXPECT_EQ(p->customContent(), &content);
}

// A custom content collapses the message; a follow-up that shows a message in its place (the
// breakout notice after help) starts from the uncollapsed look.
TEST_F(PopUpTest, AFollowUpWithAMessageShowsItAfterACustomContent)
{
    PopUpComponent *p = makePopUp();
    QQuickItem content;
    content.setSize(QSizeF(640, 300));
    p->addContent(&content);
    p->addNextPopupCallback([&] {
        p->setMessageText(QStringLiteral("You are now in room 2."));
        p->addContent(nullptr);
    });
    p->open(&owner, PopUpComponent::HELP_POPUP, true, true);
    vt.advance(201);
    EXPECT_TRUE(p->messageCollapsed());
    EXPECT_FALSE(p->close());
    EXPECT_EQ(p->customContent(), nullptr);
    EXPECT_FALSE(p->messageCollapsed()) << "the message shows";
    EXPECT_EQ(p->MessageText(), QStringLiteral("You are now in room 2."));

    p->addContent(&content);
    EXPECT_TRUE(p->messageCollapsed());
    p->cleanContent();
    EXPECT_FALSE(p->messageCollapsed());
}

TEST_F(PopUpTest, OkWithLoadingRaisesOnceAndDisablesBothButtons)
{
    PopUpComponent *p = makePopUp();
    p->setOkButtonWithLoading(true);
    p->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    vt.advance(201);

    p->okTapped();
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(p->okLoading());
    EXPECT_FALSE(p->buttonsEnabled());
    p->okTapped();
    p->cancelTapped();
    EXPECT_EQ(oks, 1) << "the loading look swallows taps";
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(p->IsOpen()) << "the pop-up never closes itself";
}

TEST_F(PopUpTest, OkWithoutLoadingRaisesOnEveryTap)
{
    PopUpComponent *p = makePopUp();
    p->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    vt.advance(201);
    p->okTapped();
    p->okTapped();
    p->cancelTapped();
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(p->IsOpen());
}

TEST_F(PopUpTest, AFollowUpAfterALoadingOkHasUsableButtons)
{
    PopUpComponent *p = makePopUp();
    p->setOkButtonWithLoading(true);
    p->addNextPopupCallback([&] { p->setOkButtonWithLoading(false); });
    p->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    vt.advance(201);
    p->okTapped();
    ASSERT_FALSE(p->buttonsEnabled());
    EXPECT_FALSE(p->close());
    EXPECT_TRUE(p->buttonsEnabled());
    EXPECT_FALSE(p->okLoading());
    p->okTapped();
    EXPECT_EQ(oks, 2);
}

TEST_F(PopUpTest, AClosingPopUpTakesNoTaps)
{
    PopUpComponent *p = makePopUp();
    p->open(&owner, PopUpComponent::EXIT_ROOM_POPUP, true);
    vt.advance(201);
    // A listener that closes on OK: a second tap during the fade-out must not run it again.
    int closes = 0;
    p->addEventListener(PopUpComponent::EVENT_ONOK, [&](Event &) {
        ++closes;
        p->close();
    });
    p->okTapped();
    p->okTapped();
    vt.advance(50);
    p->okTapped();
    p->cancelTapped();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0);
}

TEST_F(PopUpTest, CloseDuringTheFadeInNeverShowsTheBox)
{
    PopUpComponent *p = makePopUp();
    p->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    vt.advance(100);
    EXPECT_TRUE(p->close());
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
    vt.advance(150);
    EXPECT_DOUBLE_EQ(p->contentAlpha(), 0) << "the fade-in's end does not show it again";
    EXPECT_EQ(p->parentItem(), nullptr);
    vt.advance(100);
    EXPECT_FALSE(p->IsOpen());
    EXPECT_EQ(p->parentItem(), nullptr);
    p->okTapped();
    EXPECT_EQ(oks, 0);
}

TEST_F(PopUpTest, ForcedCloseLeavesAtOnce)
{
    PopUpComponent *p = makePopUp();
    QQuickItem content;
    p->addContent(&content);
    p->addNextPopupCallback([] { FAIL() << "a forced close runs no set-up"; });
    p->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    vt.advance(201);
    EXPECT_TRUE(p->close(true));
    EXPECT_EQ(p->parentItem(), nullptr);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
    EXPECT_FALSE(p->IsOpen());
    EXPECT_EQ(p->customContent(), nullptr);
    EXPECT_EQ(content.parentItem(), nullptr);
}

TEST_F(PopUpTest, BoxWidthFromTheFactorOrTheContent)
{
    PopUpComponent *plain = makePopUp();
    plain->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    EXPECT_DOUBLE_EQ(plain->PopupWidth(), 500);
    EXPECT_FALSE(plain->customContentVisible());
    EXPECT_FALSE(plain->messageCollapsed());

    PopUpComponent *wide = makePopUp();
    wide->setPopupWidthFactor(0.7);
    wide->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    EXPECT_DOUBLE_EQ(wide->PopupWidth(), 700);

    PopUpComponent *withContent = makePopUp();
    QQuickItem content;
    content.setSize(QSizeF(640, 300));
    withContent->addContent(&content);
    withContent->open(&owner, PopUpComponent::HELP_POPUP, true);
    EXPECT_DOUBLE_EQ(withContent->PopupWidth(), 640);
    EXPECT_TRUE(withContent->messageCollapsed());
    EXPECT_TRUE(withContent->customContentVisible());
    EXPECT_TRUE(withContent->customContentInLayout());
    EXPECT_EQ(content.parentItem(), withContent);

    // Cleaning lets go of the content; the area stops taking space but keeps its visibility.
    withContent->cleanContent();
    EXPECT_EQ(content.parentItem(), nullptr);
    EXPECT_FALSE(withContent->customContentInLayout());
    EXPECT_TRUE(withContent->customContentVisible());
    EXPECT_FALSE(withContent->messageCollapsed()) << "the next set-up may show a message";
}

TEST_F(PopUpTest, TheFlagHoldsWhileAnyOverlayOrThePopUpShows)
{
    auto *listWindow = ViewFactory::createBare<OverlayBaseComponent>(&owner);
    auto *pollWindow = ViewFactory::createBare<OverlayBaseComponent>(&owner);
    for (OverlayBaseComponent *overlay : {listWindow, pollWindow})
        (new QQuickItem(overlay))->setSize(QSizeF(300, 200));
    listWindow->setVisible(false);
    pollWindow->setVisible(false);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());

    listWindow->setVisible(true);
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    pollWindow->setVisible(true);
    listWindow->setVisible(false);
    EXPECT_TRUE(RoomContext::IsShowingPopUp()) << "the poll window still shows";
    pollWindow->setVisible(false);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());

    // Hiding an overlay under an open pop-up keeps swipes suspended.
    PopUpComponent *p = makePopUp();
    p->open(&owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
    listWindow->setVisible(true);
    listWindow->setVisible(false);
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    p->close();
    EXPECT_FALSE(RoomContext::IsShowingPopUp());

    // An overlay destroyed while it shows stops counting.
    listWindow->setVisible(true);
    delete listWindow;
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
}

// An overlay that shows nothing (its content not made yet, or hidden, or of no size) holds no
// swipes; once its content shows it does, and hiding it always gives them back.
TEST_F(PopUpTest, AnOverlayWithoutVisibleContentDoesNotHoldSwipes)
{
    auto *overlay = ViewFactory::createBare<OverlayBaseComponent>(&owner);
    overlay->setSize(owner.size());
    overlay->setVisible(false);
    overlay->setVisible(true);
    EXPECT_FALSE(RoomContext::IsShowingPopUp()) << "nothing to see";

    auto *content = new QQuickItem(overlay);
    EXPECT_FALSE(RoomContext::IsShowingPopUp()) << "content of no size";
    content->setSize(QSizeF(300, 200));
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    content->setVisible(false);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
    content->setVisible(true);
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    overlay->setVisible(false);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
    delete content;
    overlay->setVisible(true);
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
}

TEST(WindowTitleControl, Defaults)
{
    CommonUIStyles::Instance()->setBaseFontSize(20);
    std::unique_ptr<WindowTitleControl> title(ViewFactory::createBare<WindowTitleControl>());
    EXPECT_EQ(title->TextAlignment(), "center");
    EXPECT_EQ(title->MaxDisplayedLines(), 0);
    EXPECT_EQ(title->MaxWidth(), 10000);
    EXPECT_EQ(title->Title(), "");
    EXPECT_DOUBLE_EQ(title->FontSize(), 17) << "SmallFontSize when made";
    CommonUIStyles::Instance()->setBaseFontSize(30);
    EXPECT_DOUBLE_EQ(title->FontSize(), 17) << "taken once";
    CommonUIStyles::Instance()->setBaseFontSize(1);
}
