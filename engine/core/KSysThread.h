// KSysThread: a thread started at construction that runs one function with
// two pointer-sized arguments. It has no stop request of its own: owners keep
// their own stop flags. Destroying it waits until the function has returned.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/core/KObjectBase.h"

typedef void (*KSysThreadFunction)(void *owner, intptr_t argument);

class KSysThread : public KObjectBase {
public:
    KSysThread(KSysThreadFunction function, void *owner, intptr_t argument = 0);
    ~KSysThread() override;

    // Raises the thread to the highest priority the system grants us; the
    // sound and movie threads ask for it. Best effort: refusals are ignored.
    void setHighestPriority();

    bool isFinished() const { return finished.load(); }

private:
    KSysThreadFunction function;
    void *owner;
    intptr_t argument;
    std::atomic<bool> finished{false};
    // The system's id of the running thread, 0 until it has started.
    std::atomic<int> systemId{0};
    std::thread thread;
};
