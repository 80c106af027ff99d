#include "engine/core/KAtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

KAtomicFile::WriteFunction writeFunction = nullptr;

ssize_t writeSome(int fd, const void *data, size_t size) {
    return writeFunction ? writeFunction(fd, data, size) : ::write(fd, data, size);
}

bool writeAll(int fd, const unsigned char *data, size_t size) {
    while (size > 0) {
        ssize_t written = writeSome(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string &path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A fresh file in the folder, named short so that a long target name cannot
// push it past the file system's name limit.
int createTemporary(const std::string &folder, std::string &name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void syncFolder(const std::string &folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process number of a name made by createTemporary, or 0 when the name
// is not one: ".tmp-", digits, "-", digits, nothing more.
pid_t temporaryOwner(const char *name) {
    static const char kStart[] = ".tmp-";
    if (std::string(name).compare(0, sizeof kStart - 1, kStart) != 0) return 0;
    const char *at = name + sizeof kStart - 1;
    const char *digits = at;
    while (*at >= '0' && *at <= '9')
        ++at;
    if (at == digits || at - digits > 10 || *at != '-') return 0;
    const char *counter = ++at;
    while (*at >= '0' && *at <= '9')
        ++at;
    if (at == counter || *at != '\0') return 0;
    long pid = std::strtol(digits, nullptr, 10);
    return pid > 0 && pid <= 0x7FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

} // namespace

int KAtomicFile::removeLeftovers(const char *folder) {
    if (!folder || !*folder) return 0;
    DIR *directory = ::opendir(folder);
    if (!directory) return 0;
    int removed = 0;
    while (dirent *entry = ::readdir(directory)) {
        pid_t owner = temporaryOwner(entry->d_name);
        if (owner == 0) continue;
        // Another running copy of the game may be writing this one.
        if (owner != ::getpid() && !(::kill(owner, 0) != 0 && errno == ESRCH)) continue;
        std::string path = std::string(folder) + "/" + entry->d_name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(directory);
    return removed;
}

void KAtomicFile::setWriteFunction(WriteFunction function) {
    writeFunction = function;
}

bool KAtomicFile::write(const char *path, const void *data, size_t size) {
    if (!path || !*path || (size > 0 && !data)) return false;
    std::string target(path);
    std::string folder = folderOf(target);
    std::string temporary;
    int fd = createTemporary(folder, temporary);
    if (fd < 0) return false;

    // The player's files are the player's alone, whatever the mode of the
    // file replaced (one left unreadable would make the game lose its own
    // save at every start) and whatever the umask.
    bool ok = ::fchmod(fd, 0600) == 0;
    ok = ok && writeAll(fd, static_cast<const unsigned char *>(data), size);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        // The caller reports why the write failed, not why the clean-up did.
        int reason = errno;
        ::unlink(temporary.c_str());
        errno = reason;
        return false;
    }
    syncFolder(folder);
    return true;
}
