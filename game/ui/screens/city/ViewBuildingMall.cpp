#include "game/ui/screens/city/ViewBuildingMall.h"

#include <algorithm>
#include <vector>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/sound/KSound.h"
#include "engine/ui/KUIImage.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/GuiRoomItem.h"
#include "game/ui/panels/InterfaceClothes.h"
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/panels/InterfaceGeneralStore.h"
#include "game/ui/panels/InterfaceMall.h"
#include "game/ui/panels/InterfacePetTypes.h"
#include "game/ui/panels/InterfaceSpa.h"
#include "game/ui/panels/InterfaceStore.h"
#include "game/ui/panels/InterfaceStoreCategories.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/SceneRoom.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewChat.h"

namespace {

constexpr const char *kMall = "bldg_mall";
// Where the mask picture is at least this opaque, the room shows.
constexpr float kMaskReferenceAlpha = 0.1f;
constexpr double kChatFadeMs = 150.0;

// A store of the mall: its tutorial step and its button on the store list.
struct Store {
    const char *id;
    const char *tutorialStep;
    const char *button;
};

// The tutorial's ring on a shop front: its middle along the front's width
// and its scale, which keep it clear of the shop's picture in the middle.
constexpr float kRingBesideShopPicture = 0.86f;
constexpr float kShopRingScale = 0.45f;

// In the order the tutorial tests them.
constexpr Store kStores[] = {
    {"bldg_pets", "PETS", "BTN_STORE4"},
    {"bldg_spa", "SPA", "BTN_STORE5"},
    {"bldg_general", "GENERAL", "BTN_STORE3"},
    {"bldg_furniture", "FURNITURE", "BTN_STORE2"},
    {"bldg_electronics", "ELECTRONICS", "BTN_STORE1"},
    {"bldg_clothes", "CLOTHES", "BTN_STORE0"},
};

const Store *FindStore(const std::string &id) {
    for (const Store &store : kStores)
        if (id == store.id) return &store;
    return nullptr;
}

// The panels whose arrival shows tab 4 at once; the general store's panel is
// not one of them.
bool LiftsMainTab(const std::string &name) {
    static const char *const kNames[] = {"mall_store_electronics",    "mall_store_furniture",
                                         "mall_store_pet",            "interface_pet_types",
                                         "spaSelect",                 "clothes",
                                         "color",                     "store_category_furniture",
                                         "store_category_electronics"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char *entry) { return name == entry; });
}

} // namespace

// [SECTION] Set-up

ViewBuildingMall::ViewBuildingMall(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingMall") {
    init();
}

ViewBuildingMall::~ViewBuildingMall() {
    ReleaseContent();
}

void ViewBuildingMall::init() {
    storeScene = nullptr;
    currentStoreId = kMall;
    clothesPanel = nullptr;
    categoriesPanel = nullptr;
    petTypesPanel = nullptr;
    spaPanel = nullptr;
    generalPanel = nullptr;
    itemGridPanel = nullptr;
    BuildRoomPreview();
    savedWallColors = previewRoom ? previewRoom->GetWallColors() : RGB4();
    previewItem = nullptr;
    previewUnderlay = nullptr;

    colorPanel = new InterfaceColor(interfacesContainer, buildingId);
    mallPanel = new InterfaceMall(interfacesContainer);
    storePanel = mallPanel;
    ShowInterface(mallPanel, false);
    tabPanels[TabController::kTabMall] = mallPanel;
    tabRow->hasMainTab = false;
    tabRow->RefreshTabs();

    if (buyer != static_cast<Character *>(player)) {
        const std::string activity = player ? player->GetCurrentActivity() : std::string();
        std::string storeId;
        if (activity == "ACTIVITY_CLOTHES")
            storeId = "bldg_clothes";
        else if (activity == "ACTIVITY_PETS")
            storeId = "bldg_pets";
        else if (activity == "ACTIVITY_SPA")
            storeId = "bldg_spa";
        if (!storeId.empty()) {
            EEventString opening("EVENT_MALL_STORE", storeId);
            OnStoreSelected(&opening);
        }
        tabRow->ShowLeaveTabOnly();
    }

    AddListener("EVENT_MALL_STORE", this, &ViewBuildingMall::OnStoreSelected);
    AddListener("EVENT_INTERFACE_CHANGE", this, &ViewBuildingMall::OnInterfaceChange);
    AddListener("EVENT_MALL_STORE_TYPE", this, &ViewBuildingMall::OnStoreType);
    AddListener("EVENT_MALL_COLORIZE", this, &ViewBuildingMall::OnColorize);
    AddListener("EVENT_MALL_COLOR_PICKED", this, &ViewBuildingMall::onColorPicked);
    AddListener("EVENT_MALL_WALL_COLOR_CHANGE", this, &ViewBuildingMall::OnWallColorChange);
    AddListener("EVENT_MALL_WALL_COLOR_BOUGHT", this, &ViewBuildingMall::OnWallColorBought);
    AddListener("EVENT_CLOTHING_COLOR_PICKED", this, &ViewBuildingMall::OnClothingColorPicked);
    AddListener("EVENT_MALL_UPDATE_ROOM_ADD_ITEM", this, &ViewBuildingMall::OnRoomAddItem);
    AddListener("EVENT_MALL_UPDATE_ROOM_REMOVE_ITEM", this, &ViewBuildingMall::OnRoomRemoveItem);
    AddListener("EVENT_COLOR_CHANGE", this, &ViewBuildingMall::OnItemColorChange);
    AddListener("EVENT_CANCEL_COLOR_FOR_ITEM", this, &ViewBuildingMall::onItemColorCancel);
    AddListener("EVENT_CART_ITEM_ADDED_TO_PLAYER", this, &ViewBuildingMall::OnCartItemAddedToPlayer);
    AddListener("EVENT_STORE_CATEGORY_SELECT", this, &ViewBuildingMall::OnCategorySelect);
    AddListener("EVENT_GUIITEMBUTTON_NEEDS_A_KEY_ID", this, &ViewBuildingMall::OnNeedsKeyId);
    AddListener("EVENT_MALL_REGENERATE_PLAYER_ROOM_CONTENTS", this, &ViewBuildingMall::OnRegenerateRoomContents);
}

void ViewBuildingMall::SetTitle(const std::string &id) {
    auto found = namedElements.find("TXT_TITLE");
    if (found == namedElements.end() || !found->second || !found->second->hasClassTag("GuiText")) return;
    Datum *record = g_database ? g_database->GetDatum(id) : nullptr;
    static_cast<GuiText *>(found->second)->SetStringValues(record ? record->GetName() : std::string(), "", "");
}

// [SECTION] Stores

void ViewBuildingMall::OnStoreSelected(EEvent *event) {
    const std::string storeId = static_cast<EEventString *>(event)->GetString();
    SetTitle(storeId);
    if (storeId == kMall) {
        currentStoreId = kMall;
        return;
    }

    if (storeId == "bldg_clothes") {
        if (!clothesPanel) clothesPanel = new InterfaceClothes(interfacesContainer);
        storePanel = clothesPanel;
    } else if (storeId == "bldg_electronics" || storeId == "bldg_furniture") {
        if (categoriesPanel) {
            ForgetPanel(categoriesPanel);
            delete categoriesPanel;
        }
        const std::string panelName =
            storeId == "bldg_electronics" ? "store_category_electronics" : "store_category_furniture";
        categoriesPanel = new InterfaceStoreCategories(interfacesContainer, panelName, kMall);
        categoriesPanel->ShowCategories(storeId);
        storePanel = categoriesPanel;
    } else if (storeId == "bldg_pets") {
        if (!petTypesPanel) {
            petTypesPanel = new InterfacePetTypes(interfacesContainer);
            petTypesPanel->setName("interface_pet_types");
        }
        storePanel = petTypesPanel;
    } else if (storeId == "bldg_general") {
        if (!generalPanel) generalPanel = new InterfaceGeneralStore(interfacesContainer);
        storePanel = generalPanel;
    } else {
        if (!spaPanel) spaPanel = new InterfaceSpa(interfacesContainer);
        storePanel = spaPanel;
    }

    SetMainInterface(storePanel);
    AddWorkShopChoice(storeId);

    if (storeId != currentStoreId) {
        delete storeScene;
        storeScene = Scene::CreateScene(scenesContainer, storeId, buyer == static_cast<Character *>(player));
        storeScene->setName(("current_scene_" + storeId).c_str());
        storeScene->setAlpha(0.0f);
        currentStoreId = storeId;
        EventHandler::TriggerEvents(new EEventString("EVENT_AT_BUILDING", storeId));
        EventHandler::TriggerEvents(new EEventElement("EVENT_PROPRIETOR_READY", storeScene->element(storeId)));
        StartStoreAmbience();
    }
    UpdatePreviewVisibility();

    if (scene) scene->animateAlpha(1.0f, 0.0f, 0.0, kFadeMs, kFadeEasing);
    if (storeScene) storeScene->animateAlpha(0.0f, 1.0f, 0.0, kFadeMs, kFadeEasing);
    currentStoreId = storeId;
}

void ViewBuildingMall::ForgetPanel(Interface *panel) {
    panelHistory.erase(std::remove(panelHistory.begin(), panelHistory.end(), panel), panelHistory.end());
    for (auto &slot : tabPanels)
        if (slot.second == panel) slot.second = nullptr;
    if (mainPanel == panel) mainPanel = nullptr;
    if (currentPanel == panel) currentPanel = nullptr;
    if (storePanel == panel) storePanel = nullptr;
}

void ViewBuildingMall::OnStoreType(EEvent *event) {
    const std::string gridName = currentStoreId == "bldg_pets"          ? "mall_store_pet"
                                 : currentStoreId == "bldg_electronics" ? "mall_store_electronics"
                                                                        : "mall_store_furniture";
    if (itemGridPanel) {
        ForgetPanel(itemGridPanel);
        delete itemGridPanel;
    }
    itemGridPanel = new InterfaceStore(interfacesContainer, gridName, kMall);
    itemGridPanel->setName(gridName.c_str());
    itemGridPanel->ShowStoreItems(currentStoreId, static_cast<EEventDatumTypes *>(event)->GetTypes());
    ShowInterface(itemGridPanel, false);
}

void ViewBuildingMall::OnColorize(EEvent *event) {
    if (!colorPanel) return;
    colorPanel->SetBuildingId(static_cast<EEventString *>(event)->GetString());
    colorPanel->SetCurrentIndex(0);
    ShowInterface(colorPanel, false);
}

void ViewBuildingMall::onColorPicked(EEvent *) {
    ShowInterface(categoriesPanel, false);
    UpdatePreviewVisibility();
}

void ViewBuildingMall::OnClothingColorPicked(EEvent *) {
    ShowInterface(clothesPanel, false);
}

void ViewBuildingMall::StartStoreAmbience() {
    // The general store's sounds serve the hall and any id that is no store.
    const bool store = currentStoreId != kMall && FindStore(currentStoreId);
    initAmbience(store ? currentStoreId : std::string("bldg_general"));
}

// [SECTION] Panels

void ViewBuildingMall::OnInterfaceChange(EEvent *event) {
    const std::string panelName = static_cast<EEventString *>(event)->GetString();
    bool showMainTab = true;
    if (panelName == "mall") {
        if (storeScene) {
            storeScene->animateAlpha(1.0f, 0.0f, 0.0, kFadeMs, kFadeEasing);
            if (scene) scene->animateAlpha(0.0f, 1.0f, 0.0, kFadeMs, kFadeEasing);
        }
        showMainTab = false;
        StopAmbience();
        if (proprietor && proprietor->hasClassTag("GuiProprietor")) {
            auto *speaker = static_cast<GuiProprietor *>(proprietor);
            if (KSound *sample = speaker->GetSample()) sample->stopSample();
            if (KUIElement *bubble = speaker->GetBubble()) {
                bubble->setVisible(false, false);
                BasicAnimation::StopAnimationsOfElement(proprietor);
            }
        }
        currentStoreId = kMall;
        tabRow->workBuildingId = kMall;
        SetTitle(kMall);
    }
    if (panelName == "mayor") showMainTab = currentStoreId != kMall;
    if (panelName == "store_category_furniture" || panelName == "store_category_electronics") UpdatePreviewVisibility();

    if (buyer != static_cast<Character *>(player)) return;
    tabRow->hasMainTab = showMainTab;
    tabRow->RefreshTabs();
    if (LiftsMainTab(panelName) && tabRow->tabBar) {
        if (GuiTab *tab = tabRow->tabBar->FindTab(TabController::kTabMain)) tab->SetSelected(false);
    }
}

void ViewBuildingMall::OnTabChanged(EEvent *event) {
    if (static_cast<EEventInt *>(event)->GetInt() == TabController::kTabMall) {
        if (previewContainer) previewContainer->setVisible(false, false);
        if (currentPanel && currentPanel == colorPanel)
            EventHandler::TriggerEvents(new EEvent("EVENT_COLOR_INTERFACE_CLOSED"));
    }
    ViewBuilding::OnTabChanged(event);
}

void ViewBuildingMall::OpenChat(EEvent *event) {
    if (!active || !player || player->IsOutOfEnergy()) return;
    auto *person = dynamic_cast<NPC *>(static_cast<EEventCharacter *>(event)->character);
    Scene *inside = storeScene ? storeScene : scene;
    GuiNPC *figure = inside ? inside->FindGuiNPC(person) : nullptr;
    chatFigure = figure;
    auto *chat = new ViewChat();
    chat->init(person, figure);
    AnimateDimmer(kDimmerAlpha, kDimmerMs);
    View::PushView(chat, false);
    chat->animateAlpha(0.0f, 1.0f, 0.0, kChatFadeMs, 0);
}

// [SECTION] Tutorial

void ViewBuildingMall::Update() {
    const bool tipShown = g_tutorial && g_tutorial->isShown("CHALLENGE_COMPLETE_4");
    // The way-to-work tip speaks of a job in one of the shops and leaves
    // only that shop's button live: a player working elsewhere, or not yet
    // hired, would be told of a job that is not here and find every button
    // dead under it.
    const bool worksInAShop = player && FindStore(player->GetJobBuildingID());
    if (currentStoreId == kMall && !tipShown && worksInAShop) View::TriggerTutorial("GET_JOB_4");
    if (player && player->GetJobBuildingID() == currentStoreId) View::TriggerTutorial("WORK_JOB_1");
    if (tipShown && currentStoreId != kMall) {
        if (const Store *store = FindStore(currentStoreId)) View::TriggerTutorial(store->tutorialStep);
    }
    ViewBuilding::Update();
}

void ViewBuildingMall::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                         int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                         int32_t guidePicture) {
    if (id == "GET_JOB_4") {
        GuiButton::SetAllActive(false);
        if (g_sidebar) g_sidebar->EnableControls();
        const Store *job = player ? FindStore(player->GetJobBuildingID()) : nullptr;
        GuiButton *workplace = nullptr;
        if (job && mallPanel) {
            workplace = dynamic_cast<GuiButton *>(mallPanel->element("MAIN", job->button));
            if (workplace) workplace->SetActive(true);
        }
        HoldTabsForTip();
        // The ring stands on the workplace's shop front, whichever it is,
        // right of its picture and small enough to leave the picture seen.
        RingTutorialArrow("MALL_BUTTON", workplace, mallPanel, kRingBesideShopPicture);
        ResizeTutorialArrow(kShopRingScale);
    }
    ViewBuilding::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
}

// [SECTION] Preview

namespace {

bool IsRoomStore(const std::string &storeId) {
    return storeId == "bldg_furniture" || storeId == "bldg_electronics";
}

int32_t IntOf(XMLData *node, const char *key) {
    return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : 0;
}

} // namespace

void ViewBuildingMall::BuildRoomPreview() {
    previewRoom = nullptr;
    roomMask = nullptr;
    maskGraphic = nullptr;
    XMLData *views = g_gameData ? g_gameData->GetChild("views") : nullptr;
    XMLData *layout = views ? views->GetChildWithProperty("view", "name", "BLDG_MALL") : nullptr;

    previewContainer = new KUIElement(container);
    previewContainer->setName("mall_thought");
    previewContainer->setSize(1.0f, 1.0f);
    previewContainer->setVisible(false, false);
    // Every panel is drawn over the preview.
    previewContainer->moveBehind(interfacesContainer);
    // The thought stands where the layout puts it, clear of the title, the
    // sidebar and the shopkeeper, at the layout's scale.
    if (layout) {
        previewContainer->setPosition(static_cast<float>(IntOf(layout, "offsetX")),
                                      static_cast<float>(IntOf(layout, "offsetY")));
        previewContainer->setCenter(0.0f, 0.0f);
        if (layout->HasProperty("scale"))
            previewContainer->setScale(TessalyExtensions::ParseFloat(layout->GetProperty("scale")));
    }

    XMLData *maskNode = layout ? layout->GetChild("mask") : nullptr;
    XMLData *sceneNode = layout ? layout->GetChild("scene") : nullptr;
    if (!maskNode || !sceneNode) {
        // The screen works without its preview: the handlers skip the room.
        DebugPrint(kChannelError, "ViewBuildingMall: no preview layout \"BLDG_MALL\" with mask and scene\n");
        return;
    }

    // The picture name is data: the image cache refuses names that leave
    // the data folder.
    XMLData *maskFile = maskNode->GetChild("file");
    if (maskFile) maskGraphic = Draw::GetImage(maskFile->GetValue().c_str());
    if (!maskGraphic) DebugPrint(kChannelError, "ViewBuildingMall: no mask picture for the room preview\n");
    roomMask = new KUIImage(previewContainer);
    roomMask->setName("room_mask");
    roomMask->setPosition(static_cast<float>(IntOf(maskNode, "offsetX")),
                          static_cast<float>(IntOf(maskNode, "offsetY")));
    if (maskGraphic) {
        const float maskWidth = static_cast<float>(TessalyExtensions::TruncateToInt32(maskGraphic->getWidth()));
        const float maskHeight = static_cast<float>(TessalyExtensions::TruncateToInt32(maskGraphic->getHeight()));
        roomMask->setSize(maskWidth, maskHeight);
        roomMask->setGraphic(maskGraphic, 0.0f, 0.0f, maskWidth, maskHeight);
    }
    roomMask->setClipping(true, kMaskReferenceAlpha, false);

    const std::string homeId = player && player->HasLivingRoom() ? "bldg_mansion"
                               : player                          ? player->GetHome()
                                                                 : std::string();
    previewRoom = new SceneRoom(roomMask, homeId);
    previewRoom->setName("current_scene_room");
    previewRoom->setPosition(static_cast<float>(IntOf(sceneNode, "offsetX")),
                             static_cast<float>(IntOf(sceneNode, "offsetY")));
    previewRoom->setCenter(0.0f, 0.0f);
    previewRoom->setScale(sceneNode->HasProperty("scale")
                              ? TessalyExtensions::ParseFloat(sceneNode->GetProperty("scale"))
                              : 1.0f);
    previewRoom->ShowRoomOf(player);

    // Made after the mask, so that the bubble frames the room.
    if (XMLData *bubble = layout->GetChildWithProperty("sprite", "name", "SPR_THOUGHTBUBBLE"))
        GuiFactory::Create(bubble, previewContainer, nullptr);
}

void ViewBuildingMall::UpdatePreviewVisibility() {
    if (!previewContainer) return;
    const bool cartHolds = categoriesPanel && categoriesPanel->cart && !categoriesPanel->cart->GetItems().empty();
    const bool shown = IsRoomStore(currentStoreId) && storePanel && storePanel == categoriesPanel && cartHolds;
    previewContainer->setVisible(shown, false);
}

void ViewBuildingMall::OnCategorySelect(EEvent *) {
    if (!IsRoomStore(currentStoreId) || !previewContainer) return;
    previewContainer->setVisible(true, false);
}

void ViewBuildingMall::OnRoomAddItem(EEvent *event) {
    auto *added = dynamic_cast<EEventIntItem *>(event);
    if (!added || !IsRoomStore(currentStoreId)) return;
    const Item item = added->GetItem();
    Datum *record = g_database ? g_database->GetDatum(item.id) : nullptr;
    if (!previewRoom) {
        DebugPrint(kChannelError, "ViewBuildingMall::OnRoomAddItem(%s) no preview room\n", item.id.c_str());
        previewItem = nullptr;
        previewUnderlay = nullptr;
        previewIsWall = false;
        return;
    }
    previewItem = previewRoom->ShowItem(added->GetInt(), false, true, item);
    const int32_t type = record ? record->type : 0;
    previewUnderlay = type == DATUM_TYPE_WALLUNIT ? previewRoom->underlay : nullptr;
    previewIsWall = type == DATUM_TYPE_WALL;
    if (previewContainer) previewContainer->setVisible(true, false);
}

void ViewBuildingMall::OnRoomRemoveItem(EEvent *event) {
    auto *removed = dynamic_cast<EEventInt *>(event);
    if (removed && IsRoomStore(currentStoreId)) {
        if (previewRoom)
            previewRoom->RestoreItemReplacedByRemovedItem(removed->GetInt());
        else
            DebugPrint(kChannelError, "ViewBuildingMall::OnRoomRemoveItem(%i) no preview room\n", removed->GetInt());
    }
    UpdatePreviewVisibility();
}

void ViewBuildingMall::OnNeedsKeyId(EEvent *event) {
    auto *asking = dynamic_cast<EEventElement *>(event);
    auto *card = asking ? dynamic_cast<GuiItemButton *>(asking->GetElement()) : nullptr;
    if (!card) return;
    // Without a piece in the preview the card stands for no owned item yet:
    // the checkout files the item itself.
    card->key = previewItem ? previewItem->key : Character::kNoKey;
}

void ViewBuildingMall::OnItemColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventStringRGB4 *>(event);
    if (!change || !IsRoomStore(currentStoreId)) return;
    const RGB4 colours = change->GetColors();
    if (previewItem) {
        previewItem->SetColors(colours);
        // Only an item the player owns is recoloured: the place may hold a
        // key that has left the player's items since.
        Item *owned = player ? player->GetItemPtrWithKey(previewItem->key) : nullptr;
        if (owned) owned->colors = colours;
    }
    if (previewUnderlay) previewUnderlay->SetColors(colours);
}

void ViewBuildingMall::onItemColorCancel(EEvent *) {
    if (!IsRoomStore(currentStoreId)) return;
    if (!previewRoom) {
        DebugPrint(kChannelError, "ViewBuildingMall::onItemColorCancel() no preview room\n");
    } else if (previewIsWall) {
        previewRoom->SetWallColors(savedWallColors);
    } else if (previewItem) {
        previewRoom->RestoreItemReplacedByRemovedItem(previewItem->key);
    }
    previewIsWall = false;
}

void ViewBuildingMall::OnWallColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventRGB4 *>(event);
    if (!change) return;
    if (!previewRoom) {
        DebugPrint(kChannelError, "ViewBuildingMall::OnWallColorChange() no preview room\n");
        return;
    }
    RGB4 colours;
    change->GetColors(colours);
    previewRoom->SetWallColors(colours);
}

void ViewBuildingMall::OnWallColorBought(EEvent *event) {
    auto *bought = dynamic_cast<EEventRGB4 *>(event);
    if (!bought || !player) return;
    bought->GetColors(player->walls);
}

void ViewBuildingMall::OnCartItemAddedToPlayer(EEvent *event) {
    auto *added = dynamic_cast<EEventInt *>(event);
    if (!added || !player) return;
    const int32_t key = added->GetInt();
    if (IsRoomStore(currentStoreId)) {
        if (previewRoom) {
            const int32_t displaced = previewRoom->TakeTemporaryItem(key);
            // The new piece takes the displaced one's place; that item stays owned.
            if (displaced != Character::kNoKey) player->RemoveItemFromRoom(displaced);
        } else {
            DebugPrint(kChannelError, "ViewBuildingMall::OnCartItemAddedToPlayer(%i) no preview room\n", key);
        }
        player->AddItemToRoom(key);
        player->OnItemAcquiredWithKey(key);
    } else if (currentStoreId == "bldg_pets") {
        player->AddItemToRoom(key);
        if (previewRoom) {
            const Item pet = player->GetItemWithKey(key);
            int32_t displaced = Character::kNoKey;
            previewRoom->ShowItem(key, false, false, pet, &displaced);
            // Neither is a trial piece any more: both stay with the player.
            if (displaced != Character::kNoKey) previewRoom->TakeTemporaryItem(displaced);
            previewRoom->TakeTemporaryItem(key);
        } else {
            DebugPrint(kChannelError, "ViewBuildingMall::OnCartItemAddedToPlayer(%i) no preview room\n", key);
        }
        player->OnItemAcquiredWithKey(key);
    }
}

void ViewBuildingMall::OnRegenerateRoomContents(EEvent *) {
    // A companion's checkout bought nothing for the player's room; the
    // preview's trial pieces must not enter the player's list.
    if (!player || (buyer && buyer != static_cast<Character *>(player))) return;
    if (!previewRoom) {
        DebugPrint(kChannelError, "ViewBuildingMall::OnRegenerateRoomContents() no preview room\n");
        return;
    }
    std::vector<int32_t> keys;
    previewRoom->GetShownItemKeys(keys);
    for (int32_t key : keys) {
        player->RemoveItemFromRoom(key);
        player->AddItemToRoom(key);
    }
}

// [SECTION] Destruction

void ViewBuildingMall::ReleaseContent() {
    if (currentPanel && currentPanel == colorPanel)
        EventHandler::TriggerEvents(new EEvent("EVENT_COLOR_INTERFACE_CLOSED"));
    EventHandler::RemoveEventsRelatedTo(this);
    if (maskGraphic) Draw::ReleaseImage(maskGraphic);
    maskGraphic = nullptr;
    roomMask = nullptr;
    previewRoom = nullptr;
    previewContainer = nullptr;
    mallPanel = nullptr;
}
