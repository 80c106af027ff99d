// ScreenListener: what the simulation asks of the screens above it, which it
// may not include: the tips, the graduation screen, the building screens
// and the map's buildings, the button lock, flyaways, sound samples and
// events raised after a wait that the screens time (the simulation keeps
// no clock of frames). The screens layer implements it and installs it
// when it is linked in; each static form forwards to the installed listener
// at once (so the order of effects is that of a direct call) and, with none
// installed (a simulation-only run), does nothing and answers false, null,
// 0 or empty. Main thread only.
#pragma once

#include <cstdint>
#include <string>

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
    // Raises the event, which it takes, once the screens have run for the
    // time, counted in their frames as their animations count it. The answer
    // names the wait for OnCancelRaise; 0 when none was started (the event
    // is then deleted).
    virtual uint32_t OnRaiseAfter(int32_t durationMs, EEvent *event) = 0;
    // Ends a wait before its time, its event deleted unsent; a wait that has
    // ended, 0 or an unknown one is ignored.
    virtual void OnCancelRaise(uint32_t wait) = 0;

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
    // With no listener the event is deleted and the answer is 0.
    static uint32_t RaiseAfter(int32_t durationMs, EEvent *event);
    static void CancelRaise(uint32_t wait);

    // The listener the calls go to, or null; the caller keeps ownership.
    static void Install(ScreenListener *listener);
    static ScreenListener *Installed();
};
