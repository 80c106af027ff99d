#include "game/ui/screens/milestones/ViewVacation.h"

#include <utility>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"

ViewVacation::ViewVacation(std::string theTripId) : View("ViewVacation"), tripId(std::move(theTripId)) {
    LoadTemplate("VACATION");
    auto found = namedElements.find("TXT_TRIP");
    if (auto *tripName = found != namedElements.end() ? dynamic_cast<GuiText *>(found->second) : nullptr) {
        Datum *trip = g_database ? g_database->GetDatum(tripId) : nullptr;
        tripName->SetStringValues(trip ? trip->GetName() : tripId, "", "");
    }
    // The button is given its event here, so that the layout cannot leave
    // the player without a way out.
    found = namedElements.find("BTN_CONTINUE");
    if (auto *button = found != namedElements.end() ? dynamic_cast<GuiButton *>(found->second) : nullptr)
        button->SetClickEvent(new EEvent("EVENT_VACATION_CONTINUE"));
    AddListener("EVENT_VACATION_CONTINUE", this, &ViewVacation::OnContinue);
}

void ViewVacation::OnContinue(EEvent *) {
    if (!active) return;
    closeCount = 1;
    active = false;
}
