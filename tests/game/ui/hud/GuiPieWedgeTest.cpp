// GuiPieWedge: the label and highlight at rest, the highlight of a quest
// with and without an unlocked challenge, a rollover that comes back within
// the rollout's delay, the click on the first available challenge, the hit
// test of the wedge image and a quest id that names nothing.
#include "game/ui/hud/GuiPieWedge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/hud/PieFixture.h"

namespace {

using namespace pietest;

class GuiPieWedgeTest : public PieTest {
protected:
    static void Hover(GuiPieWedge *wedge, bool on) {
        EventHandler::TriggerEvents(
            new EEventQuest(on ? "EVENT_QUEST_WEDGE_ROLLOVER" : "EVENT_QUEST_WEDGE_ROLLOUT", wedge->GetQuest()));
    }
};

TEST_F(GuiPieWedgeTest, AtRestTheLabelIsSmallAndTheHighlightAllButInvisible) {
    MakeAvailable(Get(5, 2));
    MakePie();
    GuiPieWedge *wedge = Wedge(5);
    ASSERT_NE(wedge->GetLabel(), nullptr);
    ASSERT_NE(wedge->GetWedge(), nullptr);
    EXPECT_TRUE(wedge->GetLabel()->visible);
    EXPECT_FLOAT_EQ(wedge->GetLabel()->scaleX, 0.6f);
    EXPECT_FLOAT_EQ(wedge->GetLabel()->scaleY, 0.6f);
    EXPECT_TRUE(wedge->GetWedge()->visible);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->alpha, 0.01f);
    // An 8 x 8 image at (4, 2) scaled 2 x 3 grows about its middle.
    EXPECT_FLOAT_EQ(wedge->GetWedge()->getX(), 4.0f - 8.0f * (2.0f - 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->getY(), 2.0f - 8.0f * (3.0f - 1.0f) * 0.5f);
    EXPECT_FALSE(wedge->GetGuideMode());
    // A quest without an unlocked challenge shows no name.
    EXPECT_FALSE(Wedge(6)->GetLabel()->visible);
}

TEST_F(GuiPieWedgeTest, AQuestWithAllChallengesLockedDoesNotLightUpButItsButtonsHearIt) {
    MakePie();
    EventLog forButtons({"EVENT_QUEST_WEDGE_ROLLOVER_FOR_PIEBUTTONS", "EVENT_QUEST_WEDGE_ROLLOUT_FOR_PIEBUTTONS"});
    GuiPieWedge *wedge = Wedge(3);
    for (int32_t step = 1; step <= 3; ++step)
        Image(Button(3, step), "locked")->Stop();
    wedge->setState(2);
    Frames(10);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->alpha, 0.01f);
    EXPECT_FLOAT_EQ(wedge->GetLabel()->scaleX, 0.6f);
    std::vector<Seen> seen = forButtons.Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "EVENT_QUEST_WEDGE_ROLLOVER_FOR_PIEBUTTONS");
    EXPECT_EQ(seen[0].quest, QuestOf(3));
    for (int32_t step = 1; step <= 3; ++step)
        EXPECT_TRUE(Image(Button(3, step), "locked")->IsPlaying());
    EXPECT_TRUE(Image(Button(4, 1), "locked")->IsStopped());

    wedge->setState(1);
    seen = forButtons.Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "EVENT_QUEST_WEDGE_ROLLOUT_FOR_PIEBUTTONS");
    EXPECT_EQ(seen[0].quest, QuestOf(3));
}

TEST_F(GuiPieWedgeTest, ARolloverWithinTheRolloutsDelayKeepsTheHighlight) {
    MakeAvailable(Get(2, 0));
    MakePie();
    GuiPieWedge *wedge = Wedge(2);
    // A pie button of the quest lights the wedge as well.
    Button(2, 3)->setState(2);
    Frames(6);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(wedge->GetLabel()->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(Wedge(1)->GetWedge()->alpha, 0.01f);

    Hover(wedge, false);
    Frames(2);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->alpha, 1.0f);
    Hover(wedge, true);
    Frames(20);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(wedge->GetLabel()->scaleX, 1.0f);

    // Left alone, the rollout waits 125 ms, then takes 150 ms.
    Hover(wedge, false);
    Frames(3);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->alpha, 1.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(wedge->GetWedge()->alpha, 0.01f);
    EXPECT_FLOAT_EQ(wedge->GetLabel()->scaleX, 0.6f);
}

// Two wedges lit (the challenge chosen in one, the pointer then on the
// other, at once or once the first is lit) leave one lit, label and
// highlight: the one lit last.
TEST_F(GuiPieWedgeTest, LightingAnotherWedgeSendsThisOneBackToRest) {
    MakeAvailable(Get(1, 0));
    MakeAvailable(Get(2, 0));
    MakePie();
    for (int32_t settle : {0, 20}) {
        SCOPED_TRACE(settle);
        Hover(Wedge(1), true);
        Frames(settle);
        Hover(Wedge(2), true);
        Frames(20);
        EXPECT_FLOAT_EQ(Wedge(1)->GetLabel()->scaleX, 0.6f);
        EXPECT_FLOAT_EQ(Wedge(1)->GetWedge()->alpha, 0.01f);
        EXPECT_FLOAT_EQ(Wedge(2)->GetLabel()->scaleX, 1.0f);
        EXPECT_FLOAT_EQ(Wedge(2)->GetWedge()->alpha, 1.0f);
        Hover(Wedge(2), false);
        Frames(20);
    }
}

TEST_F(GuiPieWedgeTest, AClickGoesToTheFirstChallengeNeitherLockedNorComplete) {
    struct Case {
        const char *what;
        // Per challenge: 'L' locked, 'A' available, 'C' complete.
        const char *states;
        int32_t clicked;
    };
    const Case cases[] = {
        {"the first", "AAL", 0},
        {"past a complete one", "CAL", 1},
        {"past a locked one", "LCA", 2},
        {"all complete", "CCC", -1},
        {"complete or locked", "CLL", -1},
        {"all locked", "LLL", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t step = 0; step < 3; ++step) {
            Challenge &challenge = Get(11, step);
            challenge.locked = c.states[step] == 'L';
            challenge.result = c.states[step] == 'C' ? Challenge::kFinishedSecond : Challenge::kRunning;
        }
        MakePie();
        for (bool guide : {false, true}) {
            Wedge(11)->SetGuideMode(guide);
            Click(Wedge(11));
            std::vector<Seen> seen = log->Take();
            if (c.clicked < 0) {
                EXPECT_TRUE(seen.empty());
                continue;
            }
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].name, guide ? "EVENT_SG_PIE_BUTTON_CLICKED" : "EVENT_PIE_BUTTON_CLICKED");
            EXPECT_EQ(seen[0].challenge, &Get(11, c.clicked));
        }
        delete pie;
    }
}

TEST_F(GuiPieWedgeTest, OnlyTheWedgeImageIsHit) {
    SetPieTemplate("<piewedge name=\"SOLID\" questID=\"QUEST_1\"><text name=\"label\"/><sprite name=\"wedge\" "
                   "offsetX=\"10\"><file minAlpha=\"1\">images/pie/opaque.png</file></sprite></piewedge>");
    MakePie();
    auto *solid = static_cast<GuiPieWedge *>(pie->GetElement("SOLID"));
    ASSERT_NE(solid, nullptr);
    KUIElement::updateAll();
    EXPECT_TRUE(solid->onHit(12.0f, 3.0f));
    EXPECT_FALSE(solid->onHit(3.0f, 3.0f));
    // The highlight of the template's wedges is transparent.
    EXPECT_FALSE(Wedge(1)->onHit(4.0f, 2.0f));
}

TEST_F(GuiPieWedgeTest, AnUnknownQuestOrMissingChildrenNeverFail) {
    SetPieTemplate("<piewedge name=\"NOWHERE\" questID=\"QUEST_NOWHERE\"><text name=\"label\"/>"
                   "<sprite name=\"wedge\"><file>images/pie/opaque.png</file></sprite></piewedge>"
                   "<piewedge name=\"BARE\" questID=\"QUEST_2\"/>");
    MakeAvailable(Get(2, 0));
    MakePie();
    auto *nowhere = static_cast<GuiPieWedge *>(pie->GetElement("NOWHERE"));
    auto *bare = static_cast<GuiPieWedge *>(pie->GetElement("BARE"));
    ASSERT_NE(nowhere, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(nowhere->GetQuest(), nullptr);
    EXPECT_FALSE(nowhere->GetLabel()->visible);
    Click(nowhere);
    nowhere->setState(2);
    EXPECT_TRUE(log->Take().empty());
    EXPECT_EQ(bare->GetLabel(), nullptr);
    EXPECT_FALSE(bare->onHit(0.0f, 0.0f));
    Click(bare);
    Hover(bare, true);
    Hover(bare, false);
    std::vector<Seen> seen = log->Take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].name, "EVENT_PIE_BUTTON_CLICKED");
    EXPECT_EQ(seen[0].challenge, &Get(2, 0));
}

} // namespace
