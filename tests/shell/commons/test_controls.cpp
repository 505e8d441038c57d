// The common controls without their skins: what is handed to the skin and when, and the states
// the controls choose themselves.
#include "platform/ui/viewfactory.h"
#include "shell/commons/basebuttoncontrol.h"
#include "shell/commons/basewindowcontrol.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using vz::BaseButtonControl;
using vz::BaseWindowControl;

namespace {

TEST(BaseButtonControlBare, CallToActionIsReadOnceAtCompletion)
{
    BaseButtonControl button;
    button.setIsCallToAction(true);
    EXPECT_FALSE(button.callToActionLook());
    button.completeBare();
    EXPECT_TRUE(button.callToActionLook());

    QSignalSpy look(&button, &BaseButtonControl::callToActionLookChanged);
    button.setIsCallToAction(false);
    EXPECT_FALSE(button.IsCallToAction());
    EXPECT_TRUE(button.callToActionLook());
    EXPECT_EQ(look.count(), 0);
}

TEST(BaseButtonControlBare, LoadingSetBeforeCompletionIsHandedOverThenAndAtOnceAfter)
{
    BaseButtonControl button;
    button.setIsLoading(true);
    EXPECT_TRUE(button.IsLoading());
    EXPECT_FALSE(button.loadingLook());
    button.completeBare();
    EXPECT_TRUE(button.loadingLook());

    button.setIsLoading(false);
    EXPECT_FALSE(button.loadingLook());
    button.setIsLoading(true);
    EXPECT_TRUE(button.loadingLook());
    // The loading look does not disable the button.
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.skinState(), QStringLiteral("up"));
}

TEST(BaseButtonControlBare, StateIsDisabledUntilCompletionThenFollowsEnabled)
{
    BaseButtonControl button;
    EXPECT_EQ(button.skinState(), QStringLiteral("disabled"));
    button.completeBare();
    EXPECT_EQ(button.skinState(), QStringLiteral("up"));
    button.setEnabled(false);
    EXPECT_EQ(button.skinState(), QStringLiteral("disabled"));
    button.setEnabled(true);
    EXPECT_EQ(button.skinState(), QStringLiteral("up"));
    // A bare button has no skin parts.
    EXPECT_EQ(button.labelDisplay(), nullptr);
    EXPECT_EQ(button.iconDisplay(), nullptr);
}

TEST(BaseWindowControlBare, StateFollowsEnabledFromCompletionOn)
{
    BaseWindowControl window;
    EXPECT_EQ(window.skinState(), QStringLiteral("disabled"));
    window.completeBare();
    EXPECT_EQ(window.skinState(), QStringLiteral("normal"));
    window.setEnabled(false);
    EXPECT_EQ(window.skinState(), QStringLiteral("disabled"));
    window.setEnabled(true);
    EXPECT_EQ(window.skinState(), QStringLiteral("normal"));
    // The message boxes set "error" themselves; the window leaves it alone.
    window.setSkinState(QStringLiteral("error"));
    window.setBackgroundAlpha(0.9);
    EXPECT_EQ(window.skinState(), QStringLiteral("error"));
}

TEST(BaseWindowControlBare, BackgroundAlphaDefaultsToTheWindowAlpha)
{
    auto *window = vz::ViewFactory::createBare<BaseWindowControl>();
    EXPECT_EQ(window->BackgroundAlpha(), 0.5);
    QSignalSpy changed(window, &BaseWindowControl::BackgroundAlphaChanged);
    window->setBackgroundAlpha(0.9);
    window->setBackgroundAlpha(0.9);
    EXPECT_EQ(window->BackgroundAlpha(), 0.9);
    EXPECT_EQ(changed.count(), 1);
    delete window;
}

} // namespace
