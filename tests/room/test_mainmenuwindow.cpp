#include "platform/time/timer.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/recordingcomponent.h"
#include "room/context/roomcontext.h"
#include "room/storage/appstoragemanager.h"
#include "room/ui/mainmenuwindow.h"
#include "room/ui/menubadge.h"
#include "room/ui/tooltipcontrol.h"
#include "streaming/microphone.h"
#include "streaming/streamingdevicesmanager.h"

#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

// A bare menu with the parts the behaviour touches, as a skin would declare them.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        StreamingDevicesManager::Instance()->setMicrophones({QStringLiteral("Built-in")});

        menu = std::make_unique<MainMenuWindow>();
        menu->setSize(QSizeF(390, 300));
        addPart("titleRow", menu.get())->setHeight(60);
        notifications = addPart("notifications", menu.get());
        notifications->setSize(QSizeF(390, 40));
        meter = addPart("audioFeedbackControl", menu.get());
        meter->setProperty("activity", 0.0);
        entry = addPart("audioSubscribersContainer", menu.get());
        entry->setPosition(QPointF(300, 10));
        entry->setSize(QSizeF(39, 40));
        menu->completeBare();
        menu->addEventListener(MainMenuWindow::EVENT_SHOWAUDIOSUBSCRIBERSWINDOW,
                               [this](Event &) { ++subscriberWindowEvents; });
    }
    void TearDown() override
    {
        menu.reset();
        StreamingDevicesManager::Instance()->setMicrophones({}, false);
        VirtualTime::flushPosted();
    }

    QQuickItem *addPart(const char *name, QQuickItem *parent)
    {
        auto *item = new QQuickItem(parent);
        item->setObjectName(QLatin1String(name));
        return item;
    }

    VirtualTime vt{1};
    QTemporaryDir storage;
    std::unique_ptr<MainMenuWindow> menu;
    QQuickItem *notifications = nullptr;
    QQuickItem *meter = nullptr;
    QQuickItem *entry = nullptr;
    int subscriberWindowEvents = 0;
};

} // namespace

TEST_F(MainMenuTest, InitializeShowsOnlyTheTitleRow)
{
    EXPECT_FALSE(menu->isVisible()) << "invisible until set up";
    RoomContext::setIsMainMenuVisible(true);
    menu->showAudioFeedback();
    menu->initializeMenu(844);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_DOUBLE_EQ(menu->y(), 844 - 60);
    EXPECT_FALSE(menu->audioFeedbackShown());
    EXPECT_FALSE(menu->isMicFeedbackRunning());
    EXPECT_FALSE(menu->audioSubscribersShown());
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());
}

TEST_F(MainMenuTest, InitializeKeepsTheAudioEntryShownSinceItWasAdded)
{
    menu->addAudioSubscribersToMenu();
    menu->initializeMenu(844);
    EXPECT_TRUE(menu->audioSubscribersShown());
    menu->hideAudioSubscribersFromMenu();
    menu->initializeMenu(844);
    EXPECT_FALSE(menu->audioSubscribersShown());
}

TEST_F(MainMenuTest, MeterTicksEvery50msWithOneTimer)
{
    Microphone *mic = StreamingDevicesManager::Instance()->DefaultMic();
    ASSERT_NE(mic, nullptr);
    menu->showAudioFeedback();
    menu->showAudioFeedback();
    EXPECT_TRUE(menu->audioFeedbackShown());
    VirtualTime::flushPosted();
    EXPECT_EQ(menu->findChildren<Timer *>().size(), 1) << "the second call replaced the timer";
    EXPECT_EQ(mic->rate(), StreamingDevicesManager::MIC_RATE);
    EXPECT_EQ(mic->silenceLevel(), 0);

    mic->setActivityLevel(42);
    vt.advance(49);
    EXPECT_DOUBLE_EQ(meter->property("activity").toDouble(), 0);
    vt.advance(1);
    EXPECT_DOUBLE_EQ(meter->property("activity").toDouble(), 42);
    mic->setActivityLevel(7);
    vt.advance(50);
    EXPECT_DOUBLE_EQ(meter->property("activity").toDouble(), 7);

    menu->hideAudioFeedback();
    EXPECT_FALSE(menu->isMicFeedbackRunning());
    mic->setActivityLevel(99);
    vt.advance(200);
    EXPECT_DOUBLE_EQ(meter->property("activity").toDouble(), 7);
}

TEST_F(MainMenuTest, MeterWithoutMicrophoneShowsUnrefreshed)
{
    StreamingDevicesManager::Instance()->setMicrophones({}, true);
    menu->showAudioFeedback();
    EXPECT_TRUE(menu->audioFeedbackShown());
    EXPECT_FALSE(menu->isMicFeedbackRunning());
}

TEST_F(MainMenuTest, AudioEntryPressRaisesOnceAndIsTaken)
{
    EXPECT_FALSE(menu->audioSubscribersPressed()) << "no handler before the entry is added";
    EXPECT_EQ(subscriberWindowEvents, 0);

    menu->addAudioSubscribersToMenu();
    EXPECT_TRUE(menu->audioSubscribersPressed());
    EXPECT_EQ(subscriberWindowEvents, 1);

    TooltipControl *tip = menu->audioSubscribersTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->container(), menu.get());
    EXPECT_EQ(tip->target(), entry);
    EXPECT_EQ(tip->verticalAligment(), "top");
    EXPECT_TRUE(tip->showOnStart());
    EXPECT_FALSE(tip->showOnMouseOver());
    EXPECT_EQ(tip->parentItem(), menu.get());

    // Adding again replaces the tooltip; hiding removes it from the window.
    menu->addAudioSubscribersToMenu();
    EXPECT_NE(menu->audioSubscribersTooltip(), tip);
    VirtualTime::flushPosted();
    EXPECT_EQ(menu->findChildren<TooltipControl *>().size(), 1);
    menu->hideAudioSubscribersFromMenu();
    EXPECT_EQ(menu->audioSubscribersTooltip(), nullptr);
    EXPECT_FALSE(menu->audioSubscribersShown());
    VirtualTime::flushPosted();
    EXPECT_TRUE(menu->findChildren<TooltipControl *>().isEmpty());
}

TEST_F(MainMenuTest, BadgesKeepTheirOrderAndLiveUntilTheirHideEnds)
{
    menu->hideNewChatMessageAnimation(); // hiding a badge that does not exist does nothing
    EXPECT_FALSE(menu->existsChatNotification());

    menu->showNewDocumentAnimation();
    menu->showNewChatMessageAnimation();
    ASSERT_TRUE(menu->existsChatNotification());
    ASSERT_TRUE(menu->existsDocumentNotification());
    const QList<QQuickItem *> row = notifications->childItems();
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0], menu->documentNotification());
    EXPECT_EQ(row[1], menu->chatNotification());
    EXPECT_EQ(menu->chatNotification()->size(), QSizeF(39, 40)) << "a tenth of the row, as high";
    EXPECT_EQ(menu->chatNotification()->source(), MainMenuWindow::iconChat());

    menu->hideNewChatMessageAnimation();
    menu->hideNewChatMessageAnimation();
    vt.advance(100);
    EXPECT_TRUE(menu->existsChatNotification()) << "exists until its hide animation ends";
    vt.advance(150);
    VirtualTime::flushPosted();
    EXPECT_FALSE(menu->existsChatNotification());
    EXPECT_TRUE(menu->existsDocumentNotification());
    EXPECT_EQ(notifications->childItems().size(), 1);

    menu->showNewChatMessageAnimation();
    EXPECT_TRUE(menu->existsChatNotification());
    EXPECT_EQ(notifications->childItems().size(), 2);
}

TEST_F(MainMenuTest, RecordingDotIsAFlag)
{
    menu->showRecordingNotification();
    EXPECT_TRUE(menu->showRecordingNotificacion());
    menu->hideRecordingNotification();
    EXPECT_FALSE(menu->showRecordingNotificacion());
}

TEST(RecordingComponent, OneDotPerBorderAnimationThenTheBorderHides)
{
    VirtualTime vt(1);
    std::unique_ptr<RecordingComponent> border(ViewFactory::createBare<RecordingComponent>());
    int dots = 0;
    border->addEventListener(RecordingComponent::EVENT_SHOWRECORDINGDOT, [&](Event &) {
        ++dots;
        EXPECT_TRUE(border->RecordingBorderVisible()) << "raised before the border hides";
    });
    border->startRecordingBordersAnimation();
    EXPECT_TRUE(border->RecordingBorderVisible());
    const int length = border->animationDuration();
    ASSERT_GT(length, 0);
    vt.advance(length / 2);
    // Started again halfway: the first run ends without a dot, the second with one.
    border->startRecordingBordersAnimation();
    vt.advance(length + 50);
    EXPECT_EQ(dots, 1);
    EXPECT_FALSE(border->RecordingBorderVisible());
    vt.advance(10000);
    EXPECT_EQ(dots, 1);
}
