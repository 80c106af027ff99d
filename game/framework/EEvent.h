// EEvent: the base of every named event. A sender makes one on the heap, names
// it with an upper-case event name ("EVENT_CLOSE", "EVENT_POPUP", ...) and
// hands it to EventHandler::TriggerEvents, which delivers it and deletes it.
// Anything that wants an event after the delivery keeps a Clone, never the
// pointer it was given. Payload classes live in EEvents.h.
#pragma once

#include <string>

class EEvent {
public:
    explicit EEvent(std::string name);
    virtual ~EEvent();

    // A new heap event of the same class with copies of the name and payload;
    // the caller owns it. Every payload class overrides it.
    virtual EEvent *Clone() const;

    std::string GetName() const { return name; }

protected:
    EEvent(const EEvent &) = default;
    EEvent &operator=(const EEvent &) = delete;

private:
    std::string name;
};
