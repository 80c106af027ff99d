// The trophies: progress by the two events, the moment a trophy is won (tip,
// notification, flyaway, sound), won trophies that stay won, and the saved
// counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "game/framework/Notification.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/sim/city/TrophyTestSupport.h"

namespace {

using namespace citytest;

using namespace trophytest;

using TrophyManagerTest = TrophyFixture<>;

// The sound that plays with the win: TrophySoundTest.
TEST_F(TrophyManagerTest, TenthAddWinsWithOneRewardAndAnEleventhChangesNothing) {
    Build(true);
    TrophyManager &t = *g_trophyManager;
    ASSERT_NE(t.trophySound, nullptr);
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_FLYAWAY"});
    AddTenToWin(log, [this] { return screens->TipTriggered("TROPHY_WIN"); });
    EXPECT_EQ(screens->Count("tip TROPHY_WIN"), 1u);

    log.Clear();
    Raise("EVENT_TROPHY_ADD", "TROPHY_OUT_AND_ABOUT", 1);
    Raise("EVENT_TROPHY_ADD", "TROPHY_OUT_AND_ABOUT", -5);
    EXPECT_EQ(t.totals["TROPHY_OUT_AND_ABOUT"], 10);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(screens->Count("tip TROPHY_WIN"), 1u);
}

TEST_F(TrophyManagerTest, SetWinsAtOnceAndAWonTrophyStaysWon) {
    Build(true);
    TrophyManager &t = *g_trophyManager;
    EventLog log({"EVENT_TROPHY_FLYAWAY"});
    Raise("EVENT_TROPHY_SET", "TROPHY_GREGARIOUS", 30);
    EXPECT_EQ(t.totals["TROPHY_GREGARIOUS"], 30);
    Raise("EVENT_TROPHY_SET", "TROPHY_GREGARIOUS", 50);
    EXPECT_TRUE(t.hasTrophy("TROPHY_GREGARIOUS"));
    EXPECT_EQ(log.Count("EVENT_TROPHY_FLYAWAY"), 1u);
    Raise("EVENT_TROPHY_SET", "TROPHY_GREGARIOUS", 0);
    EXPECT_EQ(t.totals["TROPHY_GREGARIOUS"], 50);
    EXPECT_TRUE(t.hasTrophy("TROPHY_GREGARIOUS"));
    EXPECT_EQ(log.Count("EVENT_TROPHY_FLYAWAY"), 1u);
}

// No sound with it: TrophySoundTest.
TEST_F(TrophyManagerTest, QuestCompleteGivesTheTipOnly) {
    Build(true);
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_FLYAWAY"});
    Raise("EVENT_TROPHY_ADD", "TROPHY_QUEST_COMPLETE", 1);
    EXPECT_TRUE(g_trophyManager->hasTrophy("TROPHY_QUEST_COMPLETE"));
    EXPECT_EQ(screens->Tips(), std::vector<std::string>{"TROPHY_WIN"});
    EXPECT_TRUE(log.events.empty());
}

TEST_F(TrophyManagerTest, ProgressCountsNegativeAmountsAndUnknownIds) {
    Build(false);
    TrophyManager &t = *g_trophyManager;
    for (int i = 0; i < 4; ++i)
        Raise("EVENT_TROPHY_ADD", "TROPHY_SUPERFAN", 1);
    EXPECT_FLOAT_EQ(t.getProgress("TROPHY_SUPERFAN"), 0.5f);
    Raise("EVENT_TROPHY_ADD", "TROPHY_SUPERFAN", -3);
    EXPECT_EQ(t.totals["TROPHY_SUPERFAN"], 1);

    // An id without a requirement counts, but is never won.
    Raise("EVENT_TROPHY_SET", "TROPHY_NONE", 1000);
    EXPECT_EQ(t.totals["TROPHY_NONE"], 1000);
    EXPECT_FLOAT_EQ(t.getProgress("TROPHY_NONE"), 0.0f);
    EXPECT_FALSE(t.hasTrophy("TROPHY_NONE"));
    EXPECT_EQ(t.getNumTrophiesWon(), 0);

    // Counts saturate instead of overflowing.
    Raise("EVENT_TROPHY_SET", "TROPHY_NONE", 2147483647);
    Raise("EVENT_TROPHY_ADD", "TROPHY_NONE", 5);
    EXPECT_EQ(t.totals["TROPHY_NONE"], 2147483647);
    Raise("EVENT_TROPHY_SET", "TROPHY_CLOTHESHORSE", -2147483647 - 1);
    Raise("EVENT_TROPHY_ADD", "TROPHY_CLOTHESHORSE", -1);
    EXPECT_EQ(t.totals["TROPHY_CLOTHESHORSE"], -2147483647 - 1);
}

TEST_F(TrophyManagerTest, CountsAreSavedAndTheManagerLetsGoOfSoundAndEvents) {
    Build(true);
    // The trophy sound beside the player's ten, which the listener loads too.
    EXPECT_EQ(screens->Count("load sounds/sfx/sfxTrophy.ogg"), 1u);
    EXPECT_EQ(screens->LiveSamples(), 11u);
    Raise("EVENT_TROPHY_ADD", "TROPHY_SUPERFAN", 3);
    Raise("EVENT_TROPHY_SET", "TROPHY_GREGARIOUS", 50);

    XMLData root;
    g_trophyManager->save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "trophy");
    ASSERT_NE(element, nullptr);
    DestroyCityWorld();
    EXPECT_EQ(screens->Count("release sounds/sfx/sfxTrophy.ogg"), 1u);
    EXPECT_EQ(screens->LiveSamples(), 0u);
    Raise("EVENT_TROPHY_ADD", "TROPHY_SUPERFAN", 1); // no listener left

    TrophyManager loaded(element);
    EXPECT_EQ(loaded.totals,
              (std::map<std::string, int32_t>{{"TROPHY_GREGARIOUS", 50}, {"TROPHY_SUPERFAN", 3}}));
    EXPECT_EQ(loaded.getNumTrophiesWon(), 1);
    std::unique_ptr<XMLData> bare(ParseXML("<manager type=\"trophy\"/>"));
    EXPECT_TRUE(TrophyManager(bare.get()).totals.empty());
}

TEST_F(TrophyManagerTest, NotificationNamesTheRecordOfTheDatumID) {
    Build(false);
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION"});
    Notification::Notify("TROPHY_UNLOCKED", "trophy_gregarious", true);
    Notification::Notify("TROPHY_UNLOCKED", std::string("TROPHY_NONE"), false);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(static_cast<EEventNotification *>(log.events[0].get())->GetText(),
              NotificationEntry("TROPHY_UNLOCKED", {"TROPHY_GREGARIOUS name"}, "trophy_gregarious", true));
    EXPECT_EQ(static_cast<EEventNotification *>(log.events[1].get())->GetText(),
              NotificationEntry("TROPHY_UNLOCKED", {}, "TROPHY_NONE", false));
}

} // namespace
