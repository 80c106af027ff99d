// Plays the city's building screens on the staged data through input and
// frame steps, in both layouts, with the window the size of the logical
// screen so that a presented frame reads pixel for pixel in logical
// coordinates: the walk's driver (SmokeWalk) plus a pointer move, the
// pixels of the last frame and the visible texts under an element.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "tests/game/app/SmokeWalk.h"

namespace cityplay {

class CityScreensPlay : public smoke::SmokeWalk {
protected:
    // The pointer moved onto the middle of the element.
    void MoveOnto(KUIElement *element);
    // The last presented frame's pixel (0x00RRGGBB) at a window point.
    static uint32_t Pixel(int32_t x, int32_t y);
    // The window point of the element's local point.
    static void WindowPoint(KUIElement *element, float localX, float localY, int32_t &x, int32_t &y);
    // Escape opens the settings over the building screen on top, and their
    // Close leads back to it (which drops a tutorial tip showing there).
    ::testing::AssertionResult SettingsOpenedAndClosedOverTheBuilding();
    // The texts shown under the root, visible ones only.
    static std::vector<std::string> ShownTexts(KUIElement *root);
    // Every visible element of that type under the root.
    template <class T> static void AllShown(KUIElement *root, std::vector<T *> &found) {
        if (!root || !root->visible) return;
        if (auto *element = dynamic_cast<T *>(root)) found.push_back(element);
        for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child))
            AllShown<T>(child, found);
    }
};

} // namespace cityplay
