#include "tests/game/app/GenericDraws.h"

#include <algorithm>
#include <sstream>

#include "engine/platform/d3d9sw/Device.h"

namespace genericdraws {

const std::vector<OpenEntry> &OpenList() {
    static const std::vector<OpenEntry> list = {
        {"turned", "*",
         "pictures the game turns (the tutorial's arrow and circle toward their target, a wobbling or "
         "spinning sprite, a sparkle, a tilted stamp): the fast paths resample rectangles whose texture "
         "follows x and y, and a turned picture stays with the reference pipeline"},
        {"any", "ViewBuildingFood bldg_diner InterfaceWork",
         "a picture of the work panel drawn at its own size from a half pixel (one frame of the academics "
         "walk): every column's texel coordinate lies on a rounding step of the sampler, more such lines "
         "than the fast paths leave to the reference pipeline as strips, so the picture is drawn there "
         "whole"},
        {"other", "ViewMap",
         "a 64-pixel picture squeezed to 58 by 26 pixels, mostly above the map's top edge, for one frame of "
         "the academics walk: shrunk by more than two to one down the screen, a mipmapped picture takes "
         "a level the fast paths do not pick, and the reference pipeline draws it"},
    };
    return list;
}

namespace {

bool Matches(const std::string &pattern, const std::string &screen) {
    if (pattern == "*") return true;
    if (!pattern.empty() && pattern.back() == '*')
        return screen.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return screen == pattern;
}

bool Listed(const std::string &kind, const std::string &screen) {
    for (const OpenEntry &entry : OpenList()) {
        const std::string allowed = entry.kind;
        if ((allowed == "any" || allowed == kind) && Matches(entry.screen, screen)) return true;
    }
    return false;
}

} // namespace

void Counter::FramePassed(const d3d9sw::Device *device, const std::string &screen) {
    ++frame;
    sameFor = screen == lastScreen ? sameFor + 1 : 0;
    lastScreen = screen;
    if (!device) return;
    const d3d9sw::DeviceStats &stats = device->stats();
    // A device made again (a reset, a second start) counts from zero.
    const bool same =
        device == lastDevice && stats.genericDraws >= lastGeneric && stats.turnedDraws >= lastTurned;
    const uint64_t generic = stats.genericDraws - (same ? lastGeneric : 0);
    const uint64_t turned = stats.turnedDraws - (same ? lastTurned : 0);
    lastDevice = device;
    lastGeneric = stats.genericDraws;
    lastTurned = stats.turnedDraws;
    if (sameFor < kSteadyFrames) return;
    for (const auto &[kind, drawn] : {std::pair<std::string, uint64_t>{"turned", turned},
                                      std::pair<std::string, uint64_t>{"other", generic - turned}}) {
        if (drawn == 0 || Listed(kind, screen)) continue;
        Fault &fault = faults[{screen, kind}];
        if (fault.frames == 0) fault.firstAt = frame;
        fault.most = std::max(fault.most, drawn);
        ++fault.frames;
    }
}

std::string Counter::Report() const {
    std::ostringstream out;
    for (const auto &[where, fault] : faults)
        out << where.first << ": " << fault.frames << " steady frames drew through the reference pipeline ("
            << (where.second == "turned" ? "turned pictures" : "not turned pictures") << "), at most "
            << fault.most << " draws in one, the first at frame " << fault.firstAt << "\n";
    return out.str();
}

} // namespace genericdraws
