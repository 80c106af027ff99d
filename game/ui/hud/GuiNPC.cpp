#include "game/ui/hud/GuiNPC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Router.h"
#include "game/framework/Database.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiFactory.h"

GuiNPC::GuiNPC(KUIElement *parentElement, Router *sceneRouter, NPC *shownPerson)
    : GuiAvatar(parentElement, nullptr), person(shownPerson), router(sceneRouter), minY(sceneRouter->minY),
      maxY(sceneRouter->maxY), minScale(sceneRouter->minScale), maxScale(sceneRouter->maxScale) {
    XMLData *thought = g_database ? g_database->GetPalette("NPC_THOUGHT") : nullptr;
    XMLData *sprites = thought ? thought->GetChild("sprites") : nullptr;
    for (int32_t i = 0; sprites && i < sprites->GetChildCount(); ++i) {
        KUIElement *built = GuiFactory::Create(sprites->ChildAt(i), this, nullptr);
        if (built && std::string(built->getName()) == "BUBBLE") bubble = built;
    }
    if (bubble) {
        bubble->setVisible(true, false);
        bubble->setAlpha(0.0f);
    }
    if (person) SetFromCharacter(*person, true);
    // Made after the parts and the thought sprites, so drawn over both.
    highlight = new GuiAvatar(this, nullptr);
    if (person) highlight->SetFromCharacter(*person, true);
    highlight->BrightenColors();
    highlight->setVisible(false, false);
    FrameParts();

    const std::string start = FreeWaypoint();
    if (!start.empty()) {
        MoveToWaypoint(start, true);
        router->setWaypointOccupied(start, true);
    }
    setInteractive(true);
    setEnabled(true);
    setHitWhileAnimating(true);
}

GuiNPC::~GuiNPC() {
    delete bubble;
    BasicAnimation::StopAnimationsOfElement(this);
}

void GuiNPC::FrameParts() {
    float left = 0.0f;
    float top = 0.0f;
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child)) {
        left = std::min(left, child->getX());
        top = std::min(top, child->getY());
    }
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
        child->setPosition(child->getX() - left, child->getY() - top);
    originX = -left;
    originY = -top;
    FitSizeToChildren(this);
}

float GuiNPC::DepthScale(int32_t row) const {
    if (maxY == minY) return minScale;
    return minScale + (maxScale - minScale) * static_cast<float>(row - minY) / static_cast<float>(maxY - minY);
}

void GuiNPC::WaypointPosition(const std::string &waypoint, int32_t &wx, int32_t &wy) const {
    auto found = router->waypoints.find(waypoint);
    const RouterPoint point = found == router->waypoints.end() ? RouterPoint{} : found->second;
    wx = static_cast<int32_t>(point.x);
    wy = static_cast<int32_t>(point.y);
}

// [SECTION] Per frame

void GuiNPC::update() {
    if (!isAnimating() && !hovered) {
        if (!path.empty())
            FollowPath();
        else if (idleCountdown > 0)
            --idleCountdown;
        else
            PickDestination();
    }
    GuiAvatar::update();
}

// [SECTION] Walking

float GuiNPC::Breadth() const { return width * std::fabs(maxScale); }

std::string GuiNPC::FreeWaypoint() const {
    // A figure's width from the others where the room allows, else as far
    // from them as it does.
    const float wanted = std::min(Breadth(), router->bestFreeClearance(std::string()));
    return router->getRandomFreeWaypointApart(wanted, std::string());
}

void GuiNPC::PickDestination() {
    if (currentWaypoint.empty()) {
        // Built while every waypoint was taken: stand on the first that frees
        // up rather than route from nowhere.
        const std::string start = FreeWaypoint();
        if (start.empty()) return;
        MoveToWaypoint(start, true);
        router->setWaypointOccupied(start, true);
        return;
    }
    // A walk ends a figure's width across from where anybody else stands
    // or is going, or, in a room too narrow for that, no nearer to them
    // than the figure stands now: with no such spot free it rests where it
    // is a while longer.
    const float wanted = std::min(Breadth(), router->clearanceAcross(currentWaypoint, currentWaypoint));
    const std::string destination = router->getRandomFreeWaypointApart(wanted, currentWaypoint);
    if (destination.empty()) {
        idleCountdown = kIdleMin;
        return;
    }
    path = router->FindRoute(currentWaypoint, destination, false);
    router->setWaypointOccupied(currentWaypoint, false);
    router->setWaypointOccupied(destination, true);
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    WaypointPosition(currentWaypoint, fromX, fromY);
    WaypointPosition(destination, toX, toY);
    if ((toX > fromX && facing) || (toX < fromX && !facing))
        Turn();
    else
        FollowPath();
}

void GuiNPC::FollowPath() {
    if (path.empty()) return;
    int32_t nextX = 0, nextY = 0;
    WaypointPosition(path.back(), nextX, nextY);
    const float s = DepthScale(nextY);
    if (std::fabs(x - static_cast<float>(nextX) + width * s * 0.5f) < 1.0f &&
        std::fabs(y - static_cast<float>(nextY) + height * s) < 1.0f)
        path.pop_back();
    if (path.empty()) return;
    MoveToWaypoint(path.back(), false);
    idleCountdown = kIdleMin + TessalyExtensions::Rand() % kIdleSpread;
    currentWaypoint = path.back();
}

void GuiNPC::MoveToWaypoint(const std::string &waypoint, bool atOnce) {
    if (atOnce) currentWaypoint = waypoint;
    int32_t wx = 0, wy = 0;
    WaypointPosition(waypoint, wx, wy);
    MoveToPoint(wx, wy, atOnce);
}

void GuiNPC::StandOnWaypoint() {
    if (currentWaypoint.empty()) return;
    animationFlags &= ~(kAnimPosition | kAnimScale);
    MoveToWaypoint(currentWaypoint, true);
}

void GuiNPC::MoveToPoint(int32_t targetX, int32_t targetY, bool atOnce) {
    const float s = DepthScale(targetY);
    const float sx = facing ? s : -s;
    const int32_t tx = static_cast<int32_t>(static_cast<float>(targetX) - width * s * 0.5f);
    const int32_t ty = static_cast<int32_t>(static_cast<float>(targetY) - height * s);
    if (atOnce) {
        setPosition(static_cast<float>(tx), static_cast<float>(ty));
        setScaleXY(sx, s);
        return;
    }
    const double dx = (tx - static_cast<int32_t>(x)) / static_cast<double>(acrossScale);
    const double dy = ty - static_cast<int32_t>(y);
    const double duration = std::trunc(std::sqrt(dx * dx + dy * dy) * kMsPerPixel);
    animatePosition(x, y, static_cast<float>(tx), static_cast<float>(ty), 0.0, duration, 0);
    animateScaleXY(scaleX, scaleY, sx, s, 0.0, duration, 0);
}

void GuiNPC::Turn() {
    const float v = scaleY;
    animateScaleXY(scaleX, scaleY, facing ? -v : v, v, 0.0, kTurnMs, 0);
    facing = !facing;
}

// [SECTION] Hover and pointer

void GuiNPC::SetThoughtVisible(bool on) {
    hovered = on;
    if (on) {
        animatePositionTo(x, y, 0.0, 0.0, 0);
        animateScaleXYTo(scaleX, scaleY, 0.0, 0.0, 0);
        highlight->setVisible(true, false);
        const bool metToday = person && (person->chattedToday || person->activityToday);
        if (!metToday && bubble) bubble->animateAlpha(bubble->alpha, 1.0f, 0.0, kFadeMs, 0);
        return;
    }
    highlight->setVisible(false, false);
    if (bubble) bubble->animateAlpha(bubble->alpha, 0.0f, 0.0, kFadeMs, 0);
}

void GuiNPC::onMouseOver() {
    if (visible) EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOVER", person));
}

void GuiNPC::onMouseLeave() {
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOUT", person));
}

void GuiNPC::onUp() {
    if (clickGuard) return;
    clickGuard = true;
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_NPC_MOUSEOUT", person));
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SHOW_CHAT", person));
    clickGuard = false;
}
