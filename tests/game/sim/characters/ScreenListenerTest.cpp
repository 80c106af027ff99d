#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/EEvent.h"

namespace {

// An event that notes its deletion.
class CountedEvent : public EEvent {
public:
    explicit CountedEvent(bool &theDeleted) : EEvent("EVENT_COUNTED"), deleted(theDeleted) {}
    ~CountedEvent() override { deleted = true; }

private:
    bool &deleted;
};

// Writes every call it gets into a log, in order, and answers yes.
class LoggingListener : public ScreenListener {
public:
    std::vector<std::string> log;
    EEvent *timerEvent = nullptr;

    bool OnTriggerTutorial(const std::string &id) override { return Note("tip " + id, true); }
    void OnGraduation(const std::string &courseID) override { Note("graduation " + courseID); }
    void OnCreateForBuilding(Character *companion, const std::string &buildingID) override {
        Note(std::string("building ") + (companion ? "with " : "alone ") + buildingID);
    }
    void OnSetAllButtonsActive(bool isActive) override { Note(isActive ? "buttons on" : "buttons off"); }
    void OnSelectMapBuilding(const std::string &buildingID) override { Note("select " + buildingID); }
    bool OnIsMapOnTop() override { return Note("map on top?", true); }
    std::string OnGetBuildingID(GuiBuilding *) override {
        Note("building id?");
        return "bldg_mall";
    }
    void OnCreateFlyaway(int32_t kind, int32_t amount) override {
        Note("flyaway " + std::to_string(kind) + " " + std::to_string(amount));
    }
    KSound *OnLoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices) override {
        Note("load " + fileName + " " + std::to_string(volume) + (loop ? " loop " : " once ") +
             std::to_string(voices));
        return nullptr;
    }
    void OnReleaseSample(KSound *) override { Note("release"); }
    void OnPlaySample(KSound *) override { Note("play"); }
    uint32_t OnRaiseAfter(int32_t durationMs, EEvent *event) override {
        Note("wait " + std::to_string(durationMs) + " " + event->GetName());
        timerEvent = event;
        return 7;
    }
    void OnCancelRaise(uint32_t wait) override { Note("cancel wait " + std::to_string(wait)); }

private:
    bool Note(const std::string &entry, bool answer = false) {
        log.push_back(entry);
        return answer;
    }
};

class ScreenListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = ScreenListener::Installed();
        ScreenListener::Install(nullptr);
    }
    void TearDown() override { ScreenListener::Install(saved); }
    ScreenListener *saved = nullptr;
};

// Without screens every call is silent: no answer, and the wait's event,
// which the call takes, is freed rather than leaked.
TEST_F(ScreenListenerTest, WithNoneInstalledCallsDoNothing) {
    EXPECT_FALSE(ScreenListener::TriggerTutorial("EAT_ICON"));
    EXPECT_FALSE(ScreenListener::IsMapOnTop());
    EXPECT_EQ(ScreenListener::GetBuildingID(nullptr), "");
    EXPECT_EQ(ScreenListener::LoadSample("sounds/sfx/a.ogg", 100, false, 1), nullptr);
    ScreenListener::PushGraduation("COURSE_A");
    ScreenListener::CreateForBuilding(nullptr, "bldg_mall");
    ScreenListener::SetAllButtonsActive(false);
    ScreenListener::SelectMapBuilding("bldg_home");
    ScreenListener::CreateFlyaway(6, 3);
    ScreenListener::ReleaseSample(nullptr);
    KSound sample;
    ScreenListener::PlaySample(&sample);
    ScreenListener::CancelRaise(3);
    bool deleted = false;
    EXPECT_EQ(ScreenListener::RaiseAfter(1000, new CountedEvent(deleted)), 0u);
    EXPECT_TRUE(deleted);
}

// Installed, each call reaches the listener at once with its arguments, in
// the order made, and its answer comes back.
TEST_F(ScreenListenerTest, InstalledListenerGetsEveryCallInOrder) {
    LoggingListener listener;
    ScreenListener::Install(&listener);
    EXPECT_TRUE(ScreenListener::TriggerTutorial("TIME_UP_1"));
    ScreenListener::SetAllButtonsActive(false);
    ScreenListener::SelectMapBuilding("bldg_home");
    EXPECT_TRUE(ScreenListener::IsMapOnTop());
    EXPECT_EQ(ScreenListener::GetBuildingID(nullptr), "bldg_mall");
    ScreenListener::CreateForBuilding(nullptr, "bldg_mall");
    ScreenListener::PushGraduation("COURSE_A");
    ScreenListener::CreateFlyaway(7, -2);
    ScreenListener::LoadSample("sounds/sfx/a.ogg", 100, false, 1);
    ScreenListener::ReleaseSample(nullptr);
    KSound sample;
    ScreenListener::PlaySample(&sample);
    ScreenListener::PlaySample(nullptr);
    bool deleted = false;
    EXPECT_EQ(ScreenListener::RaiseAfter(500, new CountedEvent(deleted)), 7u);
    // 0 names no wait: it never reaches the listener.
    ScreenListener::CancelRaise(0);
    ScreenListener::CancelRaise(7);
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"tip TIME_UP_1", "buttons off", "select bldg_home", "map on top?",
                                        "building id?", "building alone bldg_mall", "graduation COURSE_A",
                                        "flyaway 7 -2", "load sounds/sfx/a.ogg 100 once 1", "release", "play",
                                        "wait 500 EVENT_COUNTED", "cancel wait 7"}));
    // The listener took the event; it is not freed behind its back.
    EXPECT_FALSE(deleted);
    delete listener.timerEvent;
    EXPECT_TRUE(deleted);
}

} // namespace
