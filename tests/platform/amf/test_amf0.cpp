#include "platform/amf/amf0.h"

#include <gtest/gtest.h>

using namespace vz::amf;

TEST(Amf0, RoundTripSmoke)
{
    Value v = Value::object({{"a", 1.5}, {"b", "x"}});
    auto back = decodeAmf0(encodeAmf0(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
}
