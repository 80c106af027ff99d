#include "game/sim/characters/ScreenListener.h"

#include "game/framework/EEvent.h"

namespace {
ScreenListener *installed = nullptr;
} // namespace

void ScreenListener::Install(ScreenListener *listener) {
    installed = listener;
}

ScreenListener *ScreenListener::Installed() {
    return installed;
}

bool ScreenListener::TriggerTutorial(const std::string &id) {
    return installed && installed->OnTriggerTutorial(id);
}

void ScreenListener::PushGraduation(const std::string &courseID) {
    if (installed) installed->OnGraduation(courseID);
}

void ScreenListener::CreateForBuilding(Character *companion, const std::string &buildingID) {
    if (installed) installed->OnCreateForBuilding(companion, buildingID);
}

void ScreenListener::SetAllButtonsActive(bool isActive) {
    if (installed) installed->OnSetAllButtonsActive(isActive);
}

void ScreenListener::SelectMapBuilding(const std::string &buildingID) {
    if (installed) installed->OnSelectMapBuilding(buildingID);
}

bool ScreenListener::IsMapOnTop() {
    return installed && installed->OnIsMapOnTop();
}

std::string ScreenListener::GetBuildingID(GuiBuilding *building) {
    return installed ? installed->OnGetBuildingID(building) : std::string();
}

void ScreenListener::CreateFlyaway(int32_t kind, int32_t amount) {
    if (installed) installed->OnCreateFlyaway(kind, amount);
}

KSound *ScreenListener::LoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices) {
    return installed ? installed->OnLoadSample(fileName, volume, loop, voices) : nullptr;
}

void ScreenListener::ReleaseSample(KSound *sample) {
    if (installed) installed->OnReleaseSample(sample);
}

void ScreenListener::PlaySample(KSound *sample) {
    if (installed && sample) installed->OnPlaySample(sample);
}

uint32_t ScreenListener::RaiseAfter(int32_t durationMs, EEvent *event) {
    if (installed) return installed->OnRaiseAfter(durationMs, event);
    delete event;
    return 0;
}

void ScreenListener::CancelRaise(uint32_t wait) {
    if (installed && wait) installed->OnCancelRaise(wait);
}
