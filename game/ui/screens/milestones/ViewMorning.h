// ViewMorning: the morning screen, also the progress screen of the menu bar.
// Made, it hides the map's heads-up display. Its continue button or Escape
// closes it ("EVENT_CLOSE"); a morning that advances the day then advances
// it and asks for the rent check; both then turn the map to day. Deleted, an
// advancing morning raises "EVENT_CLOSE_MORNING" (the map's end-of-game
// check), and the heads-up display comes back. The milestone screens build
// its content.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;

class ViewMorning : public View {
public:
    explicit ViewMorning(bool advanceDay);
    ~ViewMorning() override;

    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_MORNING_CONTINUE", raised by the continue button: the close
    // and the day's advance, once, while this is the active view.
    void OnContinue(EEvent *event);

    bool advance;

private:
    bool closed = false;
};
