// GuiRoomItem: placements read from the data, the pop in and out with their
// timings, the place that shows an item from its data but counts as free,
// the dependent place that follows another, and the name registry.
#include "game/ui/panels/GuiRoomItem.h"

#include <gtest/gtest.h>

#include <string>

#include "game/framework/XMLData.h"
#include "tests/game/ui/panels/ItemFixture.h"

namespace {

constexpr float kNear = 0.001f;

class GuiRoomItemTest : public itemtest::ItemTest {
protected:
    GuiRoomItem *Make(const std::string &text) {
        XMLData node;
        return new GuiRoomItem(KUIElement::s_root, parse(node, text));
    }
    // Frames of 10 ms each.
    void Frames(int count) {
        setFrameTime(10.0);
        for (int i = 0; i < count; ++i)
            KUIElement::updateAll();
    }
    static void ExpectScale(const GuiRoomItem *place, float expected) {
        EXPECT_NEAR(place->scaleX, expected, kNear);
        EXPECT_NEAR(place->scaleY, expected, kNear);
    }
};

TEST_F(GuiRoomItemTest, PlacementsComeFromTheNodeAndItsAlternative) {
    const struct {
        const char *text;
        RoomPlacement placement;
        RoomPlacement alternative;
        const char *dependsOn;
    } cases[] = {
        {R"(<item type="couch"/>)", {}, {}, ""},
        {R"(<item offsetX="10.5" offsetY="-3" scaleX="2" rotation="45"/>)",
         {10.5f, -3.0f, 2.0f, 1.0f, 45.0f},
         {10.5f, -3.0f, 2.0f, 1.0f, 45.0f},
         ""},
        {R"(<item offsetX="1" scaleY="0.5"><alternative offsetY="7" rotation="-10" dependsOn="table"/></item>)",
         {1.0f, 0.0f, 1.0f, 0.5f, 0.0f},
         {0.0f, 7.0f, 1.0f, 1.0f, -10.0f},
         "table"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        GuiRoomItem *place = Make(c.text);
        EXPECT_TRUE(place->hasClassTag("GuiRoomItem"));
        EXPECT_EQ(place->placement, c.placement);
        EXPECT_EQ(place->alternative, c.alternative);
        EXPECT_EQ(place->dependsOn, c.dependsOn);
        EXPECT_FALSE(place->shown);
        EXPECT_EQ(place->key, -1);
        delete place;
    }
    EXPECT_EQ(GuiRoomItem::ApplyPlacement(nullptr), RoomPlacement());
}

TEST_F(GuiRoomItemTest, PopInSwellsThenSettlesAndPopOutShrinksAway) {
    GuiRoomItem *place = Make(R"(<item offsetX="40" offsetY="60" scaleX="2" scaleY="2" rotation="30"/>)");
    place->setPosition(0.0f, 0.0f);
    place->setRotation(0.0f);
    place->Show(true);
    EXPECT_TRUE(place->shown);
    EXPECT_EQ(place->popState, GuiRoomItem::kPoppingIn);
    EXPECT_EQ(place->getX(), 40.0f);
    EXPECT_EQ(place->getY(), 60.0f);
    EXPECT_EQ(place->rotation, 30.0f);
    Frames(30);
    ExpectScale(place, 2.2f);
    EXPECT_EQ(place->popState, GuiRoomItem::kIdle);
    Frames(20);
    ExpectScale(place, 2.0f);
    EXPECT_FALSE(place->isAnimating());

    place->Hide(true);
    EXPECT_FALSE(place->shown);
    EXPECT_EQ(place->popState, GuiRoomItem::kPoppingOut);
    Frames(10);
    ExpectScale(place, 2.2f);
    Frames(20);
    ExpectScale(place, 0.0f);
    EXPECT_TRUE(place->visible) << "it vanishes by its scale alone";
    delete place;
}

TEST_F(GuiRoomItemTest, WithoutAnimationTheNextUpdateSettlesTheScale) {
    GuiRoomItem *place = Make(R"(<item scaleX="3" scaleY="3"/>)");
    place->setScaleXY(1.0f, 1.0f);
    place->Show(false);
    ExpectScale(place, 1.0f);
    Frames(1);
    EXPECT_TRUE(place->isAnimating());
    Frames(20);
    ExpectScale(place, 3.0f);
    place->Hide(false);
    Frames(21);
    ExpectScale(place, 0.0f);
    delete place;
}

TEST_F(GuiRoomItemTest, AnItemFromTheDataShowsButThePlaceCountsAsFree) {
    GuiRoomItem *place = Make(R"(<item itemID="CHAIR" scaleX="2" scaleY="2"/>)");
    EXPECT_EQ(place->GetItemID(), "CHAIR");
    EXPECT_FALSE(place->shown);
    place->Hide(true);
    EXPECT_EQ(place->popState, GuiRoomItem::kIdle);
    EXPECT_FALSE(place->isAnimating());
    delete place;
}

TEST_F(GuiRoomItemTest, ADependentPlaceFollowsItsPlaceFiftyMillisecondsLater) {
    GuiRoomItem *table = Make(R"(<item name="table"/>)");
    GuiRoomItem *lamp =
        Make(R"(<item name="lamp" offsetX="50" offsetY="100">)"
             R"(<alternative offsetX="80" offsetY="120" scaleX="0.5" scaleY="0.5" rotation="90")"
             R"( dependsOn="table"/></item>)");
    // While the lamp is not shown it does not follow.
    table->Show(false);
    Frames(25);
    EXPECT_FALSE(lamp->useAlternative);
    table->Hide(false);
    Frames(25);

    lamp->Show(false);
    Frames(25);
    ExpectScale(lamp, 1.0f);
    table->Show(false);
    Frames(1);
    EXPECT_TRUE(lamp->useAlternative);
    Frames(4);
    EXPECT_EQ(lamp->getX(), 50.0f) << "still waiting out the delay";
    Frames(11);
    EXPECT_NEAR(lamp->getX(), 80.0f, kNear);
    EXPECT_NEAR(lamp->getY(), 120.0f, kNear);
    EXPECT_NEAR(lamp->rotation, 90.0f, kNear);
    ExpectScale(lamp, 0.5f);

    table->Hide(false);
    Frames(16);
    EXPECT_FALSE(lamp->useAlternative);
    EXPECT_NEAR(lamp->getX(), 50.0f, kNear);
    EXPECT_NEAR(lamp->getY(), 100.0f, kNear);
    ExpectScale(lamp, 1.0f);
    delete lamp;
    delete table;
}

TEST_F(GuiRoomItemTest, TheLaterPlaceOfANameWinsAndADestroyedPlaceLeavesTheRegistry) {
    GuiRoomItem *first = Make(R"(<item name="table"/>)");
    GuiRoomItem *lamp = Make(R"(<item name="lamp"><alternative offsetX="9" dependsOn="table"/></item>)");
    EXPECT_EQ(GuiRoomItem::FindPlace("table"), first);
    GuiRoomItem *second = Make(R"(<item name="table"/>)");
    EXPECT_EQ(GuiRoomItem::FindPlace("table"), second);
    delete first;
    EXPECT_EQ(GuiRoomItem::FindPlace("table"), second) << "the earlier place gives up no entry it lost";

    second->Show(false);
    lamp->Show(false);
    Frames(1);
    EXPECT_TRUE(lamp->useAlternative);
    delete second;
    EXPECT_EQ(GuiRoomItem::FindPlace("table"), nullptr);
    // The lamp looks for "table" each frame; nothing freed may be read.
    Frames(20);
    EXPECT_TRUE(lamp->useAlternative);
    delete lamp;
    EXPECT_EQ(GuiRoomItem::FindPlace("lamp"), nullptr);
}

} // namespace
