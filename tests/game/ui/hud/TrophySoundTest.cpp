// The trophy manager with the screens' sound layer: the trophy sound loads,
// plays with a win and with nothing else, a missing sound plays nothing, and
// the manager lets go of its sample.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/city/TrophyTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"

namespace {

using namespace trophytest;

using TrophySoundTest = TrophyFixture<screentest::CityScreensFixture>;

TEST_F(TrophySoundTest, TenthAddWinsWithOneRewardAndAnEleventhChangesNothing) {
    Build(true);
    TrophyManager &t = *g_trophyManager;
    ASSERT_NE(t.trophySound, nullptr);
    ASSERT_TRUE(t.trophySound->isLoaded());
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_FLYAWAY"});
    AddTenToWin(log, [] { return g_tutorial->isShown("TROPHY_WIN"); });
    EXPECT_TRUE(SoundPlaying());

    t.trophySound->stopSample();
    log.Clear();
    Raise("EVENT_TROPHY_ADD", "TROPHY_OUT_AND_ABOUT", 1);
    Raise("EVENT_TROPHY_ADD", "TROPHY_OUT_AND_ABOUT", -5);
    EXPECT_EQ(t.totals["TROPHY_OUT_AND_ABOUT"], 10);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(TrophySoundTest, QuestCompleteGivesTheTipOnly) {
    Build(true);
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_FLYAWAY"});
    Raise("EVENT_TROPHY_ADD", "TROPHY_QUEST_COMPLETE", 1);
    EXPECT_TRUE(g_trophyManager->hasTrophy("TROPHY_QUEST_COMPLETE"));
    EXPECT_TRUE(g_tutorial->isShown("TROPHY_WIN"));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(TrophySoundTest, MissingSoundPlaysNothingAndTheRestIsShown) {
    Build(false);
    EXPECT_EQ(g_trophyManager->trophySound, nullptr);
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_FLYAWAY"});
    Raise("EVENT_TROPHY_SET", "TROPHY_GREGARIOUS", 50);
    EXPECT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 1u);
    EXPECT_EQ(log.Count("EVENT_TROPHY_FLYAWAY"), 1u);

    // A sample that is not loaded plays nothing either.
    KSound unloaded;
    unloaded.playSample();
    EXPECT_FALSE(unloaded.isLoaded());
    EXPECT_FALSE(unloaded.isPlaying());
    EXPECT_EQ(unloaded.getNextVoice(), 0);
}

TEST_F(TrophySoundTest, CountsAreSavedAndTheManagerLetsGoOfSoundAndEvents) {
    Build(true);
    EXPECT_EQ(chartest::SampleCounts(), std::make_pair(1, 1));
    Raise("EVENT_TROPHY_ADD", "TROPHY_SUPERFAN", 3);
    Raise("EVENT_TROPHY_SET", "TROPHY_GREGARIOUS", 50);

    XMLData root;
    g_trophyManager->save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "trophy");
    ASSERT_NE(element, nullptr);
    DestroyCityWorld();
    EXPECT_EQ(chartest::SampleCounts(), std::make_pair(0, 0));
    Raise("EVENT_TROPHY_ADD", "TROPHY_SUPERFAN", 1); // no listener left

    TrophyManager loaded(element);
    EXPECT_EQ(loaded.totals,
              (std::map<std::string, int32_t>{{"TROPHY_GREGARIOUS", 50}, {"TROPHY_SUPERFAN", 3}}));
    EXPECT_EQ(loaded.getNumTrophiesWon(), 1);
    std::unique_ptr<XMLData> bare(ParseXML("<manager type=\"trophy\"/>"));
    EXPECT_TRUE(TrophyManager(bare.get()).totals.empty());
}

} // namespace
