#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/ui/KUIElement.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/hud/GuiStars.h"
#include "tests/game/ui/hud/StarsFixture.h"

namespace {

const std::string kLargeBang = "sounds/sfx/fireworkslarge.ogg";
const std::string kSmallBang = "sounds/sfx/sfxbonusexplgeneric.ogg";

// The flags have types of their own: a call with the flags swapped, or with
// plain bools, does not compile.
static_assert(!std::is_constructible_v<GuiFireworks, KUIElement *, FireworksStart, int32_t, int32_t, int32_t,
                                       int32_t, int32_t, int32_t, FireworksSize>);
static_assert(!std::is_constructible_v<GuiFireworks, KUIElement *, bool, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t, bool>);

// References held on the cached sample of the file (lower-case name).
int32_t References(const std::string &name) {
    KManagedSampleList *samples = SoundSystem::GetSampleList();
    for (KManagedSample *entry = samples ? samples->head : nullptr; entry;
         entry = static_cast<KManagedSample *>(entry->next))
        if (entry->name == name) return entry->refCount;
    return 0;
}

class GuiFireworksTest : public hudtest::StarsTest {
protected:
    void SetUp() override {
        StarsTest::SetUp();
        ASSERT_TRUE(sound.writeSample("sounds/sfx/fireworksLarge.wav"));
        for (const char *name : {"STARS_LARGE", "STARS_SMALL"}) {
            const std::string text = std::string("<") + name +
                                     "><sprite name=\"star\">"
                                     "<file>images/fx/star0.png</file></sprite></" +
                                     name + ">";
            XMLData &node = templates.emplace_back();
            ASSERT_TRUE(node.LoadFromMemory(text.data(), text.size(), false, name));
        }
        GuiFactory::TemplateTable["STARS_LARGE"] = &templates[0];
        GuiFactory::TemplateTable["STARS_SMALL"] = &templates[1];
        screen = new KUIElement(layer);
        screen->setPosition(200.0f, 100.0f);
        KUIElement::updateAll();
    }
    void TearDown() override {
        GuiFactory::TemplateTable.clear();
        StarsTest::TearDown();
    }

    // The frames (0 = construction) on which a bang was heard, over frames.
    std::vector<int> BangFrames(const std::string &bang, int frames) {
        std::vector<int> heard;
        for (int frame = 0; frame <= frames; frame++) {
            if (frame > 0) Frame();
            for (const std::string &name : sound.played.take())
                if (name == bang) heard.push_back(frame);
        }
        return heard;
    }

    std::deque<XMLData> templates;
    KUIElement *screen = nullptr;
};

TEST_F(GuiFireworksTest, BurstsComeIntervalFramesApartThenStop) {
    struct Case {
        int32_t count;
        FireworksStart start;
        std::vector<int> frames;
    };
    for (const Case &c :
         {Case{3, FireworksStart::AtOnce, {0, 4, 8}}, Case{3, FireworksStart::AfterInterval, {4, 8, 12}},
          Case{1, FireworksStart::AtOnce, {0}}}) {
        auto *fireworks =
            new GuiFireworks(screen, FireworksSize::Large, c.count, 300, 200, 600, 400, 4, c.start);
        EXPECT_EQ(BangFrames(kLargeBang, 20), c.frames) << c.count;
        EXPECT_EQ(fireworks->GetRemaining(), 0);
        delete fireworks;
    }
}

TEST_F(GuiFireworksTest, EachBurstGoesOffInTheAreaFromTheParentsOrigin) {
    auto *large =
        new GuiFireworks(screen, FireworksSize::Large, 1, 300, 200, 600, 400, 10, FireworksStart::AtOnce);
    GuiStars *burst = GuiStars::GetPool(11)[0];
    EXPECT_FALSE(burst->IsDone());
    EXPECT_EQ(burst->GetStars().size(), 25u);
    EXPECT_GE(burst->getX(), 500.0f);
    EXPECT_LE(burst->getX(), 800.0f);
    EXPECT_GE(burst->getY(), 300.0f);
    EXPECT_LE(burst->getY(), 500.0f);
    EXPECT_EQ(References(kLargeBang), 1);
    delete large;
    EXPECT_EQ(References(kLargeBang), 0);

    // Small fireworks: type 12 with the generic bang, which the pool also holds.
    auto *small = new GuiFireworks(screen, FireworksSize::Small, 1, 0, 0, 0, 0, 10, FireworksStart::AtOnce);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kSmallBang});
    burst = GuiStars::GetPool(12)[0];
    EXPECT_EQ(burst->GetStars().size(), 15u);
    EXPECT_EQ(burst->getX(), 200.0f);
    EXPECT_EQ(burst->getY(), 100.0f);
    EXPECT_EQ(References(kSmallBang), 2);
    delete small;
    EXPECT_EQ(References(kSmallBang), 1);
    Frame();
    EXPECT_TRUE(sound.played.take().empty()) << "types 11 and 12 have no sound of their own";
}

TEST_F(GuiFireworksTest, WithoutTheirTemplateTheBurstsAreSkippedButTheBangsPlay) {
    GuiFactory::TemplateTable.clear();
    auto *fireworks =
        new GuiFireworks(screen, FireworksSize::Large, 2, 0, 0, 10, 10, 1, FireworksStart::AtOnce);
    EXPECT_EQ(BangFrames(kLargeBang, 3), (std::vector<int>{0, 1}));
    EXPECT_TRUE(GuiStars::GetPool(11)[0]->IsDone());
    delete fireworks;
}

} // namespace
