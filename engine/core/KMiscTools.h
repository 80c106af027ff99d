// KMiscTools: the engine's process-wide services.
//  - system set-up (initSystem): system text, clock, program folder, the
//    loose-file archive of KResource (its archives are released at exit);
//  - the clock in milliseconds, replaceable by tests, and sleep;
//  - the log "log.txt" (UTF-8, no byte-order mark): "Start log" line, an
//    8192-byte buffer for lines logged before the file opens (written after
//    the start line with their own times; the start line bears the first
//    one's), "End log" at exit; the previous run's log kept as "log.old.txt";
//  - data paths relative to the program folder.
// The program and test fixtures call initSystem explicitly, once, first.
// What needs a window (the game window, message boxes, the single-instance
// rule, the renderer's factories) is the platform's: KDisplay and KRenderer
// in engine/platform/rendering/.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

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
    // `path` made absolute against `base`, with '/' separators. A path
    // starting with '/' is already absolute; one leading ':' or '\' is
    // dropped; a drive-letter path is kept.
    static std::string makeAbsolutePath(const char *path, const char *base);

    // The folder of the executable, without a trailing separator.
    static const char *getDataPath();
    // Points the program folder elsewhere (tests keep their data in a
    // temporary folder).
    static void setDataPath(const char *path);
    static const char *getSystemText();
};
