#include "game/screens/ViewSleep.h"

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/screens/LeastScreen.h"

ViewSleep::ViewSleep() : View("ViewSleep") {
    LoadTemplate("SLEEP");
    LeastScreen::ArmContinueButton(this, "EVENT_SLEEP_CONTINUE");
    AddListener("EVENT_SLEEP_CONTINUE", this, &ViewSleep::OnContinue);
    EventHandler::TriggerEvents(new EEvent("EVENT_MAP_SHOW_NIGHT"));
    EventHandler::TriggerEvents(new EEventBool("EVENT_TOGGLE_ALERTS_MENU_STATS", false));
}

void ViewSleep::Update() {
    View::Update();
    if (!nightOver && ++frames >= kNightFrames) EndNight();
}

void ViewSleep::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) EndNight();
}

void ViewSleep::OnContinue(EEvent *) {
    EndNight();
}

void ViewSleep::EndNight() {
    if (nightOver || !active) return;
    nightOver = true;
    EventHandler::TriggerEvents(new EEventBool("EVENT_SHOW_MORNING_SCREEN", true));
    LeastScreen::Close(this);
}
