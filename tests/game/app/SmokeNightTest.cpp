// The night and the morning on the staged data, headless, in both layouts,
// driven through input: the player walks home and goes to bed hungry, the
// night's tally appears line by line, and its end applies the hunger cut and
// the unhappiness penalty to tomorrow's energy; the morning that follows
// shows the active challenge's race with the player's and the opponent's
// markers. The setup alone is direct: a new player straight on the map, the
// bedtime state (energy, happiness, hunger) and an active challenge. Beside
// them, the end of a day's energy on a walk, which the player is told of
// before and on the way; a meal too far for the energy left, told before
// the walk; and the first day's rent icon says what the rent is.
// Each screen's last frame is saved under the staged data's e2e/night/.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/ui/KUIText.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiSleepInfo.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/milestones/ViewMorning.h"
#include "game/ui/screens/milestones/ViewSleep.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/app/SmokeWalk.h"
#include "tests/support/TestSupport.h"

namespace {


class SmokeNightTest : public smoke::SmokeWalk {
protected:
    ::testing::AssertionResult ToTheMap() { return StartOnTheMap("Nia"); }

    static std::string Shown(KUIElement *element) {
        auto *text = dynamic_cast<GuiText *>(element);
        return text && text->visible && text->getText() ? text->getText() : "";
    }
    // The texts of a tally line as the player sees them: "info | amount".
    static std::string LineText(const char *panel) {
        auto *info = dynamic_cast<GuiSleepInfo *>(Find(panel));
        if (!info) return std::string("no panel ") + panel;
        return Shown(info->GetElement("TXT_INFO")) + " | " + Shown(info->GetElement("TXT_AMOUNT"));
    }

    // The last presented frame as a binary PPM picture under e2e/night/.
    void SaveFrame(const std::string &name) {
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return;
        const KWindowSystemHeadless::Frame &frame = frames.back();
        const std::string folder = std::string(ORVANTA_STAGED_DATA) + "/e2e";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/night").c_str(), 0755);
        std::string bytes = "P6\n" + std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n255\n";
        for (uint32_t pixel : frame.pixels) {
            bytes.push_back(static_cast<char>((pixel >> 16) & 0xff));
            bytes.push_back(static_cast<char>((pixel >> 8) & 0xff));
            bytes.push_back(static_cast<char>(pixel & 0xff));
        }
        const std::string target = folder + "/night/" + name + (GetParam() ? "_wide" : "_narrow") + ".ppm";
        const std::string passing = target + "." + std::to_string(getpid());
        std::ofstream(passing, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                        static_cast<std::streamsize>(bytes.size()));
        std::rename(passing.c_str(), target.c_str());
    }
};

TEST_P(SmokeNightTest, AHungryNightIsTalliedAndAppliedAndTheMorningShowsTheRace) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_NE(g_orvantaManager, nullptr);
    Challenge *race = g_orvantaManager->getChallenge("CHALLENGE_MEDICINE_1");
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->opponent, nullptr);
    g_orvantaManager->setActiveChallenge(race);
    race->daysSinceStarted = 1;

    // Home; there, at bedtime: unhappy, hungry, with energy to spare. Then
    // the sleep button.
    ASSERT_TRUE(Visit(g_player->GetHome())) << Describe();
    g_player->SetTrait("energymax", 600.0f);
    g_player->SetTrait("energy", 200.0f);
    g_player->SetTrait("happiness", 450.0f);
    // The morning began at 500: the day's doings cost 50.
    g_player->happinessAtStartOfDay = 500;
    g_player->hasEaten = false;
    g_player->score = 40;
    g_player->scoreAtStartOfDay = 25;
    // Savings: a test hook for weeks of deposits.
    g_player->SetMoney("inbank", 12000.0f);
    ASSERT_NE(g_bankManager, nullptr);
    g_bankManager->interest = 2.5f;
    const float happinessBefore = g_player->GetTrait("happiness");
    ASSERT_TRUE(ClickShown("BTN_SLEEP")) << Describe();
    ASSERT_TRUE(StepUntilTop("ViewSleep", kScreenFrames)) << Describe();
    auto *night = static_cast<ViewSleep *>(TopView());
    EXPECT_EQ(night->hungerChange, -150);
    EXPECT_EQ(night->hungerHappiness, -100);
    EXPECT_EQ(night->unhappinessPenalty, -120);
    // The bonuses make good only what unhappiness took.
    const int32_t newcomer = night->newInTownBonus;
    EXPECT_EQ(night->earlyBonus, 120 - newcomer);

    // The lines appear one by one; the changes that are nothing tonight
    // (no pets, no family) are left out and the others move up.
    // The day's own change of happiness comes first, named.
    EXPECT_EQ(LineText("INFO_DAY"), " | ") << "nothing shows before the night has begun";
    ASSERT_TRUE(StepUntil([night] { return night->linesShown == 1; }, ViewSleep::kLineFrames * 2)) << Describe();
    EXPECT_EQ(LineText("INFO_DAY"), "Your day | -50 happiness");
    const char *next = newcomer > 0 ? "INFO_NEW_IN_TOWN" : "INFO_SLEEP_TIME";
    ASSERT_TRUE(StepUntil([night] { return night->linesShown == 2; }, ViewSleep::kLineFrames * 2)) << Describe();
    EXPECT_EQ(LineText(next), newcomer > 0 ? "New in town | +" + std::to_string(newcomer) + " energy"
                                           : std::string("A night's sleep | +400 energy"));
    for (const char *left : {"INFO_PET", "INFO_FAMILY"}) {
        ASSERT_NE(Find(left), nullptr) << left;
        EXPECT_FALSE(Find(left)->visible) << left;
    }
    EXPECT_EQ(Find(next)->getY(), Find("INFO_PET")->getY()) << "the lines kept move up under the day's";
    const int32_t shownLines = static_cast<int32_t>(night->lines.size());
    ASSERT_TRUE(StepUntil([night, shownLines] { return night->linesShown == shownLines; },
                          ViewSleep::kLineFrames * (ViewSleep::kLineCount + 1)))
        << Describe();
    // A day without food costs a quarter of the rest, which no bonus gives
    // back: tomorrow starts below the maximum.
    const int32_t tomorrow = 600 - 150;
    EXPECT_EQ(night->energyTotal, tomorrow);
    // Sleep adds what fills the meter from the 200 left at bedtime: the
    // lines added to the meter give tomorrow's energy.
    EXPECT_EQ(LineText("INFO_SLEEP_TIME"), "A night's sleep | +400 energy");
    EXPECT_EQ(LineText("INFO_EARLY"), "Early to bed | +" + std::to_string(120 - newcomer) + " energy");
    // The line names what unhappiness cost tonight in energy, and from
    // where on it costs: a bare "Unhappiness" beside an energy amount
    // reads as a change of happiness.
    EXPECT_EQ(LineText("INFO_UNHAPPY"), "Happiness under 750 | -120 energy");
    EXPECT_EQ(LineText("INFO_HUNGER"), "Went to bed hungry | -150 energy, -100 happiness");
    // The hunger line's amount, the longest, is set in the same type as the
    // amounts round it.
    {
        auto *hunger = dynamic_cast<GuiSleepInfo *>(Find("INFO_HUNGER"));
        auto *sleep = dynamic_cast<GuiSleepInfo *>(Find("INFO_SLEEP_TIME"));
        ASSERT_TRUE(hunger && sleep);
        auto *hungerAmount = dynamic_cast<KUIText *>(hunger->GetElement("TXT_AMOUNT"));
        auto *sleepAmount = dynamic_cast<KUIText *>(sleep->GetElement("TXT_AMOUNT"));
        ASSERT_TRUE(hungerAmount && sleepAmount);
        EXPECT_EQ(hungerAmount->getTextHeight(), sleepAmount->getTextHeight());
        EXPECT_LE(hungerAmount->measureTextWidth(hungerAmount->getText()), hungerAmount->getWidth());
    }
    // The interest that the night adds to the savings: 2.5 % of 12,000.
    EXPECT_EQ(LineText("INFO_INTEREST"), "Interest on savings | +$300");
    // The day's 50 and the hungry night's 100.
    EXPECT_EQ(LineText("INFO_TOTAL_HAPPINESS"), "Change in happiness | -150 happiness");
    EXPECT_EQ(LineText("INFO_TOTAL_ENERGY"), "Energy tomorrow | " + std::to_string(tomorrow) + " energy");
    EXPECT_EQ(LineText("INFO_POINTS_DAY"), "Points today | 15");
    EXPECT_EQ(LineText("INFO_POINTS_TOTAL"), "Total points | 40");
    for (const char *divided : {"INFO_TOTAL_HAPPINESS", "INFO_POINTS_DAY"}) {
        auto *panel = dynamic_cast<GuiSleepInfo *>(Find(divided));
        ASSERT_NE(panel, nullptr) << divided;
        ASSERT_NE(panel->GetElement("SPR_LINE"), nullptr) << divided;
        EXPECT_TRUE(panel->GetElement("SPR_LINE")->visible) << divided;
    }
    Step(2);
    SaveFrame("sleep");

    // The night ends on its button: tomorrow's energy is the tally's.
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntilTop("ViewMorning", kScreenFrames)) << Describe();
    EXPECT_EQ(g_player->GetTrait("energy"), static_cast<float>(tomorrow));
    EXPECT_EQ(g_player->GetTrait("energymax"), 600.0f) << "the hunger cut is tomorrow's, not for good";
    EXPECT_EQ(g_player->GetTrait("happiness"), happinessBefore - 100) << "hunger's, with no pet and no family";

    // The morning: the race with both markers at their spots, the player's
    // as a head.
    auto *morning = static_cast<ViewMorning *>(TopView());
    ASSERT_NE(morning->playerMarker, nullptr);
    ASSERT_NE(morning->opponentMarker, nullptr);
    EXPECT_FALSE(morning->playerMarker->vehicleAllowed);
    EXPECT_EQ(morning->playerMarker->GetItemPicture(), nullptr);
    EXPECT_NE(morning->playerMarker->GetHead(), nullptr);
    EXPECT_EQ(morning->opponentMarker->GetCharacter(), race->opponent);
    EXPECT_FALSE(morning->playerMarker->interactive);
    KUIElement *lane = Find("SPR_LANE_OPPONENT");
    ASSERT_NE(lane, nullptr);
    // The card opens the day: the opponent's count has the ending night in
    // it, as the player's share has the night's interest.
    EXPECT_FLOAT_EQ(morning->opponentShare, 2.0f / static_cast<float>(race->opponentDays));
    EXPECT_EQ(Shown(Find("TXT_OPPONENT")),
              race->opponent->GetName() + ": 2 of " + std::to_string(race->opponentDays) + " days done");
    const float middle = morning->opponentMarker->getX() + morning->opponentMarker->getWidth() * 0.5f;
    EXPECT_NEAR(middle, lane->getX() + morning->opponentShare * lane->getWidth(), 1.0f);
    EXPECT_EQ(morning->opponentMarker->anchorX, morning->opponentMarker->getX());
    Step(2);
    SaveFrame("morning");
    const int32_t day = g_currentDay;
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    EXPECT_EQ(g_currentDay, day + 1);
    EXPECT_EQ(g_player->GetMoney("inbank"), 12300.0f) << "the savings grew by the interest shown";
    // Whatever the night and the advance scored after the total shown
    // counts for tomorrow's row: the rows add up to the total.
    EXPECT_EQ(g_player->scoreAtStartOfDay, 40);

    // In the course of the day the menu bar's card shows the same count and
    // greets no morning.
    ASSERT_TRUE(ClickShown("BTN_PROGRESS")) << Describe();
    ASSERT_TRUE(StepUntilTop("ViewMorning", kScreenFrames)) << Describe();
    EXPECT_EQ(Shown(Find("TXT_TITLE")), "Challenge progress");
    EXPECT_EQ(Shown(Find("TXT_OPPONENT")),
              race->opponent->GetName() + ": 2 of " + std::to_string(race->opponentDays) + " days done");
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    EXPECT_EQ(g_currentDay, day + 1) << "the day's card advances nothing";

    for (const char *screen : {"ViewSleep", "ViewMorning"})
        EXPECT_EQ(Walked().screens.count(screen), 1u) << screen;
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

// A walk the energy runs out on: the player sets off, the walk turns home
// and the notice says where it was going; the night follows at home.
TEST_P(SmokeNightTest, AWalkTheEnergyRunsOutOnIsNamedAndTheNightFollows) {
    ASSERT_TRUE(ToTheMap());
    GuiBuilding *far = MapBuilding("bldg_hospital");
    ASSERT_NE(far, nullptr);
    // Test hook: a day's routine spent but for the last few steps.
    g_player->SetTrait("energy", 4.0f);
    ASSERT_GT(g_player->GetTravelEnergy("bldg_hospital"), 4);
    // Before the click, the building's tip under the pointer says the walk
    // would end the day.
    KUIElement *picture = far->GetElement("BUILDING");
    ASSERT_NE(picture, nullptr);
    const drawcheck::Box door = drawcheck::ElementBox(picture);
    MoveTo(int32_t((door.x0 + door.x1) / 2), int32_t(door.y1) - 6);
    ASSERT_TRUE(StepUntil([] { return GuiTip::s_shownTip && GuiTip::s_shownTip->effectiveAlpha >= 0.99f; },
                          kScreenFrames))
        << Describe();
    EXPECT_NE(FindByText("you have 4 left. Your energy would run out on the way: the day would end, and you would "
                         "head home to sleep.",
                         KUIElement::s_root),
              nullptr)
        << Describe();
    Step(2);
    SaveFrame("walk_too_far_tip");
    ASSERT_TRUE(ClickDoor(far));
    const std::string words = "Out of energy before reaching your destination (Hospital): you head home to sleep.";
    ASSERT_TRUE(StepUntil([&words] { return FindByText(words, KUIElement::s_root) != nullptr; }, kScreenFrames))
        << Describe();
    Step(10);
    SaveFrame("walk_cut_short");
    ASSERT_TRUE(StepUntilTop("ViewSleep", 1200)) << Describe();
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

// Hungry late in the day inside a building: each place of the hunger
// button's choice that the energy left will not reach says so; with no
// energy left at all the button says why no meal can be had, and offers no
// walk into the night.
TEST_P(SmokeNightTest, AMealTooFarForTheEnergyLeftIsToldBeforeTheWalk) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_TRUE(Visit(g_player->GetHome())) << Describe();
    ASSERT_FALSE(g_player->hasEaten);
    // Test hook: a day's routine spent but for the last few steps.
    g_player->SetTrait("energy", 4.0f);
    ASSERT_GT(g_player->GetTravelEnergy("bldg_diner"), 4);
    Step(20);
    ASSERT_TRUE(ClickShown("BTN_HUNGER")) << Describe();
    ASSERT_TRUE(StepUntilTop("ViewResolveFood", kScreenFrames)) << Describe();
    Step(30);
    for (const char *place : {"BTN_FANCY", "BTN_FAST"}) {
        KUIElement *button = FindShown(place);
        ASSERT_NE(button, nullptr) << place;
        EXPECT_NE(FindByText("You have 4 left: the day ends before you get there.", button), nullptr) << place;
    }
    SaveFrame("meal_too_far");
    ASSERT_TRUE(ClickShown("BTN_CLOSE")) << Describe();
    ASSERT_TRUE(StepUntil([] { return TopView() && TopView()->hasClassTag("ViewBuilding"); }, kScreenFrames))
        << Describe();

    // Test hook: the last of the energy spent.
    g_player->SetTrait("energy", 0.5f);
    Step(20);
    ASSERT_TRUE(ClickShown("BTN_HUNGER")) << Describe();
    const std::string words = "No energy left to go and eat today: time to sleep.";
    ASSERT_TRUE(StepUntil([&words] { return FindByText(words, KUIElement::s_root) != nullptr; }, kScreenFrames))
        << Describe();
    Step(10);
    SaveFrame("too_tired_to_eat");
    EXPECT_TRUE(TopView() && TopView()->hasClassTag("ViewBuilding")) << "no choice, no walk: " << Describe();
    EXPECT_EQ(g_player->GetDestinationBuildingID(), "");
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

// The rent icon of the first day, under the pointer, says in both layouts
// what happened: the week came with moving in and nothing was paid.
TEST_P(SmokeNightTest, TheFirstDaysRentTipSaysNothingIsOwedYet) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_NE(g_sidebar, nullptr);
    KUIElement *rent = g_sidebar->rentButton;
    ASSERT_NE(rent, nullptr);
    ASSERT_TRUE(rent->visible) << "the tutorial is off: the icon shows from the first day";
    const drawcheck::Box box = drawcheck::ElementBox(rent);
    MoveTo(int32_t((box.x0 + box.x1) / 2), int32_t((box.y0 + box.y1) / 2));
    ASSERT_TRUE(StepUntil([] { return GuiTip::s_shownTip && GuiTip::s_shownTip->effectiveAlpha >= 0.99f; },
                          kScreenFrames))
        << Describe();
    const drawcheck::Box tip = drawcheck::ElementBox(GuiTip::s_shownTip);
    EXPECT_GT(tip.x1 - tip.x0, 100.0f) << "the tip is drawn";
    EXPECT_GT(tip.y1 - tip.y0, 50.0f) << "the tip is drawn";
    EXPECT_NE(FindByText("Rent", KUIElement::s_root), nullptr);
    EXPECT_NE(FindByText("Nothing is owed yet: you moved in this week. Your first rent, $", KUIElement::s_root),
              nullptr);
    EXPECT_NE(FindByText("falls due on day 6, in 5 days", KUIElement::s_root), nullptr);
    Step(2);
    SaveFrame("rent_tip");
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeNightTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
