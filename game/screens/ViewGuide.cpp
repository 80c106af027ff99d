#include "game/screens/ViewGuide.h"

#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"

XMLData *ViewGuide::guideData = nullptr;

void ViewGuide::LoadGuideData() {
    guideData = g_gameData ? g_gameData->GetChild("guide") : nullptr;
}

void ViewGuide::ReleaseGuideData() {
    guideData = nullptr;
}
