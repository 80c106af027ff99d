// GuiRoomItem: one furniture place of a home room, an item picture that
// stands where the room's data puts it and accepts one item type.
//  - The room chooses the item and calls Show/Hide; the place runs the pop:
//    in, it grows to 0.2 above its size over 300 ms and settles over 200 ms;
//    out, it swells by 0.2 over 100 ms and shrinks to nothing over 200 ms.
//  - A place with an "alternative" placement takes it 50 ms after the place
//    named by its "dependsOn" comes on display, and leaves it after that
//    place goes, over 100 ms (a lamp steps aside for a side table).
//  - Places find each other through one process-wide registry by name, where
//    the place constructed last wins. A place takes its own entry out when
//    it is destroyed, so a lookup never reaches a deleted place.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/widgets/GuiItem.h"

class XMLData;

struct RoomPlacement {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;

    bool operator==(const RoomPlacement &other) const = default;
};

class GuiRoomItem : public GuiItem {
public:
    static constexpr float kPopSwell = 0.2f;
    static constexpr double kPopInMs = 300.0;
    static constexpr double kPopOutMs = 100.0;
    static constexpr double kSettleMs = 200.0;
    static constexpr double kFollowDelayMs = 50.0;
    static constexpr double kFollowMs = 100.0;

    // The picture reads the node first, then the place's own values.
    GuiRoomItem(KUIElement *parentElement, XMLData *node);
    ~GuiRoomItem() override;
    GuiRoomItem(const GuiRoomItem &) = delete;
    GuiRoomItem &operator=(const GuiRoomItem &) = delete;

    // Registers the place under its "name" and reads its placement and the
    // "alternative" child.
    void InitWithXML(XMLData *node);
    // "offsetX", "offsetY", "scaleX", "scaleY" and "rotation" as reals; an
    // absent scale is 1, the others 0. A null node gives the default.
    static RoomPlacement ApplyPlacement(XMLData *node);

    // On display at the current placement; animated, it pops in. Without
    // animation the scale is left to the next update.
    void Show(bool animate);
    // Off display (only when shown); animated, it swells first. The picture
    // keeps its item and shrinks away in the next update.
    void Hide(bool animate);
    // Per frame: finishes a pop once the running one ends, and follows the
    // place this one depends on.
    void update() override;

    // The placement in force: the alternative while it is in use.
    const RoomPlacement &Current() const { return useAlternative ? alternative : placement; }

    // The registered place of the name, or null.
    static GuiRoomItem *FindPlace(const std::string &placeName);

    bool shown = false;
    int32_t popState = 0;
    RoomPlacement placement;
    RoomPlacement alternative;
    std::string dependsOn;
    bool useAlternative = false;
    // The owned item shown here, or -1; kept by the room.
    int32_t key = -1;

    enum PopState : int32_t { kIdle = 0, kPoppingIn = 1, kPoppingOut = 2 };

private:
    static std::map<std::string, GuiRoomItem *> &Registry();
    // The name this place is filed under, empty when none.
    std::string registeredName;
};
