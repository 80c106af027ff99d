// ViewPopupCharacter: a popup that shows a person: the head in the
// template's "AVATAR_CHARACTER", and for one of the city's people how well
// the player and the person get on ("MTR_HOW_WELL_FRIENDS") and their
// relationship status ("RELATIONSHIP_STATUS"). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/ui/screens/popups/ViewPopup.h"

class Character;

class ViewPopupCharacter : public ViewPopup {
public:
    // The person is not owned and may be null (the template alone shows).
    ViewPopupCharacter(std::string popupStyle, std::string title, std::string body, std::string soundName,
                       Character *shown, std::vector<std::string> popupValues);
    ~ViewPopupCharacter() override = default;

    // Fills the person's parts in; the base build has run.
    void BuildPopup() override;

    // Not owned.
    Character *character = nullptr;
};
