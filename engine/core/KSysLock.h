// KSysLock: a lock that the thread holding it may take again (recursive).
#pragma once

#include <mutex>

#include "engine/core/KObjectBase.h"

class KSysLock : public KObjectBase {
public:
    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }

private:
    std::recursive_mutex mutex;
};
