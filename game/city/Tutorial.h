// Tutorial: the tutorial's state. For now it holds the enabled flag and the
// tips by id with their flags, which the characters and the views read and
// mark; the city work completes it (the save registry and the saved
// "tutorial" element, reading "tutorial.txt" and "tutorialCircles.txt", the
// circles, and the unlocks tied to marking some tips).
#pragma once

#include <cstdint>
#include <map>
#include <string>

// One tutorial step.
struct TutorialTip {
    std::string id;
    std::string text;
    bool always = false;     // shown even while the tutorial is switched off
    bool repeatable = false; // showing it does not mark it shown
    bool mapOnly = false;    // waits until the map is on top
    int32_t wideX = 0;
    int32_t wideY = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool shown = false;
    int32_t guidePose = 0;
};

class Tutorial {
public:
    Tutorial() = default;
    ~Tutorial() = default;
    Tutorial(const Tutorial &) = delete;
    Tutorial &operator=(const Tutorial &) = delete;

    // Looking up an id that has no tip enters an empty tip under that id.
    bool isShown(const std::string &id);
    void setShown(const std::string &id, bool shown, bool quiet);
    TutorialTip getTip(const std::string &id);

    // False when the player switched tutorials off; read and written
    // directly.
    bool enabled = true;
    std::map<std::string, TutorialTip> tips;

private:
    TutorialTip &Tip(const std::string &id);
};

// The tutorial state; null until the data is loaded.
extern Tutorial *g_tutorial;
