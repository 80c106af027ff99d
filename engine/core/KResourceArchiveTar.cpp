// Tar reading: 512-byte headers, each followed by its data rounded up to 512
// bytes. Octal size and time fields, "././@LongLink" names for the next
// header, "ustar" name prefixes, folders ('5'), two zero headers at the end.
// Header checksums are not checked; header kinds other than files and folders
// make no entry but their data is skipped.
#include "engine/core/KResourceArchiveTar.h"

#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"

namespace {

constexpr int64_t kBlock = 512;

// An octal header field up to its first NUL, as a signed number held at the
// int32 limits.
int32_t parseOctal(const unsigned char *field, size_t length) {
    char text[16] = {};
    std::memcpy(text, field, std::min(length, sizeof text - 1));
    long long value = std::strtoll(text, nullptr, 8);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Copies text into target, cut to fit its capacity and always terminated.
void copyText(char *target, size_t capacity, const char *text) {
    if (capacity == 0) return;
    size_t length = std::min(std::strlen(text), capacity - 1);
    std::memcpy(target, text, length);
    target[length] = '\0';
}

} // namespace

// [SECTION] Open entries

int32_t KResourceFileTar::seek(int32_t origin, int32_t offset) {
    return movePosition(&position, size, origin, offset);
}

int32_t KResourceFileTar::tell(int32_t *result) {
    *result = position;
    return K_RES_OK;
}

size_t KResourceFileTar::readSome(void *buffer, size_t count) {
    auto *out = static_cast<unsigned char *>(buffer);
    size_t wanted = count;
    int64_t from = position;
    fillBeforeData(out, wanted, from);
    size_t got = 0;
    int64_t left = static_cast<int64_t>(size) - from;
    size_t take = left > 0 ? static_cast<size_t>(std::min<uint64_t>(wanted, static_cast<uint64_t>(left))) : 0;
    if (take > 0 && fseeko(archiveFile, static_cast<off_t>(dataOffset + static_cast<uint64_t>(from)), SEEK_SET) == 0)
        got = std::fread(out, 1, take, archiveFile);
    position = advancedPosition(position, count);
    return got;
}

// [SECTION] Mounting

KResourceArchiveTar::~KResourceArchiveTar() { clear(); }

void KResourceArchiveTar::clear() {
    while (KTarEntry *entry = entries.head) {
        entries.remove(entry);
        delete entry;
    }
    if (file) std::fclose(file);
    file = nullptr;
}

int32_t KResourceArchiveTar::open(const char *archiveName, int32_t, const char *) {
    clear();
    if (!archiveName) return K_RES_CANNOT_OPEN;
    file = KResourceArchiveDirect::openDiskFile(archiveName);
    if (!file) return K_RES_CANNOT_OPEN;
    struct stat status {};
    int64_t fileSize = fstat(fileno(file), &status) == 0 ? static_cast<int64_t>(status.st_size) : 0;

    int64_t p = 0;
    int zeroHeaders = 0;
    char longName[260] = {};
    unsigned char header[kBlock];
    for (;;) {
        if (fseeko(file, static_cast<off_t>(p), SEEK_SET) != 0) break;
        std::memset(header, 0, sizeof header);
        bool ending = std::fread(header, 1, sizeof header, file) < sizeof header;
        bool allZero = std::all_of(header, header + kBlock, [](unsigned char b) { return b == 0; });
        if (allZero) {
            if (++zeroHeaders == 2) break;
        } else {
            zeroHeaders = 0;
        }
        if (ending) break;

        int32_t size = parseOctal(header + 124, 12);
        char name[100];
        std::memcpy(name, header, 99);
        name[99] = '\0';

        bool isLongLink = std::strcmp(name, "././@LongLink") == 0;
        if (isLongLink) {
            // The long name of the next header is this header's data.
            size_t length = size > 0 ? std::min<size_t>(static_cast<size_t>(size), 259) : 0;
            std::memset(longName, 0, sizeof longName);
            if (std::fread(longName, 1, length, file) < length) longName[0] = '\0';
            longName[259] = '\0';
        }

        char type = static_cast<char>(header[156]);
        // A negative size makes no entry: nothing of it can be read.
        if (!allZero && size >= 0 && (type == '0' || type == '\0' || type == '5')) {
            bool isDirectory = type == '5';
            uint64_t dataOffset = isDirectory ? 0 : static_cast<uint64_t>(p + kBlock);
            uint32_t entrySize = isDirectory ? 0 : static_cast<uint32_t>(size);
            if (!isDirectory && p + kBlock + entrySize > fileSize) {
                // The size field points past the end of the file: the entry is
                // cut off, and the next header would lie beyond the end, so
                // reading stops with the entries found so far.
                KMiscTools::logLine("Resource: archive '%s' seems to be invalid, WARNING", archiveName);
                break;
            }
            auto *entry = new KTarEntry();
            entry->isDirectory = isDirectory ? 1 : 0;
            entry->dataOffset = dataOffset;
            entry->size = entrySize;
            entry->modificationTime = parseOctal(header + 136, 12);
            if (longName[0] != '\0') {
                copyText(entry->name, sizeof entry->name, longName);
            } else if (std::memcmp(header + 257, "ustar", 6) == 0 && header[345] != 0) {
                char prefix[156];
                std::memcpy(prefix, header + 345, 155);
                prefix[155] = '\0';
                std::snprintf(entry->name, sizeof entry->name, "%s/%s", prefix, name);
            } else {
                copyText(entry->name, sizeof entry->name, name);
            }
            entries.append(entry);
        }

        if (size < 0) {
            KMiscTools::logLine("Resource: archive '%s' seems to be invalid, WARNING", archiveName);
            ending = true;
        } else {
            p += kBlock + (static_cast<int64_t>(size) + kBlock - 1) / kBlock * kBlock;
        }
        if (!isLongLink) longName[0] = '\0';
        if (ending || p >= fileSize) break;
    }

    KMiscTools::logLine("Resource: added archive '%s' with %d %s", archiveName, entries.count,
                        entries.count == 1 ? "entry" : "entries");
    return K_RES_OK;
}

// [SECTION] Look-ups

KTarEntry *KResourceArchiveTar::find(const char *name, bool includeDirectories) const {
    if (!name) return nullptr;
    for (KTarEntry *entry = entries.head; entry; entry = KList<KTarEntry>::nextOf(entry)) {
        if (!includeDirectories && entry->isDirectory) continue;
        if (strncasecmp(entry->name, name, sizeof entry->name) == 0) return entry;
    }
    return nullptr;
}

bool KResourceArchiveTar::enumerate(const char *folder, KResourceEnumerateCallback callback, void *user) {
    if (!folder || !callback) return false;
    for (KTarEntry *entry = entries.head; entry; entry = KList<KTarEntry>::nextOf(entry))
        if (!enumerateEntry(folder, entry->name, entry->isDirectory != 0, callback, user)) return false;
    return true;
}

bool KResourceArchiveTar::getFileInfo(const char *name, KResourceFileInfo *info) {
    KTarEntry *entry = find(name, true);
    if (!entry || !info) return false;
    info->isDirectory = entry->isDirectory;
    info->inArchive = 1;
    info->modificationTime = entry->modificationTime;
    info->size = entry->size;
    return true;
}

KResourceFile *KResourceArchiveTar::openFile(const char *name) {
    KTarEntry *entry = find(name, false);
    if (!entry || !file) return nullptr;
    return new KResourceFileTar(file, entry->dataOffset, entry->size);
}

bool KResourceArchiveTar::loadWhole(const char *name, unsigned char **data, size_t *size) {
    KTarEntry *entry = find(name, false);
    if (!entry || !file) return false;
    if (fseeko(file, static_cast<off_t>(entry->dataOffset), SEEK_SET) != 0) return false;
    // One zero byte after the data, as for loose files.
    auto *block = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(entry->size) + 1));
    if (!block) return false;
    if (std::fread(block, 1, entry->size, file) != entry->size) {
        std::free(block);
        return false;
    }
    block[entry->size] = 0;
    *data = block;
    *size = entry->size;
    return true;
}
