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
};


} // namespace trophytest
