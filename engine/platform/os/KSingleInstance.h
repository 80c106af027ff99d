// KSingleInstance: one game per state folder.
//  - What decides is an advisory lock (flock) on "instance.lock" inside the
//    state folder: only the folder's owner can open that file, and the
//    kernel drops the lock when the process ends, so nothing goes stale
//    after a crash. A folder that others could write to, or a lock file
//    that is not this user's plain file, takes no part: the start says so.
//  - The lock's holder listens on an abstract Unix socket whose name holds
//    a random part, written into the lock file: no one who cannot read the
//    folder can know it, so no one can take it first. A later start for
//    the same folder reads the name, asks the holder to come to the front,
//    and ends. Only peers running as this user count.
// Copies with other state folders (another X session's, a test's) never
// meet.
#pragma once

#include <string>

class KSingleInstance {
public:
    // What the check found.
    enum class Outcome {
        None,       // not asked yet, or closed
        First,      // this start holds the folder's lock: it is the game for the folder
        HandedOver, // another game holds it and was asked to come to the front
        Running,    // another game holds it and could not be asked (see reason)
        Unchecked,  // the lock could not be taken part in (see reason): runs without the rule
    };
    static constexpr const char *kLockName = "instance.lock";

    KSingleInstance() = default;
    ~KSingleInstance();
    KSingleInstance(const KSingleInstance &) = delete;
    KSingleInstance &operator=(const KSingleInstance &) = delete;

    // Takes the state folder's lock and listens for later starts (false),
    // or finds the game that holds it and asks it to come to the front
    // (true: this start is to end). A start that cannot take part in the
    // check returns false as well (outcome Unchecked). Never waits.
    bool activateOrListen(const std::string &className, const std::string &stateFolder);

    Outcome outcome() const { return found; }
    // Why, in words for the player and the log: for Running and Unchecked,
    // and for First when later starts cannot reach this one; "" otherwise.
    const std::string &reason() const { return why; }

    // Takes every pending request of this user without waiting; the number
    // taken.
    int pollRequests();

    bool isListening() const { return listenFd >= 0; }
    // Leaves the channel and the lock.
    void close();

private:
    // Listens under a fresh name and writes it into the lock file; false,
    // with `why` set, when later starts will not reach this one.
    bool listenFor(const std::string &className);

    int lockFd = -1;
    int listenFd = -1;
    Outcome found = Outcome::None;
    std::string why;
};
