// ViewPolitics: the politics screen, opened from the map's menu bar. For now its
// "POLITICS" template, and its continue button or Escape closes it, back to the
// map; the milestone screens build its content.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;

class ViewPolitics : public View {
public:
    ViewPolitics();

    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_POLITICS_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);
};
