// GuiUpgradeInfo: the parts by name, the states at once and by fades, the
// meter completing, the name, the do-it-yourself event and missing parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiUpgradeInfo.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

struct UpgradeInfoHeard {
    KUIElement *element;
    std::string text;
};
std::vector<UpgradeInfoHeard> g_heardUpgradeInfo;

void HearUpgradeInfo(EEvent *event) {
    auto *diy = dynamic_cast<EEventElementString *>(event);
    ASSERT_NE(diy, nullptr);
    g_heardUpgradeInfo.push_back({diy->GetElement(), diy->GetString()});
}

const std::string kParts = R"(<text name="TXT_UPGRADE_NAME" width="200" height="20"/>)"
                           R"(<button name="BTN_UPGRADE_DIY"><element width="80" height="30"/></button>)"
                           R"(<meter name="MTR_PROGRESS"/>)"
                           R"(<element name="SPR_LOCKED" order="2"/>)"
                           R"(<element name="SPR_COMPLETE" order="1"/>)"
                           R"(<element name="TIP_ITEM"/>)"
                           R"(<text name="TXT_TO_UNLOCK"/>)";

class GuiUpgradeInfoTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        SoundSystem::ResetState();
        EventHandler::reset();
        BasicAnimation::ReleaseAnimations();
        GuiGenericFactory::RegisterWithFactory();
        g_heardUpgradeInfo.clear();
        EventHandler::appendStaticCallback("EVENT_UPGRADE_DIY", HearUpgradeInfo);
        std::error_code failed;
        std::filesystem::create_directories(dataFile(""), failed);
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text = R"(<strings><string name="UPGRADE_NAME">Build {0}</string></strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        BasicAnimation::ReleaseAnimations();
        FontSystem::Release();
        FontSystem::Init(nullptr);
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        EventHandler::reset();
        GuiWidgetTest::TearDown();
        SoundSystem::ResetState();
    }

    GuiUpgradeInfo *makeCard(const std::string &children = kParts,
                             const std::string &attributes = " width=\"300\" height=\"120\"") {
        XMLData node;
        return new GuiUpgradeInfo(KUIElement::s_root,
                                  parse(node, "<card" + attributes + ">" + children + "</card>"));
    }
    // Locked, to-unlock and complete alphas, then input.
    static std::vector<float> look(GuiUpgradeInfo *card) {
        return {card->lockedSprite->alpha, card->toUnlockText->alpha, card->completeSprite->alpha,
                card->enabled ? 1.0f : 0.0f};
    }

    XMLData strings;
};

TEST_F(GuiUpgradeInfoTest, ThePartsAreFoundByNameAndStackedByOrder) {
    GuiUpgradeInfo *card = makeCard();
    EXPECT_EQ(card->getWidth(), 300.0f);
    EXPECT_EQ(card->getHeight(), 120.0f);
    EXPECT_EQ(card->state, 0);
    ASSERT_NE(card->nameText, nullptr);
    ASSERT_NE(card->diyButton, nullptr);
    ASSERT_NE(card->progressMeter, nullptr);
    ASSERT_NE(card->lockedSprite, nullptr);
    ASSERT_NE(card->completeSprite, nullptr);
    ASSERT_NE(card->tipItem, nullptr);
    ASSERT_NE(card->toUnlockText, nullptr);
    EXPECT_EQ(card->children.count, 7);
    // Order 0 first in build order, then 1 and 2.
    std::vector<KUIElement *> stack;
    for (KUIElement *child = card->children.head; child; child = KList<KUIElement>::nextOf(child))
        stack.push_back(child);
    EXPECT_EQ(stack[5], card->completeSprite);
    EXPECT_EQ(stack[6], card->lockedSprite);
}

TEST_F(GuiUpgradeInfoTest, WithoutASizeTheCardIsOneByOne) {
    GuiUpgradeInfo *card = makeCard(kParts, "");
    EXPECT_EQ(card->getWidth(), 1.0f);
    EXPECT_EQ(card->getHeight(), 1.0f);
    EXPECT_EQ(card->children.count, 7);
}

TEST_F(GuiUpgradeInfoTest, SetStateAppliesEachStateAtOnceAndIgnoresOthers) {
    GuiUpgradeInfo *card = makeCard();
    const std::vector<float> initial = look(card);
    for (int32_t ignored : {0, 4, -1}) {
        card->SetState(ignored);
        EXPECT_EQ(look(card), initial) << ignored;
    }
    struct Case {
        int32_t state;
        std::vector<float> look;
    };
    for (const Case &c : {Case{2, {1, 1, 0, 0}}, Case{3, {0, 0, 1, 0}}, Case{1, {0, 0, 0, 1}}}) {
        card->SetState(c.state);
        EXPECT_EQ(look(card), c.look) << c.state;
        card->SetState(4);
        EXPECT_EQ(look(card), c.look) << c.state;
    }
    EXPECT_EQ(card->state, 0);
}

TEST_F(GuiUpgradeInfoTest, FadeInReachesTheAlphasInFifteenFramesAndLeavesInputToTheMeter) {
    GuiUpgradeInfo *card = makeCard();
    card->SetState(2);
    card->SetState(1);
    card->state = 3;
    card->FadeIn(3);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 3u);
    for (int i = 0; i < 14; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_GT(card->completeSprite->alpha, 0.0f);
    EXPECT_LT(card->completeSprite->alpha, 1.0f);
    BasicAnimation::UpdateAnimations();
    EXPECT_EQ(look(card), (std::vector<float>{0, 0, 1, 1}));

    // Another meter completing changes nothing; the card's own applies state 3.
    XMLData other;
    GuiMeter otherMeter(KUIElement::s_root, parse(other, "<meter/>"));
    EventHandler::TriggerEvents(new EEventElement("EVENT_METER_COMPLETED", &otherMeter));
    EXPECT_TRUE(card->enabled);
    EventHandler::TriggerEvents(new EEventElement("EVENT_METER_COMPLETED", card->progressMeter));
    EXPECT_FALSE(card->enabled);

    // A new fade replaces the running one; other states fade nothing.
    card->FadeIn(2);
    card->FadeIn(2);
    card->FadeIn(7);
    for (int i = 0; i < 20; ++i)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(look(card), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(GuiUpgradeInfoTest, TheNameAndTheDoItYourselfClick) {
    GuiUpgradeInfo *card = makeCard();
    card->SetUpgradeName("Porch");
    EXPECT_EQ(card->nameText->GetStringID(), "UPGRADE_NAME");
    EXPECT_STREQ(card->nameText->getText(), "Build Porch");

    card->SetDIYEvent("upgrade_porch");
    card->SetDIYEvent("upgrade_pool");
    KUIElement::sendMessageCode(card->diyButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(g_heardUpgradeInfo.size(), 1u);
    EXPECT_EQ(g_heardUpgradeInfo[0].element, card->progressMeter);
    EXPECT_EQ(g_heardUpgradeInfo[0].text, "upgrade_pool");
}

TEST_F(GuiUpgradeInfoTest, MissingPartsAreSkipped) {
    // Only a button: every operation runs, the click carries no meter.
    GuiUpgradeInfo *card = makeCard(R"(<button name="BTN_UPGRADE_DIY"/><sprite name="SPR_LOCKED"/>)"
                                    R"(<text name="MTR_PROGRESS"/>)");
    EXPECT_EQ(card->progressMeter, nullptr);
    EXPECT_NE(card->lockedSprite, nullptr);
    card->SetUpgradeName("Porch");
    card->SetState(2);
    EXPECT_EQ(card->lockedSprite->alpha, 1.0f);
    EXPECT_FALSE(card->enabled);
    card->FadeIn(1);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 1u);
    card->SetDIYEvent("upgrade_porch");
    KUIElement::sendMessageCode(card->diyButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(g_heardUpgradeInfo.size(), 1u);
    EXPECT_EQ(g_heardUpgradeInfo[0].element, nullptr);
    EXPECT_EQ(g_heardUpgradeInfo[0].text, "upgrade_porch");
    EventHandler::TriggerEvents(new EEventElement("EVENT_METER_COMPLETED", nullptr));

    // Nothing at all.
    GuiUpgradeInfo *empty = makeCard("", "");
    empty->SetUpgradeName("Porch");
    empty->SetDIYEvent("upgrade_porch");
    empty->SetState(3);
    empty->FadeIn(3);
    EXPECT_FALSE(empty->enabled);
    delete empty;
    GuiUpgradeInfo bare(KUIElement::s_root, nullptr);
    EXPECT_EQ(bare.diyButton, nullptr);
}

TEST_F(GuiUpgradeInfoTest, ADeletedCardStopsListening) {
    GuiUpgradeInfo *card = makeCard();
    GuiMeter *meter = card->progressMeter;
    card->state = 2;
    delete card;
    // Would reach the freed card if it still listened.
    EventHandler::TriggerEvents(new EEventElement("EVENT_METER_COMPLETED", meter));
}

} // namespace
