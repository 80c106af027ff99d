#include "game/ui/screens/milestones/ViewGuide.h"

#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/screens/milestones/LeastScreen.h"

XMLData *ViewGuide::guideData = nullptr;

ViewGuide::ViewGuide() : View("ViewGuide") {
    LoadTemplate("GUIDE");
}

void ViewGuide::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) LeastScreen::Close(this);
}

void ViewGuide::OnMouseButton(int32_t, bool released) {
    if (released) LeastScreen::Close(this);
}

void ViewGuide::LoadGuideData() {
    guideData = g_gameData ? g_gameData->GetChild("guide") : nullptr;
}

void ViewGuide::ReleaseGuideData() {
    guideData = nullptr;
}
