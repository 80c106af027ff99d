// KResourceArchive: a place that serves resource names.
//  - KResourceArchive: the interface every archive kind implements (open,
//    enumerate, getFileInfo, openFile, loadWhole) and the folder walk that tar
//    and zip share.
//  - KResourceArchiveDirect: loose files on disk. It cannot be mounted; the
//    resource system asks it last. '\' in a name becomes '/', and when the
//    exact name is missing each path component is matched ignoring ASCII case.
//  - KResourceArchiveManager: makes unopened archives of one kind (zip, tar).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/KObjectBase.h"

class KResourceFile;

struct KResourceFileInfo {
    uint8_t isDirectory = 0;
    uint8_t inArchive = 0;
    int64_t modificationTime = 0; // seconds since 1970
    uint32_t size = 0;
};

// Called by enumerate for each name of the folder; false stops the walk.
typedef bool (*KResourceEnumerateCallback)(const char *name, bool isDirectory, void *user);

class KResourceArchive : public KObjectListable {
public:
    KResourceArchive() = default;
    KResourceArchive(const KResourceArchive &) = delete;
    KResourceArchive &operator=(const KResourceArchive &) = delete;

    // A K_RES_* code.
    virtual int32_t open(const char *archiveName, int32_t mode, const char *password) = 0;
    // True when the walk ran to the end.
    virtual bool enumerate(const char *folder, KResourceEnumerateCallback callback, void *user) = 0;
    virtual bool getFileInfo(const char *name, KResourceFileInfo *info) = 0;
    // A new file, or null.
    virtual KResourceFile *openFile(const char *name) = 0;
    // The block comes from malloc and belongs to the caller.
    virtual bool loadWhole(const char *name, unsigned char **data, size_t *size) = 0;

protected:
    // One entry of a folder walk: the callback sees the entry when it lies
    // directly in `folder`. False when the callback asked to stop.
    static bool enumerateEntry(const char *folder, const char *entryName, bool isDirectory,
                               KResourceEnumerateCallback callback, void *user);
};

class KResourceArchiveDirect : public KResourceArchive {
public:
    // Always K_RES_NOT_OPEN: loose files are not mounted.
    int32_t open(const char *archiveName, int32_t mode, const char *password) override;
    bool enumerate(const char *folder, KResourceEnumerateCallback callback, void *user) override;
    bool getFileInfo(const char *name, KResourceFileInfo *info) override;
    KResourceFile *openFile(const char *name) override;
    bool loadWhole(const char *name, unsigned char **data, size_t *size) override;

    // The path on disk that serves a name: the name with '/' separators when
    // it exists as written, else the first match ignoring ASCII case, folder
    // by folder; the name as written when nothing matches.
    static std::string findDiskPath(const char *name);
    // The name opened for binary reading, or null; folders are refused, since
    // a data name always names a file.
    static FILE *openDiskFile(const char *name);
};

class KResourceArchiveManager : public KObjectListable {
public:
    // A new, unopened archive of this manager's kind.
    virtual KResourceArchive *createArchive() = 0;
};
