// The fixture of the challenge pie tests: the effect fixture (sound, star
// pool, 30 frames a second) with the pie's factory rows, a challenge manager
// of 12 quests "QUEST_1".."QUEST_12", each of the three challenges of its
// category ("CHALLENGE_MEDICINE_0".. for 1, ...), all locked and running, a
// "CHALLENGE_PIE" template generated here, a "VICTORY_STAR" template and a
// recorder of the events the pie's parts raise.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiPieButton.h"
#include "game/ui/hud/GuiPieWedge.h"
#include "tests/game/ui/hud/StarsFixture.h"

namespace pietest {

// One event as a part of the pie raised it.
struct Seen {
    std::string name;
    Challenge *challenge = nullptr;
    Quest *quest = nullptr;
    KUIElement *element = nullptr;
    GuiTip *tip = nullptr;
    NotificationText text{"", ""};
};

class EventLog {
public:
    // The clicks, the tooltip events and the quest events of the buttons
    // and wedges.
    EventLog()
        : EventLog({"EVENT_PIE_BUTTON_CLICKED", "EVENT_SG_PIE_BUTTON_CLICKED", "EVENT_TOOLTIP_SHOW",
                    "EVENT_TOOLTIP_HIDE", "EVENT_QUEST_WEDGE_ROLLOVER", "EVENT_QUEST_WEDGE_ROLLOUT"}) {}
    explicit EventLog(const std::vector<std::string> &names) {
        for (const std::string &name : names)
            EventHandler::appendMemberCallback(name, this, &EventLog::Keep);
    }
    ~EventLog() { EventHandler::RemoveEventsRelatedTo(this); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    void Keep(EEvent *event) {
        Seen seen;
        seen.name = event->GetName();
        if (auto *challengeEvent = dynamic_cast<EEventChallenge *>(event)) seen.challenge = challengeEvent->challenge;
        if (auto *questEvent = dynamic_cast<EEventQuest *>(event)) seen.quest = questEvent->quest;
        if (auto *elementEvent = dynamic_cast<EEventElement *>(event)) seen.element = elementEvent->element;
        if (auto *tipEvent = dynamic_cast<EEventTip *>(event)) {
            seen.tip = tipEvent->target;
            seen.text = tipEvent->text;
        }
        events.push_back(seen);
    }
    std::vector<Seen> Take() {
        std::vector<Seen> taken;
        taken.swap(events);
        return taken;
    }
    // The names of the events taken, in order.
    std::vector<std::string> TakeNames() {
        std::vector<std::string> names;
        for (const Seen &seen : Take())
            names.push_back(seen.name);
        return names;
    }

    std::vector<Seen> events;
};

class PieTest : public hudtest::StarsTest {
protected:
    void SetUp() override {
        StarsTest::SetUp();
        EventHandler::reset();
        GuiPieButton::selectedPieButton = nullptr;
        savedElementFactory = GuiButton::GetElementFactory();
        GuiGenericFactory::RegisterWithFactory();
        GuiTip::RegisterFactoryRow();
        GuiChallengePie::RegisterFactoryRow();
        GuiPieButton::RegisterFactoryRow();
        GuiPieWedge::RegisterFactoryRow();
        GuiButton::SetElementFactory(GuiFactory::Create);
        Settings::current = new Settings(nullptr);
        Settings::current->effects = true;

        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxUnlockWedge.wav"));
        ASSERT_TRUE(sound.writeSample("sounds/sfx/sfxBonusFlyGeneric.wav"));
        ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/pie/opaque.png"), 8, 8, 0xffffffffu));
        ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/pie/clear.png"), 8, 8, 0x00000000u));
        ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/pie/star.png"), 20, 10, 0xffffffffu));

        g_orvantaManager = new OrvantaManager(nullptr);
        for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category) {
            std::string text = "<orvanta id=\"" + QuestID(category) + "\" name=\"" + QuestID(category) + "_NAME\">";
            for (int32_t step = 0; step < 3; ++step) {
                const std::string id = GuiChallengePie::ChallengeID(category, step);
                text += "<challenge id=\"" + id + "\" name=\"" + id + "_NAME\" description=\"" + id + "_DESC\"/>";
            }
            text += "</orvanta>";
            XMLData &node = Parse(text);
            g_orvantaManager->quests.push_back(std::make_unique<Quest>(&node, nullptr));
        }
        SetTemplate("VICTORY_STAR",
                    "<VICTORY_STAR><sprite name=\"star\"><file>images/pie/star.png</file></sprite></VICTORY_STAR>");
        SetPieTemplate("");
        screen = new KUIElement(layer);
        log = std::make_unique<EventLog>();
    }
    void TearDown() override {
        log.reset();
        KUIElement::resetToolkit();
        BasicAnimation::ReleaseAnimations();
        delete g_orvantaManager;
        g_orvantaManager = nullptr;
        delete Settings::current;
        Settings::current = nullptr;
        GuiFactory::TemplateTable.clear();
        for (const char *tag : {"pie", "piebutton", "piewedge"})
            GuiFactory::Register(tag, nullptr);
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        GuiButton::SetElementFactory(savedElementFactory);
        GuiPieButton::selectedPieButton = nullptr;
        EventHandler::reset();
        StarsTest::TearDown();
    }

    XMLData &Parse(const std::string &text) {
        XMLData &node = nodes.emplace_back();
        EXPECT_TRUE(node.LoadFromMemory(text.data(), text.size(), false, "pie.xml")) << text;
        return node;
    }
    void SetTemplate(const std::string &name, const std::string &text) {
        GuiFactory::TemplateTable[name] = &Parse(text);
    }

    static std::string QuestID(int32_t category) { return "QUEST_" + std::to_string(category); }

    // A pie button of the challenge with the four images; "locked" is
    // transparent, so it cannot be hit.
    static std::string ButtonXML(const std::string &name, const std::string &challengeID, int32_t x = 0,
                                 int32_t y = 0) {
        return "<piebutton name=\"" + name + "\" challengeID=\"" + challengeID + "\" offsetX=\"" +
               std::to_string(x) + "\" offsetY=\"" + std::to_string(y) + "\">" +
               "<sprite name=\"background\"><file minAlpha=\"1\">images/pie/opaque.png</file></sprite>"
               "<sprite name=\"selected\"><file minAlpha=\"1\">images/pie/opaque.png</file></sprite>"
               "<sprite name=\"complete\"><file minAlpha=\"1\">images/pie/opaque.png</file></sprite>"
               "<sprite name=\"locked\"><file minAlpha=\"1\">images/pie/clear.png</file></sprite></piebutton>";
    }
    static std::string WedgeXML(int32_t category) {
        return "<piewedge name=\"Wedge_" + std::to_string(category) + "\" questID=\"" + QuestID(category) +
               "\"><text name=\"label\"/><sprite name=\"wedge\" offsetX=\"4\" offsetY=\"2\" scaleX=\"2\" "
               "scaleY=\"3\"><file minAlpha=\"1\">images/pie/clear.png</file></sprite></piewedge>";
    }
    // The whole template: `first` before the tooltip, then the overlays,
    // the 36 buttons of the table and the 12 wedges.
    void SetPieTemplate(const std::string &first) {
        std::string text = "<CHALLENGE_PIE>" + first + "<tooltip name=\"TIP_CHALLENGE\"/>";
        for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category)
            text += "<sprite name=\"" + GuiChallengePie::OverlayName(category) +
                    "\"><file>images/pie/opaque.png</file></sprite>";
        for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category)
            for (int32_t step = 1; step <= 3; ++step)
                text += ButtonXML(GuiChallengePie::ButtonName(category, step),
                                  GuiChallengePie::ChallengeID(category, step - 1), category * 20, step * 10);
        for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category)
            text += WedgeXML(category);
        text += "</CHALLENGE_PIE>";
        SetTemplate("CHALLENGE_PIE", text);
    }

    GuiChallengePie *MakePie(const std::string &attributes = "") {
        XMLData &node = Parse("<pie name=\"PIE\" " + attributes + "/>");
        KUIElement *element = GuiFactory::Create(&node, screen, nullptr);
        EXPECT_TRUE(element && element->hasClassTag("GuiChallengePie"));
        pie = static_cast<GuiChallengePie *>(element);
        return pie;
    }
    GuiPieButton *Button(int32_t category, int32_t step) const {
        KUIElement *element = pie ? pie->GetElement(GuiChallengePie::ButtonName(category, step)) : nullptr;
        EXPECT_TRUE(element && element->hasClassTag("GuiPieButton"));
        return static_cast<GuiPieButton *>(element);
    }
    GuiPieWedge *Wedge(int32_t category) const {
        KUIElement *element = pie ? pie->GetElement("Wedge_" + std::to_string(category)) : nullptr;
        EXPECT_TRUE(element && element->hasClassTag("GuiPieWedge"));
        return static_cast<GuiPieWedge *>(element);
    }
    static Challenge &Get(int32_t category, int32_t step) {
        Challenge *challenge = g_orvantaManager->getChallenge(GuiChallengePie::ChallengeID(category, step));
        EXPECT_NE(challenge, nullptr);
        return *challenge;
    }
    static Quest *QuestOf(int32_t category) { return g_orvantaManager->getQuest(QuestID(category)); }
    // Unlocked, its unlock animation played.
    static void MakeAvailable(Challenge &challenge) {
        challenge.locked = false;
        challenge.unlockAnimationDone = true;
    }
    static void MakeComplete(Challenge &challenge, int32_t result = Challenge::kFinishedFirst) {
        challenge.locked = false;
        challenge.result = result;
    }
    // The visible ones of the four images, joined by "+".
    static std::string Look(GuiButton *button) {
        std::string look;
        for (const char *image : {"background", "selected", "complete", "locked"}) {
            KUIElement *child = button->GetElement(image);
            if (child && child->visible) look += (look.empty() ? "" : "+") + std::string(image);
        }
        return look;
    }
    static GuiSprite *Image(GuiButton *button, const char *image) {
        return static_cast<GuiSprite *>(button->GetElement(image));
    }
    static void Raise(const char *eventName, Challenge &challenge) {
        EventHandler::TriggerEvents(new EEventChallenge(eventName, &challenge));
    }
    static void Click(KUIElement *button) {
        KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    std::deque<XMLData> nodes;
    KUIElement *screen = nullptr;
    GuiChallengePie *pie = nullptr;
    std::unique_ptr<EventLog> log;
    GuiButton::ElementFactory savedElementFactory = nullptr;
};

} // namespace pietest
