#include "engine/core/KSysThread.h"

#include <pthread.h>
#include <sched.h>

KSysThread::KSysThread(KSysThreadFunction function, void *owner, intptr_t argument)
    : function(function), owner(owner), argument(argument) {
    thread = std::thread([this] {
        this->function(this->owner, this->argument);
        finished.store(true);
    });
}

KSysThread::~KSysThread() {
    if (thread.joinable()) thread.join();
}

void KSysThread::setHighestPriority() {
    // Ordinary users may not raise a thread above the default time-sharing
    // priority; then the thread keeps the one it has.
    sched_param param{};
    int policy = SCHED_OTHER;
    if (pthread_getschedparam(thread.native_handle(), &policy, &param) != 0) return;
    param.sched_priority = sched_get_priority_max(policy);
    pthread_setschedparam(thread.native_handle(), policy, &param);
}
