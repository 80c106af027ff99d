#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

namespace {

// A listener that writes its label into a shared log when invoked, runs an
// optional action, and notes when it is freed. `owner` is the object it
// belongs to, for RemoveEventsRelatedTo.
struct Log {
    std::vector<std::string> calls;
    std::vector<std::string> freed;
    bool wasFreed(const std::string &label) const {
        for (const std::string &f : freed)
            if (f == label) return true;
        return false;
    }
    std::string joined() const {
        std::string out;
        for (const std::string &c : calls) out += (out.empty() ? "" : " ") + c;
        return out;
    }
};

class Probe : public EventCallback {
public:
    Probe(std::string theLabel, Log &theLog, const void *theOwner, std::function<void()> theAction = {})
        : label(std::move(theLabel)), log(theLog), owner(theOwner), action(std::move(theAction)) {}
    ~Probe() override { log.freed.push_back(label); }
    void Invoke(EEvent *) override {
        log.calls.push_back(label);
        if (action) action();
    }
    bool IsRelatedTo(const void *object) override { return object == owner; }

    std::string label;
    Log &log;
    const void *owner;
    std::function<void()> action;
};

// An event that notes when it is deleted.
class TracedEvent : public EEvent {
public:
    TracedEvent(std::string theName, std::string theLabel, Log &theLog)
        : EEvent(std::move(theName)), label(std::move(theLabel)), log(theLog) {}
    ~TracedEvent() override { log.calls.push_back("~" + label); }
    std::string label;
    Log &log;
};

class EventHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { EventHandler::reset(); }
    void TearDown() override { EventHandler::reset(); }

    Probe *add(const std::string &name, const std::string &label, const void *owner = nullptr,
               std::function<void()> action = {}) {
        Probe *probe = new Probe(label, log, owner ? owner : &ownerOf[label], std::move(action));
        EventHandler::appendCallback(name, probe);
        return probe;
    }
    static void fire(const std::string &name) { EventHandler::TriggerEvents(new EEvent(name)); }

    Log log;
    std::map<std::string, int> ownerOf; // one distinct address per label
};

TEST_F(EventHandlerTest, ListenersRunInOrderAndOneAddedDuringDeliveryRunsLast) {
    add("EVENT_X", "A");
    add("EVENT_X", "B", nullptr, [this] { add("EVENT_X", "D"); });
    add("EVENT_X", "C");
    add("EVENT_OTHER", "Z");
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "A B C D");
}

TEST_F(EventHandlerTest, FlaggedListenerIsSkippedAndFreedOnlyAfterTheOutermostDelivery) {
    bool aliveAfterInner = false;
    add("EVENT_X", "A", nullptr, [this, &aliveAfterInner] {
        EventHandler::RemoveEventsRelatedTo(&ownerOf["C"]);
        fire("EVENT_INNER"); // a nested delivery must not free C yet
        aliveAfterInner = !log.wasFreed("C");
    });
    add("EVENT_X", "B");
    add("EVENT_X", "C");
    add("EVENT_INNER", "I");
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "A I B");
    EXPECT_TRUE(aliveAfterInner);
    EXPECT_TRUE(log.wasFreed("C"));
    EXPECT_EQ(log.freed.size(), 1u);
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "A I B A I B");
}

TEST_F(EventHandlerTest, InnerTriggerOfTheSameNameCompletesBeforeTheOuterWalkGoesOn) {
    int depth = 0;
    add("EVENT_X", "A", nullptr, [this, &depth] {
        if (depth++ == 0) EventHandler::TriggerEvents(new TracedEvent("EVENT_X", "inner", log));
    });
    add("EVENT_X", "B");
    EventHandler::TriggerEvents(new TracedEvent("EVENT_X", "outer", log));
    EXPECT_EQ(log.joined(), "A A B ~inner B ~outer");
}

TEST_F(EventHandlerTest, StaticListenerIsNotRemovedByObjectButByItsPointer) {
    static int calls;
    calls = 0;
    StaticCallback *callback = EventHandler::appendStaticCallback("EVENT_X", [](EEvent *) { ++calls; });
    EventHandler::appendStaticCallback("EVENT_X", nullptr); // a null function does nothing
    EventHandler::RemoveEventsRelatedTo(nullptr);
    EventHandler::RemoveEventsRelatedTo(callback);
    fire("EVENT_X");
    EXPECT_EQ(calls, 1);
    EventHandler::removeCallback(nullptr);
    EventHandler::removeCallback(callback);
    fire("EVENT_X");
    EXPECT_EQ(calls, 1);
}

// A listening class as the game writes them.
class Listener {
public:
    explicit Listener(Log &theLog, std::string theLabel) : log(theLog), label(std::move(theLabel)) {}
    ~Listener() { EventHandler::RemoveEventsRelatedTo(this); }
    void OnEvent(EEvent *event) { log.calls.push_back(label + ":" + event->GetName()); }
    void OnceThenLeave(EEvent *) {
        EventHandler::RemoveEventsRelatedTo(this);
        log.calls.push_back(label + " left");
    }
    Log &log;
    std::string label;
};

TEST_F(EventHandlerTest, MemberListenersBindTheirObject) {
    Listener first(log, "first");
    {
        Listener second(log, "second");
        EventHandler::appendMemberCallback("EVENT_X", &first, &Listener::OnEvent);
        EventHandler::appendMemberCallback("EVENT_X", &second, &Listener::OnEvent);
        EventHandler::appendMemberCallback("EVENT_X", &first, &Listener::OnEvent);
        EventHandler::appendMemberCallback("EVENT_X", &second, nullptr);
        fire("EVENT_X");
        EXPECT_EQ(log.joined(), "first:EVENT_X second:EVENT_X first:EVENT_X");
    }
    log.calls.clear();
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "first:EVENT_X first:EVENT_X");
}

TEST_F(EventHandlerTest, ListenerThatRemovesItselfFinishesItsCallAndIsNotCalledAgain) {
    Listener listener(log, "L");
    EventHandler::appendMemberCallback("EVENT_X", &listener, &Listener::OnceThenLeave);
    fire("EVENT_X");
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "L left");
}

// A view closing from inside a delivery may call removeDeleted, or shut-down
// may call removeAll: neither may free what the running walk stands on.
TEST_F(EventHandlerTest, FreeingFromInsideADeliveryWaitsForItsEnd) {
    add("EVENT_X", "A", nullptr, [this] {
        EventHandler::RemoveEventsRelatedTo(&ownerOf["A"]);
        EventHandler::removeDeleted();
        EXPECT_FALSE(log.wasFreed("A"));
    });
    add("EVENT_X", "B", nullptr, [] { EventHandler::removeAll(); });
    add("EVENT_X", "C");
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "A B");
    EXPECT_EQ(log.freed.size(), 3u);
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "A B");
}

TEST_F(EventHandlerTest, EmptyUnknownAndNullDeliveries) {
    Probe *probe = add("EVENT_X", "A");
    add("EVENT_Y", "B");
    EventHandler::removeCallback(probe);
    EventHandler::TriggerEvents(nullptr); // still runs the freeing
    EXPECT_TRUE(log.wasFreed("A"));
    EventHandler::TriggerEvents(new TracedEvent("EVENT_X", "emptied", log));
    EventHandler::TriggerEvents(new TracedEvent("EVENT_NOBODY", "unknown", log));
    EventHandler::appendCallback("EVENT_X", nullptr);
    fire("EVENT_X");
    EXPECT_EQ(log.joined(), "~emptied ~unknown");
    EventHandler::removeAll();
    EXPECT_TRUE(log.wasFreed("B"));
    fire("EVENT_Y");
    EXPECT_EQ(log.joined(), "~emptied ~unknown");
}

} // namespace
