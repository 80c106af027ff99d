#include "engine/platform/os/KSingleInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {
const char kRequest[] = "ACTIVATE";

// Fills an abstract socket address (leading NUL); its length in bytes.
socklen_t makeAddress(const std::string &name, sockaddr_un &address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Abstract socket names carry no permissions: only a peer running as this
// user counts as the game.
bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

enum class Contact { None, Running, Stranger };

// Knocks at the name without ever waiting: a game whose queue is full is busy
// loading or showing a box, but it runs.
Contact contactRunning(const sockaddr_un &address, socklen_t length) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Contact::None;
    Contact result = Contact::None;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0) {
        if (peerIsThisUser(fd)) {
            send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            result = Contact::Running;
        } else {
            result = Contact::Stranger;
        }
    } else if (errno == EAGAIN) {
        result = Contact::Running;
    }
    ::close(fd);
    return result;
}
} // namespace

KSingleInstance::~KSingleInstance() { close(); }

std::string KSingleInstance::socketName(const std::string &className) {
    return className + "." + std::to_string(static_cast<unsigned long>(getuid()));
}

bool KSingleInstance::activateOrListen(const std::string &className) {
    sockaddr_un address;
    socklen_t length = makeAddress(socketName(className), address);

    switch (contactRunning(address, length)) {
    case Contact::Running:
        return true;
    case Contact::Stranger:
        // Another user holds the name: this game runs on without the channel.
        return false;
    case Contact::None:
        break;
    }

    close();
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0) {
        int error = errno;
        ::close(fd);
        // Two starts at the same moment: the one that lost the name asks the
        // winner to come to the front.
        return error == EADDRINUSE && contactRunning(address, length) == Contact::Running;
    }
    if (listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    listenFd = fd;
    return false;
}

int KSingleInstance::pollRequests() {
    if (listenFd < 0) return 0;
    int taken = 0;
    for (;;) {
        int peer = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) break;
        // Every connection of this user is a later start; its request word
        // is drained without waiting for it.
        if (peerIsThisUser(peer)) {
            char buffer[sizeof kRequest];
            recv(peer, buffer, sizeof buffer, MSG_DONTWAIT);
            taken++;
        }
        ::close(peer);
    }
    return taken;
}

void KSingleInstance::close() {
    if (listenFd >= 0) ::close(listenFd);
    listenFd = -1;
}
