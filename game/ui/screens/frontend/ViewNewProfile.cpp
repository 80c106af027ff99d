#include "game/ui/screens/frontend/ViewNewProfile.h"

#include "engine/ui/KUIEditField.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"

ViewNewProfile::ViewNewProfile(const std::string &initialName) : View("ViewNewProfile") {
    init(initialName);
}

void ViewNewProfile::init(const std::string &initialName) {
    LoadTemplate("NEW_PROFILE");
    confirmed = false;
    auto found = namedElements.find("TXTFIELD_NEWPROFILE");
    nameField = found == namedElements.end() ? nullptr : dynamic_cast<KUIEditField *>(found->second);
    if (nameField) {
        nameField->setText(initialName.c_str());
        nameField->setMaxLength(kMaxNameLength);
        FocusNameField();
    }
    EventHandler::appendMemberCallback("EVENT_NEWPROFILE_CONFIRM", this, &ViewNewProfile::OnConfirm);
    EventHandler::appendMemberCallback("EVENT_NEWPROFILE_CANCEL", this, &ViewNewProfile::OnCancel);
}

void ViewNewProfile::FocusNameField() {
    if (!nameField || KUIElement::s_focusElement == nameField) return;
    if (KUIElement *holder = KUIElement::s_focusElement) {
        holder->setFocus(false);
        KUIElement::s_focusElement = nullptr;
    }
    if (nameField->setFocus(true)) KUIElement::s_focusElement = nameField;
}

void ViewNewProfile::OnViewClosed(View *) {
    // A popup over the screen (the refused name) took the keyboard with it.
    FocusNameField();
}

void ViewNewProfile::HideCancel() {
    const auto named = [this](const char *wanted) -> KUIElement * {
        auto found = namedElements.find(wanted);
        return found == namedElements.end() ? nullptr : found->second;
    };
    if (KUIElement *cancel = named("BTN_CANCEL")) cancel->setVisible(false, false);
    // Alone, the confirm button stands in the middle of the panel: at its
    // place beside the cancel button it looked misplaced.
    KUIElement *confirm = named("BTN_CONFIRM");
    KUIElement *panel = named("NEW_PROFILE_PANEL");
    if (confirm && panel)
        confirm->setPosition(panel->getX() + (panel->getWidth() - confirm->getWidth()) / 2.0f, confirm->getY());
}

void ViewNewProfile::OnKey(int32_t keyCode, bool released) {
    if (keyCode == kKeyEnter && released) OnConfirm();
}

void ViewNewProfile::OnConfirm(EEvent *) {
    const std::string text = nameField ? nameField->getText() : "";
    if (IsValidName(text)) {
        confirmed = true;
        closeCount = 1;
        active = false;
        return;
    }
    if (nameField) nameField->setText("");
    EventHandler::TriggerEvents(
        new EEventPopup("EVENT_POPUP", "STANDARD", "INVALID_NAME_TITLE", "INVALID_NAME_BODY", ""));
}

void ViewNewProfile::OnCancel(EEvent *) {
    confirmed = false;
    closeCount = 1;
    active = false;
}

bool ViewNewProfile::IsValidName(const std::string &text) {
    return ProfileManager::IsValidPlayerName(text);
}

std::string ViewNewProfile::GetProfileName() const {
    if (!confirmed || !nameField) return "";
    std::string typed = nameField->getText();
    const size_t end = typed.find_last_not_of(' ');
    typed.erase(end == std::string::npos ? 0 : end + 1);
    return typed;
}
