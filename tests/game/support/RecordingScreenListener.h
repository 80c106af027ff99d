// A ScreenListener for the simulation's tests, which link no screen: it
// notes every call the simulation makes upward, in order, so a test asserts
// on what the simulation asked of the screens ("the tip FIRST_CALL was
// triggered") rather than on what a screen did with it. It installs itself
// for its lifetime and puts back the listener it found.
//
// Its answers stand in for the screens': a tip is always taken, the map is
// on top when the test says so, a map widget's building id is the one the
// test gives, each sample loaded is a fresh sound object the listener owns
// (so the simulation sees a loaded sample, as with the screens), and a timer
// is a handle the test can fire (its event raised, as the animation list
// raises it when the time is up).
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
    // FILE", "timer MS EVENT", "remove timer".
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

    // Raises the event of the timer started last and not removed, as the
    // end of its animation does; false when there is none.
    bool FireTimer() {
        if (timers.empty()) return false;
        std::unique_ptr<Timer> timer = std::move(timers.back());
        timers.pop_back();
        EventHandler::TriggerEvents(timer->event.release());
        return true;
    }
    size_t RunningTimers() const { return timers.size(); }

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
    BasicAnimation *OnStartTimer(int32_t durationMs, EEvent *completeEvent) override {
        Note("timer " + std::to_string(durationMs) + " " + completeEvent->GetName());
        timers.push_back(std::make_unique<Timer>());
        timers.back()->event.reset(completeEvent);
        return reinterpret_cast<BasicAnimation *>(timers.back().get());
    }
    void OnRemoveTimer(BasicAnimation *timer) override {
        Note("remove timer");
        auto *handle = reinterpret_cast<Timer *>(timer);
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [handle](const std::unique_ptr<Timer> &each) { return each.get() == handle; }),
                     timers.end());
    }

private:
    struct Sample {
        std::unique_ptr<KSound> sound;
        std::string fileName;
    };
    struct Timer {
        std::unique_ptr<EEvent> event;
    };
    bool Note(const std::string &call, bool answer = false) {
        calls.push_back(call);
        return answer;
    }

    ScreenListener *previous;
    std::vector<Sample> samples;
    std::vector<std::unique_ptr<Timer>> timers;
};

} // namespace gametest
