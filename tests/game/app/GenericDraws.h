// The generic-draw check: no screen of the game is drawn, once it has come
// to rest, through the software device's reference pipeline instead of its
// fast paths. After every frame of a walk the Counter reads how many draws
// the device gave its reference pipeline in that frame, and how many of
// those were turned pictures (drawn at an angle, or with their texture
// running across them: the fast paths take rectangles whose texture follows
// x and y), and files both under the screen on top. Only steady frames
// count: those after the screen on top has stayed the same for
// kSteadyFrames frames (a screen that opens or closes is not judged). A
// frame the device did not draw again (a repeat) counts nothing.
// Report names every screen whose steady frames drew through the reference
// pipeline in a way the open list does not name for it, with the most such
// draws of one frame, how many frames had any and the first of them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace d3d9sw {
class Device;
}

namespace genericdraws {

// Generic draws still allowed in steady frames, and why: of `kind`
// "turned" (turned pictures only) or "any" (whatever the reference pipeline
// draws), on `screen`, the walk's screen name; "*" alone matches every
// screen, and a "*" at the end any name that begins with what comes before.
struct OpenEntry {
    const char *kind;
    const char *screen;
    const char *reason;
};

// The game's list of such draws.
const std::vector<OpenEntry> &OpenList();

class Counter {
public:
    // Frames a screen stays on top before its frames are steady.
    static constexpr int32_t kSteadyFrames = 30;

    // After each frame: `device` drew it (null: no device yet), `screen` is
    // on top now.
    void FramePassed(const d3d9sw::Device *device, const std::string &screen);
    // The screens at fault, one a line; "" when none.
    std::string Report() const;

private:
    struct Fault {
        uint64_t most = 0;   // the most such draws of one steady frame
        int64_t frames = 0;  // steady frames with any
        int64_t firstAt = 0; // the walk's frame of the first
    };
    const d3d9sw::Device *lastDevice = nullptr;
    uint64_t lastGeneric = 0, lastTurned = 0;
    std::string lastScreen;
    int32_t sameFor = 0;
    int64_t frame = 0;
    // By screen and kind ("turned", or "other" for the rest).
    std::map<std::pair<std::string, std::string>, Fault> faults;
};

} // namespace genericdraws
