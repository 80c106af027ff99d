#include "game/ui/panels/GuiRoomItem.h"

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {


float RealOr(XMLData *node, const char *attribute, float fallback) {
    return node->HasProperty(attribute) ? TessalyExtensions::ParseFloat(node->GetProperty(attribute))
                                        : fallback;
}

} // namespace

std::map<std::string, GuiRoomItem *> &GuiRoomItem::Registry() {
    static std::map<std::string, GuiRoomItem *> places;
    return places;
}

GuiRoomItem *GuiRoomItem::FindPlace(const std::string &placeName) {
    auto found = Registry().find(placeName);
    return found == Registry().end() ? nullptr : found->second;
}

GuiRoomItem::GuiRoomItem(KUIElement *parentElement, XMLData *node) : GuiItem(parentElement, node) {
    addClassTag("GuiRoomItem");
    if (node) InitWithXML(node);
}

GuiRoomItem::~GuiRoomItem() {
    // A later place of the same name may have taken the entry over.
    if (registeredName.empty()) return;
    auto found = Registry().find(registeredName);
    if (found != Registry().end() && found->second == this) Registry().erase(found);
}

RoomPlacement GuiRoomItem::ApplyPlacement(XMLData *node) {
    RoomPlacement read;
    if (!node) return read;
    read.offsetX = RealOr(node, "offsetX", 0.0f);
    read.offsetY = RealOr(node, "offsetY", 0.0f);
    read.scaleX = RealOr(node, "scaleX", 1.0f);
    read.scaleY = RealOr(node, "scaleY", 1.0f);
    read.rotation = RealOr(node, "rotation", 0.0f);
    return read;
}

void GuiRoomItem::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) {
        const std::string placeName = node->GetProperty("name");
        // Re-reading under another name gives up the old entry first.
        if (!registeredName.empty() && registeredName != placeName && FindPlace(registeredName) == this)
            Registry().erase(registeredName);
        registeredName = placeName;
        Registry()[placeName] = this;
    }
    placement = ApplyPlacement(node);
    if (XMLData *second = node->GetChild("alternative")) {
        alternative = ApplyPlacement(second);
        dependsOn = second->HasProperty("dependsOn") ? second->GetProperty("dependsOn") : std::string();
    } else {
        alternative = placement;
    }
}

void GuiRoomItem::Show(bool animate) {
    const RoomPlacement &p = Current();
    setPosition(p.offsetX, p.offsetY);
    setRotation(p.rotation);
    if (animate)
        animateScaleXY(0.0f, 0.0f, p.scaleX + kPopSwell, p.scaleY + kPopSwell, 0.0, kPopInMs, kEaseOut);
    shown = true;
    popState = kPoppingIn;
}

void GuiRoomItem::Hide(bool animate) {
    if (!shown) return;
    const RoomPlacement &p = Current();
    if (animate)
        animateScaleXY(p.scaleX, p.scaleY, p.scaleX + kPopSwell, p.scaleY + kPopSwell, 0.0, kPopOutMs,
                       kEaseIn);
    popState = kPoppingOut;
    shown = false;
}

void GuiRoomItem::update() {
    GuiItem::update();
    if (popState != kIdle && !isAnimating()) {
        const RoomPlacement &p = Current();
        if (popState == kPoppingOut)
            animateScaleXYTo(0.0f, 0.0f, 0.0, kSettleMs, kEaseOut);
        else
            animateScaleXYTo(p.scaleX, p.scaleY, 0.0, kSettleMs, kEaseOut);
        popState = kIdle;
    }

    if (!shown || dependsOn.empty()) return;
    GuiRoomItem *other = FindPlace(dependsOn);
    if (!other || useAlternative == other->shown) return;
    useAlternative = other->shown;
    const RoomPlacement &p = Current();
    animatePositionTo(p.offsetX, p.offsetY, kFollowDelayMs, kFollowMs, kEaseOut);
    animateRotationTo(p.rotation, kFollowDelayMs, kFollowMs, kEaseOut);
    animateScaleXYTo(p.scaleX, p.scaleY, kFollowDelayMs, kFollowMs, kEaseOut);
}
