// The trophy tests' city: three trophies in the record table, the trophy
// sound on disk or not, and the trophy events raised. The base is the city
// fixture, or its form with screens.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "game/sim/city/TrophyManager.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace trophytest {

using namespace citytest;

inline const std::string kTable = kJobNone + Record("trophy", "TROPHY_OUT_AND_ABOUT", {}) +
                           Record("trophy", "TROPHY_GREGARIOUS", {}) +
                           Record("trophy", "TROPHY_QUEST_COMPLETE", {});

template <class Base = CityFixture> class TrophyFixture : public Base {
protected:
    // The city with the trophy sound on disk or without it.
    void Build(bool withSound) {
        if (withSound) {
            std::filesystem::create_directories(this->dir.file("sounds/sfx"));
            // The cache asks for the ".ogg" name and takes its ".wav" twin.
            ASSERT_TRUE(
                soundtest::writeBytes(this->dir.file("sounds/sfx/sfxTrophy.wav"),
                                      soundtest::simpleWav(1, 8000, 16, soundtest::pcm16({0, 0, 0, 0}))));
        }
        this->BuildCity(nullptr, kTable);
    }
    static void Raise(const char *name, const std::string &id, int32_t amount) {
        EventHandler::TriggerEvents(new EEventTrophy(name, id, amount));
    }
    static bool SoundPlaying() {
        KSound *sound = g_trophyManager->trophySound;
        return sound && sound->isPlaying();
    }
    // Nine adds of TROPHY_OUT_AND_ABOUT (ten win it) give no event, no tip
    // (tipShown) and no sound; the tenth wins it with the tip and one
    // notification, then the fly-away. The log hears both events.
    template <class TipShown> static void AddTenToWin(EventLog &log, TipShown tipShown) {
        TrophyManager &t = *g_trophyManager;
        for (int i = 0; i < 9; ++i)
            Raise("EVENT_TROPHY_ADD", "TROPHY_OUT_AND_ABOUT", 1);
        EXPECT_FALSE(t.hasTrophy("TROPHY_OUT_AND_ABOUT"));
        EXPECT_FLOAT_EQ(t.getProgress("TROPHY_OUT_AND_ABOUT"), 0.9f);
        EXPECT_TRUE(log.events.empty());
        EXPECT_FALSE(tipShown());
        EXPECT_FALSE(SoundPlaying());

        Raise("EVENT_TROPHY_ADD", "TROPHY_OUT_AND_ABOUT", 1);
        EXPECT_TRUE(t.hasTrophy("TROPHY_OUT_AND_ABOUT"));
        EXPECT_EQ(t.getNumTrophiesWon(), 1);
        EXPECT_TRUE(tipShown());
        ASSERT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 1u);
        EXPECT_EQ(log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION")->GetText(),
                  NotificationEntry("TROPHY_UNLOCKED", {"TROPHY_OUT_AND_ABOUT name"}, "TROPHY_OUT_AND_ABOUT",
                                    false));
        EXPECT_EQ(log.Count("EVENT_TROPHY_FLYAWAY"), 1u);
        EXPECT_EQ(log.events.back()->GetName(), "EVENT_TROPHY_FLYAWAY") << "the notification comes first";
    }
};


} // namespace trophytest
