#include "game/framework/EventHandler.h"

#include <utility>

#include "engine/core/KAssert.h"
#include "game/framework/Debug.h"

std::map<std::string, std::list<EventCallback *>> EventHandler::listeners;
int EventHandler::depth = 0;

void EventHandler::appendCallback(std::string name, EventCallback *callback) {
    if (!callback) return;
    std::list<EventCallback *> &list = listeners[name];
    list.push_back(callback);
    DebugPrint(kChannelEvent, "EventHandler::appendCallback()  ADD listener of type '%s' (count = %i)\n",
               name.c_str(), static_cast<int>(list.size()));
}

StaticCallback *EventHandler::appendStaticCallback(std::string name, StaticCallback::Function function) {
    StaticCallback *callback = new StaticCallback(function);
    appendCallback(std::move(name), callback);
    return callback;
}

void EventHandler::TriggerEvents(EEvent *event) {
    if (depth <= 0) removeDeleted();
    ++depth;
    if (!event) {
        DebugPrint(kChannelWarning, "EventHandler::TriggerEvents()   Event is erroneously NULL\n");
    } else {
        const std::string name = event->GetName();
        auto entry = listeners.find(name);
        if (entry != listeners.end()) {
            // Nothing is unlinked while depth is above 0, and std::list keeps
            // its nodes in place when others are appended, so the iterator
            // stays valid across every call; listeners appended meanwhile are
            // reached at the end of this same walk.
            std::list<EventCallback *> &list = entry->second;
            for (auto it = list.begin(); it != list.end(); ++it) {
                EventCallback *callback = *it;
                if (!callback->IsDeleted()) callback->Invoke(event);
            }
        }
        delete event;
    }
    --depth;
    // Below 0, a nested walk would free listeners under the walk outside it.
    if (!K_ASSERT(depth >= 0)) depth = 0;
    if (depth <= 0) removeDeleted();
}

void EventHandler::RemoveEventsRelatedTo(const void *object) {
    for (auto &[name, list] : listeners) {
        for (EventCallback *callback : list) {
            if (!callback->IsRelatedTo(object)) continue;
            callback->MarkDeleted();
            DebugPrint(kChannelEvent,
                       "EventHandler::RemoveEventsRelatedTo()  FLAG to remove listener of type '%s' (count = %i)\n",
                       name.c_str(), static_cast<int>(list.size()));
        }
    }
}

void EventHandler::removeCallback(EventCallback *callback) {
    if (callback) callback->MarkDeleted();
}

void EventHandler::removeDeleted() {
    // Freeing here while a walk runs would pull nodes from under it.
    if (depth > 0) return;
    for (auto &[name, list] : listeners) {
        for (auto it = list.begin(); it != list.end();) {
            if (!(*it)->IsDeleted()) {
                ++it;
                continue;
            }
            delete *it;
            it = list.erase(it);
            DebugPrint(kChannelEvent, "EventHandler::removeDeleted()   REMOVE listener of type '%s' (count = %i)\n",
                       name.c_str(), static_cast<int>(list.size()));
        }
    }
}

void EventHandler::removeAll() {
    if (depth > 0) {
        for (auto &entry : listeners)
            for (EventCallback *callback : entry.second) callback->MarkDeleted();
        return;
    }
    for (auto &entry : listeners) {
        for (EventCallback *callback : entry.second) delete callback;
        entry.second.clear();
    }
}

void EventHandler::init() {}

void EventHandler::reset() {
    removeAll();
    if (depth <= 0) listeners.clear();
}
