#include "game/ui/screens/milestones/ViewSleep.h"

#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/screens/milestones/LeastScreen.h"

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
    // The night gives the player the day's clock back, as a new day does
    // for the city's people: without it the morning would start out of
    // energy and end at once.
    if (g_player) g_player->SetTrait("energy", g_player->GetTrait("energymax"));
    EventHandler::TriggerEvents(new EEventBool("EVENT_SHOW_MORNING_SCREEN", true));
    LeastScreen::Close(this);
}
