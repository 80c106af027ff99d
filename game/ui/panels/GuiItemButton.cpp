#include "game/ui/panels/GuiItemButton.h"

#include <algorithm>
#include <cstdint>

#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiItem.h"

GuiItemButton::GuiItemButton(KUIElement *parentElement, XMLData *templateNode)
    : GuiButton(parentElement, templateNode) {
    addClassTag("GuiItemButton");
    if (KUIElement *picture = GetElement("ITEM_ICON")) {
        iconX = picture->getX();
        iconY = picture->getY();
    }
    // The list price shows only beside a sale price, once there is one.
    if (KUIElement *listPrice = GetElement("TXT_WAS")) listPrice->setVisible(false, false);
}

GuiItemButton::~GuiItemButton() = default;

void GuiItemButton::SetItem(const std::string &id) {
    const RGB4 colours = g_database ? g_database->GetPaletteColor(id, 0) : RGB4();
    SetItemTexts(Item(id, colours));
}

void GuiItemButton::SetItem(const std::string &id, RGB4 colours) {
    SetItemTexts(Item(id, colours));
}

void GuiItemButton::SetItemTexts(const Item &record) {
    item = record;
    SetIcon(item.id, item.colors);
    Datum *datum = g_database ? g_database->GetDatum(item.id) : nullptr;
    if (!datum) {
        DebugPrint(kChannelError, "GuiItemButton::SetItemTexts() no record '%s'\n", item.id.c_str());
        return;
    }
    SetStringValues("TXT_NAME", datum->GetName(), "", "");
    SetStringValues("TXT_DESCRIPTION", datum->GetDescription(), "", "");
    // Costs are stored as negative money changes: the price is the negation.
    // Negated in 64 bits: the lowest stored cost has no 32-bit negation.
    const int64_t price =
        std::min<int64_t>(-static_cast<int64_t>(SaleManager::getSalePrice(datum)), INT32_MAX);
    SetStringValues("TXT_COST", FormatWithThousandsSeparator(static_cast<int32_t>(price)), "", "");
    // While a sale lowers the price, the card also shows what it was.
    if (KUIElement *listPrice = GetElement("TXT_WAS")) {
        const int64_t full = std::min<int64_t>(-static_cast<int64_t>(datum->money), INT32_MAX);
        const bool onSale = full != price;
        if (onSale) SetStringValues("TXT_WAS", FormatWithThousandsSeparator(static_cast<int32_t>(full)), "", "");
        listPrice->setVisible(onSale, false);
    }
}

void GuiItemButton::SetIcon(const std::string &id, RGB4 colours) {
    KUIElement *element = GetElement("ITEM_ICON");
    if (!element || !element->hasClassTag("GuiItem")) return;
    auto *picture = static_cast<GuiItem *>(element);
    picture->SetItemSprite(id);
    picture->SetColors(colours);
    picture->AlignSprites(iconSize);
    const float size = static_cast<float>(iconSize);
    const float scale = picture->scaleX;
    picture->setPosition(iconX + (size - picture->getWidth() * scale) / 2.0f,
                         iconY + (size - picture->getHeight() * scale) / 2.0f);
}

void GuiItemButton::SetColors(RGB4 colours) {
    item.colors = colours;
    KUIElement *element = GetElement("ITEM_ICON");
    if (element && element->hasClassTag("GuiItem")) static_cast<GuiItem *>(element)->SetColors(colours);
}

void GuiItemButton::onDoneAnimating() {
    EventHandler::TriggerEvents(new EEventElement("EVENT_ANIMATION_DONE", this));
}

KUIElement *GuiItemButton::Construct(KUIElement *parent, XMLData *node) {
    return new GuiItemButton(parent, node);
}

void GuiItemButton::RegisterFactoryRow() {
    GuiFactory::Register("item_button", Construct);
}
