#include "tests/game/app/SmokeLessons.h"

#include <algorithm>

#include "engine/ui/KUIElement.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/panels/InterfaceCourses.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "tests/game/app/SmokeDays.h"
#include "tests/game/app/SmokeVisits.h"

namespace smoke {

namespace {

// Frames for a panel to slide in or a details column to open.
constexpr int32_t kLessonPanelFrames = 240;
// Visits to a school before the walk gives up on a course (each visit one
// night at most).
constexpr int32_t kLessonVisits = 12;
// Learn clicks in one visit before the walk calls the course stuck.
constexpr int32_t kLessonsPerVisit = 40;
// Visits to the diner's sink before the walk gives up on a fee (each visit
// one night at most, and the day's meal paid from it): an entry wage, half of it kept while rent is
// overdue, pays the dearest fee in three weeks or so once the college's longer courses have let
// the rent fall behind.
constexpr int32_t kEarnVisits = 40;

ViewBuilding *TopBuilding() { return dynamic_cast<ViewBuilding *>(View::GetTopView()); }

std::string PanelName(const ViewBuilding *screen) {
    return screen && screen->currentPanel ? PanelClass(screen->currentPanel) : std::string("no panel");
}

} // namespace

CashChanges::CashChanges() : last(g_player ? int32_t(g_player->GetMoney("onhand")) : 0) {
    EventHandler::appendMemberCallback("EVENT_CHARACTER_MONEY_CHANGED", this, &CashChanges::OnMoney);
}

CashChanges::~CashChanges() { EventHandler::RemoveEventsRelatedTo(this); }

void CashChanges::OnMoney(EEvent *event) {
    auto *money = dynamic_cast<EEventCharacterDetails *>(event);
    if (!money || money->character != g_player || money->detail != "onhand") return;
    changes.push_back(money->amount - last);
    last = money->amount;
}

int32_t CashChanges::Count(float amount) const {
    return int32_t(std::count(changes.begin(), changes.end(), int32_t(amount)));
}

std::string SmokeLessons::OnTop() {
    if (auto *popup = dynamic_cast<ViewPopup *>(View::GetTopView()))
        return "popup " + popup->GetTitleID() + " (" + popup->GetStyle() + ")";
    return Describe();
}

Interface *SmokeLessons::Panel() {
    ViewBuilding *screen = TopBuilding();
    return screen ? screen->currentPanel : nullptr;
}

::testing::AssertionResult SmokeLessons::OpenPanel(const std::string &building, const std::string &panelClass,
                                                   int32_t tabId) {
    if (auto inside = GoInto(building, visits); !inside) return inside;
    AcceptPopups();
    if (tabId >= 0) {
        StepUntil([] { return TopBuilding() && TopBuilding()->IsTabRowVisible(); }, kLessonPanelFrames);
        if (auto clicked = ClickTab(tabId); !clicked) return clicked;
    }
    if (auto shown = WaitForPanel(panelClass); !shown) return shown << " in " << building;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeLessons::WaitForPanel(const std::string &panelClass) {
    const bool shown = StepUntil(
        [&panelClass] {
            ViewBuilding *screen = TopBuilding();
            return screen && PanelName(screen) == panelClass && !screen->currentPanel->isAnimating();
        },
        kLessonPanelFrames);
    if (!shown)
        return ::testing::AssertionFailure() << "no " << panelClass << " but " << PanelName(TopBuilding()) << "; "
                                             << OnTop();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeLessons::SelectCourse(const std::string &course) {
    auto *panel = dynamic_cast<InterfaceCourses *>(Panel());
    if (!panel) return ::testing::AssertionFailure() << "no course panel; " << OnTop();
    GuiItemButton *card = panel->GetCourseButton(course);
    if (!card) return ::testing::AssertionFailure() << "no card for " << course;
    if (auto clicked = Click(card); !clicked) return clicked;
    const bool ready = StepUntil(
        [panel, &course] {
            return panel->selectedCourse && panel->selectedCourse->id == course && !panel->isAnimating() &&
                   (smokedays::FindShown(panel, "BTN_LEARN") || smokedays::FindShown(panel, "TXT_COMPLETE"));
        },
        kLessonPanelFrames);
    if (!ready) return ::testing::AssertionFailure() << "the details of " << course << " did not open";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeLessons::Enrol(const std::string &school, const std::string &course) {
    if (auto open = OpenPanel(school, "InterfaceCourses"); !open) return open;
    if (auto selected = SelectCourse(course); !selected) return selected;
    if (auto clicked = ClickShown("BTN_LEARN"); !clicked) return clicked;
    Step(10);
    if (!g_player->HasStartedCourse(course))
        return ::testing::AssertionFailure() << "the learn button did not enrol in " << course << "; " << OnTop()
                                             << " cash " << g_player->GetMoney("onhand");
    return Leave();
}

::testing::AssertionResult SmokeLessons::CloseGraduation(Attendance &attendance) {
    if (!StepUntilTop("ViewGraduation", kScreenFrames)) return ::testing::AssertionSuccess();
    attendance.graduationSeen = true;
    Step(10);
    if (auto clicked = ClickShown("BTN_CONTINUE"); !clicked) return clicked;
    if (!StepUntil([] { return View::GetTopView() && Top() != "ViewGraduation"; }, kScreenFrames))
        return ::testing::AssertionFailure() << "the graduation screen stayed on its continue button";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeLessons::AttendToTheEnd(const std::string &school, const std::string &course,
                                                        Attendance &attendance) {
    attendance.firstDay = g_currentDay;
    Datum *record = g_database->GetDatum(course);
    const bool degree = record && record->type == DATUM_TYPE_UNIV;
    for (int32_t visit = 0; visit < kLessonVisits && !g_player->HasCompletedCourse(course); ++visit) {
        if (auto open = OpenPanel(school, "InterfaceCourses"); !open) return open;
        ++attendance.visits;
        if (auto selected = SelectCourse(course); !selected) return selected;
        for (int32_t lesson = 0; lesson < kLessonsPerVisit && !g_player->HasCompletedCourse(course) &&
                                 !g_player->IsOutOfEnergy();
             ++lesson) {
            if (auto clicked = ClickShown("BTN_LEARN"); !clicked) return clicked;
            ++attendance.lessons;
            Step(5);
            AcceptPopups();
        }
        if (g_player->HasCompletedCourse(course) && degree)
            if (auto closed = CloseGraduation(attendance); !closed) return closed;
        // Out of energy the way out leads through the night.
        if (auto left = Leave(); !left) return left;
    }
    attendance.lastDay = g_currentDay;
    if (!g_player->HasCompletedCourse(course))
        return ::testing::AssertionFailure() << course << " not complete after " << attendance.lessons << " lessons";
    if (degree && !attendance.graduationSeen)
        return ::testing::AssertionFailure() << "no graduation screen for " << course;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeLessons::ResearchToTheEnd(int32_t &tests) {
    const int32_t threshold = g_player->research.thresholds.empty() ? 0 : g_player->research.thresholds.front();
    const int32_t perTest = std::max(1, int32_t(g_player->GetTrait("intelligence")));
    // Every visit but the last ends in a night; a few more than the tests
    // need at the energy a morning gives.
    const int32_t visitsAllowed = kLessonVisits + threshold / perTest / kLessonsPerVisit;
    for (int32_t visit = 0; visit < visitsAllowed && !g_player->research.IsComplete(); ++visit) {
        if (auto open = OpenPanel("bldg_university", "InterfaceResearch", TabController::kTabResearch); !open)
            return open;
        for (int32_t test = 0; test < 4 * kLessonsPerVisit && !g_player->research.IsComplete() &&
                               !g_player->IsOutOfEnergy();
             ++test) {
            if (auto clicked = ClickShown("BTN_RESEARCH"); !clicked) return clicked;
            ++tests;
            Step(2);
        }
        AcceptPopups();
        if (auto left = Leave(); !left) return left;
    }
    if (!g_player->research.IsComplete())
        return ::testing::AssertionFailure() << "research at " << g_player->research.current << " of " << threshold
                                             << " after " << tests << " tests";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeLessons::ApplyForJob(const std::string &job) {
    if (auto open = OpenPanel("bldg_cityhall", "InterfaceCityhall"); !open) return open;
    auto *board = dynamic_cast<InterfaceCityhall *>(Panel());
    GuiItemButton *card = board ? board->GetJobButton(job) : nullptr;
    if (!card) return ::testing::AssertionFailure() << "no card for " << job;
    // The board orders its rows as it opens; the card is clicked at rest.
    StepUntil([card] { return !card->isAnimating(); }, kLessonPanelFrames);
    Step(30);
    if (auto clicked = Click(card); !clicked) return clicked;
    StepUntil([board] { return smokedays::FindShown(board, "BTN_APPLY") && !board->isAnimating(); },
              kLessonPanelFrames);
    if (auto clicked = ClickShown("BTN_APPLY"); !clicked) return clicked;
    Step(10);
    if (g_player->GetJobID() != job)
        return ::testing::AssertionFailure() << "the apply button left the job " << g_player->GetJobID();
    return Leave();
}

::testing::AssertionResult SmokeLessons::WorkAShift(const std::string &building) {
    if (auto open = OpenPanel(building, "InterfaceWork", TabController::kTabWork); !open) return open;
    if (auto clicked = ClickShown("BTN_WORK"); !clicked) return clicked;
    Step(10);
    return Leave();
}

::testing::AssertionResult SmokeLessons::EarnAtLeast(float cash) {
    if (Cash() >= cash) return ::testing::AssertionSuccess();
    if (g_player->GetJobID() != "JOB_DISHWASHER")
        if (auto hired = ApplyForJob("JOB_DISHWASHER"); !hired) return hired;
    for (int32_t visit = 0; visit < kEarnVisits && Cash() < cash; ++visit) {
        if (auto open = OpenPanel("bldg_diner", "InterfaceWork", TabController::kTabWork); !open) return open;
        // With cash from earlier shifts the meal comes first, before the
        // shifts' tiredness can send the player home.
        if (!g_player->hasEaten && Cash() > 0.0f) {
            if (auto ate = EatAtTheDiner(); !ate) return ate;
            if (auto clicked = ClickTab(TabController::kTabWork); !clicked) return clicked;
            if (auto shown = WaitForPanel("InterfaceWork"); !shown) return shown;
        }
        for (int32_t shift = 0; shift < kLessonsPerVisit && Cash() < cash && !g_player->IsOutOfEnergy(); ++shift) {
            if (auto clicked = ClickShown("BTN_WORK"); !clicked) return clicked;
            Step(5);
            AcceptPopups();
        }
        // The day's meal where the player works: a night after a day
        // without food gives back less energy and takes happiness.
        if (auto ate = EatAtTheDiner(); !ate) return ate;
        if (auto left = Leave(); !left) return left;
    }
    if (Cash() < cash) return ::testing::AssertionFailure() << "the shifts earned " << Cash() << " of " << cash;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeLessons::EatAtTheDiner() {
    if (g_player->hasEaten) return ::testing::AssertionSuccess();
    // The last shift's energy may send the player home: the tab row goes,
    // and the meal waits for the next visit.
    if (!StepUntil([] { return TopBuilding() && TopBuilding()->IsTabRowVisible(); }, kLessonPanelFrames))
        return ::testing::AssertionSuccess();
    if (auto clicked = ClickTab(TabController::kTabMain); !clicked) return clicked;
    if (auto shown = WaitForPanel("InterfaceFood"); !shown) return shown;
    Step(20);
    std::vector<GuiItemButton *> menu;
    smoke::AllShown<GuiItemButton>(Panel(), menu);
    if (menu.empty()) return ::testing::AssertionFailure() << "the diner's menu is empty";
    if (auto clicked = Click(menu.front()); !clicked) return clicked;
    Step(20);
    if (auto clicked = ClickShown("BTN_EAT"); !clicked) return clicked;
    StepUntil([] { return g_player->hasEaten; }, kLessonPanelFrames);
    // Short of the price, a popup says so: the player goes without.
    AcceptPopups();
    return ::testing::AssertionSuccess();
}

void SmokeLessons::CheckRewardsPaid(const std::string &questID, const CashChanges &cash) {
    Quest *quest = g_orvantaManager->getQuest(questID);
    ASSERT_NE(quest, nullptr) << questID;
    for (const auto &challenge : quest->challenges)
        EXPECT_EQ(cash.Count(RewardOf(challenge->getID())), 1) << challenge->getID() << " pays " << RewardOf(challenge->getID());
}

float SmokeLessons::Fee(const std::string &course) {
    Datum *record = g_database->GetDatum(course);
    if (!record || g_player->HasStartedCourse(course)) return 0.0f;
    return float(-record->money);
}

void SmokeLessons::GrantCourse(const std::string &course) {
    auto *record = dynamic_cast<DatumCourse *>(g_database->GetDatum(course));
    ASSERT_NE(record, nullptr) << course;
    Progress done(record->amount);
    done.Add(record->amount);
    g_player->courses[course] = done;
}

::testing::AssertionResult SmokeLessons::SleepUntilDay(int32_t day) {
    while (g_currentDay < day) {
        const int32_t before = g_currentDay;
        if (auto open = OpenPanel(g_player->GetHome(), "InterfaceHome"); !open) return open;
        if (auto clicked = ClickShown("BTN_SLEEP"); !clicked) return clicked;
        if (auto back = ToTheMap(); !back) return back;
        if (g_currentDay == before) return ::testing::AssertionFailure() << "the night did not pass day " << before;
    }
    return ::testing::AssertionSuccess();
}

} // namespace smoke
