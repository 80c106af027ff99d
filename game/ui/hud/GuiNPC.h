// GuiNPC: the figure of one of the city's people inside a building's scene.
// It strolls between the scene router's waypoints on its own: picks a free
// one, walks the route there at 40 px/s while its size follows the floor's
// depth, flips round to walk the other way, rests 300 to 599 frames, and
// picks again. Each figure holds the occupancy of exactly one waypoint.
//  - Hovered, it stops where it is, shows a brighter copy of itself and
//    fades in its thought bubble (none once the person has chatted or done
//    an activity with the player today); released, it walks on.
//  - Pointer hooks raise "EVENT_NPC_MOUSEOVER", "EVENT_NPC_MOUSEOUT" and
//    "EVENT_SHOW_CHAT" with the person.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/hud/GuiAvatar.h"

class NPC;
class Router;

class GuiNPC : public GuiAvatar {
public:
    static constexpr int32_t kTurnMs = 500;
    static constexpr int32_t kFadeMs = 150;
    // Milliseconds per pixel walked: 40 px/s.
    static constexpr float kMsPerPixel = 25.0f;
    static constexpr int32_t kIdleMin = 300;
    static constexpr int32_t kIdleSpread = 300;

    // Dressed like the person and placed at once on a free waypoint of the
    // router, which it then occupies.
    GuiNPC(KUIElement *parentElement, Router *sceneRouter, NPC *shownPerson);
    ~GuiNPC() override;

    // Hover on: frozen on the spot, highlight and bubble shown; off: both go.
    void SetThoughtVisible(bool on);
    void update() override;
    void onMouseOver() override;
    void onMouseLeave() override;
    void onUp() override;

    // [SECTION] Walking
    // Rested, it walks to a free waypoint at least its own front-row width
    // across from every waypoint another figure stands at or walks to (in a
    // room too narrow for that, one no nearer to them than where it
    // stands); with none it rests on. A new figure takes such a waypoint
    // where there is one, else the free one farthest from the others.
    void PickDestination();
    void FollowPath();
    void MoveToWaypoint(const std::string &waypoint, bool atOnce);
    void MoveToPoint(int32_t targetX, int32_t targetY, bool atOnce);
    void Turn();
    // Stands at once where its waypoint now lies (the scene may have moved
    // the waypoints), keeping the walk it is on.
    void StandOnWaypoint();
    // The share of the room's width its waypoints keep where the scene drew
    // them together: a walk across takes the time of the room's own
    // distance, the same in either layout.
    void SetAcrossScale(float scale) { acrossScale = scale > 0.0f ? scale : 1.0f; }
    // The depth scale at a floor row; minScale when the router's rows are
    // one (no depth to scale by).
    float DepthScale(int32_t row) const;

    NPC *GetPerson() const { return person; }
    const std::string &GetCurrentWaypoint() const { return currentWaypoint; }
    const std::vector<std::string> &GetPath() const { return path; }
    bool IsFacing() const { return facing; }
    bool IsHovered() const { return hovered; }
    int32_t GetIdleCountdown() const { return idleCountdown; }
    GuiAvatar *GetHighlight() const { return highlight; }
    // Where the dressed avatar's own origin (the parts' reference point)
    // lies in the figure.
    float GetAvatarOriginX() const { return originX; }
    float GetAvatarOriginY() const { return originY; }
    KUIElement *GetBubble() const { return bubble; }

private:
    // The avatar's parts hang above and left of its origin; they are moved
    // into the figure's own box, which is then fitted around them, so that
    // the pointer finds the person wherever the person is drawn.
    void FrameParts();
    // A whole-number waypoint position; an unknown name reads as (0, 0)
    // without being added to the router.
    void WaypointPosition(const std::string &waypoint, int32_t &wx, int32_t &wy) const;
    // The figure's width in the front row: the least gap across between
    // two people who stand apart.
    float Breadth() const;
    // Where a figure without a waypoint stands: apart from the others if
    // the room allows, else as far from them as it allows; "" when none is
    // free.
    std::string FreeWaypoint() const;

    NPC *person;
    Router *router;
    int32_t minY;
    int32_t maxY;
    float minScale;
    float maxScale;
    std::string currentWaypoint;
    // Destination first: the last entry is walked to next.
    std::vector<std::string> path;
    bool facing = true;
    float acrossScale = 1.0f;
    int32_t idleCountdown = 0;
    bool hovered = false;
    bool clickGuard = false;
    GuiAvatar *highlight = nullptr;
    KUIElement *bubble = nullptr;
    float originX = 0.0f;
    float originY = 0.0f;
};
