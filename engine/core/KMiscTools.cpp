#include "engine/core/KMiscTools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "engine/core/KResource.h"

namespace {

// [SECTION] Process-wide state

std::recursive_mutex logMutex;
FILE *logFile = nullptr;
char earlyLog[KMiscTools::kEarlyLogSize];
size_t earlyLogBytes = 0;
// When the first line of the early buffer was logged.
time_t earlyLogSince = 0;
bool endLogRegistered = false;

std::string dataPath;
std::string systemText;

int64_t clockBaseNs = 0;
int32_t (*clockSource)() = nullptr;
void (*sleepFunction)(int) = nullptr;

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// "hh:mm:ss: message\n" at the time `when`, cut to kMaxStampedLine bytes;
// its length.
size_t stampLine(time_t when, const char *message, char (&line)[KMiscTools::kMaxStampedLine + 1]) {
    tm local{};
    localtime_r(&when, &local);
    int length = std::snprintf(line, sizeof line, "%02d:%02d:%02d: %s\n", local.tm_hour, local.tm_min,
                               local.tm_sec, message);
    if (length < 0) return 0;
    return std::min(static_cast<size_t>(length), KMiscTools::kMaxStampedLine);
}

void appendEarly(const char *text, size_t length) {
    size_t room = sizeof earlyLog - earlyLogBytes;
    if (length > room) length = room;
    std::memcpy(earlyLog + earlyLogBytes, text, length);
    earlyLogBytes += length;
}

std::string executableFolder() {
    char buffer[KMiscTools::kMaxPath];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool hasDriveLetter(const char *path) { return path[0] != '\0' && path[1] == ':'; }

bool hasParentSegment(const std::string &path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// [SECTION] The log file's opening
//
// The log lies in the player's state folder, where anything may lie in its
// place: a link (symbolic or hard) whose target a truncation would destroy, a
// FIFO that an open would wait on for ever, a folder. Only a regular file
// with one link is taken for the previous run's log and kept beside the new
// one; anything else is moved aside under a name of its own. The new log is
// then created with O_EXCL, which never follows a link nor opens what is
// already there.

// "log.txt" -> "log.old.txt"; a name without ".txt" gets ".old" appended.
std::string previousLogPath(const std::string &path) {
    static const std::string extension = ".txt";
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() > nameStart + extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
        return path.substr(0, path.size() - extension.size()) + ".old" + extension;
    return path + ".old";
}

bool isOwnLog(const struct stat &info) { return S_ISREG(info.st_mode) && info.st_nlink == 1; }

// What an entry that is no log of ours is, in the log line that tells of it.
std::string kindOf(const struct stat &info) {
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISREG(info.st_mode)) return "a file with " + std::to_string(info.st_nlink) + " links";
    return "a special file";
}

// Renames whatever lies at path to path + ".kept-YYYYMMDD-HHMMSS" (with
// "-2", "-3", ... when the name is taken); the new name, or "" when it could
// not be moved.
std::string moveLogAside(const std::string &path) {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".kept-" + stamp;
    for (int attempt = 1; attempt < 100; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        struct stat taken {};
        if (::lstat(target.c_str(), &taken) == 0) continue;
        if (std::rename(path.c_str(), target.c_str()) == 0) return target;
        break;
    }
    return "";
}

// The descriptor of a new, empty log at path, or -1. The previous log goes
// to oldLog; an entry that is no log of ours is moved aside, its new name in
// keptAs and what it was in kind.
int openFreshLog(const std::string &path, const std::string &oldLog, std::string &keptAs, std::string &kind) {
    const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    struct stat found {};
    bool present = ::lstat(path.c_str(), &found) == 0;
    bool ownLog = present && isOwnLog(found);
    if (present && !(ownLog && std::rename(path.c_str(), oldLog.c_str()) == 0)) {
        if (!ownLog) {
            kind = kindOf(found);
            keptAs = moveLogAside(path);
        } else {
            // The previous log cannot be renamed (a folder under its old
            // name, say): it is rewritten in place, once it is checked to be
            // the very file that was found.
            int fd = ::open(path.c_str(), flags);
            struct stat opened {};
            if (fd >= 0 && ::fstat(fd, &opened) == 0 && isOwnLog(opened) && opened.st_ino == found.st_ino &&
                opened.st_dev == found.st_dev && ::ftruncate(fd, 0) == 0)
                return fd;
            if (fd >= 0) ::close(fd);
            return -1;
        }
    }
    int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !isOwnLog(opened))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

} // namespace

// [SECTION] System set-up and clock

void KMiscTools::initSystem() {
    static bool done = false;
    if (done) return;
    done = true;

    utsname names{};
    if (uname(&names) == 0)
        systemText = std::string(names.sysname) + " " + names.release + " (" + names.machine + ")";
    else
        systemText = "Linux";
    logLine("System: running on %s", systemText.c_str());

    initClock();

    if (dataPath.empty()) dataPath = executableFolder();
    logLine("System: data path is %s", dataPath.c_str());

    KResource::createFileSystemArchive();
    // The archives are released at exit, after the log's last line.
    std::atexit(KResource::removeAllArchives);
}

void KMiscTools::initClock() {
    clockBaseNs = monotonicNs();
    logLine("System: using high-performance counter");
}

int32_t KMiscTools::readClockMs() {
    if (clockSource) return clockSource();
    return static_cast<int32_t>((monotonicNs() - clockBaseNs) / 1000000);
}

void KMiscTools::setClockSource(int32_t (*source)()) { clockSource = source; }

void KMiscTools::sleepMs(int milliseconds) {
    if (sleepFunction) {
        sleepFunction(milliseconds);
        return;
    }
    if (milliseconds <= 0) return;
    timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

void KMiscTools::setSleepFunction(void (*function)(int)) { sleepFunction = function; }

// [SECTION] Log

void KMiscTools::startLog(const char *path, const char *title, const char *version) {
    std::lock_guard<std::recursive_mutex> guard(logMutex);
    if (logFile) {
        logLine("End log");
        std::fclose(logFile);
        logFile = nullptr;
    }
    std::string oldLog = path ? previousLogPath(path) : "";
    std::string keptAs, kind;
    int fd = path ? openFreshLog(path, oldLog, keptAs, kind) : -1;
    logFile = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !logFile) ::close(fd);
    if (!logFile) return;
    // The log began with the first line kept before its file was known: the
    // start line bears that time, so the lines stand in the order of their
    // times.
    char started[KMiscTools::kMaxStampedLine + 1];
    std::string opening = std::string("Start log: ") + (title ? title : "") + " " + (version ? version : "");
    size_t startedBytes = stampLine(earlyLogBytes ? earlyLogSince : time(nullptr), opening.c_str(), started);
    std::fwrite(started, 1, startedBytes, logFile);
    if (earlyLogBytes) std::fwrite(earlyLog, 1, earlyLogBytes, logFile);
    std::fflush(logFile);
    earlyLogBytes = 0;
    if (!keptAs.empty())
        logLine("System: %s lay in the log's place; it is kept as %s", kind.c_str(), keptAs.c_str());
    if (!endLogRegistered) {
        endLogRegistered = true;
        std::atexit(endLog);
    }
}

void KMiscTools::logLine(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logLineV(format, arguments);
    va_end(arguments);
}

void KMiscTools::logLineV(const char *format, va_list arguments) {
    char message[kMaxMessage + 1];
    std::vsnprintf(message, sizeof message, format, arguments);

    // One lock around stamping and writing: the sound and movie threads log too.
    std::lock_guard<std::recursive_mutex> guard(logMutex);
    time_t now = time(nullptr);
    char line[kMaxStampedLine + 1];
    size_t bytes = stampLine(now, message, line);
    if (logFile) {
        std::fwrite(line, 1, bytes, logFile);
        std::fflush(logFile);
    } else {
        if (earlyLogBytes == 0) earlyLogSince = now;
        appendEarly(line, bytes);
    }
}

void KMiscTools::endLog() {
    std::lock_guard<std::recursive_mutex> guard(logMutex);
    if (!logFile) return;
    logLine("End log");
    std::fclose(logFile);
    logFile = nullptr;
}

void KMiscTools::resetLog() {
    std::lock_guard<std::recursive_mutex> guard(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    earlyLogBytes = 0;
}

// [SECTION] Paths

std::string KMiscTools::withSlashes(const char *name) {
    std::string path(name ? name : "");
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string KMiscTools::makeAbsolutePath(const char *path, const char *base) {
    const char *rest = path ? path : "";
    std::string result;
    if (rest[0] == '/') {
        result = rest;
    } else {
        if (rest[0] == ':' || rest[0] == '\\') rest++;
        if (rest[0] != '\0' && rest[1] == ':') {
            result = rest;
        } else {
            result = base ? base : "";
            if (!result.empty() && result.back() != '/' && result.back() != '\\') result += '/';
            result += rest;
        }
    }
    return withSlashes(result.c_str());
}

bool KMiscTools::isSafeDataName(const char *name) {
    if (!name) return false;
    std::string path = withSlashes(name);
    if (!path.empty() && path[0] == '/') return false;
    if (hasDriveLetter(path.c_str())) return false;
    return !hasParentSegment(path);
}

const char *KMiscTools::resolveDataName(const char *name) {
    if (isSafeDataName(name)) return resolveDataPath(name);
    thread_local char refused[1] = {'\0'};
    return refused;
}

const char *KMiscTools::resolveDataPath(const char *path) {
    thread_local char result[kMaxPath];
    if (!path) path = "";

    std::string resolved;
    if (path[0] != '\0' && path[1] != '\0' && path[2] == ':' &&
        (path[0] == '/' || path[0] == '\\' || path[0] == ':')) {
        // A drive path written after one separator: nothing on this system.
        result[0] = '\0';
        return result;
    }
    if (path[0] == '/') {
        // An absolute path the program built itself (state folder, log).
        resolved = withSlashes(path);
    } else if (path[0] == '\\' || path[0] == ':') {
        // A data name written after one separator.
        resolved = dataPath + "/" + withSlashes(path + 1);
    } else if (hasDriveLetter(path)) {
        result[0] = '\0';
        return result;
    } else {
        resolved = dataPath + "/" + withSlashes(path);
    }
    if (hasParentSegment(resolved) || resolved.size() >= sizeof result) {
        result[0] = '\0';
        return result;
    }
    std::memcpy(result, resolved.c_str(), resolved.size() + 1);
    return result;
}

const char *KMiscTools::getDataPath() {
    if (dataPath.empty()) dataPath = executableFolder();
    return dataPath.c_str();
}

void KMiscTools::setDataPath(const char *path) { dataPath = path ? path : ""; }

const char *KMiscTools::getSystemText() { return systemText.c_str(); }
