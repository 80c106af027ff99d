// The resource system's process-wide state and its look-ups.
//  [SECTION] Process-wide lists: the mounted archives (in mounting order),
//            the archive managers (zip, then tar) and the loose-file archive,
//            which is asked last and never mounted.
//  [SECTION] Names: a name under the program folder is looked up in the
//            archives without that folder, with '/' separators.
//  [SECTION] Opening and reading.
//  [SECTION] Mounting and clean-up.
#include "engine/core/KResource.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "engine/core/KArchivePassword.h"
#include "engine/core/KList.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResourceArchive.h"
#include "engine/core/KResourceArchiveTar.h"
#include "engine/core/KResourceArchiveZip.h"
#include "engine/core/KResourceFile.h"

namespace {

// [SECTION] Process-wide lists

// Held through pointers so they outlive static destruction: the clean-up at
// exit still walks them.
KList<KResourceArchive> &mountedArchives() {
    static auto *list = new KList<KResourceArchive>();
    return *list;
}

KList<KResourceArchiveManager> &archiveManagers() {
    static auto *list = new KList<KResourceArchiveManager>();
    return *list;
}

KResourceArchiveDirect *fileSystemArchive = nullptr;

KResourceArchiveDirect *fileSystem() {
    if (!fileSystemArchive) fileSystemArchive = new KResourceArchiveDirect();
    return fileSystemArchive;
}

// [SECTION] Names

// The name as the archives know it: relative to the program folder when it
// lies under it, with '/' separators.
std::string archiveEntryName(const char *name) {
    const char *rest = name;
    const char *dataFolder = KMiscTools::getDataPath();
    size_t length = std::strlen(dataFolder);
    if (length > 0 && strncasecmp(name, dataFolder, length) == 0) {
        char after = name[length];
        if (dataFolder[length - 1] == '/') {
            rest = name + length;
        } else if (after == '/' || after == '\\' || after == ':') {
            rest = name + length + 1;
        } else if (after == '\0') {
            rest = name + length;
        }
        // Otherwise the name only begins like the folder ("/data/gamex" under
        // "/data/game") and is looked up unchanged.
    }
    return KMiscTools::withSlashes(rest);
}

} // namespace

// [SECTION] Opening and reading

KResource::~KResource() { close(); }

int32_t KResource::openResource(const char *name, int32_t mode) {
    close();
    if (mode != K_RES_READ) return K_RES_BAD_MODE;
    if (!name) return K_RES_CANNOT_OPEN;
    KList<KResourceArchive> &mounted = mountedArchives();
    if (mounted.count > 0) {
        std::string entryName = archiveEntryName(name);
        for (KResourceArchive *archive = mounted.head; archive; archive = KList<KResourceArchive>::nextOf(archive)) {
            file = archive->openFile(entryName.c_str());
            if (file) return K_RES_OK;
        }
    }
    file = fileSystem()->openFile(name);
    return file ? K_RES_OK : K_RES_CANNOT_OPEN;
}

void KResource::close() {
    delete file;
    file = nullptr;
}

int32_t KResource::seek(int32_t origin, int32_t offset) {
    if (!file) return K_RES_NOT_OPEN;
    return file->seek(origin, offset);
}

int32_t KResource::tell(int32_t *position) {
    if (!file) return K_RES_NOT_OPEN;
    return file->tell(position);
}

int32_t KResource::read(void *buffer, size_t count) {
    if (!file) return K_RES_NOT_OPEN;
    return file->readExact(buffer, count);
}

size_t KResource::readSome(void *buffer, size_t count) {
    if (!file) return 0;
    return file->readSome(buffer, count);
}

bool KResource::loadResource(const char *name, unsigned char **data, size_t *size) {
    if (!name || !data || !size) return false;
    KList<KResourceArchive> &mounted = mountedArchives();
    if (mounted.count > 0) {
        std::string entryName = archiveEntryName(name);
        for (KResourceArchive *archive = mounted.head; archive; archive = KList<KResourceArchive>::nextOf(archive))
            if (archive->loadWhole(entryName.c_str(), data, size)) return true;
    }
    return fileSystem()->loadWhole(name, data, size);
}

// [SECTION] Mounting and clean-up

int32_t KResource::registerArchive(const char *archiveName) {
    KList<KResourceArchiveManager> &managers = archiveManagers();
    if (managers.count == 0) {
        managers.append(new KResourceArchiveManagerZip());
        managers.append(new KResourceArchiveManagerTar());
    }
    if (archiveName) {
        for (KResourceArchiveManager *manager = managers.head; manager;
             manager = KList<KResourceArchiveManager>::nextOf(manager)) {
            KResourceArchive *archive = manager->createArchive();
            if (archive->open(archiveName, 0, kArchivePassword) == K_RES_OK) {
                mountedArchives().append(archive);
                return K_RES_OK;
            }
            delete archive;
        }
    }
    KMiscTools::logLine("Resource: missing archive '%s'", archiveName ? archiveName : "");
    return K_RES_CANNOT_MOUNT;
}

void KResource::createFileSystemArchive() { fileSystem(); }

void KResource::removeAllArchives() {
    // Latest first: an archive may have been opened through an earlier one.
    KList<KResourceArchive> &mounted = mountedArchives();
    while (KResourceArchive *archive = mounted.tail) {
        mounted.remove(archive);
        delete archive;
    }
    KList<KResourceArchiveManager> &managers = archiveManagers();
    while (KResourceArchiveManager *manager = managers.head) {
        managers.remove(manager);
        delete manager;
    }
    delete fileSystemArchive;
    fileSystemArchive = nullptr;
}
