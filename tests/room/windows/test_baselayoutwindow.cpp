// The column window's focus flag: one event a change, with the value already stored.
#include "platform/ui/viewfactory.h"
#include "room/windows/baselayoutwindow.h"
#include "room/windows/windowfocuschangeevent.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using vz::BaseLayoutWindow;
using vz::Event;
using vz::WindowFocusChangeEvent;

namespace {

class BaseLayoutWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.reset(vz::ViewFactory::createBare<BaseLayoutWindow>(&room));
        room.addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE,
                              [this](Event &) { ++heardByParent; });
        window->addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, [this](Event &e) {
            auto *focus = dynamic_cast<WindowFocusChangeEvent *>(&e);
            ASSERT_NE(focus, nullptr);
            EXPECT_FALSE(e.bubbles());
            values << focus->IsOnFocus();
            stored << window->IsOnFocus();
        });
    }

    vz::UiItem room;
    std::unique_ptr<BaseLayoutWindow> window;
    QList<bool> values;
    QList<bool> stored;
    int heardByParent = 0;
};

TEST_F(BaseLayoutWindowTest, NewWindowIsOffFocusAndQuiet)
{
    EXPECT_FALSE(window->IsOnFocus());
    window->setIsOnFocus(false);
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(BaseLayoutWindowTest, EachChangeRaisesOneEventWithTheValueAlreadyStored)
{
    QSignalSpy notify(window.get(), &BaseLayoutWindow::IsOnFocusChanged);
    const struct {
        bool set;
        QList<bool> valuesAfter;
    } steps[] = {
        {true, {true}},
        {true, {true}},
        {false, {true, false}},
        {false, {true, false}},
        {true, {true, false, true}},
    };
    for (const auto &step : steps) {
        window->setIsOnFocus(step.set);
        EXPECT_EQ(window->IsOnFocus(), step.set);
        EXPECT_EQ(values, step.valuesAfter);
    }
    EXPECT_EQ(stored, values);
    EXPECT_EQ(notify.count(), 3);
    EXPECT_EQ(heardByParent, 0);
}

TEST_F(BaseLayoutWindowTest, TwinAndPascalNameAreTheSameProperty)
{
    EXPECT_TRUE(window->setProperty("isOnFocus", true));
    EXPECT_EQ(window->property("IsOnFocus").toBool(), true);
    EXPECT_EQ(values, QList<bool>({true}));
}

} // namespace
