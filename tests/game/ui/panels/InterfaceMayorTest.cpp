// The campaign panel: the three campaign conditions and the help text they
// fill, the button that stays once qualified, the days and district texts,
// the candidate table's seven rows around the player, its shares (also of a
// table whose total is 0, and of one naming nobody) and the campaign itself.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Progress.h"
#include "game/sim/city/MayorManager.h"
#include "game/ui/panels/InterfaceMayor.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

const char *const kMayorLayout =
    R"(<data><interfaces><interface name="mayor"><container name="main">)"
    R"(<gridarea name="GRID_POPULARITY"><inner_container numVisibleCols="2" numVisibleRows="8")"
    R"( columnWidth="100" rowHeight="20"/></gridarea>)"
    R"(<text name="TXT_DISTRICT" stringID="VALUE"/><text name="TXT_DAYS_REMAINING" stringID="DAYS"/>)"
    R"(<button name="BTN_CAMPAIGN"/><text name="TXT_HELP_TEXT" stringID="VALUE"/>)"
    R"(<template name="TEMPLATE_TXT_CANDIDATE_HEADER" stringID="VALUE" width="100" height="20"/>)"
    R"(<template name="TEMPLATE_TXT_POPULARITY_HEADER" stringID="VALUE" width="100" height="20"/>)"
    R"(<template name="TEMPLATE_TXT_CANDIDATE" stringID="VALUE" width="100" height="20"/>)"
    R"(<template name="TEMPLATE_TXT_POPULARITY" stringID="VALUE" width="100" height="20"/>)"
    R"(</container></interface></interfaces></data>)";

const char *const kMayorStrings =
    R"(<strings><string name="VALUE">{0}</string><string name="DAYS">{0} days</string>)"
    R"(<string name="POLITICS_FAILURE_FRIEND_COUNT">friends {0}/{1}</string>)"
    R"(<string name="POLITICS_FAILURE_CLASSES">take {0}</string>)"
    R"(<string name="POLITICS_FAILURE_CHARISMA">charisma {0}/{1}</string>)"
    R"(<string name="POLITICS_HELP_TEXT_UNQUALIFIED">[{0}][{1}][{2}]</string>)"
    R"(<string name="POLITICS_HELP_TEXT_QUALIFIED">ready</string>)"
    R"(<string name="POLITICS_ELECTION_DAY">vote today</string>)"
    R"(<string name="POLITICS_DISTRICT_NAME">in {0}</string>)"
    R"(<string name="POLITICS_CANDIDATE_PLAYER">me {0}</string>)"
    R"(<string name="POLITICS_POPULARITY_PLAYER">my {0}</string>)"
    R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";

const std::string kMayorRecords = "building\tBLDG_HALL\t1\tHall\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\tOld Town\t\n"
                             "college\tCOLLEGE_DEBATE_CLUB\t1\tDebate Club\t\t0\t0\t0\t0\t0\t0\t0\t\t10\t0\n";

// People "p0".."p<n-1>" named "N0".."N<n-1>".
std::string People(int count) {
    std::string text = "<data><npcs>";
    for (int i = 0; i < count; ++i)
        text += "<npc id=\"p" + std::to_string(i) + "\" name=\"N" + std::to_string(i) + "\"/>";
    return text + "</npcs></data>";
}

class InterfaceMayorTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        ASSERT_TRUE(
            mayorStrings.LoadFromMemory(kMayorStrings, std::string(kMayorStrings).size(), false, "strings.xml"));
        FontSystem::Init(&mayorStrings);
        merge(kMayorLayout);
        merge(People(10));
        World(kMayorRecords);
        g_player->name = "Pat";
        g_player->currentBuildingID = "bldg_hall";
        g_mayorManager = new MayorManager();
        g_mayorManager->popularity.clear();
        NPC::CreateAll(nullptr);
        EventHandler::appendMemberCallback("EVENT_MAYORAL_CAMPAIGN_UNLOCKED", this, &InterfaceMayorTest::Log);
        EventHandler::appendMemberCallback("EVENT_SET_ONLY_NOTIFICATION", this, &InterfaceMayorTest::Note);
    }
    void Note(EEvent *event) {
        if (auto *note = dynamic_cast<EEventNotification *>(event)) notes.push_back(note->GetText());
    }
    void TearDown() override {
        delete panel;
        panel = nullptr;
        delete g_mayorManager;
        g_mayorManager = nullptr;
        if (g_player) g_player->friends.clear();
        NPC::DeleteAll();
        ShopTest::TearDown();
    }
    // The player's standing: phoneable friends, the debate club, charisma.
    void Standing(int friends, bool course, float charisma) {
        g_player->friends.clear();
        for (int i = 0; i < friends; ++i) {
            auto *person = NPC::FindByID("p" + std::to_string(i));
            ASSERT_NE(person, nullptr);
            person->relationship = 1000000;
            g_player->friends.push_back(person);
        }
        g_player->courses.erase("COLLEGE_DEBATE_CLUB");
        if (course) {
            Progress done(10);
            done.Add(10);
            g_player->courses["COLLEGE_DEBATE_CLUB"] = done;
        }
        g_player->SetTrait("charisma", charisma);
    }
    void Open() {
        delete panel;
        panel = new InterfaceMayor(KUIElement::s_root);
    }
    std::string Help() const { return shown(panel->element("TXT_HELP_TEXT")); }
    bool ButtonShown() const { return panel->element("BTN_CAMPAIGN")->visible; }
    // The shown texts of the table's rows, the headers left out: name and
    // share of each row.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const std::vector<KUIElement *> &items = panel->popularityGrid->GetItems();
        for (size_t i = 2; i + 1 < items.size(); i += 2)
            rows.push_back(shown(items[i]) + " " + shown(items[i + 1]));
        return rows;
    }
    static void Popularity(const std::vector<std::pair<std::string, int32_t>> &entries) {
        std::map<std::string, int32_t> &table = g_mayorManager->getDistrictPopularity("bldg_hall");
        table.clear();
        for (const auto &[id, value] : entries)
            table[id] = value;
    }

    XMLData mayorStrings;
    InterfaceMayor *panel = nullptr;
    std::vector<NotificationEntry> notes;
};

TEST_F(InterfaceMayorTest, TheHelpTextNamesEachFailingConditionInOrder) {
    struct Case {
        int friends;
        bool course;
        float charisma;
        const char *help;
        bool button;
    };
    const Case cases[] = {
        {2, false, 120.7f, "[friends 3/2][take Debate Club][charisma 350/120]", false},
        {3, true, 120.7f, "[charisma 350/120][][]", false},
        {0, true, 350.0f, "[friends 3/0][][]", false},
        {3, true, 350.0f, "ready", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.help);
        Standing(c.friends, c.course, c.charisma);
        Open();
        EXPECT_EQ(Help(), c.help);
        EXPECT_EQ(ButtonShown(), c.button);
        EXPECT_EQ(panel->campaignQualified, c.button);
    }
    EXPECT_TRUE(log.empty()) << "the panel's own test is silent";
}

TEST_F(InterfaceMayorTest, OnceQualifiedTheButtonStaysAndEachLoudTestAnnouncesIt) {
    Standing(2, true, 400.0f);
    Open();
    EXPECT_FALSE(ButtonShown());
    Standing(3, true, 400.0f);
    panel->UpdateCampaignStatus(false);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_MAYORAL_CAMPAIGN_UNLOCKED"});

    Standing(0, false, 10.0f);
    panel->UpdateCampaignStatus(false);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Help(), "ready");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InterfaceMayorTest, TheDaysAndTheDistrictAreShownAtConstruction) {
    g_mayorManager->daysUntilElection = 5;
    Open();
    EXPECT_EQ(shown(panel->element("TXT_DAYS_REMAINING")), "5 days");
    EXPECT_EQ(shown(panel->element("TXT_DISTRICT")), "in Old Town");
    g_mayorManager->daysUntilElection = 0;
    Open();
    EXPECT_EQ(shown(panel->element("TXT_DAYS_REMAINING")), "vote today");
}

TEST_F(InterfaceMayorTest, TheTableShowsSevenRowsWithThePlayerAlwaysAmongThem) {
    // Ten candidates at 100, 90, ... 10; the player takes one of the places.
    auto table = [](int playerPlace) {
        std::vector<std::pair<std::string, int32_t>> entries;
        for (int i = 0; i < 10; ++i)
            entries.emplace_back(i == playerPlace ? std::string("PLAYER") : "p" + std::to_string(i),
                                 100 - 10 * i);
        return entries;
    };
    Popularity(table(8));
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"N0 18.18", "N1 16.36", "N2 14.55", "N3 12.73", "N4 10.91",
                                                "N5 9.09", "me Pat my 3.64"}));
    EXPECT_TRUE(panel->popularityGrid->visible);

    Popularity(table(2));
    panel->BuildPopularityGrid();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"N0 18.18", "N1 16.36", "me Pat my 14.55", "N3 12.73",
                                                "N4 10.91", "N5 9.09", "N6 7.27"}));
}

TEST_F(InterfaceMayorTest, EqualSharesGoByNameAndTheAbsentPlayerComesLast) {
    // "ghost" names nobody: it is neither listed nor counted.
    Popularity({{"p2", 30}, {"p1", 30}, {"p0", 40}, {"ghost", 100}});
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"N0 40.00", "N1 30.00", "N2 30.00", "me Pat my 0.00"}));
    // Looking the player up entered the player with 0.
    EXPECT_EQ(g_mayorManager->getDistrictPopularity("bldg_hall").count("PLAYER"), 1u);
    panel->BuildPopularityGrid();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"N0 40.00", "N1 30.00", "N2 30.00", "me Pat my 0.00"}));
}

TEST_F(InterfaceMayorTest, ATableWithoutATotalGivesEveryoneAShareOfNothing) {
    for (const auto &entries : {std::vector<std::pair<std::string, int32_t>>{{"p0", 0}, {"p1", 0}},
                                std::vector<std::pair<std::string, int32_t>>{{"p0", 20}, {"p1", -20}}}) {
        Popularity(entries);
        Open();
        const std::vector<std::string> rows = Rows();
        ASSERT_EQ(rows.size(), 3u);
        for (const std::string &row : rows)
            EXPECT_NE(row.find(" 0.00"), std::string::npos) << row;
    }
}

TEST_F(InterfaceMayorTest, AnEmptyTableHidesTheGridWithOnlyItsHeaders) {
    Open();
    EXPECT_FALSE(panel->popularityGrid->visible);
    EXPECT_EQ(panel->popularityGrid->GetItems().size(), 2u);
}

TEST_F(InterfaceMayorTest, CampaigningCostsEnergyAndHappinessAndAddsCharisma) {
    Standing(3, true, 400.7f);
    Popularity({{"p0", 100}});
    Open();
    g_player->SetTrait("energy", 0.5f);
    g_player->SetTrait("happiness", 100.0f);
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_POLITICS_CAMPAIGN"));
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(g_mayorManager->getPopularity("PLAYER", "bldg_hall"), 0);
    EXPECT_EQ(g_player->GetTrait("happiness"), 100.0f);

    g_player->SetTrait("energy", 10.0f);
    log.clear();
    notes.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_POLITICS_CAMPAIGN"));
    // The player is told how their share moved, from nothing to 80 %.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].bodyId, "NOTIFY_CAMPAIGNED");
    EXPECT_EQ(notes[0].values, (std::vector<std::string>{"0", "80", ""}));
    EXPECT_EQ(g_player->GetTrait("energy"), 0.0f);
    EXPECT_EQ(g_player->GetTrait("happiness"), 35.0f);
    EXPECT_EQ(g_mayorManager->getPopularity("PLAYER", "bldg_hall"), 400);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"me Pat my 80.00", "N0 20.00"}));
}

} // namespace
