#include "platform/ui/viewfactory.h"
#include "shell/commons/basebuttoncontrol.h"
#include "shell/components/errorwindowcontrol.h"
#include "shell/components/privacypolicywindow.h"
#include "shell/components/roomdescriptioncomponent.h"
#include "shell/components/warningwindowcontrol.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

// A bare name form with the parts the behaviour reads, as the skin declares them.
class RoomDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<RoomDescriptionComponent>();
        name = field("txtDisplayUserName");
        code = field("txtAccesCode");
        ok = new BaseButtonControl(form.get());
        ok->setObjectName(QStringLiteral("okButton"));
        ok->completeBare();
        form->completeBare();
        form->addEventListener(RoomDescriptionComponent::EVENT_ONOK, [this](Event &) { ++oks; });
        form->addEventListener(RoomDescriptionComponent::EVENT_ONCANCEL,
                               [this](Event &) { ++cancels; });
    }

    QQuickItem *field(const char *objectName)
    {
        auto *item = new QQuickItem(form.get());
        item->setObjectName(QLatin1String(objectName));
        item->setProperty("text", QString());
        return item;
    }

    std::unique_ptr<RoomDescriptionComponent> form;
    QQuickItem *name = nullptr;
    QQuickItem *code = nullptr;
    BaseButtonControl *ok = nullptr;
    int oks = 0;
    int cancels = 0;
};

} // namespace

TEST_F(RoomDescriptionTest, Defaults)
{
    EXPECT_EQ(form->OkButtonText(), "");
    EXPECT_TRUE(form->ShowOkButton());
    EXPECT_FALSE(form->DisplayNameField());
    EXPECT_FALSE(form->DisplayTokenField());
    EXPECT_FALSE(form->blockWindowComponents());
}

TEST_F(RoomDescriptionTest, DetailsAreShownAsGivenAndMissingOnesEmpty)
{
    form->fillRoomDetails({{"title", "Algebra II"},
                           {"organizedBy", "Zez Marrow"},
                           {"date", "2024-03-07"},
                           {"startHour", "09:00"},
                           {"endHour", ""},
                           {"unknownKey", "ignored"}});
    EXPECT_EQ(form->roomTitle(), "Algebra II");
    EXPECT_EQ(form->organizerName(), "Zez Marrow");
    EXPECT_EQ(form->date(), "2024-03-07") << "no date formatting";
    EXPECT_EQ(form->startHour(), "09:00");
    EXPECT_EQ(form->endHour(), "");
    EXPECT_EQ(form->timeZone(), "") << "missing entry";

    form->fillRoomDetails({{"title", "Geometry"}});
    EXPECT_EQ(form->roomTitle(), "Geometry");
    EXPECT_EQ(form->organizerName(), "") << "the next fill replaces every detail";
}

TEST_F(RoomDescriptionTest, EventsWhateverTheFieldsHoldAndNoneWhileBlocked)
{
    form->fieldAccepted(); // enter in the empty name field
    form->okTapped();
    form->cancelTapped();
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);

    form->BlockWindow(true);
    EXPECT_TRUE(form->blockWindowComponents());
    EXPECT_TRUE(ok->IsLoading());
    form->okTapped();
    form->cancelTapped();
    form->fieldAccepted();
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);

    form->BlockWindow(false);
    EXPECT_FALSE(ok->IsLoading());
    form->okTapped();
    EXPECT_EQ(oks, 3);
}

TEST_F(RoomDescriptionTest, ResetEmptiesTheFieldsAndUnblocksButKeepsTheRest)
{
    form->fillRoomDetails({{"title", "Algebra II"}});
    form->setOkButtonText(QStringLiteral("Join"));
    form->setDisplayTokenField(true);
    name->setProperty("text", QStringLiteral("Zez"));
    code->setProperty("text", QStringLiteral("4711"));
    EXPECT_EQ(form->displayNameText(), "Zez");
    EXPECT_EQ(form->accessCodeText(), "4711");

    // Hiding the code field keeps what was typed into it.
    form->setDisplayTokenField(false);
    EXPECT_EQ(form->accessCodeText(), "4711");

    form->BlockWindow(true);
    form->ResetWindow();
    EXPECT_FALSE(form->blockWindowComponents());
    EXPECT_FALSE(ok->IsLoading());
    EXPECT_EQ(form->displayNameText(), "");
    EXPECT_EQ(form->accessCodeText(), "");
    EXPECT_EQ(form->roomTitle(), "Algebra II");
    EXPECT_EQ(form->OkButtonText(), "Join");
    EXPECT_FALSE(form->DisplayTokenField());
}

TEST(MessageBoxes, KeepTheirStateOnceComplete)
{
    std::unique_ptr<ErrorWindowControl> error(ViewFactory::createBare<ErrorWindowControl>());
    std::unique_ptr<WarningWindowControl> warning(ViewFactory::createBare<WarningWindowControl>());
    EXPECT_EQ(error->skinState(), "error");
    EXPECT_EQ(warning->skinState(), "warning");
    EXPECT_TRUE(error->ErrorText().isNull()) << "not set at first";
    error->setErrorText(QStringLiteral("The connection failed."));
    EXPECT_EQ(error->ErrorText(), "The connection failed.");
    error->setEnabled(false);
    EXPECT_EQ(error->skinState(), "error");
    warning->setEnabled(false);
    warning->setEnabled(true);
    EXPECT_EQ(warning->skinState(), "warning");
}

TEST(PrivacyPolicyWindow, OkRaisesOnOk)
{
    std::unique_ptr<PrivacyPolicyWindow> policy(ViewFactory::createBare<PrivacyPolicyWindow>());
    int oks = 0;
    policy->addEventListener(PrivacyPolicyWindow::EVENT_ONOK, [&](Event &e) {
        ++oks;
        EXPECT_FALSE(e.bubbles());
    });
    policy->okTapped();
    EXPECT_EQ(oks, 1);
}
