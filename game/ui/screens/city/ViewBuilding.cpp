#include "game/ui/screens/city/ViewBuilding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "engine/platform/rendering/KInputDevice.h"
#include "game/ui/hud/GuiTutorialPopup.h"

#include "game/ui/widgets/LoadingIndicator.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/Notification.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/panels/InterfaceEdicts.h"
#include "game/ui/panels/InterfaceMayor.h"
#include "game/ui/panels/InterfaceResearch.h"
#include "game/ui/panels/InterfaceSleep.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuildingBank.h"
#include "game/ui/screens/city/ViewBuildingCars.h"
#include "game/ui/screens/city/ViewBuildingCityhall.h"
#include "game/ui/screens/city/ViewBuildingDaycare.h"
#include "game/ui/screens/city/ViewBuildingFairgrounds.h"
#include "game/ui/screens/city/ViewBuildingFood.h"
#include "game/ui/screens/city/ViewBuildingHome.h"
#include "game/ui/screens/city/ViewBuildingHospital.h"
#include "game/ui/screens/city/ViewBuildingMall.h"
#include "game/ui/screens/city/ViewBuildingPawnshop.h"
#include "game/ui/screens/city/ViewBuildingPolice.h"
#include "game/ui/screens/city/ViewBuildingSchool.h"
#include "game/ui/screens/city/ViewBuildingSelfhelp.h"
#include "game/ui/screens/city/ViewBuildingStadium.h"
#include "game/ui/screens/city/ViewBuildingTravel.h"
#include "game/ui/screens/city/ViewChat.h"
#include "game/ui/screens/city/ViewHungerChoice.h"
#include "game/ui/screens/city/ViewMap.h"

namespace {

// The alert type of "a building wants a visit"; arriving there settles it.
constexpr int32_t kBuildingAlertType = 950;
constexpr int32_t kRemarkMin = 180;
constexpr int32_t kRemarkMax = 420;
// Above kRemarkMax the countdown stands still until the proprietor is ready.
constexpr int32_t kRemarkHeld = 450;
constexpr double kSceneFadeMs = 600.0;
constexpr int32_t kSceneFadeEasing = 2;
constexpr float kScenePivotY = -450.0f;
constexpr double kChatFadeMs = 150.0;
// Choosing a food closes the choice and the building screen below it.
constexpr int32_t kHungerChoiceCloseCount = 2;

// The element's place at rest relative to the ancestor: its offsets and
// its parents' summed, leaving out any scale or slide in progress.
void RestingOffset(const KUIElement *element, const KUIElement *ancestor, float &x, float &y) {
    x = 0.0f;
    y = 0.0f;
    for (; element && element != ancestor; element = element->getParent()) {
        x += element->getX();
        y += element->getY();
    }
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The screen of the id, exact case; null for an id without one. Each class
// decides itself whether it takes the companion.
ViewBuilding *MakeScreen(Character *companion, const std::string &id) {
    if (id == "bldg_condo" || id == "bldg_apartment" || id == "bldg_house") return new ViewBuildingHome(companion, id);
    if (id == "bldg_diner" || id == "bldg_restaurant") return new ViewBuildingFood(companion, id);
    if (id == "bldg_college" || id == "bldg_university" || id == "bldg_gym")
        return new ViewBuildingSchool(companion, id);
    if (id == "bldg_bank") return new ViewBuildingBank(companion, id);
    if (id == "bldg_cars") return new ViewBuildingCars(companion, id);
    if (id == "bldg_cityhall") return new ViewBuildingCityhall(companion, id);
    if (id == "bldg_daycare") return new ViewBuildingDaycare(companion, id);
    if (id == "bldg_fairgrounds") return new ViewBuildingFairgrounds(companion, id);
    if (id == "bldg_hospital") return new ViewBuildingHospital(companion, id);
    if (id == "bldg_mall") return new ViewBuildingMall(companion, id);
    if (id == "bldg_pawnshop") return new ViewBuildingPawnshop(companion, id);
    if (id == "bldg_police") return new ViewBuildingPolice(companion, id);
    if (id == "bldg_selfhelp") return new ViewBuildingSelfhelp(companion, id);
    if (id == "bldg_stadium") return new ViewBuildingStadium(companion, id);
    if (id == "bldg_travel") return new ViewBuildingTravel(companion, id);
    return nullptr;
}

} // namespace

// [SECTION] Factory

void ViewBuilding::CreateForBuilding(Character *companion, const std::string &buildingID) {
    NPC::PlaceAll(dynamic_cast<NPC *>(companion));
    // Taken before construction: a view made on an empty stack pushes itself.
    View *below = View::GetTopView();
    ViewBuilding *screen = MakeScreen(companion, buildingID);
    if (g_player) g_player->visitScore = 0;
    if (screen) {
        screen->viewBelow = below;
        View::PushView(screen, false);
    }
    if (g_player) g_player->CheckGetSick();
}

void ViewBuilding::ResetVisitStateForTests() {
    if (g_player) g_player->visitScore = 0;
}

// [SECTION] What the panels ask of their screen

GuiAvatar *ViewBuilding::GetPlayerAvatar() const {
    return buildingAvatar ? buildingAvatar : GuiSidebar::GetPortrait();
}

void ViewBuilding::EnableTabs() {
    if (tabRow) tabRow->SetEnabled(true);
}

void ViewBuilding::HoldTabsForTip() {
    if (!tabRow) return;
    tabRow->SetEnabled(false);
    tabsHeldByTip = true;
}

void ViewBuilding::RefreshTabs() {
    if (tabRow) tabRow->RefreshTabs();
}

// [SECTION] Set-up

ViewBuilding::ViewBuilding(Character *companion, const std::string &theBuildingId, const std::string &screenClass)
    : View(screenClass) {
    setName(theBuildingId.c_str());
    addClassTag("ViewBuilding");
    player = g_player;
    buildingId = theBuildingId;
    buyer = companion ? companion : static_cast<Character *>(g_player);
    EventHandler::TriggerEvents(new EEventString("EVENT_AT_BUILDING", buildingId));
    if (companion) {
        auto *avatar = new GuiAvatar(this, nullptr);
        avatar->setVisible(false, false);
        avatar->SetFromCharacter(*companion, true);
        if (GuiAvatar *portrait = GuiSidebar::GetPortrait()) {
            avatar->setPosition(portrait->getX() + g_sidebar->getX(), portrait->getY() + g_sidebar->getY());
            portrait->setVisible(false, false);
        }
        avatar->setVisible(true, false);
        buildingAvatar = avatar;
    }
    mainTabName = "TAB_SHOP";
    if (g_alertManager) g_alertManager->removeAlert(AlertRecord(kBuildingAlertType, buildingId));
    init();
}

KUIElement *ViewBuilding::TemplateElement(const char *templateName) const {
    auto found = namedElements.find(templateName);
    if (found != namedElements.end() && found->second) return found->second;
    DebugPrint(kChannelError, "ViewBuilding: the template \"BUILDING\" has no element '%s'", templateName);
    return nullptr;
}

void ViewBuilding::init() {
    choiceOffered = false;
    ResetAmbience();
    remarkCountdown = TessalyExtensions::RandomInt(kRemarkMin, kRemarkMax);
    viewBelow = nullptr;

    const float screenWidth = g_widescreen ? 1600.0f : 1200.0f;
    scenesContainer = new KUIElement(container);
    scenesContainer->setName("viewbuilding_scenes");
    scenesContainer->setSize(screenWidth, 900.0f);
    scenesContainer->setAlpha(0.0f);
    scenesContainer->animateAlpha(0.0f, 1.0f, 0.0, kSceneFadeMs, kSceneFadeEasing);
    scenesContainer->setPivotOffset(0.0f, kScenePivotY);
    interfacesContainer = new KUIElement(container);
    interfacesContainer->setName("viewbuilding_interfaces");
    interfacesContainer->setSize(screenWidth, 900.0f);
    interfacesContainer->setPivotOffset(0.0f, kScenePivotY);

    LoadTemplate("BUILDING");
    currentPanel = nullptr;
    // The scene is drawn first, then the panels, then the template.
    interfacesContainer->sendToBack();
    scenesContainer->sendToBack();

    if (KUIElement *title = TemplateElement("TXT_TITLE")) {
        Datum *record = g_database ? g_database->GetDatum(buildingId) : nullptr;
        if (title->hasClassTag("GuiText"))
            static_cast<GuiText *>(title)->SetStringValues(record ? record->GetName() : std::string(), "", "");
    }

    std::string sceneId = buildingId;
    if (buildingId == "bldg_house" && player && player->HasUpgrade("UPGRADE_LIVINGROOM")) sceneId = "bldg_mansion";
    scene = Scene::CreateScene(scenesContainer, sceneId, buyer == player);

    sleepPanel = nullptr;
    workPanel = nullptr;
    mayorPanel = nullptr;
    choicePanel = nullptr;
    researchPanel = nullptr;
    edictsPanel = nullptr;

    if (player && g_database) {
        auto *job = dynamic_cast<DatumBuilding *>(g_database->GetDatum(player->GetJobBuildingID()));
        if (job && Lower(job->GetWaypointName()) == buildingId) {
            workPanel = new InterfaceWork(interfacesContainer, buildingId);
            choicePanel = new InterfaceWorkShopChoice(interfacesContainer, buildingId);
        }
    }

    mainPanelSet = false;

    KUIElement *tabs = TemplateElement("TABS");
    GuiTabBar *bar = tabs && tabs->hasClassTag("GuiTabBar") ? static_cast<GuiTabBar *>(tabs) : nullptr;
    tabRow = new TabController(bar, buildingId);
    tabRow->onSelectedAgain = [this](int32_t tabId) { OnTabSelectedAgain(tabId); };
    tabRow->SetMainTabLabel("TAB_SHOP");
    if (buyer != player) tabRow->ShowLeaveTabOnly();
    if (player && player->settingEdicts && bar) {
        LoadingIndicator::SetEnabled(false);
        bar->Clear();
        LoadingIndicator::SetEnabled(true);
    }

    tabPanels[TabController::kTabWork] = workPanel;
    for (int32_t id : {TabController::kTabCampaign, TabController::kTabMain, TabController::kTabMall,
                       TabController::kTabLeave, TabController::kTabResearch, TabController::kTabEdicts})
        tabPanels[id] = nullptr;

    ViewMap::AttachHud(container);

    AddListener("EVENT_INTERFACE_BACK", this, &ViewBuilding::OnInterfaceBackEvent);
    AddListener("EVENT_POPUP_RESOLVE_HUNGER", this, &ViewBuilding::OnResolveHunger);
    AddListener("EVENT_PROPRIETOR_READY", this, &ViewBuilding::OnProprietorReady);
    AddListener("EVENT_CHANGED_TAB", this, &ViewBuilding::OnChangedTabEvent);
    AddListener("EVENT_CHOOSE_WORK", this, &ViewBuilding::OnChooseWork);
    AddListener("EVENT_CHOOSE_SHOP", this, &ViewBuilding::OnChooseShop);
    AddListener("EVENT_JOB_WORKED", this, &ViewBuilding::OnJobWorked);
    AddListener("EVENT_MADE_NEW_FRIEND", this, &ViewBuilding::OnMadeNewFriend);
    AddListener("EVENT_CHARACTER_TRAIT_CHANGED", this, &ViewBuilding::OnTraitChanged);
    AddListener("EVENT_COURSE_COMPLETED", this, &ViewBuilding::OnCourseCompleted);
    AddListener("EVENT_SHOW_CHAT", this, &ViewBuilding::OnShowChatEvent);
    AddListener("EVENT_CHAT_CLOSE", this, &ViewBuilding::OnChatClose);

    proprietor = scene ? scene->element(buildingId) : nullptr;
    RaiseProprietor();

    if (player) player->AddLocation(buildingId);
}

// [SECTION] Panels

void ViewBuilding::SetMainInterface(Interface *panel) {
    mainPanel = panel;
    KeepPeopleClear();
    mainPanelSet = true;
    tabPanels[TabController::kTabMain] = panel;
}

void ViewBuilding::ShowInterface(Interface *panel, bool clearHistory) {
    if (!panel) return;
    KeepPeopleClear();
    if (currentPanel) currentPanel->slideOut();
    if (!mainPanelSet) {
        mainPanelSet = true;
        tabPanels[TabController::kTabMain] = panel;
        if (buildingId == "bldg_mall") tabPanels[TabController::kTabMall] = panel;
    }
    // Any other panel ends the question: the row's tabs come back.
    if (currentPanel && currentPanel == choicePanel && panel != choicePanel) RestoreTabsAfterChoice();
    if (clearHistory) panelHistory.clear();
    if (panel != choicePanel && !TrimHistoryTo(panel)) panelHistory.push_back(panel);
    currentPanel = panel;
    panel->slideInFromRight();
    panel->bringToFront();
}

void ViewBuilding::KeepPeopleClear() {
    if (!scene || !interfacesContainer) return;
    float left = 0.0f;
    if (g_sidebar && g_sidebar->visible) left = g_sidebar->getX() + g_sidebar->getWidth();
    float right = interfacesContainer->getWidth();
    // A panel's containers rest at its origin (they wait off the screen to
    // slide in); its frame is the picture named SPR_PANEL.
    std::function<void(KUIElement *, float)> frames = [&](KUIElement *element, float at) {
        for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
            const char *called = child->getName();
            if (called && std::strcmp(called, "SPR_PANEL") == 0)
                right = std::min(right, at + child->getX());
            else
                frames(child, at + child->getX());
        }
    };
    for (KUIElement *panel = interfacesContainer->children.head; panel; panel = KList<KUIElement>::nextOf(panel))
        for (KUIElement *part = panel->children.head; part; part = KList<KUIElement>::nextOf(part))
            frames(part, 0.0f);
    scene->KeepPeopleBetween(left, right);
}

bool ViewBuilding::TrimHistoryTo(Interface *panel) {
    for (size_t i = panelHistory.size(); i > 0; --i) {
        if (panelHistory[i - 1] != panel) continue;
        panelHistory.resize(i);
        return true;
    }
    return false;
}

void ViewBuilding::Leave() {
    if (currentPanel) currentPanel->slideOutRight();
    if (!panelHistory.empty()) panelHistory.pop_back();
    if (!panelHistory.empty()) {
        currentPanel = panelHistory.back();
        currentPanel->slideInFromLeft();
        currentPanel->bringToFront();
        return;
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
}

void ViewBuilding::ShowTabPanel(int32_t tabId) {
    if (IsTutorialPopupShown()) {
        if (g_tutorial && !g_tutorial->isShown("WORK_JOB_2") && tabId != TabController::kTabWork) return;
        if (GetTutorialPopupID() == "EAT_1" && tabId != TabController::kTabMain) return;
    }
    Interface *&slot = tabPanels[tabId];
    if (!slot) {
        switch (tabId) {
        case TabController::kTabWork:
            workPanel = new InterfaceWork(interfacesContainer, buildingId);
            slot = workPanel;
            break;
        case TabController::kTabCampaign:
            mayorPanel = new InterfaceMayor(interfacesContainer);
            slot = mayorPanel;
            break;
        case TabController::kTabResearch:
            researchPanel = new InterfaceResearch(interfacesContainer);
            slot = researchPanel;
            break;
        case TabController::kTabEdicts:
            edictsPanel = new InterfaceEdicts(interfacesContainer);
            slot = edictsPanel;
            break;
        default:
            break;
        }
    }
    Interface *panel = slot;
    if (!panel) return;
    TrimHistoryTo(panel);
    ShowInterface(panel, false);
    if (tabId != -1 && tabRow->tabBar) {
        if (GuiTab *tab = tabRow->tabBar->FindTab(tabId)) tab->SetSelected(true);
    }
}

void ViewBuilding::AddWorkShopChoice(const std::string &jobBuildingId) {
    const std::string id = jobBuildingId.empty() ? buildingId : jobBuildingId;
    const bool worksHere = player && player->GetJobBuildingID() == id;
    const bool hasJob = player && player->HasJob();
    tabRow->workBuildingId = id;
    if (worksHere && hasJob && !choiceOffered && player->GetCurrentActivity().empty()) {
        if (!choicePanel) choicePanel = new InterfaceWorkShopChoice(interfacesContainer, buildingId);
        ShowInterface(choicePanel, false);
        choicePanel->SetShopButton(mainTabName);
        // The choice's own two buttons stand for the work and main tabs, in
        // the places those tabs take in the row once the player has chosen,
        // so that they stand where the tabs stand on any other visit; the
        // row offers only the ways out until then (the map, and in the mall
        // its store list), whatever rebuilds it meanwhile (a chat that makes
        // a friend).
        tabRow->RefreshTabs();
        PlaceChoiceOnTabs();
        tabRow->ShowWaysOutOnly();
        tabRow->selectedTab = -1;
        choiceOffered = true;
        return;
    }
    ShowInterface(mainPanel, false);
    tabRow->selectedTab = TabController::kTabMain;
    if (tabRow->tabBar) {
        if (GuiTab *tab = tabRow->tabBar->FindTab(TabController::kTabMain)) tab->SetSelected(true);
    }
}

void ViewBuilding::PlaceChoiceOnTabs() {
    GuiTabBar *bar = tabRow ? tabRow->tabBar : nullptr;
    if (!choicePanel || !bar) return;
    const std::pair<int32_t, const char *> places[] = {{TabController::kTabWork, "BTN_CHOOSE_WORK"},
                                                       {TabController::kTabMain, "BTN_CHOOSE_SHOP"}};
    for (const auto &[tabId, buttonName] : places) {
        GuiTab *tab = bar->FindTab(tabId);
        KUIElement *button = choicePanel->element("main", buttonName);
        if (!tab || !button || !button->getParent()) continue;
        // The buttons stand in the panel's container, which may be sliding
        // in: at rest it lies at the origin of the panels' layer, and so at
        // the view's origin, as the row does.
        float tabX = 0, tabY = 0;
        RestingOffset(tab, container, tabX, tabY);
        button->setPosition(tabX, tabY);
    }
}

void ViewBuilding::HideTabRow() {
    if (KUIElement *tabs = TemplateElement("TABS")) tabs->setVisible(false, false);
}

bool ViewBuilding::IsTabRowVisible() const {
    auto found = namedElements.find("TABS");
    return found != namedElements.end() && found->second && found->second->visible;
}

// [SECTION] Update

void ViewBuilding::Update() {
    if (panelsLifted && !IsTutorialPopupShown()) LowerPanels();
    if (tabsHeldByTip && active && !IsTutorialPopupShown()) {
        tabsHeldByTip = false;
        tabRow->SetEnabled(true);
    }
    TriggerTutorialSteps();
    if (viewBelow && active && scenesContainer && !scenesContainer->isAnimating()) viewBelow->setVisible(false, false);
    if (TutorialSendsBackToMap()) GoBackForHungerStep();

    if (remarkCountdown <= kRemarkMax) --remarkCountdown;
    if (remarkCountdown <= 0 && proprietor && !IsTutorialPopupShown()) {
        if (proprietor->hasClassTag("GuiProprietor")) static_cast<GuiProprietor *>(proprietor)->Speak(false);
        remarkCountdown = kRemarkHeld;
    }

    if (player && player->IsLowOnEnergy()) player->CheckHungerAndTime();
    if (player && player->IsOutOfEnergy() && IsTabRowVisible()) {
        player->CheckNight();
        HideTabRow();
        if (!sleepPanel) {
            sleepPanel = new InterfaceSleep(interfacesContainer, buildingId);
            sleepPanel->ShowGoHomeToSleep();
        }
        ShowInterface(sleepPanel, false);
    }

    if (tabRow->tabBar) tabRow->tabBar->RaiseSelected();
    if (g_menuBar) g_menuBar->UpdateHint();
    UpdateAmbience();
    View::Update();
}

// [SECTION] Handlers

void ViewBuilding::OnViewClosed(View *closed) {
    if (!closed || !closed->hasClassTag("ViewPopup") || !g_alertBar) return;
    // Back with the rest of the heads-up display, under the dimmer: a popup
    // opened later dims the alert icons with the screen they stand on.
    g_alertBar->setParent(container);
    g_alertBar->setPosition(0.0f, 0.0f);
    if (dimmer) g_alertBar->moveBehind(dimmer);
}

void ViewBuilding::OnTabChanged(EEvent *event) {
    const int32_t tabId = static_cast<EEventInt *>(event)->GetInt();
    EventHandler::TriggerEvents(new EEventBool("EVENT_SET_CAR_VISIBILITY", tabId != TabController::kTabCampaign));
    ShowTabPanel(tabId);
}

void ViewBuilding::OnInterfaceBack(EEvent *) {
    Leave();
}

void ViewBuilding::OpenChat(EEvent *event) {
    if (!active || !player || player->IsOutOfEnergy()) return;
    auto *person = dynamic_cast<NPC *>(static_cast<EEventCharacter *>(event)->character);
    GuiNPC *figure = scene ? scene->FindGuiNPC(person) : nullptr;
    auto *chat = new ViewChat();
    chat->init(person, figure);
    if (figure) {
        chatFigure = figure;
        figure->setVisible(false, false);
    }
    AnimateDimmer(kDimmerAlpha, kDimmerMs);
    View::PushView(chat, false);
    chat->animateAlpha(0.0f, 1.0f, 0.0, kChatFadeMs, 0);
}

void ViewBuilding::OnInterfaceBackEvent(EEvent *event) {
    OnInterfaceBack(event);
}

void ViewBuilding::OnResolveHunger(EEvent *) {
    if (!active || !player || !player->GetCurrentActivity().empty() || player->settingEdicts) return;
    View *top = View::GetTopView();
    auto *choice = new ViewHungerChoice(kHungerChoiceCloseCount);
    if (top) top->AnimateDimmer(kDimmerAlpha, kDimmerMs);
    View::PushView(choice, false);
}

void ViewBuilding::RaiseProprietor() {
    // Among the people the depth order places the shopkeeper by his feet;
    // else he stands in front of the room's pictures.
    if (!proprietor || (scene && scene->npcLayer && proprietor->getParent() == scene->npcLayer)) return;
    proprietor->bringToFront();
}

void ViewBuilding::OnProprietorReady(EEvent *event) {
    remarkCountdown = TessalyExtensions::RandomInt(kRemarkMin, kRemarkMax);
    proprietor = static_cast<EEventElement *>(event)->element;
    RaiseProprietor();
}

void ViewBuilding::OnChangedTabEvent(EEvent *event) {
    OnTabChanged(event);
}

void ViewBuilding::OnChooseWork(EEvent *) {
    RestoreTabsAfterChoice();
    ShowTabPanel(TabController::kTabWork);
}

void ViewBuilding::OnChooseShop(EEvent *) {
    RestoreTabsAfterChoice();
    ShowTabPanel(TabController::kTabMain);
}

void ViewBuilding::OnTabSelectedAgain(int32_t tabId) {
    // The tab's label alone ("Visit") names no place: the building's name
    // goes with it.
    Datum *record = g_database ? g_database->GetDatum(buildingId) : nullptr;
    Notification::Notify("NOTIFY_TAB_SHOWN",
                         std::vector<std::string>{FontSystem::GetString(tabRow->LabelOf(tabId)),
                                                  record ? record->GetName() : std::string()});
}

void ViewBuilding::OnJobWorked(EEvent *) {
    // The work step holds the player to the work button for one shift; once
    // it is worked, the step is done and nothing stays locked.
    if (!IsTutorialPopupShown() || GetTutorialPopupID() != "WORK_JOB_2") return;
    if (GuiTutorialPopup *tip = GetTutorialPopup()) tip->OnClose(nullptr);
    tabRow->SetEnabled(true);
}

void ViewBuilding::OnKey(int32_t keyCode, bool released) {
    if (AnswerTipForKey(keyCode, released)) return;
    // Escape pauses the game here as it does on the map.
    if (released && active && keyCode == KInputDevice::getKeyCode(VK_ESCAPE))
        EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_PAUSE"));
}

void ViewBuilding::RestoreTabsAfterChoice() {
    // A companion's visit keeps its row of the leave tab alone.
    if (buyer == player) tabRow->ShowAllTabs();
}

void ViewBuilding::OnMadeNewFriend(EEvent *) {
    tabRow->RefreshTabs();
    if (mayorPanel) mayorPanel->UpdateCampaignStatus(false);
}

void ViewBuilding::OnTraitChanged(EEvent *event) {
    auto *details = static_cast<EEventCharacterDetails *>(event);
    if (!mayorPanel || !player || details->detail != "charisma") return;
    if (static_cast<float>(details->amount) == player->GetTrait("charisma")) mayorPanel->UpdateCampaignStatus(false);
}

void ViewBuilding::OnCourseCompleted(EEvent *) {
    if (mayorPanel) mayorPanel->UpdateCampaignStatus(false);
}

void ViewBuilding::OnShowChatEvent(EEvent *event) {
    OpenChat(event);
}

void ViewBuilding::OnChatClose(EEvent *) {
    if (!chatFigure) return;
    chatFigure->setVisible(true, false);
    chatFigure = nullptr;
}

// [SECTION] Destruction

void ViewBuilding::ReleaseContent() {
    // The player may be gone before the screen when a game is torn down.
    if (g_player) g_player->settingEdicts = false;
    scenesContainer = nullptr;
    interfacesContainer = nullptr;
    scene = nullptr;
    sleepPanel = nullptr;
    workPanel = nullptr;
    mayorPanel = nullptr;
    choicePanel = nullptr;
    mainPanel = nullptr;
    researchPanel = nullptr;
    edictsPanel = nullptr;
    currentPanel = nullptr;
    panelHistory.clear();
    tabPanels.clear();
    proprietor = nullptr;
    chatFigure = nullptr;
    delete tabRow;
    tabRow = nullptr;
}

ViewBuilding::~ViewBuilding() {
    StopAmbience();
    ReleaseContent();
    // The map's heads-up display still lent to this screen goes back to the
    // map, so that deleting the screen never deletes it.
    if (g_viewMap && g_viewMap != static_cast<View *>(this)) {
        const bool lent = (g_sidebar && g_sidebar->getParent() == container) ||
                          (g_menuBar && g_menuBar->getParent() == container) ||
                          (g_alertBar && (g_alertBar->getParent() == container || g_alertBar->getParent() == this));
        if (lent) ViewMap::AttachHud(g_viewMap->container);
    }
    if (buildingAvatar && buildingAvatar->getParent() == this) {
        delete buildingAvatar;
        buildingAvatar = nullptr;
        if (GuiAvatar *portrait = GuiSidebar::GetPortrait()) portrait->setVisible(true, false);
    }
}
