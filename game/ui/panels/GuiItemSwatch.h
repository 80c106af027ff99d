// GuiItemSwatch: a sprite holding a row of four colour swatches, each an
// item picture of the asset "ITEM_SWATCH", laid side by side with a gap.
// The factory builds it from a "swatch" element, whose "offsetX" and
// "offsetY" place the row, "width" and "height" size it and "spacing" gives
// the gap; a missing one of these counts as 0.
// Main thread only.
#pragma once

#include <vector>

#include "game/ui/widgets/GuiSprite.h"

class GuiItem;
class XMLData;

class GuiItemSwatch : public GuiSprite {
public:
    static constexpr int kSwatchCount = 4;

    GuiItemSwatch(KUIElement *parentElement, XMLData *node);
    ~GuiItemSwatch() override;
    GuiItemSwatch(const GuiItemSwatch &) = delete;
    GuiItemSwatch &operator=(const GuiItemSwatch &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "swatch" tag with the GUI factory.
    static void RegisterFactoryRow();

    // The four pictures, left to right; children of the row, which deletes
    // them with itself.
    std::vector<GuiItem *> swatches;
};
