#pragma once

#include "platform/events/eventdispatcher.h"
#include "platform/time/virtualtime.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace vz::test {

// Virtual time, a fresh room state, and a user who may or may not write on the whiteboard.
class BoardTest : public ::testing::Test {
protected:
    BoardTest();
    ~BoardTest() override;

    static void writer(bool allowed);
    // Records the type of every event of `types` raised on `on`, with the virtual time.
    void record(EventDispatcher &on, const QStringList &types);

    VirtualTime vt{1};
    QStringList heard;
};

} // namespace vz::test
