// The crime quest played on the staged data, headless, in both layouts
// (the walks' shared part is in SmokeQuests.h), with a look at the victory
// screen on the way (its words, and its pie, which takes a pick once the
// panel enables it); the self-help centre's wheel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/PrisonManager.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiPieWedge.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewChallengeVictory.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/SmokeQuests.h"

namespace {

using smoke::QuestWalkLog;

class SmokeQuestsTest : public smoke::SmokeQuests {
protected:
    // Before the walk answers the victory screen of the finished quest:
    // once its challenge panel has come in from the right and rests, the
    // screen's title and words stand left of it, whole.
    void BeforeAnswer() override {
        View *victory = TopView();
        if (victoryChecked || !dynamic_cast<ViewChallengeVictory *>(victory)) return;
        victoryChecked = true;
        Interface *panel = nullptr;
        StepUntil(
            [victory, &panel] {
                std::vector<Interface *> panels;
                smoke::AllShown<Interface>(victory, panels);
                panel = panels.empty() || panels.front()->isAnimating() ? nullptr : panels.front();
                return panel != nullptr;
            },
            600);
        ASSERT_NE(panel, nullptr) << "no challenge panel at rest";
        KUIElement *plate = FindShown("SPR_PANEL", panel);
        ASSERT_NE(plate, nullptr);
        float plateLeft = 0, plateTop = 0;
        plate->localToWindow(0, 0, &plateLeft, &plateTop);
        for (const char *name : {"TXT_TITLE", "TXT_BODY"}) {
            auto *words = dynamic_cast<GuiText *>(Find(name, victory));
            ASSERT_NE(words, nullptr) << name;
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            words->localToWindow(0, 0, &x0, &y0);
            words->localToWindow(words->getWidth(), words->getHeight(), &x1, &y1);
            EXPECT_LE(x1, plateLeft) << name << " \"" << words->getText() << "\" reaches " << x1
                                     << ", the challenge panel begins at " << plateLeft;
            EXPECT_LE(words->getLayoutWidth(), words->getWidth() + 1.0f) << name << " is cut";
        }
        PickOnThePie(static_cast<ViewChallengeVictory *>(victory));
    }

    // The pie waits for the reveal and the announcements: a click on one
    // of its challenges between the reveal's end and the panel's
    // "EVENT_ENABLE_PIE_CLICKS" changes nothing; after it the same click
    // shows that challenge.
    void PickOnThePie(ViewChallengeVictory *victory) {
        InterfaceSelfImprovement *panel = victory->panel;
        ASSERT_NE(panel, nullptr);
        const Challenge *celebrated = panel->challenge;
        const Challenge *picked = g_orvantaManager->getChallenge("CHALLENGE_MEDICINE_0");
        ASSERT_NE(picked, nullptr);
        ASSERT_NE(picked, celebrated);
        ASSERT_TRUE(StepUntil([panel] { return panel->revealCountdown < 0; }, 600)) << Describe();
        KUIElement *button = FindShown("BTN_1_1", victory);
        ASSERT_NE(button, nullptr);
        KUIElement::updateAll();
        float x = 0, y = 0;
        button->localToWindow(button->getWidth() / 2.0f, button->getHeight() / 2.0f, &x, &y);
        ASSERT_FALSE(victory->PieClicksEnabled()) << "the announcements have not played yet";
        ClickWindow(static_cast<int32_t>(x), static_cast<int32_t>(y));
        Step(2);
        EXPECT_FALSE(victory->PieClicksEnabled());
        EXPECT_EQ(panel->challenge, celebrated) << "a pick went through before the pie was enabled";
        ASSERT_TRUE(StepUntil([victory] { return victory->PieClicksEnabled(); }, 600)) << Describe();
        ASSERT_TRUE(ClickShown("BTN_1_1"));
        Step(2);
        EXPECT_EQ(panel->challenge, picked);
    }

    bool victoryChecked = false;
};

// The next challenge taken on the victory screen: the screen moves on to it.
// On this map every building is open, so "Open the gym", taken after the
// hospital's challenge, is met as it is taken: the words then name it done
// and the challenge after it, and the panel shows that next one ready to
// accept; nothing still speaks of the hospital or shows the gym as taken
// and done at once.
TEST_P(SmokeQuestsTest, TheVictoryScreenMovesOnToTheChallengeTakenThere) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(TakeChallenge("BTN_1_1", "CHALLENGE_MEDICINE_0"));
    ASSERT_TRUE(GoInto("bldg_hospital", visits));
    Step(30);
    // Its victory comes on the map: the hospital is left by its leave tab.
    if (dynamic_cast<ViewBuilding *>(TopView())) {
        ASSERT_TRUE(ClickTab(TabController::kTabLeave));
    }
    ASSERT_TRUE(WaitForScreen("ViewChallengeVictory", kWalkFrames));
    auto *victory = dynamic_cast<ViewChallengeVictory *>(TopView());
    ASSERT_NE(victory, nullptr);
    InterfaceSelfImprovement *panel = victory->panel;
    ASSERT_TRUE(StepUntil([victory] { return victory->PieClicksEnabled(); }, kWalkFrames)) << Describe();
    const Challenge *gym = g_orvantaManager->getChallenge("CHALLENGE_WELLNESS_0");
    ASSERT_NE(gym, nullptr);
    ASSERT_EQ(panel->challenge, gym) << "the panel offers the gym next";
    auto words = [victory](const char *name) {
        auto *text = dynamic_cast<GuiText *>(Find(name, victory));
        return std::string(text && text->getText() ? text->getText() : "");
    };
    EXPECT_NE(words("TXT_BODY").find("Visit the hospital"), std::string::npos) << words("TXT_BODY");
    // Its Continue stands inside its own panel, off the panel's border.
    KUIElement *continueButton = FindShown("BTN_CONTINUE", victory);
    KUIElement *background = Find("BACKGROUND", victory);
    ASSERT_NE(continueButton, nullptr);
    ASSERT_NE(background, nullptr);
    drawcheck::Box inner = drawcheck::ElementBox(background);
    constexpr float kPanelFrame = 12.0f;
    inner = {inner.x0 + kPanelFrame, inner.y0 + kPanelFrame, inner.x1 - kPanelFrame, inner.y1 - kPanelFrame};
    EXPECT_TRUE(drawcheck::Inside(drawcheck::ElementBox(continueButton), inner))
        << drawcheck::ElementBox(continueButton).Text() << " in " << inner.Text();

    ASSERT_TRUE(ClickShown("BTN_ACCEPT_CHALLENGE"));
    AcceptPopups();
    Step(30);
    ASSERT_EQ(TopView(), victory) << Describe();
    ASSERT_TRUE(gym->isComplete()) << "the gym is open on this map";
    const std::string body = words("TXT_BODY");
    EXPECT_EQ(body.find("hospital"), std::string::npos) << body;
    // Met as it was taken: said so here, in place of a screen of its own.
    EXPECT_EQ(body.find("Open the gym: met before you took it on, so done! Next: "), 0u) << body;
    const Challenge *next = g_orvantaManager->getChallengeToShow();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, gym);
    EXPECT_EQ(panel->challenge, next);
    EXPECT_NE(FindShown("BTN_ACCEPT_CHALLENGE", victory), nullptr) << "the next challenge is ready to accept";
    EXPECT_EQ(FindShown("challenge_done", victory), nullptr);
}

// The crime quest: the police station visited; a visit while someone sits
// in jail, and the bail paid; the pawn shop open (every building is open on
// this map, so that challenge ends as it is taken).
TEST_P(SmokeQuestsTest, CrimeQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_9_1", "CHALLENGE_CRIME_0"));
    float before = Cash();
    ASSERT_TRUE(VisitAndLeave("bldg_police"));
    EXPECT_EQ(log.challenges["CHALLENGE_CRIME_0"], 1);
    EXPECT_FLOAT_EQ(Cash() - before, RewardOf("CHALLENGE_CRIME_0"));

    // Test hook: a person of the city in jail, as the police's patrols put
    // one there from day 5 on (one chance in five a day).
    NPC *prisoner = NPC::FindByID("npc_ada");
    ASSERT_NE(prisoner, nullptr);
    ASSERT_NE(g_prisonManager, nullptr);
    g_prisonManager->arrest(prisoner);
    ASSERT_TRUE(TakeChallenge("BTN_9_2", "CHALLENGE_CRIME_1"));
    // Test hook: the bail's price in cash, which a new player earns in a
    // few days' shifts.
    Datum *bail = g_database->GetDatum("POLICE_BAILOUT");
    ASSERT_NE(bail, nullptr);
    g_player->AdjustMoney("onhand", float(-bail->money), false);
    ASSERT_TRUE(GoInto("bldg_police", visits));
    Step(30);
    Challenge *jail = g_orvantaManager->getChallenge("CHALLENGE_CRIME_1");
    ASSERT_FALSE(jail->isComplete()) << "the bail is still to pay";
    EXPECT_TRUE(jail->details.front()->complete) << "the visit saw the occupied jail";
    before = Cash();
    ASSERT_TRUE(ClickShown("BTN_BAIL"));
    Step(10);
    EXPECT_TRUE(jail->isComplete()) << Describe();
    EXPECT_FLOAT_EQ(Cash() - before, RewardOf("CHALLENGE_CRIME_1") + bail->money);
    ASSERT_TRUE(ToTheMap());

    ASSERT_TRUE(TakeChallenge("BTN_9_3", "CHALLENGE_CRIME_2"));
    ASSERT_TRUE(ToTheMap());
    CheckQuestDone("QUEST_CRIME", log);
    EXPECT_TRUE(victoryChecked) << "the victory screen was not looked at";
    std::printf("[ walk ] crime quest: %lld frames\n", static_cast<long long>(framesRun - firstFrame));
}

// The self-help centre's wheel: each category's label reads at rest at
// least as tall as a line of 14-px body text, and the goal's note that a
// click on a challenge brings up lies over none of them.
TEST_P(SmokeQuestsTest, TheWheelsLabelsReadAtRestAndTheGoalNoteLeavesThemClear) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(GoInto("bldg_selfhelp", visits));
    AcceptPopups();
    auto *centre = dynamic_cast<ViewBuilding *>(TopView());
    ASSERT_NE(centre, nullptr) << Describe();
    StepUntil([centre] { return centre->currentPanel && !centre->currentPanel->isAnimating(); }, 600);
    std::vector<GuiNotification *> notes;
    smoke::AllShown<GuiNotification>(KUIElement::s_root, notes);
    ASSERT_EQ(notes.size(), 1u);
    GuiNotification *note = notes.front();
    ASSERT_TRUE(ClickShown("BTN_1_1"));
    ASSERT_TRUE(StepUntil([note] { return note->GetPhase() == GuiNotification::kHolding; }, 300));
    Step(10);
    using drawcheck::Box;
    using drawcheck::ElementBox;
    Box shown = ElementBox(note->GetLabel());
    shown.y1 = shown.y0 + note->GetLabel()->getTextHeight() * note->GetLabel()->scaleY;
    std::vector<GuiPieWedge *> wedges;
    smoke::AllShown<GuiPieWedge>(centre, wedges);
    EXPECT_EQ(wedges.size(), 12u);
    for (GuiPieWedge *wedge : wedges) {
        GuiText *label = wedge->GetLabel();
        ASSERT_NE(label, nullptr) << wedge->getName();
        if (!label->visible) continue;
        EXPECT_GE(label->getTextHeight() * GuiPieWedge::kRestScale, 16.0f) << wedge->getName();
        const Box box = ElementBox(label);
        EXPECT_FALSE(box.Meets(shown)) << label->getText() << " " << box.Text() << " under "
                                       << note->GetLabel()->getText() << " " << shown.Text();
    }
}


INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestsTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
