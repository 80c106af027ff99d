// The scripted players of the balance measurement. Each act is the call (or
// the short run of calls) that the screen behind it makes when the player
// clicks; where a screen itself raises the event that a goal listens for
// (entering a building, a graduation closing, the job board's details), a
// stand-in for the screens raises it at the same moment.
#include "tests/game/sim/city/BalancePlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <set>
#include <string_view>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/MayorCampaign.h"
#include "game/sim/city/MayorManager.h"
#include "game/sim/city/OfferedActivities.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/ResearchManager.h"
#include "game/sim/city/Quest.h"
#include "game/sim/city/SaleManager.h"
#include "game/sim/city/SportsManager.h"
#include "game/sim/city/TravelManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "tests/game/sim/city/DefaultContentPlay.h"

namespace balance {

namespace {

// The entry at the value's place in `values`, or `none` for a value not
// listed; the arrays' shared length keeps an entry for every value.
template <class Enum, class T, size_t N>
T EntryFor(Enum value, const Enum (&values)[N], const T (&entries)[N], T none) {
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value) return entries[i];
    return none;
}

// Frames of the walk between two buildings, far beyond the longest route.
constexpr int32_t kWalkFrames = 20000;
// Frames of the walk home at nightfall.
constexpr int32_t kNightFrames = 20000;
// Energy kept for the walk home and a meal.
constexpr float kEnergyReserve = 60.0f;
// Cash the careful players keep on hand; the rest goes to the bank.
constexpr float kCashReserve = 150.0f;
// The election countdown on the morning after the vote.
constexpr int32_t kElectionCountdown = 9;
// Days a challenge is played without completing before the player turns
// to the next one that is open, as a player does whose goal waits on money
// or on a friend.
constexpr int32_t kStuckDays = 3;
// Days a challenge on a long road (a house to buy and improve, an election,
// a championship, the trips, a family) is played without a goal met: the
// length of an election's campaign, as a player who sees the road ahead
// does not turn away after a few days of saving or campaigning.
constexpr int32_t kLongRoadDays = 6;
// Games left in a season watched toward the championship from which the
// player stays for its final game.
constexpr int32_t kChampionshipEveGames = 2;
// Days after which a challenge set aside is taken up again, as a player
// comes back to it once the money or the buildings may be there.
constexpr int32_t kAsideDays = 25;
const std::string kMall = "bldg_mall";
// Days whose closing money the table shows.
constexpr int32_t kMoneyDays[] = {7, 30, 60, 100};
// House upgrade sessions a day at most, and for the expert, who works on the
// house while its energy lasts, what a full day's energy pays for.
constexpr int32_t kUpgradeSessions = 4;
constexpr int32_t kExpertUpgradeSessions = 24;
// What a house upgrade session reports: done, or refused for want of cash.
constexpr int32_t kSessionDone = 1;
constexpr int32_t kSessionUnpaid = 2;
// What the careful players spend on shares at a time.
constexpr float kShareBudget = 100.0f;
// Challenges the courting player takes up after the morning's, at most,
// and the energy it keeps to go on to the next one.
constexpr int32_t kTakenADay = 4;
constexpr float kErrandEnergy = 150.0f;
// Lessons a day toward a course a goal asks for.
constexpr int32_t kGoalLessons = 3;
// Days whose closing intelligence the table shows.
constexpr int32_t kIntelligenceDays[] = {30, 60};

// The detail types of the goals, as OrvantaManager::getChallengeDetailType
// numbers them.
enum DetailType : int32_t {
    kTotalMoney = 1,
    kGainedMoney,
    kTrait,
    kCourseStart,
    kCourseComplete,
    kGetJob,
    kRide,
    kHome,
    kFriend,
    kBuyItem,
    kBank,
    kKnobelPrize,
    kMayor,
    kGoto,
    kGotoOccupiedJail,
    kWorkShift,
    kSeeJobDetails,
    kQualifyForJob,
    kTotalItemWorth,
    kCompleteCoursesAll,
    kCompleteResearch,
    kUnlock,
    kMoneyInterest,
    kStocksChangeOneDay,
    kFlushot,
    kExpertJob,
    kBail,
    kFriendAtDateLevel,
    kDateFriend,
    kFriendAtMarriageLevel,
    kGetMarried,
    kMarriedDays,
    kHaveChildren,
    kAllHomeUpgradesYourself,
    kWatchGameWins,
    kRideEveryRide,
    kSuperfanDuringChampionship,
    kTakeEveryTrip,
};

const char *const kDetailTypeNames[] = {
    "",           "TOTAL_MONEY",    "GAINED_MONEY",  "TRAIT",       "COURSE_START",   "COURSE_COMPLETE",
    "GET_JOB",    "RIDE",           "HOME",          "FRIEND",      "BUY_ITEM",       "BANK",
    "KNOBEL_PRIZE", "MAYOR",        "GOTO",          "GOTO_OCCUPIED_JAIL", "WORK_SHIFT", "SEE_JOB_DETAILS",
    "QUALIFY_FOR_JOB", "TOTAL_ITEM_WORTH", "COMPLETE_COURSES_ALL", "COMPLETE_RESEARCH", "UNLOCK",
    "MONEY_INTEREST", "STOCKS_CHANGE_ONE_DAY", "FLUSHOT", "EXPERT_JOB", "BAIL", "FRIEND_AT_DATE_LEVEL",
    "DATE_FRIEND", "FRIEND_AT_MARRIAGE_LEVEL", "GET_MARRIED", "MARRIED_DAYS", "HAVE_CHILDREN",
    "ALL_HOME_UPGRADES_YOURSELF", "WATCH_GAME_WINS", "RIDE_EVERY_RIDE", "SUPERFAN_DURING_CHAMPIONSHIP",
    "TAKE_EVERY_TRIP"};

// What the screens do for the simulation while the scripted player plays:
// entering a building raises "EVENT_AT_BUILDING" after placing the city's
// people, as the building screen does when it opens, and checks for the
// flu; a degree's graduation screen reports the course complete as it
// closes; a timer ends at once (its event is raised after the act that
// started it); the map is always on top. Tips, sounds and flyaways are
// nothing here.
class ScreensStandIn : public ScreenListener {
public:
    bool OnTriggerTutorial(const std::string &) override { return false; }
    void OnGraduation(const std::string &courseID) override {
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_COURSE_COMPLETED", g_player, courseID, 1));
    }
    void OnCreateForBuilding(Character *companion, const std::string &buildingID) override {
        NPC::PlaceAll(dynamic_cast<NPC *>(companion));
        if (g_player) g_player->visitScore = 0;
        EventHandler::TriggerEvents(new EEventString("EVENT_AT_BUILDING", buildingID));
        if (g_player) g_player->CheckGetSick();
        entered = buildingID;
    }
    void OnSetAllButtonsActive(bool) override {}
    void OnSelectMapBuilding(const std::string &) override {}
    bool OnIsMapOnTop() override { return true; }
    std::string OnGetBuildingID(GuiBuilding *) override { return std::string(); }
    void OnCreateFlyaway(int32_t, int32_t) override {}
    KSound *OnLoadSample(const std::string &, int32_t, bool, int32_t) override { return nullptr; }
    void OnReleaseSample(KSound *) override {}
    uint32_t OnRaiseAfter(int32_t, EEvent *event) override {
        timerEvents.emplace_back(event);
        return 0;
    }
    void OnCancelRaise(uint32_t) override {}

    // Raises the events of the timers that ended.
    void EndTimers() {
        std::vector<std::unique_ptr<EEvent>> due;
        due.swap(timerEvents);
        for (auto &event : due)
            EventHandler::TriggerEvents(event.release());
    }

    std::string entered;
    std::vector<std::unique_ptr<EEvent>> timerEvents;
};

const std::vector<Datum *> &Records(int32_t type) {
    static const std::vector<Datum *> none;
    auto found = g_database->recordsByType.find(type);
    return found == g_database->recordsByType.end() ? none : found->second;
}

// A sale price as a money change (negative for a cost).
float Price(Datum *record) { return static_cast<float>(SaleManager::getSalePrice(record)); }

class Game {
public:
    Game(Strategy theStrategy, GameResult &theResult, const Variation &variation)
        : strategy(theStrategy), result(theResult), acts(theResult.shortcuts), hungry(variation.skipMeals),
          minimal(variation.minimalCampaign), courting(variation.courtDaily) {}

    void Play(int32_t days);

private:
    Player &P() { return *g_player; }
    bool Careful() const { return strategy != Strategy::Reckless; }

    // [SECTION] Acts
    bool Walk(const std::string &buildingID);
    void Night();
    bool EatMeal();
    bool MoveMoney(const char *from, const char *to, float amount);
    bool Withdraw(float amount);
    bool Deposit(float amount);
    void BankSurplus();
    bool TakeJob(DatumJob *job);
    DatumJob *BestJob();
    bool WorkShifts(int32_t most, float reserve);
    bool Lesson(DatumCourse *course);
    bool StudyToward(const std::string &courseID, std::set<std::string> &seen);
    DatumCourse *CheapestOpenCourse(bool gym = true);
    DatumCourse *DailyCourse();
    bool Buy(Datum *record, const std::string &buildingID);
    void ChatWithPeopleAt(const std::string &buildingID, bool outings = false);
    void AcceptChallenge(Challenge *challenge);
    void PayRentIfDue();
    bool BuyShares(float budget);
    bool WatchGame();
    void RunForMayor();
    bool RaiseTrait(const std::string &trait);
    void OutingsWithFriends();
    bool Outing(NPC *person);
    void TimeWithSpouse();
    bool BuyHouse();
    bool TakeOfferedTrips(int32_t most);
    bool UpgradeHouse(int32_t most);
    void Court();

    // [SECTION] The day of each strategy
    static bool ChallengeUnderWay();
    void Morning();
    void ChooseChallenge();
    static bool LongRoad(const Challenge &challenge);
    static bool SavesFor(const Challenge &challenge);
    std::vector<std::string> PlanOrder() const;
    void DiligentDay();
    void PursueActive();
    void PursueDetail(ChallengeDetail &detail);
    bool QualifyFor(const std::string &jobID);
    void WorkerDay();
    void StudentDay();
    void IdleDay();
    void RecklessDay();
    void EndOfDay(int32_t day);

    Strategy strategy;
    GameResult &result;
    GatedActs acts;
    bool hungry = false;
    bool minimal = false;
    // Courts from the first day.
    bool courting = false;
    // The player campaigned since the last election.
    bool campaigned = false;
    ScreensStandIn screens;
    int32_t daysOnChallenge = 0;
    // Goals of the active challenge met as of the last morning.
    size_t detailsMet = 0;
    // Acts of the day beyond eating, banking and sleeping.
    int32_t actsToday = 0;
    bool edictChosen = false;
    // Challenge id to the turn at which it was set aside.
    std::map<std::string, int32_t> setAside;
    int32_t setAsideTurn = 0;
    // Challenge id to the day it was set aside.
    std::map<std::string, int32_t> setAsideDay;
    int32_t today = 0;
    // The job a goal asks the player to master, kept over better pay.
    std::string pinnedJob;
    std::set<std::string> unscripted;
};

// [SECTION] Acts

// A click on the map's building: the walk frame by frame, the building's
// screen on arrival. False when the building is locked or the energy ran
// out on the way.
bool Game::Walk(const std::string &buildingID) {
    if (P().IsOutOfEnergy() || (g_buildingManager && g_buildingManager->isLocked(buildingID))) return false;
    // A shop of the mall: into the mall, then the shop's tab, which reports
    // the shop as entered.
    const auto *building = dynamic_cast<DatumBuilding *>(g_database->GetDatum(buildingID));
    if (building && buildingID != kMall && TessalyExtensions::ToLower(building->waypoint) == kMall) {
        if (!Walk(kMall)) return false;
        EventHandler::TriggerEvents(new EEventString("EVENT_AT_BUILDING", buildingID));
        return true;
    }
    screens.entered.clear();
    if (P().GetCurrentBuildingID() == buildingID && P().IsAtDestination()) {
        ScreenListener::CreateForBuilding(nullptr, buildingID);
        return true;
    }
    P().Goto(buildingID);
    for (int32_t frame = 0; frame < kWalkFrames && screens.entered != buildingID; ++frame) {
        P().Update();
        if (P().IsOutOfEnergy()) return false;
    }
    return screens.entered == buildingID;
}

// Home and the night: the walk home (or, with no energy left, the map's walk
// home at nightfall), then the sleep screen's tally applied as it closes and
// the morning's advance of the city.
void Game::Night() {
    if (!P().IsOutOfEnergy()) Walk(P().GetHome());
    if (P().IsOutOfEnergy()) {
        for (int32_t frame = 0; frame < kNightFrames; ++frame) {
            P().Update();
            if (P().isEndDay && !P().nightPending) break;
        }
    }
    defaultcontent::ApplySleepTally(g_player);
    AdvanceDay();
    EventHandler::TriggerEvents(new EEvent("EVENT_CHECK_RENT_STATUS"));
    screens.EndTimers();
}

// The cheapest meal at the diner (else the restaurant) that the cash
// covers, with cash fetched from the bank when it is short.
bool Game::EatMeal() {
    if (P().hasEaten) return true;
    if (hungry) return false;
    for (int32_t menu : {DATUM_TYPE_MENU1, DATUM_TYPE_MENU2}) {
        const std::vector<Datum *> &foods = Records(menu);
        if (foods.empty()) continue;
        Datum *cheapest = *std::min_element(foods.begin(), foods.end(),
                                            [](Datum *a, Datum *b) { return Price(a) > Price(b); });
        if (!P().CanAffordWithCash(Price(cheapest))) {
            if (!P().CanAfford(Price(cheapest)) || !Withdraw(-Price(cheapest) + 20.0f)) return false;
        }
        const std::string building = menu == DATUM_TYPE_MENU1 ? "bldg_diner" : "bldg_restaurant";
        if (!Walk(building)) continue;
        // The menu's dearest dish the cash covers, for the happiness.
        Datum *meal = cheapest;
        if (strategy == Strategy::Diligent || strategy == Strategy::Expert)
            for (Datum *food : foods)
                if (P().CanAffordWithCash(Price(food) - kCashReserve / 3.0f) && Price(food) < Price(meal)) meal = food;
        return acts.Energetic() && P().Eat(meal);
    }
    return false;
}

// The bank's amount selector, as its panel moves the money: at most what
// the source holds, cash counted as money on hand.
bool Game::MoveMoney(const char *from, const char *to, float amount) {
    amount = std::min(amount, P().GetMoney(from));
    if (amount <= 0.0f || !Walk("bldg_bank")) return false;
    P().AdjustMoneyWithStats(from, -amount, std::string_view(from) == "onhand", false);
    P().AdjustMoneyWithStats(to, amount, std::string_view(to) == "onhand", false);
    return true;
}

bool Game::Withdraw(float amount) {
    return MoveMoney("inbank", "onhand", amount);
}

bool Game::Deposit(float amount) {
    return MoveMoney("onhand", "inbank", amount);
}

void Game::BankSurplus() {
    const float surplus = P().GetMoney("onhand") - kCashReserve;
    if (surplus >= 50.0f) Deposit(surplus);
}

// The city hall's job board: apply for the job.
bool Game::TakeJob(DatumJob *job) {
    if (!job || P().GetJobID() == job->id || !P().QualifiesFor(job->id)) return false;
    if (!Walk("bldg_cityhall") || P().IsOutOfEnergy()) return false;
    Player::TakeJob(job, g_player);
    return true;
}

DatumJob *Game::BestJob() { return dynamic_cast<DatumJob *>(defaultcontent::BestJob()); }

// The work panel's button, shift after shift while the energy lasts.
bool Game::WorkShifts(int32_t most, float reserve) {
    if (!pinnedJob.empty()) {
        TakeJob(dynamic_cast<DatumJob *>(g_database->GetDatum(pinnedJob)));
    } else if (DatumJob *best = BestJob(); best && (!P().HasJob() || best->money > P().currentJob->money)) {
        TakeJob(best);
    }
    if (P().CanWork() != Player::Gate::Open || !Walk(P().GetJobBuildingID())) return false;
    const float cost = static_cast<float>(-P().currentJob->energy);
    int32_t worked = 0;
    const float before = P().GetMoney("total");
    while (worked < most && P().GetTrait("energy") >= cost + reserve && P().CanWork() == Player::Gate::Open) {
        if (!acts.Work()) break;
        ++worked;
    }
    if (today <= 7) result.wagesWeek += P().GetMoney("total") - before;
    actsToday += worked;
    return worked > 0;
}

// One lesson at the course's school, the fee paid on enrolment.
bool Game::Lesson(DatumCourse *course) {
    if (!course || P().CanLearn(course->id) != Player::Gate::Open) return false;
    if (P().GetTrait("energy") < static_cast<float>(-course->energy) + kEnergyReserve) return false;
    const float fee = Price(course);
    const bool started = P().HasStartedCourse(course->id);
    if (!started && !P().CanAffordWithCash(fee)) {
        if (!P().CanAfford(fee) || !Withdraw(-fee)) return false;
    }
    const std::string school = course->type == DATUM_TYPE_COLLEGE ? "bldg_college"
                               : course->type == DATUM_TYPE_UNIV  ? "bldg_university"
                                                                  : "bldg_gym";
    if (!Walk(school)) return false;
    if (P().CanLearn(course->id) != Player::Gate::Open) return false;
    if (!started) P().AdjustMoney("onhand", fee, true);
    if (!acts.Learn(course->id)) return false;
    ++actsToday;
    return true;
}

// A lesson of the course, or of the first prerequisite still missing.
bool Game::StudyToward(const std::string &courseID, std::set<std::string> &seen) {
    if (!seen.insert(courseID).second) return false;
    auto *course = dynamic_cast<DatumCourse *>(g_database->GetDatum(courseID));
    if (!course || P().HasCompletedCourse(courseID)) return false;
    if (P().QualifiesFor(courseID)) return Lesson(course);
    for (const std::string &need : course->prerequisites)
        for (size_t from = 0; from <= need.size();) {
            // "A&B" names two courses.
            const size_t cut = std::min(need.find('&', from), need.size());
            const std::string part = need.substr(from, cut - from);
            from = cut + 1;
            if (!part.empty() && !P().HasRequirement(part) && StudyToward(part, seen)) return true;
        }
    return false;
}

// The cheapest course the player qualifies for and has not completed, one
// already started first; the gym's classes only with `gym`.
DatumCourse *Game::CheapestOpenCourse(bool gym) {
    DatumCourse *best = nullptr;
    for (int32_t type : {DATUM_TYPE_COLLEGE, DATUM_TYPE_GYM, DATUM_TYPE_UNIV})
        for (Datum *record : Records(type)) {
            if (type == DATUM_TYPE_GYM && !gym) continue;
            auto *course = dynamic_cast<DatumCourse *>(record);
            if (!course || P().HasCompletedCourse(course->id) || !P().QualifiesFor(course->id)) continue;
            const std::string school = type == DATUM_TYPE_COLLEGE ? "bldg_college"
                                       : type == DATUM_TYPE_UNIV  ? "bldg_university"
                                                                  : "bldg_gym";
            if (g_buildingManager->isLocked(school)) continue;
            if (P().HasStartedCourse(course->id)) return course;
            if (!best || Price(course) > Price(best)) best = course;
        }
    return best;
}

// The course of the day's lesson: the next degree's, else a gym class.
DatumCourse *Game::DailyCourse() {
    if (DatumCourse *course = CheapestOpenCourse(false)) return course;
    return CheapestOpenCourse(true);
}

// A shop's cart of one piece, paid at the counter as the shop panel pays.
bool Game::Buy(Datum *record, const std::string &buildingID) {
    if (!record || -Price(record) > P().GetMoney("onhand")) return false;
    if (!Walk(buildingID) || !acts.Energetic()) return false;
    P().AddItemCopy(record->id, false, RGB4());
    P().ApplyDatumHappiness(record->id);
    P().PayForItem(record->id, false);
    P().ApplyDatumEnergy(record->id);
    ++actsToday;
    return true;
}

// The chat screen with each person at the building, once a day each; with
// outings, the chat's politics activity with each friend among them.
void Game::ChatWithPeopleAt(const std::string &buildingID, bool outings) {
    const std::map<std::string, NPC *> people = g_npcs;
    for (const auto &entry : people) {
        NPC *npc = entry.second;
        if (npc->GetCurrentBuildingID() != buildingID || npc->chattedToday) continue;
        if (P().GetTrait("energy") < 15.0f + kEnergyReserve || !acts.Energetic()) return;
        npc->UpdateMood();
        npc->Chat();
        ++actsToday;
        if (outings && !npc->activityToday &&
            std::find(P().friends.begin(), P().friends.end(), npc) != P().friends.end()) {
            npc->ApplyActivity("ACTIVITY_POLITICS", 1);
            P().UpdateFriends();
        }
        P().lastPersonTalkedTo = npc->GetName();
        npc->UpdateMood();
    }
    // The phone's friend list, opened after the chats.
    P().UpdateFriends();
}

// The self-help centre's accept button, racing the opponent where there is
// one; the panel's own steps, which end the running challenge first.
void Game::AcceptChallenge(Challenge *challenge) {
    if (!challenge || !Walk("bldg_selfhelp")) return;
    if (Challenge *running = g_orvantaManager->activeChallenge) {
        running->active = false;
        g_orvantaManager->activeChallenge = nullptr;
    }
    challenge->usingOpponent = challenge->opponent != nullptr;
    if (!challenge->opponent) challenge->saidNoChallenger = true;
    g_orvantaManager->setActiveChallenge(challenge);
    daysOnChallenge = 0;
    detailsMet = 0;
    for (const auto &detail : challenge->details)
        if (detail->complete) ++detailsMet;
}

// The rent popup's pay button, with cash fetched from the bank.
void Game::PayRentIfDue() {
    if (!P().renting || (P().rentPaidThisMonth && P().overdueRentAmount <= 0)) return;
    const float owed = static_cast<float>(P().overdueRentAmount > 0 ? P().overdueRentAmount : -P().GetRent());
    if (P().GetMoney("onhand") < owed) Withdraw(owed - P().GetMoney("onhand") + 10.0f);
    if (P().GetMoney("onhand") >= owed) P().PayRent();
}

// The bank's stock screen: as many shares of the cheapest company as the
// budget covers, paid from cash as the screen's buy button pays.
bool Game::BuyShares(float budget) {
    if (!g_bankManager || g_bankManager->investments.empty()) return false;
    const Investment *cheapest = nullptr;
    std::string id;
    for (const auto &[companyID, company] : g_bankManager->investments)
        if (!companyID.empty() && (!cheapest || company.price < cheapest->price)) {
            cheapest = &company;
            id = companyID;
        }
    if (!cheapest || cheapest->price <= 0) return false;
    budget = std::min(budget, P().GetMoney("total") - kCashReserve);
    const auto count = static_cast<int32_t>(budget / static_cast<float>(cheapest->price));
    if (count <= 0) return false;
    const float sum = static_cast<float>(cheapest->price) * static_cast<float>(count);
    if (P().GetMoney("onhand") < sum) Withdraw(sum - P().GetMoney("onhand") + 5.0f);
    if (P().GetMoney("onhand") < sum || !Walk("bldg_bank")) return false;
    P().AdjustMoneyWithStats("onhand", -sum, true, false);
    P().AddInvestmentShares(id, count);
    ++actsToday;
    return true;
}

// The stadium's watch button and the jumbotron's result as it closes: the
// day's game played watched, the ticket and the game's effects applied, the
// wins and the championship reported.
bool Game::WatchGame() {
    if (!g_sportsManager || g_sportsManager->gamePlayedToday) return false;
    Datum *ticket = g_database->GetDatum("GAME_WON");
    const float price = Price(ticket);
    if (!P().CanAffordWithCash(price) && (!P().CanAfford(price) || !Withdraw(-price + 5.0f))) return false;
    if (!Walk("bldg_stadium") || !acts.Energetic() || !P().CanAffordWithCash(price)) return false;
    const bool seasonOver = g_sportsManager->game + 1 >= SportsManager::kGamesPerSeason;
    if (g_sportsManager->playGame(true)) g_buildingManager->unlock("bldg_travel");
    const bool won = P().lastGameWon;
    const bool champion = P().lastGameSeasonWon;
    const bool superfan = g_sportsManager->isSuperFan();
    if (seasonOver && champion && superfan)
        EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_CHAMPIONSHIP_WIN", g_player, "", 1));
    if (won) EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_SAW_GAME_WIN", g_player, "", 1));
    P().WatchGame(won, seasonOver && champion && superfan);
    P().lastGameWon = false;
    P().lastGameSeasonWon = false;
    ++actsToday;
    return true;
}

// A lesson of the open course that adds the most of the trait.
bool Game::RaiseTrait(const std::string &trait) {
    DatumCourse *best = nullptr;
    int32_t bestGain = 0;
    for (int32_t type : {DATUM_TYPE_COLLEGE, DATUM_TYPE_GYM, DATUM_TYPE_UNIV})
        for (Datum *record : Records(type)) {
            auto *course = dynamic_cast<DatumCourse *>(record);
            if (!course || P().HasCompletedCourse(course->id) || !P().QualifiesFor(course->id)) continue;
            const int32_t gain = trait == "charisma"       ? course->charisma
                                 : trait == "practicality" ? course->practicality
                                                           : course->intelligence;
            if (gain > bestGain) {
                best = course;
                bestGain = gain;
            }
        }
    if (best && Lesson(best)) return true;
    if (DatumCourse *course = CheapestOpenCourse()) return Lesson(course);
    return false;
}

// The phone's friend list: an outing with each friend (the partner among
// them, first) not yet out today.
void Game::OutingsWithFriends() {
    P().UpdateFriends();
    std::vector<NPC *> people;
    if (P().partner) people.push_back(P().partner);
    for (NPC *person : P().friends)
        if (person != P().partner) people.push_back(person);
    for (NPC *person : people) {
        if (person->activityToday || (g_prisonManager && g_prisonManager->prisoner == person)) continue;
        if (P().GetTrait("energy") < 15.0f + kEnergyReserve) return;
        if (Outing(person)) ++actsToday;
    }
}

// The friends screen's invite: of the activities on offer, the one the
// person likes most. Politics happens on the spot; any other is walked to
// together, and the building's screen, closed at once, has the map finish
// it with the visit's score (an outing home ends on arrival).
bool Game::Outing(NPC *person) {
    Datum *liked = nullptr;
    float likedBonus = 0.0f;
    for (Datum *activity : OfferedActivities()) {
        auto bonus = person->activityBonus.find(activity->id);
        const float value = bonus == person->activityBonus.end() ? 0.0f : bonus->second;
        if (!liked || value > likedBonus) {
            liked = activity;
            likedBonus = value;
        }
    }
    if (!liked || !acts.Energetic()) return false;
    P().lastPersonTalkedTo = person->GetName();
    if (liked->id == "ACTIVITY_POLITICS") {
        person->ApplyActivity(liked->id, 1);
        P().UpdateFriends();
        return true;
    }
    screens.entered.clear();
    P().StartActivity(liked->id, person);
    for (int32_t frame = 0; frame < kWalkFrames && !P().GetCurrentActivity().empty() && !P().activityBuildingOpen;
         ++frame) {
        P().Update();
        if (P().IsOutOfEnergy()) break;
    }
    if (P().GetCurrentActivity().empty()) return person->activityToday;
    if (!P().activityBuildingOpen) {
        P().ClearActivity();
        return false;
    }
    const int32_t score = P().visitScore;
    P().visitScore = 0;
    P().FinishActivity(score);
    return true;
}

// Married life: the day's outing with the spouse, and a chat where the
// spouse is to be found.
void Game::TimeWithSpouse() {
    NPC *spouse = P().partner;
    if (!spouse) return;
    if (!spouse->activityToday && P().GetTrait("energy") >= 15.0f + kEnergyReserve && Outing(spouse)) ++actsToday;
    NPC::PlaceAll(nullptr);
    const std::string where = TessalyExtensions::ToLower(spouse->GetCurrentBuildingID());
    if (!spouse->chattedToday && !where.empty() && where != P().GetHome() && Walk(where))
        ChatWithPeopleAt(where);
}

// The relocation panel's buy button at the house: the price less what the
// present home fetches, from cash fetched from the bank.
bool Game::BuyHouse() {
    Datum *house = g_database->GetDatum("LIVE_BUY_HOUSE");
    if (!house) return false;
    const float cost = static_cast<float>(house->money) - static_cast<float>(P().GetHomeResaleValue());
    if (!P().CanAfford(cost)) return false;
    if (P().GetMoney("onhand") < -cost) Withdraw(-cost - P().GetMoney("onhand") + 10.0f);
    if (P().GetMoney("onhand") < -cost || !Walk("bldg_house")) return false;
    P().AdjustMoney("onhand", cost, true);
    P().ChangeHome("bldg_house", false);
    ++actsToday;
    return true;
}

// The travel agency's offers, one of each kind, booked in turn at one visit
// (`most` at most) while the savings (fetched from the bank) cover them: the
// trips not yet taken, and once every trip has been taken, one offer more,
// which the goal counts. False when nothing could be booked.
bool Game::TakeOfferedTrips(int32_t most) {
    if (!g_travelManager || g_buildingManager->isLocked("bldg_travel")) return false;
    const auto taken = [this](const std::string &id) {
        return std::find(P().tripExperiences.begin(), P().tripExperiences.end(), id) != P().tripExperiences.end();
    };
    const bool allTaken = static_cast<int32_t>(P().tripExperiences.size()) >= g_travelManager->Total;
    bool booked = false;
    // A copy: a booking may change the offers.
    const std::map<int32_t, Trip> offers = g_travelManager->Current;
    int32_t bookings = 0;
    for (const auto &[kind, offer] : offers) {
        if (bookings >= most) break;
        Datum *trip = offer.tripID.empty() ? nullptr : g_database->GetDatum(offer.tripID);
        if (!trip || (taken(trip->id) && !allTaken) || !P().CanAfford(Price(trip))) continue;
        if (!P().CanAffordWithCash(Price(trip))) Withdraw(-Price(trip) - P().GetMoney("onhand") + 5.0f);
        if (!Walk("bldg_travel") || !acts.Energetic() || P().GetMoney("onhand") < -Price(trip)) continue;
        if (!acts.Travel(trip->id)) continue;
        ++actsToday;
        ++bookings;
        booked = true;
        if (allTaken) break;
    }
    return booked;
}

// The upgrades panel at the owned house, `most` sessions at most while the
// energy lasts. Every session is paid in cash at the house, at the full
// price, so the cash for all the sessions left is fetched from the bank
// first; a session the cash does not cover is not tried. False when no
// session was done.
bool Game::UpgradeHouse(int32_t most) {
    float cost = 0.0f;
    for (Datum *upgrade : Records(DATUM_TYPE_UPGRADE))
        if (!P().HasUpgrade(upgrade->id))
            cost -= static_cast<float>(upgrade->money) * static_cast<float>(P().GetUpgradeSessionsRemaining(upgrade->id));
    if (P().GetMoney("onhand") < cost) Withdraw(cost - P().GetMoney("onhand") + 10.0f);
    if (!Walk("bldg_house")) return false;
    int32_t sessions = 0;
    for (Datum *upgrade : Records(DATUM_TYPE_UPGRADE)) {
        if (P().HasUpgrade(upgrade->id)) continue;
        const auto paid = [&] { return P().GetMoney("onhand") + static_cast<float>(upgrade->money) >= 0.0f; };
        while (!P().HasUpgrade(upgrade->id) && sessions < most && paid() &&
               P().GetTrait("energy") >= 30.0f + kEnergyReserve) {
            if (!acts.UpgradeHome(upgrade->id)) break;
            ++sessions;
            ++actsToday;
        }
        if (sessions >= most || !paid() || P().GetTrait("energy") < 30.0f + kEnergyReserve) break;
    }
    return sessions > 0;
}

// The road to a wedding as the friends screen offers it: friends made in
// chats, outings until one may be dated, the date, a ring, the proposal.
void Game::Court() {
    OutingsWithFriends();
    if (!P().partner)
        for (NPC *friendNPC : P().friends)
            if (friendNPC->CanDate()) {
                P().Date(friendNPC);
                break;
            }
    if (P().partner && !P().married) {
        if (P().GetRingLevel() < 0)
            if (Datum *ring = g_database->GetDatum("ITEM_SMALL_RING")) Buy(ring, "bldg_mall");
        if (P().Marry() == 1) ++actsToday;
    }
    if (!P().married)
        for (const char *building : {"bldg_diner", "bldg_gym", "bldg_mall"})
            if (Walk(building)) ChatWithPeopleAt(building, true);
}

// The politics: first what a candidate needs (friends, the debate club,
// charisma), then campaigns in the districts the player does not lead until
// the election; once elected, the edict panel's first edict, which the
// panel reports as the mayor's first act.
void Game::RunForMayor() {
    if (g_mayorManager->isPlayerMayor()) {
        if (!edictChosen && !g_mayorManager->availEdicts.empty() && Walk("bldg_cityhall")) {
            g_mayorManager->setCurrentEdict(g_mayorManager->availEdicts.front());
            P().settingEdicts = false;
            EventHandler::TriggerEvents(new EEvent("EVENT_MAYOR"));
            edictChosen = true;
            ++actsToday;
        }
        return;
    }
    std::set<std::string> seen;
    if (P().CountPhoneableFriends() < MayorCampaign::kFriendsNeeded) {
        for (const char *building : {"bldg_diner", "bldg_gym", "bldg_mall", "bldg_college", "bldg_restaurant"})
            if (Walk(building)) ChatWithPeopleAt(building);
        return;
    }
    if (!P().HasCompletedCourse(MayorCampaign::kDebateClub)) {
        StudyToward(MayorCampaign::kDebateClub, seen);
        return;
    }
    if (P().GetTrait("charisma") < static_cast<float>(MayorCampaign::kCharismaNeeded)) {
        RaiseTrait("charisma");
        return;
    }
    // The open districts by how far the player trails their leaders; the
    // campaigns go where the lead is nearest, so a majority can be won.
    std::vector<std::pair<int64_t, std::string>> districts;
    for (Datum *record : Records(DATUM_TYPE_BUILDING)) {
        auto *building = dynamic_cast<DatumBuilding *>(record);
        if (!building || !building->waypoint.empty()) continue;
        const std::string id = TessalyExtensions::ToLower(building->id);
        if (g_buildingManager->isLocked(id)) continue;
        const std::string leader = g_mayorManager->getDistrictLeader(id);
        const int64_t gap = leader == P().id ? -1
                                             : static_cast<int64_t>(g_mayorManager->getPopularity(leader, id)) -
                                                   g_mayorManager->getPopularity(P().id, id);
        districts.emplace_back(gap, id);
    }
    std::sort(districts.begin(), districts.end());
    // The minimal campaign: one visit to each district the player trails,
    // then the vote is awaited.
    if (minimal) {
        if (campaigned) return;
        for (const auto &[gap, buildingID] : districts) {
            if (gap < 0) continue;
            if (P().GetTrait("energy") < -MayorCampaign::kEnergyCost + kEnergyReserve) break;
            if (!Walk(buildingID)) continue;
            MayorCampaign::CampaignHere(g_player);
            campaigned = true;
            ++actsToday;
        }
        return;
    }
    for (const auto &[gap, buildingID] : districts) {
        if (gap < 0) continue;
        if (P().GetTrait("energy") < -MayorCampaign::kEnergyCost + kEnergyReserve) return;
        if (!Walk(buildingID)) continue;
        for (int64_t behind = gap; behind >= 0 && P().GetTrait("energy") >= -MayorCampaign::kEnergyCost + kEnergyReserve;
             behind -= static_cast<int64_t>(P().GetTrait("charisma"))) {
            MayorCampaign::CampaignHere(g_player);
            campaigned = true;
            ++actsToday;
        }
    }
}

// [SECTION] The day

// Whether a challenge is under way and not yet finished (one finished
// second stays on the stage until its victory screen closes).
bool Game::ChallengeUnderWay() {
    Challenge *active = g_orvantaManager->activeChallenge;
    return active && !active->isComplete();
}

void Game::Morning() {
    // A finished challenge leaves the stage as its victory screen closes,
    // opening the buildings of the completed count.
    Challenge *active = g_orvantaManager->activeChallenge;
    if (active && active->isComplete()) {
        g_orvantaManager->setActiveChallenge(nullptr);
        g_buildingManager->unlockBuildingsUpTo(g_orvantaManager->getNumCompletedChallenges());
    }
    float cheapestMeal = 0.0f;
    for (Datum *food : Records(DATUM_TYPE_MENU1))
        cheapestMeal = cheapestMeal == 0.0f ? -Price(food) : std::min(cheapestMeal, -Price(food));
    // The first morning comes before any wage.
    if (g_currentDay > 0 && P().GetMoney("total") < cheapestMeal) ++result.brokeDays;
    if (P().overdueRentAmount > 0) {
        ++result.rentOverdueDays;
        if (today <= 8) ++result.firstRentLateDays;
    }
    if (Careful()) PayRentIfDue();
    // The night's vote, when one was held.
    if (g_mayorManager->daysUntilElection == kElectionCountdown && campaigned) {
        ++result.electionsRun;
        if (!g_mayorManager->isPlayerMayor()) ++result.electionsLost;
        campaigned = false;
    }
}

// The first open challenge in the plan's order (PlanOrder). One played
// kStuckDays without completing (at once one that waits for a building,
// which other completions open) is set aside while the others are played (a
// goal met starts its days again; a campaign is kept until its vote); when
// every open challenge is set aside, the one set aside longest is taken
// again; one set aside kAsideDays ago is open again.
// A prize candidate takes the prize's challenge on the eve of the award, and
// a newly elected mayor the challenge that asks for the mayor's first act; a
// fan on the way to the championship stays for the season's final game.
void Game::ChooseChallenge() {
    Challenge *active = g_orvantaManager->activeChallenge;
    const auto pending = [](Challenge *challenge, int32_t type) {
        for (const auto &detail : challenge->details)
            if (!detail->complete && detail->type == type) return true;
        return false;
    };
    const bool prizeEve = g_researchManager && g_researchManager->countLocalCandidates("PLAYER") >= 1 &&
                          g_researchManager->daysUntilNominations <= 1;
    if (prizeEve && !(active && pending(active, kKnobelPrize)))
        for (const std::string &id : g_orvantaManager->suggestionOrder)
            if (Challenge *candidate = g_orvantaManager->getChallenge(id);
                candidate && !candidate->locked && !candidate->isComplete() && pending(candidate, kKnobelPrize)) {
                AcceptChallenge(candidate);
                return;
            }
    // A newly elected mayor takes the challenge that asks for the mayor's
    // first act while the term lasts.
    if (g_mayorManager && g_mayorManager->isPlayerMayor() && !(active && pending(active, kMayor)))
        for (const std::string &id : g_orvantaManager->suggestionOrder)
            if (Challenge *candidate = g_orvantaManager->getChallenge(id);
                candidate && !candidate->locked && !candidate->isComplete() && pending(candidate, kMayor)) {
                AcceptChallenge(candidate);
                return;
            }
    bool waits = active != nullptr;
    if (active)
        for (const auto &detail : active->details)
            if (!detail->complete && detail->type != kUnlock) waits = false;
    // A goal met since yesterday shows the challenge moving: its days
    // start again.
    size_t met = 0;
    if (active)
        for (const auto &detail : active->details)
            if (detail->complete) ++met;
    if (met > detailsMet) daysOnChallenge = 0;
    detailsMet = met;
    // A campaign is kept until the vote it was run for: the days of
    // canvassing count for nothing if the player leaves before the ballot.
    // After a lost vote the days spent count as any others.
    if (active && campaigned && pending(active, kMayor)) {
        ++daysOnChallenge;
        return;
    }
    // So is a season watched toward the championship while the team can
    // still win it, as the stadium's record shows: the games seen count only
    // for the season they were seen in, and the final game must be seen.
    const auto seasonOpen = [] {
        const int32_t left = SportsManager::kGamesPerSeason - g_sportsManager->game;
        return left <= kChampionshipEveGames && g_sportsManager->gamesWatchedThisSeason > 0 &&
               g_sportsManager->gamesWatchedThisSeason + left >= SportsManager::kSuperFanGames &&
               g_sportsManager->numGamesWon + left >= SportsManager::kWinsForSeason;
    };
    if (active && pending(active, kSuperfanDuringChampionship) && g_sportsManager && seasonOpen()) {
        ++daysOnChallenge;
        return;
    }
    if (active && !waits && ++daysOnChallenge <= (LongRoad(*active) ? kLongRoadDays : kStuckDays)) return;
    if (active) {
        setAside[active->getID()] = ++setAsideTurn;
        setAsideDay[active->getID()] = today;
    }
    for (auto aside = setAside.begin(); aside != setAside.end();)
        aside = today - setAsideDay[aside->first] >= kAsideDays ? setAside.erase(aside) : std::next(aside);
    Challenge *next = nullptr;
    Challenge *longestAside = nullptr;
    int32_t longestTurn = 0;
    for (const std::string &id : PlanOrder()) {
        Challenge *candidate = g_orvantaManager->getChallenge(id);
        if (!candidate || candidate->locked || candidate->isComplete()) continue;
        auto aside = setAside.find(id);
        if (aside == setAside.end()) {
            next = candidate;
            break;
        }
        if (!longestAside || aside->second < longestTurn) {
            longestAside = candidate;
            longestTurn = aside->second;
        }
    }
    if (!next && longestAside) {
        next = longestAside;
        setAside.erase(next->getID());
    }
    if (next && next != active) AcceptChallenge(next);
    else daysOnChallenge = 0;
}

// The pie's order, with the challenges that wait mostly on savings (the
// house to buy and improve, every trip to pay for) moved to the end: the
// daily shifts save for them while the other challenges are played, and by
// then a career's wages cover them in a few days instead of weeks of waiting.
std::vector<std::string> Game::PlanOrder() const {
    std::vector<std::string> order;
    std::vector<std::string> saving;
    for (const std::string &id : g_orvantaManager->suggestionOrder) {
        Challenge *challenge = g_orvantaManager->getChallenge(id);
        (challenge && SavesFor(*challenge) ? saving : order).push_back(id);
    }
    order.insert(order.end(), saving.begin(), saving.end());
    return order;
}

bool Game::SavesFor(const Challenge &challenge) {
    for (const auto &detail : challenge.details)
        if (detail->type == kAllHomeUpgradesYourself || detail->type == kTakeEveryTrip) return true;
    return false;
}

// A challenge with an open goal that takes weeks of steps no goal marks:
// saving for the house and improving it, campaigning until the vote, the
// season until the championship, the trips, the family.
bool Game::LongRoad(const Challenge &challenge) {
    for (const auto &detail : challenge.details)
        if (!detail->complete)
            switch (detail->type) {
            case kAllHomeUpgradesYourself:
            case kMayor:
            case kSuperfanDuringChampionship:
            case kTakeEveryTrip:
            case kGetMarried:
            case kMarriedDays:
            case kHaveChildren:
            case kKnobelPrize:
                return true;
            default:
                break;
            }
    return false;
}

bool Game::QualifyFor(const std::string &jobID) {
    auto *job = dynamic_cast<DatumJob *>(g_database->GetDatum(jobID));
    if (!job) return false;
    if (P().QualifiesFor(jobID)) return true;
    for (const std::string &need : job->prerequisites) {
        if (P().HasRequirement(need)) continue;
        std::set<std::string> seen;
        if (StudyToward(need, seen)) return false;
        // A job to master first.
        if (auto *earlier = dynamic_cast<DatumJob *>(g_database->GetDatum(need))) {
            if (P().GetJobID() != need) TakeJob(earlier);
            WorkShifts(100, kEnergyReserve);
            return false;
        }
    }
    // Short of a trait: the course that raises the first one missing.
    const char *trait = P().GetTrait("intelligence") < static_cast<float>(job->intelligence) ? "intelligence"
                        : P().GetTrait("charisma") < static_cast<float>(job->charisma)       ? "charisma"
                                                                                             : "practicality";
    RaiseTrait(trait);
    return false;
}

void Game::PursueDetail(ChallengeDetail &detail) {
    Datum *record = detail.details.empty() ? nullptr : g_database->GetDatum(detail.details);
    std::set<std::string> seen;
    switch (detail.type) {
    case kTotalMoney:
    case kGainedMoney:
    case kWorkShift:
    case kUnlock:
        WorkShifts(100, kEnergyReserve);
        break;
    case kTrait:
        if (detail.details == "happiness") {
            if (Walk(P().GetHome()) && acts.Energetic()) {
                P().Relax();
                ++actsToday;
            }
        } else {
            RaiseTrait(detail.details);
        }
        break;
    case kCourseStart:
        StudyToward(detail.details, seen);
        break;
    case kCourseComplete:
        // Lessons while the energy lasts, a few a day: the goal asks for
        // the course and nothing else.
        for (int32_t lesson = 0; lesson < kGoalLessons; ++lesson) {
            seen.clear();
            if (!StudyToward(detail.details, seen)) break;
        }
        break;
    case kCompleteCoursesAll:
        for (int32_t lesson = 0; lesson < kGoalLessons; ++lesson) {
            bool studied = false;
            for (Datum *course : Records(DATUM_TYPE_GYM)) {
                seen.clear();
                if ((studied = StudyToward(course->id, seen))) break;
            }
            if (!studied) break;
        }
        break;
    case kGetJob:
    case kExpertJob:
        if (QualifyFor(detail.details)) {
            auto *job = dynamic_cast<DatumJob *>(record);
            if (P().GetJobID() != detail.details) TakeJob(job);
            if (P().GetJobID() == detail.details) WorkShifts(100, kEnergyReserve);
        }
        break;
    case kQualifyForJob:
        QualifyFor(detail.details);
        break;
    case kSeeJobDetails:
        // The job board's details of a job, which the board reports.
        if (Walk("bldg_cityhall"))
            EventHandler::TriggerEvents(new EEventString("EVENT_SAW_DETAILS_ON_JOB", "JOB_DISHWASHER"));
        break;
    case kRide:
    case kRideEveryRide:
        for (Datum *ride : Records(DATUM_TYPE_RIDE)) {
            if (detail.type == kRideEveryRide && P().GetRideExperienceCount() > 0 &&
                std::find(P().rideExperiences.begin(), P().rideExperiences.end(), ride->id) !=
                    P().rideExperiences.end())
                continue;
            if (!P().CanAffordWithCash(Price(ride)) || !Walk("bldg_fairgrounds") || !acts.Energetic()) break;
            P().Ride(ride->id);
            ++actsToday;
        }
        break;
    case kHome: {
        // The homes' rent button: the move paid from cash.
        const std::string building = detail.details.find("CONDO") != std::string::npos ? "bldg_condo"
                                     : detail.details.find("HOUSE") != std::string::npos ? "bldg_house"
                                                                                          : "bldg_apartment";
        const bool byRenting = detail.details.find("BUY") == std::string::npos;
        const float cost = record ? static_cast<float>(record->money) - P().GetHomeResaleValue() : 0.0f;
        if (P().GetMoney("onhand") < -cost) Withdraw(-cost - P().GetMoney("onhand") + 10.0f);
        if (P().GetMoney("onhand") >= -cost && Walk(building)) {
            P().AdjustMoney("onhand", cost, true);
            P().ChangeHome(building, byRenting);
        }
        break;
    }
    case kFriend:
    case kFriendAtDateLevel:
    case kFriendAtMarriageLevel:
        if (detail.type != kFriend) OutingsWithFriends();
        for (const char *building : {"bldg_diner", "bldg_gym", "bldg_mall", "bldg_college", "bldg_restaurant"})
            if (Walk(building)) ChatWithPeopleAt(building, detail.type != kFriend);
        break;
    case kDateFriend:
        OutingsWithFriends();
        for (NPC *friendNPC : P().friends)
            if (friendNPC != P().partner && friendNPC->CanDate()) {
                P().Date(friendNPC);
                break;
            }
        if (!P().partner)
            for (const char *building : {"bldg_diner", "bldg_gym", "bldg_mall"})
                if (Walk(building)) ChatWithPeopleAt(building, true);
        break;
    case kGetMarried:
        Court();
        break;
    case kHaveChildren:
        // The friends screen offers a child to a married player only: the
        // courtship and the wedding come first.
        if (P().CanHaveChild() == Player::Gate::Open && acts.HaveChild() >= 0) ++actsToday;
        else if (!P().married) Court();
        else TimeWithSpouse();
        break;
    case kBuyItem:
    case kTotalItemWorth: {
        Datum *item = record;
        std::string shop = "bldg_general";
        if (!item || detail.type == kTotalItemWorth || detail.details.rfind("ANYTYPE_", 0) == 0) {
            // The dearest electronics the cash covers.
            item = nullptr;
            for (int32_t type : {DATUM_TYPE_TV, DATUM_TYPE_SPEAKERS, DATUM_TYPE_CONSOLE, DATUM_TYPE_STEREO,
                                 DATUM_TYPE_LAPTOP})
                for (Datum *candidate : Records(type))
                    if (P().CanAfford(Price(candidate)) && (!item || Price(candidate) < Price(item))) item = candidate;
            shop = "bldg_electronics";
        }
        if (item && !P().CanAffordWithCash(Price(item))) Withdraw(-Price(item) - P().GetMoney("onhand") + 5.0f);
        if (item) Buy(item, shop);
        break;
    }
    case kBank:
        Deposit(std::max(0.0f, static_cast<float>(detail.amountNeeded) - P().GetMoney("inbank") + 1.0f));
        WorkShifts(100, kEnergyReserve);
        break;
    case kMoneyInterest:
        BankSurplus();
        WorkShifts(100, kEnergyReserve);
        break;
    case kFlushot:
        if (Walk("bldg_hospital") && acts.Energetic()) {
            P().GetFluShot();
            ++actsToday;
        }
        break;
    case kGoto:
        Walk(detail.details);
        break;
    case kGotoOccupiedJail:
    case kBail:
        // The police panel reports an occupied cell as it shows, and posts
        // bail from its button.
        if (g_prisonManager && g_prisonManager->prisoner && Walk("bldg_police")) {
            EventHandler::TriggerEvents(new EEvent("EVENT_AT_OCCUPIED_JAIL"));
            if (detail.type == kBail) {
                Datum *bail = g_database->GetDatum("POLICE_BAILOUT");
                if (bail && P().GetMoney("onhand") >= -Price(bail)) {
                    EventHandler::TriggerEvents(new EEvent("EVENT_BAILED_OUT"));
                    P().PayBail();
                    g_prisonManager->freePrisoner();
                }
            }
        }
        break;
    case kCompleteResearch:
    case kKnobelPrize:
        if (!P().HasCompletedCourse("UNIV_PH.D")) {
            StudyToward("UNIV_PH.D", seen);
        } else if (Walk("bldg_university")) {
            while (P().GetTrait("energy") >= 30.0f + kEnergyReserve && !P().research.IsComplete()) {
                if (!acts.Energetic()) break;
            P().Research();
                ++actsToday;
            }
        }
        break;
    case kAllHomeUpgradesYourself:
        // Only an owner improves the house: bought through the relocation
        // panel first, saved for with work until then.
        if (P().CanUpgradeHome(P().GetHome()) != Player::Gate::Open) {
            if (!BuyHouse()) WorkShifts(100, kEnergyReserve);
            break;
        }
        // Sessions while the energy lasts, a few a day; the expert, who has
        // saved for nothing else, as many as a day's energy allows. With no
        // session paid for, the day goes to work.
        if (!UpgradeHouse(strategy == Strategy::Expert ? kExpertUpgradeSessions : kUpgradeSessions))
            WorkShifts(100, kEnergyReserve);
        break;
    case kTakeEveryTrip:
        // What the agency offers today: the expert books every kind at one
        // visit, the diligent player one trip a day. With nothing to book,
        // the day goes to work for the savings and the next offers.
        if (!TakeOfferedTrips(strategy == Strategy::Expert ? static_cast<int32_t>(g_travelManager->Current.size())
                                                           : 1))
            WorkShifts(100, kEnergyReserve);
        break;
    case kMarriedDays:
        // The days pass by themselves; the time goes to the family.
        TimeWithSpouse();
        break;
    case kStocksChangeOneDay:
        // Shares bought today move with tonight's prices.
        BuyShares(kShareBudget);
        WorkShifts(100, kEnergyReserve);
        break;
    case kWatchGameWins:
    case kSuperfanDuringChampionship:
        WatchGame();
        WorkShifts(100, kEnergyReserve);
        break;
    case kMayor:
        RunForMayor();
        break;
    default:
        // The mayor's race, the stadium's games and the stock market are
        // played through screens of their own that the script does not
        // drive; the day goes to work instead.
        unscripted.insert(detail.type > 0 && detail.type <= kTakeEveryTrip ? kDetailTypeNames[detail.type]
                                                                           : "unknown");
        WorkShifts(100, kEnergyReserve);
        break;
    }
}

// What the challenge under way asks, goal by goal.
void Game::PursueActive() {
    if (Challenge *active = g_orvantaManager->activeChallenge; active && !active->isComplete())
        for (auto &detail : active->details)
            if (!detail->complete) {
                PursueDetail(*detail);
                if (active->isComplete()) break;
            }
}

void Game::DiligentDay() {
    EatMeal();
    ChooseChallenge();
    // The courting player meets people before the day's lessons and work.
    if (courting && !P().married) Court();
    pinnedJob.clear();
    if (Challenge *active = g_orvantaManager->activeChallenge)
        for (const auto &detail : active->details)
            if (!detail->complete && detail->type == kExpertJob && P().QualifiesFor(detail->details))
                pinnedJob = detail->details;
    // A lesson a day toward the next degree while the savings cover its fee
    // and a week's rent besides; with no degree course open, the gym's
    // classes, whose charisma the mayor's race asks for.
    if (DatumCourse *course = DailyCourse())
        if (P().HasStartedCourse(course->id) ||
            P().GetMoney("total") + Price(course) >= kCashReserve - static_cast<float>(P().GetRent()))
            Lesson(course);
    PursueActive();
    // The courting player takes the next challenge the game points to as
    // soon as one is done, as the menu bar names it at once: a challenge
    // met as it is taken is followed by the next at the same visit. So does
    // the expert once the vote it campaigned for is behind it, when what is
    // left are short errands and savings; before, the day's energy is kept
    // for the degrees and the campaign.
    if (courting || (strategy == Strategy::Expert && result.electionsRun > 0))
        for (int32_t taken = 0;
             taken < kTakenADay && !ChallengeUnderWay() && P().GetTrait("energy") >= kErrandEnergy; ++taken) {
            ChooseChallenge();
            if (!ChallengeUnderWay()) break;
            PursueActive();
        }
    // With the doctorate, a day's research in the laboratory before work:
    // each research completed is one more nomination for the next prize.
    if (P().HasCompletedCourse("UNIV_PH.D") && !P().research.IsComplete() && Walk("bldg_university"))
        while (P().GetTrait("energy") >= 30.0f + kEnergyReserve && !P().research.IsComplete()) {
            if (!acts.Energetic()) break;
                P().Research();
            ++actsToday;
        }
    // What energy is left: work, then a lesson. A morning without cash
    // for food eats once the day's wage allows: a skipped meal costs the
    // night's rest and happiness.
    WorkShifts(100, kEnergyReserve);
    EatMeal();
    if (DatumCourse *course = DailyCourse()) Lesson(course);
    BankSurplus();
}

void Game::WorkerDay() {
    EatMeal();
    WorkShifts(100, kEnergyReserve / 2.0f);
    BankSurplus();
}

void Game::StudentDay() {
    EatMeal();
    bool studied = false;
    while (DatumCourse *course = CheapestOpenCourse()) {
        if (!Lesson(course)) break;
        studied = true;
    }
    // With the doctorate, the laboratory: one research after another.
    if (P().HasCompletedCourse("UNIV_PH.D") && Walk("bldg_university"))
        while (P().GetTrait("energy") >= 30.0f + kEnergyReserve && !P().research.IsComplete()) {
            if (!acts.Energetic()) break;
            P().Research();
            ++actsToday;
            studied = true;
        }
    if (!studied) WorkShifts(100, kEnergyReserve);
    BankSurplus();
}

void Game::IdleDay() {
    EatMeal();
}

void Game::RecklessDay() {
    WorkShifts(100, 0.0f);
    // Everything on hand spent at the mall's electronics, dearest first.
    for (bool bought = true; bought;) {
        bought = false;
        Datum *dearest = nullptr;
        for (int32_t type : {DATUM_TYPE_TV, DATUM_TYPE_SPEAKERS, DATUM_TYPE_CONSOLE, DATUM_TYPE_STEREO,
                             DATUM_TYPE_LAPTOP})
            for (Datum *candidate : Records(type))
                if (P().CanAffordWithCash(Price(candidate)) && (!dearest || Price(candidate) < Price(dearest)))
                    dearest = candidate;
        if (dearest) bought = Buy(dearest, "bldg_electronics");
    }
    // Stays out until the energy is gone.
    while (!P().IsOutOfEnergy()) {
        const float before = P().GetTrait("energy");
        if (!Walk(P().GetCurrentBuildingID() == "bldg_diner" ? "bldg_bank" : "bldg_diner")) break;
        if (P().GetTrait("energy") >= before) break;
    }
}

void Game::EndOfDay(int32_t day) {
    for (const auto &quest : g_orvantaManager->quests)
        if (quest->isComplete() && !result.questDay.count(quest->getID())) result.questDay[quest->getID()] = day;
    for (int32_t moneyDay : kMoneyDays)
        if (day == moneyDay) result.money[day] = P().GetMoney("total");
    for (int32_t traitDay : kIntelligenceDays)
        if (day == traitDay) {
            const float intelligence = P().GetTrait("intelligence");
            result.intelligence[day] = intelligence;
            // Sessions to cover an amount at this intelligence.
            const auto sessions = [intelligence](int32_t amount) {
                return static_cast<int32_t>(std::ceil(static_cast<float>(amount) / std::max(intelligence, 1.0f)));
            };
            int32_t lessons = 0;
            for (int32_t type : {DATUM_TYPE_COLLEGE, DATUM_TYPE_UNIV, DATUM_TYPE_GYM})
                for (Datum *record : Records(type))
                    if (auto *course = dynamic_cast<DatumCourse *>(record))
                        lessons = lessons == 0 ? sessions(course->amount) : std::min(lessons, sessions(course->amount));
            int32_t shifts = 0;
            for (Datum *record : Records(DATUM_TYPE_JOB))
                if (auto *job = dynamic_cast<DatumJob *>(record))
                    for (size_t rank = 0; rank < job->thresholds.size(); ++rank) {
                        const int32_t step = job->thresholds[rank] - (rank == 0 ? 0 : job->thresholds[rank - 1]);
                        shifts = shifts == 0 ? sessions(step) : std::min(shifts, sessions(step));
                    }
            result.fewestLessons[day] = lessons;
            result.fewestShifts[day] = shifts;
        }
    if (result.friendDay == 0 && P().CountPhoneableFriends() > 0) result.friendDay = day;
    if (result.dateDay == 0 && P().partner) result.dateDay = day;
    if (result.weddingReadyDay == 0 && P().partner && (P().married || P().partner->CanMarry()))
        result.weddingReadyDay = day;
    if (day == 0 || result.firstRent == 0.0f) result.firstRent = static_cast<float>(-P().GetRent());
    if (day == 7) {
        result.energyWeek = P().GetTrait("energy");
        result.happinessWeek = P().GetTrait("happiness");
    }
}

void Game::Play(int32_t days) {
    ScreenListener *before = ScreenListener::Installed();
    ScreenListener::Install(&screens);
    for (const std::string &id : g_orvantaManager->suggestionOrder)
        if (Challenge *challenge = g_orvantaManager->getChallenge(id))
            if (std::find(result.quests.begin(), result.quests.end(), challenge->getQuestID()) == result.quests.end())
                result.quests.push_back(challenge->getQuestID());

    for (int32_t day = 1; day <= days; ++day) {
        actsToday = 0;
        today = day;
        Morning();
        // The expert keeps the diligent player's day; its choices differ.
        using Day = void (Game::*)();
        const Day dayOf[] = {&Game::DiligentDay, &Game::WorkerDay,   &Game::StudentDay,
                             &Game::IdleDay,     &Game::RecklessDay, &Game::DiligentDay};
        (this->*EntryFor(strategy, kStrategies, dayOf, &Game::IdleDay))();
        if (!P().hasEaten) ++result.mealsMissed;
        if (actsToday == 0) {
            ++result.daysIdle;
            if (result.firstIdleDay == 0) result.firstIdleDay = day;
        }
        Night();
        // The victory screens of the night's completions open their
        // buildings.
        g_buildingManager->unlockBuildingsUpTo(g_orvantaManager->getNumCompletedChallenges());
        EndOfDay(day);
        result.daysPlayed = day;
    }
    for (const auto &quest : g_orvantaManager->quests)
        for (const auto &challenge : quest->challenges)
            if (challenge->result == Challenge::kOpponentWon || challenge->result == Challenge::kFinishedSecond)
                ++result.challengesLost;
    result.score = P().score;
    result.unscripted.assign(unscripted.begin(), unscripted.end());
    ScreenListener::Install(before);
}

} // namespace

bool GatedActs::Through(bool open, Shortcut shortcut) {
    if (!open) ++shortcuts[shortcut];
    return open;
}

bool GatedActs::Energetic() { return Through(!g_player->IsOutOfEnergy(), Shortcut::OutOfEnergy); }

bool GatedActs::Work() {
    if (!Through(g_player->CanWork() == Player::Gate::Open, Shortcut::Work)) return false;
    g_player->Work();
    return true;
}

bool GatedActs::Learn(const std::string &courseID) {
    if (!Through(g_player->CanLearn(courseID) == Player::Gate::Open, Shortcut::Learn)) return false;
    g_player->Learn(courseID);
    return true;
}

bool GatedActs::UpgradeHome(const std::string &upgradeID) {
    if (!Through(g_player->CanUpgradeHome(g_player->GetHome()) == Player::Gate::Open, Shortcut::UpgradeHome) ||
        !Energetic())
        return false;
    const int32_t session = g_player->WorkOnUpgrades(upgradeID);
    Through(session != kSessionUnpaid, Shortcut::UnpaidUpgrade);
    return session == kSessionDone;
}

bool GatedActs::Travel(const std::string &tripID) {
    bool offered = false;
    if (g_travelManager)
        for (const auto &[kind, offer] : g_travelManager->Current)
            offered = offered || offer.tripID == tripID;
    if (!Through(offered, Shortcut::TripNotOffered)) return false;
    g_player->Travel(tripID);
    return true;
}

int32_t GatedActs::HaveChild() {
    if (!Through(g_player->CanHaveChild() == Player::Gate::Open, Shortcut::HaveChild)) return -1;
    return g_player->HaveChild();
}

const char *ShortcutName(Shortcut shortcut) {
    static const char *const names[] = {"a shift past the work gate", "a lesson past the learning gate",
                                        "an upgrade of a house not owned", "a child before the wedding",
                                        "an act out of energy", "a trip the agency does not offer",
                                        "an upgrade session the cash does not pay"};
    return EntryFor(shortcut, kShortcuts, names, "");
}

const char *StrategyName(Strategy strategy) {
    static const char *const names[] = {"diligent", "worker", "student", "idle", "reckless", "expert"};
    return EntryFor(strategy, kStrategies, names, "");
}

GameResult PlayGame(const std::string &dataFolder, const std::string &stateFolder, Strategy strategy,
                    uint32_t seed, int32_t days, Variation variation) {
    GameResult result;
    defaultcontent::LoadAndBuild(dataFolder, stateFolder, seed);
    if (g_player && g_orvantaManager && g_buildingManager) {
        defaultcontent::MarkTipsShown();
        Game game(strategy, result, variation);
        game.Play(days);
    }
    defaultcontent::Unload();
    return result;
}

} // namespace balance
