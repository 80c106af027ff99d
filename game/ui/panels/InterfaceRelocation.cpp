#include "game/ui/panels/InterfaceRelocation.h"

#include <vector>

#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/GuiText.h"

namespace {

void ShowElement(KUIElement *element, bool on) {
    if (element) element->setVisible(on, false);
}

const char *RentRecordOf(const std::string &home) {
    if (home == "bldg_house") return "LIVE_RENT_HOUSE";
    if (home == "bldg_condo") return "LIVE_RENT_CONDO";
    return "LIVE_RENT_APARTMENT";
}

const char *PriceRecordOf(const std::string &home) {
    return home == "bldg_house" ? "LIVE_BUY_HOUSE" : "LIVE_BUY_CONDO";
}

// Amounts are shown positive, with digit groups.
std::string Amount(int32_t moneyChange) {
    return FormatWithThousandsSeparator(moneyChange < 0 ? -moneyChange : moneyChange);
}

} // namespace

InterfaceRelocation::InterfaceRelocation(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "relocation") {
    Refresh();
}

InterfaceRelocation::~InterfaceRelocation() = default;

void InterfaceRelocation::Refresh() {
    if (!player) return;
    // The record's display name and its cost made positive; a missing
    // record shows an empty name and 0.
    auto offer = [this](const char *recordId) {
        Datum *record = database ? database->GetDatum(recordId) : nullptr;
        return std::vector<std::string>{record ? record->GetName() : std::string(),
                                        Amount(record ? record->money : 0)};
    };
    const std::string home = player->GetHome();
    const bool here = buildingId == home;
    const bool renting = player->renting;

    if (auto *current = dynamic_cast<GuiText *>(element("main", "CURRENT"))) {
        if (renting) {
            current->SetStringID("HOME_RENTING_STATUS", offer(RentRecordOf(home)));
        } else {
            std::vector<std::string> values = offer(PriceRecordOf(home));
            Datum *record = database ? database->GetDatum(PriceRecordOf(home)) : nullptr;
            const int32_t price = record ? (record->money < 0 ? -record->money : record->money) : 0;
            // The product is taken in single precision before truncation.
            const float worth = static_cast<float>(price) * kOwnedShare;
            values[1] = FormatWithThousandsSeparator(TessalyExtensions::TruncateToInt32(worth));
            current->SetStringID("HOME_OWNING_STATUS", values);
        }
    }

    ShowElement(element("main", "back_cancel"), here);

    auto *rentText = dynamic_cast<GuiText *>(element("main", "OPTION_RENT"));
    KUIElement *rentButton = element("main", "BTN_RENT");
    std::vector<std::string> rent = offer(RentRecordOf(buildingId));
    if (here && renting) {
        ShowElement(rentText, false);
        ShowElement(rentButton, false);
    } else {
        if (here) rent.push_back(Amount(player->GetHomeResaleValue()));
        ShowElement(rentButton, true);
        ShowElement(rentText, true);
        if (rentText) rentText->SetStringID(here ? "HOME_RENTING_AGAIN_CHOICE" : "HOME_RENTING_CHOICE", rent);
    }

    auto *buyText = dynamic_cast<GuiText *>(element("main", "OPTION_BUY"));
    KUIElement *buyButton = element("main", "BTN_BUY");
    if (buildingId == "bldg_apartment") {
        ShowElement(buyButton, false);
        ShowElement(buyText, false);
        return;
    }
    ShowElement(buyButton, true);
    ShowElement(buyText, true);
    if (here && !renting) {
        ShowElement(buyText, false);
        ShowElement(buyButton, false);
        return;
    }
    if (buyText) buyText->SetStringID("HOME_BUYING_CHOICE", offer(PriceRecordOf(buildingId)));
}
