#include "game/ui/widgets/GameUtilities.h"

#include <algorithm>

#include "engine/ui/KUIElement.h"
#include "game/framework/Datum.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiSprite.h"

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

// [SECTION] Elements and template nodes

void SetShown(KUIElement *element, bool shown) {
    if (element) element->setVisible(shown, false);
}

void ShowChild(GuiButton *button, const char *childName, bool on) {
    if (!button) return;
    if (KUIElement *child = button->GetElement(childName)) child->setVisible(on, false);
}

float LayoutScale(const KUIElement *element) {
    const auto *sprite = dynamic_cast<const GuiSprite *>(element);
    return sprite ? sprite->GetLayoutScale() : 1.0f;
}

void BindGrid(GuiScrollbox *box, GuiGridArea *grid) {
    if (!box) return;
    box->content = grid;
    if (grid) box->ScrollToTop();
}

int32_t IntProperty(XMLData *node, const char *key, int32_t fallback) {
    return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : fallback;
}

float FloatProperty(XMLData *node, const char *key, float fallback) {
    return node->HasProperty(key) ? TessalyExtensions::ParseFloat(node->GetProperty(key)) : fallback;
}

// [SECTION] Settings

bool EffectsOn() {
    return Settings::current && Settings::current->effects;
}

bool EffectsOnUnlessTurnedOff() {
    return !Settings::current || Settings::current->effects;
}

// [SECTION] Records

bool IsClothingType(int32_t type) {
    switch (type) {
    case DATUM_TYPE_FSHIRT:
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHIRT:
    case DATUM_TYPE_MPANTS:
    case DATUM_TYPE_MSHOES:
        return true;
    default:
        return false;
    }
}
