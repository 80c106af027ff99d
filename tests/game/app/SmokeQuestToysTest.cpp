// The shopping quest played on the staged data, headless (the walks'
// shared part is in SmokeQuests.h, the player's acts in SmokeQuestActs.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "engine/ui/KUIElement.h"
#include "tests/game/app/SmokeDays.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

using smoke::QuestWalkLog;
using smoke::RewardLog;

class SmokeQuestToysTest : public smoke::SmokeQuestActs {
protected:
    // From the mall's panel: the store's button and its panel.
    ::testing::AssertionResult OpenStore(ViewBuilding *mall, const char *button, const char *panelClass) {
        if (auto shown = PanelIn(mall, "InterfaceMall"); !shown) return shown;
        // The mall announces the stores opened since the last visit one by
        // one; a store's button answers once its announcement is over.
        StepUntil(
            [mall, button] {
                KUIElement *element = smokedays::FindShown(mall->currentPanel, button);
                return element && element->getState() != 0;
            },
            3000);
        if (auto clicked = ClickInPanel(mall, button); !clicked) return clicked;
        return PanelIn(mall, panelClass);
    }

    // In the electronics store: each item picked from the category's grid,
    // its colours accepted into the cart, then the cart bought.
    ::testing::AssertionResult BuyElectronics(ViewBuilding *mall, const std::vector<std::string> &items) {
        if (auto opened = OpenStore(mall, "BTN_STORE1", "InterfaceStoreCategories"); !opened) return opened;
        const float cash = Cash();
        for (const std::string &item : items) {
            if (auto picked = ClickCard(mall, "CATEGORY_ELECTRONICS"); !picked) return picked;
            if (auto shown = PanelIn(mall, "InterfaceStore"); !shown) return shown;
            if (auto picked = ClickCard(mall, item); !picked) return picked;
            if (auto shown = PanelIn(mall, "InterfaceColor"); !shown) return shown;
            if (auto accepted = ClickInPanel(mall, "BTN_ACCEPT"); !accepted) return accepted;
            if (auto shown = PanelIn(mall, "InterfaceStoreCategories"); !shown) return shown;
        }
        if (Cash() != cash) return ::testing::AssertionFailure() << "paid before the checkout";
        if (auto bought = ClickInPanel(mall, "BTN_BUY"); !bought) return bought;
        Step(30);
        AcceptPopups();
        for (const std::string &item : items)
            if (!g_player->HasItem(item)) return ::testing::AssertionFailure() << item << " not bought";
        return ::testing::AssertionSuccess();
    }
};

// The shopping quest: a book from the general store and a set of speakers
// from the electronics store, bought with a day's wages; then a laptop, a
// console and a stereo (with the first two, things worth over $500) and a
// condo rented.
TEST_P(SmokeQuestToysTest, ToysQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    RewardLog rewards;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_8_1", "CHALLENGE_TOYS_0"));
    ASSERT_TRUE(TakeJob("JOB_DISHWASHER"));
    ASSERT_TRUE(EarnUntil([this] { return Cash() >= 12.0f + 60.0f; }, 3));
    ASSERT_TRUE(ToTheMap());
    ViewBuilding *mall = Inside("bldg_mall");
    ASSERT_NE(mall, nullptr);
    ASSERT_TRUE(OpenStore(mall, "BTN_STORE3", "InterfaceGeneralStore"));
    ASSERT_TRUE(ClickCard(mall, "ITEM_BOOK"));
    Step(60);
    EXPECT_FALSE(ChallengeDone("CHALLENGE_TOYS_0")) << "in the cart, not bought";
    ASSERT_TRUE(ClickInPanel(mall, "BTN_BUY"));
    Step(30);
    AcceptPopups();
    EXPECT_TRUE(ChallengeDone("CHALLENGE_TOYS_0"));
    EXPECT_TRUE(g_player->HasItem("ITEM_BOOK"));
    ASSERT_TRUE(Out());

    ASSERT_TRUE(TakeChallenge("BTN_8_2", "CHALLENGE_TOYS_1"));
    mall = Inside("bldg_mall");
    ASSERT_NE(mall, nullptr);
    ASSERT_TRUE(BuyElectronics(mall, {"SPEAKERS_BASIC"}));
    EXPECT_TRUE(ChallengeDone("CHALLENGE_TOYS_1"));
    ASSERT_TRUE(Out());

    ASSERT_TRUE(TakeChallenge("BTN_8_3", "CHALLENGE_TOYS_2"));
    // Test hook: the price of the laptop, the console, the stereo and the
    // condo's rent in cash, which the player earns in some eight days'
    // shifts (the first-steps and money walks earn theirs by play).
    GiveCash(300.0f + 120.0f + 80.0f + 700.0f);
    mall = Inside("bldg_mall");
    ASSERT_NE(mall, nullptr);
    ASSERT_TRUE(BuyElectronics(mall, {"LAPTOP_BASIC", "CONSOLE_BASIC", "STEREO_BASIC"}));
    Challenge *toys = g_orvantaManager->getChallenge("CHALLENGE_TOYS_2");
    EXPECT_TRUE(toys->details.front()->complete) << "things worth $500 and more";
    EXPECT_FALSE(toys->isComplete()) << "no condo yet";
    ASSERT_TRUE(Out());
    ViewBuilding *condo = Inside("bldg_condo");
    ASSERT_NE(condo, nullptr);
    ASSERT_TRUE(PanelIn(condo, "InterfaceRelocation"));
    ASSERT_TRUE(ClickInPanel(condo, "BTN_RENT"));
    Step(30);
    AcceptPopups();
    EXPECT_TRUE(toys->isComplete());
    EXPECT_EQ(g_player->GetHome(), "bldg_condo");
    ASSERT_TRUE(Out());

    CheckQuestDone("QUEST_TOYS", log);
    CheckRewards("QUEST_TOYS", rewards);
    std::printf("[ walk ] shopping quest: %lld frames, day %d\n", static_cast<long long>(framesRun - firstFrame),
                g_currentDay);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestToysTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
