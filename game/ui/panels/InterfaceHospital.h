// InterfaceHospital: the hospital's panel ("bldg_hospital", layout
// "hospital"). "BTN_FLUSHOT" sells the flu shot with its price on the
// button, and "TXT_FLUSHOT_SHORTAGE" tells of the vaccine shortage while an
// outbreak runs. Both are written once, when the panel is built: the screen
// builds a new panel on each visit. The shot itself (payment, protection,
// messages) is the character's.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/panels/Interface.h"

class EEvent;

class InterfaceHospital : public Interface {
public:
    explicit InterfaceHospital(KUIElement *parentElement);
    ~InterfaceHospital() override;
    InterfaceHospital(const InterfaceHospital &) = delete;
    InterfaceHospital &operator=(const InterfaceHospital &) = delete;

    void init();
    // "EVENT_HOSPITAL_FLU_SHOT": out of energy only the sleep notice, else
    // the player's flu shot.
    void OnFluShot(EEvent *event);

    // The shot's price as a positive amount: the hospital's (which already
    // holds the outbreak's rise), else the record's cost.
    static int32_t FluShotPrice();
};
