#include "game/ui/panels/GuiInvestmentStatus.h"

#include "game/framework/EEvents.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

// The first child of the tag whose "name" is the part name, or null.
XMLData *PartNode(XMLData *node, const char *tag, const char *partName) {
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child || !child->HasName(tag) || !child->HasProperty("name")) continue;
        if (child->GetProperty("name") == partName) return child;
    }
    return nullptr;
}

} // namespace

GuiInvestmentStatus::GuiInvestmentStatus(KUIElement *parentElement, XMLData *node)
    : KUIElement(parentElement) {
    addClassTag("GuiInvestmentStatus");
    if (node) InitWithXML(node);
}

GuiInvestmentStatus::~GuiInvestmentStatus() {
    nameText = nullptr;
    priceText = nullptr;
    infoText = nullptr;
    buyButton = nullptr;
    sellButton = nullptr;
}

KUIElement *GuiInvestmentStatus::Construct(KUIElement *parent, XMLData *node) {
    return new GuiInvestmentStatus(parent, node);
}

void GuiInvestmentStatus::RegisterFactoryRow() {
    GuiFactory::Register("investment_status", Construct);
}

void GuiInvestmentStatus::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(float(IntProperty(node, "offsetX", 0)), float(IntProperty(node, "offsetY", 0)));
    setSize(float(IntProperty(node, "width", 1)), float(IntProperty(node, "height", 1)));
    if (XMLData *part = PartNode(node, "text", "STOCK_INFOSTOCK_NAME")) nameText = new GuiText(this, part);
    if (XMLData *part = PartNode(node, "text", "TEMPLATE_TXT_STOCKPRICE"))
        priceText = new GuiText(this, part);
    if (XMLData *part = PartNode(node, "text", "TEMPLATE_TXT_STOCKINFO")) infoText = new GuiText(this, part);
    if (XMLData *part = PartNode(node, "button", "BTN_BUY")) buyButton = new GuiButton(this, part);
    if (XMLData *part = PartNode(node, "button", "BTN_SELL")) sellButton = new GuiButton(this, part);
    setEnabled(true);
    setInteractive(true);
}

void GuiInvestmentStatus::SetInvestment(const std::string &theDisplayName, int32_t sharePrice,
                                        int32_t heldShares, const std::string &id) {
    displayName = theDisplayName;
    price = sharePrice;
    investmentId = id;
    SetShares(heldShares);
    if (sellButton) sellButton->SetClickEvent(new EEventString("EVENT_INVEST_SELL_STOCK", id));
    if (buyButton) buyButton->SetClickEvent(new EEventString("EVENT_INVEST_BUY_STOCK", id));
    if (nameText) nameText->SetStringValues(displayName, "", "");
    if (priceText) priceText->SetStringValues(FormatWithThousandsSeparator(price), "", "");
}

void GuiInvestmentStatus::SetShares(int32_t heldShares) {
    shares = heldShares;
    if (infoText) infoText->SetStringValues(FormatWithThousandsSeparator(shares), "", "");
    if (sellButton) sellButton->setVisible(shares >= 1, false);
}
