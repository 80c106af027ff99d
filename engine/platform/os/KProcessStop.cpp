#include "engine/platform/os/KProcessStop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/core/KMiscTools.h"

namespace {

// Only atomics and descriptors: the watcher may still run while the process
// exits and its static objects are destroyed.
std::atomic<int> stopStatus{0};
std::atomic<bool> endBegun{false};
std::atomic<bool> exiting{false};
std::atomic<bool> watching{false};
std::atomic<bool> runBegun{false};
std::atomic<int> modalDepth{0};
// The monotonic times the bounds count from: the request (stamped by the
// signal handler itself, not when the watcher gets to run), the main
// thread's entry into a box, the beginning of the end.
std::atomic<int64_t> requestedAtMs{0};
std::atomic<int64_t> modalSinceMs{0};
std::atomic<int64_t> endBegunAtMs{0};
int wakeRead = -1;
int wakeWrite = -1;

// The monotonic clock in milliseconds.
int64_t nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void onStopSignal(int number) {
    const int saved = errno;
    KProcessStop::request(128 + number);
    errno = saved;
}

// Drains the wake-up pipe after waiting up to `limitMs` for a write.
void sleepOnWake(int64_t limitMs) {
    pollfd wake{wakeRead, POLLIN, 0};
    if (poll(&wake, 1, int(limitMs)) > 0) {
        char drained[16];
        while (read(wakeRead, drained, sizeof drained) > 0) {
        }
    }
}

// Whether the main thread is where it will not come back to its loop soon:
// in a modal box, or before its loop began (nothing to save there yet).
bool mainThreadAway() { return modalDepth.load() > 0 || !runBegun.load(); }

// Until the main thread begins its end: a main thread that is away gets
// kBeginLimitMs from the moment it was seen away; a running loop gets
// kRunBeginLimitMs from the request, room for a slow frame or loading part
// and the save that follows.
bool waitForBegin() {
    const int64_t asked = requestedAtMs.load() != 0 ? requestedAtMs.load() : nowMs();
    int64_t awaySince = -1;
    while (!endBegun.load()) {
        const int64_t now = nowMs();
        if (mainThreadAway()) {
            // Away since the request, or since it went into its box after it.
            if (awaySince < 0)
                awaySince = modalDepth.load() > 0 ? std::max(asked, modalSinceMs.load()) : asked;
            if (now - awaySince >= KProcessStop::kBeginLimitMs) return false;
        } else {
            awaySince = -1;
            if (now - asked >= KProcessStop::kRunBeginLimitMs) return false;
        }
        sleepOnWake(20);
    }
    return true;
}

// Waits until `limitMs` after `sinceMs` for the flag; false when the time
// ran out.
bool waitFor(const std::atomic<bool> &flag, int64_t sinceMs, int32_t limitMs) {
    const int64_t until = sinceMs + limitMs;
    while (!flag.load()) {
        const int64_t left = until - nowMs();
        if (left <= 0) return false;
        sleepOnWake(left < 20 ? left : 20);
    }
    return true;
}

void watchRequests() {
    for (;;) {
        pollfd wake{wakeRead, POLLIN, 0};
        if (poll(&wake, 1, -1) < 0 && errno != EINTR) return;
        if (stopStatus.load() != 0) break;
        char drained[16];
        while (read(wakeRead, drained, sizeof drained) > 0) {
        }
    }
    if (!waitForBegin()) KProcessStop::endNow("the game could not begin its end in time");
    if (!waitFor(exiting, endBegunAtMs.load(), KProcessStop::kFinishLimitMs))
        KProcessStop::endNow("the game did not finish its end in time");
    // The process is exiting and its log has ended; a hang in what runs at
    // exit ends here all the same.
    poll(nullptr, 0, KProcessStop::kFinishLimitMs);
    _exit(stopStatus.load());
}

} // namespace

void KProcessStop::watch(bool withWatcher) {
    if (watching.exchange(true)) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
    std::atexit([] { exiting.store(true); });
    if (withWatcher && wakeRead >= 0) std::thread(watchRequests).detach();
}

void KProcessStop::request(int status) {
    if (status == 0) return;
    // The time first (clock_gettime is safe in a signal handler): the
    // watcher reads it once it sees the request.
    int64_t never = 0;
    requestedAtMs.compare_exchange_strong(never, nowMs());
    int none = 0;
    if (!stopStatus.compare_exchange_strong(none, status)) return;
    if (wakeWrite >= 0) {
        const char byte = 1;
        ssize_t written = write(wakeWrite, &byte, 1);
        (void)written;
    }
}

bool KProcessStop::requested() { return stopStatus.load() != 0; }

int KProcessStop::exitStatus() { return stopStatus.load(); }

const char *KProcessStop::reason() {
    const int status = stopStatus.load();
    if (status == 0) return "";
    if (status == kDisplayLostStatus) return "display connection lost";
    switch (status - 128) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a stop request";
    }
}

void KProcessStop::beginEnd() {
    if (!endBegun.load()) endBegunAtMs.store(nowMs());
    endBegun.store(true);
    if (wakeWrite >= 0) {
        const char byte = 1;
        ssize_t written = write(wakeWrite, &byte, 1);
        (void)written;
    }
}

void KProcessStop::runBegins() { runBegun.store(true); }

KProcessStop::ModalSection::ModalSection() {
    if (modalDepth.load() == 0) modalSinceMs.store(nowMs());
    modalDepth.fetch_add(1);
}

KProcessStop::ModalSection::~ModalSection() { modalDepth.fetch_sub(1); }

void KProcessStop::endNow(const char *why) {
    const int status = stopStatus.load() != 0 ? stopStatus.load() : kDisplayLostStatus;
    // Past the log's end the process only has to go.
    if (!exiting.load()) {
        KMiscTools::logLine("System: stop request (%s): %s; ending now", reason(), why ? why : "");
        KMiscTools::endLog();
    }
    _exit(status);
}

void KProcessStop::reset() {
    stopStatus.store(0);
    endBegun.store(false);
    runBegun.store(false);
    modalDepth.store(0);
    requestedAtMs.store(0);
    endBegunAtMs.store(0);
}
