// The smoke walk's last step: the days slept through to the end of the game,
// by input only. It starts with the map on top on any day and follows the
// game wherever it goes: out of energy it lets the player walk home and
// sleep; with energy left it clicks the home on the map and, at home, the
// sleep button. On the map it first opens each kind of alert on the bar
// once whose click brings a popup. It passes the night and morning screens and every newspaper
// or information screen with its own button, accepts every popup (the
// day-75 warning, the game's ending) and continues from the outro to the
// main menu, where it stops.
//
// What the step needs of the run: one frame of the real loop on the fake
// clock (the movie and sound passes included), the state folder (to see the
// saves of the player's file), the run's input (a click at a point of the
// window and a key, each posted through the window system as the pointer and
// the keyboard make them) and a budget of frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KUIElement;
class View;

namespace smokedays {

// One frame of the run; false when the window asked to quit.
using FrameStep = std::function<bool()>;

// The run's input, as the window system delivers it: a click at a point of
// the window (pointer moved there, button down, button up) and a key
// pressed and released (a virtual-key code). Each runs the frames that
// deliver it.
struct Input {
    std::function<void(int32_t x, int32_t y)> click;
    std::function<void(uint32_t virtualKey)> key;
};

struct DaysReport {
    int32_t frames = 0;
    int32_t startDay = 0;
    // The day when the "GAME_ENDING" popup came, and when the step ended.
    int32_t endingDay = -1;
    int32_t lastDay = 0;
    int32_t nights = 0;
    int32_t mornings = 0;
    int32_t newspapers = 0;
    // The popup of the last days' warning, by its title.
    int32_t dayWarnings = 0;
    int32_t endingPopups = 0;
    int32_t outros = 0;
    // Writes of the player's file in the frame that brought the outro: the
    // completion's save.
    int32_t completionSaves = 0;
    // Writes of the player's file over the whole step.
    int32_t saves = 0;
    // The player's score when the outro came.
    int32_t finalScore = 0;
    bool reachedMenu = false;
    // The class of each top view, each time it changed.
    std::vector<std::string> tops;
    // "style title" of each popup accepted.
    std::vector<std::string> popups;
    // A screen the step met and left with Escape because it knows no
    // button of it.
    std::vector<std::string> unexpected;
    // "VIEW ELEMENT" of a button the step looked for and did not find, so
    // that it used the key instead.
    std::vector<std::string> missing;
    // Empty when the step reached the main menu after the outro.
    std::string failure;
};

// Runs the step; at most frameBudget frames of its own (the frames the
// input runs come on top).
DaysReport SleepToTheEnd(const FrameStep &frame, const Input &input, const std::string &stateFolder,
                         int32_t frameBudget);

// The visible element of that name in the view's tree, searched depth
// first; null when there is none.
KUIElement *FindShown(KUIElement *root, const std::string &name);
// Whether the element and every parent are shown.
bool ShownInTree(const KUIElement *element);
// Whether the view class is a screen left through its continue button.
bool IsContinueScreen(const std::string &viewClass);

} // namespace smokedays
