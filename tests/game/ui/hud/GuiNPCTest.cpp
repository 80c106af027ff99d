// GuiNPC: depth scale, placement, walking speed, turning, resting, hover
// freeze and resume, the thought bubble after a chat, waypoint occupancy,
// a figure built with no free waypoint, and the click events.
#include "game/ui/hud/GuiNPC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Router.h"
#include "game/framework/EEvents.h"
#include "game/framework/TessalyExtensions.h"
#include "tests/game/ui/panels/ItemFixture.h"

namespace {

using itemtest::Asset;
using itemtest::Layer;

// "a" and "b" on one row 200 px apart, "c" at the back.
const char *kRouter = R"(<router minY="400" maxY="800" minScale="0.5" maxScale="1.0">
  <waypoint name="a" offsetX="300" offsetY="600"/>
  <waypoint name="b" offsetX="100" offsetY="600"/>
  <waypoint name="c" offsetX="100" offsetY="400"/>
  <path start="a" end="b" weight="1"/>
  <path start="b" end="c" weight="1"/>
</router>)";

std::vector<std::string> g_heardNPC;
GuiNPC *g_clickAgain = nullptr;

void HearNPC(EEvent *event) {
    g_heardNPC.push_back(event->GetName());
    // A second click while the first is delivered.
    if (g_clickAgain && event->GetName() == "EVENT_SHOW_CHAT") g_clickAgain->onUp();
}

class GuiNPCTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        LoadAssets(Asset("HEAD_A", Layer("spritecolor", "base")) + Asset("HEAD_A_EYES", "") +
                   Asset("NPC_THOUGHT", Layer("sprite", "BUBBLE")));
        routerNode = std::make_unique<XMLData>();
        parse(*routerNode, kRouter);
        router = std::make_unique<Router>(routerNode.get());
        person = new NPC(nullptr, nullptr);
        person->head = "HEAD_A";
        g_heardNPC.clear();
        g_clickAgain = nullptr;
        setFrameTime(1000.0);
        TessalyExtensions::SeedRandom(11);
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        delete person;
        ItemTest::TearDown();
    }
    // A figure standing at `at`: the other waypoints are taken while it is
    // built, then the ones in `freed` are given back and the rest are no
    // longer offered (nobody stands there, so none keeps others away).
    GuiNPC *MakeAt(const std::string &at, const std::vector<std::string> &freed) {
        for (const char *name : {"a", "b", "c"})
            if (name != at) router->setWaypointOccupied(name, true);
        auto *figure = new GuiNPC(KUIElement::s_root, router.get(), person);
        for (const char *name : {"a", "b", "c"}) {
            if (name == at) continue;
            router->setWaypointOccupied(name, false);
            std::vector<std::string> &names = router->waypointNames;
            if (std::find(freed.begin(), freed.end(), name) == freed.end())
                names.erase(std::remove(names.begin(), names.end(), name), names.end());
        }
        return figure;
    }
    // One frame of the UI (1000 ms by default): animations, then updates.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            KUIElement::updateAll();
    }

    std::unique_ptr<XMLData> routerNode;
    std::unique_ptr<Router> router;
    NPC *person = nullptr;
};

TEST_F(GuiNPCTest, TheScaleFollowsTheFloorsDepth) {
    GuiNPC *figure = MakeAt("a", {});
    const struct {
        int32_t row;
        float scale;
    } cases[] = {{400, 0.5f}, {800, 1.0f}, {600, 0.75f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(figure->DepthScale(c.row), c.scale) << c.row;
    // Placed at once, feet on the waypoint: 8 x 8 at 0.75.
    EXPECT_EQ(figure->GetCurrentWaypoint(), "a");
    EXPECT_FLOAT_EQ(figure->getX(), 297.0f);
    EXPECT_FLOAT_EQ(figure->getY(), 594.0f);
    EXPECT_FLOAT_EQ(figure->scaleX, 0.75f);
    EXPECT_EQ(router->getWaypointOccupancy("a"), 1);
    ASSERT_NE(figure->GetBubble(), nullptr);
    EXPECT_FLOAT_EQ(figure->GetBubble()->alpha, 0.0f);
    EXPECT_FALSE(figure->GetHighlight()->visible);

    // A router without depth gives the smallest scale everywhere.
    router->maxY = router->minY;
    auto *flat = new GuiNPC(KUIElement::s_root, router.get(), person);
    for (int32_t row : {0, 400, 600, 800})
        EXPECT_FLOAT_EQ(flat->DepthScale(row), 0.5f) << row;
}

TEST_F(GuiNPCTest, WalksTwoHundredPixelsInFiveSecondsThenRests) {
    GuiNPC *figure = MakeAt("a", {"b"});
    figure->update(); // b lies to the left, the way the figure faces
    EXPECT_EQ(figure->GetCurrentWaypoint(), "b");
    EXPECT_EQ(figure->GetPath(), std::vector<std::string>{"b"});
    EXPECT_EQ(router->getWaypointOccupancy("a"), 0);
    EXPECT_EQ(router->getWaypointOccupancy("b"), 1);
    EXPECT_DOUBLE_EQ(figure->tracks[KUIElement::kTrackX].duration, 5000.0);
    const int32_t rest = figure->GetIdleCountdown();
    EXPECT_GE(rest, 300);
    EXPECT_LT(rest, 600);
    Frames(4);
    EXPECT_TRUE(figure->isAnimating());
    Frames(1); // arrives, and the update drops the reached waypoint
    EXPECT_FLOAT_EQ(figure->getX(), 97.0f);
    EXPECT_TRUE(figure->GetPath().empty());
    // Rests exactly the drawn number of frames, then picks again.
    int frames = 0;
    while (figure->GetPath().empty() && !figure->isAnimating() && frames < 1000) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, rest + 1);
}

TEST_F(GuiNPCTest, TurnsForHalfASecondBeforeWalkingToTheRight) {
    GuiNPC *figure = MakeAt("b", {"a"});
    ASSERT_TRUE(figure->IsFacing());
    figure->update();
    EXPECT_FALSE(figure->IsFacing());
    EXPECT_FALSE(figure->animationFlags & KUIElement::kAnimPosition);
    EXPECT_DOUBLE_EQ(figure->tracks[KUIElement::kTrackScaleX].duration, 500.0);
    EXPECT_FLOAT_EQ(figure->tracks[KUIElement::kTrackScaleX].to, -0.75f);
    setFrameTime(500.0);
    Frames(1); // the flip ends and the walk starts in the same frame
    EXPECT_FLOAT_EQ(figure->scaleX, -0.75f);
    EXPECT_TRUE(figure->animationFlags & KUIElement::kAnimPosition);
    EXPECT_DOUBLE_EQ(figure->tracks[KUIElement::kTrackX].duration, 5000.0);
    EXPECT_EQ(figure->GetCurrentWaypoint(), "a");
}

TEST_F(GuiNPCTest, HoverFreezesTheWalkAndReleaseWalksOnToTheSameWaypoint) {
    GuiNPC *figure = MakeAt("a", {"b"});
    figure->update();
    Frames(2);
    const float stoppedX = figure->getX();
    EXPECT_LT(stoppedX, 297.0f);
    figure->SetThoughtVisible(true);
    Frames(3);
    EXPECT_FLOAT_EQ(figure->getX(), stoppedX);
    EXPECT_TRUE(figure->GetHighlight()->visible);
    EXPECT_FLOAT_EQ(figure->GetBubble()->alpha, 1.0f);

    figure->SetThoughtVisible(false);
    EXPECT_FALSE(figure->GetHighlight()->visible);
    Frames(1);
    EXPECT_FLOAT_EQ(figure->GetBubble()->alpha, 0.0f);
    EXPECT_EQ(figure->GetPath(), std::vector<std::string>{"b"});
    Frames(4);
    EXPECT_FLOAT_EQ(figure->getX(), 97.0f);
    EXPECT_EQ(router->getWaypointOccupancy("b"), 1);
}

TEST_F(GuiNPCTest, NoThoughtBubbleAfterAChatOrAnActivityToday) {
    for (bool chatted : {true, false}) {
        person->chattedToday = chatted;
        person->activityToday = !chatted;
        GuiNPC *figure = MakeAt("a", {});
        figure->SetThoughtVisible(true);
        Frames(1);
        EXPECT_TRUE(figure->GetHighlight()->visible);
        EXPECT_FLOAT_EQ(figure->GetBubble()->alpha, 0.0f);
        router->setWaypointOccupied("a", false);
        delete figure;
    }
}

TEST_F(GuiNPCTest, EveryFigureHoldsExactlyOneWaypoint) {
    GuiNPC *first = MakeAt("a", {"b", "c"});
    router->setWaypointOccupied("c", true);
    auto *second = new GuiNPC(KUIElement::s_root, router.get(), person);
    router->setWaypointOccupied("c", false);
    ASSERT_EQ(second->GetCurrentWaypoint(), "b");
    int32_t walkingFrames = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        Frames(1);
        // Each holds its destination; the current waypoint may be one on
        // the way.
        int32_t total = 0;
        for (const char *name : {"a", "b", "c"}) {
            const int32_t walkers = router->getWaypointOccupancy(name);
            ASSERT_TRUE(walkers == 0 || walkers == 1) << name << " " << frame;
            total += walkers;
        }
        ASSERT_EQ(total, 2) << frame;
        if (!first->GetPath().empty() || !second->GetPath().empty()) ++walkingFrames;
    }
    EXPECT_GT(walkingFrames, 20);
}

// Three columns of two spots, front and back 4 px apart across: less than
// a figure's 8 px, so two people in one column stand over one another. Each
// takes a column of their own, and whatever spots they walk to, no two
// spots held at once share a column.
TEST_F(GuiNPCTest, PeopleHoldSpotsAFigureWidthApartAcross) {
    const char *columns = R"(<router minY="400" maxY="800" minScale="0.5" maxScale="1.0">
  <waypoint name="f0" offsetX="100" offsetY="600"/><waypoint name="b0" offsetX="104" offsetY="400"/>
  <waypoint name="f1" offsetX="300" offsetY="600"/><waypoint name="b1" offsetX="304" offsetY="400"/>
  <waypoint name="f2" offsetX="500" offsetY="600"/><waypoint name="b2" offsetX="504" offsetY="400"/>
  <path start="f0" end="b0" weight="1"/><path start="f1" end="b1" weight="1"/>
  <path start="f2" end="b2" weight="1"/><path start="f0" end="f1" weight="1"/>
  <path start="f1" end="f2" weight="1"/>
</router>)";
    XMLData node;
    parse(node, columns);
    Router grid(&node);
    std::vector<GuiNPC *> people;
    for (int i = 0; i < 3; ++i)
        people.push_back(new GuiNPC(KUIElement::s_root, &grid, person));
    ASSERT_FLOAT_EQ(people[0]->getWidth(), 8.0f);
    int32_t walkingFrames = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        Frames(1);
        std::vector<float> held;
        for (const auto &[name, walkers] : grid.occupancy)
            if (walkers > 0) held.push_back(grid.waypoints.at(name).x);
        ASSERT_EQ(held.size(), 3u) << frame;
        for (size_t i = 0; i < held.size(); ++i)
            for (size_t j = i + 1; j < held.size(); ++j)
                ASSERT_GE(std::fabs(held[i] - held[j]), 8.0f) << frame;
        for (GuiNPC *figure : people)
            if (!figure->GetPath().empty()) ++walkingFrames;
    }
    EXPECT_GT(walkingFrames, 20) << "nobody walked";
}

TEST_F(GuiNPCTest, AFigureBuiltWithNoFreeWaypointIsPlacedOnceOneFreesUp) {
    for (const char *name : {"a", "b", "c"})
        router->setWaypointOccupied(name, true);
    auto *figure = new GuiNPC(KUIElement::s_root, router.get(), person);
    EXPECT_EQ(figure->GetCurrentWaypoint(), "");
    Frames(3);
    EXPECT_EQ(figure->GetCurrentWaypoint(), "");
    EXPECT_EQ(router->waypoints.count(""), 0u);
    router->setWaypointOccupied("c", false);
    Frames(1);
    EXPECT_EQ(figure->GetCurrentWaypoint(), "c");
    EXPECT_EQ(router->getWaypointOccupancy("c"), 1);
    EXPECT_FLOAT_EQ(figure->getX(), 98.0f); // 100 - 8 x 0.5 x 0.5
    EXPECT_FLOAT_EQ(figure->getY(), 396.0f);
    EXPECT_EQ(router->waypoints.count(""), 0u);
}

TEST_F(GuiNPCTest, AClickAsksForTheChatOnceAndAHiddenFigureIsNotHovered) {
    for (const char *name : {"EVENT_NPC_MOUSEOVER", "EVENT_NPC_MOUSEOUT", "EVENT_SHOW_CHAT"})
        EventHandler::appendStaticCallback(name, HearNPC);
    GuiNPC *figure = MakeAt("a", {});
    g_clickAgain = figure;
    figure->onUp();
    EXPECT_EQ(g_heardNPC, (std::vector<std::string>{"EVENT_NPC_MOUSEOUT", "EVENT_SHOW_CHAT"}));
    g_heardNPC.clear();
    g_clickAgain = nullptr;
    figure->setVisible(false, false);
    figure->onMouseOver();
    figure->onMouseLeave();
    EXPECT_EQ(g_heardNPC, std::vector<std::string>{"EVENT_NPC_MOUSEOUT"});
}

} // namespace
