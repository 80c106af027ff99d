// Zip archives, read through minizip's unzip interface over the engine's own
// file functions (the archive itself is opened through a KResource).
//  - KResourceArchiveZipEntry: one central-directory entry and its position.
//  - KResourceFileZip: an open entry, inflated whole into memory.
//  - KResourceArchiveZip: the entries of one archive and its password.
//    Enciphered entries (traditional zip encryption) are read raw and
//    deciphered here, since the system's minizip has no decryption.
//  - KResourceArchiveManagerZip: makes zip archives.
// Names match ignoring ASCII case and only at the same length.
#pragma once

#include <minizip/unzip.h>

#include <cstddef>
#include <cstdint>

#include "engine/core/KList.h"
#include "engine/core/KResourceArchive.h"
#include "engine/core/KResourceFile.h"

class KResourceArchiveZipEntry : public KObjectListable {
public:
    char name[260] = {}; // at most 259 characters
    int32_t nameLength = 0;
    uint8_t isDirectory = 0; // the name ends with '/'
    unz_file_info info{};
    unz_file_pos position{};
};

class KResourceFileZip : public KResourceFile {
public:
    // Takes the block (from malloc).
    KResourceFileZip(unsigned char *block, size_t length) : data(block), size(length) {}
    ~KResourceFileZip() override;

    int32_t seek(int32_t origin, int32_t offset) override;
    int32_t tell(int32_t *position) override;
    size_t readSome(void *buffer, size_t count) override;

private:
    unsigned char *data;
    size_t size;
    int32_t position = 0; // may be negative: bytes before the data read as zeros
};

class KResourceArchiveZip : public KResourceArchive {
public:
    // The largest entry that is inflated into memory.
    static constexpr uint64_t kMaxEntrySize = 512ull << 20;
    // No deflate stream grows more than this when inflated.
    static constexpr uint64_t kMaxDeflateRatio = 1032;

    ~KResourceArchiveZip() override;

    int32_t open(const char *archiveName, int32_t mode, const char *password) override;
    bool enumerate(const char *folder, KResourceEnumerateCallback callback, void *user) override;
    bool getFileInfo(const char *name, KResourceFileInfo *info) override;
    KResourceFile *openFile(const char *name) override;
    bool loadWhole(const char *name, unsigned char **data, size_t *size) override;

    // The file functions minizip reads the archive with: the archive is
    // opened through a new KResource (mounted archives, then disk).
    static void fillFileFunctions(zlib_filefunc_def *functions);

private:
    void clear();
    KResourceArchiveZipEntry *find(const char *name, bool includeDirectories) const;
    // The entry's whole uncompressed data in a new block from malloc.
    bool readEntry(const KResourceArchiveZipEntry *entry, unsigned char **data, size_t *size);
    bool readPlain(const KResourceArchiveZipEntry *entry, unsigned char *block);
    bool readEnciphered(const KResourceArchiveZipEntry *entry, unsigned char *block);

    unzFile zip = nullptr;
    char password[256] = {}; // empty for none
    KList<KResourceArchiveZipEntry> entries;
};

class KResourceArchiveManagerZip : public KResourceArchiveManager {
public:
    KResourceArchive *createArchive() override { return new KResourceArchiveZip(); }
};
