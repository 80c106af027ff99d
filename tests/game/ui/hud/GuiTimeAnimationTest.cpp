// GuiTimeAnimation: the line levels, the timeline with its three events,
// the puller's start, the fireworks only with effects, events of another
// animation, and deletion in the middle of the climb.
#include "game/ui/hud/GuiTimeAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiAttentionPuller.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/hud/GuiTrail.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/game/ui/hud/NotifyFixture.h"

namespace {

class GuiTimeAnimationTest : public hudtest::NotifyTest {
protected:
    void SetUp() override {
        NotifyTest::SetUp();
        ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/meter.png"), 10, 100, 0xffffffffu));
        ASSERT_TRUE(
            guitest::WritePng(sound.dataFile("images/sidebar/time_meter_line.png"), 10, 4, 0xffffffffu));
        const std::string text =
            R"(<data><views><view name="MAP"><sidebar>)"
            R"(<meter name="METER_TIME"><sprite name="meter"><file>images/meter.png</file>)"
            R"(</sprite></meter></sidebar></view></views></data>)";
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "data.xml"));
        g_gameData = &data;
        const std::string puller =
            R"(<template name="ATTENTION_ENERGY" type="0">)"
            R"(<sprite name="SPR_FOR_MOVING"><file>images/fx/star0.png</file></sprite>)"
            R"(<sprite name="SPR_SPARKLE"><file>images/fx/star0.png</file></sprite></template>)";
        ASSERT_TRUE(energy.LoadFromMemory(puller.data(), puller.size(), false, "puller.xml"));
        GuiFactory::TemplateTable["ATTENTION_ENERGY"] = &energy;
        g_player = new Player();
        g_player->SetTrait("energymax", 1000.0f);
        g_player->SetTrait("energy", 775.0f);
        BasicAnimation::CreateBiases();
        for (const char *name : {"EVENT_TIMEANIM_TRAIL", "EVENT_TIMEANIM_FIREWORKS", "EVENT_TIMEANIM_PULLER"})
            EventHandler::appendMemberCallback(name, this, &GuiTimeAnimationTest::Heard);
    }
    void TearDown() override {
        EventHandler::RemoveEventsRelatedTo(this);
        BasicAnimation::ReleaseAnimations();
        GuiFactory::TemplateTable.erase("TIME_METER_LARGE");
        delete g_player;
        g_player = nullptr;
        g_gameData = nullptr;
        NotifyTest::TearDown();
    }
    void Heard(EEvent *event) { heard.push_back(event->GetName() + " " + std::to_string(frames)); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frames;
            clockNow += 33;
            BasicAnimation::UpdateAnimations();
            Frame();
        }
    }

    XMLData data;
    XMLData energy;
    int frames = 0;
    std::vector<std::string> heard;
};

TEST_F(GuiTimeAnimationTest, TheLineNeverPassesTwoPercentFromTheTop) {
    GuiTimeAnimation animation(layer, 1550.0f, 0.98f * 1550.0f);
    EXPECT_NEAR(animation.LineLevel(0.98f * 1550.0f), 2.0f, 1e-4);
    EXPECT_NEAR(animation.LineLevel(1550.0f), 2.0f, 1e-4);
    EXPECT_NEAR(animation.LineLevel(1e9f), 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(animation.LineLevel(775.0f), 50.0f);
    EXPECT_NEAR(animation.lineHolder->getY(), 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(animation.meter->GetValue(false), 0.5f);
    EXPECT_EQ(animation.meter->getX(), 600.0f);
    EXPECT_EQ(animation.meter->getY(), 450.0f);
    EXPECT_EQ(animation.meter->rotation, 180.0f);
    EXPECT_TRUE(animation.trail->stopped);
    EXPECT_EQ(animation.trail->countdown, -1);
}

TEST_F(GuiTimeAnimationTest, TheShowRunsItsEventsInOrderAndSendsThePullerFromUnderTheMeter) {
    for (bool effects : {true, false}) {
        SetEffects(effects);
        frames = 0;
        heard.clear();
        auto *animation = new GuiTimeAnimation(layer, 775.0f, 1000.0f);
        Frames(21);
        EXPECT_EQ(animation->meter->getX(), 570.0f);
        EXPECT_EQ(animation->meter->getY(), 60.0f);
        Frames(40);
        EXPECT_FALSE(animation->trail->stopped);
        EXPECT_LT(animation->lineHolder->getY(), 50.0f);
        Frames(100);
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(heard[0].rfind("EVENT_TIMEANIM_TRAIL", 0), 0u) << heard[0];
        EXPECT_EQ(heard[1].rfind("EVENT_TIMEANIM_FIREWORKS", 0), 0u) << heard[1];
        EXPECT_EQ(heard[2].rfind("EVENT_TIMEANIM_PULLER", 0), 0u) << heard[2];
        EXPECT_EQ(animation->lineHolder->getY(),
                  static_cast<float>(static_cast<int>(animation->LineLevel(1000.0f))));
        EXPECT_TRUE(animation->trail->stopped);
        EXPECT_EQ(animation->fireworks != nullptr, effects);
        ASSERT_NE(animation->puller, nullptr);
        EXPECT_EQ(animation->puller->GetSprite()->tracks[KUIElement::kTrackX].from, 570.0f);
        EXPECT_EQ(animation->puller->GetSprite()->tracks[KUIElement::kTrackY].from, 160.0f);
        EXPECT_EQ(animation->meter->alpha, 0.0f);
        // About 3.7 s: nothing runs any more.
        EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
        delete animation;
    }
}

// The large meter of the template, twice the sidebar's and drawn at half:
// the pop never passes its own size, and it shows where the sidebar-sized
// meter would (its element up and left by a quarter of its size), the
// puller leaving from the same point.
TEST_F(GuiTimeAnimationTest, TheTemplatesLargeMeterPopsUpToItsOwnSizeWhereTheSmallOneWould) {
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/large.png"), 20, 200, 0xffffffffu));
    ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/line.png"), 20, 4, 0xffffffffu));
    const std::string text = R"(<template name="TIME_METER_LARGE">)"
                             R"(<meter name="METER_TIME" scaleX="0.5" scaleY="0.5">)"
                             R"(<sprite name="meter"><file>images/large.png</file></sprite></meter>)"
                             R"(<sprite name="line"><file>images/line.png</file></sprite></template>)";
    XMLData large;
    ASSERT_TRUE(large.LoadFromMemory(text.data(), text.size(), false, "large.xml"));
    GuiFactory::TemplateTable["TIME_METER_LARGE"] = &large;
    auto *animation = new GuiTimeAnimation(layer, 775.0f, 1000.0f);
    ASSERT_EQ(animation->meter->getHeight(), 200.0f);
    EXPECT_EQ(animation->meter->getX(), 600.0f - 5.0f);
    EXPECT_EQ(animation->meter->getY(), 450.0f - 50.0f);
    EXPECT_FLOAT_EQ(animation->LineLevel(775.0f), 100.0f);
    float largest = 0.0f;
    for (int frame = 0; frame < 21; ++frame) {
        Frames(1);
        largest = std::max(largest, animation->meter->scaleX);
    }
    EXPECT_FLOAT_EQ(largest, 1.0f);
    EXPECT_EQ(animation->meter->getX(), 570.0f - 5.0f);
    EXPECT_EQ(animation->meter->getY(), 60.0f - 50.0f);
    Frames(140);
    ASSERT_NE(animation->puller, nullptr);
    EXPECT_EQ(animation->puller->GetSprite()->tracks[KUIElement::kTrackX].from, 570.0f);
    EXPECT_EQ(animation->puller->GetSprite()->tracks[KUIElement::kTrackY].from, 160.0f);
    delete animation;
}

TEST_F(GuiTimeAnimationTest, EventsOfAnotherAnimationAreIgnored) {
    GuiTimeAnimation first(layer, 100.0f, 200.0f);
    GuiTimeAnimation second(layer, 100.0f, 200.0f);
    EventHandler::TriggerEvents(new EEventElement("EVENT_TIMEANIM_TRAIL", &second));
    EventHandler::TriggerEvents(new EEventElement("EVENT_TIMEANIM_PULLER", &second));
    EXPECT_TRUE(first.trail->stopped);
    EXPECT_EQ(first.puller, nullptr);
    EXPECT_FALSE(second.trail->stopped);
    EXPECT_NE(second.puller, nullptr);
}

TEST_F(GuiTimeAnimationTest, DeletedMidClimbEverythingStops) {
    auto *animation = new GuiTimeAnimation(layer, 100.0f, 1500.0f);
    Frames(50);
    ASSERT_EQ(heard.size(), 1u);
    delete animation;
    Frames(100);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

} // namespace
