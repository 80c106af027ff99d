// GuiMarker: the badge of a person on the city map, in a building's scene
// or on the morning screen: the person's head on a base picture (or, for
// the player, the vehicle's picture, ridden by the head where the rider is
// seen), an optional name over it.
//  - Follows its character's map position unless anchored at a fixed spot;
//    a move while visible flags it for the map's depth sort.
//  - When interactive, hover and release become events carrying the
//    character ("EVENT_NPC_MOUSEOVER", "EVENT_NPC_MOUSEOUT", then
//    "EVENT_SHOW_CHAT" or "EVENT_SHOW_STATS").
//  - Rebuilds its picture on "EVENT_SPA_USED" for its own character.
//  - The name can be drawn in a layer of its own (the map puts it over the
//    city's buildings), following the marker.
// Main thread only.
#pragma once

#include <string>

#include "engine/ui/KUIElement.h"

class Character;
class EEvent;
class GuiAvatar;
class GuiItem;
class GuiSprite;
class GuiText;

class GuiMarker : public KUIElement {
public:
    // The side of the square the vehicle picture is fitted into, and of
    // the head.
    static constexpr int32_t kVehicleSize = 70;
    static constexpr int32_t kHeadSize = 65;
    // The rider's head over a board, bicycle or scooter, and the part of it
    // that overlaps the vehicle's top.
    static constexpr int32_t kRiderHeadSize = 40;
    static constexpr float kRiderOverlap = 0.3f;
    static constexpr int32_t kFadeMs = 1000;
    // The name's box: its left (centred on the base) and the room between
    // its lines and the top of the head or vehicle under it.
    static constexpr float kNameX = -120.0f;
    static constexpr float kNameGap = 2.0f;

    GuiMarker(KUIElement *parentElement, Character *markedCharacter, bool withName, bool isInteractive,
              bool opensChat);
    ~GuiMarker() override;

    // The vehicle picture for the player when allowed and owned (with the
    // player's head over a vehicle ridden in the open), else the head; the
    // old picture goes first.
    void SetIcon();
    // The board, the bicycles and the scooter: their rider is seen.
    static bool IsRiddenInTheOpen(const std::string &vehicleId);
    // Moves the name into the layer, an element drawn over whatever may
    // stand in front of the marker (the map's buildings), where it keeps
    // its place over the picture, the marker's visibility and its alpha
    // through FollowWithName. The marker still owns the name. Null or a
    // marker without a name does nothing.
    void SetNameLayer(KUIElement *namesLayer);
    // Puts a name drawn in a layer over the marker's picture, shown while
    // the marker is, at its alpha; nothing for a name the marker draws.
    void FollowWithName();
    // The depth-sort flag and the visibility, without a pointer refresh.
    void SetMarkerFlag(bool shown);
    // Takes no more hits and fades to transparent over 30 frames.
    void StartFadeAnimation();
    // The scenes' form: the element is not used.
    void StartFadeAnimation(KUIElement *) { StartFadeAnimation(); }

    void update() override;
    void onMouseOver() override;
    void onMouseLeave() override;
    void onUp() override;
    void OnSpaUsed(EEvent *event);

    Character *GetCharacter() const { return character; }
    GuiSprite *GetBase() const { return base; }
    GuiText *GetNameText() const { return nameText; }
    GuiAvatar *GetHead() const { return head; }
    GuiItem *GetItemPicture() const { return itemPicture; }

    float anchorX = -1.0f;
    float anchorY = -1.0f;
    bool depthSortFlag = true;
    bool vehicleAllowed = true;
    // Set by a building scene while the pointer is over the marker or its
    // person's figure.
    bool hovered = false;

private:
    void AddListener();
    // Sets the name over the picture's drawn top.
    void PlaceName();

    Character *character;
    GuiSprite *base = nullptr;
    GuiText *nameText = nullptr;
    GuiAvatar *head = nullptr;
    GuiItem *itemPicture = nullptr;
    // Where the name is drawn, when not in the marker; and the name's top in
    // the marker's own space.
    KUIElement *nameLayer = nullptr;
    float nameY = 0.0f;
    bool chat;
};
