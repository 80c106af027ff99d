// InterfaceInvest: the bank's investment panel ("bldg_bank", layout
// "invest"): a scrolling list with one line per investment of the city's
// bank (built from the template "TEMPLATE_STOCK_INFO"), sorted by name, share
// price or holding. Once the bank screen has asked how many shares to trade,
// this panel carries out the purchase or sale, refreshes the holdings,
// sorts again and closes the amount view.
//
// The sort direction belongs to the panel: construction sets 1 (names Z to
// A), the sort buttons send 0 (names A to Z, cheap to dear, largest holding
// first). A sort id that is none of the three keys freezes the list until a
// known key arrives. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiGridArea;
class GuiInvestmentStatus;
class GuiScrollbox;

class InterfaceInvest : public Interface {
public:
    explicit InterfaceInvest(KUIElement *parentElement);
    ~InterfaceInvest() override;
    InterfaceInvest(const InterfaceInvest &) = delete;
    InterfaceInvest &operator=(const InterfaceInvest &) = delete;

    // The list, sorted by name from Z to A, then the three listeners.
    void Init();
    // Every line's holding read again, then ApplySort.
    void RefreshShares();
    // Orders the lines by sortId and the direction and lays the grid out
    // again; an unknown sortId does nothing.
    void ApplySort();
    // Lights the header of the order the list opened in.
    void MarkOpeningSort();

    // "EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK" / "_SELL_STOCK"
    // (EEventStringFloat: investment id, shares): whole shares above 0 are
    // traded at the bank's price; "EVENT_CLOSE" in every case.
    void OnBuyAmountChosen(EEvent *event);
    void OnSellAmountChosen(EEvent *event);
    // "EVENT_SORTGROUP" (EEventSortGroup): the sort id and direction.
    void OnSortGroup(EEvent *event);

    // Whether line a comes before line b; equal keys fall back to the name,
    // equal names to the order in which the lines were made.
    bool CompareName(const GuiInvestmentStatus *a, const GuiInvestmentStatus *b) const;
    bool CompareCost(const GuiInvestmentStatus *a, const GuiInvestmentStatus *b) const;
    bool CompareAmount(const GuiInvestmentStatus *a, const GuiInvestmentStatus *b) const;

    GuiScrollbox *scrollBox = nullptr;
    GuiGridArea *grid = nullptr;
    std::string sortId;
    // The direction of the list's sort (0 or 1).
    int32_t sortDirection = 1;
    // Not owned: the grid holds the lines.
    std::vector<GuiInvestmentStatus *> lines;

private:
    // n whole shares of the id; buying pays, selling is paid.
    void Trade(EEvent *event, bool buying);
};
