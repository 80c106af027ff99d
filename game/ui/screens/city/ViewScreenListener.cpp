#include "game/ui/screens/city/ViewScreenListener.h"

#include "engine/platform/sound/KSound.h"

#include "game/ui/screens/View.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/screens/milestones/ViewGraduation.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"

bool ViewScreenListener::OnTriggerTutorial(const std::string &id) {
    return View::TriggerTutorial(id);
}

void ViewScreenListener::OnGraduation(const std::string &courseID) {
    View::PushView(new ViewGraduation(courseID), true);
}

void ViewScreenListener::OnCreateForBuilding(Character *companion, const std::string &buildingID) {
    ViewBuilding::CreateForBuilding(companion, buildingID);
}

void ViewScreenListener::OnSetAllButtonsActive(bool isActive) {
    GuiButton::SetAllActive(isActive);
}

void ViewScreenListener::OnSelectMapBuilding(const std::string &buildingID) {
    if (!g_viewMap) return;
    if (GuiBuilding *widget = g_viewMap->GetBuilding(buildingID)) widget->SetSelected(true);
}

bool ViewScreenListener::OnIsMapOnTop() {
    return g_viewMap && View::GetTopView() == g_viewMap;
}

std::string ViewScreenListener::OnGetBuildingID(GuiBuilding *building) {
    return building ? building->GetBuildingID() : std::string();
}

void ViewScreenListener::OnCreateFlyaway(int32_t kind, int32_t amount) {
    GuiFlyaway::Create(kind, amount);
}

KSound *ViewScreenListener::OnLoadSample(const std::string &fileName, int32_t volume, bool loop,
                                         int32_t voices) {
    return SoundSystem::LoadSample(fileName, volume, loop, voices);
}

void ViewScreenListener::OnReleaseSample(KSound *sample) {
    SoundSystem::ReleaseSample(sample);
}

void ViewScreenListener::OnPlaySample(KSound *sample) {
    sample->playSample();
}

BasicAnimation *ViewScreenListener::OnStartTimer(int32_t durationMs, EEvent *completeEvent) {
    auto *timer = new BasicAnimation(false, nullptr, durationMs);
    timer->SetCompleteEvent(completeEvent);
    BasicAnimation::AddAnimation(timer);
    return timer;
}

void ViewScreenListener::OnRemoveTimer(BasicAnimation *timer) {
    BasicAnimation::RemoveAnimation(timer);
}

void ViewScreenListener::InstallForRun() {
    static ViewScreenListener listener;
    ScreenListener::Install(&listener);
}

namespace {

// The simulation reaches the screens through the listener from the start.
// The screens' library is linked whole, so every program and test that has
// the screens runs this.
[[maybe_unused]] const bool listenerInstalled = [] {
    ViewScreenListener::InstallForRun();
    return true;
}();

} // namespace
