#include <gtest/gtest.h>

#include "game/gui/RGB.h"

namespace {

TEST(RGB, TextForms) {
    struct Case {
        const char *text;
        RGB colour;
    } cases[] = {
        {"#FF8000", RGB(255, 128, 0)}, {"#ff8000", RGB(255, 128, 0)}, {"ff8000", RGB()},
        {"#ff", RGB(0, 0, 255)},       {"#80ff8000", RGB(255, 128, 0)}, {"#123456789", RGB(0x34, 0x56, 0x78)},
        {"", RGB()},
    };
    for (const auto &c : cases) EXPECT_EQ(RGB::FromHexString(c.text), c.colour) << c.text;
    EXPECT_EQ(RGB::ToHexString(RGB(255, 128, 0)), "#ff8000");
    EXPECT_EQ(RGB4::ToHexString(RGB4(), 3), "#000000");
    EXPECT_EQ(RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()), RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()));
    EXPECT_NE(RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()), RGB4());
}

} // namespace
