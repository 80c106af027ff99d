// The bail panel: the prisoner or the default view, the bail against cash
// and bank, the order of what a bail does, the spouse's trophy, the empty
// cell and the out-of-energy notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/UnlockedHeads.h"
#include "game/ui/panels/InterfacePolice.h"
#include "tests/game/ui/screens/city/AgencyFixture.h"

namespace {

class InterfacePoliceTest : public agencytest::AgencyTest {
protected:
    InterfacePolice *Panel() {
        panel.reset(new InterfacePolice(KUIElement::s_root));
        return panel.get();
    }
    static bool Visible(InterfacePolice *p, const char *name) {
        KUIElement *root = p->container(name);
        return root && root->visible;
    }
    void TearDown() override {
        panel.reset();
        AgencyTest::TearDown();
    }
    std::unique_ptr<InterfacePolice> panel;
};

TEST_F(InterfacePoliceTest, TheBailIsPaidFromCashOrRefusedWithTheBodyThatFits) {
    struct Case {
        float onHand, inBank;
        const char *popup; // null: the bail is posted
    };
    const Case cases[] = {
        {500, 0, nullptr},
        {499, 1, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BUT_IN_BANK_BODY"},
        {499, 0, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BODY"},
        // The bank's fraction does not count.
        {499, 0.5f, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BODY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.onHand) + " " + std::to_string(c.inBank));
        Agency(c.onHand, c.inBank);
        NPC *ann = Jail("Ann");
        InterfacePolice *p = Panel();
        EXPECT_EQ(Shown(p->element("bail", "TXT_BAILNAME")), "Ann");
        EXPECT_EQ(Shown(p->element("bail", "TXT_BAILINFO")), "500");
        log.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_PRISON_POST_BAIL"));
        if (c.popup) {
            EXPECT_EQ(Lines("POPUP"), std::vector<std::string>{c.popup});
            EXPECT_EQ(g_prisonManager->prisoner, ann);
            EXPECT_EQ(g_player->GetMoney("onhand"), c.onHand);
            EXPECT_TRUE(Visible(p, "bail"));
        } else {
            EXPECT_EQ(g_prisonManager->prisoner, nullptr);
            EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f);
            EXPECT_EQ(ann->relationship, 100);
        }
        panel.reset();
        Reset();
    }
}

TEST_F(InterfacePoliceTest, ABailRunsInOrderAndOnlyTheSpouseCountsForTheTrophy) {
    enum Who { Spouse, Girlfriend, Stranger };
    for (Who who : {Spouse, Girlfriend, Stranger}) {
        SCOPED_TRACE(who);
        Agency(800);
        NPC *ann = Jail("Ann");
        if (who != Stranger) g_player->partner = ann;
        g_player->married = who == Spouse;
        InterfacePolice *p = Panel();
        // Her face is known already: the relationship's rise posts no
        // head notice, whatever ran before in this process.
        UnlockedHeads::Unlock(ann->head);
        log.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_PRISON_POST_BAIL"));
        std::vector<std::string> expected{"EVENT_BAILED_OUT"};
        if (who == Spouse) expected.push_back("EVENT_TROPHY_ADD TROPHY_JAIL_BIRD");
        expected.insert(expected.end(),
                        {"EVENT_PHONE_ADDED 216 Ann", "NOTIFY NOTIFY_POLICE_BAILOUT", "EVENT_ALERT_ADDED 401 Ann"});
        EXPECT_EQ(log, expected);
        EXPECT_EQ(g_player->GetMoney("onhand"), 300.0f);
        EXPECT_FALSE(Visible(p, "bail"));
        EXPECT_TRUE(Visible(p, "default"));

        log.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_PRISON_POST_BAIL"));
        EXPECT_EQ(log, std::vector<std::string>{"NOTIFY NOTIFY_POLICE_NOPRISONER"});
        EXPECT_EQ(g_player->GetMoney("onhand"), 300.0f);
        panel.reset();
        g_player->partner = nullptr;
        Reset();
    }
}

TEST_F(InterfacePoliceTest, AnOccupiedCellIsAnnouncedOncePerBuildAndAnEmptyOneNever) {
    Agency(800);
    InterfacePolice *p = Panel();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Visible(p, "bail"));
    EXPECT_TRUE(Visible(p, "default"));

    Jail("Bo");
    Panel();
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_AT_OCCUPIED_JAIL"});
    Panel();
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_AT_OCCUPIED_JAIL", "EVENT_AT_OCCUPIED_JAIL"}));
}

TEST_F(InterfacePoliceTest, OutOfEnergyOnlyTheNoticeToSleep) {
    Agency(800);
    NPC *bo = Jail("Bo");
    Panel();
    g_player->SetTrait("energy", 0.0f);
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_PRISON_POST_BAIL"));
    EXPECT_EQ(log, std::vector<std::string>{"NOTIFY NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(g_prisonManager->prisoner, bo);
    EXPECT_EQ(g_player->GetMoney("onhand"), 800.0f);
}

} // namespace
