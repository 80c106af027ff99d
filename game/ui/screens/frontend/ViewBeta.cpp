#include "game/ui/screens/frontend/ViewBeta.h"

#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/SoundSystem.h"

ViewBeta::ViewBeta() : View("ViewBeta") {
    init();
    AddListener("EVENT_SURVEY", this, &ViewBeta::OnSurvey);
}

ViewBeta::~ViewBeta() {
    SoundSystem::ReleaseSample(cheer);
    cheer = nullptr;
}

void ViewBeta::init() {
    LoadTemplate("BETA");
    cheer = SoundSystem::LoadSample("sounds/sfx/sfxCrowdGoodA.ogg", 100, false, 1);
    if (cheer && cheer != SoundSystem::GetFallbackSound()) cheer->playSample();
}

void ViewBeta::OnSurvey(EEvent *) {
    closeCount = -1;
    active = false;
}
