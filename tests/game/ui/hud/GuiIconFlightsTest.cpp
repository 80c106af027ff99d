// GuiChallengeUpdateAnimation and GuiTrophyAnimation: the centre point and
// how each keeps out of the other's way, the stars and the in-flight flag at
// the landing, the menu bar's hint, and deletion in mid-flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiChallengeUpdateAnimation.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTrophyAnimation.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/game/ui/hud/NotifyFixture.h"

namespace {

const std::string kIconFlightsRollover = "sounds/sfx/sfxbuildingrollover.ogg";

class GuiIconFlightsTest : public hudtest::NotifyTest {
protected:
    void SetUp() override {
        NotifyTest::SetUp();
        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxBuildingRollover.wav"));
        for (const char *name : {"alertChallenge", "alertTrophy"})
            for (int frame : {0, 1})
                ASSERT_TRUE(guitest::WritePng(
                    sound.dataFile(std::string("images/alerts/") + name + std::to_string(frame) + ".png"), 40,
                    60, 0xffffffffu));
        BasicAnimation::CreateBiases();
        savedWidescreen = g_widescreen;
        g_widescreen = false;
        menuBar = new GuiMenuBar(layer, nullptr);
        menuBar->setPosition(300.0f, 10.0f);
        for (const char *name : {"BTN_PROGRESS", "BTN_TROPHIES"}) {
            auto *button = new KUIElement(menuBar);
            button->setSize(50.0f, 30.0f);
            menuBar->elements[name] = button;
        }
        menuBar->elements["BTN_PROGRESS"]->setPosition(100.0f, 5.0f);
        menuBar->elements["BTN_TROPHIES"]->setPosition(200.0f, 5.0f);
        g_menuBar = menuBar;
        sidebar = new GuiSidebar(layer);
        g_sidebar = sidebar;
        sound.played.take();
    }
    void TearDown() override {
        delete sidebar;
        BasicAnimation::ReleaseAnimations();
        g_menuBar = nullptr;
        g_widescreen = savedWidescreen;
        NotifyTest::TearDown();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            BasicAnimation::UpdateAnimations();
    }
    // The large stars that left their idle place.
    static int Bursts() {
        int found = 0;
        for (GuiStars *stars : GuiStars::GetPool(9))
            if (stars->getX() != 2048.0f) ++found;
        return found;
    }

    GuiMenuBar *menuBar = nullptr;
    GuiSidebar *sidebar = nullptr;
    bool savedWidescreen = false;
};

TEST_F(GuiIconFlightsTest, EachFlightAimsLowerWhileTheOtherIsInFlight) {
    g_widescreen = true;
    sidebar->OnChallengeUpdateFlyaway(nullptr);
    GuiChallengeUpdateAnimation *challenge = sidebar->challengeAnimation;
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->homeX, 400.0f);
    EXPECT_EQ(challenge->homeY, 15.0f);
    EXPECT_EQ(challenge->icon->getX(), 400.0f);
    EXPECT_TRUE(challenge->inFlight);
    Frames(9);
    EXPECT_EQ(challenge->icon->getX(), 780.0f);
    EXPECT_EQ(challenge->icon->getY(), 370.0f);

    sidebar->OnTrophyFlyaway(nullptr);
    GuiTrophyAnimation *trophy = sidebar->trophyAnimation;
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->homeX, 500.0f);
    Frames(9);
    EXPECT_EQ(trophy->icon->getY(), 510.0f);

    // A new challenge flight while the trophy flies aims lower too.
    g_widescreen = false;
    sidebar->OnChallengeUpdateFlyaway(nullptr);
    Frames(9);
    EXPECT_EQ(sidebar->challengeAnimation->icon->getX(), 580.0f);
    EXPECT_EQ(sidebar->challengeAnimation->icon->getY(), 510.0f);
}

TEST_F(GuiIconFlightsTest, TheLandingBurstsStarsOnlyWithEffectsAndAlwaysEndsTheFlight) {
    for (bool effects : {true, false}) {
        SetEffects(effects);
        menuBar->hintCounter = 50;
        const int before = Bursts();
        auto *challenge = new GuiChallengeUpdateAnimation(layer);
        EXPECT_EQ(sound.played.take(), std::vector<std::string>{kIconFlightsRollover});
        Frames(39);
        EXPECT_EQ(sound.played.take(), std::vector<std::string>{kIconFlightsRollover});
        EXPECT_TRUE(challenge->inFlight);
        EXPECT_EQ(Bursts(), before);
        Frames(9);
        EXPECT_FALSE(challenge->inFlight);
        EXPECT_EQ(Bursts(), before + (effects ? 1 : 0));
        EXPECT_EQ(menuBar->hintCounter, 0);
        EXPECT_TRUE(sound.played.take().empty());
        Frames(4);
        EXPECT_EQ(challenge->icon->alpha, 0.0f);
        delete challenge;
        Frames(40);
    }
}

TEST_F(GuiIconFlightsTest, ATrophyLandingLeavesTheChallengeFlightAlone) {
    auto *challenge = new GuiChallengeUpdateAnimation(layer);
    Frames(20);
    auto *trophy = new GuiTrophyAnimation(layer);
    menuBar->hintCounter = 50;
    Frames(28);
    EXPECT_FALSE(challenge->inFlight);
    EXPECT_TRUE(trophy->inFlight);
    Frames(20);
    EXPECT_FALSE(trophy->inFlight);
    EXPECT_EQ(menuBar->hintCounter, 0);
    delete challenge;
    delete trophy;
}

TEST_F(GuiIconFlightsTest, ASecondFlightDeletesTheFirstWithItsTweensAndListeners) {
    sidebar->OnChallengeUpdateFlyaway(nullptr);
    Frames(20);
    sidebar->OnChallengeUpdateFlyaway(nullptr);
    Frames(1);
    // Only the new flight's rise and growth are left.
    EXPECT_EQ(BasicAnimation::CountAnimations(), 2u);
    Frames(60);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    EXPECT_FALSE(sidebar->challengeAnimation->inFlight);

    // Without a menu bar the flight stays at the screen's centre.
    g_menuBar = nullptr;
    GuiTrophyAnimation lone(layer);
    EXPECT_EQ(lone.homeX, 600.0f);
    EXPECT_EQ(lone.homeY, 450.0f);
    g_menuBar = menuBar;
}

} // namespace
