// InterfaceDaycare: the daycare's panel ("bldg_daycare", layout "daycare").
// With energy to spare the player may play with the children there; once
// energy is down to a third the button picks them up, after which the panel
// only says they have gone home. A player without children gets a note and
// no button. The state follows the player's energy when the panel is built
// and after each click. Main thread only.
#pragma once

#include "game/ui/panels/Interface.h"

class EEvent;

class InterfaceDaycare : public Interface {
public:
    static constexpr float kTiredShare = 0.33f;

    explicit InterfaceDaycare(KUIElement *parentElement);
    ~InterfaceDaycare() override;
    InterfaceDaycare(const InterfaceDaycare &) = delete;
    InterfaceDaycare &operator=(const InterfaceDaycare &) = delete;

    void init();
    // Chooses among no children, play, pick up and gone home.
    void Refresh();
    // "EVENT_DAYCARE_PLAY".
    void OnPlay(EEvent *event);
    // "EVENT_DAYCARE_PICKUP".
    void OnPickUp(EEvent *event);
};
