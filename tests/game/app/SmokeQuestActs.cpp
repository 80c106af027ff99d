#include "tests/game/app/SmokeQuestActs.h"

#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/sim/characters/Player.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewAmountSelect.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiSlider.h"
#include "game/sim/city/CityWorld.h"
#include "tests/game/app/SmokeDays.h"

namespace smoke {

namespace {

constexpr int32_t kActFrames = 600;
// The selector slider's track, as its layout sets it.
constexpr float kTrackWidth = 400.0f;

// The shown cards under the root, depth first.
void ShownCards(KUIElement *root, std::vector<GuiItemButton *> &found) {
    if (!root || !root->visible) return;
    if (auto *card = dynamic_cast<GuiItemButton *>(root)) found.push_back(card);
    for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child))
        ShownCards(child, found);
}

std::string PanelOf(const ViewBuilding *screen) {
    return screen && screen->currentPanel ? PanelClass(screen->currentPanel) : std::string("no panel");
}

} // namespace

RewardLog::RewardLog() {
    EventHandler::appendMemberCallback("EVENT_MONEY_CHANGED_FLYAWAY", this, &RewardLog::OnCash);
    EventHandler::appendMemberCallback("EVENT_CHALLENGE_COMPLETE", this, &RewardLog::OnChallenge);
}

RewardLog::~RewardLog() { EventHandler::RemoveEventsRelatedTo(this); }

void RewardLog::OnCash(EEvent *event) {
    if (auto *change = dynamic_cast<EEventFloat *>(event)) lastChange = change->GetFloat();
}

void RewardLog::OnChallenge(EEvent *event) {
    if (auto *done = dynamic_cast<EEventChallenge *>(event); done && done->challenge)
        paid[done->challenge->getID()] += lastChange;
    lastChange = 0.0f;
}

ViewBuilding *SmokeQuestActs::Inside(const std::string &building) {
    auto inside = GoInto(building, visits);
    EXPECT_TRUE(inside);
    if (!inside) return nullptr;
    AcceptPopups();
    auto *screen = dynamic_cast<ViewBuilding *>(TopView());
    EXPECT_NE(screen, nullptr) << Describe();
    if (!screen) return nullptr;
    StepUntil([screen] { return screen->currentPanel && !screen->currentPanel->isAnimating(); }, kActFrames);
    AcceptPopups();
    return screen;
}

::testing::AssertionResult SmokeQuestActs::PanelIn(ViewBuilding *screen, const std::string &panelClass) {
    if (StepUntil(
            [screen, &panelClass] {
                return TopView() == screen && screen->currentPanel &&
                       PanelClass(screen->currentPanel) == panelClass && !screen->currentPanel->isAnimating();
            },
            kActFrames))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << panelClass << " did not come in; " << PanelOf(screen) << " under "
                                         << Describe();
}

::testing::AssertionResult SmokeQuestActs::ClickInPanel(ViewBuilding *screen, const std::string &name) {
    KUIElement *element = smokedays::FindShown(screen->currentPanel, name);
    if (!element) return ::testing::AssertionFailure() << "no " << name << " on " << PanelOf(screen);
    auto clicked = Click(element);
    Step(5);
    return clicked;
}

::testing::AssertionResult SmokeQuestActs::ClickCard(ViewBuilding *screen, const std::string &recordID) {
    std::vector<GuiItemButton *> cards;
    ShownCards(screen->currentPanel, cards);
    for (GuiItemButton *card : cards)
        if (card->GetItemRecord().id == recordID) {
            auto clicked = Click(card);
            Step(5);
            return clicked;
        }
    return ::testing::AssertionFailure() << "no card of " << recordID << " on " << PanelOf(screen);
}

::testing::AssertionResult SmokeQuestActs::Deposit(ViewBuilding *bank, int32_t amount) {
    if (auto clicked = ClickInPanel(bank, "BTN_DEPOSIT"); !clicked) return clicked;
    return ChooseAmount(bank, amount);
}

::testing::AssertionResult SmokeQuestActs::ChooseAmount(ViewBuilding *bank, int32_t amount) {
    if (!StepUntilTop("ViewAmountSelect", kScreenFrames))
        return ::testing::AssertionFailure() << "no amount to choose: " << Describe();
    auto *chooser = static_cast<ViewAmountSelect *>(TopView());
    GuiQuantitySelector *selector = chooser->selector;
    Step(10);
    // Near the amount on the slider's track, then one step at a time.
    if (selector->slider && selector->maximum >= 1.0f) {
        const float fraction = float(amount) / selector->maximum;
        ClickAt(selector->slider, fraction * kTrackWidth, selector->slider->getHeight() / 2.0f);
        Step(3);
    }
    for (int32_t guard = 0; guard < 1000 && selector->GetAmount() != float(amount); ++guard) {
        const bool more = selector->GetAmount() < float(amount);
        if (auto clicked = Click(more ? selector->moreButton : selector->lessButton); !clicked) return clicked;
        Step(2);
    }
    if (selector->GetAmount() != float(amount))
        return ::testing::AssertionFailure() << "the selector holds " << selector->GetAmount();
    if (auto clicked = Click(selector->okButton); !clicked) return clicked;
    if (!StepUntil([bank] { return TopView() == bank; }, kScreenFrames))
        return ::testing::AssertionFailure() << "the selector stayed: " << Describe();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SmokeQuestActs::SleepAtHome() {
    const int32_t day = g_currentDay;
    if (auto ready = BackToMap(visits); !ready) return ready;
    bool entered = false;
    if (auto walked = Enter(g_player->GetHome(), visits, entered); !walked) return walked;
    // Out of energy on the way, the player goes home on its own and the
    // night passes there.
    if (!entered && g_currentDay == day) return ::testing::AssertionFailure() << "no home screen";
    if (entered) {
        AcceptPopups();
        auto *home = dynamic_cast<ViewBuilding *>(TopView());
        if (!home) return ::testing::AssertionFailure() << "no home screen but " << Describe();
        StepUntil([home] { return home->currentPanel && !home->currentPanel->isAnimating(); }, kActFrames);
        AcceptPopups();
        if (auto clicked = ClickShown("BTN_SLEEP"); !clicked) return clicked;
    }
    if (auto back = ToTheMap(); !back) return back;
    if (g_currentDay == day) return ::testing::AssertionFailure() << "no night passed";
    // What the night completed shows its victory once the map is back.
    Step(30);
    return ToTheMap();
}

::testing::AssertionResult SmokeQuestActs::TakeJob(const std::string &jobID) {
    ViewBuilding *hall = Inside("bldg_cityhall");
    if (!hall) return ::testing::AssertionFailure() << "no city hall";
    if (auto clicked = ClickInPanel(hall, "btn_cityhall_" + jobID); !clicked) return clicked;
    Step(30);
    if (auto clicked = ClickInPanel(hall, "BTN_APPLY"); !clicked) return clicked;
    Step(30);
    AcceptPopups();
    if (g_player->GetJobID() != jobID)
        return ::testing::AssertionFailure() << "not hired as " << jobID << " but " << g_player->GetJobID();
    return Out();
}

ViewBuilding *SmokeQuestActs::AtWork() {
    ViewBuilding *workplace = Inside(g_player->GetJobBuildingID());
    if (!workplace) return nullptr;
    const auto panelName = [workplace] {
        return workplace->currentPanel && workplace->currentPanel->getName() ? std::string(workplace->currentPanel->getName())
                                                                          : std::string();
    };
    if (panelName() == "workshopchoice") {
        EXPECT_TRUE(ClickShown("BTN_CHOOSE_WORK"));
    }
    if (!StepUntil([&] { return panelName() == "work"; }, 60)) {
        EXPECT_TRUE(ClickTab(TabController::kTabWork));
    }
    if (!StepUntil([&] { return panelName() == "work" && !workplace->currentPanel->isAnimating(); }, kActFrames)) {
        ADD_FAILURE() << "no work panel but " << panelName();
        return nullptr;
    }
    return workplace;
}

int32_t SmokeQuestActs::WorkShifts(ViewBuilding *workplace, const std::function<bool()> &done, int32_t most) {
    int32_t shifts = 0;
    while (shifts < most && !done() && !g_player->IsLowOnEnergy() && TopView() == workplace) {
        KUIElement *work = smokedays::FindShown(workplace->currentPanel, "BTN_WORK");
        if (!work || !Click(work)) break;
        Step(8);
        AcceptPopups();
        ++shifts;
    }
    return shifts;
}

::testing::AssertionResult SmokeQuestActs::EarnUntil(const std::function<bool()> &done, int32_t mostDays,
                                                     bool stay) {
    for (int32_t day = 0; day < mostDays && !done(); ++day) {
        ViewBuilding *workplace = AtWork();
        if (!workplace) return ::testing::AssertionFailure() << "no workplace";
        WorkShifts(workplace, done);
        if (stay && done()) break;
        if (auto out = Out(); !out) return out;
        if (done()) break;
        if (auto slept = SleepAtHome(); !slept) return slept;
    }
    if (!done()) return ::testing::AssertionFailure() << "not there after " << mostDays << " days of work";
    return ::testing::AssertionSuccess();
}

void SmokeQuestActs::CheckRewards(const std::string &questID, const RewardLog &rewards) {
    Quest *quest = g_orvantaManager->getQuest(questID);
    ASSERT_NE(quest, nullptr);
    for (const auto &challenge : quest->challenges) {
        const std::string &id = challenge->getID();
        ASSERT_TRUE(rewards.paid.count(id)) << id << " never completed";
        EXPECT_FLOAT_EQ(rewards.paid.at(id), RewardOf(id)) << id;
    }
}

void SmokeQuestActs::GiveCash(float amount) { g_player->AdjustMoneyWithStats("onhand", amount, false, false); }

::testing::AssertionResult SmokeQuestActs::Out() {
    if (auto left = LeaveToMap(visits); !left) return left;
    return ToTheMap();
}

} // namespace smoke
