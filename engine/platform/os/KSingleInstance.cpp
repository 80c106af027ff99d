#include "engine/platform/os/KSingleInstance.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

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

// A name no one outside the folder can know: 64 random bits, then the class
// and the user (the random part first, so that cutting a long class name
// to the address's room never cuts it).
std::string freshChannelName(const std::string &className) {
    uint64_t nonce = 0;
    if (getrandom(&nonce, sizeof nonce, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof nonce)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        nonce = (uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec)) ^ (uint64_t(getpid()) << 32);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(nonce));
    return std::string(hex) + "." + std::to_string(static_cast<unsigned long>(getuid())) + "." + className;
}

// The channel's name as the lock's holder wrote it; "" while it has not.
std::string recordedChannelName(int fd) {
    char buffer[sizeof(sockaddr_un::sun_path)];
    ssize_t got = pread(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return "";
    std::string name(buffer, static_cast<size_t>(got));
    size_t end = name.find('\n');
    return end == std::string::npos ? "" : name.substr(0, end);
}

// Why the folder cannot hold the rule's lock: others can write into it (and
// so replace the lock file), or it is not this user's; "" when it can.
std::string folderUnfitForLock(const std::string &folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        return "the state folder cannot be read: " + std::string(std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) return "the state folder is not a folder";
    if (info.st_uid != geteuid()) return "the state folder belongs to another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return "others can write into the state folder";
    return "";
}
} // namespace

KSingleInstance::~KSingleInstance() {
    close();
}

bool KSingleInstance::activateOrListen(const std::string &className, const std::string &stateFolder) {
    close();
    found = Outcome::Unchecked;
    if (stateFolder.empty()) {
        why = "no state folder";
        return false;
    }
    why = folderUnfitForLock(stateFolder);
    if (!why.empty()) return false;
    const std::string lockPath = stateFolder + "/" + kLockName;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "the lock file " + lockPath + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO))) {
        ::close(fd);
        why = "the lock file " + lockPath + " is not a private file of this user's";
        return false;
    }
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            ::close(fd);
            why = "the lock file " + lockPath + " cannot be locked: " + std::strerror(error);
            return false;
        }
        // Another game holds the folder: this start ends whatever the
        // channel says.
        const std::string name = recordedChannelName(fd);
        ::close(fd);
        found = Outcome::Running;
        if (name.empty()) {
            why = "it has not opened its channel yet";
            return true;
        }
        sockaddr_un address;
        socklen_t length = makeAddress(name, address);
        switch (contactRunning(address, length)) {
        case Contact::Running:
            found = Outcome::HandedOver;
            why.clear();
            break;
        case Contact::Stranger:
            why = "its channel is held by another user";
            break;
        case Contact::None:
            why = "it does not answer on its channel";
            break;
        }
        return true;
    }
    lockFd = fd;
    found = Outcome::First;
    why.clear();
    listenFor(className);
    return false;
}

bool KSingleInstance::listenFor(const std::string &className) {
    // A name taken by chance is given up for another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string name = freshChannelName(className);
        sockaddr_un address;
        socklen_t length = makeAddress(name, address);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) break;
        if (bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EADDRINUSE) continue;
            why = std::string("its channel cannot be opened: ") + std::strerror(error);
            return false;
        }
        if (listen(fd, 4) != 0) {
            why = std::string("its channel cannot be opened: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // The name as bound (cut to the address's room), for later starts.
        const std::string bound(address.sun_path + 1, length - offsetof(sockaddr_un, sun_path) - 1);
        const std::string line = bound + "\n";
        if (ftruncate(lockFd, 0) != 0 ||
            pwrite(lockFd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) {
            why = std::string("its channel's name cannot be written into the lock file: ") +
                  std::strerror(errno);
            ::close(fd);
            return false;
        }
        listenFd = fd;
        return true;
    }
    why = "its channel cannot be opened";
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
    // Closing the file drops the lock.
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
    found = Outcome::None;
    why.clear();
}
