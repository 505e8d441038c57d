#include "platform/amf/amf3.h"

#include <gtest/gtest.h>

using namespace vz::amf;

TEST(Amf3, RoundTripSmoke)
{
    Value v = Value::object({{"a", 1}, {"b", "x"}, {"c", Value::strictArray({"x", "x"})}});
    auto back = decodeAmf3(encodeAmf3(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
}
