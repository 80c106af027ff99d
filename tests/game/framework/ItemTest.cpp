#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/Item.h"
#include "game/framework/XMLData.h"

namespace {

const RGB4 kItemColours(RGB(10, 11, 12), RGB(255, 0, 128), RGB(1, 2, 3), RGB(0, 0, 0));

// The node's text, parsed again: what a save followed by a load gives.
std::unique_ptr<XMLData> throughText(XMLData &node) {
    std::string text = node.Write(0);
    auto copy = std::make_unique<XMLData>();
    EXPECT_TRUE(copy->LoadFromMemory(text.data(), text.size(), false, "memory"));
    return copy;
}

TEST(ItemTest, MadeFromIdAndColoursHasNoCost) {
    Item item("SHIRT_TEE", kItemColours);
    EXPECT_EQ(item.id, "SHIRT_TEE");
    EXPECT_EQ(item.colors, kItemColours);
    EXPECT_EQ(item.adjustedCost, 0);
    EXPECT_EQ(Item().id, "");
}

TEST(ItemTest, EqualityComparesIdColoursAndCost) {
    Item base("CAR_RED", kItemColours);
    base.adjustedCost = -300;

    Item otherCost = base;
    otherCost.adjustedCost = -299;
    Item otherCase = base;
    otherCase.id = "car_red";
    Item otherBlue = base;
    otherBlue.colors.rgb[3].b = 1;

    Item copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_FALSE(otherCost == base);
    EXPECT_FALSE(otherCase == base);
    EXPECT_FALSE(otherBlue == base);
}

TEST(ItemTest, WritesItsPropertiesAndReadsThemBack) {
    Item item("CAR_RED", kItemColours);
    item.adjustedCost = -1250;

    XMLData node;
    node.SetName("vehicle");
    item.WriteXML(&node);
    EXPECT_EQ(node.Write(0), "<vehicle adjustedCost=\"-1250\" id=\"CAR_RED\" rgb0=\"#0a0b0c\" "
                             "rgb1=\"#ff0080\" rgb2=\"#010203\" rgb3=\"#000000\"/>\n");

    Item read;
    read.InitWithXML(throughText(node).get());
    EXPECT_EQ(read, item);
}

TEST(ItemTest, MissingPropertiesReadAsEmptyBlackAndZero) {
    XMLData node;
    node.SetProperty("id", "LAMP");
    node.SetProperty("rgb0", "#102030");
    node.SetProperty("rgb2", "#405060");
    node.SetProperty("rgb3", "not a colour");

    Item item("OLD", kItemColours);
    item.adjustedCost = 77;
    item.InitWithXML(&node);
    EXPECT_EQ(item, Item("LAMP", RGB4(RGB(0x10, 0x20, 0x30), RGB(), RGB(0x40, 0x50, 0x60), RGB())));

    XMLData empty;
    item.InitWithXML(&empty);
    EXPECT_EQ(item, Item());
}

TEST(ItemTest, MissingNodeLeavesTheItem) {
    Item item("LAMP", kItemColours);
    item.adjustedCost = 5;
    Item before = item;
    item.InitWithXML(nullptr);
    item.WriteXML(nullptr);
    EXPECT_EQ(item, before);
}

} // namespace
