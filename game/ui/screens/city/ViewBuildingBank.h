// ViewBuildingBank: the building screen of the bank. A companion never comes
// in here: the player is the buyer. The bank panel is the main panel (tab
// "TAB_VISIT"), the investment panel opens from its invest button, and a
// stock ticker with one symbol per investment runs over the interior (built
// once on arrival, sorted by name byte by byte).
//
// The screen does the first half of every money move: it checks whether the
// move is possible, then opens an amount view (ViewAmountSelect) bounded by
// what the player has, or explains in a popup why not; the panels carry the
// move out when the amount arrives. Out of energy, every handler only posts
// "NOTIFY_TIME_TO_SLEEP". Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class InterfaceBank;
class InterfaceInvest;

// One symbol of the stock ticker while the screen is built.
struct StockTickerEntry {
    int32_t change = 0;
    std::string name;
};

class ViewBuildingBank : public ViewBuilding {
public:
    ViewBuildingBank(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingBank() override;

    void init();

    // "EVENT_BANK_INVEST": the investment panel, back leads to the bank panel.
    void onInvest(EEvent *event);
    // "EVENT_BANK_DEPOSIT" / "EVENT_BANK_WITHDRAW": an amount of up to the
    // cash or the bank balance.
    void onDeposit(EEvent *event);
    void onWithdraw(EEvent *event);
    // "EVENT_INVEST_BUY_STOCK" (EEventString: investment id): up to what the
    // cash pays for, else the cost popup.
    void onBuyStock(EEvent *event);
    // "EVENT_INVEST_SELL_STOCK": up to the holding, else the "do not own"
    // popup.
    void onSellStock(EEvent *event);

    InterfaceBank *interfaceBank = nullptr;
    InterfaceInvest *interfaceInvest = nullptr;

private:
    void BuildTicker();
    // False (after the notification) when the player is out of energy.
    bool HasEnergy();
    // The amount view over the screen: a selector from the named template
    // with the title and label, the range 0..maximum, the total line when
    // totalLabel is given, and the result event.
    void OpenAmountSelection(const char *selectorTemplate, const std::string &titleText, const char *labelId,
                             float maximum, const char *totalLabel, int32_t unitValue,
                             const char *resultEvent, const std::string &resultText);
};
