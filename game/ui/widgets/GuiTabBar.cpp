#include "game/ui/widgets/GuiTabBar.h"

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr float kLiftedY = -30.0f;
constexpr double kSlideMs = 100.0;
// The tab whose label SetTabLabel changes.
constexpr int32_t kLabelledTabId = 4;

} // namespace

// [SECTION] GuiTab

GuiTab::GuiTab(KUIElement *parentElement, int32_t id, const std::string &label, XMLData *templateNode)
    : GuiButton(parentElement, templateNode), tabId(id) {
    addClassTag("GuiTab");
    pressMovement = false;
    SetStringID("TXT_LABEL", label);
}

GuiTab::~GuiTab() = default;

void GuiTab::SetSelected(bool animate) {
    if (!tabEnabled) return;
    SetAnimateSprites(false);
    if (animate)
        animatePositionTo(x, kLiftedY, 0.0, kSlideMs, kEaseOut);
    else
        setPosition(x, kLiftedY);
}

void GuiTab::setState(int32_t newState) {
    if (!tabEnabled) return;
    if (newState == 4) {
        EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED_INTERNAL", tabId));
        // A listener may have deleted the tab.
        if (isDead(this)) return;
    }
    GuiButton::setState(newState);
}

void GuiTab::onDeselected() {
    if (!tabEnabled) return;
    SetAnimateSprites(true);
    animatePositionTo(x, 0.0f, 0.0, kSlideMs, kEaseOut);
}

// [SECTION] GuiTabBar

GuiTabBar::GuiTabBar(KUIElement *parentElement, XMLData *node) : KUISelector(parentElement) {
    addClassTag("GuiTabBar");
    setSize(static_cast<float>(ScreenGeometry::LogicalWidth()),
            static_cast<float>(ScreenGeometry::kLogicalHeight));
    mode = kRow;
    setCellWidth(10.0f);
    if (node) InitWithXML(node);
    EventHandler::appendMemberCallback("EVENT_TAB_SELECTED_INTERNAL", this, &GuiTabBar::OnTabSelected);
}

GuiTabBar::~GuiTabBar() {
    pendingTabId = -1;
    Clear();
    EventHandler::RemoveEventsRelatedTo(this);
}

KUIElement *GuiTabBar::Construct(KUIElement *parent, XMLData *node) {
    return new GuiTabBar(parent, node);
}

void GuiTabBar::RegisterFactoryRow() {
    GuiFactory::Register("tabs", Construct);
}

void GuiTabBar::InitWithXML(XMLData *node) {
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(static_cast<float>(IntProperty(node, "offsetX", 0)),
                static_cast<float>(IntProperty(node, "offsetY", 0)));
    setCellWidth(static_cast<float>(IntProperty(node, "spacing", 10)));
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (child && child->HasName("tab")) {
            tabTemplate = child;
            break;
        }
    }
}

GuiTab *GuiTabBar::AddTab(int32_t id, const std::string &label) {
    auto *tab = new GuiTab(this, id, label, tabTemplate);
    tabs.push_back(tab);
    // The template may have placed the tab: the row decides.
    layout();
    return tab;
}

GuiTab *GuiTabBar::FindTab(int32_t id) const {
    for (GuiTab *tab : tabs)
        if (tab->tabId == id) return tab;
    return nullptr;
}

void GuiTabBar::SetTabLabel(const std::string &label) {
    if (GuiTab *tab = FindTab(kLabelledTabId)) tab->SetStringID("TXT_LABEL", label);
}

void GuiTabBar::Clear() {
    std::vector<GuiTab *> gone;
    gone.swap(tabs);
    for (GuiTab *tab : gone)
        delete tab;
}

void GuiTabBar::RaiseSelected() {
    if (!enabled || pendingTabId == -1) return;
    if (reportDelay > 0) {
        --reportDelay;
        return;
    }
    const int32_t id = pendingTabId;
    pendingTabId = -1;
    EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED", id));
}

void GuiTabBar::OnTabSelected(EEvent *event) {
    if (!enabled) return;
    auto *selection = dynamic_cast<EEventInt *>(event);
    if (!selection) return;
    reportDelay = 1;
    pendingTabId = selection->GetInt();
}
