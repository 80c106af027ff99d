#include "engine/platform/os/KSingleInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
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
} // namespace

KSingleInstance::~KSingleInstance() { close(); }

std::string KSingleInstance::socketName(const std::string &className) {
    return className + "." + std::to_string(static_cast<unsigned long>(getuid()));
}

bool KSingleInstance::activateOrListen(const std::string &className) {
    sockaddr_un address;
    socklen_t length = makeAddress(socketName(className), address);

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0) {
        ssize_t sent = send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
        ::close(fd);
        return sent == static_cast<ssize_t>(sizeof kRequest - 1);
    }
    ::close(fd);

    close();
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(fd, 4) != 0) {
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
        int peer = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) break;
        // The request is a fixed word; a peer that sends anything else, or
        // nothing within a short wait, is not counted.
        timeval wait{0, 200000};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[sizeof kRequest] = {};
        ssize_t got = recv(peer, buffer, sizeof kRequest - 1, MSG_WAITALL);
        if (got == static_cast<ssize_t>(sizeof kRequest - 1) && std::memcmp(buffer, kRequest, got) == 0) taken++;
        ::close(peer);
    }
    return taken;
}

void KSingleInstance::close() {
    if (listenFd >= 0) ::close(listenFd);
    listenFd = -1;
}
