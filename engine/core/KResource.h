// KResource: every read of the game's data goes through here. A name is
// looked up in the mounted archives (zip or tar, in mounting order), then as a
// loose file. A file is read piecewise (openResource, read, readSome, seek,
// tell) or loaded whole (loadResource).
// Names: one under the program folder (KMiscTools::getDataPath) is looked up
// in the archives relative to that folder, with '/' separators and ignoring
// ASCII case. On disk '\' becomes '/', and a name missing as written is
// matched ignoring ASCII case, folder by folder. Names are taken as given:
// names read from data come through KMiscTools::resolveDataName, which keeps
// them inside the program folder; paths the program builds itself through
// KMiscTools::resolveDataPath.
// The classes behind it: KResourceFile.h, KResourceArchive.h and the archive
// kinds in KResourceArchiveTar.h and KResourceArchiveZip.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KObjectBase.h"

class KResourceFile;

enum KResourceResult : int32_t {
    K_RES_OK = 0,
    K_RES_NOT_OPEN = 1000,     // no file is open (also: loose files cannot be mounted)
    K_RES_BAD_MODE = 1001,     // the open mode is not K_RES_READ
    K_RES_READ_ERROR = 1002,   // a read, seek or tell failed, or a read came short
    K_RES_CANNOT_OPEN = 1003,  // the file cannot be opened
    K_RES_CANNOT_MOUNT = 1004, // the archive cannot be mounted
};

// The one open mode: read.
constexpr int32_t K_RES_READ = 1000;

class KResource : public KObjectBase {
public:
    KResource() = default;
    ~KResource() override;
    KResource(const KResource &) = delete;
    KResource &operator=(const KResource &) = delete;

    // Closes any open file, then opens the name for reading.
    int32_t openResource(const char *name, int32_t mode = K_RES_READ);
    void close();
    // origin: 0 from the start, 1 from the current position, 2 from the end.
    int32_t seek(int32_t origin, int32_t offset);
    int32_t tell(int32_t *position);
    // K_RES_OK only when the whole count was read.
    int32_t read(void *buffer, size_t count);
    // The number of bytes read.
    size_t readSome(void *buffer, size_t count);

    // Loads a whole file into a block from malloc that the caller frees; one
    // zero byte follows the data in the block (not counted in the size).
    static bool loadResource(const char *name, unsigned char **data, size_t *size);
    // Mounts an archive: zip first, then tar.
    static int32_t registerArchive(const char *archiveName);
    // At exit: every mounted archive, every manager, the loose-file archive.
    // Also the reset between tests; later look-ups and mounts start afresh.
    static void removeAllArchives();
    // Made by the system set-up; made again on demand after removeAllArchives.
    static void createFileSystemArchive();

private:
    KResourceFile *file = nullptr;
};
