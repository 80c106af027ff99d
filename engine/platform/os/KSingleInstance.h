// KSingleInstance: the channel that keeps one game running per user.
// The first process listens on an abstract Unix socket named after the game's
// window class and the user id; a later start connects, asks the first to come
// to the front, and ends. The kernel frees the name when the process dies, so
// nothing goes stale after a crash.
#pragma once

#include <string>

class KSingleInstance {
public:
    KSingleInstance() = default;
    ~KSingleInstance();
    KSingleInstance(const KSingleInstance &) = delete;
    KSingleInstance &operator=(const KSingleInstance &) = delete;

    // Connects to a running instance of the class (of this user) and asks it
    // to come to the front: true when one is there, also when it is too busy
    // to take the request now (its socket is then checked to be this user's). Otherwise starts listening
    // under the name and returns false. Never waits.
    bool activateOrListen(const std::string &className);

    // Takes every pending request of this user without waiting; the number
    // taken.
    int pollRequests();

    bool isListening() const { return listenFd >= 0; }
    void close();

    static std::string socketName(const std::string &className);

private:
    int listenFd = -1;
};
