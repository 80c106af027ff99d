// GuiStadiumTimer: a minutes-and-seconds count-down of the stadium
// ("stadium_timer"), a sprite whose child text "timer" shows the time left.
// It measures real time with the millisecond clock, not frames. It is
// finished from construction (raising "EVENT_STADIUM_TIMER_COMPLETE" once,
// before its template is read); a started timer counts "durationWatch" down
// from the end of its movement, and finishes at 0 or below. It keeps its
// on-screen place and slide time for whatever brings it on screen.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/widgets/GuiSprite.h"

class GuiText;
class XMLData;

class GuiStadiumTimer : public GuiSprite {
public:
    GuiStadiumTimer(KUIElement *parentElement, XMLData *node);
    ~GuiStadiumTimer() override;
    GuiStadiumTimer(const GuiStadiumTimer &) = delete;
    GuiStadiumTimer &operator=(const GuiStadiumTimer &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    // The timer's own attributes and its child widgets (the sprite's frames
    // were read by the sprite).
    void InitWithXML(XMLData *node) override;
    void Finish();
    void onDoneAnimating() override;
    // Counts instead of stepping the sprite's frames.
    void update() override;
    void Tick();
    // At least two characters, "0" in front: 7 → "07", -1 stays "-1".
    static std::string FormatTwoDigits(int32_t n);

    std::map<std::string, KUIElement *> childMap;
    // Null when the template has no "timer" text: the count goes on unseen.
    GuiText *timerText = nullptr;
    int32_t durationWatch = 5999;
    int32_t remaining = 0;
    uint32_t lastClock = 0;
    bool started = false;
    bool finished = false;
    int32_t onScreenX = 0;
    int32_t onScreenY = 0;
    int32_t offScreenX = 0;
    int32_t offScreenY = 0;
    int32_t durationAnimation = 1000;
};
