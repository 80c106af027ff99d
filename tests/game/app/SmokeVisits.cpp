#include "tests/game/app/SmokeVisits.h"

#include <string>
#include <set>
#include <map>

#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIElement.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewBuildingMall.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/game/app/SmokeDays.h"

namespace smoke {

namespace {

// The building screens' classes, as the factory makes them.
const std::set<std::string> kScreens = {
    "ViewBuildingHome",     "ViewBuildingFood",     "ViewBuildingSchool",   "ViewBuildingBank",
    "ViewBuildingCars",     "ViewBuildingCityhall", "ViewBuildingDaycare",  "ViewBuildingFairgrounds",
    "ViewBuildingHospital", "ViewBuildingMall",     "ViewBuildingPawnshop", "ViewBuildingPolice",
    "ViewBuildingSelfhelp", "ViewBuildingStadium",  "ViewBuildingTravel"};

// Every panel class, and why a visit does not show some of them.
const std::set<std::string> kPanels = {
    "InterfaceBank",       "InterfaceCars",          "InterfaceCityhall",   "InterfaceClothes",
    "InterfaceColor",      "InterfaceCourses",       "InterfaceDaycare",    "InterfaceDecorate",
    "InterfaceEdicts",     "InterfaceFairgrounds",   "InterfaceFood",       "InterfaceGeneralStore",
    "InterfaceHome",       "InterfaceHospital",      "InterfaceInvest",     "InterfaceMall",
    "InterfaceMayor",      "InterfacePawnBuy",       "InterfacePawnChoice", "InterfacePawnSell",
    "InterfacePetTypes",   "InterfacePolice",        "InterfaceRelocation", "InterfaceResearch",
    "InterfaceSelfImprovement", "InterfaceSleep",    "InterfaceSpa",        "InterfaceStadium",
    "InterfaceStore",      "InterfaceStoreCategories", "InterfaceTravel",   "InterfaceUpgrades",
    "InterfaceWardrobe",   "InterfaceWork",          "InterfaceWorkShopChoice"};
const std::map<std::string, std::string> kNotVisited = {
    {"InterfaceMayor", "the campaign tab needs friends and a first election"},
    {"InterfaceEdicts", "the edicts tab needs the player to be mayor"},
    {"InterfaceUpgrades", "improvements are offered only in an owned house; Ann rents her apartment"}};


// Frames for a panel to slide in, a screen to open, a walk across the map.
constexpr int32_t kPanelFrames = 90;
constexpr int32_t kOpenFrames = 120;
constexpr int32_t kWalkFrames = 900;
// Tries at a building before the step gives up on it (each night one).
constexpr int32_t kTriesPerBuilding = 4;
constexpr int32_t kStores = 6;
constexpr int32_t kUnlockFrames = 600;
// Frames a person walking about a building may take to stand still.
constexpr int32_t kRestFrames = 450;

ViewBuilding *TopScreen() {
    return dynamic_cast<ViewBuilding *>(View::GetTopView());
}

std::string Current(const ViewBuilding *screen) {
    return screen && screen->currentPanel ? PanelClass(screen->currentPanel) : std::string("no panel");
}

} // namespace

bool Reachable(KUIElement *element) {
    KUIElement::updateAll();
    float windowX = 0, windowY = 0, x = 0, y = 0;
    element->localToWindow(element->getWidth() / 2.0f, element->getHeight() / 2.0f, &windowX, &windowY);
    KUIElement::s_root->windowToLocal(windowX, windowY, &x, &y);
    for (KUIElement *hit = KUIElement::findElementAtLocalPoint(KUIElement::s_root, &x, &y); hit;
         hit = hit->getParent())
        if (hit == element) return true;
    return false;
}

const std::vector<std::string> &SmokeVisits::Buildings() {
    static const std::vector<std::string> ids = {
        "bldg_apartment", "bldg_condo",      "bldg_house",    "bldg_diner",    "bldg_restaurant",
        "bldg_college",   "bldg_university", "bldg_gym",      "bldg_bank",     "bldg_cars",
        "bldg_cityhall",  "bldg_daycare",    "bldg_fairgrounds", "bldg_hospital", "bldg_mall",
        "bldg_pawnshop",  "bldg_police",     "bldg_selfhelp", "bldg_stadium",  "bldg_travel"};
    return ids;
}

bool SmokeVisits::AnswerOne(VisitsReport &report) {
    View *top = TopView();
    if (!top) return false;
    BeforeAnswer();
    const std::string name = top->GetClassName();
    if (top->IsTutorialPopupShown()) {
        if (ClickNamed("TUTORIAL_SECOND") || ClickNamed("TUTORIAL_FIRST")) {
            Step(10);
            return true;
        }
    }
    if (dynamic_cast<ViewPopup *>(top)) return AcceptPopup();
    // A click on the shown button of that name, and a moment for it.
    auto press = [this, top](const char *button) {
        KUIElement *element = smokedays::FindShown(top, button);
        if (!element) return false;
        Click(element);
        Step(10);
        return true;
    };
    if (smokedays::IsContinueScreen(name)) {
        if (name == "ViewSleep") ++report.nights;
        Step(10);
        return press("BTN_CONTINUE");
    }
    if (name == "ViewChat") return press("BTN_CLOSE");
    // Out of energy: a building screen offers the sleep panel.
    if (dynamic_cast<ViewBuilding *>(top)) return press("BTN_SLEEP");
    return false;
}

::testing::AssertionResult SmokeVisits::BackToMap(VisitsReport &report, int32_t maxFrames) {
    int32_t idleOnScreen = 0;
    for (int32_t frame = 0; frame < maxFrames; ++frame) {
        View *top = TopView();
        Player *player = g_player;
        if (top && top == g_viewMap && player && !player->isEndDay && !player->nightPending &&
            player->IsAtDestination() && !top->IsTutorialPopupShown())
            return ::testing::AssertionSuccess();
        if (AnswerOne(report)) {
            idleOnScreen = 0;
            continue;
        }
        // A building screen that stays on top with nothing to answer (one
        // that came back after a victory over it) is left by its leave tab.
        ViewBuilding *screen = TopScreen();
        idleOnScreen = screen ? idleOnScreen + 1 : 0;
        if (screen && idleOnScreen > kOpenFrames && screen->IsTabRowVisible()) {
            idleOnScreen = 0;
            if (auto left = Leave(screen); !left) return left;
            continue;
        }
        if (!Step()) return ::testing::AssertionFailure() << "the window closed";
    }
    return ::testing::AssertionFailure() << "the map did not come back; " << Top() << " on top";
}

::testing::AssertionResult SmokeVisits::Enter(const std::string &id, VisitsReport &report, bool &entered) {
    entered = false;
    GuiBuilding *building = g_viewMap ? g_viewMap->GetBuilding(id) : nullptr;
    if (!building) return ::testing::AssertionFailure() << "no map building " << id;
    KUIElement *picture = building->GetElement("BUILDING");
    if (!picture) return ::testing::AssertionFailure() << id << " has no picture";
    const int32_t day = g_currentDay;
    if (auto clicked = ClickAt(picture, picture->getWidth() / 2, picture->getHeight() - 6); !clicked)
        return clicked;
    for (int32_t frame = 0; frame < kWalkFrames; ++frame) {
        if (ViewBuilding *screen = TopScreen()) {
            if (screen->buildingId == id) {
                entered = true;
                return ::testing::AssertionSuccess();
            }
            // The game took the player elsewhere (home, out of energy).
            return BackToMap(report);
        }
        if (g_currentDay != day || (g_player && (g_player->isEndDay || g_player->nightPending)))
            return BackToMap(report);
        if (TopView() != g_viewMap) {
            if (!AnswerOne(report)) Step();
            continue;
        }
        if (!Step()) return ::testing::AssertionFailure() << "the window closed";
    }
    return ::testing::AssertionFailure() << "the walk to " << id << " ended at " << Top();
}

::testing::AssertionResult SmokeVisits::WaitForPanel(ViewBuilding *screen, const std::string &panelClass) {
    for (int32_t frame = 0; frame < kPanelFrames; ++frame) {
        if (TopView() == screen && screen->currentPanel && PanelClass(screen->currentPanel) == panelClass &&
            !screen->currentPanel->isAnimating()) {
            PanelAtRest(screen);
            return ::testing::AssertionSuccess();
        }
        Step();
    }
    return ::testing::AssertionFailure() << "in " << screen->buildingId << " " << panelClass
                                         << " did not slide in; " << Current(screen) << " under " << Top();
}

::testing::AssertionResult SmokeVisits::ClickPanelButton(ViewBuilding *screen, const std::string &button) {
    KUIElement *element = smokedays::FindShown(screen->currentPanel, button);
    if (!element)
        return ::testing::AssertionFailure() << "no button " << button << " on " << Current(screen) << " in "
                                             << screen->buildingId;
    auto clicked = Click(element);
    Step(5);
    return clicked;
}

::testing::AssertionResult SmokeVisits::ClickFirstCard(ViewBuilding *screen) {
    std::vector<GuiItemButton *> cards;
    AllShown<GuiItemButton>(screen->currentPanel, cards);
    GuiItemButton *card = cards.empty() ? nullptr : cards.front();
    if (!card) return ::testing::AssertionFailure() << "no card on " << Current(screen) << " in " << screen->buildingId;
    auto clicked = Click(card);
    Step(5);
    return clicked;
}

::testing::AssertionResult SmokeVisits::OpenAndCancelPaint(ViewBuilding *screen) {
    if (auto clicked = ClickPanelButton(screen, "BTN_NEXT"); !clicked) return clicked;
    if (auto shown = WaitForPanel(screen, "InterfaceColor"); !shown) return shown;
    if (auto cancelled = ClickPanelButton(screen, "BTN_CANCEL"); !cancelled) return cancelled;
    return WaitForPanel(screen, "InterfaceCars");
}

::testing::AssertionResult SmokeVisits::Back(ViewBuilding *screen) {
    return ClickPanelButton(screen, "BTN_BACK");
}

::testing::AssertionResult SmokeVisits::OpenAndBack(ViewBuilding *screen, const std::string &button,
                                                    const std::string &panelClass) {
    const std::string from = Current(screen);
    if (auto clicked = ClickPanelButton(screen, button); !clicked) return clicked;
    if (auto shown = WaitForPanel(screen, panelClass); !shown) return shown;
    if (auto back = Back(screen); !back) return back;
    return WaitForPanel(screen, from);
}

::testing::AssertionResult SmokeVisits::SelectTab(ViewBuilding *screen, int32_t tabId) {
    GuiTab *tab = screen->tabRow && screen->tabRow->tabBar ? screen->tabRow->tabBar->FindTab(tabId) : nullptr;
    if (!tab) return ::testing::AssertionFailure() << "no tab " << tabId << " in " << screen->buildingId;
    auto clicked = Click(tab);
    Step(10);
    return clicked;
}

::testing::AssertionResult SmokeVisits::Mall(ViewBuilding *screen, VisitsReport &report) {
    auto *mall = static_cast<ViewBuildingMall *>(screen);
    for (int32_t store = 0; store < kStores; ++store) {
        if (auto opened = WaitForPanel(screen, "InterfaceMall"); !opened) return opened;
        const std::string button = "BTN_STORE" + std::to_string(store);
        // The mall announces the stores opened since the last visit one by
        // one; a store's button answers once its announcement is over.
        StepUntil([&] {
            KUIElement *element = smokedays::FindShown(screen->currentPanel, button);
            return element && element->getState() != 0;
        }, kUnlockFrames);
        if (auto clicked = ClickPanelButton(screen, button); !clicked) return clicked;
        Step(30);
        const std::string storeId = mall->currentStoreId;
        if (storeId == "bldg_furniture") {
            if (auto shown = WaitForPanel(screen, "InterfaceStoreCategories"); !shown) return shown;
            if (auto picked = ClickFirstCard(screen); !picked) return picked;
            if (auto shown = WaitForPanel(screen, "InterfaceStore"); !shown) return shown;
            if (auto picked = ClickFirstCard(screen); !picked) return picked;
            if (auto shown = WaitForPanel(screen, "InterfaceColor"); !shown) return shown;
            if (auto accepted = ClickPanelButton(screen, "BTN_ACCEPT"); !accepted) return accepted;
            if (auto shown = WaitForPanel(screen, "InterfaceStoreCategories"); !shown) return shown;
            report.cartFilled = screen->tabRow && screen->tabRow->cartOccupied;
            if (!report.cartFilled) return ::testing::AssertionFailure() << "the furniture cart stayed empty";
            // Leaving through a tab asks whether to give up the cart.
            if (auto clicked = SelectTab(screen, TabController::kTabMall); !clicked) return clicked;
            if (!StepUntil([] { return dynamic_cast<ViewPopup *>(TopView()) != nullptr; }, 60))
                return ::testing::AssertionFailure() << "no abandon-cart question; " << Top();
            if (!AcceptPopup()) return ::testing::AssertionFailure() << "the abandon-cart question stayed";
            Step(10);
            report.cartAbandoned = screen->tabRow && !screen->tabRow->cartOccupied;
            continue;
        }
        if (storeId == "bldg_electronics") {
            if (auto shown = WaitForPanel(screen, "InterfaceStoreCategories"); !shown) return shown;
            if (auto picked = ClickFirstCard(screen); !picked) return picked;
            if (auto shown = WaitForPanel(screen, "InterfaceStore"); !shown) return shown;
        } else if (storeId == "bldg_pets") {
            if (auto shown = WaitForPanel(screen, "InterfacePetTypes"); !shown) return shown;
            if (auto picked = ClickPanelButton(screen, "BTN_FISH"); !picked) return picked;
            if (auto shown = WaitForPanel(screen, "InterfaceStore"); !shown) return shown;
        } else if (storeId == "bldg_clothes") {
            if (auto shown = WaitForPanel(screen, "InterfaceClothes"); !shown) return shown;
        } else if (storeId == "bldg_general") {
            if (auto shown = WaitForPanel(screen, "InterfaceGeneralStore"); !shown) return shown;
        } else if (storeId == "bldg_spa") {
            if (auto shown = WaitForPanel(screen, "InterfaceSpa"); !shown) return shown;
        } else {
            return ::testing::AssertionFailure() << "BTN_STORE" << store << " opened '" << storeId << "'";
        }
        if (auto clicked = SelectTab(screen, TabController::kTabMall); !clicked) return clicked;
        if (dynamic_cast<ViewPopup *>(TopView())) AcceptPopup();
    }
    return WaitForPanel(screen, "InterfaceMall");
}

::testing::AssertionResult SmokeVisits::Chat(ViewBuilding *screen, VisitsReport &report) {
    // The first person standing where a click reaches them (not under a
    // panel), once at rest.
    std::vector<GuiNPC *> people;
    AllShown<GuiNPC>(screen->scenesContainer, people);
    for (GuiNPC *person : people) {
        // The figures go with the screen: none is touched once it is gone.
        StepUntil([screen, person] { return TopView() != screen || !person->isAnimating(); }, kRestFrames);
        if (TopView() != screen || !person->visible || !Reachable(person)) continue;
        if (auto clicked = Click(person); !clicked) return clicked;
        if (!StepUntilTop("ViewChat", kOpenFrames))
            return ::testing::AssertionFailure() << "a person in " << screen->buildingId << " opened " << Top();
        Step(20);
        if (auto closed = ClickNamed("BTN_CLOSE"); !closed) return closed;
        if (!StepUntil([screen] { return TopView() == screen; }, kOpenFrames))
            return ::testing::AssertionFailure() << "the chat closed onto " << Top();
        ++report.chats;
        break;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeVisits::Leave(ViewBuilding *screen) {
    if (auto clicked = SelectTab(screen, TabController::kTabLeave); !clicked) return clicked;
    if (!StepUntil([] { return TopView() == g_viewMap || !TopScreen(); }, kOpenFrames))
        return ::testing::AssertionFailure() << "the leave tab left " << Top() << " on top";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeVisits::Explore(ViewBuilding *screen, VisitsReport &report) {
    Step(30);
    // The player's workplace first asks whether to work or shop, with only
    // the leave tab in the row: shopping brings the whole row.
    if (KUIElement *shop = smokedays::FindShown(screen, "BTN_CHOOSE_SHOP")) {
        if (auto clicked = Click(shop); !clicked) return clicked;
        Step(20);
    }
    std::vector<int32_t> offered;
    if (screen->tabRow && screen->tabRow->tabBar)
        for (const GuiTab *tab : screen->tabRow->tabBar->tabs)
            if (tab && tab->tabId != TabController::kTabLeave) offered.push_back(tab->tabId);
    for (int32_t tabId : offered) {
        if (TopView() != screen) return ::testing::AssertionFailure() << Top() << " came over " << screen->buildingId;
        if (auto clicked = SelectTab(screen, tabId); !clicked) return clicked;
        Step(20);
        if (!screen->currentPanel) continue;
        if (TopView() == screen) PanelAtRest(screen);
        const std::string panel = Current(screen);
        if (panel == "InterfaceBank") {
            if (auto done = OpenAndBack(screen, "BTN_INVEST", "InterfaceInvest"); !done) return done;
        } else if (panel == "InterfacePawnChoice") {
            if (auto done = OpenAndBack(screen, "BTN_BUY", "InterfacePawnBuy"); !done) return done;
            if (auto done = OpenAndBack(screen, "BTN_SELL", "InterfacePawnSell"); !done) return done;
        } else if (panel == "InterfaceHome") {
            // Improvements are offered only in an owned house.
            if (smokedays::FindShown(screen->currentPanel, "BTN_IMPROVE"))
                if (auto done = OpenAndBack(screen, "BTN_IMPROVE", "InterfaceUpgrades"); !done) return done;
            if (auto done = OpenAndBack(screen, "BTN_DECORATE", "InterfaceDecorate"); !done) return done;
            if (auto done = OpenAndBack(screen, "BTN_CLOTHES", "InterfaceWardrobe"); !done) return done;
        } else if (panel == "InterfaceCars") {
            // A car looked at; its paint job is offered only on an owned car.
            if (auto picked = ClickFirstCard(screen); !picked) return picked;
            Step(20);
            if (dynamic_cast<ViewPopup *>(TopView())) AcceptPopup();
            // On to its paint, where the price stands by the buy button, and
            // back without buying.
            if (g_player && !g_player->IsOutOfEnergy() && TopView() == screen) {
                if (auto done = OpenAndCancelPaint(screen); !done) return done;
            }
        } else if (panel == "InterfaceMall") {
            if (auto done = Mall(screen, report); !done) return done;
        }
    }
    if (auto chatted = Chat(screen, report); !chatted) return chatted;
    return LeaveToMap(report);
}

::testing::AssertionResult SmokeVisits::GoInto(const std::string &id, VisitsReport &report) {
    bool entered = false;
    for (int32_t attempt = 0; attempt < kTriesPerBuilding && !entered; ++attempt) {
        if (auto ready = BackToMap(report); !ready) return ready << " (before " << id << ")";
        if (auto walked = Enter(id, report, entered); !walked) return walked;
    }
    if (!entered) return ::testing::AssertionFailure() << "never got into " << id;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeVisits::LeaveToMap(VisitsReport &report) {
    // What came over the screen first (a popup, a victory) is answered.
    for (int32_t frame = 0; frame < kOpenFrames && !TopScreen() && TopView() != g_viewMap; ++frame)
        if (!AnswerOne(report)) Step();
    if (TopView() == g_viewMap) return BackToMap(report);
    ViewBuilding *screen = TopScreen();
    if (!screen) return ::testing::AssertionFailure() << "no building screen on top but " << Top();
    AcceptPopups();
    if (screen->IsTabRowVisible())
        if (auto left = Leave(screen); !left) return left;
    return BackToMap(report);
}

::testing::AssertionResult SmokeVisits::VisitEveryBuilding(VisitsReport &report) {
    report.firstDay = g_currentDay;
    if (auto ready = BackToMap(report); !ready) return ready;
    for (const std::string &id : Buildings()) {
        if (auto inside = GoInto(id, report); !inside) return inside;
        report.visited.push_back(id);
        report.visits.push_back(Walked().currentVisit);
        if (auto explored = Explore(TopScreen(), report); !explored) return explored << " (day " << g_currentDay << ")";
        if (auto back = BackToMap(report); !back) return back << " (after " << id << ")";
    }
    report.lastDay = g_currentDay;
    return ::testing::AssertionSuccess();
}

void SmokeVisits::CheckSeenAgainstTables(const VisitsReport &report, const std::set<std::string> &notReached) {
    const Seen &walked = Walked();
    for (const std::string &screen : kScreens) EXPECT_EQ(walked.screens.count(screen), 1u) << screen;
    // Every tab but the leave tab, on each visit.
    for (const std::string &visit : report.visits) {
        auto offered = walked.tabsOffered.find(visit);
        auto selected = walked.tabsSelected.find(visit);
        std::set<std::string> missing;
        if (offered != walked.tabsOffered.end())
            for (const std::string &tab : offered->second)
                if (tab != "0" && (selected == walked.tabsSelected.end() || !selected->second.count(tab)))
                    missing.insert(tab);
        EXPECT_EQ(missing, std::set<std::string>{}) << "tabs not selected on the visit " << visit;
    }
    EXPECT_EQ(report.visits.size(), Buildings().size());
    for (const std::string &panel : kPanels) {
        if (kNotVisited.count(panel) || notReached.count(panel)) continue;
        EXPECT_EQ(walked.panels.count(panel), 1u) << panel;
    }
    for (const std::string &panel : walked.panels) EXPECT_EQ(kPanels.count(panel), 1u) << "unknown panel " << panel;
    EXPECT_TRUE(report.cartFilled);
    EXPECT_TRUE(report.cartAbandoned);
}

} // namespace smoke
