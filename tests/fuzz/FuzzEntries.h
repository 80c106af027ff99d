// The fuzzing entry points: one function per reader of outside data. Each
// takes one input, runs the reader over it the way the game does (readers
// that only take files get it as a file in a scratch folder), and checks
// what must hold for any input. False means such a check failed; a memory
// fault or undefined behaviour is caught by the sanitizers instead.
// The fuzz targets (FuzzTarget.cpp) call them from libFuzzer, and the tests
// replay every committed corpus and regression input through them.
//  - FuzzEngineEntries.cpp: the strings table, zip and tar archives, images,
//    sound samples, music streams, movies, TrueType faces;
//  - FuzzGameEntries.cpp: the record table, the XML documents, the player's
//    state files, the tutorial's tables and the saved-game restore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzentry {

using Entry = bool (*)(const uint8_t *data, size_t size);

// [SECTION] Engine readers
// "init.dat" read by KGame::loadStringTable; every key finds a value.
bool stringTable(const uint8_t *data, size_t size);
// An archive mounted by KResource::registerArchive, then every entry it
// names loaded whole and read piecewise, which must agree.
bool zipArchive(const uint8_t *data, size_t size);
bool tarArchive(const uint8_t *data, size_t size);
// A picture decoded by its format's handler through KImage::decodeImage. A
// failed decode leaves the image empty; a decoded one has a pixel block of
// its full size and, where the format can be written, survives being
// written and read back at the same size.
bool pngImage(const uint8_t *data, size_t size); // also Apple's CgBI form
bool jpegImage(const uint8_t *data, size_t size);
bool tgaImage(const uint8_t *data, size_t size);
bool gifImage(const uint8_t *data, size_t size);
bool bmpImage(const uint8_t *data, size_t size);
// A sample file loaded by KSound::loadSample as a ".wav" and as an ".ogg" on
// the hand-pulled device, without the sound thread; a loaded sample has its
// voice in a layout the mixer takes, and it plays.
bool soundSample(const uint8_t *data, size_t size);
// The same file streamed as music by KSound::loadStream, played once and
// looping on the hand-pulled device with the stream step run by hand; a
// stream that loads plays 16-bit frames.
bool soundStream(const uint8_t *data, size_t size);
// A movie opened by KVideo (read from the file, then preloaded with its
// Vorbis track streamed through a KSound, looping, with the seek index) and
// played on a clock moved by hand without the decode thread, then sought
// and rewound; times stay finite and frame numbers at least 0.
bool theoraMovie(const uint8_t *data, size_t size);
// A font opened by KTrueText through FreeType, its glyph pages built at
// several heights for a set of Latin, Greek, Cyrillic, CJK and emoji
// characters, and a text measured, laid out and hit-tested; every measure
// is finite.
bool trueTypeFace(const uint8_t *data, size_t size);

// [SECTION] Game readers
// "database.txt" read by the Database.
bool database(const uint8_t *data, size_t size);
// XMLData::LoadFromMemory without a checksum, then written out and copied;
// the written text loads back and writes the same again, and the input's
// printable bytes as a value and a property text survive write and load.
bool xmlData(const uint8_t *data, size_t size);
// The same with a checksum: the input as it is, then the input behind its
// correct checksum, which must load.
bool xmlDataChecksum(const uint8_t *data, size_t size);

// The player's state files as the start-up reads them: the input as the
// profile list, the player file and the saved game in turn, each as it is
// and behind its correct checksum, in an otherwise empty state folder. The
// game must come up with a current profile of a valid name, and the input's
// bytes must still lie in the folder, in their place or moved aside.
// The same start-up also reads the high-score table and the unlocked heads
// (the input as each of them in turn) and the settings of the saved game,
// whose volumes must lie between 0 and 1.
bool stateFiles(const uint8_t *data, size_t size);

// The tutorial's tables ("tutorial.txt", "tutorialCircles.txt") read by a
// new Tutorial, the input as each in turn beside a good other; every tip and
// circle kept has its id and what it shows. Then the input as a saved
// tutorial progress, which saved and read back marks the same tips shown.
bool tutorialTables(const uint8_t *data, size_t size);

// The input as a saved game's root, made into the city world by
// CreateCityWorld on a least record table and data document, played two
// days (the day never goes back), saved, and restored from that save.
bool savedGame(const uint8_t *data, size_t size);
// The text a new world saves: the seed of savedGame.
std::string newGameText();

// [SECTION] Shared helpers
// A folder made once per process under the temporary folder and removed at
// exit; the entries write the files they read there.
const std::string &scratchFolder();
// The bytes written to a file of the scratch folder; its full path.
std::string writeScratchFile(const char *name, const uint8_t *data, size_t size);

// Points the program folder at the scratch folder for the lifetime of the
// object, with no archive mounted, and puts both back afterwards.
class ScratchDataPath {
public:
    ScratchDataPath();
    ~ScratchDataPath();
    ScratchDataPath(const ScratchDataPath &) = delete;
    ScratchDataPath &operator=(const ScratchDataPath &) = delete;

private:
    std::string savedDataPath;
};

} // namespace fuzzentry
