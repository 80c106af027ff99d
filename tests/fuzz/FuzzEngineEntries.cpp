// Fuzzing entry points of the engine's readers.
//  [SECTION] Scratch folder: where the entries write the files they read.
//  [SECTION] Strings table: "init.dat" through KGame::loadStringTable.
//  [SECTION] Archives: a zip or tar archive mounted, then every entry it
//            names loaded whole and read piecewise.
//  [SECTION] Pictures: each format's decoder, then its encoder on the result.
//  [SECTION] Sound samples: KSound's WAV walk and Ogg Vorbis decoding.
#include <minizip/unzip.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/KGame.h"
#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/core/KResourceArchiveTar.h"
#include "engine/core/KResourceArchiveZip.h"
#include "engine/platform/KSound.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/dsound/Backend.h"
#include "engine/platform/dsound/Device.h"
#include "engine/platform/KTrueText.h"
#include "engine/platform/KWindowD3D9.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzzentry {

// [SECTION] Scratch folder

namespace {

std::string *scratch = nullptr;

void removeScratchFolder() {
    if (!scratch) return;
    std::error_code ignored;
    std::filesystem::remove_all(*scratch, ignored);
}

} // namespace

const std::string &scratchFolder() {
    if (!scratch) {
        KMiscTools::initSystem();
        std::string pattern = (std::filesystem::temp_directory_path() / "orvanta-fuzz-XXXXXX").string();
        char *made = mkdtemp(pattern.data());
        if (!made) {
            std::fprintf(stderr, "fuzz: cannot make a scratch folder\n");
            std::abort();
        }
        scratch = new std::string(made);
        std::atexit(removeScratchFolder);
    }
    return *scratch;
}

std::string writeScratchFile(const char *name, const uint8_t *data, size_t size) {
    std::string path = scratchFolder() + "/" + name;
    FILE *file = std::fopen(path.c_str(), "wb");
    bool ok = file && (size == 0 || std::fwrite(data, 1, size, file) == size);
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

ScratchDataPath::ScratchDataPath() : savedDataPath(KMiscTools::getDataPath()) {
    KMiscTools::setDataPath(scratchFolder().c_str());
    KResource::removeAllArchives();
}

ScratchDataPath::~ScratchDataPath() {
    KResource::removeAllArchives();
    KMiscTools::setDataPath(savedDataPath.c_str());
}

// [SECTION] Strings table

namespace {

class FuzzGame : public KGame {
public:
    const char *getTitle() override { return "Fuzz"; }
    const char *getName() override { return "Fuzz"; }
    const char *getPublisher() override { return "Fuzz"; }
    const char *getVersion() override { return "1.00"; }
    KWindowD3D9 *startUp() override { return nullptr; }
    void run() override {}
    void closeWindow(KWindowD3D9 *closing) override { delete closing; }
};

} // namespace

bool stringTable(const uint8_t *data, size_t size) {
    std::string path = writeScratchFile("init.dat", data, size);
    bool ok = true;
    {
        FuzzGame game;
        game.loadStringTable(path.c_str());
        for (int32_t i = 0; i < game.stringsCount; ++i) {
            // The first entry of each key answers for it.
            if (!game.getString(game.stringKeys[i])) ok = false;
            // Every value ends inside its block (the sanitizer sees a read
            // past it).
            int64_t index = 0;
            while (decodeTextChar(game.stringsEncoding, game.stringValues[i], index, true) != 0) {
            }
        }
    }
    KTrueText::resetCharacters();
    return ok;
}

// [SECTION] Archives

namespace {

// Every entry name the central directory lists, read with minizip's own file
// functions (independent of the engine's).
void zipNames(const std::string &path, std::set<std::string> &names) {
    unzFile zip = unzOpen(path.c_str());
    if (!zip) return;
    for (int err = unzGoToFirstFile(zip); err == UNZ_OK; err = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        name[sizeof name - 1] = '\0';
        names.insert(name);
    }
    unzClose(zip);
}

// Every name a 512-byte block of the input could give a tar entry: the name
// field, the name behind a "ustar" prefix, and the block read as the data of
// a long-name header. Names that are no entry are simply not found.
void tarNames(const uint8_t *data, size_t size, std::set<std::string> &names) {
    for (size_t at = 0; at < size; at += 512) {
        unsigned char block[513] = {};
        std::memcpy(block, data + at, size - at < 512 ? size - at : 512);
        char name[100] = {};
        std::memcpy(name, block, 99);
        names.insert(name);
        if (std::memcmp(block + 257, "ustar", 6) == 0 && block[345] != 0) {
            char prefix[156] = {};
            std::memcpy(prefix, block + 345, 155);
            names.insert(std::string(prefix) + "/" + name);
        }
        char longName[260] = {};
        std::memcpy(longName, block, 259);
        names.insert(longName);
    }
}

struct Walk {
    std::vector<std::string> found; // names from the archive's root
    std::string folder;             // the one being listed
};

bool collect(const char *name, bool, void *user) {
    auto *walk = static_cast<Walk *>(user);
    walk->found.push_back(walk->folder + name);
    return walk->found.size() < 4096;
}

// The archive's folder walk from its root down, and the information of every
// name found.
void walkFolders(KResourceArchive *archive) {
    Walk walk;
    std::vector<std::string> folders{""};
    for (size_t next = 0; next < folders.size() && next < 256; ++next) {
        walk.folder = folders[next];
        size_t before = walk.found.size();
        archive->enumerate(walk.folder.c_str(), collect, &walk);
        for (size_t i = before; i < walk.found.size(); ++i)
            if (!walk.found[i].empty() && walk.found[i].back() == '/') folders.push_back(walk.found[i]);
    }
    for (const std::string &name : walk.found) {
        KResourceFileInfo info;
        archive->getFileInfo(name.c_str(), &info);
    }
}

// The name loaded whole and read piecewise through KResource; false when the
// two disagree.
bool readEntry(const std::string &name) {
    if (name.empty()) return true;
    std::string path = KMiscTools::resolveDataName(name.c_str());
    if (path.empty()) return true;

    unsigned char *whole = nullptr;
    size_t wholeSize = 0;
    bool loaded = KResource::loadResource(path.c_str(), &whole, &wholeSize);
    std::vector<unsigned char> loadedBytes;
    if (loaded) {
        loadedBytes.assign(whole, whole + wholeSize);
        std::free(whole);
    }

    KResource resource;
    bool opened = resource.openResource(path.c_str(), K_RES_READ) == K_RES_OK;
    if (opened != loaded) return false;
    if (!opened) return true;

    int32_t end = -1;
    if (resource.seek(2, 0) != K_RES_OK || resource.tell(&end) != K_RES_OK || end < 0) return false;
    if (resource.seek(0, 0) != K_RES_OK) return false;
    std::vector<unsigned char> pieces;
    unsigned char chunk[1000];
    while (pieces.size() < static_cast<size_t>(end)) {
        size_t got = resource.readSome(chunk, sizeof chunk);
        if (got == 0) break;
        pieces.insert(pieces.end(), chunk, chunk + got);
    }
    // Before the start and past the end reads give what they give; they only
    // must stay inside the buffer.
    resource.seek(0, -7);
    resource.readSome(chunk, sizeof chunk);
    resource.seek(2, 5);
    resource.readSome(chunk, sizeof chunk);
    return pieces == loadedBytes;
}

// Mounts the archive, reads every name, and walks the archive's folders on
// a second, directly opened copy.
template <class Archive> bool mountAndRead(const std::string &path, const std::set<std::string> &names) {
    bool ok = true;
    if (KResource::registerArchive(path.c_str()) == K_RES_OK) {
        for (const std::string &name : names)
            if (!readEntry(name)) ok = false;
    }
    Archive direct;
    if (direct.open(path.c_str(), K_RES_READ, nullptr) == K_RES_OK) walkFolders(&direct);
    return ok;
}

} // namespace

bool zipArchive(const uint8_t *data, size_t size) {
    ScratchDataPath scope;
    std::string path = writeScratchFile("fuzz.zip", data, size);
    std::set<std::string> names;
    zipNames(path, names);
    return mountAndRead<KResourceArchiveZip>(path, names);
}

bool tarArchive(const uint8_t *data, size_t size) {
    ScratchDataPath scope;
    std::string path = writeScratchFile("fuzz.tar", data, size);
    std::set<std::string> names;
    tarNames(data, size, names);
    return mountAndRead<KResourceArchiveTar>(path, names);
}

// [SECTION] Pictures

namespace {

// Format ids of the image handlers.
enum : int32_t { kBmp = 0, kJpeg = 1, kTga = 2, kPng = 3, kGif = 4 };

// Pictures above this many pixels are not written back: that would only
// slow the run down.
constexpr int64_t kMaxRewrittenPixels = int64_t(1) << 16;

bool decodePicture(int32_t formatId, const uint8_t *data, size_t size) {
    KImage picture;
    if (!picture.decodeImage(formatId, data, size))
        return picture.pixels == nullptr && picture.width == 0 && picture.height == 0;
    if (!picture.pixels || picture.width < 0 || picture.height < 0) return false;
    int64_t count = int64_t(picture.width) * picture.height;
    // The block holds every pixel (the sanitizer sees a read past it).
    volatile uint32_t touched = picture.pixels[0];
    if (count > 0) touched = picture.pixels[count - 1];
    (void)touched;
    if (formatId == kGif || count > kMaxRewrittenPixels) return true;

    unsigned char *encoded = nullptr;
    size_t encodedSize = 0;
    if (!picture.encodeImage(formatId, &encoded, &encodedSize)) return true;
    KImage again;
    bool ok = again.decodeImage(formatId, encoded, encodedSize) && again.width == picture.width &&
              again.height == picture.height;
    std::free(encoded);
    return ok;
}

// The input with the CRC of every whole chunk made right, so that changed
// chunk contents reach the decoder instead of failing libpng's check.
std::vector<uint8_t> withChunkChecksums(const uint8_t *data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    for (size_t pos = 8; size >= 8 && size - pos >= 12;) {
        uint32_t length = uint32_t(bytes[pos]) << 24 | uint32_t(bytes[pos + 1]) << 16 |
                          uint32_t(bytes[pos + 2]) << 8 | bytes[pos + 3];
        if (length > size - pos - 12) break;
        uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + pos + 4, length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[pos + 8 + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        pos += 12 + size_t(length);
    }
    return bytes;
}

} // namespace

bool pngImage(const uint8_t *data, size_t size) {
    std::vector<uint8_t> repaired = withChunkChecksums(data, size);
    return decodePicture(kPng, data, size) && decodePicture(kPng, repaired.data(), repaired.size());
}
bool jpegImage(const uint8_t *data, size_t size) { return decodePicture(kJpeg, data, size); }
bool tgaImage(const uint8_t *data, size_t size) { return decodePicture(kTga, data, size); }
bool gifImage(const uint8_t *data, size_t size) { return decodePicture(kGif, data, size); }
bool bmpImage(const uint8_t *data, size_t size) { return decodePicture(kBmp, data, size); }

// [SECTION] Sound samples

namespace {

dsnd::Backend *handPulledBackend() { return new dsnd::ManualBackend(); }

bool loadsAndPlays(KSound &sound, const std::string &path) {
    if (!sound.loadSample(path.c_str(), 100, false, 2)) return !sound.isLoaded() && !sound.voice(0);
    const dsnd::WaveFormat &format = sound.getFormat();
    if (!sound.voice(0) || (format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16))
        return false;
    sound.playSample();
    sound.playSample();
    auto *output = static_cast<dsnd::ManualBackend *>(KSound::directSound->backend());
    return output->pull(512).size() == 1024;
}

} // namespace

bool soundSample(const uint8_t *data, size_t size) {
    // The first KSound of the process starts the module: no thread, and a
    // device whose time moves only when pulled.
    KSound::setThreadEnabled(false);
    KSound::setBackendFactory(handPulledBackend);
    KSound sound;
    if (!KSound::directSound) return false;
    return loadsAndPlays(sound, writeScratchFile("sample.wav", data, size)) &&
           loadsAndPlays(sound, writeScratchFile("sample.ogg", data, size));
}

} // namespace fuzzentry
