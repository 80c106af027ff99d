// ViewBuilding's soundscape: a building's list read from the data in its
// order with its faulty lines left out, queued sounds in shuffled cycles
// with their gaps, incidental periods, silent incidentals, the stop and a
// new start, and a screen above pausing all but the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/platform/sound/KSound.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/panels/Interface.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

using buildingtest::BuildingTest;

class SoundScreen : public ViewBuilding {
public:
    explicit SoundScreen(const std::string &id) : ViewBuilding(nullptr, id, "SoundScreen") {
        SetMainInterface(new Interface(interfacesContainer, id, nullptr));
    }
};

// References held on the cached sample of the file.
int32_t References(const std::string &name) {
    KManagedSampleList *samples = SoundSystem::GetSampleList();
    for (KManagedSample *entry = samples ? samples->head : nullptr; entry;
         entry = static_cast<KManagedSample *>(entry->next))
        if (entry->name && std::string(entry->name).find(name) != std::string::npos) return entry->refCount;
    return 0;
}

class AmbienceTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        World();
        sound = std::make_unique<testsupport::SoundTestEnvironment>();
        SoundSystem::ResetState();
        SoundSystem::Init();
        for (const char *name : {"a", "b", "c", "bell", "never", "tick", "loop"})
            ASSERT_TRUE(sound->writeSample(std::string("sounds/ambient/") + name + ".wav"));
        screen = new SoundScreen("bldg_bank");
        screen->viewBelow = map;
        View::PushView(screen, false);
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        SoundSystem::ResetState();
        sound.reset();
        BuildingTest::TearDown();
    }
    static std::string File(const std::string &stem) { return "sounds/ambient/" + stem + ".wav"; }
    // The stems of the samples played since the last look.
    std::vector<std::string> Played() {
        std::vector<std::string> stems;
        for (const std::string &name : sound->played.take()) {
            const size_t slash = name.rfind('/');
            const size_t dot = name.rfind('.');
            stems.push_back(name.substr(slash + 1, dot - slash - 1));
        }
        return stems;
    }
    // Steps of the soundscape: for each play, its step number (from 1) and
    // stem.
    std::vector<std::pair<int, std::string>> Run(int steps) {
        std::vector<std::pair<int, std::string>> plays;
        for (int i = 1; i <= steps; ++i) {
            screen->UpdateAmbience();
            for (const std::string &stem : Played())
                plays.emplace_back(i, stem);
        }
        return plays;
    }

    std::unique_ptr<testsupport::SoundTestEnvironment> sound;
    SoundScreen *screen = nullptr;
};

// The file of a cached sample, or "(none)".
std::string FileOf(const KSound *sample) {
    KManagedSampleList *samples = SoundSystem::GetSampleList();
    for (KManagedSample *entry = samples ? samples->head : nullptr; entry;
         entry = static_cast<KManagedSample *>(entry->next))
        if (entry->sample == sample && entry->name) {
            const std::string name = entry->name;
            return name.substr(name.rfind('/') + 1);
        }
    return "(none)";
}

TEST_F(AmbienceTest, TheIdsListIsRegisteredInItsOrderWithoutItsFaultyLines) {
    const std::string list = R"(<data><ambience name="bldg_test">)"
                             R"(<loop file="sounds/ambient/loop.wav"/>)"
                             R"(<queue file="sounds/ambient/b.wav"/>)"
                             R"(<echo file="sounds/ambient/never.wav"/>)"
                             R"(<incidental key="BELL" file="sounds/ambient/bell.wav"/>)"
                             R"(<queue/>)"
                             R"(<incidental file="sounds/ambient/never.wav"/>)"
                             R"(<incidental key="TICK" file="sounds/ambient/tick.wav" minimum="5" maximum="9"/>)"
                             R"(<queue file="sounds/ambient/a.wav"/>)"
                             R"(</ambience></data>)";
    XMLData parsed;
    ASSERT_TRUE(parsed.LoadFromMemory(list.data(), list.size(), false, "list.xml"));
    ASSERT_NE(parsed.GetChild("ambience"), nullptr);
    ASSERT_NE(data.GetChild("scenes"), nullptr);
    data.GetChild("scenes")->AddCopyOf(parsed.GetChild("ambience"));

    screen->initAmbience("bldg_test");
    ASSERT_EQ(FileOf(screen->ambienceLoop), "loop.wav");
    EXPECT_TRUE(screen->ambienceLoop->isPlaying());
    std::vector<std::string> queue;
    for (const KSound *sample : screen->ambienceQueue)
        queue.push_back(FileOf(sample));
    EXPECT_EQ(queue, (std::vector<std::string>{"b.wav", "a.wav"}));
    ASSERT_EQ(screen->incidentalSounds.size(), 2u);
    const IncidentalSound &bell = screen->incidentalSounds["BELL"];
    EXPECT_EQ(FileOf(bell.sample), "bell.wav");
    EXPECT_EQ(bell.minimum, ViewBuilding::kIncidentalMin);
    EXPECT_EQ(bell.maximum, ViewBuilding::kIncidentalMax);
    const IncidentalSound &tick = screen->incidentalSounds["TICK"];
    EXPECT_EQ(FileOf(tick.sample), "tick.wav");
    EXPECT_EQ(tick.minimum, 5);
    EXPECT_EQ(tick.maximum, 9);
    EXPECT_EQ(References("never.wav"), 0);

    // An id without a list adds nothing.
    screen->StopAmbience();
    std::vector<AmbienceEntry> entries;
    EXPECT_FALSE(ViewBuilding::ReadAmbience("bldg_none", entries));
    screen->initAmbience("bldg_none");
    EXPECT_EQ(screen->ambienceLoop, nullptr);
    EXPECT_TRUE(screen->ambienceQueue.empty());
    EXPECT_TRUE(Run(400).empty());
}

TEST_F(AmbienceTest, QueuedSoundsPlayInShuffledCyclesWithTheirGaps) {
    for (const char *stem : {"a", "b", "c"})
        screen->initAmbienceQueue(File(stem));
    const auto plays = Run(12 * 300);
    ASSERT_GE(plays.size(), 12u);
    EXPECT_GE(plays[0].first, 101);
    EXPECT_LE(plays[0].first, 300);
    for (size_t i = 1; i < plays.size(); ++i) {
        EXPECT_GE(plays[i].first - plays[i - 1].first, 101) << i;
        EXPECT_LE(plays[i].first - plays[i - 1].first, 300) << i;
    }
    for (size_t cycle = 0; cycle + 3 <= plays.size(); cycle += 3) {
        std::vector<std::string> stems = {plays[cycle].second, plays[cycle + 1].second,
                                          plays[cycle + 2].second};
        std::sort(stems.begin(), stems.end());
        EXPECT_EQ(stems, (std::vector<std::string>{"a", "b", "c"})) << "cycle from play " << cycle;
    }
}

TEST_F(AmbienceTest, IncidentalsRecurOnTheirOwnPeriods) {
    screen->initAmbienceIncidental("bell", File("bell"), 750, 1500);
    screen->initAmbienceIncidental("never", File("never"), 10, 0);
    screen->initAmbienceIncidental("tick", File("tick"), 5, 5);
    std::vector<int> bells;
    std::vector<int> ticks;
    for (const auto &play : Run(9000)) {
        ASSERT_NE(play.second, "never");
        (play.second == "bell" ? bells : ticks).push_back(play.first);
    }
    ASSERT_GE(bells.size(), 5u);
    int previous = 0;
    for (int at : bells) {
        EXPECT_GE(at - previous, 751);
        EXPECT_LE(at - previous, 1500);
        previous = at;
    }
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0], 6);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - ticks[i - 1], 6);
}

TEST_F(AmbienceTest, AfterTheStopNothingPlaysAndEveryReferenceIsBack) {
    screen->initAmbienceLoop(File("loop"));
    EXPECT_TRUE(screen->ambienceLoop->isPlaying());
    screen->initAmbienceQueue(File("a"));
    screen->initAmbienceIncidental("tick", File("tick"), 2, 2);
    // The same key again keeps one reference.
    screen->initAmbienceIncidental("tick", File("tick"), 3, 3);
    EXPECT_EQ(References("tick.wav"), 1);
    EXPECT_EQ(References("loop.wav"), 1);
    Run(400);
    screen->StopAmbience();
    EXPECT_EQ(screen->ambienceLoop, nullptr);
    EXPECT_EQ(screen->incidentalSounds["tick"].sample, nullptr);
    EXPECT_TRUE(screen->ambienceQueue.empty());
    for (const char *name : {"tick.wav", "loop.wav", "a.wav"})
        EXPECT_EQ(References(name), 0) << name;
    EXPECT_TRUE(Run(400).empty());

    // Registering again starts a new soundscape.
    screen->initAmbienceQueue(File("b"));
    const auto plays = Run(400);
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays[0].second, "b");
}

TEST_F(AmbienceTest, AScreenAboveKeepsTheLoopButPausesTheRest) {
    screen->initAmbienceLoop(File("loop"));
    screen->initAmbienceQueue(File("a"));
    screen->initAmbienceIncidental("tick", File("tick"), 2, 2);
    auto *cover = new View("ViewChat");
    View::PushView(cover, false);
    for (int i = 0; i < 400; ++i)
        View::UpdateViewStack();
    EXPECT_TRUE(screen->ambienceLoop->isPlaying());
    EXPECT_EQ(Played(), std::vector<std::string>{"loop"});

    cover->closeCount = 1;
    View::UpdateViewStack();
    ASSERT_EQ(View::GetTopView(), screen);
    std::vector<std::string> heard;
    for (int i = 0; i < 400; ++i) {
        View::UpdateViewStack();
        for (const std::string &stem : Played())
            heard.push_back(stem);
    }
    EXPECT_NE(std::find(heard.begin(), heard.end(), "tick"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "a"), heard.end());
}

} // namespace
