#include "engine/core/KSysThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

KSysThread::KSysThread(KSysThreadFunction body, void *caller, intptr_t value)
    : function(body), owner(caller), argument(value) {
    thread = std::thread([this] {
        systemId.store(static_cast<int>(syscall(SYS_gettid)));
        this->function(this->owner, this->argument);
        finished.store(true);
    });
}

KSysThread::~KSysThread() {
    if (thread.joinable()) thread.join();
}

void KSysThread::setHighestPriority() {
    // Time-shared threads differ only by their nice value. Ordinary users may
    // not go below 0: then the call is refused and the thread keeps the
    // priority it has. The thread notes its id as its first act.
    int id;
    while ((id = systemId.load()) == 0) std::this_thread::yield();
    setpriority(PRIO_PROCESS, static_cast<id_t>(id), -10);
}
