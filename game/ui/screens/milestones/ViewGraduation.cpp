#include "game/ui/screens/milestones/ViewGraduation.h"

#include <utility>

#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

ViewGraduation::ViewGraduation(std::string courseID) : View("ViewGraduation"), course(std::move(courseID)) {}

void ViewGraduation::OnActivated() {
    if (announced) return;
    announced = true;
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_COURSE_COMPLETED", g_player, course, 1));
}
