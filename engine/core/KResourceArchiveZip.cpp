// Zip reading over minizip.
//  [SECTION] File functions: minizip reads the archive through a KResource.
//  [SECTION] Open entries: seek, tell and zero-filled reads over the block.
//  [SECTION] Mounting: the central directory becomes the entry list.
//  [SECTION] Reading entries: plain ones through minizip (CRC checked at the
//            end), enciphered ones read raw, deciphered with the traditional
//            zip cipher, checked against the header's check byte, inflated
//            with zlib and checked against the CRC.
//  [SECTION] Look-ups.
// Sizes in the archive are outside input: an entry whose sizes are not
// plausible, or whose block cannot be had, is a failed look-up.
#include "engine/core/KResourceArchiveZip.h"

#include <strings.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wregister"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <minizip/crypt.h>
#pragma GCC diagnostic pop

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"

namespace {

// [SECTION] File functions

voidpf ZCALLBACK zipOpenFile(voidpf, const char *filename, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !filename) return nullptr;
    auto *resource = new KResource();
    if (resource->openResource(filename, K_RES_READ) != K_RES_OK) {
        delete resource;
        return nullptr;
    }
    return resource;
}

uLong ZCALLBACK zipReadFile(voidpf, voidpf stream, void *buffer, uLong size) {
    if (!stream) return 0;
    return static_cast<KResource *>(stream)->read(buffer, size) == K_RES_OK ? size : 0;
}

uLong ZCALLBACK zipWriteFile(voidpf, voidpf, const void *, uLong) { return 0; }

long ZCALLBACK zipTellFile(voidpf, voidpf stream) {
    if (!stream) return 0;
    int32_t position = 0;
    if (static_cast<KResource *>(stream)->tell(&position) != K_RES_OK) return -1;
    return position;
}

long ZCALLBACK zipSeekFile(voidpf, voidpf stream, uLong offset, int origin) {
    int32_t kind;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: kind = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: kind = 1; break;
    case ZLIB_FILEFUNC_SEEK_END: kind = 2; break;
    default: return -1;
    }
    // Positions are int32: a place beyond that cannot be reached.
    if (!stream || offset > static_cast<uLong>(INT32_MAX)) return -1;
    return static_cast<KResource *>(stream)->seek(kind, static_cast<int32_t>(offset)) == K_RES_OK ? 0 : -1;
}

int ZCALLBACK zipCloseFile(voidpf, voidpf stream) {
    delete static_cast<KResource *>(stream);
    return 0;
}

int ZCALLBACK zipTestError(voidpf, voidpf) { return 0; }

// zlib's CRC table in the element type the cipher helpers take.
const unsigned long *cipherCrcTable() {
    static unsigned long table[256];
    static bool filled = false;
    if (!filled) {
        const z_crc_t *source = get_crc_table();
        for (int i = 0; i < 256; i++) table[i] = source[i];
        filled = true;
    }
    return table;
}

constexpr size_t kCipherHeader = 12;

} // namespace

void KResourceArchiveZip::fillFileFunctions(zlib_filefunc_def *functions) {
    functions->zopen_file = zipOpenFile;
    functions->zread_file = zipReadFile;
    functions->zwrite_file = zipWriteFile;
    functions->ztell_file = zipTellFile;
    functions->zseek_file = zipSeekFile;
    functions->zclose_file = zipCloseFile;
    functions->zerror_file = zipTestError;
    functions->opaque = nullptr;
}

// [SECTION] Open entries

KResourceFileZip::~KResourceFileZip() { std::free(data); }

int32_t KResourceFileZip::seek(int32_t origin, int32_t offset) {
    return movePosition(&position, static_cast<int64_t>(size), origin, offset);
}

int32_t KResourceFileZip::tell(int32_t *result) {
    *result = position;
    return K_RES_OK;
}

size_t KResourceFileZip::readSome(void *buffer, size_t count) {
    auto *out = static_cast<unsigned char *>(buffer);
    size_t wanted = count;
    int64_t from = position;
    fillBeforeData(out, wanted, from);
    size_t copied = 0;
    if (static_cast<uint64_t>(from) < size) {
        copied = static_cast<size_t>(std::min<uint64_t>(wanted, size - static_cast<uint64_t>(from)));
        std::memcpy(out, data + from, copied);
    }
    std::memset(out + copied, 0, wanted - copied);
    // The position moves by the whole request, as for tar entries, also when
    // it started before the data.
    position = advancedPosition(position, count);
    return copied;
}

// [SECTION] Mounting

KResourceArchiveZip::~KResourceArchiveZip() { clear(); }

void KResourceArchiveZip::clear() {
    while (KResourceArchiveZipEntry *entry = entries.head) {
        entries.remove(entry);
        delete entry;
    }
    if (zip) unzClose(zip);
    zip = nullptr;
    std::memset(password, 0, sizeof password);
}

int32_t KResourceArchiveZip::open(const char *archiveName, int32_t, const char *newPassword) {
    clear();
    if (!archiveName) return K_RES_CANNOT_MOUNT;
    zlib_filefunc_def functions;
    fillFileFunctions(&functions);
    zip = unzOpen2(archiveName, &functions);
    if (!zip) return K_RES_CANNOT_MOUNT;
    if (newPassword) std::snprintf(password, sizeof password, "%s", newPassword);

    unz_global_info global{};
    int count = unzGetGlobalInfo(zip, &global) == UNZ_OK ? static_cast<int>(global.number_entry) : 0;
    KMiscTools::logLine("Resource: added archive '%s' with %d %s", archiveName, count,
                        count == 1 ? "entry" : "entries");

    for (int err = unzGoToFirstFile(zip); err == UNZ_OK; err = unzGoToNextFile(zip)) {
        auto *entry = new KResourceArchiveZipEntry();
        if (unzGetCurrentFileInfo(zip, &entry->info, entry->name, sizeof entry->name - 1, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzGetFilePos(zip, &entry->position) != UNZ_OK) {
            delete entry;
            break;
        }
        entry->name[sizeof entry->name - 1] = '\0';
        entry->nameLength = static_cast<int32_t>(std::strlen(entry->name));
        entry->isDirectory = entry->nameLength > 0 && entry->name[entry->nameLength - 1] == '/';
        entries.append(entry);
    }
    return K_RES_OK;
}

// [SECTION] Reading entries

namespace {

// Whether the sizes an entry claims could be true for its method; a false
// claim must not decide how much memory is taken.
bool plausibleSizes(const unz_file_info &info) {
    uint64_t compressed = info.compressed_size;
    uint64_t uncompressed = info.uncompressed_size;
    uint64_t overhead = (info.flag & 1) ? kCipherHeader : 0;
    if (uncompressed > KResourceArchiveZip::kMaxEntrySize) return false;
    if (compressed > KResourceArchiveZip::kMaxEntrySize + overhead || compressed < overhead) return false;
    uint64_t payload = compressed - overhead;
    if (info.compression_method == 0) return payload == uncompressed;
    if (info.compression_method == Z_DEFLATED) return uncompressed <= payload * KResourceArchiveZip::kMaxDeflateRatio;
    return false;
}

} // namespace

bool KResourceArchiveZip::readEntry(const KResourceArchiveZipEntry *entry, unsigned char **data, size_t *size) {
    if (!zip || !plausibleSizes(entry->info)) return false;
    unz_file_pos position = entry->position;
    if (unzGoToFilePos(zip, &position) != UNZ_OK) return false;
    size_t length = static_cast<size_t>(entry->info.uncompressed_size);
    // Zeroed, with one zero byte after the data, as for loose files.
    auto *block = static_cast<unsigned char *>(std::calloc(length + 1, 1));
    if (!block) return false;
    bool ok = (entry->info.flag & 1) ? readEnciphered(entry, block) : readPlain(entry, block);
    if (!ok) {
        std::free(block);
        return false;
    }
    *data = block;
    *size = length;
    return true;
}

bool KResourceArchiveZip::readPlain(const KResourceArchiveZipEntry *entry, unsigned char *block) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    uint64_t length = entry->info.uncompressed_size;
    uint64_t done = 0;
    while (done < length) {
        unsigned chunk = static_cast<unsigned>(std::min<uint64_t>(length - done, 1u << 20));
        int got = unzReadCurrentFile(zip, block + done, chunk);
        if (got <= 0) break;
        done += static_cast<uint64_t>(got);
    }
    // Closing checks the CRC once the whole entry was read.
    int closed = unzCloseCurrentFile(zip);
    return done == length && closed == UNZ_OK;
}

bool KResourceArchiveZip::readEnciphered(const KResourceArchiveZipEntry *entry, unsigned char *block) {
    const unz_file_info &info = entry->info;
    if (password[0] == '\0') return false;
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return false;
    size_t stored = static_cast<size_t>(info.compressed_size);
    auto *raw = static_cast<unsigned char *>(std::malloc(stored + 1));
    size_t done = 0;
    while (raw && done < stored) {
        unsigned chunk = static_cast<unsigned>(std::min<size_t>(stored - done, 1u << 20));
        int got = unzReadCurrentFile(zip, raw + done, chunk);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    unzCloseCurrentFile(zip);
    if (!raw || done != stored) {
        std::free(raw);
        return false;
    }

    const unsigned long *table = cipherCrcTable();
    unsigned long keys[3];
    init_keys(password, keys, table);
    for (size_t i = 0; i < stored; i++) {
        int c = raw[i];
        zdecode(keys, table, c);
        raw[i] = static_cast<unsigned char>(c);
    }
    // The last byte of the cipher header repeats the top byte of the CRC (of
    // the time, when the sizes follow the data): a wrong password shows here.
    unsigned checkByte = (info.flag & 8) ? (info.dosDate >> 8) & 0xff : (info.crc >> 24) & 0xff;
    bool ok = raw[kCipherHeader - 1] == checkByte;

    size_t length = static_cast<size_t>(info.uncompressed_size);
    const unsigned char *payload = raw + kCipherHeader;
    size_t payloadSize = stored - kCipherHeader;
    if (ok && method == 0) {
        ok = payloadSize == length;
        if (ok) std::memcpy(block, payload, length);
    } else if (ok && method == Z_DEFLATED) {
        z_stream stream{};
        ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
        if (ok) {
            stream.next_in = const_cast<Bytef *>(payload);
            stream.avail_in = static_cast<uInt>(payloadSize);
            stream.next_out = block;
            stream.avail_out = static_cast<uInt>(length);
            int result = inflate(&stream, Z_FINISH);
            ok = result == Z_STREAM_END && stream.total_out == length;
            inflateEnd(&stream);
        }
    } else {
        ok = false;
    }
    std::free(raw);
    return ok && crc32(0, block, static_cast<uInt>(length)) == info.crc;
}

// [SECTION] Look-ups

KResourceArchiveZipEntry *KResourceArchiveZip::find(const char *name, bool includeDirectories) const {
    if (!name) return nullptr;
    size_t length = std::strlen(name);
    for (KResourceArchiveZipEntry *entry = entries.head; entry; entry = KList<KResourceArchiveZipEntry>::nextOf(entry)) {
        if (!includeDirectories && entry->isDirectory) continue;
        if (static_cast<size_t>(entry->nameLength) == length && strcasecmp(entry->name, name) == 0) return entry;
    }
    return nullptr;
}

bool KResourceArchiveZip::enumerate(const char *folder, KResourceEnumerateCallback callback, void *user) {
    if (!folder || !callback) return false;
    for (KResourceArchiveZipEntry *entry = entries.head; entry; entry = KList<KResourceArchiveZipEntry>::nextOf(entry))
        if (!enumerateEntry(folder, entry->name, entry->isDirectory != 0, callback, user)) return false;
    return true;
}

bool KResourceArchiveZip::getFileInfo(const char *name, KResourceFileInfo *info) {
    KResourceArchiveZipEntry *entry = find(name, true);
    if (!entry || !info) return false;
    uLong date = entry->info.dosDate >> 16;
    uLong time = entry->info.dosDate & 0xffff;
    tm local{};
    local.tm_sec = static_cast<int>((time & 0x1f) * 2);
    local.tm_min = static_cast<int>((time >> 5) & 0x3f);
    local.tm_hour = static_cast<int>((time >> 11) & 0x1f);
    local.tm_mday = static_cast<int>(date & 0x1f);
    local.tm_mon = static_cast<int>((date >> 5) & 0x0f) - 1;
    local.tm_year = static_cast<int>((date >> 9) & 0x7f) + 80;
    local.tm_isdst = -1;
    info->isDirectory = entry->isDirectory;
    info->inArchive = 1;
    info->modificationTime = static_cast<int64_t>(mktime(&local));
    info->size = static_cast<uint32_t>(entry->info.uncompressed_size);
    return true;
}

KResourceFile *KResourceArchiveZip::openFile(const char *name) {
    KResourceArchiveZipEntry *entry = find(name, false);
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!entry || !readEntry(entry, &data, &size)) return nullptr;
    return new KResourceFileZip(data, size);
}

bool KResourceArchiveZip::loadWhole(const char *name, unsigned char **data, size_t *size) {
    KResourceArchiveZipEntry *entry = find(name, false);
    return entry && readEntry(entry, data, size);
}
