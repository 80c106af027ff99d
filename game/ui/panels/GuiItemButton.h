// GuiItemButton: the clickable card of one database item in the shops, the
// cart, the wardrobe and the pawn shop. It is a game button built from a
// layout template and fills the template's optional children: "ITEM_ICON"
// (an item picture, fitted and centred in a 70-pixel box at the place the
// template gives it), "TXT_NAME", "TXT_DESCRIPTION", "TXT_COST" (the
// price with the running sale, grouped by thousands) and "TXT_WAS" (the
// list price, shown only while a sale lowers the price). A text child keeps
// its template's string id; the card sets only its values.
// It carries the Item it shows and the key of the owned item it stands for
// (-1 until a panel sets it). The factory builds it from "item_button".
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/framework/Item.h"
#include "game/ui/widgets/GuiButton.h"

class XMLData;

class GuiItemButton : public GuiButton {
public:
    static constexpr int32_t kIconSize = 70;

    GuiItemButton(KUIElement *parentElement, XMLData *templateNode);
    ~GuiItemButton() override;
    GuiItemButton(const GuiItemButton &) = delete;
    GuiItemButton &operator=(const GuiItemButton &) = delete;

    // The record in the colours of its palette's "pick0" (black when the
    // record has no palette entry).
    void SetItem(const std::string &id);
    void SetItem(const std::string &id, RGB4 colours);
    // Stores the item and fills the picture and the texts. A record the
    // database does not know leaves the template's texts as they are.
    void SetItemTexts(const Item &record);
    // The picture alone, re-fitted and re-centred in its box; nothing
    // without "ITEM_ICON".
    void SetIcon(const std::string &id, RGB4 colours);
    // Recolours the item and its picture; the texts and the price stay.
    void SetColors(RGB4 colours);
    Item GetItemRecord() const { return item; }

    // Raises "EVENT_ANIMATION_DONE" with the card.
    void onDoneAnimating() override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "item_button" tag with the GUI factory.
    static void RegisterFactoryRow();

    Item item;
    int32_t iconSize = kIconSize;
    // Top-left corner of the picture's box: where the template puts
    // "ITEM_ICON", (0, 0) without one.
    float iconX = 0.0f;
    float iconY = 0.0f;
    int32_t key = -1;
};
