#include "engine/core/KResourceFile.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>

#include "engine/core/KResource.h"

int32_t KResourceFile::readExact(void *buffer, size_t count) {
    return readSome(buffer, count) == count ? K_RES_OK : K_RES_READ_ERROR;
}

int32_t KResourceFile::movePosition(int32_t *position, int64_t size, int32_t origin, int32_t offset) {
    int64_t target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = static_cast<int64_t>(*position) + offset; break;
    case 2: target = size + offset; break;
    default: return K_RES_READ_ERROR;
    }
    if (target < INT32_MIN || target > INT32_MAX) return K_RES_READ_ERROR;
    *position = static_cast<int32_t>(target);
    return K_RES_OK;
}

int32_t KResourceFile::advancedPosition(int32_t position, size_t count) {
    int64_t step = static_cast<int64_t>(std::min<size_t>(count, INT32_MAX));
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(position) + step, INT32_MAX));
}

// [SECTION] Loose files

KResourceFileDirect::~KResourceFileDirect() { std::fclose(file); }

int32_t KResourceFileDirect::seek(int32_t origin, int32_t offset) {
    int whence;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: return K_RES_READ_ERROR;
    }
    return fseeko(file, static_cast<off_t>(offset), whence) == 0 ? K_RES_OK : K_RES_READ_ERROR;
}

int32_t KResourceFileDirect::tell(int32_t *position) {
    off_t here = ftello(file);
    // A place past 2 GiB has no int32 form.
    if (here < 0 || here > INT32_MAX) return K_RES_READ_ERROR;
    *position = static_cast<int32_t>(here);
    return K_RES_OK;
}

size_t KResourceFileDirect::readSome(void *buffer, size_t count) { return std::fread(buffer, 1, count, file); }

void KResourceFile::fillBeforeData(unsigned char *&out, size_t &wanted, int64_t &from) {
    if (from >= 0) return;
    size_t zeros = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(-from), wanted));
    std::memset(out, 0, zeros);
    out += zeros;
    wanted -= zeros;
    from = 0;
}
