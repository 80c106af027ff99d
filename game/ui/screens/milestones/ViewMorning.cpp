#include "game/ui/screens/milestones/ViewMorning.h"

#include "game/sim/city/CityWorld.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/screens/milestones/LeastScreen.h"

ViewMorning::ViewMorning(bool advanceDay) : View("ViewMorning"), advance(advanceDay) {
    LoadTemplate("MORNING");
    LeastScreen::ArmContinueButton(this, "EVENT_MORNING_CONTINUE");
    AddListener("EVENT_MORNING_CONTINUE", this, &ViewMorning::OnContinue);
    EventHandler::TriggerEvents(new EEventBool("EVENT_TOGGLE_ALERTS_MENU_STATS", false));
}

ViewMorning::~ViewMorning() {
    if (advance) EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_MORNING"));
    EventHandler::TriggerEvents(new EEventBool("EVENT_TOGGLE_ALERTS_MENU_STATS", true));
}

void ViewMorning::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) OnContinue(nullptr);
}

void ViewMorning::OnContinue(EEvent *) {
    if (closed || !active) return;
    closed = true;
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
    if (advance) {
        AdvanceDay();
        EventHandler::TriggerEvents(new EEvent("EVENT_CHECK_RENT_STATUS"));
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_MAP_SHOW_DAY"));
}
