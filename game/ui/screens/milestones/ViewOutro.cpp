#include "game/ui/screens/milestones/ViewOutro.h"

#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiOutro.h"
#include "game/ui/screens/milestones/LeastScreen.h"

ViewOutro::ViewOutro() : View("ViewOutro") {
    LoadTemplate("OUTRO");
    XMLData *views = g_gameData ? g_gameData->GetChild("views") : nullptr;
    XMLData *node = views ? views->GetChildWithProperty("view", "name", "OUTRO") : nullptr;
    if (XMLData *sequence = node ? node->GetChild("outro") : nullptr) {
        outro = new GuiOutro(container, sequence);
        auto found = namedElements.find("TXT_CAPTION");
        auto *caption = found != namedElements.end() ? dynamic_cast<GuiText *>(found->second) : nullptr;
        if (caption && !outro->GetCurrentName().empty()) caption->SetStringID(outro->GetCurrentName());
    }
    LeastScreen::ArmContinueButton(this, "EVENT_OUTRO_CONTINUE");
    AddListener("EVENT_OUTRO_CONTINUE", this, &ViewOutro::OnContinue);
}

void ViewOutro::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) OnContinue(nullptr);
}

void ViewOutro::OnContinue(EEvent *) {
    if (!active) return;
    for (View *view : GetViewStack()) {
        if (view != this && view->hasClassTag("ViewMain")) {
            ShutdownToView(view);
            return;
        }
    }
    LeastScreen::Close(this);
}
