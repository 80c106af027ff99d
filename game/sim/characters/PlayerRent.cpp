// Player: paying the rent from the rent popup.
#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

namespace {
// The day on which the new week's rent has just become unpaid.
constexpr int32_t kRentDueDay = 7;
} // namespace

void Player::OnPayRent(EEvent *) {
    PayRent();
}

void Player::PayRent() {
    // A money change: negative for what is to be paid.
    float amount = static_cast<float>(GetRent());
    if (overdueRentAmount > 0) {
        // On the due day the new week's rent comes on top.
        amount = rentDay == kRentDueDay
                     ? -(static_cast<float>(overdueRentAmount) - static_cast<float>(GetRent()))
                     : -static_cast<float>(overdueRentAmount);
    }

    if (GetMoney("onhand") < -amount) {
        const char *bodyID = CanAfford(amount) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", bodyID, ""));
        EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
        return;
    }

    AdjustMoney("onhand", amount, true);
    rentPaidThisMonth = true;
    ClearOverdueRent();
    EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", rentDay));
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_CANCEL"));
}
