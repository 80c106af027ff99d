#include "game/ui/screens/milestones/ViewGraduation.h"

#include <utility>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiAvatar.h"

ViewGraduation::ViewGraduation(std::string courseID)
    : MilestoneScreen("ViewGraduation", "GRADUATION", "EVENT_GRADUATION_CONTINUE"), course(std::move(courseID)) {
    AddListener("EVENT_GRADUATION_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    Datum *record = g_database ? g_database->GetDatum(course) : nullptr;
    SetText("TXT_BODY", "GRADUATION_BODY", {record ? record->GetName() : course});
    if (auto *avatar = ElementAs<GuiAvatar>("AVATAR_PLAYER", "GuiAvatar"); avatar && g_player)
        avatar->SetFromCharacter(*g_player, true);
}

void ViewGraduation::OnActivated() {
    if (announced) return;
    announced = true;
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_COURSE_COMPLETED", g_player, course, 1));
}
