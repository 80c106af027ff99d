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

namespace {

// A wait of the simulation's: it leaves the listener's table when the
// animation list deletes it, however it ends.
class SimulationWait : public BasicAnimation {
public:
    SimulationWait(int32_t durationMs, ViewScreenListener &listener, uint32_t waitName)
        : BasicAnimation(false, nullptr, durationMs), owner(listener), name(waitName) {}
    ~SimulationWait() override { owner.waits.erase(name); }

private:
    ViewScreenListener &owner;
    uint32_t name;
};

} // namespace

uint32_t ViewScreenListener::OnRaiseAfter(int32_t durationMs, EEvent *event) {
    // 0 answers "none"; names come round again only after four billion waits.
    if (++lastWait == 0) ++lastWait;
    auto *wait = new SimulationWait(durationMs, *this, lastWait);
    wait->SetCompleteEvent(event);
    waits[lastWait] = wait;
    BasicAnimation::AddAnimation(wait);
    return lastWait;
}

void ViewScreenListener::OnCancelRaise(uint32_t wait) {
    auto found = waits.find(wait);
    if (found != waits.end()) BasicAnimation::RemoveAnimation(found->second);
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
