// GuiICPAnimation: the top point on both screen widths, the 52 frames of
// the flight, the sound at the start and at the end of the hold, the idle
// widget of another trait, and deletion in mid-flight.
#include "game/ui/hud/GuiICPAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiSidebar.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/game/ui/hud/NotifyFixture.h"

namespace {

const std::string kRollover = "sounds/sfx/sfxbuildingrollover.ogg";

class GuiICPAnimationTest : public hudtest::NotifyTest {
protected:
    void SetUp() override {
        NotifyTest::SetUp();
        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxBuildingRollover.wav"));
        for (const char *name : {"intelligence", "charisma", "practicality"})
            ASSERT_TRUE(guitest::WritePng(sound.dataFile(std::string("images/icons/icons_") + name + ".png"),
                                          40, 40, 0xffffffffu));
        BasicAnimation::CreateBiases();
        savedWidescreen = g_widescreen;
        g_widescreen = false;
        sidebar = new GuiSidebar(layer);
        sidebar->setPosition(0.0f, 100.0f);
        sidebar->charmButton = new GuiButton(sidebar);
        sidebar->charmButton->setPosition(230.0f, 700.0f);
        g_sidebar = sidebar;
        sound.played.take();
    }
    void TearDown() override {
        BasicAnimation::ReleaseAnimations();
        g_sidebar = nullptr;
        g_widescreen = savedWidescreen;
        NotifyTest::TearDown();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            BasicAnimation::UpdateAnimations();
    }

    GuiSidebar *sidebar = nullptr;
    bool savedWidescreen = false;
};

TEST_F(GuiICPAnimationTest, TheIconRisesToTheTopPointOfTheScreenWidth) {
    for (bool wide : {false, true}) {
        g_widescreen = wide;
        GuiICPAnimation animation(layer, "charisma");
        GuiSprite *icon = animation.GetIcon();
        EXPECT_EQ(animation.homeX, 230.0f);
        EXPECT_EQ(animation.homeY, 800.0f);
        EXPECT_EQ(icon->getX(), 230.0f);
        EXPECT_EQ(animation.getWidth(), 40.0f);
        Frames(9);
        EXPECT_EQ(icon->getX(), wide ? 780.0f : 580.0f);
        EXPECT_EQ(icon->getY(), 130.0f);
        EXPECT_FLOAT_EQ(icon->scaleX, 5.0f);
    }
}

TEST_F(GuiICPAnimationTest, TheFlightLastsFiftyTwoFramesAndSoundsAtTheStartAndAfterTheHold) {
    GuiICPAnimation animation(layer, "charisma");
    GuiSprite *icon = animation.GetIcon();
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kRollover});
    Frames(15);
    EXPECT_FLOAT_EQ(icon->scaleX, 2.0f);
    Frames(23);
    EXPECT_TRUE(sound.played.take().empty());
    Frames(1);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kRollover});
    Frames(9);
    EXPECT_EQ(icon->getX(), 230.0f);
    EXPECT_EQ(icon->getY(), 800.0f);
    EXPECT_FLOAT_EQ(icon->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(icon->rotation, 359.0f);
    Frames(3);
    EXPECT_GT(icon->alpha, 0.0f);
    Frames(1);
    EXPECT_EQ(icon->alpha, 0.0f);
    Frames(1);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    EXPECT_TRUE(sound.played.take().empty());

    // The end of another widget's hold is not this one's.
    GuiICPAnimation other(layer, "happiness");
    EventHandler::TriggerEvents(new EEventElement("EVENT_ICP_ANIM_ZOOMED", &other));
    EXPECT_TRUE(sound.played.take().empty());
}

// The flight picture, five times the home picture, is drawn at a fifth at
// home and never above its own size; its element stands further up and left
// so that the picture shows where the home picture would.
TEST_F(GuiICPAnimationTest, AFlightPictureFiveTimesLargerIsDrawnAtAFifthWhereTheHomePictureWouldShow) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/icons/flight_charisma.png"), 200, 200, 0xffffffffu));
    GuiICPAnimation animation(layer, "charisma");
    GuiSprite *icon = animation.GetIcon();
    ASSERT_EQ(icon->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(icon->scaleX, 0.2f);
    EXPECT_EQ(icon->getX(), 230.0f - 80.0f);
    EXPECT_EQ(icon->getY(), 800.0f - 80.0f);
    float largest = 0.0f;
    for (int frame = 0; frame < 9; ++frame) {
        Frames(1);
        largest = std::max(largest, icon->scaleX);
    }
    EXPECT_FLOAT_EQ(largest, 1.0f);
    // Centred as before; the top where the home-sized picture's swell
    // reached (130 + 20 - 100).
    EXPECT_EQ(icon->getX(), 580.0f - 80.0f);
    EXPECT_EQ(icon->getY(), 50.0f);
    Frames(6 + 24 + 9);
    EXPECT_FLOAT_EQ(icon->scaleX, 0.2f);
    EXPECT_EQ(icon->getX(), 150.0f);
    EXPECT_EQ(icon->getY(), 720.0f);
}

TEST_F(GuiICPAnimationTest, AnotherTraitOrAMissingButtonLeavesAStillSilentWidget) {
    for (const char *trait : {"happiness", "intelligence"}) {
        GuiICPAnimation animation(layer, trait);
        EXPECT_EQ(animation.GetTrait(), "");
        EXPECT_EQ(animation.GetIcon()->GetFrameCount(), 0);
        EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
        EXPECT_TRUE(sound.played.take().empty());
    }
}

TEST_F(GuiICPAnimationTest, DeletedMidFlightItsTweensAndListenerGo) {
    auto *animation = new GuiICPAnimation(layer, "charisma");
    Frames(12);
    delete animation;
    Frames(2);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    EventHandler::TriggerEvents(new EEventElement("EVENT_ICP_ANIM_ZOOMED", nullptr));
}

} // namespace
