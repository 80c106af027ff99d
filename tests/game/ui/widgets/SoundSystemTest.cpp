#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/dsound/Device.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

using Queue = std::deque<std::string>;

int32_t VoiceVolume(KSound *sound) {
    int32_t volume = 1;
    if (sound && sound->voice(0)) sound->voice(0)->GetVolume(&volume);
    return volume;
}

uint32_t PlayCursor(KSound *sound) {
    uint32_t cursor = 0;
    if (sound && sound->voice(0)) sound->voice(0)->GetCurrentPosition(&cursor, nullptr);
    return cursor;
}

// The number of samples in the cache and the sum of their references.
std::pair<int, int> SampleCounts() {
    std::pair<int, int> counts{0, 0};
    KManagedSampleList *samples = SoundSystem::GetSampleList();
    for (KManagedSample *entry = samples ? samples->head : nullptr; entry;
         entry = static_cast<KManagedSample *>(entry->next)) {
        ++counts.first;
        counts.second += entry->refCount;
    }
    return counts;
}

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundSystem::ResetState();
        SoundSystem::Init();
    }
    void TearDown() override { SoundSystem::ResetState(); }

    // Music "A", "B" and "C", each a mono stream of a little over half a
    // second (more than one half of the stream buffer, so that it plays).
    void LoadThreeTracks() {
        const soundtest::Bytes track = soundtest::oggVorbis(1, 44100, 24000);
        for (const char *name : {"A", "B", "C"}) {
            const std::string file = std::string("music/") + name + ".ogg";
            ASSERT_TRUE(soundtest::writeBytes(sound.dataFile(file), track));
            SoundSystem::LoadMusic(name, file);
            ASSERT_NE(SoundSystem::GetMusic(name), nullptr) << name;
        }
    }
    static KSound *Music(const char *name) { return SoundSystem::GetMusic(name); }
    static bool Playing(const char *name) { return Music(name) && Music(name)->isPlaying(); }
    static void Pull(int frames) {
        static_cast<dsnd::ManualBackend *>(KSound::directSound->backend())->pull(frames);
        KSound::runStreamPass();
    }

    testsupport::SoundTestEnvironment sound;
};

TEST_F(SoundSystemTest, ASampleLoadedTwiceIsSharedAndGoesWithItsLastRelease) {
    ASSERT_TRUE(sound.writeSample("sounds/click.wav"));
    KSound *first = SoundSystem::LoadSample("sounds/click.wav", 100, false, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, SoundSystem::GetFallbackSound());
    EXPECT_EQ(SoundSystem::LoadSample("Sounds/Click.wav", 100, false, 1), first);
    EXPECT_EQ(SampleCounts(), std::make_pair(1, 2));
    SoundSystem::ReleaseSample(first);
    EXPECT_EQ(SampleCounts(), std::make_pair(1, 1));
    SoundSystem::ReleaseSample(first);
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));

    // By name as well.
    SoundSystem::LoadSample("sounds/click.wav", 100, false, 1);
    SoundSystem::UnloadSample("SOUNDS/click.wav");
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));
}

TEST_F(SoundSystemTest, AMissingSampleGivesTheSilentFallback) {
    KSound *fallback = SoundSystem::GetFallbackSound();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->isLoaded());
    for (const char *name : {"sounds/none.ogg", "../outside.wav", "/etc/passwd", ""})
        EXPECT_EQ(SoundSystem::LoadSample(name, 100, false, 1), fallback) << name;
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));

    // Playing and releasing it does nothing to the cache.
    EXPECT_EQ(SoundSystem::PlaySample("sounds/none.ogg", 100, false, 1), fallback);
    SoundSystem::ReleaseSample(fallback);
    SoundSystem::ReleaseSample(nullptr);
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));
    EXPECT_TRUE(sound.played.take().empty());
}

TEST_F(SoundSystemTest, PlaySampleLoadsAndPlaysAndTheCallerOwnsTheReference) {
    ASSERT_TRUE(sound.writeSample("sounds/bell.wav"));
    KSound *bell = SoundSystem::PlaySample("sounds/bell.wav", 100, false, 1);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{"sounds/bell.wav"});
    EXPECT_TRUE(sound.played.take().empty());
    EXPECT_EQ(SampleCounts(), std::make_pair(1, 1));
    SoundSystem::ReleaseSample(bell);
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));
}

TEST_F(SoundSystemTest, SetVolumesGivesTheStreamMasterFirst) {
    LoadThreeTracks();
    ASSERT_TRUE(sound.writeSample("sounds/bell.wav"));
    SoundSystem::PlayMusic("A", true);
    KSound *bell = SoundSystem::LoadSample("sounds/bell.wav", 100, false, 1);

    SoundSystem::SetVolumes(0, 100);
    bell->playSample();
    EXPECT_EQ(VoiceVolume(Music("A")), dsnd::DSBVOLUME_MIN);
    EXPECT_GT(VoiceVolume(bell), dsnd::DSBVOLUME_MIN);

    SoundSystem::SetVolumes(100, 0);
    bell->playSample();
    EXPECT_GT(VoiceVolume(Music("A")), dsnd::DSBVOLUME_MIN);
    EXPECT_EQ(VoiceVolume(bell), dsnd::DSBVOLUME_MIN);
    SoundSystem::ReleaseSample(bell);
}

TEST_F(SoundSystemTest, LoadMusicOfAFileThatDoesNotLoadRecordsNothing) {
    ASSERT_TRUE(testsupport::writeFile(sound.dataFile("music/broken.ogg"), "not an ogg file"));
    for (const char *file : {"music/missing.ogg", "music/broken.ogg", "../music/A.ogg"}) {
        SoundSystem::LoadMusic("X", file);
        EXPECT_EQ(SoundSystem::GetMusic("X"), nullptr) << file;
    }
    EXPECT_FALSE(SoundSystem::PlayMusic("X", true));
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "");
}

TEST_F(SoundSystemTest, PlayingTheCurrentNameStopsAndReplaysIt) {
    LoadThreeTracks();
    ASSERT_TRUE(SoundSystem::PlayMusic("A", true));
    Pull(4096);
    EXPECT_GT(PlayCursor(Music("A")), 0u);
    EXPECT_TRUE(SoundSystem::PlayMusic("A", true));
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "A");
    EXPECT_TRUE(Playing("A"));
    EXPECT_EQ(PlayCursor(Music("A")), 0u);
}

TEST_F(SoundSystemTest, PlayingAnotherNameStopsTheCurrentOneAndAnUnknownNameLeavesNone) {
    LoadThreeTracks();
    SoundSystem::PlayMusic("A", true);
    EXPECT_TRUE(SoundSystem::PlayMusic("B", true));
    EXPECT_FALSE(Playing("A"));
    EXPECT_TRUE(Playing("B"));

    EXPECT_FALSE(SoundSystem::PlayMusic("nothing", true));
    EXPECT_FALSE(Playing("B"));
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "");
}

TEST_F(SoundSystemTest, StoppingANameThatIsNotCurrentKeepsTheCurrentMusic) {
    LoadThreeTracks();
    SoundSystem::PlayMusic("A", true);
    ASSERT_TRUE(Music("B")->playStream(true));
    SoundSystem::StopMusic("B");
    EXPECT_FALSE(Playing("B"));
    EXPECT_TRUE(Playing("A"));
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "A");

    SoundSystem::StopMusic("A");
    EXPECT_FALSE(Playing("A"));
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "");
}

TEST_F(SoundSystemTest, WithRepeatTheQueueCyclesAndEveryTrackPlaysOnce) {
    LoadThreeTracks();
    SoundSystem::ClearMusicQueue(true);
    SoundSystem::PlayMusic("C", false);
    SoundSystem::QueueMusic("A");
    SoundSystem::QueueMusic("B");

    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "C");
    EXPECT_EQ(SoundSystem::GetMusicQueue(), (Queue{"A", "B"}));

    ASSERT_TRUE(testsupport::SoundTestEnvironment::runUntilStopped(Music("C")));
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "A");
    EXPECT_EQ(SoundSystem::GetMusicQueue(), (Queue{"B", "C"}));
    // Started without looping: it ends by itself.
    ASSERT_TRUE(testsupport::SoundTestEnvironment::runUntilStopped(Music("A")));
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "B");
    EXPECT_EQ(SoundSystem::GetMusicQueue(), (Queue{"C", "A"}));
    EXPECT_TRUE(Playing("B"));
}

TEST_F(SoundSystemTest, WithoutRepeatTheNextTrackLoopsAndTheRestStaysQueued) {
    LoadThreeTracks();
    SoundSystem::ClearMusicQueue(false);
    SoundSystem::PlayMusic("C", false);
    SoundSystem::QueueMusic("A");
    SoundSystem::QueueMusic("B");
    ASSERT_TRUE(testsupport::SoundTestEnvironment::runUntilStopped(Music("C")));
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "A");
    EXPECT_EQ(SoundSystem::GetMusicQueue(), (Queue{"B"}));

    // Three lengths of the track later it still plays.
    for (int i = 0; i < 18; ++i)
        Pull(4096);
    EXPECT_TRUE(Playing("A"));
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "A");
    EXPECT_EQ(SoundSystem::GetMusicQueue(), (Queue{"B"}));
}

TEST_F(SoundSystemTest, WhileSuspendedTheQueueWaitsUntilResumed) {
    LoadThreeTracks();
    SoundSystem::ClearMusicQueue(true);
    SoundSystem::PlayMusic("C", false);
    SoundSystem::QueueMusic("A");
    ASSERT_TRUE(testsupport::SoundTestEnvironment::runUntilStopped(Music("C")));

    SoundSystem::SuspendAll();
    EXPECT_TRUE(SoundSystem::IsSuspended());
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "C");
    EXPECT_EQ(SoundSystem::GetMusicQueue(), (Queue{"A"}));

    SoundSystem::ResumeAll();
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "A");
    EXPECT_TRUE(Playing("A"));
}

TEST_F(SoundSystemTest, AFadeReachesItsTargetOnTheLastFrameAndThenSwitchesOff) {
    LoadThreeTracks();
    SoundSystem::PlayMusic("A", true);
    SoundSystem::FadeMusic(0, 4);
    const float expected[] = {75.0f, 50.0f, 25.0f, 0.0f, 0.0f};
    for (float volume : expected) {
        EXPECT_TRUE(SoundSystem::IsFading());
        SoundSystem::Update();
        EXPECT_FLOAT_EQ(SoundSystem::GetFadeVolume(), volume);
    }
    EXPECT_FALSE(SoundSystem::IsFading());
    EXPECT_EQ(VoiceVolume(Music("A")), dsnd::DSBVOLUME_MIN);

    // The next fade starts where this one ended; uneven steps still land on
    // the target.
    SoundSystem::FadeMusic(100, 3);
    SoundSystem::Update();
    EXPECT_NEAR(SoundSystem::GetFadeVolume(), 100.0f / 3.0f, 1e-4);
    SoundSystem::Update();
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetFadeVolume(), 100.0f);
    const int32_t faded = VoiceVolume(Music("A"));
    Music("A")->setVolume(100);
    EXPECT_EQ(faded, VoiceVolume(Music("A")));

    // Without current music the fade does not move.
    SoundSystem::FadeMusic(0, 2);
    SoundSystem::StopMusic("A");
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetFadeVolume(), 100.0f);
    EXPECT_TRUE(SoundSystem::IsFading());
}

TEST_F(SoundSystemTest, AStreamThatRefusesToPlayIsReloadedOnce) {
    LoadThreeTracks();
    SoundSystem::PlayMusic("A", true);
    // A paused stream refuses to play.
    KSound *refusing = Music("B");
    ASSERT_TRUE(refusing->playStream(true));
    refusing->setPaused(true);
    ASSERT_FALSE(refusing->playStream(true));

    EXPECT_TRUE(SoundSystem::PlayMusic("B", true));
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "B");
    EXPECT_TRUE(Playing("B"));
    EXPECT_FALSE(Playing("A"));
}

TEST_F(SoundSystemTest, AFailedReloadLeavesACurrentNameWithoutAStream) {
    LoadThreeTracks();
    SoundSystem::ClearMusicQueue(false);
    ASSERT_TRUE(Music("B")->playStream(true));
    Music("B")->setPaused(true);
    std::filesystem::remove(sound.dataFile("music/B.ogg"));

    EXPECT_FALSE(SoundSystem::PlayMusic("B", true));
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "B");
    EXPECT_EQ(SoundSystem::GetMusic("B"), nullptr);

    // Update counts it as ended and skips the fade.
    SoundSystem::FadeMusic(0, 1);
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetFadeVolume(), 100.0f);
    SoundSystem::QueueMusic("C");
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "C");
    EXPECT_TRUE(Playing("C"));
}

TEST_F(SoundSystemTest, ReleaseStopsTheMusicAndEmptiesStreamsAndSamples) {
    LoadThreeTracks();
    ASSERT_TRUE(sound.writeSample("sounds/bell.wav"));
    SoundSystem::LoadSample("sounds/bell.wav", 100, false, 1);
    SoundSystem::LoadSample("sounds/bell.wav", 100, false, 1);
    SoundSystem::PlayMusic("A", true);

    SoundSystem::Release();
    EXPECT_EQ(SoundSystem::GetCurrentMusic(), "");
    for (const char *name : {"A", "B", "C"})
        EXPECT_EQ(SoundSystem::GetMusic(name), nullptr);
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));
    // The file names went with the streams: nothing reloads.
    EXPECT_FALSE(SoundSystem::PlayMusic("A", true));
}

TEST_F(SoundSystemTest, UnloadMusicDropsTheStreamAndLoadingANameAgainReplacesIt) {
    LoadThreeTracks();
    SoundSystem::UnloadMusic("A");
    EXPECT_EQ(SoundSystem::GetMusic("A"), nullptr);
    EXPECT_FALSE(SoundSystem::PlayMusic("A", true));
    SoundSystem::UnloadMusic("A");

    // Loading a name again replaces its stream.
    SoundSystem::LoadMusic("B", "music/C.ogg");
    EXPECT_TRUE(SoundSystem::PlayMusic("B", true));
    EXPECT_TRUE(Playing("B"));
}

} // namespace
