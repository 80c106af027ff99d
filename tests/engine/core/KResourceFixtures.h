// Test fixtures for the resource system: zip archives written with minizip
// (optionally enciphered with the traditional zip cipher), tar archives built header by header, and a test
// base that points the program folder at a temporary folder, logs there and
// resets the mounted archives afterwards.
#pragma once

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wregister"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <minizip/crypt.h>
#pragma GCC diagnostic pop

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "tests/support/TestSupport.h"

namespace resfix {

// [SECTION] Zip

struct ZipItem {
    std::string name;
    std::string data;
    const char *password = nullptr; // enciphered when set
    int method = Z_DEFLATED;        // or 0, stored
};

// The item's data as a raw deflate stream, or as it is when stored.
inline std::string compressed(const ZipItem &item) {
    if (item.method == 0) return item.data;
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, item.data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(item.data.data()));
    stream.avail_in = static_cast<uInt>(item.data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Traditional zip encryption of a stored or deflated payload: a 12-byte
// header whose last byte is the CRC's top byte, then the payload. The
// system's minizip writes this wrongly on 64-bit systems (its key schedule
// reads zlib's 32-bit CRC table as 64-bit values), so the tests encipher
// themselves and hand minizip the result raw.
inline std::string enciphered(const std::string &payload, const char *password, uLong crc) {
    static unsigned long table[256];
    const z_crc_t *source = get_crc_table();
    for (int i = 0; i < 256; i++) table[i] = source[i];
    unsigned long keys[3];
    init_keys(password, keys, table);
    std::string header(12, '\0');
    uint32_t x = 4242;
    for (int i = 0; i < 10; i++) {
        x = x * 214013 + 2531011;
        header[i] = static_cast<char>((x >> 16) & 0xFF);
    }
    header[10] = static_cast<char>((crc >> 16) & 0xFF);
    header[11] = static_cast<char>((crc >> 24) & 0xFF);
    std::string out = header + payload;
    for (char &c : out) {
        int plain = static_cast<unsigned char>(c);
        int t;
        c = static_cast<char>(zencode(keys, table, plain, t));
    }
    return out;
}

inline bool writeZip(const std::string &path, const std::vector<ZipItem> &items) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const ZipItem &item : items) {
        zip_fileinfo info{};
        info.tmz_date = {0, 30, 12, 15, 5, 2020}; // 2020-06-15 12:30:00
        uLong crc = crc32(0, reinterpret_cast<const Bytef *>(item.data.data()), static_cast<uInt>(item.data.size()));
        int level = item.method == 0 ? 0 : Z_DEFAULT_COMPRESSION;
        if (item.password) {
            std::string raw = enciphered(compressed(item), item.password, crc);
            ok = ok && zipOpenNewFileInZip4(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, item.method,
                                            level, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, raw.data(), static_cast<unsigned>(raw.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZipRaw(zip, item.data.size(), crc) == ZIP_OK;
        } else {
            ok = ok && zipOpenNewFileInZip(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, item.method,
                                           level) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, item.data.data(), static_cast<unsigned>(item.data.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The offset of the first local header of `name` in a zip's bytes.
inline size_t localHeaderOf(const std::string &zip, const std::string &name) {
    std::string signature("PK\x03\x04", 4);
    for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1)) {
        uint16_t nameLength = static_cast<uint8_t>(zip[at + 26]) | static_cast<uint8_t>(zip[at + 27]) << 8;
        if (zip.compare(at + 30, nameLength, name) == 0 && nameLength == name.size()) return at;
    }
    return std::string::npos;
}

// [SECTION] Tar

inline void putOctal(std::string &header, size_t at, size_t width, long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1), value);
    header.replace(at, width - 1, text, width - 1);
}

// One 512-byte header. `sizeField` replaces the size text when given.
inline std::string tarHeader(const std::string &name, size_t size, char type, const std::string &prefix = "",
                             const char *sizeField = nullptr) {
    std::string header(512, '\0');
    header.replace(0, std::min<size_t>(name.size(), 100), name.substr(0, 100));
    putOctal(header, 100, 8, 0644);
    putOctal(header, 108, 8, 1000);
    putOctal(header, 116, 8, 1000);
    if (sizeField) {
        std::string field(12, '\0');
        field.replace(0, std::strlen(sizeField), sizeField);
        header.replace(124, 12, field);
    } else {
        putOctal(header, 124, 12, static_cast<long long>(size));
    }
    putOctal(header, 136, 12, 1600000000);
    header[156] = type;
    header.replace(257, 6, std::string("ustar\0", 6));
    header.replace(263, 2, "00");
    header.replace(345, std::min<size_t>(prefix.size(), 155), prefix.substr(0, 155));
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    char check[8];
    std::snprintf(check, sizeof check, "%06o", sum);
    header.replace(148, 7, check, 7);
    return header;
}

inline std::string padded(const std::string &data) {
    return data + std::string((512 - data.size() % 512) % 512, '\0');
}

// A file entry: header and data.
inline std::string tarFile(const std::string &name, const std::string &data, const std::string &prefix = "") {
    return tarHeader(name, data.size(), '0', prefix) + padded(data);
}

// A file with a name too long for the header, through "././@LongLink".
inline std::string tarLongFile(const std::string &name, const std::string &data) {
    std::string longName = name + '\0';
    return tarHeader("././@LongLink", longName.size(), 'L') + padded(longName) + tarFile(name.substr(0, 99), data);
}

inline std::string tarEnd() { return std::string(1024, '\0'); }

// [SECTION] Test base

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        KResource::removeAllArchives();
        KMiscTools::resetLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    }
    void TearDown() override {
        KResource::removeAllArchives();
        KMiscTools::setDataPath(savedDataPath.c_str());
        KMiscTools::resetLog();
    }

    std::string path(const std::string &name) const { return dir.file(name); }
    bool write(const std::string &name, const std::string &contents) const {
        return testsupport::writeFile(dir.file(name), contents);
    }
    std::string log() const { return testsupport::readFile(dir.file("log.txt")); }

    // A whole file through loadResource, or "<none>".
    static std::string load(const std::string &name) {
        unsigned char *data = nullptr;
        size_t size = 0;
        if (!KResource::loadResource(name.c_str(), &data, &size)) return "<none>";
        std::string text(reinterpret_cast<char *>(data), size);
        std::free(data);
        return text;
    }

    // A whole file through openResource and read, or "<none>".
    static std::string readAll(const std::string &name) {
        KResource resource;
        if (resource.openResource(name.c_str(), K_RES_READ) != K_RES_OK) return "<none>";
        if (resource.seek(2, 0) != K_RES_OK) return "<seek>";
        int32_t size = -1;
        if (resource.tell(&size) != K_RES_OK || size < 0) return "<tell>";
        resource.seek(0, 0);
        std::string text(static_cast<size_t>(size), '\0');
        if (resource.read(text.data(), text.size()) != K_RES_OK) return "<read>";
        return text;
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
};

} // namespace resfix
