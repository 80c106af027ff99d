// GuiSidebar's stat-change feedback: flyaways, attention pullers and their
// release, the meter trails after a drop, and ShowAttentionPuller.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAttentionPuller.h"
#include "game/ui/hud/GuiChallengeUpdateAnimation.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/hud/GuiICPAnimation.h"
#include "game/ui/hud/GuiTimeAnimation.h"
#include "game/ui/hud/GuiTrail.h"
#include "game/ui/hud/GuiTrophyAnimation.h"
#include "tests/game/ui/hud/SidebarFixture.h"

namespace {

class GuiSidebarStatsTest : public hudtest::SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        writeImage("images/fx/spark.png", 4, 4);
        layer = new KUIElement(KUIElement::s_root);
        layer->setName("layerOV2");
        View::gameLayer = layer;
        settings = new Settings(nullptr);
        Settings::current = settings;
        GuiFlyaway::ResetState();
        setMouse(600, 450);
        // Every flyaway kind with a second text named after the kind.
        std::string text = "<templates>";
        for (int32_t kind = 0; kind < GuiFlyaway::kKindCount; ++kind)
            text += std::string("<template name=\"") + GuiFlyaway::TemplateName(kind) +
                    "\"><text name=\"TXT_TEXT\" stringID=\"REQ\"/><text name=\"KIND_" + std::to_string(kind) +
                    "\" stringID=\"REQ\"/></template>";
        const std::string sprite = "<file>images/fx/spark.png</file></sprite>";
        for (const char *name : {"ATTENTION_HAPPY", "ATTENTION_ENERGY", "ATTENTION_MONEY", "ATTENTION_CHARM",
                                 "ATTENTION_PRACTICALITY", "ATTENTION_INTELLIGENCE"})
            text += std::string("<template name=\"") + name +
                    "\" type=\"0\"><sprite name=\"SPR_FOR_MOVING\">" + sprite +
                    "<sprite name=\"SPR_FOR_END\">" + sprite + "<sprite name=\"SPR_SPARKLE\">" + sprite +
                    "</template>";
        text += "</templates>";
        ASSERT_TRUE(templates.LoadFromMemory(text.data(), text.size(), false, "templates.xml"));
        for (int i = 0; i < templates.GetChildCount(); ++i)
            GuiFactory::TemplateTable[templates.ChildAt(i)->GetProperty("name")] = templates.ChildAt(i);
    }
    void TearDown() override {
        SidebarTest::TearDown();
        GuiFlyaway::ResetState();
        View::gameLayer = nullptr;
        Settings::current = nullptr;
        delete settings;
    }
    // The kind and text of each queued flyaway, in order.
    static std::vector<std::string> Flyaways() {
        std::vector<std::string> found;
        for (GuiFlyaway *flyaway : GuiFlyaway::Pending()) {
            KUIElement *second = KList<KUIElement>::nextOf(flyaway->GetText());
            found.push_back(std::string(second ? second->getName() : "?") + " " +
                            flyaway->GetText()->getText());
        }
        return found;
    }
    static void Raise(const char *name, float change) {
        EventHandler::TriggerEvents(new EEventFloat(name, change));
    }
    // The puller's flying sprite start and end.
    static void ExpectFlight(GuiAttentionPuller *puller, float fromX, float fromY, float toX, float toY) {
        GuiSprite *sprite = puller->GetSprite();
        EXPECT_EQ(sprite->getX(), fromX);
        EXPECT_EQ(sprite->getY(), fromY);
        EXPECT_EQ(sprite->tracks[KUIElement::kTrackX].to, toX);
        EXPECT_EQ(sprite->tracks[KUIElement::kTrackY].to, toY);
        EXPECT_EQ(sprite->tracks[KUIElement::kTrackX].duration, 800.0);
    }

    KUIElement *layer = nullptr;
    Settings *settings = nullptr;
    XMLData templates;
};

TEST_F(GuiSidebarStatsTest, AGainGivesTheFlyawayAndAPullerToTheMeter) {
    GuiSidebar *bar = Make();
    Raise("EVENT_HAPPINESS_CHANGED_FLYAWAY", 25.0f);
    EXPECT_EQ(Flyaways(), std::vector<std::string>{"KIND_0 +25"});
    ASSERT_EQ(bar->attentionPullers.size(), 1u);
    GuiAttentionPuller *happy = bar->attentionPullers[0];
    EXPECT_EQ(happy->getParent(), layer);
    EXPECT_STREQ(happy->getName(), "GuiAttentionPuller");
    ExpectFlight(happy, 600, 450, 240, 232);

    Raise("EVENT_ENERGY_CHANGED_FLYAWAY", 10.0f);
    Raise("EVENT_MONEY_CHANGED_FLYAWAY", 1234.0f);
    ASSERT_EQ(bar->attentionPullers.size(), 3u);
    EXPECT_STREQ(bar->attentionPullers[1]->getName(), "ATTENTION_ENERGY");
    ExpectFlight(bar->attentionPullers[1], 600, 350, 280, 200);
    ExpectFlight(bar->attentionPullers[2], 600, 350, 212, 108);
    EXPECT_EQ(Flyaways(), (std::vector<std::string>{"KIND_0 +25", "KIND_4 +10", "KIND_12 +1,234"}));

    // No change: nothing at all.
    Raise("EVENT_MONEY_CHANGED_FLYAWAY", 0.0f);
    EXPECT_EQ(bar->attentionPullers.size(), 3u);
    EXPECT_EQ(bar->moneyTrailFrames, -1);
}

TEST_F(GuiSidebarStatsTest, TraitsGiveTheNamedPullerWhateverTheChange) {
    struct Case {
        const char *event;
        const char *flyaway;
        float toX;
    };
    GuiSidebar *bar = Make();
    const Case cases[] = {{"EVENT_CHARM_CHANGED_FLYAWAY", "KIND_2 +3", 245},
                          {"EVENT_PRACTICALITY_CHANGED_FLYAWAY", "KIND_10 +3", 335},
                          {"EVENT_INTELLIGENCE_CHANGED_FLYAWAY", "KIND_8 +3", 155}};
    for (const Case &row : cases) {
        GuiFlyaway::ResetState();
        Raise(row.event, 3.7f);
        EXPECT_EQ(Flyaways(), std::vector<std::string>{row.flyaway});
        GuiAttentionPuller *puller = bar->attentionPullers.back();
        EXPECT_STREQ(puller->getName(), "GuiAttentionPuller");
        EXPECT_EQ(puller->GetSprite()->tracks[KUIElement::kTrackX].to, row.toX);
        EXPECT_EQ(puller->GetSprite()->tracks[KUIElement::kTrackY].to, 825.0f);
        EXPECT_EQ(puller->GetSprite()->tracks[KUIElement::kTrackX].duration, 1900.0);
    }
    // Charm +0.4: no flyaway, the puller all the same.
    GuiFlyaway::ResetState();
    Raise("EVENT_CHARM_CHANGED_FLYAWAY", 0.4f);
    EXPECT_TRUE(GuiFlyaway::Pending().empty());
    EXPECT_EQ(bar->attentionPullers.size(), 4u);
}

TEST_F(GuiSidebarStatsTest, ADropRunsTheTrailForFortyFramesAfterTheLastDrop) {
    GuiSidebar *bar = Make();
    Raise("EVENT_HAPPINESS_CHANGED_FLYAWAY", -5.0f);
    EXPECT_EQ(Flyaways(), std::vector<std::string>{"KIND_1 -5"});
    EXPECT_TRUE(bar->attentionPullers.empty());
    EXPECT_FALSE(bar->happyTrail->stopped);
    EXPECT_EQ(bar->happyTrail->countdown, 0);
    EXPECT_EQ(bar->happyTrailFrames, 40);
    for (int i = 0; i < 30; ++i)
        bar->Update();
    Raise("EVENT_HAPPINESS_CHANGED_FLYAWAY", -5.0f);
    for (int i = 0; i < 39; ++i)
        bar->Update();
    EXPECT_FALSE(bar->happyTrail->stopped);
    bar->Update();
    EXPECT_TRUE(bar->happyTrail->stopped);
    EXPECT_EQ(bar->happyTrail->countdown, -1);
    EXPECT_EQ(bar->happyTrailFrames, 0);
    bar->Update();
    EXPECT_EQ(bar->happyTrailFrames, -1);

    // Effects off: no flyaway, the trail stays stopped, the counter runs.
    settings->effects = false;
    GuiFlyaway::ResetState();
    Raise("EVENT_ENERGY_CHANGED_FLYAWAY", -5.0f);
    EXPECT_TRUE(GuiFlyaway::Pending().empty());
    EXPECT_TRUE(bar->energyTrail->stopped);
    EXPECT_EQ(bar->energyTrailFrames, 40);
    for (int i = 0; i < 41; ++i)
        bar->Update();
    EXPECT_EQ(bar->energyTrailFrames, -1);
    EXPECT_TRUE(bar->energyTrail->stopped);
}

TEST_F(GuiSidebarStatsTest, PullersLeaveTenSecondsAfterTheirCreationOnePerFrame) {
    GuiSidebar *bar = Make();
    for (int i = 0; i < 12; ++i)
        Raise("EVENT_HAPPINESS_CHANGED_FLYAWAY", 1.0f);
    ASSERT_EQ(bar->attentionPullers.size(), 12u);
    GuiAttentionPuller *first = bar->attentionPullers[0];
    clockNow += 10000;
    bar->Update();
    EXPECT_EQ(bar->attentionPullers.size(), 12u);
    clockNow += 1;
    bar->Update();
    EXPECT_EQ(bar->attentionPullers.size(), 11u);
    ASSERT_EQ(PendingGarbage::Marked().count(first), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(first).descriptor, 301);
    for (size_t left = 10; left + 1 > 0; --left) {
        bar->Update();
        EXPECT_EQ(bar->attentionPullers.size(), left);
    }
    PendingGarbage::Flush();

    // The sidebar goes with live pullers: they are handed on.
    Raise("EVENT_HAPPINESS_CHANGED_FLYAWAY", 1.0f);
    delete bar;
    sidebar = nullptr;
    EXPECT_EQ(PendingGarbage::Marked().size(), 1u);
    PendingGarbage::Flush();
}

// Keeps the notifications posted.
class Notes {
public:
    Notes() { EventHandler::appendMemberCallback("EVENT_SET_ONLY_NOTIFICATION", this, &Notes::Keep); }
    ~Notes() { EventHandler::RemoveEventsRelatedTo(this); }
    void Keep(EEvent *event) { entries.push_back(static_cast<EEventNotification *>(event)->entry); }
    std::vector<NotificationEntry> entries;
};

TEST_F(GuiSidebarStatsTest, TheLargerAnimationsReplaceTheirPredecessors) {
    GuiSidebar *bar = Make();
    g_sidebar = bar;
    Raise("EVENT_CHARM_CHANGED_FLYAWAY", 1.0f);
    ASSERT_NE(bar->icpAnimation, nullptr);
    EXPECT_EQ(bar->icpAnimation->GetTrait(), "charisma");
    EXPECT_EQ(bar->icpAnimation->getParent(), layer);
    Raise("EVENT_INTELLIGENCE_CHANGED_FLYAWAY", 1.0f);
    EXPECT_EQ(bar->icpAnimation->GetTrait(), "intelligence");

    g_player->SetTrait("energymax", 1200.0f);
    Raise("EVENT_ENERGYMAX_CHANGED_FLYAWAY", 200.0f);
    ASSERT_NE(bar->timeAnimation, nullptr);
    EXPECT_NEAR(bar->timeAnimation->lineHolder->getY(), bar->timeAnimation->LineLevel(1000.0f), 1e-4);
    Raise("EVENT_ENERGYMAX_CHANGED_FLYAWAY", 100.0f);
    EXPECT_NEAR(bar->timeAnimation->lineHolder->getY(), bar->timeAnimation->LineLevel(1100.0f), 1e-4);

    Notes notes;
    Raise("EVENT_CHALLENGE_UPDATE_FLYAWAY", 0.0f);
    Raise("EVENT_CHALLENGE_UPDATE_FLYAWAY", 0.0f);
    ASSERT_NE(bar->challengeAnimation, nullptr);
    ASSERT_EQ(notes.entries.size(), 2u);
    EXPECT_EQ(notes.entries[0].bodyId, "NOTIFY_CHALLENGE_UPDATE");
    EXPECT_TRUE(notes.entries[0].flag);
    Raise("EVENT_TROPHY_FLYAWAY", 0.0f);
    Raise("EVENT_TROPHY_FLYAWAY", 0.0f);
    ASSERT_NE(bar->trophyAnimation, nullptr);
    EXPECT_EQ(bar->trophyAnimation->getParent(), layer);
    EXPECT_EQ(notes.entries.size(), 2u);
}

TEST_F(GuiSidebarStatsTest, ShowAttentionPullerGivesPullersOnlyForHappinessAndEnergy) {
    GuiSidebar *bar = Make();
    bar->ShowAttentionPuller(12, 500.0f, 10, 20);
    EXPECT_EQ(Flyaways(), std::vector<std::string>{"KIND_12 +500"});
    EXPECT_TRUE(bar->attentionPullers.empty());
    bar->ShowAttentionPuller(0, 5.0f, 10, 20);
    bar->ShowAttentionPuller(4, 5.0f, 30, 40);
    ASSERT_EQ(bar->attentionPullers.size(), 2u);
    EXPECT_STREQ(bar->attentionPullers[0]->getName(), "ATTENTION_HAPPY");
    ExpectFlight(bar->attentionPullers[0], 10, 20, 240, 232);
    ExpectFlight(bar->attentionPullers[1], 30, 40, 280, 200);

    // Amounts past the 32-bit range, or NaN, are held before they become
    // the flyaway's whole number.
    GuiFlyaway::ResetState();
    Raise("EVENT_MONEY_CHANGED_FLYAWAY", 1e12f);
    bar->ShowAttentionPuller(13, -1e12f, 0, 0);
    bar->ShowAttentionPuller(12, std::numeric_limits<float>::quiet_NaN(), 0, 0);
    EXPECT_EQ(Flyaways(), (std::vector<std::string>{"KIND_12 +2,147,483,647", "KIND_13 -2,147,483,648"}));
}

} // namespace
