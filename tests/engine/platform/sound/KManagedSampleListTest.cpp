#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

struct LoadCall {
    std::string path;
    int32_t volume;
    bool looping;
    int32_t voices;
};

std::vector<LoadCall> loads;
int soundsDeleted = 0;

// The real sound (on the test main's hand-pulled device), with every load and
// deletion recorded.
class RecordingSound : public KSound {
public:
    ~RecordingSound() override { ++soundsDeleted; }
    bool loadSample(const char *path, int32_t sampleVolume, bool loop, int32_t voicesWanted) override {
        loads.push_back({path, sampleVolume, loop, voicesWanted});
        return KSound::loadSample(path, sampleVolume, loop, voicesWanted);
    }
};

KSound *makeRecordingSound() {
    return new RecordingSound();
}
KSound *makeNothing() {
    return nullptr;
}

class TestSampleList : public KManagedSampleList {
public:
    ~TestSampleList() { releaseAll(); }
    KManagedSample *entryFor(const char *fileName) {
        makeKey(fileName);
        return static_cast<KManagedSample *>(nameTable.find(keyBuffer));
    }
};

class KManagedSampleListTest : public ::testing::Test {
protected:
    void SetUp() override {
        loads.clear();
        soundsDeleted = 0;
        KManagedSampleList::sampleFactory = makeRecordingSound;
        std::filesystem::create_directory(dir.file("Sounds"));
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
    }
    void TearDown() override {
        KManagedSampleList::sampleFactory = nullptr;
        KMiscTools::setDataPath(savedDataPath.c_str());
    }
    // A small, valid sound file of the type its name says, made in the
    // program folder; its data name.
    std::string sound(const std::string &name) {
        static const soundtest::Bytes ogg = soundtest::oggVorbis(1, 22050, 2000);
        static const soundtest::Bytes wav = soundtest::simpleWav(1, 22050, 16, soundtest::pcm16({1, 2, 3, 4}));
        EXPECT_TRUE(soundtest::writeBytes(dir.file("Sounds/" + name), KSound::getFileType(name.c_str()) == 1 ? ogg : wav));
        return "Sounds/" + name;
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
    TestSampleList cache;
};

TEST_F(KManagedSampleListTest, NamesThatDifferOnlyInCaseShareOneSample) {
    std::string asked = sound("Click.OGG");
    KSound *first = cache.getSample(asked.c_str(), 70, true, 3);
    ASSERT_NE(first, nullptr);
    std::string lower = "sounds/click.ogg";
    KSound *second = cache.getSample(lower.c_str(), 10, false, 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(cache.count, 1);
    ASSERT_NE(cache.entryFor(asked.c_str()), nullptr);
    EXPECT_EQ(cache.entryFor(asked.c_str())->refCount, 2);
    EXPECT_STREQ(cache.head->name, lower.c_str());
    // Loaded once, under the name as given, with the parameters unchanged.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, dir.file(asked));
    EXPECT_EQ(loads[0].volume, 70);
    EXPECT_TRUE(loads[0].looping);
    EXPECT_EQ(loads[0].voices, 3);
}

TEST_F(KManagedSampleListTest, AMissingFileFallsBackToItsTwinUnderTheNameAsked) {
    struct Case {
        const char *asked;
        const char *present; // null: nothing on disk
        std::vector<std::string> tried;
        bool found;
    } cases[] = {
        {"Beep.ogg", "Beep.wav", {"Beep.ogg", "Beep.wav"}, true},
        {"Boop.WAV", "Boop.ogg", {"Boop.WAV", "Boop.ogg"}, true},
        {"Gone.ogg", nullptr, {"Gone.ogg", "Gone.wav"}, false},
        {"Tune.mp3", "Tune.ogg", {"Tune.mp3"}, false},
        {"NoExtension", "NoExtension.ogg", {"NoExtension"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        loads.clear();
        soundsDeleted = 0;
        if (c.present) sound(c.present);
        std::string asked = std::string("Sounds/") + c.asked;
        KSound *sample = cache.getSample(asked.c_str(), 100, false, 1);
        EXPECT_EQ(sample != nullptr, c.found);
        ASSERT_EQ(loads.size(), c.tried.size());
        for (size_t i = 0; i < loads.size(); ++i)
            EXPECT_EQ(loads[i].path, dir.file("Sounds/" + c.tried[i]));
        if (c.found) {
            ASSERT_NE(cache.entryFor(asked.c_str()), nullptr);
            EXPECT_EQ(cache.entryFor(asked.c_str())->sample, sample);
        } else {
            EXPECT_EQ(cache.entryFor(asked.c_str()), nullptr);
            EXPECT_EQ(soundsDeleted, 1);
        }
    }
    EXPECT_EQ(cache.count, 2);
}

TEST_F(KManagedSampleListTest, NoSampleWithoutAFactory) {
    std::string path = sound("Click.ogg");
    KManagedSampleList::sampleFactory = nullptr;
    EXPECT_EQ(cache.getSample(path.c_str(), 100, false, 1), nullptr);
    KManagedSampleList::sampleFactory = makeNothing;
    EXPECT_EQ(cache.getSample(path.c_str(), 100, false, 1), nullptr);
    EXPECT_EQ(cache.count, 0);
}

TEST_F(KManagedSampleListTest, ReleasingCountsDownAndDeletesAtZero) {
    std::string path = sound("Click.ogg");
    KSound *sample = cache.getSample(path.c_str(), 100, false, 1);
    ASSERT_NE(sample, nullptr);
    cache.releaseSample(sample);
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(cache.entryFor(path.c_str()), nullptr);
    EXPECT_EQ(soundsDeleted, 1);
    cache.releaseSample(sample); // a second release finds nothing
    cache.releaseSampleByName(path.c_str());
    EXPECT_EQ(soundsDeleted, 1);

    // By name, in any case, one reference at a time.
    sample = cache.getSample(path.c_str(), 100, false, 1);
    cache.getSample(path.c_str(), 100, false, 1);
    std::string upper = path.substr(0, path.size() - 9) + "CLICK.OGG";
    cache.releaseSampleByName(upper.c_str());
    EXPECT_EQ(cache.count, 1);
    EXPECT_EQ(soundsDeleted, 1);
    cache.releaseSampleByName(upper.c_str());
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(soundsDeleted, 2);
}

TEST_F(KManagedSampleListTest, ReleaseAllDeletesEveryEntryWhateverItsCount) {
    std::string a = sound("a.ogg");
    std::string b = sound("b.wav");
    cache.getSample(a.c_str(), 100, false, 1);
    cache.getSample(a.c_str(), 100, false, 1);
    cache.getSample(b.c_str(), 100, false, 1);
    cache.releaseAll();
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(cache.head, nullptr);
    EXPECT_EQ(cache.entryFor(a.c_str()), nullptr);
    EXPECT_EQ(soundsDeleted, 2);
    // The cache works again afterwards.
    EXPECT_NE(cache.getSample(a.c_str(), 100, false, 1), nullptr);
}

TEST_F(KManagedSampleListTest, TheRegisteredFactoryMakesSoundsThatLoadRealSoundFiles) {
    KManagedSampleList::sampleFactory = nullptr;
    KSound::registerSampleFactory();
    std::string path = sound("Click.ogg");
    EXPECT_NE(cache.getSample(path.c_str(), 100, false, 1), nullptr);
    EXPECT_EQ(cache.getSample("Sounds/none.ogg", 100, false, 1), nullptr);
    // A file that is there but is no sound does not load either.
    ASSERT_TRUE(testsupport::writeFile(dir.file("Sounds/broken.wav"), "RIFF"));
    EXPECT_EQ(cache.getSample("Sounds/broken.wav", 100, false, 1), nullptr);
}

TEST_F(KManagedSampleListTest, NamesThatWouldLeaveTheDataAreRefused) {
    std::string outside = dir.file("outside.ogg");
    ASSERT_TRUE(testsupport::writeFile(outside, "RIFF"));
    std::filesystem::create_directory(dir.file("data"));
    KMiscTools::setDataPath(dir.file("data").c_str());
    for (const std::string &name :
         {outside, std::string("../outside.ogg"), std::string("Sounds/../../outside.ogg"),
          std::string("C:\\outside.ogg")}) {
        loads.clear();
        EXPECT_EQ(cache.getSample(name.c_str(), 100, false, 1), nullptr) << name;
        EXPECT_TRUE(loads.empty()) << name;
    }
    EXPECT_EQ(cache.count, 0);
}

} // namespace
