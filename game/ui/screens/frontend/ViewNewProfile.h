// ViewNewProfile: asks for a player name in one text field of at most 12
// characters. Confirming (the confirm button, or releasing Enter) accepts a
// valid name and closes the screen; an invalid one empties the field and
// raises the "INVALID_NAME" popup; once it closes the field has the
// keyboard again. Cancel closes it without a name. The view
// below reads the result through GetProfileName once the screen has closed;
// the screen itself creates or renames nothing.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/View.h"

class EEvent;
class KUIEditField;

class ViewNewProfile : public View {
public:
    static constexpr int32_t kMaxNameLength = 12;
    // The engine key code of Enter.
    static constexpr int32_t kKeyEnter = 7;

    explicit ViewNewProfile(const std::string &initialName);

    // Builds "NEW_PROFILE", puts the name in the field, gives the field the
    // keyboard focus and listens to the confirm and cancel buttons.
    void init(const std::string &initialName);
    // Hides "BTN_CANCEL", for when a first name must be given.
    void HideCancel();
    void OnKey(int32_t keyCode, bool released) override;
    // Gives the field the keyboard focus back once a view over it closes.
    void OnViewClosed(View *closed) override;
    // "EVENT_NEWPROFILE_CONFIRM".
    void OnConfirm(EEvent *event = nullptr);
    // "EVENT_NEWPROFILE_CANCEL".
    void OnCancel(EEvent *event);
    // The player-name rule.
    static bool IsValidName(const std::string &text);
    // The confirmed name without its trailing blanks; "" when none was.
    std::string GetProfileName() const;

    bool confirmed = false;
    // The template's field; null when the template has none.
    KUIEditField *nameField = nullptr;

private:
    // Moves the keyboard focus to the name field.
    void FocusNameField();
};
