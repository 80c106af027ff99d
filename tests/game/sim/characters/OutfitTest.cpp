#include <gtest/gtest.h>

#include "game/sim/characters/Outfit.h"
#include "game/framework/XMLData.h"

namespace {

TEST(OutfitTest, DefaultHoldsThreeEmptyItems) {
    Outfit outfit;
    for (const Item *piece : {&outfit.shirt, &outfit.pants, &outfit.shoes})
        EXPECT_EQ(*piece, Item());
}

TEST(OutfitTest, WritesShirtPantsShoesInOrderAndReadsBack) {
    Item shirt("SHIRT_POLO", RGB4(RGB(1, 2, 3), RGB(), RGB(), RGB()));
    Item pants("PANTS_JEANS", RGB4());
    pants.adjustedCost = -40;
    Item shoes("SHOES_BOOTS", RGB4(RGB(), RGB(), RGB(), RGB(200, 100, 50)));
    Outfit outfit(shirt, pants, shoes);

    XMLData node;
    node.SetName("outfit");
    outfit.WriteXML(&node);
    std::string text = node.Write(0);
    EXPECT_EQ(text, "<outfit>\n"
                    "   <shirt adjustedCost=\"0\" id=\"SHIRT_POLO\" rgb0=\"#010203\" rgb1=\"#000000\" "
                    "rgb2=\"#000000\" rgb3=\"#000000\"/>\n"
                    "   <pants adjustedCost=\"-40\" id=\"PANTS_JEANS\" rgb0=\"#000000\" rgb1=\"#000000\" "
                    "rgb2=\"#000000\" rgb3=\"#000000\"/>\n"
                    "   <shoes adjustedCost=\"0\" id=\"SHOES_BOOTS\" rgb0=\"#000000\" rgb1=\"#000000\" "
                    "rgb2=\"#000000\" rgb3=\"#c86432\"/>\n"
                    "</outfit>\n");

    XMLData parsed;
    ASSERT_TRUE(parsed.LoadFromMemory(text.data(), text.size(), false, "memory"));
    Outfit read;
    read.shirt.InitWithXML(parsed.GetChild("shirt"));
    read.pants.InitWithXML(parsed.GetChild("pants"));
    read.shoes.InitWithXML(parsed.GetChild("shoes"));
    EXPECT_EQ(read.shirt, shirt);
    EXPECT_EQ(read.pants, pants);
    EXPECT_EQ(read.shoes, shoes);
}

} // namespace
