#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace citytest;

const std::vector<std::string> kTypes = {"alert",  "bank",   "building", "hospital", "mayor",
                                         "pawn",   "prison", "research", "sports",   "travel",
                                         "trophy", "sale",   "challenge"};

std::vector<ICityManager *> Pointers() {
    return {g_alertManager,  g_bankManager,   g_buildingManager, g_hospitalManager, g_mayorManager,
            g_pawnManager,   g_prisonManager, g_researchManager, g_sportsManager,   g_travelManager,
            g_trophyManager, g_saleManager,   g_orvantaManager};
}

// The "type" of every "manager" element that the registered objects save,
// in registry order.
std::vector<std::string> SavedManagerTypes() {
    XMLData root;
    for (ISaveable *saveable : ISaveable::GetRegistered())
        saveable->save(&root);
    std::vector<std::string> types;
    for (XMLData *child = root.FirstChild(); child; child = root.NextChild())
        if (child->GetName() == "manager") types.push_back(child->GetProperties()["type"]);
    return types;
}

size_t RegisteredManagers() {
    size_t count = 0;
    for (ISaveable *saveable : ISaveable::GetRegistered())
        count += dynamic_cast<ICityManager *>(saveable) ? 1 : 0;
    return count;
}

// A manager outside the table, appended after the thirteen, that notes its
// daily step.
class NotingManager : public ICityManager {
public:
    explicit NotingManager(std::vector<std::string> &log) : entries(log) {}
    void save(XMLData *) override {}
    void advanceDay() override { entries.push_back("manager day " + std::to_string(g_currentDay)); }
    std::vector<std::string> &entries;
};

class PopupNotes {
public:
    explicit PopupNotes(std::vector<std::string> &log) : entries(log) {
        EventHandler::appendMemberCallback("EVENT_POPUP", this, &PopupNotes::Note);
    }
    ~PopupNotes() { EventHandler::RemoveEventsRelatedTo(this); }
    void Note(EEvent *event) {
        auto *popup = dynamic_cast<EEventPopup *>(event);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPopupId(), "STANDARD");
        EXPECT_EQ(popup->GetTitle(), "GAME_ENDING_WARNING_TITLE");
        EXPECT_EQ(popup->GetBody(), "GAME_ENDING_WARNING_BODY");
        EXPECT_EQ(popup->values, std::vector<std::string>{"25"});
        EXPECT_EQ(popup->GetSound(), "");
        entries.push_back("popup");
    }
    std::vector<std::string> &entries;
};

class CityWorldTest : public CityFixture {};

TEST_F(CityWorldTest, NewWorldHasEveryManagerInTableOrder) {
    g_currentDay = 9;
    BuildCity();
    EXPECT_EQ(g_currentDay, 0);
    ASSERT_NE(g_player, nullptr);
    std::vector<ICityManager *> pointers = Pointers();
    for (ICityManager *manager : pointers)
        EXPECT_NE(manager, nullptr);
    EXPECT_EQ(g_cityManagers, pointers);
    EXPECT_EQ(SavedManagerTypes(), kTypes);
    EXPECT_EQ(RegisteredManagers(), 13u);
}

TEST_F(CityWorldTest, TheStateOwnsWhatTheGlobalsPointAt) {
    EXPECT_EQ(GetCityState(), nullptr);
    BuildCity();
    const CityState *world = GetCityState();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->player.get(), g_player);
    const std::vector<ICityManager *> owned = {
        world->alertManager.get(),    world->bankManager.get(),     world->buildingManager.get(),
        world->hospitalManager.get(), world->mayorManager.get(),    world->pawnManager.get(),
        world->prisonManager.get(),   world->researchManager.get(), world->sportsManager.get(),
        world->travelManager.get(),   world->trophyManager.get(),   world->saleManager.get(),
        world->orvantaManager.get()};
    EXPECT_EQ(owned, Pointers());
    DestroyCityWorld();
    EXPECT_EQ(GetCityState(), nullptr);
}

// The tear-down deletes each object once, whoever put it in its pointer:
// a manager deleted and cleared by hand is not deleted again, and one put
// in by hand (into a world or without one) is deleted.
TEST_F(CityWorldTest, TearDownDeletesObjectsTakenOutOrPutInByHandOnce) {
    BuildCity();
    delete g_saleManager;
    g_saleManager = nullptr;
    DestroyCityWorld();
    EXPECT_TRUE(g_cityManagers.empty());

    g_saleManager = new SaleManager();
    DestroyCityWorld();
    EXPECT_EQ(g_saleManager, nullptr);
    EXPECT_TRUE(g_cityManagers.empty());

    BuildCity();
    delete g_bankManager;
    g_bankManager = new BankManager();
    DestroyCityWorld();
    EXPECT_EQ(g_bankManager, nullptr);
    EXPECT_TRUE(g_cityManagers.empty());
    EXPECT_EQ(RegisteredManagers(), 0u);
}

TEST_F(CityWorldTest, SavedDayIsSetBeforeAnyManagerIsBuilt) {
    std::unique_ptr<XMLData> root(ParseXML(R"(<GAME><player><city currentDay="40"/></player></GAME>)"));
    BuildCity(root.get());
    EXPECT_EQ(g_currentDay, 40);
    // The player, which reads the day, registered before every manager,
    // and nothing after it changes the day.
    const std::vector<ISaveable *> &registered = ISaveable::GetRegistered();
    ASSERT_GE(registered.size(), 14u);
    EXPECT_EQ(registered[registered.size() - 14], g_player);
}

TEST_F(CityWorldTest, ManagersFindTheirElementsByTypeInAnyOrder) {
    // No "sale" element: the sale manager starts fresh, the others load,
    // whatever the order of the elements.
    std::unique_ptr<XMLData> root(ParseXML(
        R"(<GAME>
             <manager type="research" daysUntilNominations="3" daysUntilNextResearch="4">
               <candidates><candidate name="PLAYER" topic="NEWS_RESEARCH_1" local="TRUE"/></candidates>
             </manager>
             <manager type="hospital" isOutbreak="TRUE" daysUntilCure="2" outbreakBuilding="bldg_gym"/>
           </GAME>)"));
    BuildCity(root.get());
    EXPECT_TRUE(g_hospitalManager->isOutbreak);
    EXPECT_EQ(g_hospitalManager->daysUntilOutbreak, 11) << "absent: default";
    EXPECT_EQ(g_hospitalManager->getOutbreakBuilding(), "bldg_gym");
    EXPECT_EQ(g_researchManager->daysUntilNominations, 3);
    EXPECT_EQ(g_researchManager->daysUntilNextResearch, 4);
    EXPECT_EQ(g_researchManager->countLocalCandidates("PLAYER"), 1);
    EXPECT_EQ(g_saleManager->daysUntilNextSale, 0);
    EXPECT_FALSE(g_saleManager->hasBeenSale);
    EXPECT_EQ(g_saleManager->getCurrentSale().building, "");

    std::unique_ptr<XMLData> saleOnly(ParseXML(
        R"(<GAME><manager type="sale" daysUntilNextSale="2" hasBeenSale="TRUE">
             <currentSale building="bldg_spa" percentDiscount="12.5" daysLeftInSale="1"/></manager></GAME>)"));
    BuildCity(saleOnly.get());
    EXPECT_EQ(g_saleManager->daysUntilNextSale, 2);
    EXPECT_TRUE(g_saleManager->hasBeenSale);
    EXPECT_EQ(g_saleManager->getCurrentSale().building, "bldg_spa");
    EXPECT_FLOAT_EQ(g_saleManager->getCurrentSale().percentDiscount, 12.5f);
    EXPECT_FALSE(g_hospitalManager->isOutbreak);
    EXPECT_EQ(g_researchManager->countLocalCandidates("PLAYER"), 0);
}

TEST_F(CityWorldTest, SavedManagersReloadAsTheyWere) {
    BuildCity();
    g_hospitalManager->isOutbreak = true;
    g_hospitalManager->outbreakBuilding = "bldg_diner";
    g_researchManager->addCandidate("PLAYER", "NEWS_RESEARCH_3");
    g_researchManager->winners.push_back({"Dr. X", "NEWS_RESEARCH_4", false});
    g_saleManager->currentSale = {"bldg_pets", 20.0f, 1};
    XMLData root;
    for (ISaveable *saveable : ISaveable::GetRegistered())
        saveable->save(&root);

    BuildCity(&root);
    EXPECT_TRUE(g_hospitalManager->isOutbreak);
    EXPECT_EQ(g_hospitalManager->getOutbreakBuilding(), "bldg_diner");
    ASSERT_EQ(g_researchManager->winners.size(), 1u);
    EXPECT_EQ(g_researchManager->winners[0].name, "Dr. X");
    EXPECT_FALSE(g_researchManager->winners[0].local);
    EXPECT_EQ(g_researchManager->countLocalCandidates("PLAYER"), 1);
    EXPECT_EQ(g_saleManager->getCurrentSale().building, "bldg_pets");
    EXPECT_EQ(g_saleManager->getCurrentSale().daysLeftInSale, 1);
}

TEST_F(CityWorldTest, GameEndingWarningComesOnDay75AfterEveryStep) {
    BuildCity();
    std::vector<std::string> log;
    NotingManager last(log);
    chartest::TestCharacter person("PERSON", true);
    person.onAdvance = [&log] { log.push_back("character day " + std::to_string(g_currentDay)); };
    PopupNotes popups(log);

    g_currentDay = 74;
    AdvanceDay();
    EXPECT_EQ(g_currentDay, 75);
    EXPECT_EQ(log, (std::vector<std::string>{"manager day 75", "character day 75", "popup"}));

    log.clear();
    AdvanceDay();
    EXPECT_EQ(log, (std::vector<std::string>{"manager day 76", "character day 76"}));
}

// A manager whose daily step awards points, as a challenge the interest
// completes does.
class ScoringManager : public ICityManager {
public:
    void save(XMLData *) override {}
    void advanceDay() override { g_player->score += 7; }
};

// Points won after the night showed its total of 40 (3 of them before the
// advance, say a challenge that the night's happiness completed, and the
// managers' daily steps) all belong to the next night's points of the day:
// the advance leaves the count where that night put it.
TEST_F(CityWorldTest, PointsAfterTheNightsTotalCountForTheDayThatBegins) {
    BuildCity();
    ASSERT_NE(g_player, nullptr);
    ScoringManager scoring;
    g_player->scoreAtStartOfDay = 40;
    g_player->score = 43;
    AdvanceDay();
    EXPECT_EQ(g_player->score, 50);
    EXPECT_EQ(g_player->score - g_player->scoreAtStartOfDay, 10);
}

// Each day's start is a line of the log at the normal level, numbered as
// the screens number it (DayNumber: the city's first day is day 1).
TEST_F(CityWorldTest, EachDaysStartIsLoggedWithTheScreensNumber) {
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    BuildCity();
    ASSERT_EQ(DayNumber(g_currentDay), 1);
    AdvanceDay();
    AdvanceDay();
    KMiscTools::endLog();
    std::string log = testsupport::readFile(dir.file("log.txt"));
    EXPECT_NE(log.find(": Day: day 2 begins\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": Day: day 3 begins\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(": Day: day 1 begins\n"), std::string::npos) << log;
}

TEST_F(CityWorldTest, WorldLoadedPastDay75NeverWarns) {
    std::unique_ptr<XMLData> root(ParseXML(R"(<GAME><player><city currentDay="80"/></player></GAME>)"));
    BuildCity(root.get());
    EventLog events{"EVENT_POPUP"};
    for (int i = 0; i < 20; ++i)
        AdvanceDay();
    EXPECT_EQ(g_currentDay, 100);
    EXPECT_EQ(events.Count("EVENT_POPUP"), 0u);
}

TEST_F(CityWorldTest, TearDownIsCompleteAndSafeToRepeat) {
    g_currentDay = 5;
    DestroyCityWorld();
    EXPECT_EQ(g_currentDay, 5);
    EXPECT_TRUE(g_cityManagers.empty());

    for (int cycle = 0; cycle < 3; ++cycle) {
        BuildCity();
        AdvanceDay();
        DestroyCityWorld();
        DestroyCityWorld();
        EXPECT_EQ(g_player, nullptr);
        for (ICityManager *manager : Pointers())
            EXPECT_EQ(manager, nullptr);
        EXPECT_TRUE(g_cityManagers.empty());
        EXPECT_EQ(RegisteredManagers(), 0u);
        EXPECT_TRUE(g_npcs.empty());
        EXPECT_EQ(g_currentDay, 1) << "the day outlives the world";
    }
}

} // namespace
