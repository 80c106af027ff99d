// TabController: the row of tabs along the top of a building screen. It
// decides from the game state which tabs the building offers, keeps the
// selected tab, turns a click into "EVENT_CHANGED_TAB", guards a filled shop
// cart with an abandon-cart confirmation and takes the player back to the
// map through the leave tab. Owned by its building screen.
//
// Tab ids: 0 leave, 1 mall, 2 work, 3 campaign, 4 the building's own tab,
// 5 research, 6 edicts.
//
// The confirmation's answers arrive as the general "EVENT_POPUP_ACCEPT" and
// "EVENT_POPUP_CANCEL", which name no popup; the row acts on them only while
// its own confirmation is pending, so answers to other popups never empty
// the carts or change the tab. A click on the tab already selected is
// handed to onSelectedAgain. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class EEvent;
class GuiTabBar;

class TabController {
public:
    static constexpr int32_t kTabLeave = 0;
    static constexpr int32_t kTabMall = 1;
    static constexpr int32_t kTabWork = 2;
    static constexpr int32_t kTabCampaign = 3;
    static constexpr int32_t kTabMain = 4;
    static constexpr int32_t kTabResearch = 5;
    static constexpr int32_t kTabEdicts = 6;

    // A null bar gives a row that keeps its state but shows nothing.
    TabController(GuiTabBar *bar, const std::string &theBuildingId);
    ~TabController();
    TabController(const TabController &) = delete;
    TabController &operator=(const TabController &) = delete;

    // Rebuilds the row from the game state; the selection stays. While the
    // row is held to its leave tab, it holds that tab alone.
    void RefreshTabs();
    // Empties the row and adds only the leave tab, and holds it so: a later
    // rebuild (a new friend, a panel of the building) keeps the leave tab
    // alone until ShowAllTabs.
    void ShowLeaveTabOnly();
    // Holds the row, as ShowLeaveTabOnly does, to its ways out: the leave
    // tab and, in the mall, the tab back to its store list. Choosing that
    // tab ends the hold.
    void ShowWaysOutOnly();
    // Ends the hold of ShowLeaveTabOnly and rebuilds the whole row; nothing
    // when the row is not held.
    void ShowAllTabs();
    // The label of tab 4; applied at once when the row holds tab 4.
    void SetMainTabLabel(const std::string &label);
    // Enables or disables the row, its bar and every tab.
    void SetEnabled(bool on);
    // Shows the selected tab lifted, when the row holds it.
    void LiftSelectedTab();
    // The player has a job and its building is workBuildingId.
    bool HasJobHere() const;
    // The string id of the tab's label; empty for an id the row never
    // offers.
    std::string LabelOf(int32_t tabId) const;
    void ChangeTab(int32_t tabId);

    void OnTabSelected(EEvent *event);
    void OnPopupAccept(EEvent *event);
    void OnPopupCancel(EEvent *event);
    void OnCartOccupied(EEvent *event);
    void OnCartEmpty(EEvent *event);

    GuiTabBar *tabBar = nullptr;
    int32_t pendingTab = -1;
    int32_t selectedTab = -1;
    std::string buildingId;
    std::string workBuildingId;
    std::string mainTabLabel;
    bool cartOccupied = false;
    bool hasMainTab = true;
    bool enabled = true;
    // Told of a click on the tab already selected (never the leave tab),
    // which changes no tab; the building screen answers it.
    std::function<void(int32_t)> onSelectedAgain;
    // The row holds only its leave tab (a companion's visit, a question
    // that stands for the other tabs).
    bool leaveTabOnly = false;
    // The hold keeps the mall's tab beside the leave tab.
    bool mallTabKept = false;

private:
    template <class T> void AddListener(const std::string &eventName, void (T::*method)(EEvent *));
    void AddTab(int32_t id, const std::string &label);
    // Adds the tabs whose condition holds, or only the leave tab.
    void BuildRow(bool leaveOnly);
    static std::string LeaveLabel();
};
