// The smoke walk: a whole game on the staged data, headless, in both
// layouts, driven only through input and frame steps. The steps: the first
// start to the map; the tutorial as a new player meets it, then every
// building unlocked; a visit to every building; a purchase in the general
// store and in the furniture store and a shift of work; the days slept
// through to the end of the game; a second start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/framework/HighScoreTable.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/panels/InterfaceGeneralStore.h"
#include "game/ui/panels/InterfaceMall.h"
#include "game/ui/panels/InterfaceStore.h"
#include "game/ui/panels/InterfaceStoreCategories.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/city/ViewBuildingCityhall.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuildingMall.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/game/app/SmokeVisits.h"

namespace {

// Frames: the start-up runs its movies and splashes in about a minute of
// game time; one walk across the map takes well under 20 seconds.
constexpr int32_t kStartFrames = 2000;
constexpr int32_t kWalkFrames = 600;
// The announcements come 2 s apart, one per building.
constexpr int32_t kAnnounceFrames = 3000;
// A hundred days of a few hundred frames each at most.
constexpr int32_t kDaysFrames = 60000;
// Above every building's unlock number.
constexpr int32_t kEveryBuilding = 1000;
// The pie's button of the first challenge.
const char *const kFirstChallengeWedge = "BTN_7_1";
// The pie's button of the first savings challenge.
const char *const kSavingsWedge = "BTN_12_1";
// The building screens' work tab.
constexpr int32_t kSmokeWalkWorkTab = 2;
// The mall's tab of its store list.
constexpr int32_t kMallTab = 1;
// Cash for a general-store item and a piece of furniture.
constexpr float kShoppingCash = 60.0f;
constexpr int32_t kMoreShifts = 60;
// Screens a challenge done at once may stack: its victory, the quest's.
constexpr int32_t kVictoryRounds = 4;

class SmokeWalkTest : public smoke::SmokeVisits {
protected:
    // Step 1: from the first start to the map, through the new-profile
    // screen (Ann), the main menu and the avatar creator.
    ::testing::AssertionResult FirstStart() {
        if (auto named = StartAsNewPlayer("Ann", kStartFrames); !named) return named;
        Step(15);
        if (auto clicked = ClickNamed("BTN_PLAY"); !clicked) return clicked;
        if (!StepUntilTop("ViewAvatar", 60))
            return ::testing::AssertionFailure() << "play opened " << Top() << ", not the avatar creator";
        if (auto answered = AnswerTip("AVATAR_CREATOR"); !answered) return answered;
        if (auto clicked = ClickNamed("BTN_DONE"); !clicked) return clicked;
        // A first avatar is confirmed: continue.
        if (auto answered = AnswerTip("AVATAR_CREATOR_2", true); !answered) return answered;
        if (!StepUntil([] { return g_viewMap && View::GetTopView() == g_viewMap; }, 120))
            return ::testing::AssertionFailure() << "the avatar creator led to " << Top();
        return ::testing::AssertionSuccess();
    }

    // Step 2: the tutorial as a new player meets it. The first tip points
    // at the self-help centre; there the pie's wedge of the first challenge
    // ("WELCOME_2"), its accept button ("WELCOME_3"); accepting it closes
    // the screen ("WELCOME_4"), and the map offers the rest of the tutorial
    // ("WELCOME_5").
    ::testing::AssertionResult TheTutorial() {
        if (auto shown = WaitForTip("WELCOME_1"); !shown) return shown;
        if (auto visited = Visit("bldg_selfhelp", kWalkFrames); !visited) return visited;
        if (Top() != "ViewBuildingSelfhelp") return ::testing::AssertionFailure() << "the walk led to " << Top();
        if (auto shown = WaitForTip("WELCOME_2"); !shown) return shown;
        // The first challenge's wedge, where the arrow points.
        if (auto clicked = ClickShown(kFirstChallengeWedge); !clicked) return clicked;
        if (auto shown = WaitForTip("WELCOME_3"); !shown) return shown;
        if (auto clicked = ClickShown("BTN_ACCEPT_CHALLENGE"); !clicked) return clicked;
        if (!StepUntil([] { return TopView() == g_viewMap; }, 300))
            return ::testing::AssertionFailure() << "accepting the challenge left " << Describe();
        if (!g_orvantaManager || !g_orvantaManager->activeChallenge ||
            g_orvantaManager->activeChallenge->getID() != "CHALLENGE_STARTING_0")
            return ::testing::AssertionFailure() << "the first challenge was not accepted";
        return WaitForTip("WELCOME_5");
    }

    // The rest of step 2: every building unlocked (the walk's one direct
    // call) while the map offers the tutorial; declining it starts the
    // map's announcements, which name every building opened.
    ::testing::AssertionResult EveryBuildingUnlocked() {
        if (!g_buildingManager) return ::testing::AssertionFailure() << "no building manager";
        g_buildingManager->unlockBuildingsUpTo(kEveryBuilding);
        if (auto declined = AnswerTip("WELCOME_5", false); !declined) return declined;
        if (!StepUntil([] { return TopView() == g_viewMap && !g_viewMap->unlockPending; }, kAnnounceFrames))
            return ::testing::AssertionFailure() << "the announcements did not end (" << Describe() << ")";
        AcceptPopups();
        for (const auto &[key, locked] : g_buildingManager->locks) {
            if (locked) return ::testing::AssertionFailure() << key << " is still locked";
            const std::string id = TessalyExtensions::ToLower(key);
            if (GuiBuilding *building = MapBuilding(id); building && building->IsLocked())
                return ::testing::AssertionFailure() << id << " was not announced on the map";
        }
        return ::testing::AssertionSuccess();
    }

    // Before the visits: three challenges done, so that the city's people
    // keep their schedules and stand in the buildings the visits enter. The
    // gym is open (its challenge ends as it is accepted); the hospital's and
    // the police's end on arrival.
    ::testing::AssertionResult ThreeChallengesDone() {
        const struct {
            const char *wedge;
            const char *challenge;
            const char *building;
        } kChallenges[] = {{"BTN_2_1", "CHALLENGE_WELLNESS_0", ""},
                           {"BTN_1_1", "CHALLENGE_MEDICINE_0", "bldg_hospital"},
                           {"BTN_9_1", "CHALLENGE_CRIME_0", "bldg_police"}};
        for (const auto &each : kChallenges) {
            if (auto accepted = AcceptChallenge(each.wedge); !accepted)
                return accepted << " (" << each.challenge << ")";
            if (*each.building) {
                if (auto inside = GoInto(each.building, visits); !inside) return inside;
                Step(30);
                if (auto left = LeaveToMap(visits); !left) return left;
            }
            Challenge *challenge = g_orvantaManager->getChallenge(each.challenge);
            if (!challenge || !challenge->isComplete())
                return ::testing::AssertionFailure() << each.challenge << " is not complete (" << Describe() << ")";
        }
        if (g_orvantaManager->getNumCompletedChallenges() < 3)
            return ::testing::AssertionFailure() << "only " << g_orvantaManager->getNumCompletedChallenges()
                                                 << " challenges complete";
        // A challenge the walk never ends (savings in the bank) stays
        // active: the mornings show its progress.
        if (auto accepted = AcceptChallenge(kSavingsWedge); !accepted) return accepted;
        if (!g_orvantaManager->activeChallenge ||
            g_orvantaManager->activeChallenge->getID() != "CHALLENGE_FINANCE_0")
            return ::testing::AssertionFailure() << "the savings challenge is not active";
        return ::testing::AssertionSuccess();
    }

    // At the self-help centre: the challenge of the pie's wedge accepted,
    // then back on the map.
    ::testing::AssertionResult AcceptChallenge(const char *wedge) {
        if (auto inside = GoInto("bldg_selfhelp", visits); !inside) return inside;
        AcceptPopups();
        // The panel announces the challenges opened since the last visit
        // and then clears the choice: the walk chooses after.
        auto *centre = dynamic_cast<ViewBuilding *>(TopView());
        if (!centre) return ::testing::AssertionFailure() << "no self-help centre on top: " << Describe();
        StepUntil([centre] { return centre->currentPanel && !centre->currentPanel->isAnimating(); },
                  kAnnounceFrames);
        if (auto clicked = ClickShown(wedge); !clicked) return clicked;
        Step(10);
        if (auto clicked = ClickShown("BTN_ACCEPT_CHALLENGE"); !clicked) return clicked;
        AcceptPopups();
        // Accepting closes the screen; a challenge done at once shows its
        // victory over the screen first, and the screen stays.
        for (int32_t round = 0; round < kVictoryRounds && TopView() != g_viewMap; ++round) {
            StepUntil([this] { return TopView() == g_viewMap || !AnswerOne(visits); }, kWalkFrames);
            Step(30);
            if (dynamic_cast<ViewBuilding *>(TopView()) && !AnswerOne(visits))
                if (auto left = LeaveToMap(visits); !left) return left;
        }
        return BackToMap(visits);
    }

    // Step 4, the general store: the cheapest card into the cart, checked
    // out. The item is owned and the cash fell by its sale price.
    ::testing::AssertionResult BuyInTheGeneralStore() {
        if (auto inside = GoInto("bldg_mall", visits); !inside) return inside;
        auto *mall = dynamic_cast<ViewBuildingMall *>(TopView());
        if (!mall || !mall->mallPanel) return ::testing::AssertionFailure() << "no mall on top: " << Describe();
        Step(30);
        AcceptPopups();
        // Shops opened since the last visit stay boarded until the mall has
        // shown each opening, one a second.
        GuiButton *shop = mall->mallPanel->getButtonForBuilding("bldg_general");
        if (!shop) return ::testing::AssertionFailure() << "the mall has no general store";
        if (!StepUntil([shop] {
                KUIElement *boards = shop->GetElement("BOARDED");
                return !boards || !boards->visible;
            }, kAnnounceFrames))
            return ::testing::AssertionFailure() << "the general store stays boarded";
        if (auto clicked = Click(shop); !clicked) return clicked;
        if (!StepUntil([mall] { return mall->generalPanel && mall->currentPanel == mall->generalPanel; }, 120))
            return ::testing::AssertionFailure() << "the general store did not open (" << Describe() << ")";
        Step(30);
        InterfaceGeneralStore *store = mall->generalPanel;
        if (!store->storeGrid || store->storeGrid->GetItems().empty())
            return ::testing::AssertionFailure() << "the general store sells nothing";
        auto *card = dynamic_cast<GuiItemButton *>(store->storeGrid->GetItems().front());
        if (!card) return ::testing::AssertionFailure() << "the store's first card is no item card";
        const std::string id = card->GetItemRecord().id;
        if (auto clicked = Click(card); !clicked) return clicked;
        if (!StepUntil([store] { return store->cartGrid && store->cartGrid->GetItems().size() == 1; }, 120))
            return ::testing::AssertionFailure() << id << " did not reach the cart";
        Step(30);
        if (auto bought = CheckOut(id, FindShown("BTN_BUY")); !bought) return bought;
        return BuyInTheFurnitureStore(mall);
    }

    // Step 4, the furniture store, from the mall's list: a category, its
    // cheapest piece previewed in the room and its colours accepted into
    // the cart, then the checkout.
    ::testing::AssertionResult BuyInTheFurnitureStore(ViewBuildingMall *mall) {
        if (auto clicked = ClickTab(kMallTab); !clicked) return clicked;
        if (!StepUntil([mall] { return mall->currentPanel == mall->mallPanel; }, 120))
            return ::testing::AssertionFailure() << "the mall's list did not come back (" << Describe() << ")";
        GuiButton *shop = mall->mallPanel->getButtonForBuilding("bldg_furniture");
        if (!shop) return ::testing::AssertionFailure() << "the mall has no furniture store";
        if (auto clicked = Click(shop); !clicked) return clicked;
        if (!StepUntil([mall] { return mall->categoriesPanel && mall->currentPanel == mall->categoriesPanel; },
                       120))
            return ::testing::AssertionFailure() << "the furniture store did not open (" << Describe() << ")";
        InterfaceStoreCategories *categories = mall->categoriesPanel;
        if (!categories->categoryGrid || categories->categoryGrid->GetItems().empty())
            return ::testing::AssertionFailure() << "the furniture store has no categories";
        // A category of pieces: the wall paint goes to the colours alone.
        GuiItemButton *category = nullptr;
        for (KUIElement *item : categories->categoryGrid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(item);
            if (card && card->GetItemRecord().id.find("WALL") == std::string::npos) {
                category = card;
                break;
            }
        }
        if (auto clicked = Click(category); !clicked) return clicked;
        if (!StepUntil([mall] { return mall->itemGridPanel && mall->currentPanel == mall->itemGridPanel; }, 120))
            return ::testing::AssertionFailure() << "the category opened no items (" << Describe() << ")";
        InterfaceStore *items = mall->itemGridPanel;
        if (!items->grid || items->grid->GetItems().empty())
            return ::testing::AssertionFailure() << "the category sells nothing";
        // The cheapest piece of furniture (the wall paint is no piece).
        GuiItemButton *piece = nullptr;
        for (KUIElement *item : items->grid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(item);
            Datum *record = card ? g_database->GetDatum(card->GetItemRecord().id) : nullptr;
            if (record && record->type != DATUM_TYPE_WALL) {
                piece = card;
                break;
            }
        }
        if (!piece) return ::testing::AssertionFailure() << "the category has no piece of furniture";
        const std::string id = piece->GetItemRecord().id;
        if (auto clicked = Click(piece); !clicked) return clicked;
        // The piece stands in the room preview; the colour chooser opens.
        if (!StepUntil([mall] { return mall->colorPanel && mall->currentPanel == mall->colorPanel; }, 120))
            return ::testing::AssertionFailure() << "no colours for " << id << " (" << Describe() << ")";
        if (!mall->previewRoom || !mall->previewContainer || !smokedays::ShownInTree(mall->previewContainer))
            return ::testing::AssertionFailure() << "no room preview of " << id;
        if (auto clicked = Click(FindShown("BTN_ACCEPT", mall->colorPanel)); !clicked) return clicked;
        if (!StepUntil([mall, categories] {
                return mall->currentPanel == categories && categories->cart && categories->cart->GetItems().size() == 1;
            }, 120))
            return ::testing::AssertionFailure() << id << " did not reach the cart (" << Describe() << ")";
        if (auto bought = CheckOut(id, FindShown("BTN_BUY", categories)); !bought) return bought;
        return LeaveToMap(visits);
    }

    // The checkout of a cart holding the one item: the item is owned and
    // the cash fell by its sale price.
    ::testing::AssertionResult CheckOut(const std::string &id, KUIElement *buyButton) {
        const int32_t price = SaleManager::getSalePrice(g_database->GetDatum(id));
        const float cashBefore = g_player->GetMoney("onhand");
        if (auto clicked = Click(buyButton) << " (the checkout of " << id << ")"; !clicked) return clicked;
        StepUntil([&] { return g_player->HasItem(id); }, 60);
        AcceptPopups();
        if (!g_player->HasItem(id)) return ::testing::AssertionFailure() << id << " is not owned after the checkout";
        const float cashAfter = g_player->GetMoney("onhand");
        if (cashAfter - cashBefore != static_cast<float>(price))
            return ::testing::AssertionFailure() << "the cash fell from " << cashBefore << " to " << cashAfter
                                                 << ", not by the sale price " << -price << " of " << id;
        purchases.push_back(id);
        return ::testing::AssertionSuccess();
    }

    // Step 4, the work: a job at city hall that the player qualifies for,
    // then a shift at its building. The wage arrives in cash.
    ::testing::AssertionResult TakeAJobAndWorkAShift() {
        if (auto inside = GoInto("bldg_cityhall", visits); !inside) return inside;
        auto *hall = dynamic_cast<ViewBuildingCityhall *>(TopView());
        if (!hall || !hall->interfaceCityhall)
            return ::testing::AssertionFailure() << "no city hall on top: " << Describe();
        Step(30);
        AcceptPopups();
        InterfaceCityhall *board = hall->interfaceCityhall;
        if (!StepUntil([hall, board] { return hall->currentPanel == board; }, 120))
            return ::testing::AssertionFailure() << "the job board did not open (" << Describe() << ")";
        // The board lists the jobs the player qualifies for first: the top
        // one of them.
        std::string jobId;
        GuiItemButton *jobButton = nullptr;
        for (const auto &[id, button] : board->jobButtons)
            if (button && g_player->QualifiesFor(id) && (!jobButton || button->getY() < jobButton->getY())) {
                jobId = id;
                jobButton = button;
            }
        if (!jobButton) return ::testing::AssertionFailure() << "no job the player qualifies for";
        if (auto clicked = Click(jobButton); !clicked) return clicked;
        Step(30);
        if (auto clicked = ClickShown("BTN_APPLY"); !clicked) return clicked;
        StepUntil([&] { return g_player->HasJob(); }, 120);
        AcceptPopups();
        if (!g_player->HasJob() || g_player->GetJobID() != jobId)
            return ::testing::AssertionFailure() << "not hired for " << jobId << " (" << Describe() << ")";
        const std::string workplace = g_player->GetJobBuildingID();

        ViewBuilding *building = nullptr;
        if (auto ready = AtWork(workplace, building); !ready) return ready;
        const float cashBefore = g_player->GetMoney("onhand");
        if (auto clicked = Click(FindShown("BTN_WORK", building->currentPanel)); !clicked) return clicked;
        Step(30);
        AcceptPopups();
        const float cashAfter = g_player->GetMoney("onhand");
        if (!(cashAfter > cashBefore))
            return ::testing::AssertionFailure() << "no wage for a shift of " << jobId << ": cash " << cashBefore
                                                 << " then " << cashAfter;
        wage = cashAfter - cashBefore;
        // More shifts, enough for the shopping, until the energy runs out at
        // work; out of energy before that, the night comes and the work
        // goes on the next day.
        for (int32_t shift = 0; shift < kMoreShifts; ++shift) {
            const bool paid = g_player->GetMoney("onhand") >= kShoppingCash;
            if (g_player->IsOutOfEnergy()) {
                if (paid) break;
                if (auto ready = AtWork(workplace, building); !ready) return ready;
            }
            if (auto clicked = Click(FindShown("BTN_WORK", building->currentPanel)); !clicked) return clicked;
            Step(30);
            AcceptPopups();
        }
        if (g_player->GetMoney("onhand") < kShoppingCash)
            return ::testing::AssertionFailure() << "the shifts earned too little for the shopping";
        return LeaveToMap(visits);
    }

    // Into the workplace with energy to work (out of energy, the night comes
    // first) and on to its work panel.
    ::testing::AssertionResult AtWork(const std::string &workplace, ViewBuilding *&building) {
        if (TopView() != g_viewMap)
            if (auto left = LeaveToMap(visits); !left) return left;
        if (auto inside = GoInto(workplace, visits); !inside) return inside;
        if (g_player->IsOutOfEnergy()) {
            if (auto slept = LeaveToMap(visits); !slept) return slept;
            if (auto inside = GoInto(workplace, visits); !inside) return inside;
        }
        building = dynamic_cast<ViewBuilding *>(TopView());
        if (!building) return ::testing::AssertionFailure() << "no building screen: " << Describe();
        Step(30);
        AcceptPopups();
        // The building asks a player who works here: work or shop.
        if (PanelName(building) == "workshopchoice")
            if (auto clicked = ClickShown("BTN_CHOOSE_WORK"); !clicked) return clicked;
        if (!StepUntil([building] { return PanelName(building) == "work"; }, 60))
            if (auto clicked = ClickTab(kSmokeWalkWorkTab); !clicked) return clicked;
        if (!StepUntil([building] { return PanelName(building) == "work"; }, 120))
            return ::testing::AssertionFailure() << "no work panel at " << workplace << " but "
                                                 << PanelName(building);
        // The choice leaves no tab selected; the row's work tab is the
        // other way to the same panel.
        if (building->tabRow && building->tabRow->selectedTab != kSmokeWalkWorkTab) {
            if (auto clicked = ClickTab(kSmokeWalkWorkTab); !clicked) return clicked;
            if (!StepUntil(
                    [building] { return PanelName(building) == "work" && !building->currentPanel->isAnimating(); },
                    120))
                return ::testing::AssertionFailure() << "the work tab showed " << PanelName(building);
        }
        return ::testing::AssertionSuccess();
    }

    float wage = 0;

    static std::string PanelName(ViewBuilding *screen) {
        return screen->currentPanel && screen->currentPanel->getName() ? screen->currentPanel->getName() : "";
    }

    // What the visits and the walk's own trips met on the way.
    smoke::VisitsReport visits;

    std::vector<std::string> purchases;

    static std::string TitleText() {
        View *menu = TopView();
        if (!menu) return "";
        auto found = menu->namedElements.find("TXT_TITLE");
        if (found == menu->namedElements.end() || !found->second->hasClassTag("GuiText")) return "";
        const char *text = static_cast<GuiText *>(found->second)->getText();
        return text ? text : "";
    }
};

// The avatar creator's first tip, once it has popped up, leaves every
// choice the creator offers in view: no shown button of the creator (sex,
// the heads' and bodies' entries and arrows, colours, random, done) lies
// under the tip's frame.
TEST_P(SmokeWalkTest, TheAvatarCreatorsFirstTipCoversNoneOfItsChoices) {
    ASSERT_TRUE(StartAsNewPlayer("Ann", kStartFrames));
    Step(15);
    ASSERT_TRUE(ClickNamed("BTN_PLAY"));
    ASSERT_TRUE(StepUntilTop("ViewAvatar", 60)) << Describe();
    ASSERT_TRUE(WaitForTip("AVATAR_CREATOR"));
    Step(30);
    View *creator = TopView();
    GuiTutorialPopup *tip = creator->GetTutorialPopup();
    ASSERT_TRUE(tip && tip->frameContainer);
    KUIElement::updateAll();
    KUIElement *frame = tip->frameContainer;
    float left = 0, top = 0, right = 0, bottom = 0;
    frame->localToWindow(0, 0, &left, &top);
    frame->localToWindow(frame->getWidth(), frame->getHeight(), &right, &bottom);
    int32_t buttons = 0;
    std::function<void(KUIElement *)> visit = [&](KUIElement *element) {
        if (element == tip || !element->visible) return;
        // The creator's buttons rest while the tip stands: every shown one counts.
        if (element->hasClassTag("GuiButton")) {
            ++buttons;
            float bl = 0, bt = 0, br = 0, bb = 0;
            element->localToWindow(0, 0, &bl, &bt);
            element->localToWindow(element->getWidth(), element->getHeight(), &br, &bb);
            EXPECT_FALSE(bl < right && br > left && bt < bottom && bb > top)
                << element->getName() << " (" << bl << ", " << bt << ")-(" << br << ", " << bb << ") under the tip ("
                << left << ", " << top << ")-(" << right << ", " << bottom << ")";
        }
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child))
            visit(child);
    };
    ASSERT_NE(creator->container, nullptr);
    visit(creator->container);
    // Sex, eight entries and four arrows, colours, random and done at least.
    EXPECT_GE(buttons, 17);
}

TEST_P(SmokeWalkTest, AWholeGameOnTheStagedData) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(FirstStart());
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->GetName(), "Ann");
    EXPECT_TRUE(g_player->initializedAvatar);

    ASSERT_TRUE(TheTutorial());
    ASSERT_TRUE(EveryBuildingUnlocked());

    ASSERT_TRUE(ThreeChallengesDone());
    // Step 3: a visit to every building, every tab and panel.
    ASSERT_TRUE(VisitEveryBuilding(visits));

    EXPECT_GE(visits.chats, 1) << "a person met on the visits";
    // Step 4: shopping and a shift of work.
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kWalkFrames)) << Describe();
    // A new player has no cash: the shift comes first.
    EXPECT_TRUE(TakeAJobAndWorkAShift());
    EXPECT_TRUE(BuyInTheGeneralStore());
    EXPECT_EQ(purchases.size(), 2u) << "an item and a piece of furniture";
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kWalkFrames)) << Describe();
    EXPECT_TRUE(OpenFriendsAndLeave());

    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kWalkFrames)) << Describe();
    const int64_t framesBeforeDays = framesRun;
    const smokedays::DaysReport days = SleepToTheEnd(kDaysFrames);
    for (const std::string &what : days.missing)
        std::printf("[ walk     ] no button: %s\n", what.c_str());
    ASSERT_EQ(days.failure, "");
    EXPECT_TRUE(days.reachedMenu);
    EXPECT_EQ(days.unexpected, std::vector<std::string>{});
    EXPECT_EQ(days.endingDay, 100);
    EXPECT_EQ(days.lastDay, 100) << "no day after the last";
    EXPECT_EQ(days.dayWarnings, 1) << "the warning of the last days";
    EXPECT_EQ(days.endingPopups, 1);
    EXPECT_EQ(days.outros, 1) << "the game ended once";
    EXPECT_EQ(days.completionSaves, 1) << "the completion saved the ended game once";
    EXPECT_GE(days.nights, 100 - days.startDay);

    HighScoreTable::Load();
    const std::vector<HighScoreEntry> scores = HighScoreTable::GetEntries();
    ASSERT_EQ(scores.size(), 1u) << "one high-score entry";
    EXPECT_EQ(scores[0].name, "Ann");
    EXPECT_EQ(scores[0].score, days.finalScore);

    for (const char *screen : {"ViewLoading", "ViewPellorinSplash", "ViewStudioSplash", "ViewIntro", "ViewMain",
                               "ViewNewProfile", "ViewAvatar", "ViewMap", "ViewBuildingSelfhelp",
                               "ViewBuildingCityhall", "ViewBuildingMall", "ViewSleep", "ViewMorning", "ViewOutro",
                               "ViewFriends"})
        EXPECT_EQ(Walked().screens.count(screen), 1u) << screen;
    CheckSeenAgainstTables(visits);
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});

    // A second start on the same state folder: Ann and her saved day 100.
    const int64_t framesOfTheGame = framesRun;
    StartAgain();
    ASSERT_TRUE(StepUntilTop("ViewMain", kStartFrames)) << Describe();
    Step(2);
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    EXPECT_NE(TitleText().find("Ann"), std::string::npos) << TitleText();
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->GetName(), "Ann");
    EXPECT_EQ(g_currentDay, 100) << "her saved day";
    EXPECT_TRUE(g_player->gameEnded);
    // The profiles screen from the menu, with Ann's row in its list, and
    // back.
    ASSERT_TRUE(ClickShown("BTN_PROFILES"));
    ASSERT_TRUE(StepUntilTop("ViewProfile", kScreenFrames)) << Describe();
    ASSERT_TRUE(StepUntil([] { return !TopView()->isAnimating(); }, kScreenFrames));
    Step(10);
    ASSERT_TRUE(ClickShown("BTN_SELECT"));
    ASSERT_TRUE(StepUntilTop("ViewMain", kScreenFrames)) << Describe();
    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string bought;
    for (const std::string &id : purchases)
        bought += " " + id;
    std::printf("[ walk     ] a wage of %.0f a shift; bought%s; %zu buildings visited, %d chats, %d nights on "
                "the visits\n",
                wage, bought.c_str(), visits.visited.size(), visits.chats, visits.nights);
    std::printf("[ walk     ] %lld frames (%lld to the last days, %lld in them, %lld at the second start), "
                "%.1f s\n",
                static_cast<long long>(framesRun), static_cast<long long>(framesBeforeDays),
                static_cast<long long>(framesOfTheGame - framesBeforeDays),
                static_cast<long long>(framesRun - framesOfTheGame), seconds);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeWalkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? std::string("Wide") : std::string("Narrow");
                         });

} // namespace
