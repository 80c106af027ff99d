#include <gtest/gtest.h>

#include "game/framework/RGB.h"
#include "game/framework/XMLData.h"

namespace {

TEST(RGB, TextForms) {
    struct Case {
        const char *text;
        RGB colour;
    } cases[] = {
        {"#FF8000", RGB(255, 128, 0)},
        {"#ff8000", RGB(255, 128, 0)},
        {"ff8000", RGB()},
        {"#ff", RGB(0, 0, 255)},
        {"#80ff8000", RGB(255, 128, 0)},
        {"#123456789", RGB(0x34, 0x56, 0x78)},
        {"", RGB()},
        // Only hexadecimal digits follow the "#": no blank, sign or "0x".
        {"#-1", RGB()},
        {"# 12", RGB()},
        {"#0x123456", RGB()},
        {"#12 34", RGB(0, 0, 0x12)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RGB::FromHexString(c.text), c.colour) << c.text;
    EXPECT_EQ(RGB::ToHexString(RGB(255, 128, 0)), "#ff8000");
    EXPECT_EQ(RGB4::ToHexString(RGB4(), 3), "#000000");
    EXPECT_EQ(RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()), RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()));
    EXPECT_NE(RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()), RGB4());
}

TEST(RGB, XMLForms) {
    XMLData node;
    EXPECT_EQ(RGB4::ReadFromXML(&node), RGB4());
    EXPECT_EQ(node.GetPropertyCount(), 4) << "reading adds the absent properties";

    RGB4::WriteToXML(RGB4(), &node);
    for (const char *key : {"rgb0", "rgb1", "rgb2", "rgb3"})
        EXPECT_EQ(node.GetProperty(key), "#000000") << key;

    node.SetProperty("rgb0", "#FF8000");
    node.SetProperty("rgb1", "ff8000");
    node.SetProperty("rgb2", "#ff");
    node.SetProperty("rgb3", "#80ff8000");
    RGB4 read = RGB4::ReadFromXML(&node);
    EXPECT_EQ(read, RGB4(RGB(255, 128, 0), RGB(), RGB(0, 0, 255), RGB(255, 128, 0)));
    RGB4::WriteToXML(read, &node);
    EXPECT_EQ(node.GetProperty("rgb0"), "#ff8000");
    EXPECT_EQ(node.GetProperty("rgb1"), "#000000");

    RGB4 set(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(250, 251, 252));
    XMLData other;
    other.SetProperty("other", "x");
    RGB4::WriteToXML(set, &other);
    EXPECT_EQ(other.Write(0),
              "< other=\"x\" rgb0=\"#010203\" rgb1=\"#040506\" rgb2=\"#070809\" rgb3=\"#fafbfc\"/>\n");
    EXPECT_EQ(RGB4::ReadFromXML(&other), set);
    EXPECT_EQ(RGB::ReadFromXML(&other), RGB(1, 2, 3));
}

} // namespace

namespace {

TEST(RGB, Brighten) {
    struct Case {
        RGB in;
        int32_t percent;
        RGB out;
    };
    const Case cases[] = {
        {{200, 100, 0}, 15, {237, 118, 0}},     {{0, 0, 0}, 15, {38, 38, 38}},
        {{255, 0, 0}, 15, {255, 0, 0}},         {{100, 50, 0}, 30, {175, 87, 0}},
        {{255, 255, 255}, 30, {255, 255, 255}}, {{200, 100, 50}, 30, {255, 127, 63}},
        {{0, 0, 0}, 30, {76, 76, 76}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.in.Brighten(c.percent), c.out) << RGB::ToHexString(c.in) << " by " << c.percent;
}

} // namespace
