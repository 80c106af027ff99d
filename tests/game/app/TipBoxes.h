// Boxes on the window for the play tests of the tutorial's tips: an
// element's box, and a tip's as the player sees it, its frame with the
// guide standing in or out of it.
#pragma once

#include <algorithm>
#include <ostream>

#include "engine/ui/KUIElement.h"
#include "game/ui/hud/GuiTutorialPopup.h"

namespace tipboxes {

struct WindowBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Meets(const WindowBox &other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool Inside(const WindowBox &other) const {
        return other.x0 <= x0 && x1 <= other.x1 && other.y0 <= y0 && y1 <= other.y1;
    }
};

inline std::ostream &operator<<(std::ostream &out, const WindowBox &box) {
    return out << "(" << box.x0 << "," << box.y0 << ")-(" << box.x1 << "," << box.y1 << ")";
}

inline WindowBox BoxOf(KUIElement *element) {
    WindowBox box;
    element->localToWindow(0, 0, &box.x0, &box.y0);
    element->localToWindow(element->getWidth(), element->getHeight(), &box.x1, &box.y1);
    return box;
}

// The tip's frame joined with its guide, when the guide is shown.
inline WindowBox TipDrawnBox(GuiTutorialPopup *tip) {
    WindowBox drawn = BoxOf(tip->frameContainer);
    if (tip->guide && tip->guide->visible) {
        const WindowBox guide = BoxOf(tip->guide);
        drawn = {std::min(drawn.x0, guide.x0), std::min(drawn.y0, guide.y0), std::max(drawn.x1, guide.x1),
                 std::max(drawn.y1, guide.y1)};
    }
    return drawn;
}

} // namespace tipboxes
