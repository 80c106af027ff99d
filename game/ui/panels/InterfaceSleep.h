// InterfaceSleep: the panel a building screen slides in once the player has
// run out of energy inside (layout "sleep"). Its default form sends the
// player to sleep; the go-home form, which the building screens use, closes
// the screen so that the player walks home, with the note "out_of_time"
// shown and no way back. Main thread only.
#pragma once

#include <string>

#include "game/ui/panels/Interface.h"

class InterfaceSleep : public Interface {
public:
    InterfaceSleep(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceSleep() override;
    InterfaceSleep(const InterfaceSleep &) = delete;
    InterfaceSleep &operator=(const InterfaceSleep &) = delete;

    // The default form: "BTN_SLEEP" raises "EVENT_SLEEP_NOW".
    void init();
    // The go-home form: "BTN_SLEEP" raises "EVENT_CLOSE".
    void ShowGoHomeToSleep();

private:
    void setSleepEvent(const char *eventName);
    void setShown(const char *widgetName, bool shown);
};
