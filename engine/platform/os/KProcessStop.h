// KProcessStop: requests from outside to end the game now, and how the
// process ends for them.
//  - SIGTERM, SIGINT and SIGHUP (a desktop session ending, a system shutting
//    down, Ctrl+C) and a lost display connection are stop requests. The first
//    one is kept, with the exit status it gives: 128 + the signal's number,
//    or kDisplayLostStatus.
//  - The main thread ends through the game's own path: the window system
//    turns a request into a close of the game window at the next message
//    pump (KWindowSystem::peekMessage), the run loop ends, the application
//    saves, shuts down and returns the status, and the log gets "End log" at
//    exit.
//  - A watcher thread bounds the wait for the main thread to begin that end.
//    Where the main thread will not come back to its loop soon, in a modal
//    message box (a ModalSection) or before its loop began (runBegins), where
//    nothing is there to save, the bound is kBeginLimitMs. While the loop
//    runs, a frame or a loading part that checks for requests may be slow on
//    a loaded machine, and the save that follows must not be cut: the bound
//    is kRunBeginLimitMs. An end begun must be over within kFinishLimitMs.
//    Past a bound the watcher logs why, ends the log and ends the process
//    with the status. The bounds count from the request itself (stamped by
//    the signal handler), from the main thread's entry into its box and
//    from the beginning of the end, not from when the watcher gets to run:
//    on a loaded machine only the watcher's own wake-ups (every 20 ms while
//    it waits) can come late.
// The signal handler only stores the request and wakes the watcher, both
// async-signal-safe.
#pragma once

#include <cstdint>

class KProcessStop {
public:
    // A lost display connection; the shells' 128 + n stays for signals.
    static constexpr int kDisplayLostStatus = 69;
    static constexpr int32_t kBeginLimitMs = 600;
    static constexpr int32_t kRunBeginLimitMs = 5000;
    static constexpr int32_t kFinishLimitMs = 10000;

    // Installs the handlers of the three signals and starts the watcher;
    // once per process (a second call does nothing). Tests that run the
    // game inside their own process leave the watcher out.
    static void watch(bool withWatcher = true);

    // Stores a stop request (the first one wins); safe inside a signal
    // handler and from any thread.
    static void request(int exitStatus);
    // The display connection is gone (from Xlib's I/O error handler).
    static void displayLost() { request(kDisplayLostStatus); }

    static bool requested();
    // The status the process ends with: 0 while nothing asked.
    static int exitStatus();
    // "SIGTERM", "SIGINT", "SIGHUP", "display connection lost", or "" while
    // nothing asked.
    static const char *reason();

    // The main thread has begun its loop: a request is taken at its next
    // pump.
    static void runBegins();
    // Marks the main thread's wait in a modal box, which takes no request
    // until the player answers.
    class ModalSection {
    public:
        ModalSection();
        ~ModalSection();
        ModalSection(const ModalSection &) = delete;
        ModalSection &operator=(const ModalSection &) = delete;
    };
    // The main thread has begun the game's own end (its loop is over).
    static void beginEnd();
    // Logs the reason, ends the log and leaves at once with the status,
    // without running anything else: what the watcher does when the main
    // thread cannot end the game in time.
    [[noreturn]] static void endNow(const char *why);

    // No request, no end begun, no loop begun, no box (tests; the handlers
    // stay).
    static void reset();
};
