// KGame: the engine's application base; the game's main class derives from
// it and supplies title, name, publisher, version, start-up, run and closing.
//  - main: makes the per-user state folder (under $XDG_DATA_HOME, else the
//    home folder's .local/share; without either, or when its path is longer
//    than statePath holds, the game reports it and ends with exit code 1),
//    then start-up, run, shut-down;
//  - the strings table "init.dat": one text per key, in ANSI, UTF-8 or UTF-16
//    of either byte order (told by the byte-order mark), texts handed out in
//    the table's own encoding;
//  - the engine's built-in texts and the fatal report for a file that cannot
//    be opened;
//  - the six resource caches, and the process-wide game pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform/text/KManagedFontList.h"
#include "engine/platform/rendering/KManagedGraphicList.h"
#include "engine/core/KManagedModelList.h"
#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/core/KManagedShaderList.h"
#include "engine/core/KManagedVideoList.h"
#include "engine/core/KObjectBase.h"

class KWindowD3D9;

class KGame : public KObjectBase {
public:
    static constexpr size_t kPathSize = 260;

    // Records this object as the game.
    KGame();
    // Deletes a window still held, frees the strings table and clears the
    // game pointer. Entries still in the caches are left alone.
    ~KGame() override;
    KGame(const KGame &) = delete;
    KGame &operator=(const KGame &) = delete;

    virtual const char *getTitle() = 0;
    virtual const char *getName() = 0;
    virtual const char *getPublisher() = 0;
    virtual const char *getVersion() = 0;
    // Opens the log and the window; the window, or null on failure (after
    // start-up has shown its own message).
    virtual KWindowD3D9 *startUp() = 0;
    virtual void run() = 0;
    // Takes the window and deletes it.
    virtual void closeWindow(KWindowD3D9 *window) = 0;
    // The engine's built-in text of an id, or null (logged) for an unknown id.
    virtual const char *getBuiltinString(const char *id);
    virtual void hook() {}
    // Logs and reports that a file cannot be opened, then ends the process
    // with exit code 1.
    [[noreturn]] virtual void reportFileError(const char *fileName);

    // State folder, then start-up; with a window: run, free the strings
    // table, close the window.
    void main();
    // Makes the per-user state folder and keeps its path in statePath; main
    // calls it again, to the same folder. A folder that cannot be made, or
    // whose path does not fit statePath, ends the process through
    // refuseStateFolder.
    void makeStatePath();
    // Reads the strings table from a file; a file that cannot be loaded ends
    // the process through reportFileError.
    void loadStringTable(const char *fileName);
    // The text of the first entry whose key equals `key` byte for byte, in the
    // table's encoding (stringsEncoding), or null.
    const char *getString(const char *key) const;
    void freeStrings();
    // Once per frame: the window handles its pending messages, then its
    // averaged frame time is read into frameTime and added to the tick
    // accumulator.
    void computeTicks();
    // `path` made absolute against `base` into a 260-byte buffer (at most
    // 259 characters, '/' separators). A path starting with '/' is already
    // absolute; one leading ':' or '\' is dropped; a drive-letter path is kept.
    static void makeAbsolutePath(char *out, const char *path, const char *base);

    // The one game object, or null when there is none.
    static KGame *getGame();

    KWindowD3D9 *window = nullptr;
    // The window's averaged frame time in ms, read by computeTicks.
    double frameTime = 0.0;
    // Milliseconds of game time counted by computeTicks; run sets it to 0
    // before its loop.
    double tickAccumulator = 0.0;
    // The per-user state folder, absolute, without a trailing separator.
    char statePath[kPathSize] = {};
    // 0 ANSI, 1 UTF-8, 3 UTF-16 little-endian.
    int32_t stringsEncoding = 0;
    int32_t stringsCount = 0;
    char **stringKeys = nullptr;
    // Each value, terminated by one unit of the table's encoding.
    char **stringValues = nullptr;
    char *stringKeyStore = nullptr;
    char *stringValueStore = nullptr;

    KManagedGraphicList graphics;
    KManagedFontList fonts;
    KManagedSampleList samples;
    KManagedVideoList videos;
    KManagedShaderList shaders;
    KManagedModelList models;

private:
    // Tells why the game cannot keep the player's state (on stderr, in the
    // log and in a message box), then ends the process with exit code 1.
    [[noreturn]] void refuseStateFolder(const char *message);

    static KGame *game;
};
