#include "engine/core/KResourceArchive.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/core/KResourceFile.h"

// [SECTION] Folder walk shared by the archive kinds

bool KResourceArchive::enumerateEntry(const char *folder, const char *entryName, bool isDirectory,
                                      KResourceEnumerateCallback callback, void *user) {
    size_t folderLength = std::strlen(folder);
    if (strncasecmp(entryName, folder, folderLength) != 0) return true;
    const char *rest = entryName + folderLength;
    while (*rest == '/') rest++;
    if (*rest == '\0') return true;
    const char *slash = std::strchr(rest, '/');
    // Only the folder's own entries: a '/' may only close a folder's name.
    if (slash && slash[1] != '\0') return true;
    return callback(rest, isDirectory, user);
}

// [SECTION] Finding loose files

namespace {

std::string joinPath(const std::string &folder, const std::string &component) {
    if (folder.empty()) return component;
    if (folder.back() == '/') return folder + component;
    return folder + "/" + component;
}

// The entry of `folder` whose name equals `component` ignoring ASCII case;
// the smallest in byte order when several do, so the choice is repeatable.
std::string matchIgnoringCase(const std::string &folder, const std::string &component) {
    DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string best;
    while (dirent *entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, component.c_str()) != 0) continue;
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    closedir(dir);
    return best;
}

} // namespace

std::string KResourceArchiveDirect::findDiskPath(const char *name) {
    std::string path = KMiscTools::withSlashes(name);
    struct stat status {};
    if (path.empty() || lstat(path.c_str(), &status) == 0) return path;
    if (errno != ENOENT && errno != ENOTDIR) return path;

    // Names are matched ignoring case only below the program folder, where the
    // game's data lies. Files elsewhere (the player's state folder) are taken
    // as named: a profile "Ann" must never open the files of "ann".
    std::string built;
    size_t start = 0;
    if (path[0] == '/') {
        std::string data = KMiscTools::withSlashes(KMiscTools::getDataPath());
        while (data.size() > 1 && data.back() == '/') data.pop_back();
        if (data.empty() || data[0] != '/') return path;
        if (data == "/") {
            built = "/";
            start = 1;
        } else if (path.compare(0, data.size(), data) == 0 && path.size() > data.size() &&
                   path[data.size()] == '/') {
            built = data;
            start = data.size() + 1;
        } else {
            return path;
        }
    }
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        std::string candidate = joinPath(built, component);
        if (component != "." && component != ".." && lstat(candidate.c_str(), &status) != 0) {
            std::string match = matchIgnoringCase(built, component);
            if (match.empty()) return path;
            candidate = joinPath(built, match);
        }
        built = candidate;
    }
    return built;
}

FILE *KResourceArchiveDirect::openDiskFile(const char *name) {
    if (!name) return nullptr;
    std::string path = findDiskPath(name);
    if (path.empty()) return nullptr;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// [SECTION] Loose-file archive

int32_t KResourceArchiveDirect::open(const char *, int32_t, const char *) { return K_RES_NOT_OPEN; }

bool KResourceArchiveDirect::enumerate(const char *, KResourceEnumerateCallback, void *) { return true; }

bool KResourceArchiveDirect::getFileInfo(const char *name, KResourceFileInfo *info) {
    if (!name || !info) return false;
    std::string path = findDiskPath(name);
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) return false;
    info->isDirectory = S_ISDIR(status.st_mode) ? 1 : 0;
    info->inArchive = 0;
    info->modificationTime = static_cast<int64_t>(status.st_mtime);
    info->size = status.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(status.st_size);
    return true;
}

KResourceFile *KResourceArchiveDirect::openFile(const char *name) {
    FILE *file = openDiskFile(name);
    return file ? new KResourceFileDirect(file) : nullptr;
}

bool KResourceArchiveDirect::loadWhole(const char *name, unsigned char **data, size_t *size) {
    FILE *file = openDiskFile(name);
    if (!file) return false;
    struct stat status {};
    bool ok = fstat(fileno(file), &status) == 0 && status.st_size >= 0 &&
              static_cast<uint64_t>(status.st_size) < SIZE_MAX;
    unsigned char *block = nullptr;
    size_t length = ok ? static_cast<size_t>(status.st_size) : 0;
    // One byte more than the data, set to zero, so that an empty file still
    // gets a block and text can be read as a C string.
    if (ok) block = static_cast<unsigned char *>(std::malloc(length + 1));
    ok = block && std::fread(block, 1, length, file) == length;
    std::fclose(file);
    if (!ok) {
        std::free(block);
        return false;
    }
    block[length] = 0;
    *data = block;
    *size = length;
    return true;
}
