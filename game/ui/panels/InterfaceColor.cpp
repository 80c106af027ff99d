#include "game/ui/panels/InterfaceColor.h"

#include <cstdio>
#include <vector>

#include "game/ui/widgets/ApplicationListener.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/sim/characters/Character.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiPalette.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr int32_t kNormal = 1;
constexpr int32_t kSelected = 4;
constexpr int32_t kMaxPage = 4;
// The pages of three and four colours, the avatar creator's, name the part
// each present colour is of under its swatch.
constexpr int32_t kFirstPartNamedPage = 3;
constexpr const char *kAvatarPalettes[4] = {"SPASKIN", "SPAHAIR", "SPAEYES", "SPALIPS"};

std::string Formatted(const char *format, int32_t a) {
    char text[64];
    std::snprintf(text, sizeof(text), format, a);
    return text;
}

std::string Formatted(const char *format, int32_t a, int32_t b) {
    char text[64];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

std::string BasicPage(int32_t page) { return Formatted("BASIC_%i", page); }
std::string CurrentPage(int32_t page) { return Formatted("COMMON_%i", page); }

} // namespace

InterfaceColor::InterfaceColor(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "color") {
    init();
}

InterfaceColor::~InterfaceColor() { itemId.clear(); }

void InterfaceColor::init() {
    currentIndex = 0;
    currentColors = RGB4();
    firstCurrentButton = nullptr;
    if (GuiButton *mode = button("ADVANCED", "BTN_MODE")) mode->SetClickEvent(new EEventInt("EVENT_COLOR_MODE", kBasicMode));
    for (int32_t page = 1; page <= kMaxPage; ++page) {
        if (GuiButton *mode = button(BasicPage(page), "BTN_MODE")) mode->SetClickEvent(new EEventInt("EVENT_COLOR_MODE", 0));
        for (int32_t slot = 0; slot < page; ++slot) {
            GuiButton *current = currentButton(page, slot);
            if (!current) continue;
            current->SetClickEvent(new EEventInt("EVENT_COLOR_CURRENT", slot));
            current->setInteractive(false);
            if (slot == 0) firstCurrentButton = current;
        }
        // An item's colours have no part names; only the avatar creator's
        // pages carry them.
        if (page >= kFirstPartNamedPage)
            for (int32_t slot = 0; slot < page; ++slot)
                SetShown(currentLabel(page, slot), false);
    }
    // Only the car dealer's chooser is a purchase (ShowPurchase).
    SetShown(element("FRAME", "TXT_COST"), false);
    SetShown(element("FRAME", "BTN_BUY"), false);
    ShowColorPage();
    // The chooser opens on its ready-made sets: the gradient of advanced
    // mode, shown with them, lay over their second row.
    SetShown(container("ADVANCED"), false);
    SetShown(container("ADVANCED_BG"), false);
    EventHandler::appendMemberCallback("EVENT_COLOR_MODE", this, &InterfaceColor::onColorMode);
    EventHandler::appendMemberCallback("EVENT_COLOR_PICK", this, &InterfaceColor::onColorPick);
    EventHandler::appendMemberCallback("EVENT_ITEM_CHANGE", this, &InterfaceColor::onItemChange);
    EventHandler::appendMemberCallback("EVENT_PALETTE_PICK", this, &InterfaceColor::onPalettePick);
    EventHandler::appendMemberCallback("EVENT_COLOR_CURRENT", this, &InterfaceColor::onColorCurrent);
    raiseChange(currentColors);
    EventHandler::appendMemberCallback("EVENT_ACCEPT_COLOR", this, &InterfaceColor::onAcceptColor);
    EventHandler::appendMemberCallback("EVENT_COLOR_CANCEL", this, &InterfaceColor::onColorCancel);
    EventHandler::appendMemberCallback("EVENT_COLOR_INTERFACE_CLOSED", this, &InterfaceColor::onInterfaceClosed);
}

GuiButton *InterfaceColor::button(const std::string &containerName, const std::string &widgetName) {
    KUIElement *found = element(containerName, widgetName);
    return found && found->hasClassTag("GuiButton") ? static_cast<GuiButton *>(found) : nullptr;
}

GuiButton *InterfaceColor::pickButton(int32_t pick) {
    return button(BasicPage(numColors), Formatted("BTN_PICK%i", pick));
}

GuiButton *InterfaceColor::currentButton(int32_t page, int32_t slot) {
    return button(CurrentPage(page), Formatted("BTN_CURRENT%i_%i", slot, page));
}

KUIElement *InterfaceColor::currentLabel(int32_t page, int32_t slot) {
    return element(CurrentPage(page), Formatted("LBL_CURRENT%i_%i", slot, page));
}

void InterfaceColor::setLabel(const std::string &text) {
    KUIElement *label = element(CurrentPage(numColors), "LBL_ITEM");
    if (label && label->hasClassTag("GuiText")) static_cast<GuiText *>(label)->SetText(text);
}

void InterfaceColor::raiseChange(RGB4 colours) {
    EventHandler::TriggerEvents(new EEventStringRGB4("EVENT_COLOR_CHANGE", buildingId, colours));
}

void InterfaceColor::SetColors(RGB4 colours) {
    for (int32_t slot = 0; slot < numColors && slot < 4; ++slot)
        SetCurrentSwatch(slot, colours.rgb[slot]);
    SelectPickButton("");
}

void InterfaceColor::ShowPurchase(const std::string &costKey, int32_t cost, const std::string &buttonKey) {
    if (auto *costLine = dynamic_cast<GuiText *>(element("FRAME", "TXT_COST"))) {
        costLine->SetStringID(costKey, std::vector<std::string>{FormatWithThousandsSeparator(cost)});
        SetShown(costLine, true);
    }
    GuiButton *buy = button("FRAME", "BTN_BUY");
    if (!buy) return;
    if (auto *label = dynamic_cast<GuiText *>(buy->GetElement("label"))) label->SetStringID(buttonKey);
    SetShown(buy, true);
    SetShown(element("FRAME", "BTN_ACCEPT"), false);
}

void InterfaceColor::ShowColorPage() {
    for (int32_t page = 1; page <= kMaxPage; ++page) {
        SetShown(container(BasicPage(page)), false);
        SetShown(container(CurrentPage(page)), false);
    }
    SetShown(container(BasicPage(numColors)), true);
    SetShown(container(CurrentPage(numColors)), true);
}

void InterfaceColor::SetPickSwatch(int32_t pick, RGB4 colours) {
    if (pick < 0 || pick >= kPickCount) return;
    pickColors[pick] = colours;
    const std::string pickName = Formatted("BTN_PICK%i", pick);
    if (GuiButton *pickBtn = pickButton(pick))
        pickBtn->SetClickEvent(new EEventStringRGB4("EVENT_COLOR_PICK", pickName, colours));
    KUIElement *swatch = element(BasicPage(numColors), Formatted("SPR_PICK%i_SWATCH", pick));
    if (swatch && swatch->hasClassTag("GuiSpriteColor")) static_cast<GuiSpriteColor *>(swatch)->SetColors(colours, 0);
}

void InterfaceColor::SetCurrentSwatch(int32_t slot, RGB colour) {
    if (slot < 0 || slot >= 4) return;
    KUIElement *swatch = element(CurrentPage(numColors), Formatted("SPR_CURRENT%i_SWATCH_%i", slot, numColors));
    if (swatch && swatch->hasClassTag("GuiSpriteColor")) static_cast<GuiSpriteColor *>(swatch)->SetColor(colour, 0);
    currentColors.rgb[slot] = colour;
}

void InterfaceColor::SelectPickButton(const std::string &pickName) {
    for (int32_t pick = 0; pick < kPickCount; ++pick)
        if (GuiButton *pickBtn = pickButton(pick))
            pickBtn->setState(!pickName.empty() && pickName == Formatted("BTN_PICK%i", pick) ? kSelected : kNormal);
}

void InterfaceColor::SetMode(int32_t mode) {
    KUIElement *hue = element("ADVANCED", "HUE");
    if (mode == kBasicMode) {
        SetShown(container("ADVANCED"), false);
        SetShown(container("ADVANCED_BG"), false);
        ShowColorPage();
        SetShown(hue, false);
        for (int32_t page = 1; page <= kMaxPage; ++page)
            for (int32_t slot = 0; slot < page; ++slot)
                if (GuiButton *current = currentButton(page, slot)) {
                    current->setState(kNormal);
                    current->setInteractive(false);
                }
        if (buildingId.empty()) setLabel(FontSystem::GetString("AVATAR_COLOURS"));
        return;
    }
    for (int32_t page = 1; page <= kMaxPage; ++page)
        SetShown(container(BasicPage(page)), false);
    KUIElement *advanced = container("ADVANCED");
    KUIElement *background = container("ADVANCED_BG");
    SetShown(advanced, true);
    SetShown(background, true);
    if (background) background->sendToBack();
    if (advanced) advanced->bringToFront();
    SetShown(hue, true);
    for (int32_t page = 1; page <= kMaxPage; ++page)
        for (int32_t slot = 0; slot < page; ++slot)
            if (GuiButton *current = currentButton(page, slot)) current->setInteractive(true);
    if (hue) hue->bringToFront();
    // Its click event selects slot 0 before SetMode returns.
    if (firstCurrentButton) firstCurrentButton->click();
}

// [SECTION] Listeners

void InterfaceColor::onColorMode(EEvent *event) {
    auto *mode = dynamic_cast<EEventInt *>(event);
    SetMode(mode ? mode->GetInt() : kBasicMode);
}

void InterfaceColor::onColorPick(EEvent *event) {
    auto *pick = dynamic_cast<EEventStringRGB4 *>(event);
    if (!pick) return;
    const RGB4 set = pick->GetColors();
    for (int32_t slot = 0; slot < numColors && slot < 4; ++slot)
        SetCurrentSwatch(slot, set.rgb[slot]);
    SelectPickButton(pick->GetString());
    raiseChange(currentColors);
}

void InterfaceColor::onItemChange(EEvent *event) {
    SetMode(kBasicMode);
    auto *item = dynamic_cast<EEventString *>(event);
    if (!item) return;
    LoadingIndicator::SetEnabled(false);
    itemId = item->GetString();
    numColors = database ? database->GetNumColors(itemId) : 0;
    if (numColors < 1) numColors = 1;
    if (numColors > kMaxPage) numColors = kMaxPage;
    ShowColorPage();
    Datum *record = database ? database->GetDatum(itemId) : nullptr;
    setLabel(record ? record->GetName() : std::string());
    const RGB4 start = startingColours(record);
    startColors = start;
    for (int32_t slot = 0; slot < numColors; ++slot)
        SetCurrentSwatch(slot, start.rgb[slot]);
    for (int32_t pick = 0; pick < kPickCount; ++pick)
        SetPickSwatch(pick, database ? database->GetPaletteColor(itemId, pick) : RGB4());
    SelectPickButton("BTN_PICK0");
}

RGB4 InterfaceColor::startingColours(const Datum *record) const {
    const RGB4 pickZero = database ? database->GetPaletteColor(itemId, 0) : RGB4();
    if (!record) return pickZero;
    GuiAvatar *avatar = PlayerAvatar();
    switch (record->type) {
    case DATUM_TYPE_SPA: {
        RGB4 start;
        for (int32_t part = 0; part < 4; ++part)
            if (avatar && itemId == kAvatarPalettes[part]) start.rgb[0] = avatar->GetColors().rgb[part];
        return start;
    }
    case DATUM_TYPE_VEHICLE:
        if (VisitBuyer() && VisitBuyer()->GetVehicle().id == itemId) return VisitBuyer()->GetVehicle().colors;
        return pickZero;
    case DATUM_TYPE_FSHIRT:
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHIRT:
    case DATUM_TYPE_MPANTS:
    case DATUM_TYPE_MSHOES: {
        RGB4 start = pickZero;
        if (!avatar) return start;
        // A worn piece still in black has never been coloured.
        for (const Item &worn : {avatar->GetShirtItem(), avatar->GetShoesItem(), avatar->GetPantsItem()})
            if (worn.id == itemId && !(worn.colors.rgb[0] == RGB())) start = worn.colors;
        return start;
    }
    default:
        return pickZero;
    }
}

void InterfaceColor::onPalettePick(EEvent *event) {
    auto *picked = dynamic_cast<EEventRGB *>(event);
    if (!picked) return;
    SetCurrentSwatch(currentIndex, picked->GetColor());
    SelectPickButton("");
    LoadingIndicator::SetEnabled(false);
    raiseChange(currentColors);
}

void InterfaceColor::onColorCurrent(EEvent *event) {
    if (auto *slot = dynamic_cast<EEventInt *>(event)) currentIndex = slot->GetInt();
    if (currentIndex < 0 || currentIndex >= numColors) currentIndex = 0;
    for (int32_t slot = 0; slot < numColors; ++slot) {
        GuiButton *current = currentButton(numColors, slot);
        if (!current) continue;
        if (slot == currentIndex) {
            current->OnRollOut();
            current->setState(kSelected);
        } else {
            current->setState(kNormal);
        }
    }
    KUIElement *hue = element("ADVANCED", "HUE");
    if (hue && hue->hasClassTag("GuiPalette")) {
        // The marker goes to the gradient's nearest colour; the slot keeps
        // its own until the player clicks the gradient.
        const GradientPosition at =
            ApplicationListener::FindNearestGradientColor(currentColors.rgb[currentIndex]);
        static_cast<GuiPalette *>(hue)->MarkColor(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    if (buildingId.empty()) setLabel(FontSystem::GetString(Formatted("AVATAR_CREATOR_PART%i", currentIndex)));
}

void InterfaceColor::onAcceptColor(EEvent *) {
    EventHandler::TriggerEvents(
        new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", buildingId, Item(itemId, currentColors)));
    SetMode(kBasicMode);
    LoadingIndicator::SetEnabled(true);
}

void InterfaceColor::onColorCancel(EEvent *) {
    raiseChange(startColors);
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    EventHandler::TriggerEvents(
        new EEventStringItem("EVENT_CANCEL_COLOR_FOR_ITEM", buildingId, Item(itemId, currentColors)));
    SetMode(kBasicMode);
    LoadingIndicator::SetEnabled(true);
}

void InterfaceColor::onInterfaceClosed(EEvent *) {
    EventHandler::TriggerEvents(
        new EEventStringItem("EVENT_CANCEL_COLOR_FOR_ITEM", buildingId, Item(itemId, currentColors)));
}

void InterfaceColor::SetupForAvatarPart() {
    buildingId.clear();
    currentIndex = 0;
    setLabel(FontSystem::GetString("AVATAR_COLOURS"));
    SelectPickButton("BTN_PICK0");
    RGB4 set;
    for (int32_t pick = 0; pick < kPickCount; ++pick) {
        set = RGB4();
        for (int32_t part = 0; part < 4; ++part)
            set.rgb[part] = database ? database->GetPaletteColor(kAvatarPalettes[part], pick).rgb[0] : RGB();
        SetPickSwatch(pick, set);
    }
    for (int32_t slot = 0; slot < numColors && slot < 4; ++slot) {
        SetCurrentSwatch(slot, set.rgb[slot]);
        auto *tip = new GuiTip(this);
        const NotificationText text(Formatted("AVATAR_CREATOR_PART%i", slot), "");
        tip->SetText(text);
        GuiButton *current = currentButton(numColors, slot);
        if (current) tip->AddTooltip(current, text);
        tip->setSize(80.0f, 40.0f);
        if (current) tip->setPosition(current->getX() + 50.0f, current->getY() - 40.0f);
        SetShown(currentLabel(numColors, slot), true);
    }
}
