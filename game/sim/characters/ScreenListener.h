// ScreenListener: what the simulation asks of the screens above it, which it
// may not include: the tips, the graduation screen, the building screens
// and the map's buildings, the button lock, flyaways, sound samples and the
// timers of the screens' animation list. The screens layer implements it
// and installs it when it is linked in; each static form forwards to the
// installed listener at once (so the order of effects is that of a direct
// call) and, with none installed (a simulation-only run), does nothing and
// answers false, null or empty. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class BasicAnimation;
class Character;
class EEvent;
class GuiBuilding;
class KSound;

class ScreenListener {
public:
    virtual ~ScreenListener() = default;

    // [SECTION] What the screens implement
    // View::TriggerTutorial.
    virtual bool OnTriggerTutorial(const std::string &id) = 0;
    // Pushes the graduation screen of the course over the top view, which
    // it hides.
    virtual void OnGraduation(const std::string &courseID) = 0;
    // ViewBuilding::CreateForBuilding.
    virtual void OnCreateForBuilding(Character *companion, const std::string &buildingID) = 0;
    // GuiButton::SetAllActive.
    virtual void OnSetAllButtonsActive(bool isActive) = 0;
    // Selects the map's widget of the building, when there is a map and it
    // shows the building.
    virtual void OnSelectMapBuilding(const std::string &buildingID) = 0;
    // There is a map and it is the top view.
    virtual bool OnIsMapOnTop() = 0;
    // The building id of a map widget (GuiBuilding::GetBuildingID).
    virtual std::string OnGetBuildingID(GuiBuilding *building) = 0;
    // GuiFlyaway::Create.
    virtual void OnCreateFlyaway(int32_t kind, int32_t amount) = 0;
    // SoundSystem::LoadSample and SoundSystem::ReleaseSample.
    virtual KSound *OnLoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices) = 0;
    virtual void OnReleaseSample(KSound *sample) = 0;
    // KSound::playSample for a sample that OnLoadSample gave; a listener
    // without sound (the scripted players) keeps this, which plays nothing.
    virtual void OnPlaySample(KSound *) {}
    // A BasicAnimation of no element that runs once for the time, added to
    // the animation list; its end raises the event, which it takes.
    virtual BasicAnimation *OnStartTimer(int32_t durationMs, EEvent *completeEvent) = 0;
    // BasicAnimation::RemoveAnimation.
    virtual void OnRemoveTimer(BasicAnimation *timer) = 0;

    // [SECTION] What the simulation calls
    static bool TriggerTutorial(const std::string &id);
    static void PushGraduation(const std::string &courseID);
    static void CreateForBuilding(Character *companion, const std::string &buildingID);
    static void SetAllButtonsActive(bool isActive);
    static void SelectMapBuilding(const std::string &buildingID);
    static bool IsMapOnTop();
    static std::string GetBuildingID(GuiBuilding *building);
    static void CreateFlyaway(int32_t kind, int32_t amount);
    static KSound *LoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices);
    static void ReleaseSample(KSound *sample);
    // Null plays nothing.
    static void PlaySample(KSound *sample);
    // With no listener the event is deleted and the answer is null.
    static BasicAnimation *StartTimer(int32_t durationMs, EEvent *completeEvent);
    static void RemoveTimer(BasicAnimation *timer);

    // The listener the calls go to, or null; the caller keeps ownership.
    static void Install(ScreenListener *listener);
    static ScreenListener *Installed();
};
