// ViewTrophies: the trophy case. For now it builds its "TROPHIES" template
// and closes on Escape or a click, returning to the screen under it; the
// trophies themselves come with the screen's content.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class ViewTrophies : public View {
public:
    ViewTrophies();

    void OnKey(int32_t keyCode, bool released) override;
    void OnMouseButton(int32_t button, bool released) override;
};
