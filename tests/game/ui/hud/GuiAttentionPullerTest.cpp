// GuiAttentionPuller: the flight from start to target, its end measured with
// the clock, the sparkles and the final burst with effects on, the whoosh
// alone with them off, and the burst's place on a letterboxed screen.
#include "game/ui/hud/GuiAttentionPuller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiTrail.h"
#include "tests/game/ui/hud/NotifyFixture.h"

namespace {

const std::string kWhoosh = "sounds/sfx/sfxbonusflygeneric.ogg";
const std::string kBurstSound = "sounds/sfx/sfxbonusexpltime.ogg";

class GuiAttentionPullerTest : public hudtest::NotifyTest {
protected:
    void SetUp() override {
        NotifyTest::SetUp();
        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxBonusFlyGeneric.wav"));
        const std::string star = "<file>images/fx/star0.png</file>";
        const std::string text = R"(<template name="ATTENTION_ENERGY" type="1">)"
                                 R"(<sprite name="SPR_FOR_MOVING">)" +
                                 star +
                                 "</sprite>"
                                 R"(<sprite name="SPR_FOR_END">)" +
                                 star +
                                 "</sprite>"
                                 R"(<sprite name="SPR_SPARKLE">)" +
                                 star + "</sprite></template>";
        ASSERT_TRUE(puller.LoadFromMemory(text.data(), text.size(), false, "puller.xml"));
    }
    void TearDown() override {
        Orvanta2::fullscreenFlag = false;
        Orvanta2::placement = ScreenPlacement{};
        NotifyTest::TearDown();
    }
    // One frame: the clock moves on by the frame's time, then the UI update.
    void Step() {
        clockNow += 33;
        Frame();
    }
    // The bursts of the template's type that left their idle place.
    static std::vector<KUIElement *> Bursts() {
        std::vector<KUIElement *> found;
        for (GuiStars *stars : GuiStars::GetPool(1))
            if (stars->getX() != 2048.0f) found.push_back(stars);
        return found;
    }

    XMLData puller;
};

TEST_F(GuiAttentionPullerTest, WithEffectsTheSparklesFollowAndTheStarsBurstAtTheTarget) {
    sound.played.take();
    auto *made = new GuiAttentionPuller(&puller, layer, 600, 450, 240, 232, 0, 800);
    EXPECT_STREQ(made->getName(), "ATTENTION_ENERGY");
    EXPECT_EQ(made->getX(), 0.0f);
    EXPECT_EQ(made->getWidth(), 1.0f);
    EXPECT_EQ(made->GetCreationTime(), static_cast<uint32_t>(clockNow));
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kWhoosh});
    GuiTrail *trail = made->GetTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->countdown, 0);
    EXPECT_EQ(trail->spawnLeft, 15.0f);
    EXPECT_EQ(trail->vyMax, 5.0f);
    EXPECT_EQ(trail->maxCount, 10);

    const int32_t start = clockNow;
    Step();
    Step();
    EXPECT_LT(made->GetSprite()->getX(), 600.0f);
    // The trail takes the sprite's place as each frame begins.
    EXPECT_LT(trail->getX(), 600.0f);
    EXPECT_NEAR(trail->getX(), made->GetSprite()->getX(), 5.0f);
    EXPECT_NEAR(trail->getY(), made->GetSprite()->getY(), 5.0f);
    while (clockNow - start <= 800) {
        EXPECT_TRUE(made->IsFlying());
        EXPECT_TRUE(Bursts().empty());
        Step();
    }
    // The first frame past 800 ms ends the flight.
    EXPECT_FALSE(made->IsFlying());
    EXPECT_FALSE(made->GetSprite()->visible);
    EXPECT_EQ(trail->countdown, -1);
    const std::vector<KUIElement *> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getX(), 240.0f);
    EXPECT_EQ(bursts[0]->getY(), 232.0f);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kBurstSound});
    // No second arrival: the sprite stays hidden and the list of bursts the same.
    EXPECT_EQ(Bursts().size(), 1u);
    delete made;
}

TEST_F(GuiAttentionPullerTest, WithoutEffectsOnlyTheWhooshPlays) {
    SetEffects(false);
    sound.played.take();
    auto *made = new GuiAttentionPuller(&puller, layer, 600, 450, 240, 232, 0, 300);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kWhoosh});
    EXPECT_EQ(made->GetTrail(), nullptr);
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_FALSE(made->IsFlying());
    EXPECT_FALSE(made->GetSprite()->visible);
    EXPECT_TRUE(Bursts().empty());
    EXPECT_TRUE(sound.played.take().empty());
    delete made;
}

TEST_F(GuiAttentionPullerTest, OnALetterboxedScreenTheBurstLandsWhereTheTargetShows) {
    // 1920 x 1080 showing a 1200 x 900 screen: scale 1.2, bars 240 wide.
    Orvanta2::fullscreenFlag = true;
    Orvanta2::placement.offsetX = 240.0f;
    Orvanta2::placement.scale = 1.2f;
    layer->setPosition(240.0f, 0.0f);
    layer->setScale(1.2f);
    auto *made = new GuiAttentionPuller(&puller, layer, 600, 450, 100, 200, 0, 100);
    for (int i = 0; i < 5; ++i)
        Step();
    const std::vector<KUIElement *> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    // Whole units: the conversion truncates each step.
    EXPECT_NEAR(bursts[0]->getX(), 100.0f, 1.0f);
    EXPECT_NEAR(bursts[0]->getY(), 200.0f, 1.0f);
    delete made;
}

} // namespace
