// The mayor manager: districts and leaders, the first mayor, the day with
// its pay, policy and countdown, the saved state, the edict table and the
// edicts on offer, the election with its rewards and delayed popup, and the
// cities where the election names nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/MayorTestSupport.h"

namespace {

using namespace citytest;

using namespace mayortest;

class MayorManagerTest : public MayorFixture<> {
protected:
    // The new mayor's popup waits on a wait the screens time; ending the one
    // the manager started raises it. 1 when "JUST_ELECTED" then shows, -1
    // when no wait runs or it shows no such popup (the frames the wait
    // lasts on the screens: MayorScreensTest).
    int FramesUntilPopup(EventLog &log) {
        if (!screens->EndWait()) return -1;
        auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
        return popup && popup->GetPopupId() == "JUST_ELECTED" ? 1 : -1;
    }
};

TEST_F(MayorManagerTest, DistrictsAndSeededLeaders) {
    MayorManager &mayor = Build();
    const struct {
        const char *building;
        const char *district;
    } cases[] = {{"bldg_spa", "bldg_mall"},        {"bldg_clothes", "bldg_mall"}, {"BLDG_SPA", "bldg_spa"},
                 {"Bldg_Clothes", "bldg_clothes"}, {"BLDG_BANK", "bldg_bank"},    {"bldg_mall", "bldg_mall"}};
    for (const auto &c : cases)
        EXPECT_EQ(MayorManager::getDistrictOfBuilding(c.building), c.district) << c.building;

    ASSERT_NE(mayor.mayor, nullptr);
    EXPECT_EQ(mayor.getMayorID(), "alice");
    const std::map<std::string, std::string> seeded{
        {"bldg_bank", "alice"}, {"bldg_hall", "alice"}, {"bldg_mall", "alice"}, {"bldg_spa", "alice"}};
    EXPECT_EQ(mayor.leaders, seeded);
    EXPECT_EQ(mayor.daysUntilElection, 8);
    EXPECT_FALSE(mayor.firstElectionOccurred);
}

TEST_F(MayorManagerTest, FirstMayorByMayorality) {
    // Every value below 0: the first NPC in key order.
    EXPECT_EQ(
        Build(Data("<npcs>" + Npc("zed", -2) + Npc("amy", -1) + Npc("max", -5) + "</npcs>")).getMayorID(),
        "amy");

    // Equal best values are drawn among; lower ones never are.
    Build(Data("<npcs>" + Npc("ann", 2) + Npc("ben", 0) + Npc("cat", 2) + Npc("dan", 1) + "</npcs>"));
    std::set<std::string> chosen;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        TessalyExtensions::SeedRandom(seed);
        MayorManager drawn;
        chosen.insert(drawn.getMayorID());
        EXPECT_EQ(drawn.leaders["bldg_bank"], drawn.getMayorID());
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"ann", "cat"}));
}

TEST_F(MayorManagerTest, DistrictLeaderTiesAndChallengers) {
    MayorManager &mayor = Build();
    mayor.adjustPopularity("alice", "BLDG_BANK", 5);
    mayor.adjustPopularity("carl", "BLDG_BANK", 5);
    EXPECT_EQ(mayor.updateDistrictLeader("BLDG_BANK"), "alice") << "a challenger equal to the leader";
    mayor.adjustPopularity("bob", "BLDG_BANK", 7);
    mayor.adjustPopularity("carl", "BLDG_BANK", 2);
    EXPECT_EQ(mayor.updateDistrictLeader("BLDG_BANK"), "bob") << "equal challengers: the first id";
    EXPECT_EQ(mayor.leaders["bldg_bank"], "alice") << "nothing is stored";

    // An empty table keeps the leader; the lookup enters nothing.
    const auto tables = mayor.popularity.size();
    EXPECT_EQ(mayor.updateDistrictLeader("BLDG_HALL"), "alice");
    EXPECT_EQ(mayor.updateDistrictLeader("BLDG_NOWHERE"), "");
    EXPECT_EQ(mayor.popularity.size(), tables);
    EXPECT_EQ(mayor.leaders.count("bldg_nowhere"), 0u);

    // The daily recompute: popularity at a mall shop counts for the mall,
    // the standalone spa keeps its own district, an empty leader becomes the
    // mayor.
    mayor.adjustPopularity("carl", "bldg_spa", 9);
    mayor.adjustPopularity("bob", "BLDG_SPA", 1);
    mayor.leaders["bldg_hall"] = "";
    Step(1);
    const std::map<std::string, std::string> expected{
        {"bldg_bank", "bob"}, {"bldg_hall", "alice"}, {"bldg_mall", "carl"}, {"bldg_spa", "bob"}};
    EXPECT_EQ(mayor.leaders, expected);
}

TEST_F(MayorManagerTest, PlayerMayorPayAndPolicy) {
    MayorManager &mayor = Build();
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION"});
    mayor.mayor = g_player;
    const float start = g_player->GetMoney("onhand");

    // No edict: 30 a day.
    Step(1);
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), start + 30);
    ASSERT_NE(log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION"), nullptr);
    EXPECT_EQ(log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION")->GetText(),
              NotificationEntry("NOTIFY_MAYOR_BONUS", {"30", "0", "0"}, "", false));
    EXPECT_TRUE(mayor.popularity.empty());

    // "ALL": the one value in every standalone district, the rest ignored.
    mayor.currentEdictID = "E_ALL";
    Step(2);
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), start + 30 + 37);
    EXPECT_EQ(log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION")->GetText().values,
              (std::vector<std::string>{"37", "0", "0"}));
    for (const char *district : {"bldg_bank", "bldg_hall", "bldg_mall", "bldg_spa"})
        EXPECT_EQ(mayor.popularity[district]["PLAYER"], 4) << district;

    // Each entry in its district; a negative bonus lowers the pay.
    mayor.currentEdictID = "E_SHOPS";
    Step(3);
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), start + 30 + 37 + 20);
    EXPECT_EQ(mayor.popularity["bldg_bank"]["PLAYER"], 7);
    EXPECT_EQ(mayor.popularity["bldg_mall"]["PLAYER"], 5);
    EXPECT_EQ(mayor.popularity["bldg_hall"]["PLAYER"], 4);

    // An NPC mayor is paid nothing and applies nothing.
    mayor.mayor = Character::Find("bob");
    log.Clear();
    Step(4);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), start + 87);
}

TEST_F(MayorManagerTest, CountdownAndElectionDays) {
    MayorManager &mayor = Build();
    EventLog log({"EVENT_SHOW_NEWSPAPER"});
    const struct {
        int32_t day;
        int32_t countdown;
    } days[] = {
        {1, 6}, {7, 0}, {8, 9}, {9, 8}, {17, 0}, {18, 9}, {27, 0}, {28, 9}, {-2147483647, 2147483647}};
    size_t elections = 0;
    for (const auto &d : days) {
        Step(d.day);
        EXPECT_EQ(mayor.daysUntilElection, d.countdown) << "day " << d.day;
        if (d.countdown == 9) ++elections;
        EXPECT_EQ(log.Count("EVENT_SHOW_NEWSPAPER"), elections) << "day " << d.day;
    }

    // On an election day the leaders and the policy stay; the pay comes.
    mayor.mayor = g_player;
    mayor.currentEdictID = "E_ALL";
    mayor.daysUntilElection = 0;
    mayor.leaders["bldg_hall"] = "";
    const float start = g_player->GetMoney("onhand");
    TessalyExtensions::SeedRandom(3);
    Step(38);
    EXPECT_EQ(mayor.daysUntilElection, 9);
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), start + 37);
    EXPECT_EQ(mayor.popularity["bldg_bank"].count("PLAYER"), 0u) << "no policy on an election day";
    EXPECT_EQ(mayor.leaders["bldg_hall"], "")
        << "the day's recompute would give the empty district to the mayor";
    EXPECT_EQ(mayor.getMayorID(), "alice");
}

TEST_F(MayorManagerTest, SavedStateRoundTrip) {
    MayorManager *mayor = &Build();
    mayor->setFirstElectionOccurred();
    mayor->daysUntilElection = 3;
    mayor->mayor = Character::Find("bob");
    mayor->currentEdictID = "E_SHOPS";
    mayor->availEdicts = {"E_SHOPS", "E_ALL"};
    mayor->leaders["bldg_hall"] = "carl";
    mayor->adjustPopularity("carl", "bldg_clothes", 6);
    EXPECT_EQ(mayor->getPopularity("alice", "BLDG_HALL"), 0) << "an unvisited district";

    mayor = &Reload();
    EXPECT_TRUE(mayor->firstElectionOccurred);
    EXPECT_EQ(mayor->daysUntilElection, 3);
    EXPECT_EQ(mayor->getMayorID(), "bob");
    EXPECT_EQ(mayor->currentEdictID, "E_SHOPS");
    EXPECT_EQ(mayor->availEdicts, (std::vector<std::string>{"E_SHOPS", "E_ALL"}));
    EXPECT_EQ(mayor->leaders["bldg_hall"], "carl");
    EXPECT_EQ(mayor->leaders["bldg_bank"], "alice");
    const std::map<std::string, std::map<std::string, int32_t>> tables{{"bldg_hall", {{"alice", 0}}},
                                                                       {"bldg_mall", {{"carl", 6}}}};
    EXPECT_EQ(mayor->popularity, tables);
    XMLData *element = saved->GetChildWithProperty("manager", "type", "mayor");
    ASSERT_NE(element, nullptr);
    XMLData *hall = element->GetChild("popularity")->GetChildWithProperty("district", "name", "bldg_hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(XMLData::GetIntMap(hall), (std::map<std::string, int32_t>{{"alice", 0}}));
    EXPECT_EQ(mayor->edicts.size(), 2u) << "the table comes from the data, not the save";

    // A saved mayor that names nobody keeps the mayor of the construction.
    element->SetPropertyString("mayorID", "ghost");
    mayor = &Build(Data(), saved.get());
    EXPECT_EQ(mayor->getMayorID(), "alice");
    EXPECT_EQ(mayor->daysUntilElection, 3);
}

TEST_F(MayorManagerTest, EdictTableAndEdicts) {
    MayorManager &mayor = Build();
    ASSERT_EQ(mayor.edicts.size(), 2u);
    const Edict all = mayor.getEdict("E_ALL");
    EXPECT_EQ(all.bonus, 7) << "a later row replaces an earlier one";
    EXPECT_EQ(all.detailID, "");
    EXPECT_EQ(all.popularity, (std::map<std::string, int32_t>{{"ALL", 4}}));
    const Edict shops = mayor.getEdict("E_SHOPS");
    EXPECT_EQ(shops.nameID, "");
    EXPECT_FALSE(shops.fixed);
    EXPECT_EQ(shops.popularity, (std::map<std::string, int32_t>{{"BLDG_BANK", 3}, {"bldg_clothes", 1}}));

    const Edict none = mayor.getEdict("E_MISSING");
    EXPECT_EQ(none.bonus, 0);
    EXPECT_TRUE(none.popularity.empty());
    EXPECT_EQ(mayor.getEdict("").bonus, 0);
    EXPECT_EQ(mayor.edicts.size(), 2u) << "a look-up enters nothing";

    EventLog log({"EVENT_SET_ONLY_NOTIFICATION"});
    mayor.setCurrentEdict("E_SHOPS");
    EXPECT_EQ(mayor.getCurrentEdictID(), "E_SHOPS");
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_MAYOR_EDICT"});
    EXPECT_TRUE(log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION")->GetText().values.empty());
}

TEST_F(MayorManagerTest, EdictsOnOffer) {
    // 3, none fixed: all three in a drawn order, the first current.
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        MayorManager &mayor = Build(Data(kNpcs, EdictTable(3, 0)));
        TessalyExtensions::SeedRandom(seed);
        mayor.refreshAvailableEdicts();
        std::vector<std::string> sorted = mayor.availEdicts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"E00", "E01", "E02"}));
        EXPECT_EQ(mayor.currentEdictID, mayor.availEdicts.front());
        orders.insert(mayor.availEdicts);
    }
    EXPECT_GT(orders.size(), 1u) << "the order is drawn";

    // 10 fixed among 12: the fixed ten, in id order, and no other.
    MayorManager *mayor = &Build(Data(kNpcs, EdictTable(12, 10)));
    mayor->refreshAvailableEdicts();
    EXPECT_EQ(mayor->availEdicts, (std::vector<std::string>{"E00", "E01", "E02", "E03", "E04", "E05", "E06",
                                                            "E07", "E08", "E09"}));
    EXPECT_EQ(mayor->currentEdictID, "E00");

    // 2 fixed among 12: the two first, then six drawn, all different.
    mayor = &Build(Data(kNpcs, EdictTable(12, 2)));
    mayor->refreshAvailableEdicts();
    ASSERT_EQ(mayor->availEdicts.size(), 8u);
    EXPECT_EQ(mayor->availEdicts[0], "E00");
    EXPECT_EQ(mayor->availEdicts[1], "E01");
    EXPECT_EQ(std::set<std::string>(mayor->availEdicts.begin(), mayor->availEdicts.end()).size(), 8u);

    // No rows: nothing on offer, the edict in force stays.
    mayor = &Build(Data(kNpcs, "<mayor/>"));
    mayor->currentEdictID = "E_OLD";
    mayor->availEdicts = {"E_OLD"};
    mayor->refreshAvailableEdicts();
    EXPECT_TRUE(mayor->availEdicts.empty());
    EXPECT_EQ(mayor->currentEdictID, "E_OLD");
}

TEST_F(MayorManagerTest, ElectionWithoutPopularityKeepsTheMayor) {
    MayorManager &mayor = Build();
    EventLog log(
        {"EVENT_SHOW_NEWSPAPER", "EVENT_MAYORAL_INTERFACE_UNLOCKED", "EVENT_POPUP", "EVENT_TROPHY_ADD"});
    const auto leaders = mayor.leaders;
    Step(8);
    EXPECT_EQ(mayor.getMayorID(), "alice");
    EXPECT_EQ(mayor.leaders, leaders);
    EXPECT_TRUE(mayor.firstElectionOccurred);
    EXPECT_EQ(log.Count("EVENT_MAYORAL_INTERFACE_UNLOCKED"), 1u);
    auto *paper = log.Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetString(), "NEWS_MAYOR_ELECTED");
    EXPECT_EQ(paper->GetValues(), std::vector<std::string>{"alice name"});
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 0u);
    EXPECT_EQ(FramesUntilPopup(log), -1);
    EXPECT_EQ(mayor.newMayorWait, 0u);

    // The flag's event comes only the first time.
    Step(18);
    EXPECT_EQ(log.Count("EVENT_MAYORAL_INTERFACE_UNLOCKED"), 1u);
    EXPECT_EQ(log.Count("EVENT_SHOW_NEWSPAPER"), 2u);
}

TEST_F(MayorManagerTest, VotesSkipMallShopsAndBreakTies) {
    MayorManager &mayor = Build();
    // The standalone spa leans to the player, but mall shops never vote.
    mayor.adjustPopularity("PLAYER", "BLDG_SPA", 50);
    mayor.leaders["bldg_clothes"] = "PLAYER";
    // bob and carl one district each, alice one: the mayor keeps a tie.
    mayor.adjustPopularity("bob", "BLDG_BANK", 5);
    mayor.adjustPopularity("carl", "BLDG_HALL", 5);
    EXPECT_EQ(mayor.countVotes(), "alice");
    EXPECT_EQ(mayor.leaders["bldg_bank"], "bob");
    EXPECT_EQ(mayor.leaders["bldg_hall"], "carl");
    EXPECT_EQ(mayor.leaders["bldg_spa"], "alice") << "a mall shop's entry is not recounted";
    EXPECT_EQ(mayor.leaders["bldg_clothes"], "PLAYER");
    EXPECT_EQ(g_player->score, 0);

    // Two challengers with two districts each above the mayor's none: the
    // first id (the mall also goes to the first of two equal challengers).
    mayor.adjustPopularity("carl", "bldg_clothes", 5);
    mayor.adjustPopularity("bob", "BLDG_MALL", 5);
    mayor.leaders["bldg_extra"] = "carl";
    EXPECT_EQ(mayor.countVotes(), "bob");
    EXPECT_EQ(mayor.leaders["bldg_mall"], "bob");
    mayor.adjustPopularity("carl", "BLDG_BANK", 9);
    EXPECT_EQ(mayor.countVotes(), "carl");
}

TEST_F(MayorManagerTest, PlayerElectedAndReelected) {
    ExpectPlayerElectedTwice([this](EventLog &log) { return FramesUntilPopup(log); },
                             [this] { return screens->RunningWaits(); });
}

TEST_F(MayorManagerTest, QuittingBeforeThePopupIsClean) {
    BuildWithPlayerJustElected();
    EventLog log({"EVENT_POPUP"});
    screens->Clear();
    DestroyCityWorld();
    EXPECT_EQ(screens->Count("cancel wait"), 1u);
    EXPECT_EQ(screens->RunningWaits(), 0u);
    EXPECT_FALSE(screens->EndWait());
    EXPECT_EQ(log.Count("EVENT_POPUP"), 0u);
}

TEST_F(MayorManagerTest, WinnersThatNameNobody) {
    MayorManager &mayor = Build();
    EventLog log({"EVENT_SHOW_NEWSPAPER"});
    // The empty leader wins more districts than the mayor.
    mayor.leaders = {{"bldg_bank", ""}, {"bldg_hall", ""}, {"bldg_mall", "alice"}};
    EXPECT_EQ(mayor.countVotes(), "");
    mayor.daysUntilElection = 0; // so the day does not hand the districts to the mayor first
    Step(8);
    EXPECT_EQ(mayor.getMayorID(), "alice");
    EXPECT_EQ(log.Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER")->GetValues(),
              std::vector<std::string>{"alice name"});

    // A loaded table naming a person who does not exist.
    mayor.popularity["bldg_bank"]["ghost"] = 5;
    mayor.popularity["bldg_hall"]["ghost"] = 5;
    Step(18);
    EXPECT_EQ(mayor.getMayorID(), "alice");
}

TEST_F(MayorManagerTest, CityWithoutPeopleRunsAHundredDays) {
    MayorManager &mayor = Build(Data("<npcs/>", EdictTable(0, 0)));
    EXPECT_EQ(mayor.mayor, nullptr);
    EXPECT_EQ(mayor.getMayorID(), "");
    EXPECT_FALSE(mayor.isPlayerMayor());
    EXPECT_EQ(mayor.leaders["bldg_bank"], "");
    mayor.currentEdictID = "E_KEPT";
    while (g_currentDay < 100)
        AdvanceDay();
    EXPECT_EQ(mayor.mayor, nullptr);
    EXPECT_EQ(mayor.currentEdictID, "E_KEPT");
    EXPECT_TRUE(mayor.firstElectionOccurred);
    Reload(Data("<npcs/>", EdictTable(0, 0)));
    EXPECT_EQ(g_mayorManager->getMayorID(), "");

    // The player campaigns and wins the office.
    for (const char *building : {"BLDG_BANK", "BLDG_HALL", "BLDG_MALL"})
        g_mayorManager->adjustPopularity("PLAYER", building, 1);
    Step(108);
    EXPECT_TRUE(g_mayorManager->isPlayerMayor());
    EXPECT_TRUE(g_mayorManager->availEdicts.empty());
}

TEST_F(MayorManagerTest, DeveloperTools) {
    MayorManager &mayor = Build(Data(kNpcs, EdictTable(2, 2)));
    testing::internal::CaptureStdout();
    mayor.overrideMayor(g_player);
    mayor.setCurrentEdict("E01");
    mayor.printAvailableEdicts();
    mayor.overrideMayor(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Override Mayor to PLAYER\nAvailable Edicts:\n   E00\n * E01\n");
    EXPECT_TRUE(mayor.isPlayerMayor());
    EXPECT_EQ(mayor.newMayorWait, 0u) << "no election, no popup";
}

} // namespace
