#include "game/framework/Debug.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"

namespace {

FILE *debugFile = nullptr; // never opened by the game
bool debugEnabled = false;
std::map<int, bool> channelFlags;
std::map<int, std::string> channelPrefixes;

const char *const kBuiltinPrefixes[] = {"",       "",       "ERROR: ", "WARNING: ", "DEBUG: ", "DRAW: ",
                                        "VIEW: ", "SWAP: ", "ROUTER: ", "XML: ",    "EVENT: "};
constexpr int kBuiltinChannels = static_cast<int>(sizeof kBuiltinPrefixes / sizeof kBuiltinPrefixes[0]);

// A run whose every failure differs (a bad key each time, say) still cannot
// fill the disk: past this many distinct failure texts one line says so and
// the rest are dropped.
constexpr size_t kMaxFailureTexts = 1000;

// The printing state; DebugPrint may be called from any thread.
std::mutex printMutex;
enum class EnvLevel { kUnread, kNormal, kDetail, kUnknown };
EnvLevel envLevel = EnvLevel::kUnread;
bool detailFromSettings = false;
std::set<std::string> failuresWritten;
bool failureLimitReached = false;

EnvLevel readEnvLevel() {
    const char *value = std::getenv(kDebugLevelVariable);
    if (!value || !*value || strcasecmp(value, kDebugLevelNormal) == 0) return EnvLevel::kNormal;
    if (strcasecmp(value, kDebugLevelDetail) == 0) return EnvLevel::kDetail;
    return EnvLevel::kUnknown;
}

// Under printMutex.
bool detailWantedLocked() {
    if (envLevel == EnvLevel::kUnread) envLevel = readEnvLevel();
    return envLevel == EnvLevel::kDetail || detailFromSettings;
}

const char *prefixOf(int channel) {
    auto found = channelPrefixes.find(channel);
    if (found != channelPrefixes.end()) return found->second.c_str();
    return channel >= 0 && channel < kBuiltinChannels ? kBuiltinPrefixes[channel] : "";
}

} // namespace

void DebugInit() {
    debugFile = nullptr;
    debugEnabled = false;
    std::lock_guard<std::mutex> guard(printMutex);
    envLevel = readEnvLevel();
    if (envLevel == EnvLevel::kDetail)
        KMiscTools::logLine("Debug: details are logged (%s=%s)", kDebugLevelVariable, kDebugLevelDetail);
    else if (envLevel == EnvLevel::kUnknown)
        KMiscTools::logLine("Debug: %s is neither \"%s\" nor \"%s\"; the log keeps the %s level",
                            kDebugLevelVariable, kDebugLevelNormal, kDebugLevelDetail, kDebugLevelNormal);
}

void DebugEnable(const char *) { debugEnabled = true; }

void DebugDisable() { debugEnabled = false; }

void DebugClose() {
    if (debugFile) std::fclose(debugFile);
    debugFile = nullptr;
}

void DebugInitChannels(bool enabled) {
    for (int id = 0; id < kBuiltinChannels; ++id) DebugAddChannel(id, kBuiltinPrefixes[id], enabled);
}

void DebugAddChannel(int channel, const char *prefix, bool enabled) {
    channelFlags[channel] = enabled;
    channelPrefixes[channel] = prefix ? prefix : "";
}

void DebugEnableChannel(int channel) { channelFlags[channel] = true; }

void DebugDisableChannel(int channel) { channelFlags[channel] = false; }

void DebugToggleChannel(int channel) {
    auto found = channelFlags.find(channel);
    channelFlags[channel] = found == channelFlags.end() ? true : !found->second;
}

DebugLevel DebugLevelOf(int32_t channel) {
    switch (channel) {
    case kChannelError:
    case kChannelWarning:
    case kChannelGarbageWarning:
        return DebugLevel::kFailure;
    default:
        return DebugLevel::kDetail;
    }
}

void DebugSetDetailFromSettings(bool wanted) {
    std::lock_guard<std::mutex> guard(printMutex);
    if (wanted && !detailFromSettings) KMiscTools::logLine("Debug: details are logged, as the settings ask");
    detailFromSettings = wanted;
}

bool DebugDetailWanted() {
    std::lock_guard<std::mutex> guard(printMutex);
    return detailWantedLocked();
}

void DebugPrint(DebugChannelId channel, const char *format, ...) {
    const bool failure = DebugLevelOf(channel) == DebugLevel::kFailure;
    std::lock_guard<std::mutex> guard(printMutex);
    if (!failure && !detailWantedLocked()) return;

    char text[KMiscTools::kMaxMessage + 1];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    // The log ends each line itself.
    size_t end = std::strlen(text);
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) text[--end] = '\0';
    if (end == 0) return;

    std::string line = std::string(prefixOf(channel)) + text;
    if (failure) {
        if (failuresWritten.count(line)) return;
        if (failuresWritten.size() >= kMaxFailureTexts) {
            if (!failureLimitReached)
                KMiscTools::logLine("Debug: %zu different failures logged; later ones are left out",
                                    kMaxFailureTexts);
            failureLimitReached = true;
            return;
        }
        failuresWritten.insert(line);
    }
    KMiscTools::logLine("%s", line.c_str());
}

void DebugError(bool exitProcess, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    KMiscTools::logLineV(format, arguments);
    va_end(arguments);
    if (exitProcess) std::exit(1);
}

int DebugMessageBox(const char *caption, const char *format, ...) {
    char text[260];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return KDisplay::messageBox(caption, text);
}

bool DebugIsEnabled() { return debugEnabled; }
const std::map<int, bool> &DebugChannelFlags() { return channelFlags; }
const std::map<int, std::string> &DebugChannelPrefixes() { return channelPrefixes; }

void DebugReset() {
    DebugClose();
    debugEnabled = false;
    channelFlags.clear();
    channelPrefixes.clear();
    std::lock_guard<std::mutex> guard(printMutex);
    envLevel = EnvLevel::kUnread;
    detailFromSettings = false;
    failuresWritten.clear();
    failureLimitReached = false;
}
