// ViewSleep: the night screen over the map. Made, it turns the map to night
// and hides the heads-up display; its continue button, Escape, or the end of
// the night (90 frames) raises "EVENT_SHOW_MORNING_SCREEN" (true) once and
// closes it; the player's energy is refilled to its maximum first. The map
// sets its popup-deferral flag, so the map hears the morning when the night
// screen has gone. The milestone screens build its pictures.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;

class ViewSleep : public View {
public:
    static constexpr int32_t kNightFrames = 90;

    ViewSleep();

    // Counts the night's frames, then ends it.
    void Update() override;
    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_SLEEP_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);
    // The morning, once; then the screen closes.
    void EndNight();

    int32_t frames = 0;

private:
    bool nightOver = false;
};
