// Fuzzing entry points of the engine's readers.
//  [SECTION] Scratch folder: where the entries write the files they read.
//  [SECTION] Strings table: "init.dat" through KGame::loadStringTable.
//  [SECTION] Archives: a zip or tar archive mounted, then every entry it
//            names loaded whole and read piecewise.
//  [SECTION] Pictures: each format's decoder, then its encoder on the result.
//  [SECTION] Sound samples: KSound's WAV walk and Ogg Vorbis decoding.
//  [SECTION] Music streams: an Ogg Vorbis file streamed by KSound, once and
//            looping.
//  [SECTION] Movies: a Theora movie (with or without its Vorbis track)
//            played by KVideo on a clock that moves only when told.
//  [SECTION] TrueType faces: a font opened by KTrueText through FreeType,
//            its glyph pages built at several heights and text measured.
#include <minizip/unzip.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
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
#include "engine/platform/sound/KSound.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/sound/dsound/Device.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/video/KVideo.h"
#include "engine/platform/rendering/KWindowD3D9.h"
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

// The first KSound of the process starts the module: no thread, and a
// device whose time moves only when pulled.
void handPulledSound() {
    KSound::setThreadEnabled(false);
    KSound::setBackendFactory(handPulledBackend);
}

// Mixes the next frames of the hand-pulled device; false when it gave
// another count.
bool pullFrames(int frames) {
    auto *output = static_cast<dsnd::ManualBackend *>(KSound::directSound->backend());
    return output->pull(frames).size() == static_cast<size_t>(frames) * 2;
}

} // namespace

bool soundSample(const uint8_t *data, size_t size) {
    handPulledSound();
    KSound sound;
    if (!KSound::directSound) return false;
    return loadsAndPlays(sound, writeScratchFile("sample.wav", data, size)) &&
           loadsAndPlays(sound, writeScratchFile("sample.ogg", data, size));
}

// [SECTION] Music streams

bool soundStream(const uint8_t *data, size_t size) {
    handPulledSound();
    const std::string path = writeScratchFile("music.ogg", data, size);
    bool ok = true;
    for (bool loop : {false, true}) {
        KSound music;
        if (!KSound::directSound) return false;
        if (!music.loadStream(path.c_str())) {
            if (music.isLoaded()) ok = false;
            continue;
        }
        const dsnd::WaveFormat &format = music.getFormat();
        if (format.channels < 1 || format.bitsPerSample != 16) ok = false;
        music.playStream(loop);
        // Some seconds of play, the stream step after every pull, as the
        // sound thread runs it.
        for (int i = 0; i < 24; ++i) {
            if (!pullFrames(4096)) ok = false;
            KSound::runStreamPass();
        }
        music.stopStream();
        music.playStream(loop);
        KSound::runStreamPass();
    }
    return ok;
}

// [SECTION] Movies

namespace {

int32_t movieNow = 0;
int32_t movieClock() { return movieNow; }
void movieSleep(int milliseconds) { movieNow += milliseconds; }

// One movie opened and played for a few seconds of its clock, then sought
// and rewound; with a sound, its track plays through the stream.
bool playMovie(const std::string &path, bool preload, bool withSound, bool loop) {
    KSound sound;
    KVideo video;
    if (!video.openVideo(path.c_str(), preload, nullptr, withSound ? &sound : nullptr, loop, preload))
        return true;
    bool ok = video.getFrameWidth() >= 0 && video.getFrameHeight() >= 0;
    if (withSound && sound.isLoaded()) sound.playStream(true);
    for (int step = 0; step < 40; ++step) {
        movieNow += 50;
        video.decodePass();
        video.decodePass();
        if (withSound) {
            if (!pullFrames(512)) ok = false;
            KSound::runStreamPass();
        }
        video.readFrame();
        if (video.getFrameNumber() < 0) ok = false;
        if (!std::isfinite(video.getTime())) ok = false;
    }
    video.seekToTime(video.getDuration() / 2);
    video.decodePass();
    video.readFrame();
    video.seekToFrame(video.getFrameCount() / 2);
    video.decodePass();
    video.readFrame();
    video.rewind();
    video.decodePass();
    video.readFrame();
    if (withSound) sound.stopStream();
    video.closeVideo();
    return ok;
}

} // namespace

bool theoraMovie(const uint8_t *data, size_t size) {
    handPulledSound();
    KVideo::setThreadEnabled(false);
    KMiscTools::setClockSource(movieClock);
    KMiscTools::setSleepFunction(movieSleep);
    movieNow = 100000;
    const std::string path = writeScratchFile("movie.ogv", data, size);
    // Read from the file, without sound, once; preloaded, with its track
    // and the seek index, looping.
    bool ok = playMovie(path, false, false, false) && playMovie(path, true, true, true);
    KMiscTools::setClockSource(nullptr);
    KMiscTools::setSleepFunction(nullptr);
    return ok;
}

// [SECTION] TrueType faces

namespace {

// Latin, accents, Greek, Cyrillic, CJK, an emoji and a character outside
// the basic plane: what the game's texts may hold.
const char *const kFaceText = "Orvanta \"Two\" caf\u00e9 \u00c5ngstr\u00f6m \u03a9\u03bb \u0416\u0438 "
                              "\u4e2d\u6587 \u20ac \U0001F600 \U00010348 0123456789";

bool measuredText(KTrueText &face) {
    bool ok = true;
    const float width = face.getStringWidth(kFaceText, 0.0f, 1.0f);
    if (!std::isfinite(width)) ok = false;
    for (uint32_t c : {0x41u, 0xE9u, 0x4E2Du, 0x1F600u, 0xFFFDu})
        if (!std::isfinite(face.getCharWidth(c, 0.0f)) || !std::isfinite(face.getCharOverhang(c))) ok = false;
    int32_t left = 0, right = 0;
    face.getCaretPosition(kFaceText, 0, 300, 0, 0.0f, 9, &left, &right);
    face.getCharIndexAt(kFaceText, 0, 300, 0, 0.0f, 77, true);
    if (face.getMultilineHeight(kFaceText, 0, 120, 0, 0, 0.0f) < 0) ok = false;
    face.getMultilineWidth(kFaceText, 0, 120, 0, 3, 0.0f);
    face.getMultilineCharIndexAt(kFaceText, 0, 0, 120, 400, 0, 0, 0, 0.0f, 40, 30);
    return ok;
}

} // namespace

bool trueTypeFace(const uint8_t *data, size_t size) {
    const std::string path = writeScratchFile("face.ttf", data, size);
    KTrueText::registerCharacters(1, &kFaceText, K_TEXT_UTF8);
    bool ok = true;
    {
        KTrueText face;
        if (face.loadFont(path.c_str())) {
            ok = measuredText(face);
            for (int32_t height : {1, 9, 24, 90}) {
                face.setHeightPix(height);
                if (face.getLineHeight() < 0) ok = false;
                for (uint32_t c : {0x41u, 0x4E2Du, 0x10348u}) face.hasGlyph(c);
                if (!measuredText(face)) ok = false;
            }
        } else if (face.getLineHeight() != 0) {
            ok = false;
        }
    }
    KTrueText::resetCharacters();
    return ok;
}

} // namespace fuzzentry
