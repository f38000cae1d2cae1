/*
 * Checks how two 16-bit numbers share one signed 32-bit parameter, how a settings parameter
 * carries a flag beside its number, and how the name of an exchange block is formed from a handle.
 */
#include "shared/protocol/packed_param.h"

#include <gtest/gtest.h>

#include "shared/protocol/endpoint_names.h"

namespace tesmo::protocol {
namespace {

TEST(PackedParam, PackAndReadBack) {
    struct Case {
        const char* name;
        std::uint32_t object;
        std::uint32_t low;
        std::int32_t lParam;
    };
    // The object sits in the upper 16 bits and the other number in the lower 16, so object 2 with
    // part 7 is 2 * 65536 + 7 = 131079.
    const Case cases[] = {
        {"object and part", 2, 7, 2 * 65536 + 7},
        {"part 0 means none", 100, 0, 100 * 65536},
        {"object 0 with a character", 0, 255, 255},
        {"part above 32767 does not borrow from the object", 3, 40000, 3 * 65536 + 40000},
        {"largest low value", 1, 65535, 65536 + 65535},
        {"object with the high bit set reads back unsigned", 0x8001, 5,
         static_cast<std::int32_t>(0x80010005u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t lParam = PackParam(c.object, c.low);
        EXPECT_EQ(lParam, c.lParam);
        // Both halves must be read as unsigned. Object 0x8001 makes the whole parameter negative,
        // yet has to come back as 32769. A low half of 40000 taken as signed would be -25536 and
        // pull the object down by one.
        EXPECT_EQ(ParamObject(lParam), c.object);
        EXPECT_EQ(ParamLow(lParam), c.low);
        EXPECT_EQ(UnpackParam(lParam), (PackedParam{static_cast<std::uint16_t>(c.object),
                                                    static_cast<std::uint16_t>(c.low)}));
    }
}

TEST(PackedParam, SettingsFileFlag) {
    struct Case {
        std::int32_t lParam;
        SettingsTarget target;
    };
    // The flag is worth 256 on top of the number: 257 is 1 with the flag set, while 255 is still a
    // plain number without it.
    const Case cases[] = {
        {1, {1, false}},
        {255, {255, false}},
        {257, {1, true}},
        {256 + 100, {100, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadSettingsParam(c.lParam), c.target) << c.lParam;
    }
    EXPECT_EQ(SettingsParam(1, true), 257);
    EXPECT_EQ(SettingsParam(4, false), 4);
}

TEST(EndpointNames, BlockNameIsPrefixAndSignedDecimalHandle) {
    EXPECT_EQ(ExchangeBlockName(1234), "TESMOMAP1234");
    EXPECT_EQ(ExchangeBlockName(2147483647), "TESMOMAP2147483647");
    // The minus sign shows that the handle is printed as signed; as an unsigned 32-bit number -5
    // would read 4294967291.
    EXPECT_EQ(ExchangeBlockName(-5), "TESMOMAP-5");
}

}  // namespace
}  // namespace tesmo::protocol
