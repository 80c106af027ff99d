#include "game/ui/screens/city/TabController.h"

#include "game/ui/widgets/LoadingIndicator.h"
#include "game/ui/screens/View.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/MayorManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/screens/city/ViewMap.h"

namespace {

constexpr const char *kMall = "bldg_mall";
constexpr const char *kUniversity = "bldg_university";
constexpr const char *kCityhall = "bldg_cityhall";
constexpr float kLiftedY = -30.0f;
constexpr double kLiftMs = 100.0;

} // namespace

TabController::TabController(GuiTabBar *bar, const std::string &theBuildingId)
    : tabBar(bar), buildingId(theBuildingId), workBuildingId(theBuildingId) {
    selectedTab = buildingId == kMall ? kTabMall : -1;
    hasMainTab = true;
    RefreshTabs();
    pendingTab = -1;
    cartOccupied = false;
    enabled = true;
    AddListener("EVENT_TAB_SELECTED", &TabController::OnTabSelected);
    AddListener("EVENT_POPUP_ACCEPT", &TabController::OnPopupAccept);
    AddListener("EVENT_POPUP_CANCEL", &TabController::OnPopupCancel);
    AddListener("EVENT_CART_OCCUPIED", &TabController::OnCartOccupied);
    AddListener("EVENT_CART_EMPTY", &TabController::OnCartEmpty);
}

TabController::~TabController() {
    EventHandler::RemoveEventsRelatedTo(this);
}

template <class T> void TabController::AddListener(const std::string &eventName, void (T::*method)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, static_cast<T *>(this), method);
}

std::string TabController::LeaveLabel() {
    return g_player && !g_player->GetCurrentActivity().empty() ? "TAB_END_DATE" : "TAB_MAP";
}

void TabController::AddTab(int32_t id, const std::string &label) {
    if (tabBar) tabBar->AddTab(id, label);
}

void TabController::BuildRow(bool leaveOnly) {
    if (!tabBar) return;
    LoadingIndicator::SetEnabled(false);
    tabBar->Clear();
    AddTab(kTabLeave, LabelOf(kTabLeave));
    if (leaveOnly && mallTabKept && buildingId == kMall) AddTab(kTabMall, LabelOf(kTabMall));
    if (!leaveOnly) {
        if (buildingId == kMall) AddTab(kTabMall, LabelOf(kTabMall));
        if (HasJobHere()) AddTab(kTabWork, LabelOf(kTabWork));
        if (g_player && !g_player->friends.empty() && g_mayorManager && g_mayorManager->firstElectionOccurred)
            AddTab(kTabCampaign, LabelOf(kTabCampaign));
        if (buildingId == kUniversity) AddTab(kTabResearch, LabelOf(kTabResearch));
        if (buildingId == kCityhall && g_mayorManager && g_mayorManager->isPlayerMayor())
            AddTab(kTabEdicts, LabelOf(kTabEdicts));
        if (hasMainTab) AddTab(kTabMain, LabelOf(kTabMain));
    }
    LoadingIndicator::SetEnabled(true);
}

void TabController::RefreshTabs() {
    BuildRow(leaveTabOnly);
}

void TabController::ShowLeaveTabOnly() {
    leaveTabOnly = true;
    mallTabKept = false;
    BuildRow(true);
}

void TabController::ShowWaysOutOnly() {
    leaveTabOnly = true;
    mallTabKept = true;
    BuildRow(true);
}

void TabController::ShowAllTabs() {
    if (!leaveTabOnly) return;
    leaveTabOnly = false;
    mallTabKept = false;
    BuildRow(false);
}

void TabController::SetMainTabLabel(const std::string &label) {
    mainTabLabel = label;
    if (tabBar) tabBar->SetTabLabel(label);
}

void TabController::SetEnabled(bool on) {
    enabled = on;
    if (!tabBar) return;
    tabBar->enabled = on;
    for (GuiTab *tab : tabBar->tabs)
        tab->tabEnabled = on;
}

void TabController::LiftSelectedTab() {
    if (!tabBar) return;
    GuiTab *tab = tabBar->FindTab(selectedTab);
    if (tab && tab->tabEnabled) tab->animatePositionTo(tab->getX(), kLiftedY, 0.0, kLiftMs, KUIElement::kEaseOut);
}

bool TabController::HasJobHere() const {
    return g_player && g_player->HasJob() && g_player->GetJobBuildingID() == workBuildingId;
}

void TabController::ChangeTab(int32_t tabId) {
    if (!enabled || tabId == selectedTab) return;
    selectedTab = tabId;
    if (tabId == kTabLeave) {
        if (tabBar) tabBar->clearSelection();
        View *top = View::GetTopView();
        if (top && g_viewMap) top->ShutdownToView(g_viewMap);
        return;
    }
    // Going back to the mall's store list leaves the question that held
    // the row.
    if (tabId == kTabMall && mallTabKept) {
        leaveTabOnly = false;
        mallTabKept = false;
    }
    RefreshTabs();
    if (tabBar) {
        if (GuiTab *tab = tabBar->FindTab(tabId)) tab->SetSelected(true);
    }
    EventHandler::TriggerEvents(new EEventInt("EVENT_CHANGED_TAB", tabId));
}

std::string TabController::LabelOf(int32_t tabId) const {
    switch (tabId) {
    case kTabLeave:
        return LeaveLabel();
    case kTabMall:
        return "TAB_MALL";
    case kTabWork:
        return "TAB_WORK";
    case kTabCampaign:
        return "TAB_CAMPAIGN";
    case kTabMain:
        return mainTabLabel;
    case kTabResearch:
        return "TAB_RESEARCH";
    case kTabEdicts:
        return "TAB_EDICTS";
    default:
        return {};
    }
}

void TabController::OnTabSelected(EEvent *event) {
    const int32_t tabId = static_cast<EEventInt *>(event)->GetInt();
    if (!enabled) return;
    if (tabId == selectedTab) {
        if (tabId != kTabLeave && onSelectedAgain) onSelectedAgain(tabId);
        return;
    }
    if (cartOccupied) {
        pendingTab = tabId;
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "CHOICE_YESNO", "ABANDON_CART_TITLE", "ABANDON_CART_BODY", ""));
        return;
    }
    ChangeTab(tabId);
}

void TabController::OnPopupAccept(EEvent *) {
    if (pendingTab == -1) return;
    const int32_t tabId = pendingTab;
    pendingTab = -1;
    cartOccupied = false;
    EventHandler::TriggerEvents(new EEvent("EVENT_STORE_CLEAR_CART_NOW"));
    ChangeTab(tabId);
}

void TabController::OnPopupCancel(EEvent *) {
    if (pendingTab == -1) return;
    pendingTab = -1;
    if (tabBar) tabBar->clearSelection();
    ChangeTab(selectedTab);
}

void TabController::OnCartOccupied(EEvent *) {
    cartOccupied = true;
}

void TabController::OnCartEmpty(EEvent *) {
    cartOccupied = false;
}
