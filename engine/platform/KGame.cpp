// Index: [SECTION] Lifecycle and main sequence, [SECTION] State folder,
// [SECTION] Strings table, [SECTION] Built-in texts and reports,
// [SECTION] Paths and ticks.
#include "engine/platform/KGame.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowD3D9.h"

KGame *KGame::game = nullptr;

namespace {

// Copies at most kPathSize - 1 bytes and terminates.
void copyPath(char *out, const std::string &text) {
    size_t length = std::min(text.size(), KGame::kPathSize - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

} // namespace

// [SECTION] Lifecycle and main sequence

KGame::KGame() {
    game = this;
    KDisplay::stateFolder = statePath;
}

KGame::~KGame() {
    delete window;
    window = nullptr;
    freeStrings();
    if (game == this) {
        game = nullptr;
        KDisplay::stateFolder = nullptr;
    }
}

KGame *KGame::getGame() {
    return game;
}

void KGame::main() {
    delete window;
    window = nullptr;

    makeStatePath();
    KMiscTools::logLine("Game: state path is %s", statePath);

    window = startUp();
    if (!window) return;
    run();
    freeStrings();
    closeWindow(window);
    window = nullptr;
}

// [SECTION] State folder

namespace {

// Creates every missing level of an absolute folder path with mode 0700;
// true when the folder exists afterwards.
bool makeFolders(const std::string &path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    mkdir(path.c_str(), 0700);
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The home folder: $HOME, else the user's entry in the password database;
// empty when neither gives an absolute path.
std::string homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return "";
    return found->pw_dir;
}

// The user's data folder, not yet made: $XDG_DATA_HOME, else
// <home>/.local/share; empty when there is no home folder.
std::string userDataFolder() {
    std::string base;
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home = homeFolder();
        if (!home.empty()) base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

} // namespace

void KGame::refuseStateFolder(const char *message) {
    std::fprintf(stderr, "%s\n", message);
    KMiscTools::logLine("Game: %s", message);
    KDisplay::showReportDialog(message, getBuiltinString("BUILTIN_REPORT_QUIT"), getTitle(), nullptr);
    std::exit(1);
}

void KGame::makeStatePath() {
    // The player's state never goes among the game's data, where names
    // match ignoring case: without a folder of the user's own the game ends.
    std::string base = userDataFolder();
    const std::string publisherFolder = base + "/" + (getPublisher() ? getPublisher() : "");
    const std::string stateFolder = publisherFolder + "/" + (getName() ? getName() : "");
    // Checked before anything is made: a path cut to fit would put the state
    // into another folder beside the one asked for.
    if (!base.empty() && stateFolder.size() > kPathSize - 1)
        refuseStateFolder(("The folder for the player's state is too long: " + stateFolder + " has " +
                           std::to_string(stateFolder.size()) + " characters, and at most " +
                           std::to_string(kPathSize - 1) + " fit. Set XDG_DATA_HOME to a shorter folder.")
                              .c_str());
    if (base.empty() || !makeFolders(base))
        refuseStateFolder(("The folder for the player's state cannot be made (" +
                           (base.empty() ? std::string("the user has no home folder") : base) + ").")
                              .c_str());

    // A folder that cannot be made is not reported: writes into it fail later.
    copyPath(statePath, publisherFolder);
    mkdir(statePath, 0700);
    copyPath(statePath, stateFolder);
    mkdir(statePath, 0700);
}

// [SECTION] Strings table
//
// Grammar, read one character at a time in the file's encoding: a key up to
// the first TAB or space; TABs and spaces; then either a quoted text ("" is
// one quotation mark, CR dropped, LF kept, may span lines) followed by any
// line breaks, or a text up to the line's end followed by its line breaks.
// The file is read twice: once to size the four blocks, once to fill them.

namespace {

struct TableReader {
    const unsigned char *text;
    int encoding;
    int64_t end; // in units
    int64_t pos;

    bool more() const { return pos < end; }
    uint32_t next() { return decodeTextChar(encoding, text, pos, true); }
    uint32_t peek() const {
        int64_t at = pos;
        return decodeTextChar(encoding, text, at, true);
    }
    void skipLineBreaks() {
        while (more() && (peek() == '\r' || peek() == '\n'))
            next();
    }
};

// Counts what the fill pass will store.
struct TableSizer {
    int encoding;
    int32_t entries = 0;
    size_t keyBytes = 0;
    size_t valueUnits = 0;

    void keyChar(unsigned char) { keyBytes++; }
    void endKey() { keyBytes++; }
    void valueChar(uint32_t c) {
        unsigned char scratch[4];
        int64_t units = 0;
        encodeTextChar(c, encoding, units, scratch);
        valueUnits += static_cast<size_t>(units);
    }
    void endValue() {
        valueUnits++;
        entries++;
    }
};

// Stores keys and values into blocks sized by TableSizer.
struct TableFiller {
    int encoding;
    int unitSize;
    char **keys;
    char **values;
    char *keyStore;
    char *valueStore;
    int32_t entry = 0;
    size_t keyAt = 0;
    int64_t valueAt = 0; // in units
    bool keyStarted = false;
    bool valueStarted = false;

    void startKey() {
        if (keyStarted) return;
        keys[entry] = keyStore + keyAt;
        keyStarted = true;
    }
    void startValue() {
        if (valueStarted) return;
        values[entry] = valueStore + valueAt * unitSize;
        valueStarted = true;
    }
    void keyChar(unsigned char c) {
        startKey();
        keyStore[keyAt++] = static_cast<char>(c);
    }
    void endKey() {
        startKey();
        keyStore[keyAt++] = '\0';
    }
    void valueChar(uint32_t c) {
        startValue();
        encodeTextChar(c, encoding, valueAt, valueStore);
    }
    void endValue() {
        startValue();
        encodeTextChar(0, encoding, valueAt, valueStore);
        entry++;
        keyStarted = valueStarted = false;
    }
};

template <class Sink> void readTable(TableReader reader, Sink &sink) {
    while (reader.more()) {
        while (reader.more()) {
            uint32_t c = reader.next();
            if (c == '\t' || c == ' ') break;
            // The file's very last character never becomes part of a key.
            if (!reader.more()) break;
            sink.keyChar(c <= 255 ? static_cast<unsigned char>(c) : '?');
        }
        sink.endKey();

        while (reader.more() && (reader.peek() == '\t' || reader.peek() == ' '))
            reader.next();

        if (reader.more()) {
            if (reader.peek() == '"') {
                reader.next();
                while (reader.more()) {
                    uint32_t c = reader.next();
                    if (c == '"') {
                        if (!reader.more() || reader.peek() != '"') break;
                        reader.next();
                    }
                    if (c != '\r') sink.valueChar(c);
                }
            } else {
                while (reader.more() && reader.peek() != '\r' && reader.peek() != '\n')
                    sink.valueChar(reader.next());
            }
            reader.skipLineBreaks();
        }
        sink.endValue();
    }
}

const char *encodingName(int encoding) {
    switch (encoding) {
    case K_TEXT_UTF8:
        return "utf8";
    case K_TEXT_UTF16LE:
        return "utf16";
    default:
        return "ansi";
    }
}

} // namespace

void KGame::loadStringTable(const char *fileName) {
    unsigned char *file = nullptr;
    size_t size = 0;
    if (!KResource::loadResource(fileName, &file, &size)) reportFileError(fileName);

    freeStrings();

    int encoding = K_TEXT_ANSI;
    detectTextEncoding(file, static_cast<int64_t>(size), &encoding);
    size_t units = size;
    if (encoding == K_TEXT_UTF16LE || encoding == K_TEXT_UTF16BE) units = size / 2;

    // A copy with zero padding, so that a sequence cut off by the end of the
    // file decodes as the end of the text and never reads past the block.
    size_t bytes = encoding == K_TEXT_ANSI || encoding == K_TEXT_UTF8 ? units : units * 2;
    std::vector<unsigned char> text(bytes + 4, 0);
    if (bytes) std::memcpy(text.data(), file, bytes);
    std::free(file);

    if (encoding == K_TEXT_UTF16BE) {
        for (size_t u = 1; u < units; ++u)
            std::swap(text[u * 2], text[u * 2 + 1]);
        encoding = K_TEXT_UTF16LE;
    }

    TableReader reader{text.data(), encoding, static_cast<int64_t>(units), 0};
    if (encoding == K_TEXT_UTF8)
        reader.pos = 3;
    else if (encoding == K_TEXT_UTF16LE)
        reader.pos = 1;

    TableSizer sizer{encoding};
    readTable(reader, sizer);

    int unitSize = encoding == K_TEXT_UTF16LE ? 2 : 1;
    stringsEncoding = encoding;
    stringsCount = sizer.entries;
    stringKeys = new char *[static_cast<size_t>(sizer.entries)]();
    stringValues = new char *[static_cast<size_t>(sizer.entries)]();
    stringKeyStore = new char[sizer.keyBytes];
    stringValueStore = new char[sizer.valueUnits * static_cast<size_t>(unitSize)];

    TableFiller filler{encoding, unitSize, stringKeys, stringValues, stringKeyStore, stringValueStore};
    readTable(reader, filler);

    KMiscTools::logLine("Game: strings table read, %d entries, %s encoding", stringsCount,
                        encodingName(stringsEncoding));
    KTrueText::registerCharacters(stringsCount, stringValues, stringsEncoding);
}

const char *KGame::getString(const char *key) const {
    if (!key) return nullptr;
    for (int32_t i = 0; i < stringsCount; ++i)
        if (std::strcmp(stringKeys[i], key) == 0) return stringValues[i];
    return nullptr;
}

void KGame::freeStrings() {
    delete[] stringKeys;
    delete[] stringValues;
    delete[] stringKeyStore;
    delete[] stringValueStore;
    stringKeys = nullptr;
    stringValues = nullptr;
    stringKeyStore = nullptr;
    stringValueStore = nullptr;
    stringsCount = 0;
}

// [SECTION] Built-in texts and reports

const char *KGame::getBuiltinString(const char *id) {
    static const struct {
        const char *id;
        const char *text;
    } builtins[] = {
        {"BUILTIN_ERR_FILE", "Error opening file: %s"},
        {"BUILTIN_REPORT_CAPTION", "Crash report"},
        {"BUILTIN_ASSERTION", "Assertion failed at %s:%d"},
        {"BUILTIN_CRASH", "Exception 0x%08x (%s)"},
        {"BUILTIN_CRASH_PARAM", "Exception data: 0x%08x"},
        {"BUILTIN_REPORT_BODY", "OS: %s\nRenderer: %s\n\nStack trace:"},
        {"BUILTIN_REPORT_SEND", "Report to developer"},
        {"BUILTIN_REPORT_QUIT", "Quit"},
        {"BUILTIN_REPORT_EMAIL_SUBJECT", "%s crash report"},
    };
    for (const auto &builtin : builtins)
        if (id && std::strcmp(id, builtin.id) == 0) return builtin.text;
    KMiscTools::logLine("Game: unknown built-in string ID '%s'", id ? id : "");
    return nullptr;
}

void KGame::reportFileError(const char *fileName) {
    const char *name = fileName ? fileName : "";
    const char *format = getBuiltinString("BUILTIN_ERR_FILE");
    char message[1024];
    std::snprintf(message, sizeof message, format ? format : "%s", name);
    KMiscTools::logLine("Game: error opening file: %s", name);
    KDisplay::showReportDialog(message, getBuiltinString("BUILTIN_REPORT_QUIT"), getTitle(), nullptr);
    // A fatal error: the process must not end as a success.
    std::exit(1);
}

// [SECTION] Paths and ticks

void KGame::makeAbsolutePath(char *out, const char *path, const char *base) {
    copyPath(out, KMiscTools::makeAbsolutePath(path, base));
}

void KGame::computeTicks() {
    if (!window) return;
    window->pumpMessages();
    frameTime = window->getFrameTime();
    tickAccumulator += frameTime;
}
