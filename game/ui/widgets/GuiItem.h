// GuiItem: the picture of one database item (furniture, a pet, a garment,
// a colour swatch, an avatar part) as a stack of up to four sprites built
// from the item's asset entry: "base" and "base2" take the item's four
// colours, "detail" and "detail2" are drawn over them unchanged.
//  - The asset entry is the one named item id + suffix (g_database); its
//    "sprites" child holds the layer nodes, each built by the GUI factory.
//  - Replaced layers go to PendingGarbage, so a picture can change its item
//    in the middle of an event or an update.
//  - Callers construct, SetItemSprite, SetColors, AlignSprites, then place.
// Main thread only.
#pragma once

#include <string>

#include "engine/ui/KUIElement.h"
#include "game/framework/RGB.h"

class GuiSprite;
class GuiSpriteColor;
class XMLData;

class GuiItem : public KUIElement {
public:
    // An empty picture; with a node, InitWithXML runs.
    GuiItem(KUIElement *parentElement, XMLData *node);
    ~GuiItem() override;

    // Reads an "item" layout node: name, rotation, scale or "scaleToMax",
    // "offsetX"/"offsetY", "suffix", "itemID" and "rgb0".."rgb3".
    void InitWithXML(XMLData *node);
    // Shows the item: the four layers are replaced by those of its asset
    // entry (none for an unknown id). The stored colours are not applied:
    // SetColors must follow.
    void SetItemSprite(const std::string &id);
    // Stores the colours and recolours base and base2.
    void SetColors(RGB4 newColours);
    // Brings the layers' common top-left corner to the origin, fits the
    // picture to them and scales it so its larger side is maxSize.
    void AlignSprites(int32_t maxSize);

    std::string GetItemID() const { return itemId; }
    RGB4 GetColors() const { return colours; }
    // Exact id (case counts) and all twelve colour components.
    bool Matches(const std::string &id, RGB4 otherColours) const;

    // Every present layer plays forward.
    void Play();
    // Every present layer back to its first frame, done cleared; the play
    // direction stays.
    void Stop();
    // Hands every layer to PendingGarbage.
    void ClearSprites();

    GuiSpriteColor *GetBase() const { return base; }
    GuiSprite *GetDetail() const { return detail; }
    GuiSpriteColor *GetBase2() const { return base2; }
    GuiSprite *GetDetail2() const { return detail2; }

    // Raises "EVENT_ANIMATION_DONE" with the picture.
    void onDoneAnimating() override;
    // True only on a layer: each is asked in its own space, in the order
    // detail, base, detail2, base2.
    bool onHit(float localX, float localY) override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files the "item" tag with the GUI factory.
    static void RegisterFactoryRow();

private:
    GuiSpriteColor *base = nullptr;
    GuiSprite *detail = nullptr;
    GuiSpriteColor *base2 = nullptr;
    GuiSprite *detail2 = nullptr;
    std::string itemId;
    std::string suffix;
    RGB4 colours;
};
