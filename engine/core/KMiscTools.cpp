#include "engine/core/KMiscTools.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/core/KResource.h"

namespace {

// [SECTION] Process-wide state

std::recursive_mutex logMutex;
FILE *logFile = nullptr;
char earlyLog[KMiscTools::kEarlyLogSize];
size_t earlyLogBytes = 0;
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
    // The log lies in the player's state folder: a link put in its place
    // must not make the game overwrite the file it points to.
    int fd = path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    logFile = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !logFile) ::close(fd);
    if (!logFile) return;
    static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
    std::fwrite(bom, 1, sizeof bom, logFile);
    logLine("Start log: %s %s", title, version);
    if (earlyLogBytes) std::fwrite(earlyLog, 1, earlyLogBytes, logFile);
    std::fflush(logFile);
    earlyLogBytes = 0;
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
    tm local{};
    localtime_r(&now, &local);
    char line[kMaxStampedLine + 1];
    int length = std::snprintf(line, sizeof line, "%02d:%02d:%02d: %s\n", local.tm_hour, local.tm_min,
                               local.tm_sec, message);
    if (length < 0) return;
    size_t bytes = std::min(static_cast<size_t>(length), kMaxStampedLine);
    if (logFile) {
        std::fwrite(line, 1, bytes, logFile);
        std::fflush(logFile);
    } else {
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
