#include "game/ui/screens/milestones/ViewVacation.h"

#include <string>
#include <utility>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"

ViewVacation::ViewVacation(std::string theTripId)
    : MilestoneScreen("ViewVacation", "VACATION", "EVENT_VACATION_CONTINUE"), tripId(std::move(theTripId)) {
    AddListener("EVENT_VACATION_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    Datum *trip = g_database ? g_database->GetDatum(tripId) : nullptr;
    if (GuiText *tripName = Text("TXT_TRIP")) tripName->SetStringValues(trip ? trip->GetName() : tripId, "", "");
    XMLData *vacation = FindVacation(tripId);
    ShowScene(vacation);
    ShowStory(vacation);
    ShowGains();
}

XMLData *ViewVacation::FindVacation(const std::string &tripID) {
    XMLData *vacations = g_gameData ? g_gameData->GetChild("vacations") : nullptr;
    if (!vacations || tripID.empty()) return nullptr;
    // Read without the lookups that add missing properties to the shared
    // document.
    for (XMLData *child = vacations->GetChild("vacation"); child; child = vacations->NextChildNamed("vacation"))
        if (child->HasProperty("id") && child->GetProperty("id") == tripID) return child;
    return nullptr;
}

void ViewVacation::ShowScene(XMLData *vacation) {
    XMLData *file = vacation ? vacation->GetChild("file") : nullptr;
    auto *scene = ElementAs<GuiSprite>("SPR_SCENE", "GuiSprite");
    if (scene && file && !file->GetValue().empty()) {
        sceneFile = file->GetValue();
        scene->AddFrame(sceneFile.c_str(), 1, false, 0);
    }
    SetShown("SPR_SCENE", !sceneFile.empty());
}

void ViewVacation::ShowStory(XMLData *vacation) {
    if (vacation && vacation->HasProperty("stringID")) storyID = vacation->GetProperty("stringID");
    SetShown("TXT_STORY", !storyID.empty() && SetText("TXT_STORY", storyID, {}));
}

void ViewVacation::ShowGains() {
    auto *trip = dynamic_cast<DatumTravel *>(g_database ? g_database->GetDatum(tripId) : nullptr);
    if (!trip) {
        SetShown("TXT_GAINS", false);
        SetShown("TXT_ENERGY", false);
        return;
    }
    // What Character::Travel applied: the record's happiness and energy, and
    // its bonus days of happiness at its maximum.
    SetText("TXT_GAINS", "VACATION_GAINS", {std::to_string(trip->happiness), std::to_string(trip->bonusDays)});
    SetShown("TXT_GAINS", true);
    if (trip->energy > 0)
        SetText("TXT_ENERGY", "VACATION_ENERGY_GAINED", {std::to_string(trip->energy)});
    else if (trip->energy < 0)
        SetText("TXT_ENERGY", "VACATION_ENERGY_SPENT", {std::to_string(-trip->energy)});
    SetShown("TXT_ENERGY", trip->energy != 0);
}
