// Tutorial: the tutorial's tips and highlight circles, read at start-up
// from "tutorial.txt" and "tutorialCircles.txt", and the player's progress
// (enabled, and which tips were shown), saved as the "tutorial" element.
// Marking the tips "GET_JOB_1" and "CHALLENGE_COMPLETE_4" raises the
// building unlock level to -2 and 0. One instance, g_tutorial.
//
// The tables are tab-separated text: a line ends at LF or CR; field 0 is free
// text; a "#" anywhere drops the line; fields are not trimmed and an empty
// one keeps its default; numbers read as atoi and atof do ('.' decimal); a
// repeated id replaces the earlier record; a last line without a line break
// is not read.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/framework/ISaveable.h"

class XMLData;

// One tutorial step.
struct TutorialTip {
    std::string id;
    std::string text;
    bool always = false;     // shown even while the tutorial is switched off
    bool repeatable = false; // showing it does not mark it shown
    bool mapOnly = false;    // waits until the map is on top
    // The pop-up's centre in the wide and the narrow layout; (0, 0) is the
    // middle of the screen.
    int32_t wideX = 0;
    int32_t wideY = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool shown = false;
    // 0 neutral, 1 open arms, any other value thumbs up.
    int32_t guidePose = 0;
};

// A pulsing arrow image that points at something on screen.
struct TutorialCircle {
    std::string id;
    std::string image; // under "images/tutorial/"
    int32_t wideX = 0;
    int32_t wideY = 0;
    int32_t x = 0;
    int32_t y = 0;
    float scale = 0.0f;    // the pulse runs from 0.9 to 1.2 times this
    float spare = 0.0f;    // read and kept, used by nothing
    float rotation = 0.0f; // degrees
};

class Tutorial : public ISaveable {
public:
    // Enabled, then load.
    Tutorial();
    ~Tutorial() override;
    Tutorial(const Tutorial &) = delete;
    Tutorial &operator=(const Tutorial &) = delete;

    // The tips, the circles, then the current player's progress. A table
    // that cannot be opened is logged and ends the loading there.
    void load();
    // Clears every shown flag, then reads the "tutorial" element of the
    // root, or without a root that of the current profile's saved game.
    // "enabled" changes only when present; every child from the first
    // "shownTutorial" on marks the tip of its "id" shown.
    void loadProgress(XMLData *root);
    // Appends "tutorial" with "enabled" and one "shownTutorial" per shown
    // tip, in id order.
    void save(XMLData *root) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("enabled", self.enabled);
        io.Custom([&](auto *element) { self.saveShownTips(element); },
                  [&](auto *element) { self.loadShownTips(element); });
    }

    // Looking up an id that has no tip (or circle) enters an empty one.
    bool isShown(const std::string &id);
    // Sets the flag; "GET_JOB_1" and "CHALLENGE_COMPLETE_4" (whatever the
    // value) then raise the unlock level to -2 and 0, open the buildings up
    // to it and, unless quiet, start the map's unlock animation. Without a
    // city only the flag is set.
    void setShown(const std::string &id, bool shown, bool quiet);
    TutorialTip getTip(const std::string &id);
    TutorialCircle getCircle(const std::string &id);

    // The tutorial is enabled and "ALERT_BAR" is not shown yet; false
    // without a tutorial.
    static bool isAlertBarTipPending();
    // False without a tutorial.
    static bool isEnabled();

    // False when the player switched tutorials off; read and written
    // directly.
    bool enabled = true;
    std::map<std::string, TutorialTip> tips;
    std::map<std::string, TutorialCircle> circles;

private:
    TutorialTip &Tip(const std::string &id);
    void saveShownTips(XMLData *element) const;
    void loadShownTips(XMLData *element);
    // Reads one table into its map; false when it cannot be opened.
    bool ReadTips(const char *fileName);
    bool ReadCircles(const char *fileName);
    void RaiseUnlockLevel(int32_t level, bool quiet);
};

// The tutorial state; null until the data is loaded.
extern Tutorial *g_tutorial;
