#include "game/ui/panels/InterfaceWardrobe.h"

#include <cstdio>

#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ShopCards.h"

namespace {

constexpr const char *kMark = "selected";
constexpr const char *kShirtGrid = "WARDROBE_GRID_SHIRT";
constexpr const char *kPantsGrid = "WARDROBE_GRID_PANTS";
constexpr const char *kShoesGrid = "WARDROBE_GRID_SHOES";
constexpr const char *kLoadPreset = "BTN_LOAD_PRESET_%i";
constexpr const char *kSavePreset = "BTN_SAVE_PRESET_%i";
constexpr int32_t kLoad = 0;
constexpr int32_t kSave = 1;

void ShowMark(GuiItemButton *card, bool shown) {
    if (!card) return;
    if (KUIElement *mark = card->GetElement(kMark)) mark->setVisible(shown, false);
}

GuiAvatar *SidebarAvatar() {
    return g_sidebar ? g_sidebar->GetAvatar() : nullptr;
}

} // namespace

InterfaceWardrobe::InterfaceWardrobe(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "wardrobe") {
    Init();
}

InterfaceWardrobe::~InterfaceWardrobe() {
    ForgetParts();
}

void InterfaceWardrobe::ForgetParts() {
    outfits = nullptr;
    ownedShirts = nullptr;
    ownedPants = nullptr;
    ownedShoes = nullptr;
    shirtCard = nullptr;
    shoesCard = nullptr;
    pantsCard = nullptr;
}

void InterfaceWardrobe::Init() {
    ForgetParts();
    EventHandler::appendMemberCallback("EVENT_WARDROBE_PANTS_SELECT", this,
                                       &InterfaceWardrobe::OnPantsSelect);
    EventHandler::appendMemberCallback("EVENT_WARDROBE_SHIRT_SELECT", this,
                                       &InterfaceWardrobe::OnShirtSelect);
    EventHandler::appendMemberCallback("EVENT_WARDROBE_SHOES_SELECT", this,
                                       &InterfaceWardrobe::OnShoesSelect);
    presetsReady = false;
    CollectOwnedGarments();
    BuildGrids();
    outfits = player ? &player->outfits : nullptr;
    SetUpPresets();
}

void InterfaceWardrobe::CollectOwnedGarments() {
    if (player) {
        const bool male = player->male;
        auto ownedOf = [this](int32_t type) -> OwnedGarments * {
            auto found = player->itemsByType.find(type);
            return found != player->itemsByType.end() ? &found->second : nullptr;
        };
        ownedShirts = ownedOf(male ? DATUM_TYPE_MSHIRT : DATUM_TYPE_FSHIRT);
        ownedPants = ownedOf(male ? DATUM_TYPE_MPANTS : DATUM_TYPE_FPANTS);
        ownedShoes = ownedOf(male ? DATUM_TYPE_MSHOES : DATUM_TYPE_FSHOES);
    }
    CopyWornGarments();
}

void InterfaceWardrobe::CopyWornGarments() {
    if (player) {
        selectedPants = player->GetPants();
        selectedShirt = player->GetShirt();
        selectedShoes = player->GetShoes();
    }
    Wear();
}

void InterfaceWardrobe::BuildGrids() {
    BuildGrid("SCROLLBOX_PANTS", kPantsGrid, "EVENT_WARDROBE_PANTS_SELECT", ownedPants);
    BuildGrid("SCROLLBOX_SHIRTS", kShirtGrid, "EVENT_WARDROBE_SHIRT_SELECT", ownedShirts);
    BuildGrid("SCROLLBOX_SHOES", kShoesGrid, "EVENT_WARDROBE_SHOES_SELECT", ownedShoes);
}

bool InterfaceWardrobe::HasCard(const Item &garment) {
    Datum *record = database ? database->GetDatum(garment.id) : nullptr;
    auto *clothing = dynamic_cast<DatumClothing *>(record);
    return clothing && database->GetDatum(clothing->buildingID);
}

void InterfaceWardrobe::BuildGrid(const std::string &scrollboxName, const std::string &gridName,
                                  const std::string &selectEvent, OwnedGarments *owned) {
    auto *box = dynamic_cast<GuiScrollbox *>(element("main", scrollboxName));
    auto *grid = dynamic_cast<GuiGridArea *>(element("main", gridName));
    if (box) {
        box->content = grid;
        if (grid) box->ScrollToTop();
    }
    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    if (!owned || !grid || !cardTemplate || !database) return;
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    const bool male = player && player->male;
    for (const auto &[key, garment] : *owned) {
        if (!HasCard(garment)) continue;
        Datum *record = database->GetDatum(garment.id);
        Datum *typeRecord = database->GetDatum(static_cast<DatumClothing *>(record)->buildingID);
        auto *card = new GuiItemButton(box ? static_cast<KUIElement *>(box) : grid, cardTemplate);
        auto *figure = dynamic_cast<GuiAvatar *>(card->GetElement("AVATAR_PLAYERPARTS"));
        DressAvatarPreview(figure, male, record, garment.colors);
        card->SetItemTexts(garment);
        card->SetClickEvent(new EEventElement(selectEvent, card));
        ShowMark(card, false);
        if (figure) {
            switch (record->type) {
            case DATUM_TYPE_FPANTS:
            case DATUM_TYPE_MPANTS:
                figure->SetPants(garment);
                break;
            case DATUM_TYPE_FSHOES:
            case DATUM_TYPE_MSHOES:
                figure->SetShoes(garment);
                break;
            case DATUM_TYPE_FSHIRT:
            case DATUM_TYPE_MSHIRT:
                figure->SetShirt(garment);
                break;
            default:
                break;
            }
        }
        grid->AddItem(card);
        grid->UpdateLayout();
        if (tip) {
            NotificationText text("TIP_ITEM_WARDROBE", garment.id);
            text.values = {record->GetName(), "", typeRecord->GetName()};
            tip->AddTooltip(card, text);
        }
    }
}

void InterfaceWardrobe::ShowWorn(const char *textName, const Item &item) {
    auto *text = dynamic_cast<GuiText *>(element("main", textName));
    Datum *record = database ? database->GetDatum(item.id) : nullptr;
    if (text) text->SetStringValues(record ? record->GetName() : std::string(), "", "");
}

void InterfaceWardrobe::Wear() {
    GuiAvatar *portrait = SidebarAvatar();
    if (!selectedPants.id.empty()) {
        if (player) player->SetPants(selectedPants);
        ShowWorn("TXT_CURRENTPANTS", selectedPants);
        if (portrait) portrait->SetPants(selectedPants);
    }
    if (!selectedShirt.id.empty()) {
        if (player) player->SetShirt(selectedShirt);
        ShowWorn("TXT_CURRENTSHIRT", selectedShirt);
        if (portrait) portrait->SetShirt(selectedShirt);
    }
    if (!selectedShoes.id.empty()) {
        if (player) player->SetShoes(selectedShoes);
        ShowWorn("TXT_CURRENTSHOES", selectedShoes);
        if (portrait) portrait->SetShoes(selectedShoes);
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_OUTFIT_CHANGED"));
}

// [SECTION] Marks

void InterfaceWardrobe::MarkCard(GuiItemButton *&marked, GuiItemButton *card) {
    ShowMark(marked, false);
    marked = card;
    ShowMark(marked, true);
}

void InterfaceWardrobe::MarkCardAt(GuiItemButton *&marked, const char *gridName, int32_t index) {
    auto *grid = dynamic_cast<GuiGridArea *>(element("main", gridName));
    if (!grid || index < 0 || index >= static_cast<int32_t>(grid->GetItems().size())) return;
    auto *card = dynamic_cast<GuiItemButton *>(grid->GetItems()[static_cast<size_t>(index)]);
    if (card) MarkCard(marked, card);
}

void InterfaceWardrobe::MarkShirtCard(GuiItemButton *card) {
    MarkCard(shirtCard, card);
}
void InterfaceWardrobe::MarkPantsCard(GuiItemButton *card) {
    MarkCard(pantsCard, card);
}
void InterfaceWardrobe::MarkShoesCard(GuiItemButton *card) {
    MarkCard(shoesCard, card);
}
void InterfaceWardrobe::MarkShirtCardAt(int32_t index) {
    MarkCardAt(shirtCard, kShirtGrid, index);
}
void InterfaceWardrobe::MarkPantsCardAt(int32_t index) {
    MarkCardAt(pantsCard, kPantsGrid, index);
}
void InterfaceWardrobe::MarkShoesCardAt(int32_t index) {
    MarkCardAt(shoesCard, kShoesGrid, index);
}

int32_t InterfaceWardrobe::FindCardIndex(OwnedGarments *owned, const Item &item) {
    if (!owned) return -1;
    int32_t index = 0;
    int32_t cards = 0;
    bool found = false;
    for (const auto &[key, garment] : *owned) {
        if (!HasCard(garment)) continue;
        ++cards;
        if (found) continue;
        if (garment == item)
            found = true;
        else
            ++index;
    }
    if (cards == 0) return -1;
    return found ? index : 0;
}

void InterfaceWardrobe::ScrollTo(int32_t index, const std::string &scrollboxName) {
    if (auto *box = dynamic_cast<GuiScrollbox *>(element("main", scrollboxName)))
        box->SetScrollPosition(index);
}

// [SECTION] Presets

GuiButton *InterfaceWardrobe::PresetButton(const char *format, int32_t index) {
    char buttonName[64];
    std::snprintf(buttonName, sizeof(buttonName), format, static_cast<int>(index));
    return dynamic_cast<GuiButton *>(element(std::string(buttonName)));
}

void InterfaceWardrobe::SetUpPresets() {
    for (int32_t i = 0; i < kPresetCount; ++i) {
        if (GuiButton *load = PresetButton(kLoadPreset, i))
            load->SetClickEvent(new EEventWardrobePresetUI("EVENT_WARDROBE_PRESET_CLICK", i, kLoad));
        if (GuiButton *save = PresetButton(kSavePreset, i))
            save->SetClickEvent(new EEventWardrobePresetUI("EVENT_WARDROBE_PRESET_CLICK", i, kSave));
        ShowPreset(i);
    }
    presetsReady = true;
    EventHandler::appendMemberCallback("EVENT_WARDROBE_PRESET_CLICK", this,
                                       &InterfaceWardrobe::OnPresetClick);
}

void InterfaceWardrobe::ShowPreset(int32_t index) {
    if (!outfits || index < 0 || index >= static_cast<int32_t>(outfits->size())) return;
    GuiButton *load = PresetButton(kLoadPreset, index);
    auto *figure = load ? dynamic_cast<GuiAvatar *>(load->GetElement("AVATAR")) : nullptr;
    if (!figure) return;
    if (!presetsReady && player) figure->SetFromCharacter(*player, true);
    const Outfit &outfit = (*outfits)[static_cast<size_t>(index)];
    figure->SetPants(outfit.pants);
    figure->SetShirt(outfit.shirt);
    figure->SetShoes(outfit.shoes);
}

void InterfaceWardrobe::LoadPreset(int32_t index) {
    if (!outfits || index < 0 || index >= static_cast<int32_t>(outfits->size())) return;
    const Outfit &outfit = (*outfits)[static_cast<size_t>(index)];
    selectedShirt = outfit.shirt;
    selectedPants = outfit.pants;
    selectedShoes = outfit.shoes;
    GuiNotification::Notify("NOTIFY_WARDROBE_OUTFIT_LOADED", index + 1, 0, 0);
}

void InterfaceWardrobe::SavePreset(int32_t index) {
    if (!outfits || index < 0 || index >= static_cast<int32_t>(outfits->size())) return;
    (*outfits)[static_cast<size_t>(index)] = Outfit(selectedShirt, selectedPants, selectedShoes);
    ShowPreset(index);
    GuiNotification::Notify("NOTIFY_WARDROBE_OUTFIT_SAVED", index + 1, 0, 0);
}

// [SECTION] Listeners

namespace {
// The garment card a select event carries, or null.
GuiItemButton *ClickedCard(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElement *>(event);
    return clicked ? dynamic_cast<GuiItemButton *>(clicked->GetElement()) : nullptr;
}
} // namespace

void InterfaceWardrobe::SelectGarment(EEvent *event, Item &selected, GuiItemButton *&marked) {
    GuiItemButton *card = ClickedCard(event);
    if (!card) return;
    selected = card->GetItemRecord();
    MarkCard(marked, card);
    Wear();
}

void InterfaceWardrobe::OnShirtSelect(EEvent *event) {
    SelectGarment(event, selectedShirt, shirtCard);
}

void InterfaceWardrobe::OnPantsSelect(EEvent *event) {
    SelectGarment(event, selectedPants, pantsCard);
}

void InterfaceWardrobe::OnShoesSelect(EEvent *event) {
    SelectGarment(event, selectedShoes, shoesCard);
}

void InterfaceWardrobe::OnPresetClick(EEvent *event) {
    auto *click = dynamic_cast<EEventWardrobePresetUI *>(event);
    if (!click) return;
    const int32_t index = click->value0;
    const bool complete = FindCardIndex(ownedPants, selectedPants) != -1 &&
                          FindCardIndex(ownedShirts, selectedShirt) != -1 &&
                          FindCardIndex(ownedShoes, selectedShoes) != -1;
    if (click->value1 == kLoad) {
        if (!complete) {
            GuiNotification::Notify("NOTIFY_WARDROBE_OUTFIT_NOT_FOUND");
            return;
        }
        LoadPreset(index);
        Wear();
        const int32_t pants = FindCardIndex(ownedPants, selectedPants);
        const int32_t shirt = FindCardIndex(ownedShirts, selectedShirt);
        const int32_t shoes = FindCardIndex(ownedShoes, selectedShoes);
        ScrollTo(pants, "SCROLLBOX_PANTS");
        ScrollTo(shirt, "SCROLLBOX_SHIRTS");
        ScrollTo(shoes, "SCROLLBOX_SHOES");
        MarkPantsCardAt(pants);
        MarkShirtCardAt(shirt);
        MarkShoesCardAt(shoes);
    } else if (click->value1 == kSave) {
        if (complete)
            SavePreset(index);
        else
            EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD",
                                                        "WARDROBE_ERROR_INCOMPLETE_OUTFIT_TITLE",
                                                        "WARDROBE_ERROR_INCOMPLETE_OUTFIT", ""));
    }
}
