// ViewScreenListener: the screens' side of the simulation's ScreenListener.
// Each call does what the simulation did before it was kept below the
// screens: the view stack's tips and pushes, the building screens, the map's
// widgets, the button lock, flyaways, the sound layer and the animation list.
// One instance is installed for the whole run during static initialisation
// (the screens' library is linked whole), so every program and test that has
// the screens has it, before any simulation runs.
#pragma once

#include <cstdint>
#include <map>

#include "game/sim/characters/ScreenListener.h"

class BasicAnimation;

class ViewScreenListener : public ScreenListener {
public:
    bool OnTriggerTutorial(const std::string &id) override;
    void OnGraduation(const std::string &courseID) override;
    void OnCreateForBuilding(Character *companion, const std::string &buildingID) override;
    void OnSetAllButtonsActive(bool isActive) override;
    void OnSelectMapBuilding(const std::string &buildingID) override;
    bool OnIsMapOnTop() override;
    std::string OnGetBuildingID(GuiBuilding *building) override;
    void OnCreateFlyaway(int32_t kind, int32_t amount) override;
    KSound *OnLoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices) override;
    void OnReleaseSample(KSound *sample) override;
    void OnPlaySample(KSound *sample) override;
    // A wait is an animation of no element on the animation list, whose
    // completion event is the simulation's.
    uint32_t OnRaiseAfter(int32_t durationMs, EEvent *event) override;
    void OnCancelRaise(uint32_t wait) override;

    // Installs the run's one instance; calling it again changes nothing.
    static void InstallForRun();

    // The waits not yet deleted by the animation list, by their names; each
    // leaves when it is deleted, so a name never points at a freed one.
    std::map<uint32_t, BasicAnimation *> waits;
    uint32_t lastWait = 0;
};
