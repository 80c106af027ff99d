#include "game/ui/panels/InterfaceBank.h"

#include <cstdio>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiItem.h"

namespace {

// Two decimals, as the interest text shows the rate.
std::string TwoDecimals(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", double(value));
    return text;
}

} // namespace

InterfaceBank::InterfaceBank(KUIElement *parentElement) : Interface(parentElement, "bldg_bank", "bank") {
    init();
}

InterfaceBank::~InterfaceBank() = default;

void InterfaceBank::init() {
    if (auto *interest = dynamic_cast<GuiText *>(element("main", "TXT_INTEREST"))) {
        const float rate = g_bankManager ? g_bankManager->interest : 0.0f;
        interest->SetStringValues(TwoDecimals(rate), TwoDecimals(0.0f), TwoDecimals(0.0f));
    }
    Refresh();
    const char *const buttons[][2] = {{"BTN_DEPOSIT", "ICON_BANK_DEPOSIT"},
                                      {"BTN_WITHDRAW", "ICON_BANK_WITHDRAW"},
                                      {"BTN_INVEST", "ICON_BANK_INVEST"}};
    for (const auto &row : buttons) {
        auto *button = dynamic_cast<GuiButton *>(element("main", row[0]));
        auto *icon = button ? dynamic_cast<GuiItem *>(button->GetElement("ITEM_ICON")) : nullptr;
        if (icon) icon->SetItemSprite(row[1]);
    }
    EventHandler::appendMemberCallback("EVENT_BANK_AMOUNT_CHOSEN_WITHDRAW", this,
                                       &InterfaceBank::OnWithdrawChosen);
    EventHandler::appendMemberCallback("EVENT_BANK_AMOUNT_CHOSEN_DEPOSIT", this,
                                       &InterfaceBank::OnDepositChosen);
}

void InterfaceBank::Refresh() {
    auto *balance = dynamic_cast<GuiText *>(element("main", "TXT_BALANCE"));
    if (!balance || !player) return;
    // Money is shown in whole units like every other amount on screen.
    const int32_t whole = TessalyExtensions::TruncateToInt32(double(player->GetMoney("inbank")));
    balance->SetStringValues(FormatWithThousandsSeparator(whole), "", "");
}

void InterfaceBank::OnDepositChosen(EEvent *event) {
    Move(event, "onhand", "inbank");
}

void InterfaceBank::OnWithdrawChosen(EEvent *event) {
    Move(event, "inbank", "onhand");
}

void InterfaceBank::Move(EEvent *event, const char *from, const char *to) {
    auto *chosen = dynamic_cast<EEventStringFloat *>(event);
    const float amount = chosen ? chosen->value : 0.0f;
    if (amount > 0.0f && player) {
        // Only cash shows a fly-away; the bank side moves silently.
        const std::string source = from;
        player->AdjustMoneyWithStats(from, -amount, source == "onhand", false);
        player->AdjustMoneyWithStats(to, amount, source != "onhand", false);
        Refresh();
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
}
