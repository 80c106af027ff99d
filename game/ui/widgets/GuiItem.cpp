#include "game/ui/widgets/GuiItem.h"

#include <algorithm>

#include "game/framework/Database.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/PendingGarbage.h"

namespace {

// The layer built from the named node of the "sprites" element, or null when
// the node is missing or the factory made something else of it (the
// stranger is deleted at once: nobody else knows of it yet).
template <typename Layer>
Layer *BuildLayer(XMLData *sprites, const char *tag, const char *name, KUIElement *owner) {
    XMLData *node = sprites->GetChildWithProperty(tag, "name", name);
    if (!node) return nullptr;
    KUIElement *element = GuiFactory::Create(node, owner, nullptr);
    auto *sprite = dynamic_cast<Layer *>(element);
    if (!sprite) delete element;
    return sprite;
}

// Hides the old layer, hands it to the deferred deletion and fills the slot.
template <typename Layer> void ReplaceLayer(Layer *&slot, Layer *replacement) {
    if (slot) {
        slot->setVisible(false, false);
        PendingGarbage::Add(0, slot);
    }
    slot = replacement;
}

} // namespace

GuiItem::GuiItem(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiItem");
    if (node) InitWithXML(node);
}

GuiItem::~GuiItem() {
    // The layers are still children here and go with the base destructor.
    // Queuing them now would leave the queue an entry for an element that
    // this destruction deletes anyway (a parent being destroyed has already
    // cut the link that the queue's detaching relies on).
    base = nullptr;
    detail = nullptr;
    base2 = nullptr;
    detail2 = nullptr;
}

KUIElement *GuiItem::Construct(KUIElement *parent, XMLData *node) {
    return new GuiItem(parent, node);
}

void GuiItem::RegisterFactoryRow() {
    GuiFactory::Register("item", Construct);
}

void GuiItem::InitWithXML(XMLData *node) {
    if (!node) return;
    using TessalyExtensions::ParseFloat;
    using TessalyExtensions::ParseInt;
    ClearSprites();
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    if (node->HasProperty("rotation")) setRotation(ParseFloat(node->GetProperty("rotation")));
    const bool hasScaleX = node->HasProperty("scaleX");
    const bool hasScaleY = node->HasProperty("scaleY");
    if (hasScaleX || hasScaleY)
        setScaleXY(hasScaleX ? ParseFloat(node->GetProperty("scaleX")) : 1.0f,
                   hasScaleY ? ParseFloat(node->GetProperty("scaleY")) : 1.0f);
    else if (node->HasProperty("scaleToMax"))
        AlignSprites(TessalyExtensions::TruncateToInt32(ParseFloat(node->GetProperty("scaleToMax"))));
    const int32_t offsetX = node->HasProperty("offsetX") ? ParseInt(node->GetProperty("offsetX")) : 0;
    const int32_t offsetY = node->HasProperty("offsetY") ? ParseInt(node->GetProperty("offsetY")) : 0;
    setPosition(static_cast<float>(offsetX), static_cast<float>(offsetY));
    suffix = node->HasProperty("suffix") ? node->GetProperty("suffix") : std::string();
    if (node->HasProperty("itemID")) SetItemSprite(node->GetProperty("itemID"));
    SetColors(RGB4::ReadFromXML(node));
}

void GuiItem::SetItemSprite(const std::string &id) {
    itemId = id;
    XMLData *asset = g_database ? g_database->GetPalette(id + suffix) : nullptr;
    XMLData *sprites = asset ? asset->GetChild("sprites") : nullptr;
    GuiSpriteColor *newBase = nullptr;
    GuiSprite *newDetail = nullptr;
    GuiSpriteColor *newBase2 = nullptr;
    GuiSprite *newDetail2 = nullptr;
    if (sprites) {
        newBase = BuildLayer<GuiSpriteColor>(sprites, "spritecolor", "base", this);
        newDetail = BuildLayer<GuiSprite>(sprites, "sprite", "detail", this);
        newBase2 = BuildLayer<GuiSpriteColor>(sprites, "spritecolor", "base2", this);
        newDetail2 = BuildLayer<GuiSprite>(sprites, "sprite", "detail2", this);
    }
    ReplaceLayer(base, newBase);
    ReplaceLayer(detail, newDetail);
    ReplaceLayer(base2, newBase2);
    ReplaceLayer(detail2, newDetail2);
    if (sprites) FitSizeToChildren(this);
}

void GuiItem::SetColors(RGB4 newColours) {
    colours = newColours;
    if (base) base->SetColors(colours, 0);
    if (base2) base2->SetColors(colours, 0);
}

void GuiItem::AlignSprites(int32_t maxSize) {
    float cornerX = static_cast<float>(ScreenGeometry::LogicalWidth());
    float cornerY = 900.0f;
    KUIElement *const layers[4] = {base, detail, base2, detail2};
    for (KUIElement *sprite : layers) {
        if (!sprite) continue;
        cornerX = std::min(cornerX, sprite->getX());
        cornerY = std::min(cornerY, sprite->getY());
    }
    for (KUIElement *sprite : layers)
        if (sprite) sprite->setPosition(sprite->getX() - cornerX, sprite->getY() - cornerY);
    FitSizeToChildren(this);
    setCenter(0.0f, 0.0f);
    scaleToFit(static_cast<float>(maxSize));
}

bool GuiItem::Matches(const std::string &id, RGB4 otherColours) const {
    return itemId == id && colours == otherColours;
}

void GuiItem::Play() {
    GuiSprite *const layers[4] = {base, detail, base2, detail2};
    for (GuiSprite *sprite : layers)
        if (sprite) sprite->Play();
}

void GuiItem::Stop() {
    GuiSprite *const layers[4] = {base, detail, base2, detail2};
    for (GuiSprite *sprite : layers)
        if (sprite) sprite->Rewind();
}

void GuiItem::ClearSprites() {
    ReplaceLayer(base, static_cast<GuiSpriteColor *>(nullptr));
    ReplaceLayer(detail, static_cast<GuiSprite *>(nullptr));
    ReplaceLayer(base2, static_cast<GuiSpriteColor *>(nullptr));
    ReplaceLayer(detail2, static_cast<GuiSprite *>(nullptr));
}

void GuiItem::onDoneAnimating() {
    EventHandler::TriggerEvents(new EEventElement("EVENT_ANIMATION_DONE", this));
}

bool GuiItem::onHit(float localX, float localY) {
    float windowX = 0.0f;
    float windowY = 0.0f;
    localToWindow(localX, localY, &windowX, &windowY);
    KUIElement *const layers[4] = {detail, base, detail2, base2};
    for (KUIElement *sprite : layers) {
        if (!sprite) continue;
        // windowToLocal negates y on the way in and out, since the world
        // matrices have y pointing up.
        sprite->refreshParentMatrices();
        float layerX = 0.0f;
        float layerY = 0.0f;
        sprite->windowToLocal(windowX, windowY, &layerX, &layerY);
        // A layer without a hit mask would accept any point at all; only
        // points on its own picture count.
        if (layerX < 0.0f || layerY < 0.0f || layerX >= sprite->getWidth() || layerY >= sprite->getHeight())
            continue;
        if (sprite->onHit(layerX, layerY)) return true;
    }
    return false;
}
