#include "game/ui/panels/InterfaceSpa.h"

#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/widgets/GuiItem.h"

namespace {

struct Treatment {
    const char *button;
    const char *record;
    const char *category;
};

constexpr Treatment kTreatments[] = {
    {"BTN_HAIR", "SPAHAIR", "CATEGORY_SPAHAIR"},
    {"BTN_EYES", "SPAEYES", "CATEGORY_SPAEYES"},
    {"BTN_LIPS", "SPALIPS", "CATEGORY_SPALIPS"},
    {"BTN_SKIN", "SPASKIN", "CATEGORY_SPASKIN"},
};

// The avatar colour a treatment changes: skin 0, hair 1, eyes 2, lips 3;
// -1 for none.
int32_t ColourSlot(const std::string &treatmentId) {
    if (treatmentId == "SPASKIN") return 0;
    if (treatmentId == "SPAHAIR") return 1;
    if (treatmentId == "SPAEYES") return 2;
    if (treatmentId == "SPALIPS") return 3;
    return -1;
}

} // namespace

InterfaceSpa::InterfaceSpa(KUIElement *parentElement) : Interface(parentElement, "bldg_spa", "spaSelect") {
    init();
}

InterfaceSpa::~InterfaceSpa() {
    EventHandler::RemoveEventsRelatedTo(this);
    selectedId.clear();
}

void InterfaceSpa::init() {
    for (const Treatment &treatment : kTreatments)
        SetupCategoryButton(dynamic_cast<GuiButton *>(element("main", treatment.button)), treatment.record,
                            treatment.category);

    if (VisitBuyer() && VisitBuyer()->male) {
        KUIElement *hair = element("main", "BTN_HAIR");
        KUIElement *eyes = element("main", "BTN_EYES");
        KUIElement *lips = element("main", "BTN_LIPS");
        KUIElement *skin = element("main", "BTN_SKIN");
        if (hair) hair->setPosition(hair->getX(), hair->getY() + kMaleShift);
        if (eyes) eyes->setPosition(eyes->getX(), eyes->getY() + kMaleShift);
        if (skin && lips) skin->setPosition(lips->getX(), lips->getY() + kMaleShift);
        if (lips) lips->setVisible(false, false);
    }

    EventHandler::appendMemberCallback("EVENT_SPA_SELECT", this, &InterfaceSpa::onSpaSelect);
    EventHandler::appendMemberCallback("EVENT_COLOR_CHANGE", this, &InterfaceSpa::onColorChange);
    EventHandler::appendMemberCallback("EVENT_ACCEPT_COLOR_FOR_ITEM", this, &InterfaceSpa::onAcceptColorForItem);
}

void InterfaceSpa::SetupCategoryButton(GuiButton *button, const std::string &treatmentId,
                                       const std::string &categoryId) {
    if (!button) return;
    button->SetClickEvent(new EEventString("EVENT_SPA_SELECT", treatmentId));
    if (auto *icon = dynamic_cast<GuiItem *>(button->GetElement("ITEM_ICON"))) {
        icon->SetItemSprite(categoryId);
        icon->AlignSprites(kIconSize);
    }
    Datum *record = database ? database->GetDatum(treatmentId) : nullptr;
    const std::string recordName = record ? record->GetName() : std::string();
    const int32_t price = -SaleManager::getSalePrice(record);
    if (auto *text = dynamic_cast<GuiText *>(button->GetElement("TXT_NAME"))) text->SetStringValues(recordName, "", "");
    if (auto *text = dynamic_cast<GuiText *>(button->GetElement("TXT_DESCRIPTION")))
        text->SetStringValues(record ? record->GetDescription() : std::string(), "", "");
    if (auto *text = dynamic_cast<GuiText *>(button->GetElement("TXT_COST"))) text->SetStringValues(price, 0, 0);
    if (auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"))) {
        NotificationText tipText("TIP_ITEM_WITH_HAPPY", treatmentId);
        tipText.values = {recordName, std::to_string(price), std::to_string(record ? record->happiness : 0)};
        tip->AddTooltip(button, tipText);
    }
}

void InterfaceSpa::onSpaSelect(EEvent *event) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    const std::string treatmentId = static_cast<EEventString *>(event)->GetString();
    Datum *record = database ? database->GetDatum(treatmentId) : nullptr;
    const float cost = -float(SaleManager::getSalePrice(record));
    if (cost <= player->GetMoney("onhand")) {
        selectedId = treatmentId;
        EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", selectedId));
        EventHandler::TriggerEvents(new EEventString("EVENT_MALL_COLORIZE", buildingId));
        return;
    }
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE",
                                                player->CanAfford(-cost) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY"
                                                                         : "COST_TOO_HIGH_BODY",
                                                ""));
}

void InterfaceSpa::onColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventStringRGB4 *>(event);
    if (!change || change->GetString() != buildingId) return;
    GuiAvatar *avatar = PlayerAvatar();
    const int32_t slot = ColourSlot(selectedId);
    if (!avatar || slot < 0) return;
    const RGB picked = change->GetColors().rgb[0];
    if (slot == 0) {
        avatar->SetSkinColor(picked);
        return;
    }
    RGB4 colours = avatar->GetColors();
    colours.rgb[slot] = picked;
    avatar->SetColors(colours);
}

void InterfaceSpa::onAcceptColorForItem(EEvent *event) {
    GuiAvatar *avatar = PlayerAvatar();
    if (VisitBuyer() && avatar) VisitBuyer()->skin = avatar->GetColors();
    auto *accepted = dynamic_cast<EEventString *>(event);
    if (!accepted || accepted->GetString() != buildingId || !VisitBuyer() || !player) return;

    Datum *record = database ? database->GetDatum(selectedId) : nullptr;
    if (VisitBuyer() == static_cast<Character *>(player)) {
        player->BuySpaTreatment(selectedId);
    } else {
        // The player pays for the companion's treatment, once, at the price
        // that was tested and shown.
        VisitBuyer()->BuySpaTreatment(selectedId, false);
        if (record) {
            player->AdjustMoney("onhand", float(SaleManager::getSalePrice(record)), false);
            player->AdjustTrait("energy", float(record->energy), true);
            player->visitScore -= record->money;
        }
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
}
