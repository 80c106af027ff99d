#include "game/framework/StateFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/core/KAtomicFile.h"
#include "game/framework/Debug.h"
#include "game/framework/XMLData.h"

namespace {

std::vector<std::string> movedAside;
std::vector<std::string> notMoved;

XMLData *parse(const std::string &path, const std::vector<unsigned char> &bytes, bool checksum,
               const char *root) {
    auto document = std::make_unique<XMLData>();
    if (!document->LoadFromMemory(bytes.data(), bytes.size(), checksum, path.c_str(), true)) return nullptr;
    if (root && document->GetName() != root) {
        DebugError(false, "StateFile  '%s' holds no '%s' document", path.c_str(), root);
        return nullptr;
    }
    return document.release();
}

bool exists(const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

} // namespace

XMLData *StateFile::Load(const std::string &path, bool checksum, const char *root, Outcome *outcome) {
    Outcome ignored;
    Outcome &result = outcome ? *outcome : ignored;
    result = kAbsent;
    if (path.empty() || !exists(path)) return nullptr;

    std::vector<unsigned char> bytes;
    if (Read(path, bytes)) {
        if (XMLData *document = parse(path, bytes, checksum, root)) {
            result = kLoaded;
            return document;
        }
    } else {
        DebugError(false, "StateFile  Cannot read '%s'", path.c_str());
    }

    result = kDamaged;
    // Nothing is written at the path while the unreadable file is there:
    // it goes aside first, and whatever replaces it never touches it.
    if (MoveAside(path, "damaged").empty()) return nullptr;

    std::string backup = path + "_BACKUP";
    if (!exists(backup)) return nullptr;
    XMLData *restored = nullptr;
    if (Read(backup, bytes)) restored = parse(backup, bytes, checksum, root);
    if (!restored) {
        // A backup that does not load either would be erased by the next
        // save; it is kept aside like the file itself.
        MoveAside(backup, "damaged");
        return nullptr;
    }
    if (!KAtomicFile::write(path.c_str(), bytes.data(), bytes.size()))
        DebugError(false, "StateFile  Cannot restore '%s' from its backup", path.c_str());
    else
        DebugError(false, "StateFile  '%s' restored from its backup", path.c_str());
    result = kRestored;
    return restored;
}

// A link is not followed: the game writes none, and one put in a state
// file's place is kept aside like any other file it cannot use.
bool StateFile::Read(const std::string &path, std::vector<unsigned char> &bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && info.st_size > StateFile::kMaxBytes) {
        DebugError(false, "StateFile  '%s' is larger than %lld bytes", path.c_str(),
                   static_cast<long long>(StateFile::kMaxBytes));
        ok = false;
    }
    bytes.clear();
    if (ok) bytes.reserve(static_cast<size_t>(info.st_size));
    unsigned char block[65536];
    while (ok) {
        ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // The file may grow while it is read; the limit holds all the same.
        if (bytes.size() + static_cast<size_t>(got) > static_cast<size_t>(StateFile::kMaxBytes)) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    ::close(fd);
    return ok;
}

std::string StateFile::MoveAside(const std::string &path, const char *why) {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + "." + (why ? why : "kept") + "-" + stamp;
    int error = EEXIST;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // Never over another file: a name taken (by a file moved aside in
        // the same second) is passed over.
        if (exists(target)) continue;
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            error = errno;
            break;
        }
        DebugError(false, "StateFile  '%s' kept as '%s'", path.c_str(), target.c_str());
        movedAside.push_back(target);
        return target;
    }
    DebugError(false, "StateFile  Cannot move '%s' aside (%s); it stays under its own name", path.c_str(),
               std::strerror(error));
    notMoved.push_back(path);
    return "";
}

void StateFile::CleanUp(const std::string &prefix) {
    size_t slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash);
    const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    if (folder.empty() || start.empty()) return;
    if (int removed = KAtomicFile::removeLeftovers(folder.c_str()))
        DebugError(false, "StateFile  %d temporary file(s) of an interrupted save removed", removed);

    const std::string ending = ".xml_BACKUP";
    std::vector<std::string> backups;
    if (DIR *directory = ::opendir(folder.c_str())) {
        while (dirent *entry = ::readdir(directory)) {
            std::string file = entry->d_name;
            if (file.size() > start.size() + ending.size() && file.compare(0, start.size(), start) == 0 &&
                file.compare(file.size() - ending.size(), ending.size(), ending) == 0)
                backups.push_back(folder + "/" + file);
        }
        ::closedir(directory);
    }
    std::vector<unsigned char> bytes;
    for (const std::string &backup : backups) {
        struct stat info {};
        if (::lstat(backup.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const std::string original = backup.substr(0, backup.size() - std::string("_BACKUP").size());
        if (!exists(original)) {
            // The file was erased for its rewrite and the rewrite never came.
            if (std::rename(backup.c_str(), original.c_str()) == 0)
                DebugError(false, "StateFile  '%s' put back from its backup", original.c_str());
            continue;
        }
        // A copy of the very bytes in place is only a duplicate. One that
        // differs is an older whole game (the save was cut short after the
        // game itself was written): it stays, and that profile's next save
        // replaces and erases it.
        std::vector<unsigned char> copy;
        if (Read(original, bytes) && Read(backup, copy) && bytes == copy &&
            std::remove(backup.c_str()) == 0)
            DebugPrint(2, "StateFile  Duplicate backup '%s' removed", backup.c_str());
    }
}

const std::vector<std::string> &StateFile::MovedAside() {
    return movedAside;
}

const std::vector<std::string> &StateFile::NotMoved() {
    return notMoved;
}

void StateFile::Reset() {
    movedAside.clear();
    notMoved.clear();
}
