#include "game/ui/screens/city/ViewBuildingBank.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/KUIText.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTicker.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/InterfaceBank.h"
#include "game/ui/panels/InterfaceInvest.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewAmountSelect.h"

namespace {

// Ticker spacing: from a company's name to its change, and from the change
// to the next company's arrow.
constexpr float kTickerNameToValue = 10.0f;
constexpr float kTickerBetweenShares = 48.0f;

// How many shares the money buys: the quotient truncated toward zero, held
// to the int32 range. The price must be above 0.
int32_t AffordableShares(float money, float price) {
    const double quotient = std::trunc(double(money) / double(price));
    if (!(quotient == quotient)) return 0;
    constexpr double low = double(std::numeric_limits<int32_t>::min());
    constexpr double high = double(std::numeric_limits<int32_t>::max());
    return int32_t(std::clamp(quotient, low, high));
}

void SetLabel(KUIElement *element, const std::string &text) {
    if (auto *label = dynamic_cast<KUIText *>(element)) label->setText(text.c_str());
}

} // namespace

ViewBuildingBank::ViewBuildingBank(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingBank") {
    init();
}

ViewBuildingBank::~ViewBuildingBank() {
    interfaceBank = nullptr;
}

void ViewBuildingBank::init() {
    LoadTemplate("BLDG_BANK");
    interfaceBank = new InterfaceBank(interfacesContainer);
    interfaceInvest = new InterfaceInvest(interfacesContainer);
    SetMainInterface(interfaceBank);
    tabRow->SetMainTabLabel("TAB_VISIT");
    mainTabName = "TAB_VISIT";
    AddWorkShopChoice("");
    BuildTicker();
    initAmbience(buildingId);
    AddListener("EVENT_BANK_INVEST", this, &ViewBuildingBank::onInvest);
    AddListener("EVENT_BANK_DEPOSIT", this, &ViewBuildingBank::onDeposit);
    AddListener("EVENT_BANK_WITHDRAW", this, &ViewBuildingBank::onWithdraw);
    AddListener("EVENT_INVEST_BUY_STOCK", this, &ViewBuildingBank::onBuyStock);
    AddListener("EVENT_INVEST_SELL_STOCK", this, &ViewBuildingBank::onSellStock);
}

void ViewBuildingBank::BuildTicker() {
    auto found = namedElements.find("TICKER_STOCKS");
    auto *ticker = found != namedElements.end() ? dynamic_cast<GuiTicker *>(found->second) : nullptr;
    if (!ticker) {
        DebugPrint(kChannelError, "ViewBuildingBank: no ticker 'TICKER_STOCKS'\n");
        return;
    }
    std::vector<StockTickerEntry> entries;
    if (g_bankManager) {
        for (const auto &[id, investment] : g_bankManager->investments) {
            Datum *record = g_database ? g_database->GetDatum(id) : nullptr;
            if (!record) {
                DebugPrint(kChannelError, "ViewBuildingBank: no record for the investment '%s'\n", id.c_str());
                continue;
            }
            entries.push_back(StockTickerEntry{investment.change, record->GetName()});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const StockTickerEntry &a, const StockTickerEntry &b) { return a.name < b.name; });
    // The width of the row and of its widest symbol.
    float rowWidth = 0.0f, widest = 0.0f;
    const auto addSymbols = [&] {
        for (const StockTickerEntry &entry : entries) {
            const char *symbolTemplate = entry.change > 0   ? "STOCK_UP"
                                         : entry.change < 0 ? "STOCK_DOWN"
                                                            : "STOCK_UNCHANGED";
            GuiTickerSymbol *symbol = ticker->CreateTickerSymbol(symbolTemplate);
            if (!symbol) continue;
            auto *nameText = dynamic_cast<GuiText *>(symbol->GetElement("TXT_NAME"));
            auto *valueText = dynamic_cast<GuiText *>(symbol->GetElement("TXT_VALUE"));
            if (nameText) {
                nameText->SetAutoWidth(true, 0);
                nameText->SetStringValues(entry.name, "", "");
            }
            if (valueText) {
                valueText->SetAutoWidth(true, 0);
                valueText->SetStringValues(entry.change, 0, 0);
            }
            // The change follows its own name closely and the next share
            // starts well clear of it, so each figure reads with its company.
            if (nameText && valueText) {
                const float valueX = nameText->getX() + nameText->getWidth() + kTickerNameToValue;
                valueText->setPosition(valueX, valueText->getY());
                symbol->setSize(valueX + valueText->getWidth() + kTickerBetweenShares, symbol->getHeight());
            }
            rowWidth += symbol->getWidth();
            widest = std::max(widest, symbol->getWidth());
        }
    };
    addSymbols();
    if (scenesContainer && ticker->getParent() == scenesContainer->getParent())
        ticker->moveInFrontOf(scenesContainer);
    // The ticker runs through its window in the room: the window's picture
    // is the mask it is seen through, cut to end short of the panel.
    auto window = namedElements.find("TICKER_WINDOW");
    auto *frame = window != namedElements.end() ? dynamic_cast<GuiSprite *>(window->second) : nullptr;
    if (ticker->RunThroughWindow(frame)) {
        const float windowWidth = ticker->windowWidth;
        // A row only a little longer than the window would come round with
        // a gap at its end, so the shares are listed again until the row
        // outruns the window by its widest symbol.
        if (rowWidth > windowWidth && widest > 0.0f)
            while (rowWidth < windowWidth + widest)
                addSymbols();
    }
    ticker->onDoneAnimating();
}

bool ViewBuildingBank::HasEnergy() {
    if (!player) return false;
    if (!player->IsOutOfEnergy()) return true;
    GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
    return false;
}

void ViewBuildingBank::onInvest(EEvent *) {
    if (!HasEnergy()) return;
    ShowInterface(interfaceInvest, false);
}

void ViewBuildingBank::onDeposit(EEvent *) {
    if (!HasEnergy()) return;
    OpenAmountSelection("deposit_withdraw_selector", FontSystem::GetString("BANK_DEPOSIT_CASH_TITLE"),
                        "BANK_DEPOSIT_AMOUNT_LABEL", player->GetMoney("onhand"), nullptr, 0,
                        "EVENT_BANK_AMOUNT_CHOSEN_DEPOSIT", "");
}

void ViewBuildingBank::onWithdraw(EEvent *) {
    if (!HasEnergy()) return;
    OpenAmountSelection("deposit_withdraw_selector", FontSystem::GetString("BANK_WITHDRAW_CASH_TITLE"),
                        "BANK_WITHDRAW_AMOUNT_LABEL", player->GetMoney("inbank"), nullptr, 0,
                        "EVENT_BANK_AMOUNT_CHOSEN_WITHDRAW", "");
}

void ViewBuildingBank::onBuyStock(EEvent *event) {
    if (!HasEnergy()) return;
    auto *chosen = dynamic_cast<EEventString *>(event);
    if (!chosen || !g_bankManager) return;
    const std::string id = chosen->GetString();
    Datum *record = g_database ? g_database->GetDatum(id) : nullptr;
    if (!record) {
        DebugPrint(kChannelError, "ViewBuildingBank: no record for the investment '%s'\n", id.c_str());
        return;
    }
    const float price = float(g_bankManager->getInvestment(id).price);
    // A share that costs nothing (or less) would divide by zero below.
    if (!(price > 0.0f)) {
        DebugPrint(kChannelError, "ViewBuildingBank: the investment '%s' has no price\n", id.c_str());
        return;
    }
    const int32_t affordable = AffordableShares(player->GetMoney("onhand"), price);
    if (affordable > 0) {
        OpenAmountSelection("buy_sell_invest_selector",
                            FontSystem::GetString("BANK_BUY_SHARES_OF_LABEL", {record->GetName()}),
                            "BANK_NUM_STOCKS", float(affordable), "BANK_TOTAL_COST", int32_t(price),
                            "EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK", id);
        return;
    }
    const bool bankWouldPay = AffordableShares(player->GetMoney("total"), price) != 0;
    EventHandler::TriggerEvents(
        new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE",
                        bankWouldPay ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY", ""));
}

void ViewBuildingBank::onSellStock(EEvent *event) {
    if (!HasEnergy()) return;
    auto *chosen = dynamic_cast<EEventString *>(event);
    if (!chosen || !g_bankManager) return;
    const std::string id = chosen->GetString();
    Datum *record = g_database ? g_database->GetDatum(id) : nullptr;
    if (!record) {
        DebugPrint(kChannelError, "ViewBuildingBank: no record for the investment '%s'\n", id.c_str());
        return;
    }
    const int32_t held = player->GetInvestmentShares(id);
    const int32_t price = g_bankManager->getInvestment(id).price;
    if (held > 0) {
        OpenAmountSelection("buy_sell_invest_selector",
                            FontSystem::GetString("BANK_SELL_SHARES_OF_LABEL", {record->GetName()}),
                            "BANK_SELL_NUM_STOCKS", float(held), "BANK_SELL_TOTAL_COST", price,
                            "EVENT_INVEST_AMOUNT_CHOSEN_SELL_STOCK", id);
        return;
    }
    EventHandler::TriggerEvents(
        new EEventPopup("EVENT_POPUP", "STANDARD", "DO_NOT_OWN_TITLE", "DO_NOT_OWN_BODY", ""));
}

void ViewBuildingBank::OpenAmountSelection(const char *selectorTemplate, const std::string &titleText,
                                           const char *labelId, float maximum, const char *totalLabel,
                                           int32_t unitValue, const char *resultEvent,
                                           const std::string &resultText) {
    auto found = localTemplates.find(selectorTemplate);
    XMLData *node = found != localTemplates.end() ? found->second : nullptr;
    if (!node) DebugPrint(kChannelError, "ViewBuildingBank: no selector template '%s'\n", selectorTemplate);
    auto *amountView = new ViewAmountSelect();
    auto *selector = new GuiQuantitySelector(amountView->container, node);
    SetLabel(selector->title, titleText);
    SetLabel(selector->amountLabel, FontSystem::GetString(labelId));
    selector->SetRange(0.0f, maximum);
    if (totalLabel) selector->SetTexts(FontSystem::GetString(totalLabel), unitValue);
    selector->SetResultEvent(new EEventStringFloat(resultEvent, resultText, 0.0f));
    amountView->selector = selector;
    if (View *top = View::GetTopView()) top->AnimateDimmer(kDimmerAlpha, kDimmerMs);
    View::PushView(amountView, false);
}
