// GuiProprietor: the lines in turn with their voices and texts, repeating,
// ignoring calls while a line is said, voice-over switched off mid-line,
// one end of speech for every shopkeeper, falling silent under another
// view, the press-and-release repeat and blinking.
#include "game/ui/hud/GuiProprietor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/ui/screens/View.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/ui/panels/ItemFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

std::string Template(const std::string &name, bool hitMask = true) {
    return "<proprietor name=\"" + name + "\" offsetX=\"10\"><sprite name=\"AVATAR\"><file" +
           (hitMask ? " minAlpha=\"1\"" : "") + ">images/part.png</file></sprite>"
           "<sprite name=\"BLINK\"><file>images/part.png</file></sprite>"
           "<sprite name=\"BUBBLE\" offsetX=\"20\"><file>images/bubble.png</file></sprite></proprietor>";
}

class GuiProprietorTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        SoundSystem::ResetState();
        SoundSystem::Init();
        writeImage("images/bubble.png", 200, 100);
        std::filesystem::create_directories(dataFile("sounds/proprietors"));
        const soundtest::Bytes voice = soundtest::oggVorbis(1, 44100, 24000);
        for (int line = 0; line < GuiProprietor::kLineCount; ++line)
            ASSERT_TRUE(soundtest::writeBytes(dataFile("sounds/proprietors/Bob" + std::to_string(line) + ".ogg"),
                                              voice));
        parse(toggleNode, "<button name=\"BTN_VO_TOGGLE\"><sprite name=\"check\"/></button>");
        GuiFactory::TemplateTable["BTN_VO_TOGGLE"] = &toggleNode;
        g_buildingManager = new BuildingManager();
        g_buildingManager->voiceover.clear();
        Settings::current = new Settings(nullptr);
    }
    void TearDown() override {
        View::ClearViewStack();
        View::viewParent = nullptr;
        KUIElement::resetToolkit();
        BasicAnimation::ReleaseAnimations();
        GuiFactory::TemplateTable.erase("BTN_VO_TOGGLE");
        delete g_buildingManager;
        g_buildingManager = nullptr;
        delete Settings::current;
        Settings::current = nullptr;
        SoundSystem::ResetState();
        ItemTest::TearDown();
    }
    GuiProprietor *Make(const std::string &name, std::unique_ptr<XMLData> &node, bool hitMask = true) {
        node = std::make_unique<XMLData>();
        parse(*node, Template(name, hitMask));
        return new GuiProprietor(KUIElement::s_root, node.get());
    }
    // Steps the animations until the line's 252 frames have passed.
    static void EndLine() {
        for (int frame = 0; frame < 252; ++frame)
            BasicAnimation::UpdateAnimations();
    }

    testsupport::SoundTestEnvironment sound;
    XMLData toggleNode;
    std::unique_ptr<XMLData> bobNode;
};

TEST_F(GuiProprietorTest, SaysItsFiveLinesInTurnAndRepeatsTheCurrentOne) {
    GuiProprietor *bob = Make("Bob", bobNode);
    ASSERT_NE(bob->GetBubble(), nullptr);
    EXPECT_FALSE(bob->GetBubble()->visible);
    EXPECT_FALSE(bob->GetBlink()->visible);
    EXPECT_FLOAT_EQ(bob->getX(), 10.0f);
    EXPECT_FLOAT_EQ(bob->GetText()->getWidth(), 160.0f);
    EXPECT_FLOAT_EQ(bob->GetText()->getHeight(), 100.0f);
    ASSERT_NE(bob->GetToggle(), nullptr);
    EXPECT_FALSE(bob->GetToggle()->GetElement("check")->visible);

    // Speak(true) before any line says line 0.
    bob->Speak(true);
    EXPECT_EQ(bob->GetText()->GetStringID(), "SHOPKEEPER_BOB_0");
    EXPECT_EQ(bob->GetSampleLine(), 0);
    EndLine();
    for (int expected : {1, 2, 3, 4, 0}) {
        bob->Speak(false);
        EXPECT_TRUE(bob->GetBubble()->visible);
        EXPECT_EQ(bob->GetText()->GetStringID(), "SHOPKEEPER_BOB_" + std::to_string(expected));
        EXPECT_EQ(bob->GetSampleLine(), expected);
        EXPECT_EQ(sound.played.take(),
                  std::vector<std::string>{"sounds/proprietors/bob" + std::to_string(expected) + ".ogg"});
        EndLine();
        EXPECT_FALSE(bob->GetBubble()->visible);
    }
    EXPECT_EQ(g_buildingManager->voiceover["Bob"], 0);
}

TEST_F(GuiProprietorTest, ACallWhileALineIsSaidChangesNothing) {
    GuiProprietor *bob = Make("Bob", bobNode);
    bob->Speak(false);
    sound.played.take();
    for (int frame = 0; frame < 251; ++frame)
        BasicAnimation::UpdateAnimations();
    bob->Speak(false);
    bob->Speak(true);
    EXPECT_EQ(g_buildingManager->voiceover["Bob"], 1);
    EXPECT_TRUE(sound.played.take().empty());
    BasicAnimation::UpdateAnimations();
    EXPECT_FALSE(bob->GetBubble()->visible);
    // The same line again reuses the held sample.
    KSound *held = bob->GetSample();
    bob->Speak(true);
    EXPECT_EQ(bob->GetSample(), held);
    EXPECT_EQ(bob->GetSampleLine(), 1);
}

TEST_F(GuiProprietorTest, VoiceoverOffStopsTheSoundKeepsTheBubbleAndLoadsNothing) {
    GuiProprietor *bob = Make("Bob", bobNode);
    bob->Speak(false);
    KSound *held = bob->GetSample();
    ASSERT_TRUE(held->isPlaying());
    EventHandler::TriggerEvents(new EEvent("EVENT_VOICEOVER"));
    EXPECT_FALSE(held->isPlaying());
    EXPECT_TRUE(bob->GetBubble()->visible);
    EXPECT_FALSE(Settings::current->voiceover);
    EXPECT_TRUE(bob->GetToggle()->GetElement("check")->visible);
    EndLine();
    bob->Speak(false);
    EXPECT_EQ(bob->GetText()->GetStringID(), "SHOPKEEPER_BOB_2");
    EXPECT_EQ(bob->GetSample(), held);
    EXPECT_EQ(bob->GetSampleLine(), 1);
    EXPECT_TRUE(sound.played.take().empty());
}

TEST_F(GuiProprietorTest, OneEndOfSpeechHidesEveryBubble) {
    GuiProprietor *bob = Make("Bob", bobNode);
    std::unique_ptr<XMLData> annNode;
    GuiProprietor *ann = Make("Ann", annNode);
    bob->Speak(false);
    for (int frame = 0; frame < 100; ++frame)
        BasicAnimation::UpdateAnimations();
    ann->Speak(false);
    EXPECT_EQ(ann->GetText()->GetStringID(), "SHOPKEEPER_ANN_1");
    for (int frame = 100; frame < 252; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_FALSE(bob->GetBubble()->visible);
    EXPECT_FALSE(ann->GetBubble()->visible);
}

TEST_F(GuiProprietorTest, AViewOverTheBuildingScreenSilencesIt) {
    View::viewParent = KUIElement::s_root;
    new View("ViewBuilding");
    GuiProprietor *bob = Make("Bob", bobNode);
    bob->Speak(false);
    bob->update();
    EXPECT_TRUE(bob->GetBubble()->visible);
    EXPECT_TRUE(bob->GetSample()->isPlaying());
    View::PushView(new View("ViewPopup"), false);
    bob->update();
    EXPECT_FALSE(bob->GetBubble()->visible);
    EXPECT_FALSE(bob->GetSample()->isPlaying());
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(GuiProprietorTest, APressAndReleaseRepeatsTheLineOnce) {
    GuiProprietor *bob = Make("Bob", bobNode);
    bob->setState(1);
    EXPECT_FALSE(bob->GetBubble()->visible);
    bob->setState(GuiProprietor::kStatePressed);
    EXPECT_FALSE(bob->GetBubble()->visible);
    bob->setState(1);
    EXPECT_TRUE(bob->GetBubble()->visible);
    EXPECT_EQ(bob->GetText()->GetStringID(), "SHOPKEEPER_BOB_0");
    EXPECT_EQ(bob->getState(), 1);
    EndLine();
    bob->setState(2);
    EXPECT_FALSE(bob->GetBubble()->visible);
}

TEST_F(GuiProprietorTest, BlinksAfterItsCountdown) {
    GuiProprietor *bob = Make("Bob", bobNode);
    View::viewParent = KUIElement::s_root;
    new View("ViewBuilding");
    const int32_t countdown = bob->GetBlinkCountdown();
    ASSERT_GE(countdown, 30);
    ASSERT_LE(countdown, 70);
    for (int frame = 0; frame < countdown; ++frame)
        bob->update();
    EXPECT_FALSE(bob->GetBlink()->visible);
    bob->update();
    EXPECT_TRUE(bob->GetBlink()->visible);
}

} // namespace

namespace {

TEST_F(GuiProprietorTest, OnlyTheAvatarTakesTheClick) {
    // A picture without a hit mask (as the shopkeepers' are) takes any point
    // it is asked about: the rest of the figure's box, the bubble's, must
    // still let a click through to a person standing there.
    for (bool hitMask : {true, false}) {
        SCOPED_TRACE(hitMask ? "with a hit mask" : "without a hit mask");
        GuiProprietor *bob = Make("Bob", bobNode, hitMask);
        KUIElement::updateAll();
        EXPECT_TRUE(bob->onHit(4.0f, 4.0f));
        EXPECT_FALSE(bob->onHit(60.0f, 50.0f)); // on the bubble
        bob->GetAvatar()->setPosition(30.0f, 0.0f);
        KUIElement::updateAll();
        EXPECT_FALSE(bob->onHit(4.0f, 4.0f));
        EXPECT_TRUE(bob->onHit(34.0f, 4.0f));
        delete bob;
    }
}

} // namespace
