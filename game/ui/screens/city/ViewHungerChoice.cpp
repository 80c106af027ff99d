#include "game/ui/screens/city/ViewHungerChoice.h"

#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr const char *kRestaurant = "bldg_restaurant";
constexpr const char *kDiner = "bldg_diner";

void EnableMap(bool on) {
    if (g_viewMap) g_viewMap->setEnabled(on);
}

} // namespace

ViewHungerChoice::ViewHungerChoice(int32_t theMode) : View("ViewResolveFood"), mode(theMode) {
    init();
}

ViewHungerChoice::~ViewHungerChoice() {
    EnableMap(true);
}

KUIElement *ViewHungerChoice::Named(const std::string &widgetName) const {
    auto found = namedElements.find(widgetName);
    return found != namedElements.end() ? found->second : nullptr;
}

void ViewHungerChoice::init() {
    LoadTemplate("RESOLVE_FOOD_CHOICE");
    EnableMap(false);

    SetUpChoice("BTN_FANCY", kRestaurant);
    const bool locked = g_buildingManager && g_buildingManager->isLocked(kRestaurant);
    SetShown(Named("BTN_FANCY"), !locked);
    SetShown(Named("QUESTION"), locked);
    SetShown(Named("LOCK"), locked);
    SetUpChoice("BTN_FAST", kDiner);

    AddListener("EVENT_RESOLVE_FOOD_FANCY", this, &ViewHungerChoice::OnFancy);
    AddListener("EVENT_RESOLVE_FOOD_FAST", this, &ViewHungerChoice::OnFast);
}

void ViewHungerChoice::SetUpChoice(const std::string &buttonName, const std::string &buildingId) {
    auto *button = dynamic_cast<GuiButton *>(Named(buttonName));
    if (!button) return;
    Datum *place = g_database ? g_database->GetDatum(buildingId) : nullptr;
    button->SetStringValues("label", place ? place->GetName() : std::string(), "", "");
    const int32_t energy = g_player && place ? g_player->GetTravelEnergy(place->id) : 0;
    button->SetStringValues("ENERGY_COST", energy, 0, 0);
    SetShown(button->GetElement("ENERGY_COST"), energy > 0);
    // The energy left will not reach the place: the day would end on the
    // way, before the meal, and the button says so under the cost.
    const bool tooFar = g_player && place && g_player->WalkEndsTheDay(place->id);
    SetShown(button->GetElement("TOO_FAR"), tooFar);
    if (tooFar) button->SetStringValues("TOO_FAR", TessalyExtensions::TruncateToInt32(g_player->GetTrait("energy")), 0, 0);
}

void ViewHungerChoice::OnFancy(EEvent *) {
    Choose(kRestaurant);
}

void ViewHungerChoice::OnFast(EEvent *) {
    Choose(kDiner);
}

void ViewHungerChoice::Choose(const std::string &buildingId) {
    EventHandler::TriggerEvents(new EEvent("EVENT_DROP_CLOTHES"));
    EnableMap(true);
    if (g_player) g_player->Goto(buildingId);
    closeCount = mode;
    active = false;
}
