#include "platform/amf/amf0.h"
#include "platform/amf/amf3.h"

#include <gtest/gtest.h>

using namespace vz::amf;

TEST(AmfHostile, LongStringClaiming4GiB)
{
    const QByteArray in = QByteArray::fromHex("0cffffffff41");
    DecodeError e;
    EXPECT_FALSE(decodeAmf0(in, &e));
    EXPECT_FALSE(e.message.isEmpty());
}
