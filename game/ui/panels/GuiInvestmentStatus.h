// GuiInvestmentStatus: one line of the bank's investment list: the name of an
// investment, its share price and the player's holding, with a buy and a
// sell button. The line is read from an "investment_status" layout node or a
// panel template; its parts are the first "text" children named
// "STOCK_INFOSTOCK_NAME", "TEMPLATE_TXT_STOCKPRICE", "TEMPLATE_TXT_STOCKINFO"
// and the first "button" children named "BTN_BUY" and "BTN_SELL". The buttons
// raise "EVENT_INVEST_BUY_STOCK" and "EVENT_INVEST_SELL_STOCK" with the
// investment id; the sell button shows only while the player holds a share.
// A part missing from the data is skipped. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/KUIElement.h"

class GuiButton;
class GuiText;
class XMLData;

class GuiInvestmentStatus : public KUIElement {
public:
    // With a node, InitWithXML runs; a null node leaves the line empty.
    GuiInvestmentStatus(KUIElement *parentElement, XMLData *node);
    ~GuiInvestmentStatus() override;
    GuiInvestmentStatus(const GuiInvestmentStatus &) = delete;
    GuiInvestmentStatus &operator=(const GuiInvestmentStatus &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "investment_status" tag with the GUI factory.
    static void RegisterFactoryRow();

    // "name", "offsetX"/"offsetY" (0 when absent), "width"/"height" (1 when
    // absent), then the five parts; the line ends enabled and interactive.
    void InitWithXML(XMLData *node);
    // Fills the line and gives the buttons their events.
    void SetInvestment(const std::string &displayName, int32_t sharePrice, int32_t heldShares,
                       const std::string &id);
    // The holding text and the sell button's visibility.
    void SetShares(int32_t heldShares);
    std::string GetInvestmentID() const { return investmentId; }
    std::string GetDisplayName() const { return displayName; }

    int32_t price = 0;
    int32_t shares = 0;
    std::string investmentId;
    std::string displayName;
    // Parts of the line, owned by the element tree; null when absent.
    GuiText *nameText = nullptr;
    GuiText *priceText = nullptr;
    GuiText *infoText = nullptr;
    GuiButton *buyButton = nullptr;
    GuiButton *sellButton = nullptr;
};
