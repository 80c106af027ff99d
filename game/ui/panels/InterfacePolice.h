// InterfacePolice: the police station's panel ("bldg_police", layout
// "police"). With somebody in the city's one cell the container "bail" shows
// the prisoner's name and the bail, the cost of the "POLICE_BAILOUT" record
// negated; with the cell empty the container "default" shows instead. The
// bail button of the layout raises "EVENT_PRISON_POST_BAIL": paid from cash,
// the prisoner goes free at once, likes the player more and phones, and
// bailing out the spouse counts toward "TROPHY_JAIL_BIRD". Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/panels/Interface.h"

class EEvent;
class NPC;

class InterfacePolice : public Interface {
public:
    explicit InterfacePolice(KUIElement *parentElement);
    ~InterfacePolice() override;
    InterfacePolice(const InterfacePolice &) = delete;
    InterfacePolice &operator=(const InterfacePolice &) = delete;

    // Shows "bail" or "default" after the prison's state; with a prisoner
    // the texts are filled and "EVENT_AT_OCCUPIED_JAIL" is raised.
    void Refresh();
    // "EVENT_PRISON_POST_BAIL": refused without energy, without a prisoner
    // or when the cash falls short (the cost popup); else the bail is paid
    // and the prisoner freed.
    void OnPostBail(EEvent *event);

    // The "POLICE_BAILOUT" cost as a positive amount; 0 without the record.
    int32_t GetBail() const;

private:
    static NPC *Prisoner();
};
