// Named-event dispatch.
//  - EventCallback: a listener; StaticCallback binds a plain function,
//    TCallback<T> binds an object and one of its member functions.
//  - EventHandler: the one process-wide table from event name to listeners.
//    TriggerEvents calls every listener of the event's name in registration
//    order, synchronously, then deletes the event. Listeners may subscribe,
//    unsubscribe and trigger from inside a delivery: unsubscribing only flags
//    a listener, and flagged listeners are freed once no delivery runs, so a
//    walk never stands on freed memory.
// Main thread only; there is no lock.
#pragma once

#include <list>
#include <map>
#include <string>
#include <utility>

#include "game/framework/EEvent.h"

// [SECTION] Listeners

class EventCallback {
public:
    EventCallback() = default;
    // Virtual: the handler frees listeners through this base.
    virtual ~EventCallback() = default;
    EventCallback(const EventCallback &) = delete;
    EventCallback &operator=(const EventCallback &) = delete;

    virtual void Invoke(EEvent *event) = 0;
    // True when the listener belongs to the object.
    virtual bool IsRelatedTo(const void *object) = 0;

    bool IsDeleted() const { return deleted; }
    void MarkDeleted() { deleted = true; }

private:
    bool deleted = false;
};

class StaticCallback : public EventCallback {
public:
    using Function = void (*)(EEvent *);

    explicit StaticCallback(Function theFunction) : function(theFunction) {}

    void Invoke(EEvent *event) override {
        if (function) function(event);
    }
    // A plain function belongs to no object: only removeCallback or
    // removeAll take it away.
    bool IsRelatedTo(const void *) override { return false; }

    Function function;
};

template <class T> class TCallback : public EventCallback {
public:
    using Method = void (T::*)(EEvent *);

    TCallback(T *theObject, Method theMethod) : object(theObject), method(theMethod) {}

    void Invoke(EEvent *event) override {
        if (method) (object->*method)(event);
    }
    bool IsRelatedTo(const void *other) override { return static_cast<const void *>(object) == other; }

    T *object;
    Method method;
};

// [SECTION] Dispatcher

class EventHandler {
public:
    // Takes ownership of the listener and appends it to the name's list. A
    // null listener is ignored.
    static void appendCallback(std::string name, EventCallback *callback);
    static StaticCallback *appendStaticCallback(std::string name, StaticCallback::Function function);
    // The maker every listening class subscribes through:
    //   EventHandler::appendMemberCallback("EVENT_CLOSE", this, &ViewMap::OnClose);
    template <class T>
    static TCallback<T> *appendMemberCallback(std::string name, T *object, typename TCallback<T>::Method method) {
        TCallback<T> *callback = new TCallback<T>(object, method);
        appendCallback(std::move(name), callback);
        return callback;
    }

    // Delivers the event to its name's listeners and deletes it (null is
    // ignored). The caller must not touch the pointer afterwards.
    static void TriggerEvents(EEvent *event);

    // Flags every listener, under every name, that belongs to the object.
    static void RemoveEventsRelatedTo(const void *object);
    // Flags one listener (the pointer an append returned); null is ignored.
    static void removeCallback(EventCallback *callback);
    // Frees every flagged listener. Waits for the end of the outermost
    // delivery when called from inside one.
    static void removeDeleted();
    // Frees every listener; the names stay. From inside a delivery it flags
    // them all instead, and they go when the outermost delivery ends.
    static void removeAll();
    static void init();

    // removeAll, then forgets the names too: a clean table for tests.
    static void reset();

private:
    static std::map<std::string, std::list<EventCallback *>> listeners;
    static int depth;
};
