// A ScreenListener for the simulation's tests, which link no screen: it
// notes every call the simulation makes upward, in order, so a test asserts
// on what the simulation asked of the screens ("the tip FIRST_CALL was
// triggered") rather than on what a screen did with it. It installs itself
// for its lifetime and puts back the listener it found.
//
// Its answers stand in for the screens': a tip is always taken, the map is
// on top when the test says so, a map widget's building id is the one the
// test gives, each sample loaded is a fresh sound object the listener owns
// (so the simulation sees a loaded sample, as with the screens), and a wait
// is one the test can end (its event raised, as the screens raise it when
// the time is up).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/ScreenListener.h"

namespace gametest {

class RecordingScreenListener : public ScreenListener {
public:
    RecordingScreenListener() : previous(ScreenListener::Installed()) { ScreenListener::Install(this); }
    ~RecordingScreenListener() override { ScreenListener::Install(previous); }
    RecordingScreenListener(const RecordingScreenListener &) = delete;
    RecordingScreenListener &operator=(const RecordingScreenListener &) = delete;

    // [SECTION] What the tests read
    // Every call in order: "tip ID", "graduation COURSE", "building [with
    // COMPANION_ID] BUILDING", "buttons on|off", "select BUILDING", "map on
    // top?", "building id?", "flyaway KIND AMOUNT", "load FILE", "release
    // FILE", "wait MS EVENT", "cancel wait".
    std::vector<std::string> calls;

    // The ids of the tips triggered, in order.
    std::vector<std::string> Tips() const { return WithPrefix("tip "); }
    bool TipTriggered(const std::string &id) const { return Count("tip " + id) > 0; }
    // The calls that start with the prefix, without it.
    std::vector<std::string> WithPrefix(const std::string &prefix) const {
        std::vector<std::string> found;
        for (const std::string &call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call.substr(prefix.size()));
        return found;
    }
    size_t Count(const std::string &call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    // The samples loaded and not released yet.
    size_t LiveSamples() const { return samples.size(); }
    void Clear() { calls.clear(); }

    // [SECTION] What the tests set
    bool mapOnTop = false;
    std::string buildingID;

    // Raises the event of the wait started last and not cancelled, as the
    // screens do when its time is up; false when there is none.
    bool EndWait() {
        if (waits.empty()) return false;
        Wait wait = std::move(waits.back());
        waits.pop_back();
        EventHandler::TriggerEvents(wait.event.release());
        return true;
    }
    size_t RunningWaits() const { return waits.size(); }

    // [SECTION] The listener
    bool OnTriggerTutorial(const std::string &id) override { return Note("tip " + id, true); }
    void OnGraduation(const std::string &courseID) override { Note("graduation " + courseID); }
    void OnCreateForBuilding(Character *companion, const std::string &building) override {
        Note(std::string("building ") + (companion ? "with companion " : "") + building);
    }
    void OnSetAllButtonsActive(bool isActive) override { Note(isActive ? "buttons on" : "buttons off"); }
    void OnSelectMapBuilding(const std::string &building) override { Note("select " + building); }
    bool OnIsMapOnTop() override { return Note("map on top?", mapOnTop); }
    std::string OnGetBuildingID(GuiBuilding *) override {
        Note("building id?");
        return buildingID;
    }
    void OnCreateFlyaway(int32_t kind, int32_t amount) override {
        Note("flyaway " + std::to_string(kind) + " " + std::to_string(amount));
    }
    KSound *OnLoadSample(const std::string &fileName, int32_t, bool, int32_t) override {
        Note("load " + fileName);
        samples.push_back(Sample{std::make_unique<KSound>(), fileName});
        return samples.back().sound.get();
    }
    void OnReleaseSample(KSound *sample) override {
        for (auto it = samples.begin(); it != samples.end(); ++it) {
            if (it->sound.get() != sample) continue;
            Note("release " + it->fileName);
            samples.erase(it);
            return;
        }
        Note("release unknown");
    }
    uint32_t OnRaiseAfter(int32_t durationMs, EEvent *event) override {
        Note("wait " + std::to_string(durationMs) + " " + event->GetName());
        waits.push_back(Wait{++lastWait, std::unique_ptr<EEvent>(event)});
        return lastWait;
    }
    void OnCancelRaise(uint32_t name) override {
        Note("cancel wait");
        waits.erase(std::remove_if(waits.begin(), waits.end(),
                                   [name](const Wait &each) { return each.name == name; }),
                    waits.end());
    }

private:
    struct Sample {
        std::unique_ptr<KSound> sound;
        std::string fileName;
    };
    struct Wait {
        uint32_t name;
        std::unique_ptr<EEvent> event;
    };
    bool Note(const std::string &call, bool answer = false) {
        calls.push_back(call);
        return answer;
    }

    ScreenListener *previous;
    std::vector<Sample> samples;
    std::vector<Wait> waits;
    uint32_t lastWait = 0;
};

} // namespace gametest
