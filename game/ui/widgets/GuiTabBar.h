// GuiTab and GuiTabBar: the row of tabs along the top of a building screen.
//  - GuiTabBar is a selector laid out as a row (LW x 900, gap "spacing"),
//    so a click on one tab selects it and deselects the one before. Its tabs
//    are game buttons built from the bar's "tab" template, each with an id
//    and the label "TXT_LABEL".
//  - A tab entering the selected state raises "EVENT_TAB_SELECTED_INTERNAL"
//    with its id. Every enabled bar hears it and reports "EVENT_TAB_SELECTED"
//    on the second RaiseSelected after it, so that the screen finishes the
//    frame of the click first. A disabled bar drops it.
//  - A selected tab stands 30 px higher than the others. While a tab's
//    tabEnabled is false it ignores every state change and does not move.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUISelector.h"
#include "game/ui/widgets/GuiButton.h"

class EEvent;
class XMLData;

class GuiTab : public GuiButton {
public:
    // A button of the template whose "TXT_LABEL" shows the label string id.
    GuiTab(KUIElement *parentElement, int32_t id, const std::string &label, XMLData *templateNode);
    ~GuiTab() override;

    // Lifts the tab to (x, -30): slid over 100 ms when animated, else at once.
    void SetSelected(bool animate);
    // Raises the internal selection event on state 4, then changes state;
    // nothing at all while the tab is disabled.
    void setState(int32_t newState) override;
    // Slides the tab back down to y 0.
    void onDeselected() override;

    int32_t tabId;
    bool tabEnabled = true;
};

class GuiTabBar : public KUISelector {
public:
    explicit GuiTabBar(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiTabBar() override;
    GuiTabBar(const GuiTabBar &) = delete;
    GuiTabBar &operator=(const GuiTabBar &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "tabs" row of the widget factory; called at start-up.
    static void RegisterFactoryRow();

    // Appends a tab built from the "tab" template.
    GuiTab *AddTab(int32_t id, const std::string &label);
    // The first tab added with the id, or null.
    GuiTab *FindTab(int32_t id) const;
    // Relabels the first tab of id 4; nothing when there is none.
    void SetTabLabel(const std::string &label);
    // Deletes every tab; a pending selection stays pending.
    void Clear();
    // Called once per frame by the owning screen.
    void RaiseSelected();
    void OnTabSelected(EEvent *event);

    std::vector<GuiTab *> tabs;
    XMLData *tabTemplate = nullptr;
    int32_t pendingTabId = -1;
    int32_t reportDelay = 1;
    // Whether the bar takes tab selections; the tab controller writes it
    // with the tabs' tabEnabled. It hides the element's own input flag of the
    // same name, which stays untouched.
    bool enabled = true;

private:
    void InitWithXML(XMLData *node);
};
