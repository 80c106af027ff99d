// KMiscTools: the engine's process-wide services.
//  - system set-up (initSystem): system text, clock, program folder, the
//    loose-file archive of KResource (its archives are released at exit);
//  - the clock in milliseconds, replaceable by tests, and sleep;
//  - the log "log.txt": UTF-8 byte-order mark, "Start log" line, an 8192-byte
//    buffer for lines logged before the file opens, "End log" at exit; the
//    previous run's log kept as "log.old.txt";
//  - data paths relative to the program folder;
//  - the single-instance rule, message boxes and the report dialog, through
//    the window-system interface of engine/platform/os/.
// The program and test fixtures call initSystem explicitly, once, first.
// The members from activateRunningInstance on need a window, the graphics
// device or input: the platform layer defines them
// (engine/platform/rendering/KDisplay.cpp), and nothing in the engine base
// uses them, so the base links without the platform.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

class KGraphic;
class KWindowD3D9;

class KMiscTools {
public:
    static constexpr size_t kMaxPath = 4096;
    static constexpr size_t kEarlyLogSize = 8192;
    static constexpr size_t kMaxMessage = 2047;
    static constexpr size_t kMaxStampedLine = 2059;

    static void initSystem();

    static void initClock();
    static int32_t readClockMs();
    // Replaces the clock (tests run a fake one); null restores the real one.
    static void setClockSource(int32_t (*source)());
    static void sleepMs(int milliseconds);
    // Replaces sleeping (tests advance a fake clock instead); null restores.
    static void setSleepFunction(void (*function)(int milliseconds));

    // Starts a new log at path. A regular file with one link there is the
    // previous log: it becomes the ".old" one beside it ("log.txt" ->
    // "log.old.txt"), replacing the one before. Anything else there (a link,
    // a FIFO, a folder, a file with other links) is never opened, truncated
    // or followed: it is renamed to path + ".kept-YYYYMMDD-HHMMSS" and the
    // log says so. The new file is created afresh with mode 0600; when none
    // can be made, lines go on collecting in the early buffer.
    static void startLog(const char *path, const char *title, const char *version);
    static void logLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
    static void logLineV(const char *format, va_list arguments);
    static void endLog();
    // Closes the log without a last line and empties the early buffer, so a
    // test starts from a process that has logged nothing.
    static void resetLog();

    // For paths the program builds itself: a relative name made into a path
    // under the program folder; absolute paths (the state folder, the log)
    // are kept. '\' becomes '/'. A name with a ".." segment or a drive
    // letter gives the empty text, which opens nothing. The result lives in
    // a per-thread buffer that the next call overwrites.
    static const char *resolveDataPath(const char *path);
    // For names read from data (data files, the record table): the name made
    // into a path under the program folder when isSafeDataName accepts it,
    // else the empty text, so such a name never reaches a file outside the
    // data. Every loader of a name from data goes through here. The same
    // per-thread buffer as resolveDataPath.
    static const char *resolveDataName(const char *name);
    // True for a name that may be looked up as data: relative, no "..", no
    // drive letter, no NUL.
    static bool isSafeDataName(const char *name);
    // The name with every '\' made '/'; the empty text for null.
    static std::string withSlashes(const char *name);

    // The folder of the executable, without a trailing separator.
    static const char *getDataPath();
    // Points the program folder elsewhere (tests keep their data in a
    // temporary folder).
    static void setDataPath(const char *path);
    static const char *getSystemText();

    // The platform layer defines the members below.

    // True when another instance runs; it was asked to come to the front.
    // Otherwise this process becomes the instance others find.
    static bool activateRunningInstance(const char *gameName);
    // The class name formed by activateRunningInstance ("" before).
    static const char *getInstanceClassName();
    // Brings the game to the front for every pending request of a later
    // start; the number of requests.
    static int pollInstanceRequests();

    static int messageBox(const char *caption, const char *text);
    static int showReportDialog(const char *message, const char *firstButton, const char *caption,
                                const char *secondButton);

    // A new empty graphic for the renderer type (OpenGL for 0, Direct3D 9 for
    // 2), or null for a type without one; the caller deletes it.
    static KGraphic *newGraphicForRenderer();

    // Set by the input code while the engine hides the mouse cursor.
    static bool cursorHidden;
    // The open game window, or null.
    static KWindowD3D9 *gameWindow;
    // 0 OpenGL, 2 Direct3D 9, -1 before the game chooses.
    static int rendererType;
};
