// Loose files only, for now; the archives come with the archive readers.
#include "engine/core/KResource.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/KObjectBase.h"

class KResourceFile : public KObjectListable {
public:
    explicit KResourceFile(FILE *f) : f(f) {}
    ~KResourceFile() override { std::fclose(f); }
    FILE *f;
};

namespace {
std::string diskName(const char *name) {
    std::string path(name ? name : "");
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}
} // namespace

KResource::~KResource() { close(); }

int32_t KResource::openResource(const char *name, int32_t mode) {
    close();
    if (mode != K_RES_READ) return K_RES_BAD_MODE;
    FILE *f = std::fopen(diskName(name).c_str(), "rb");
    if (!f) return K_RES_CANNOT_OPEN;
    file = new KResourceFile(f);
    return K_RES_OK;
}

void KResource::close() {
    delete file;
    file = nullptr;
}

int32_t KResource::seek(int32_t origin, int32_t offset) {
    if (!file) return K_RES_NOT_OPEN;
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    return std::fseek(file->f, offset, whence) == 0 ? K_RES_OK : K_RES_READ_ERROR;
}

int32_t KResource::tell(int32_t *position) {
    if (!file) return K_RES_NOT_OPEN;
    long p = std::ftell(file->f);
    if (p < 0) return K_RES_READ_ERROR;
    *position = static_cast<int32_t>(p);
    return K_RES_OK;
}

int32_t KResource::read(void *buffer, size_t count) {
    if (!file) return K_RES_NOT_OPEN;
    return readSome(buffer, count) == count ? K_RES_OK : K_RES_READ_ERROR;
}

size_t KResource::readSome(void *buffer, size_t count) {
    if (!file) return 0;
    return std::fread(buffer, 1, count, file->f);
}

bool KResource::loadResource(const char *name, unsigned char **data, size_t *size) {
    KResource resource;
    if (resource.openResource(name) != K_RES_OK) return false;
    std::fseek(resource.file->f, 0, SEEK_END);
    long length = std::ftell(resource.file->f);
    std::fseek(resource.file->f, 0, SEEK_SET);
    if (length < 0) return false;
    auto *block = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(length) + 1));
    if (!block) return false;
    if (resource.readSome(block, static_cast<size_t>(length)) != static_cast<size_t>(length)) {
        std::free(block);
        return false;
    }
    *data = block;
    *size = static_cast<size_t>(length);
    return true;
}

int32_t KResource::registerArchive(const char *) { return K_RES_CANNOT_MOUNT; }

void KResource::removeAllArchives() {}
