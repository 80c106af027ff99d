// The city managers' saved state: each manager filled with non-default
// values is saved and read back into a fresh manager, which must then hold
// every value.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

// "field=value" lines of a manager's saved state; a field may give several.
class Lines {
public:
    template <class T> Lines &Add(const std::string &field, const T &value) {
        std::ostringstream text;
        text << std::boolalpha << value;
        lines.push_back(field + "=" + text.str());
        return *this;
    }
    template <class T> Lines &AddAll(const std::string &field, const std::vector<T> &values) {
        if (values.empty()) Add(field, "(empty)");
        for (const T &value : values) Add(field, value);
        return *this;
    }
    template <class T> Lines &AddAll(const std::string &field, const std::map<std::string, T> &values) {
        if (values.empty()) Add(field, "(empty)");
        for (const auto &[key, value] : values) Add(field, key + ":" + (std::ostringstream() << value).str());
        return *this;
    }
    std::vector<std::string> lines;
};

std::map<std::string, std::vector<std::string>> ByField(const std::vector<std::string> &lines) {
    std::map<std::string, std::vector<std::string>> fields;
    for (const std::string &line : lines) fields[line.substr(0, line.find('='))].push_back(line);
    return fields;
}

// Saves the filled manager, reads the saved element into a fresh one and
// compares their fields; each filled field must also differ from a fresh
// manager's, or a field the save skips would read back equal unseen.
template <class Manager>
void ExpectRoundTrip(Manager &filled, const std::function<Lines(const Manager &)> &fieldsOf) {
    XMLData root;
    filled.save(&root);
    XMLData *saved = root.GetChild("manager");
    ASSERT_NE(saved, nullptr);

    Manager fresh;
    const std::vector<std::string> defaults = fieldsOf(fresh).lines;
    fresh.load(saved);
    const std::vector<std::string> expected = fieldsOf(filled).lines;
    EXPECT_EQ(fieldsOf(fresh).lines, expected);

    auto unset = ByField(defaults);
    for (const auto &[field, lines] : ByField(expected))
        EXPECT_NE(lines, unset[field]) << field << " is left at its default";
}

const std::string kSavedData = R"(<data><npcs><npc id="crook" name="Crook"/><npc id="boss" name="Boss"/></npcs></data>)";

class SavedManagersTest : public CityFixture {};

TEST_F(SavedManagersTest, EverySavedFieldOfAFilledManagerReadsBackIntoAFreshOne) {
    BuildCity(nullptr, kJobNone, kSavedData);

    HospitalManager hospital;
    hospital.isOutbreak = true;
    hospital.daysUntilOutbreak = 3;
    hospital.daysUntilCure = 4;
    hospital.outbreakBuilding = "bldg_diner";
    ExpectRoundTrip<HospitalManager>(hospital, [](const HospitalManager &m) {
        return Lines()
            .Add("isOutbreak", m.isOutbreak)
            .Add("daysUntilOutbreak", m.daysUntilOutbreak)
            .Add("daysUntilCure", m.daysUntilCure)
            .Add("outbreakBuilding", m.outbreakBuilding);
    });

    SportsManager sports;
    sports.season = 2;
    sports.game = 3;
    sports.numGamesWon = 4;
    sports.numSeasonsWon = 5;
    sports.gamesWatchedThisSeason = 6;
    sports.pendingWin = !SportsManager().pendingWin;
    sports.gamePlayedToday = true;
    sports.record = {1, 0, 1};
    ExpectRoundTrip<SportsManager>(sports, [](const SportsManager &m) {
        return Lines()
            .Add("season", m.season)
            .Add("game", m.game)
            .Add("numGamesWon", m.numGamesWon)
            .Add("numSeasonsWon", m.numSeasonsWon)
            .Add("gamesWatchedThisSeason", m.gamesWatchedThisSeason)
            .Add("gamePlayedToday", m.gamePlayedToday)
            .AddAll("record", m.record);
    });
    {
        // pendingWin is drawn by the constructor, so it is compared alone.
        for (const bool pending : {false, true}) {
            sports.pendingWin = pending;
            XMLData again;
            sports.save(&again);
            SportsManager fresh;
            fresh.load(again.GetChild("manager"));
            EXPECT_EQ(fresh.pendingWin, pending);
        }
    }

    SaleManager sale;
    sale.daysUntilNextSale = 7;
    sale.hasBeenSale = true;
    sale.currentSale = {"bldg_cars", 25.5f, 3};
    ExpectRoundTrip<SaleManager>(sale, [](const SaleManager &m) {
        return Lines()
            .Add("daysUntilNextSale", m.daysUntilNextSale)
            .Add("hasBeenSale", m.hasBeenSale)
            .Add("building", m.currentSale.building)
            .Add("percentDiscount", m.currentSale.percentDiscount)
            .Add("daysLeftInSale", m.currentSale.daysLeftInSale);
    });

    ResearchManager research;
    research.daysUntilNominations = 4;
    research.daysUntilNextResearch = 40;
    research.candidates = {{"crook", "NEWS_RESEARCH_1", true}, {"Dr Who", "NEWS_RESEARCH_2", false}};
    research.winners = {{"Dr No", "NEWS_RESEARCH_3", false}};
    ExpectRoundTrip<ResearchManager>(research, [](const ResearchManager &m) {
        Lines lines;
        lines.Add("daysUntilNominations", m.daysUntilNominations).Add("daysUntilNextResearch", m.daysUntilNextResearch);
        for (const char *list : {"candidates", "winners"}) {
            const auto &records = std::string(list) == "candidates" ? m.candidates : m.winners;
            if (records.empty()) lines.Add(list, "(empty)");
            for (const ResearchRecord &r : records) lines.Add(list, r.name + "/" + r.topic + "/" + (r.local ? "local" : "away"));
        }
        return lines;
    });

    PrisonManager prison;
    prison.prisoner = NPC::FindByID("crook");
    ASSERT_NE(prison.prisoner, nullptr);
    prison.daysUntilRelease = 6;
    ExpectRoundTrip<PrisonManager>(prison, [](const PrisonManager &m) {
        return Lines()
            .Add("daysUntilRelease", m.daysUntilRelease)
            .Add("prisoner", m.prisoner ? m.prisoner->GetID() : std::string("(none)"));
    });

    BankManager bank;
    bank.interest = 3.25f;
    Investment acme;
    acme.capital = 500.5f;
    acme.price = 50;
    acme.change = -2;
    acme.expenses = 7;
    acme.shares = 10;
    acme.earningsFactor = 1.5f;
    acme.volatility = 0.25f;
    bank.investments = {{"INVEST_ACME", acme}, {"INVEST_BOLT", Investment()}};
    ExpectRoundTrip<BankManager>(bank, [](const BankManager &m) {
        Lines lines;
        lines.Add("interest", m.interest);
        if (m.investments.empty()) lines.Add("investments", "(empty)");
        for (const auto &[id, i] : m.investments)
            lines.Add("investments", id)
                .Add("capital", i.capital)
                .Add("price", i.price)
                .Add("change", i.change)
                .Add("expenses", i.expenses)
                .Add("shares", i.shares)
                .Add("earningsFactor", i.earningsFactor)
                .Add("volatility", i.volatility);
        return lines;
    });

    BuildingManager buildings;
    buildings.locks = {{"bldg_bank", false}, {"bldg_diner", true}};
    buildings.voiceover = {{"bldg_bank", 3}, {"VO_MAYOR", 1}};
    ExpectRoundTrip<BuildingManager>(buildings, [](const BuildingManager &m) {
        return Lines().AddAll("locks", m.locks).AddAll("voiceover", m.voiceover);
    });

    TrophyManager trophies;
    trophies.totals = {{"TROPHY_CHALLENGER", 2}, {"TROPHY_OUT_AND_ABOUT", 7}};
    ExpectRoundTrip<TrophyManager>(trophies,
                                   [](const TrophyManager &m) { return Lines().AddAll("totals", m.totals); });

    PawnManager pawn;
    PawnItemRecord ring;
    ring.id = "ITEM_RING";
    ring.adjustedCost = 80;
    ring.costMin = 40;
    ring.discountRate = 3;
    pawn.stock = {ring, PawnItemRecord()};
    ExpectRoundTrip<PawnManager>(pawn, [](const PawnManager &m) {
        Lines lines;
        if (m.stock.empty()) lines.Add("stock", "(empty)");
        for (const PawnItemRecord &r : m.stock)
            lines.Add("stock", r.id)
                .Add("adjustedCost", r.adjustedCost)
                .Add("costMin", r.costMin)
                .Add("discountRate", r.discountRate);
        return lines;
    });

    MayorManager mayor;
    mayor.firstElectionOccurred = true;
    mayor.daysUntilElection = 2;
    // A new city gives the office to someone; the saved mayor is the other.
    mayor.mayor = NPC::FindByID(MayorManager().getMayorID() == "crook" ? "boss" : "crook");
    ASSERT_NE(mayor.mayor, nullptr);
    mayor.currentEdictID = "EDICT_PARKS";
    mayor.leaders = {{"north", "crook"}, {"south", "player"}};
    mayor.popularity = {{"north", {{"crook", 5}, {"player", -1}}}, {"south", {{"player", 9}}}};
    mayor.availEdicts = {"EDICT_PARKS", "EDICT_TAXES"};
    ExpectRoundTrip<MayorManager>(mayor, [](const MayorManager &m) {
        Lines lines;
        lines.Add("firstElectionOccurred", m.firstElectionOccurred)
            .Add("daysUntilElection", m.daysUntilElection)
            .Add("mayor", m.getMayorID())
            .Add("currentEdictID", m.currentEdictID)
            .AddAll("leaders", m.leaders)
            .AddAll("availEdicts", m.availEdicts);
        if (m.popularity.empty()) lines.Add("popularity", "(empty)");
        for (const auto &[district, table] : m.popularity)
            for (const auto &[who, votes] : table) lines.Add("popularity", district + "/" + who + ":" + std::to_string(votes));
        return lines;
    });

    TravelManager travel;
    travel.Upcoming = {{40, {"TRIP_A", "TRIP_B"}}, {41, {}}};
    travel.Recent = {{40, {"TRIP_C"}}};
    travel.Current = {{40, {"TRIP_C", 5}}, {41, {"", -1}}};
    ExpectRoundTrip<TravelManager>(travel, [](const TravelManager &m) {
        Lines lines;
        for (const auto *lists : {&m.Upcoming, &m.Recent}) {
            const char *field = lists == &m.Upcoming ? "Upcoming" : "Recent";
            if (lists->empty()) lines.Add(field, "(empty)");
            for (const auto &[kind, trips] : *lists) lines.Add(field, kind).AddAll(field, trips);
        }
        if (m.Current.empty()) lines.Add("Current", "(empty)");
        for (const auto &[kind, trip] : m.Current) lines.Add("Current", kind).Add("Current", trip.tripID).Add("Current", trip.expires);
        return lines;
    });

    AlertManager alerts;
    AlertRecord call(-205, "a", "b", "c");
    call.expiration = 9;
    call.clearExisting = true;
    alerts.alerts = {call, AlertRecord::WithoutExpiry(301)};
    ExpectRoundTrip<AlertManager>(alerts, [](const AlertManager &m) {
        Lines lines;
        if (m.alerts.empty()) lines.Add("alerts", "(empty)");
        for (const AlertRecord &a : m.alerts)
            lines.Add("alerts", a.type)
                .Add("expiration", a.expiration)
                .Add("clearExisting", a.clearExisting)
                .Add("info", a.info0 + "/" + a.info1 + "/" + a.info2);
        return lines;
    });
}

TEST_F(SavedManagersTest, EverySavedFieldOfAChallengeReadsBackIntoAFreshOne) {
    BuildCity(nullptr, kJobNone, kSavedData);
    std::unique_ptr<XMLData> definition(ParseXML(R"(<challenge id="CHALLENGE_SAVED" opponentID="NONE"/>)"));
    auto fieldsOf = [](const Challenge &c) {
        return Lines()
            .Add("result", c.result)
            .Add("locked", c.locked)
            .Add("unlockAnimationDone", c.unlockAnimationDone)
            .Add("finishedAnimationDone", c.finishedAnimationDone)
            .Add("usingOpponent", c.usingOpponent)
            .Add("saidNoChallenger", c.saidNoChallenger)
            .Add("active", c.active)
            .Add("daysSinceStarted", c.daysSinceStarted)
            .AddAll("completedDetails", c.completedDetails)
            .lines;
    };
    Challenge filled(definition.get(), "QUEST_SAVED");
    filled.result = 200;
    filled.locked = !filled.locked;
    filled.unlockAnimationDone = true;
    filled.finishedAnimationDone = true;
    filled.usingOpponent = !filled.usingOpponent;
    filled.saidNoChallenger = true;
    filled.active = true;
    filled.daysSinceStarted = 6;
    filled.completedDetails = {"DETAIL_A", "DETAIL_B"};
    XMLData saved;
    filled.saveState(&saved);

    Challenge fresh(definition.get(), "QUEST_SAVED");
    const auto defaults = ByField(fieldsOf(fresh));
    fresh.loadState(&saved);
    EXPECT_EQ(fieldsOf(fresh), fieldsOf(filled));
    for (const auto &[field, lines] : ByField(fieldsOf(filled)))
        EXPECT_NE(lines, defaults.at(field)) << field << " is left at its default";
}

// Managers saved the way the game has written them: each loads into a fresh
// manager with every value, and saving it again gives the same element.
TEST_F(SavedManagersTest, SavesInTheWrittenLayoutLoadAndSaveUnchanged) {
    BuildCity(nullptr, kJobNone, kSavedData);
    const std::string mayorID = MayorManager().getMayorID() == "crook" ? "boss" : "crook";
    auto expectSameAgain = [](ICityManager &manager, XMLData *saved) {
        XMLData again;
        manager.save(&again);
        ASSERT_NE(again.GetChild("manager"), nullptr);
        EXPECT_EQ(again.GetChild("manager")->Write(0), saved->Write(0));
    };
    {
        std::unique_ptr<XMLData> saved(ParseXML(
            R"(<manager type="mayor" firstElectionOccurred="TRUE" daysUntilElection="2" mayorID=")" + mayorID +
            R"(" currentEdictID="EDICT_PARKS"><leaders><MAP KEY="north">crook</MAP><MAP KEY="south">player</MAP></leaders>)"
            R"(<popularity><district name="north"><MAP KEY="crook">5</MAP><MAP KEY="player">-1</MAP></district>)"
            R"(<district name="south"><MAP KEY="player">9</MAP></district></popularity>)"
            R"(<availEdicts><VECTOR>EDICT_PARKS</VECTOR><VECTOR>EDICT_TAXES</VECTOR></availEdicts></manager>)"));
        MayorManager mayor;
        mayor.load(saved.get());
        EXPECT_TRUE(mayor.firstElectionOccurred);
        EXPECT_EQ(mayor.daysUntilElection, 2);
        EXPECT_EQ(mayor.getMayorID(), mayorID);
        EXPECT_EQ(mayor.leaders, (std::map<std::string, std::string>{{"north", "crook"}, {"south", "player"}}));
        EXPECT_EQ(mayor.popularity, (std::map<std::string, std::map<std::string, int32_t>>{
                                        {"north", {{"crook", 5}, {"player", -1}}}, {"south", {{"player", 9}}}}));
        expectSameAgain(mayor, saved.get());
    }
    {
        std::unique_ptr<XMLData> saved(ParseXML(
            R"(<manager type="bank" interest="3.250000"><investments>)"
            R"(<investment id="INVEST_ACME" capital="500.500000" price="50" change="-2" expenses="7" shares="10")"
            R"( volatility="0.250000" earningsFactor="1.500000"/>)"
            R"(<investment id="INVEST_BOLT" capital="0.000000" price="1" change="0" expenses="0" shares="0")"
            R"( volatility="0.000000" earningsFactor="1.000000"/></investments></manager>)"));
        BankManager bank;
        bank.load(saved.get());
        EXPECT_FLOAT_EQ(bank.interest, 3.25f);
        ASSERT_EQ(bank.investments.size(), 2u);
        EXPECT_FLOAT_EQ(bank.investments["INVEST_ACME"].capital, 500.5f);
        EXPECT_EQ(bank.investments["INVEST_ACME"].change, -2);
        EXPECT_EQ(bank.investments["INVEST_BOLT"].shares, 1) << "a company holds at least one share";
        saved->GetChild("investments")->GetChildWithProperty("investment", "id", "INVEST_BOLT")->SetPropertyInt("shares", 1);
        expectSameAgain(bank, saved.get());
    }
    {
        std::unique_ptr<XMLData> saved(ParseXML(
            R"(<manager type="travel"><upcoming><trips type="40"><VECTOR>TRIP_A</VECTOR><VECTOR>TRIP_B</VECTOR></trips>)"
            R"(<trips type="41"></trips></upcoming><recent><trips type="40"><VECTOR>TRIP_C</VECTOR></trips></recent>)"
            R"(<current><trip type="40" tripID="TRIP_C" expires="5"/><trip type="41" tripID="" expires="-1"/></current></manager>)"));
        TravelManager travel;
        travel.load(saved.get());
        EXPECT_EQ(travel.Upcoming, (std::map<int32_t, std::vector<std::string>>{{40, {"TRIP_A", "TRIP_B"}}, {41, {}}}));
        EXPECT_EQ(travel.Recent, (std::map<int32_t, std::vector<std::string>>{{40, {"TRIP_C"}}}));
        ASSERT_EQ(travel.Current.size(), 2u);
        EXPECT_EQ(travel.Current[40].tripID, "TRIP_C");
        EXPECT_EQ(travel.Current[41].expires, -1);
        expectSameAgain(travel, saved.get());
    }
    for (const char *text : {R"(<manager type="prison" daysUntilRelease="6" prisonerID="crook"/>)",
                             R"(<manager type="prison" daysUntilRelease="0"/>)"}) {
        SCOPED_TRACE(text);
        std::unique_ptr<XMLData> saved(ParseXML(text));
        PrisonManager prison;
        prison.prisoner = NPC::FindByID("boss");
        prison.load(saved.get());
        EXPECT_EQ(prison.prisoner, saved->HasProperty("prisonerID") ? NPC::FindByID("crook") : nullptr);
        expectSameAgain(prison, saved.get());
    }
}

} // namespace
