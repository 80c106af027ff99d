#include "game/gui/GameUtilities.h"

#include <algorithm>

#include "engine/ui/KUIElement.h"

void FitSizeToChildren(KUIElement *element) {
    if (!element) return;
    int32_t right = 1;
    int32_t bottom = 1;
    for (KUIElement *child = element->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        // Each term is truncated on its own, as the layout rounds positions
        // and sizes separately.
        right = std::max(right, static_cast<int32_t>(child->getX()) +
                                    static_cast<int32_t>(child->getWidth() * child->scaleX));
        bottom = std::max(bottom, static_cast<int32_t>(child->getY()) +
                                      static_cast<int32_t>(child->getHeight() * child->scaleY));
    }
    element->setSize(static_cast<float>(right), static_cast<float>(bottom));
}

float DayProgressToClockTime(float energyMax, int32_t limit, float energy, int32_t &hour, int32_t &minutes,
                             bool &afternoon) {
    const float ratio = energyMax / static_cast<float>(limit);
    float v = (1.0f - energy / energyMax) * (ratio * 10.0f + 8.0f);
    if (v < 0.0f) v = 0.0f;
    const float h = 5.0f - 5.0f * ratio + v;
    hour = static_cast<int32_t>(h + 6.0f);
    if (hour >= 12) afternoon = true;
    if (hour > 12) hour -= 12;
    minutes = static_cast<int32_t>((h - static_cast<float>(static_cast<int32_t>(h))) * 60.0f);
    return h;
}
