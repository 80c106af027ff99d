// GuiAntic: an ambient animation of a screen (a plane crossing the sky, cars
// on the highway, the garbage truck, the bus), built from an "antic" node of
// a view's template.
//  - It owns a few sprites (its "sprite" and "spritecolor" children, by
//    name) and plays them in one of three modes: looping, again after a
//    random pause, or shown only while playing.
//  - It stays stopped and hidden while its building is locked, or on days
//    whose random numbers do not hold its number; both are looked at again
//    each time it starts.
//  - Five named vehicles move their path sprite along a fixed table, frame
//    by frame, whether shown or not.
// The view that holds it clears `active` and stops it while another view
// covers it, and sets `active` and starts it when it is back on top.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class XMLData;

class GuiAntic : public KUIElement {
public:
    enum Mode : int32_t { kModeLooping = 0, kModeRepeating = 1, kModePlayHide = 2 };

    // Reads the node and starts; a null node reads nothing and does not
    // start.
    explicit GuiAntic(KUIElement *parentElement, XMLData *node = nullptr);
    ~GuiAntic() override;
    GuiAntic(const GuiAntic &) = delete;
    GuiAntic &operator=(const GuiAntic &) = delete;

    void InitWithXML(XMLData *node);
    // Starts or restarts the antic, or stops and hides it when its building
    // is locked or today is not its day.
    void Start();
    // Stops every sprite and hides the antic.
    void StopAll();
    bool IsBuildingLocked() const;
    bool IsPlayableToday() const;
    // The per-frame step: the pause countdown, then the vehicle path.
    void Update();
    void update() override { Update(); }
    // Moves the path sprite of a vehicle antic to the place of its next
    // frame; other names have no path.
    void UpdatePath();

    // The factory row "antic".
    static void RegisterFactoryRow();

    int32_t mode = kModeRepeating;
    bool active = true;
    // Frames left before the sprites start again; -1 while they play.
    int32_t countdown = 0;
    int32_t minDelay = 0;
    int32_t maxDelay = 0;
    // Child sprites by name (not owned: they are children).
    std::map<std::string, GuiSprite *> sprites;
    std::string buildingID;
    int32_t numberID = -1;

private:
    // Set once the missing path sprite has been logged.
    bool pathSpriteMissingNoted = false;
};
