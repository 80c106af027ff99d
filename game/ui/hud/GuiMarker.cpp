#include "game/ui/hud/GuiMarker.h"

#include <algorithm>
#include <iterator>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/widgets/GuiItem.h"

GuiMarker::GuiMarker(KUIElement *parentElement, Character *markedCharacter, bool withName, bool isInteractive,
                     bool opensChat)
    : KUIElement(parentElement), character(markedCharacter), chat(opensChat) {
    addClassTag("GuiMarker");
    base = new GuiSprite(this, 1, false);
    base->AddFrame("images/ui/markerBase.png", 1, false, 0);
    if (withName) {
        nameText = new GuiText(this);
        nameText->setSize(300.0f, 30.0f);
        nameText->setAlignment(2);
        nameText->updateLayout();
        // The style's font and colours come with the id; the text is the name.
        nameText->SetStringID("MAP_MARKER_INFO");
        nameText->SetText(character ? character->GetName() : std::string());
    }
    SetIcon();
    setSize(base->getWidth(), base->getHeight());
    setInteractive(isInteractive);
    setHitWhileAnimating(true);
    AddListener();
}

GuiMarker::~GuiMarker() {
    delete itemPicture;
    delete head;
    delete base;
    // A name in a layer the tree has already deleted went with it.
    if (!KUIElement::isDead(nameText)) delete nameText;
    EventHandler::RemoveEventsRelatedTo(this);
    BasicAnimation::StopAnimationsOfElement(this);
}

void GuiMarker::AddListener() {
    EventHandler::appendMemberCallback("EVENT_SPA_USED", this, &GuiMarker::OnSpaUsed);
}

void GuiMarker::SetIcon() {
    delete head;
    head = nullptr;
    delete itemPicture;
    itemPicture = nullptr;
    const Item vehicle = character ? character->GetVehicle() : Item();
    if (vehicleAllowed && character && character == g_player && !vehicle.id.empty()) {
        itemPicture = new GuiItem(base, nullptr);
        itemPicture->SetItemSprite(vehicle.id);
        itemPicture->SetColors(vehicle.colors);
        itemPicture->AlignSprites(kVehicleSize);
        const float drawnWidth = itemPicture->getWidth() * itemPicture->scaleX;
        const float drawnHeight = itemPicture->getHeight() * itemPicture->scaleY;
        if (!IsRiddenInTheOpen(vehicle.id)) {
            itemPicture->setPosition(base->getX() + (kVehicleSize - drawnWidth) * 0.5f,
                                     base->getY() + (kVehicleSize - drawnHeight) * 0.5f);
            PlaceName();
            return;
        }
        // A board, bicycle or scooter shows its rider: the vehicle stands on
        // the base, centred on the spot the marker marks (the middle of its
        // box, the size of the base's, where update puts the character), its
        // wheels on the shadow a quarter of the base's height below that
        // spot; the rider's head over it. The spot is taken in the base's own
        // space, wherever the base's picture stands in the marker.
        float spotX = 0.0f, spotY = 0.0f, windowX = 0.0f, windowY = 0.0f;
        localToWindow(base->getWidth() * 0.5f, base->getHeight() * 0.5f, &windowX, &windowY);
        base->refreshParentMatrices();
        base->windowToLocal(windowX, windowY, &spotX, &spotY);
        itemPicture->setPosition(spotX - drawnWidth * 0.5f, spotY + base->getHeight() * 0.25f - drawnHeight);
        head = new GuiAvatar(base, nullptr);
        head->SetHeadFromCharacter(*character);
        head->PlaceEyesOnHead();
        head->scaleToFit(kRiderHeadSize);
        // The head scales about its centre: the centre stands over the
        // vehicle's middle, the chin a little below the vehicle's top.
        const float headMiddleY = itemPicture->getY() - kRiderHeadSize * 0.5f + kRiderHeadSize * kRiderOverlap;
        head->setPosition(spotX - head->getWidth() * 0.5f, headMiddleY - head->getHeight() * 0.5f);
        PlaceName();
        return;
    }
    head = new GuiAvatar(base, nullptr);
    if (character) head->SetHeadFromCharacter(*character);
    // The eyes on the face; the head keeps its size and place.
    head->PlaceEyesOnHead();
    head->scaleToFit(kHeadSize);
    // The head scales about its centre, which lands 5 px up and left of the
    // base's centre.
    head->setPosition((base->getWidth() - head->getWidth()) * 0.5f - 5.0f,
                      (base->getHeight() - head->getHeight()) * 0.5f - 5.0f);
    PlaceName();
}

bool GuiMarker::IsRiddenInTheOpen(const std::string &vehicleId) {
    static constexpr const char *kRidden[] = {"VEHICLE_STREETBOARD", "VEHICLE_10SPEED", "VEHICLE_ELECTRICBIKE",
                                              "VEHICLE_MAMACHARIOT"};
    return std::find(std::begin(kRidden), std::end(kRidden), vehicleId) != std::end(kRidden);
}

void GuiMarker::PlaceName() {
    if (!nameText) return;
    // The head, fitted to kHeadSize about a spot near the base's middle,
    // rises well above the low base: the name stands over the picture's
    // drawn top, not over the base's, or it is written across the head.
    KUIElement *picture = itemPicture;
    if (head) {
        picture = head->GetPart(GuiAvatar::HEAD);
        if (!picture) picture = head;
    }
    float top = 0.0f;
    if (picture) {
        for (const float cornerY : {0.0f, picture->getHeight()}) {
            float wx = 0, wy = 0, lx = 0, ly = 0;
            picture->localToWindow(0.0f, cornerY, &wx, &wy);
            windowToLocal(wx, wy, &lx, &ly);
            top = std::min(top, ly);
        }
    }
    nameY = top - kNameGap - nameText->getTextHeight();
    if (nameLayer)
        FollowWithName();
    else
        nameText->setPosition(kNameX, nameY);
}

void GuiMarker::SetNameLayer(KUIElement *namesLayer) {
    if (!nameText || !namesLayer) return;
    nameLayer = namesLayer;
    nameText->setParent(namesLayer);
    FollowWithName();
}

void GuiMarker::FollowWithName() {
    if (!nameText || !nameLayer) return;
    float wx = 0.0f, wy = 0.0f, lx = 0.0f, ly = 0.0f;
    localToWindow(kNameX, nameY, &wx, &wy);
    // The layer may have moved since it was last drawn.
    nameLayer->refreshParentMatrices();
    nameLayer->windowToLocal(wx, wy, &lx, &ly);
    // Changed only when it changes: a name standing still is not laid out
    // again every frame.
    if (nameText->getX() != lx || nameText->getY() != ly) nameText->setPosition(lx, ly);
    if (nameText->visible != visible) nameText->setVisible(visible, false);
    if (nameText->alpha != alpha) nameText->setAlpha(alpha);
}

void GuiMarker::SetMarkerFlag(bool shown) {
    depthSortFlag = shown;
    if (visible == shown) return;
    visible = shown;
    needsPrepare = true;
    worldStale = true;
    noteTreeChange();
}

void GuiMarker::StartFadeAnimation() {
    setEnabled(false);
    BasicAnimation::AddAnimation(new AnimationAlpha(this, kFadeMs, 0.0f, BasicAnimation::s_biasLinear, false));
}

void GuiMarker::update() {
    if (anchorX != -1.0f || anchorY != -1.0f || !character) return;
    // Compared with the centred spot, so a marker that stands still is not
    // re-sorted every frame.
    const float targetX = character->currentX - width * 0.5f;
    const float targetY = character->currentY - height * 0.5f;
    if (x == targetX && y == targetY) return;
    setPosition(targetX, targetY);
    if (visible) depthSortFlag = true;
    // In the same frame, so that a name in a layer never trails the walk.
    FollowWithName();
}

void GuiMarker::onMouseOver() {
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOVER", character));
}

void GuiMarker::onMouseLeave() {
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOUT", character));
}

void GuiMarker::onUp() {
    if (chat) {
        EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOUT", character));
        EventHandler::TriggerEvents(new EEventCharacter("EVENT_SHOW_CHAT", character));
    } else {
        EventHandler::TriggerEvents(new EEventCharacter("EVENT_SHOW_STATS", character));
    }
}

void GuiMarker::OnSpaUsed(EEvent *event) {
    auto *spa = dynamic_cast<EEventCharacter *>(event);
    if (spa && spa->character == character) SetIcon();
}
