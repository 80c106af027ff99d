#include "engine/platform/os/KSingleInstance.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A listener whose queue is full cannot be asked for its credentials, so the
// kernel's socket table tells who made it: true only when the listening
// socket under this abstract address belongs to this user.
bool listenerIsThisUser(const sockaddr_un &address, socklen_t length) {
    const size_t nameLength = length - offsetof(sockaddr_un, sun_path);
    int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return false;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } query{};
    query.header.nlmsg_len = sizeof query;
    query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    query.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    query.request.sdiag_family = AF_UNIX;
    query.request.udiag_states = 1u << 10; // listening
    query.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
    bool ours = false;
    if (send(fd, &query, sizeof query, 0) == static_cast<ssize_t>(sizeof query)) {
        alignas(nlmsghdr) char buffer[16384];
        bool done = false;
        while (!done) {
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            const size_t received = static_cast<size_t>(got);
            for (size_t at = 0; !done && at + sizeof(nlmsghdr) <= received;) {
                auto *message = reinterpret_cast<nlmsghdr *>(buffer + at);
                const size_t messageLength = message->nlmsg_len;
                if (messageLength < sizeof(nlmsghdr) || messageLength > received - at) {
                    done = true;
                    break;
                }
                at += NLMSG_ALIGN(messageLength);
                if (message->nlmsg_type == NLMSG_DONE || message->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                if (messageLength < NLMSG_LENGTH(sizeof(unix_diag_msg))) continue;
                auto *entry = static_cast<unix_diag_msg *>(NLMSG_DATA(message));
                int attributesLength = static_cast<int>(messageLength - NLMSG_LENGTH(sizeof *entry));
                bool named = false;
                bool hasUid = false;
                uint32_t uid = 0;
                for (auto *attribute = reinterpret_cast<rtattr *>(entry + 1);
                     RTA_OK(attribute, attributesLength); attribute = RTA_NEXT(attribute, attributesLength)) {
                    size_t payload = RTA_PAYLOAD(attribute);
                    if (attribute->rta_type == UNIX_DIAG_NAME)
                        named = payload == nameLength &&
                                std::memcmp(RTA_DATA(attribute), address.sun_path, payload) == 0;
                    else if (attribute->rta_type == UNIX_DIAG_UID && payload >= sizeof uid) {
                        std::memcpy(&uid, RTA_DATA(attribute), sizeof uid);
                        hasUid = true;
                    }
                }
                if (named) {
                    ours = hasUid && uid == getuid();
                    done = true;
                    break;
                }
            }
        }
    }
    ::close(fd);
    return ours;
}

enum class Contact { None, Running, Stranger };

// Knocks at the name without ever waiting: a game of this user whose queue is
// full is busy loading or showing a box, but it runs. A full queue of another
// user's socket is a stranger holding the name.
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
        result = listenerIsThisUser(address, length) ? Contact::Running : Contact::Stranger;
    }
    ::close(fd);
    return result;
}
} // namespace

KSingleInstance::~KSingleInstance() { close(); }

std::string KSingleInstance::socketName(const std::string &className, const std::string &stateFolder) {
    std::string name = className + "." + std::to_string(static_cast<unsigned long>(getuid()));
    if (stateFolder.empty()) return name;
    std::string folder = stateFolder;
    if (char *resolved = realpath(stateFolder.c_str(), nullptr)) {
        folder = resolved;
        std::free(resolved);
    }
    // FNV-1a: a socket name has room for the digest, not for a whole path.
    uint64_t digest = 14695981039346656037ull;
    for (unsigned char c : folder) {
        digest ^= c;
        digest *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return name + "." + hex;
}

bool KSingleInstance::activateOrListen(const std::string &className, const std::string &stateFolder) {
    sockaddr_un address;
    socklen_t length = makeAddress(socketName(className, stateFolder), address);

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
