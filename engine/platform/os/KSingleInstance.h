// KSingleInstance: the channel that keeps one game running per state folder.
// The first process listens on an abstract Unix socket named after the game's
// window class, the user id and the state folder; a later start for the same
// folder connects, asks the first to come to the front, and ends. Copies with
// other state folders (another X session's, a test's) never meet. The kernel
// frees the name when the process dies, so nothing goes stale after a crash.
#pragma once

#include <string>

class KSingleInstance {
public:
    KSingleInstance() = default;
    ~KSingleInstance();
    KSingleInstance(const KSingleInstance &) = delete;
    KSingleInstance &operator=(const KSingleInstance &) = delete;

    // Connects to a running instance of the class (of this user) for the
    // state folder and asks it to come to the front: true when one is there,
    // also when it is too busy to take the request now (its socket is then
    // checked to be this user's). Otherwise starts listening under the name
    // and returns false. Never waits.
    bool activateOrListen(const std::string &className, const std::string &stateFolder = "");

    // Takes every pending request of this user without waiting; the number
    // taken.
    int pollRequests();

    bool isListening() const { return listenFd >= 0; }
    void close();

    // The class, the user id and a digest of the state folder (as the
    // file system resolves it, so that two spellings of one folder meet).
    static std::string socketName(const std::string &className, const std::string &stateFolder = "");

private:
    int listenFd = -1;
};
