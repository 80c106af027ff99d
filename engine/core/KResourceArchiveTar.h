// Tar archives, read by the engine itself.
//  - KTarEntry: one file or folder of the archive (name, data offset, size,
//    time).
//  - KResourceFileTar: an open entry, read straight from the archive's file
//    on every read (each read seeks first, so several may be open at once).
//  - KResourceArchiveTar: the entries of one archive and its open file. Any
//    file that opens is accepted, so a file that is no tar mounts with no
//    entries.
//  - KResourceArchiveManagerTar: makes tar archives.
// A file of a tar archive uses the archive's file: none may outlive it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/core/KList.h"
#include "engine/core/KResourceArchive.h"
#include "engine/core/KResourceFile.h"

class KTarEntry : public KObjectListable {
public:
    char name[256] = {};     // at most 255 characters
    uint64_t dataOffset = 0; // in the archive file
    uint32_t size = 0;
    int64_t modificationTime = 0;
    uint8_t isDirectory = 0;
};

class KResourceFileTar : public KResourceFile {
public:
    KResourceFileTar(FILE *archive, uint64_t offset, uint32_t length)
        : archiveFile(archive), dataOffset(offset), size(length) {}

    int32_t seek(int32_t origin, int32_t offset) override;
    int32_t tell(int32_t *position) override;
    size_t readSome(void *buffer, size_t count) override;

private:
    FILE *archiveFile; // the archive's, not owned
    uint64_t dataOffset;
    uint32_t size;
    int32_t position = 0; // may be negative: bytes before the data read as zeros
};

class KResourceArchiveTar : public KResourceArchive {
public:
    ~KResourceArchiveTar() override;

    int32_t open(const char *archiveName, int32_t mode, const char *password) override;
    bool enumerate(const char *folder, KResourceEnumerateCallback callback, void *user) override;
    bool getFileInfo(const char *name, KResourceFileInfo *info) override;
    KResourceFile *openFile(const char *name) override;
    bool loadWhole(const char *name, unsigned char **data, size_t *size) override;

private:
    void clear();
    KTarEntry *find(const char *name, bool includeDirectories) const;

    FILE *file = nullptr;
    KList<KTarEntry> entries;
};

class KResourceArchiveManagerTar : public KResourceArchiveManager {
public:
    KResourceArchive *createArchive() override { return new KResourceArchiveTar(); }
};
