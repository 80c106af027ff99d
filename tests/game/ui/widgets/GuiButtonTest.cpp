#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIElement.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/support/SoundTestEnvironment.h"
#include "tests/support/UITestSupport.h"
#include "tests/support/PointerEvent.h"

using testsupport::PointerEvent;

namespace {

constexpr uint32_t kClick = KUIButton::kMessageClick;
// The engine button's own parts: face, icon and label.
constexpr int32_t kEngineParts = 3;
const std::string kClickSound = "sounds/sfx/old/mouseclick.ogg";
const std::string kRolloverSound = "sounds/sfx/old/mouserollover.ogg";

// The names of the events raised, in order.
std::vector<std::string> g_raised;
void Record(EEvent *event) {
    g_raised.push_back(event->GetName());
}

// Builds "sprite" nodes as plain elements named after their "name", so that
// overlay and shadow can be told apart without pictures; everything else
// goes to the generic factory.
KUIElement *TestFactory(XMLData *node, KUIElement *parent, GuiGenericFactory::OrderTable *table) {
    if (node->GetName() != "sprite") return GuiGenericFactory::Create(node, parent, table);
    auto *element = new KUIElement(parent);
    element->setName(node->GetProperty("name").c_str());
    element->setPosition(10.0f, 20.0f);
    element->setSize(40.0f, 30.0f);
    return element;
}

class GuiButtonTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SoundSystem::ResetState();
        SoundSystem::Init();
        EventHandler::reset();
        g_raised.clear();
        for (const char *name : {"EVENT_CLICK", "EVENT_OVER", "EVENT_OUT", "EVENT_ANIMATION_DONE"})
            EventHandler::appendStaticCallback(name, Record);
        ASSERT_TRUE(sound.writeSample("sounds/sfx/old/mouseClick.wav"));
        ASSERT_TRUE(sound.writeSample("sounds/sfx/old/mouseRollover.wav"));
    }
    void TearDown() override {
        EventHandler::reset();
        GuiButton::SetElementFactory(nullptr);
        UITest::TearDown();
        SoundSystem::ResetState();
    }

    XMLData *Node(const std::string &text) {
        document = std::make_unique<XMLData>();
        EXPECT_TRUE(document->LoadFromMemory(text.data(), text.size(), false, "layout"));
        return document.get();
    }
    GuiButton *MakeButton() {
        auto *button = new GuiButton(nullptr, nullptr);
        button->SetClickEvent(new EEvent("EVENT_CLICK"));
        button->SetRolloverEvent(new EEvent("EVENT_OVER"));
        button->SetRolloutEvent(new EEvent("EVENT_OUT"));
        return button;
    }
    static void Send(KUIElement *element, uint32_t code) {
        KUIElement::sendMessageCode(element, code, 0, 0, 0, 0, 0, 0);
    }

    testsupport::SoundTestEnvironment sound;
    std::unique_ptr<XMLData> document;
};

TEST_F(GuiButtonTest, ClicksAndRolloversPlayTheirSoundsAndRaiseCopies) {
    GuiButton *button = MakeButton();
    Send(button, kClick);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kClickSound});
    Send(button, KUIMessage::kel(1));
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kRolloverSound});
    Send(button, KUIMessage::kel(2));
    EXPECT_TRUE(sound.played.take().empty());
    Send(button, kClick);
    // Other messages are ignored.
    Send(button, KUIMessage::kel(3));
    EXPECT_EQ(g_raised, (std::vector<std::string>{"EVENT_CLICK", "EVENT_OVER", "EVENT_OUT", "EVENT_CLICK"}));

    // A null event raises nothing.
    g_raised.clear();
    button->SetClickEvent(nullptr);
    Send(button, kClick);
    EXPECT_TRUE(g_raised.empty());
    delete button;
}

TEST_F(GuiButtonTest, ThePointerRollsOverPressesClicksAndLeavesThroughTheInputPath) {
    GuiButton *button = MakeButton();
    button->setParent(KUIElement::s_root);
    button->setPosition(100, 100);
    button->setSize(80, 40);
    KUIElement::updateAll();
    auto send = [](int32_t type, int32_t x, int32_t y) {
        KWindowEvent event = PointerEvent(type, x, y);
        KUIElement::dispatchEvent(&event);
    };

    send(KWindowEvent::kMouseMove, 120, 120);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kRolloverSound});
    send(KWindowEvent::kButtonDown, 120, 120);
    EXPECT_EQ(button->getX(), 102.0f);
    send(KWindowEvent::kButtonUp, 120, 120);
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{kClickSound});
    EXPECT_EQ(button->getX(), 100.0f);
    EXPECT_EQ(button->getState(), 2);
    send(KWindowEvent::kMouseMove, 500, 500);
    EXPECT_EQ(g_raised, (std::vector<std::string>{"EVENT_OVER", "EVENT_CLICK", "EVENT_OUT"}));
    delete button;
}

TEST_F(GuiButtonTest, AnInactiveButtonChangesStateButPlaysRaisesAndMovesNothing) {
    GuiButton *button = MakeButton();
    button->setPosition(100.0f, 50.0f);
    GuiButton::SetAllActive(false);
    EXPECT_FALSE(button->IsActive());
    Send(button, kClick);
    Send(button, KUIMessage::kel(1));
    button->setState(3);
    EXPECT_EQ(button->getState(), 3);
    EXPECT_EQ(button->getX(), 100.0f);
    EXPECT_TRUE(sound.played.take().empty());
    EXPECT_TRUE(g_raised.empty());

    GuiButton::SetAllActive(true);
    Send(button, kClick);
    EXPECT_EQ(g_raised, std::vector<std::string>{"EVENT_CLICK"});
    delete button;
}

TEST_F(GuiButtonTest, AChildsMessageRisingToTheButtonIsIgnored) {
    GuiButton *button = MakeButton();
    auto *child = new KUIElement(button);
    Send(child, KUIMessage::kel(1));
    Send(child, kClick);
    EXPECT_TRUE(g_raised.empty());
    EXPECT_TRUE(sound.played.take().empty());
    delete button;
}

TEST_F(GuiButtonTest, PressingMovesTheButtonOnceAndReleasingMovesItBack) {
    GuiButton::SetElementFactory(TestFactory);
    auto *button =
        new GuiButton(nullptr, Node("<button offsetX=\"100\" offsetY=\"50\"><sprite name=\"shadow\"/>"
                                    "</button>"));
    KUIElement *shadow = button->GetShadow();
    ASSERT_NE(shadow, nullptr);
    button->setState(2);
    button->setState(3);
    EXPECT_EQ(button->getX(), 102.0f);
    EXPECT_EQ(button->getY(), 52.0f);
    EXPECT_EQ(shadow->getX(), 8.0f);
    EXPECT_EQ(shadow->getY(), 18.0f);
    button->setState(2);
    button->setState(3);
    button->setState(3);
    EXPECT_EQ(button->getX(), 102.0f);
    button->setState(2);
    EXPECT_EQ(button->getX(), 100.0f);
    EXPECT_EQ(button->getY(), 50.0f);
    EXPECT_EQ(shadow->getX(), 10.0f);
    EXPECT_EQ(shadow->getY(), 20.0f);

    // Without the press offset it stays.
    button->SetPressOffset(false);
    button->setState(3);
    EXPECT_EQ(button->getX(), 100.0f);
    delete button;
}

TEST_F(GuiButtonTest, RolloverSpritesPlayForwardsOverAndBackwardsOutAndStopWhenInactive) {
    GuiButton *button = MakeButton();
    auto *glow = new GuiSprite(button, 2, false);
    auto *still = new GuiSprite(button, Node("<sprite norollover=\"true\"/>"));
    button->AddElement("glow", glow);
    button->AddElement("still", still);
    button->setState(2);
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(still->IsStopped());
    button->setState(1);
    EXPECT_TRUE(glow->IsPlayingBackwards());
    button->SetAnimateSprites(false);
    button->setState(2);
    EXPECT_TRUE(glow->IsPlayingBackwards());
    button->OnRollOut();
    EXPECT_TRUE(glow->IsPlaying());
    button->SetActive(false);
    EXPECT_TRUE(glow->IsStopped());
    delete button;
}

TEST_F(GuiButtonTest, LabelTextsGoToTheNamedLabelOnly) {
    GuiButton *button = MakeButton();
    button->AddText("title", 120, 30, 4, 5, "STR_A", 2, 2);
    button->AddSprite("images/glow.png", -1, -1, "");
    auto *title = dynamic_cast<GuiText *>(button->GetElement("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetStringID(), "STR_A");
    EXPECT_EQ(title->getX(), 4.0f);
    EXPECT_EQ(button->getWidth(), 120.0f);
    ASSERT_NE(button->GetElement("images/glow.png"), nullptr);
    EXPECT_TRUE(button->GetElement("images/glow.png")->hasClassTag("GuiSprite"));

    button->SetStringID("title", "STR_B", 1, 2, 3);
    EXPECT_EQ(title->GetStringID(), "STR_B");
    button->SetStringID("images/glow.png", "STR_C");
    button->SetStringID("missing", "STR_C");
    button->SetStringValues("missing", 1, 2, 3);
    EXPECT_EQ(title->GetStringID(), "STR_B");
    delete button;
}

TEST_F(GuiButtonTest, TheOverlayShowsOnlyInStateZero) {
    GuiButton::SetElementFactory(TestFactory);
    auto *button = new GuiButton(nullptr, Node("<button><sprite name=\"Disable\"/><element name=\"face\"/>"
                                               "</button>"));
    KUIElement *overlay = button->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_STREQ(overlay->getName(), "Disable");
    EXPECT_FALSE(button->HasElement("Disable"));
    EXPECT_FALSE(overlay->visible);
    EXPECT_EQ(button->children.tail, overlay) << "in front of the other parts";
    button->setState(0);
    EXPECT_TRUE(overlay->visible);
    button->setState(1);
    EXPECT_FALSE(overlay->visible);
    delete button;
}

TEST_F(GuiButtonTest, XmlChildrenAreFiledByNameAndMadeNonInteractive) {
    GuiButton::SetElementFactory(TestFactory);
    auto *button = new GuiButton(nullptr, Node("<button name=\"go\" event=\"EVENT_CLICK\" scaleX=\"2\">"
                                               "<element name=\"face\" width=\"80\" height=\"10\"/>"
                                               "<element name=\"face\" width=\"20\" height=\"60\"/>"
                                               "<Position name=\"home\" offsetX=\"30\" offsetY=\"-4\"/>"
                                               "<unknown name=\"nothing\"/>"
                                               "</button>"));
    EXPECT_STREQ(button->getName(), "go");
    EXPECT_EQ(button->scaleX, 2.0f);
    EXPECT_EQ(button->scaleY, 1.0f);
    KUIElement *face = button->GetElement("face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getHeight(), 60.0f) << "the later of the two";
    EXPECT_EQ(button->children.count, kEngineParts + 2);
    EXPECT_FALSE(face->interactive);
    EXPECT_FALSE(button->HasElement("nothing"));
    EXPECT_EQ(button->getWidth(), 80.0f);
    EXPECT_EQ(button->getHeight(), 60.0f);

    EXPECT_EQ(button->GetPositionPreset("home").x, 30.0f);
    EXPECT_EQ(button->GetPositionPreset("home").y, -4.0f);
    EXPECT_EQ(button->GetPositionPreset("away").x, 0.0f);
    EXPECT_EQ(button->GetPositionPreset("away").y, 0.0f);
    button->SetPositionToPreset("away");
    EXPECT_EQ(button->getX(), 0.0f);
    button->SetPositionToPreset("home");
    EXPECT_EQ(button->getY(), -4.0f);

    Send(button, kClick);
    EXPECT_EQ(g_raised, std::vector<std::string>{"EVENT_CLICK"});
    delete button;
}

TEST_F(GuiButtonTest, TheGenericFactoryIsInstalledWhenNoneIsSet) {
    GuiButton::SetElementFactory(nullptr);
    auto *button = new GuiButton(nullptr, Node("<button><element name=\"face\"/></button>"));
    EXPECT_EQ(GuiButton::GetElementFactory(), &GuiGenericFactory::Create);
    EXPECT_TRUE(button->HasElement("face"));
    delete button;
}

TEST_F(GuiButtonTest, ReadingXmlAgainDropsWhatTheButtonHeld) {
    auto *button =
        new GuiButton(nullptr, Node("<button event=\"EVENT_CLICK\"><element name=\"face\"/></button>"));
    EXPECT_NE(button->GetClickSound(), nullptr);
    EXPECT_EQ(SoundSystem::GetSampleList()->count, 2);
    button->InitWithXML(Node("<button/>"));
    EXPECT_FALSE(button->HasElement("face"));
    EXPECT_EQ(button->children.count, kEngineParts);
    EXPECT_EQ(button->GetClickSound(), nullptr);
    EXPECT_EQ(SoundSystem::GetSampleList()->count, 0);
    Send(button, kClick);
    EXPECT_TRUE(g_raised.empty());
    EXPECT_TRUE(sound.played.take().empty());
    delete button;
}

TEST_F(GuiButtonTest, SoundsCanBeReplacedOrRemoved) {
    ASSERT_TRUE(sound.writeSample("sounds/ding.wav"));
    GuiButton *button = MakeButton();
    button->SetClickSound("sounds/ding.wav");
    button->SetRolloverSound("");
    EXPECT_EQ(button->GetRolloverSound(), nullptr);
    Send(button, kClick);
    Send(button, KUIMessage::kel(1));
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{"sounds/ding.wav"});
    delete button;
    EXPECT_EQ(SoundSystem::GetSampleList()->count, 0);
}

TEST_F(GuiButtonTest, AButtonDeletedInsideItsOwnClickListenerEndsCleanly) {
    static GuiButton *doomed = nullptr;
    doomed = MakeButton();
    EventHandler::appendStaticCallback("EVENT_CLICK", [](EEvent *) {
        delete doomed;
        doomed = nullptr;
    });
    doomed->click();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(g_raised, std::vector<std::string>{"EVENT_CLICK"});
    // The survivors of the list still switch.
    GuiButton::SetAllActive(false);
}

TEST_F(GuiButtonTest, AFinishedElementAnimationRaisesAnimationDone) {
    GuiButton *button = MakeButton();
    button->SetPositionPreset("there", 40, 0);
    button->AnimatePositionToPreset("there", 0, 100, 0);
    button->AnimatePositionToPreset("nowhere", 0, 100, 0);
    for (int frame = 0; frame < 20 && g_raised.empty(); ++frame) {
        clockNow += 16;
        KUIElement::updateAll();
    }
    EXPECT_EQ(g_raised, std::vector<std::string>{"EVENT_ANIMATION_DONE"});
    EXPECT_EQ(button->getX(), 40.0f);
    delete button;
}

} // namespace
