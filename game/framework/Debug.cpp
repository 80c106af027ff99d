#include "game/framework/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/core/KMiscTools.h"

namespace {
FILE *debugFile = nullptr; // never opened by the game
bool debugEnabled = false;
std::map<int, bool> channelFlags;
std::map<int, std::string> channelPrefixes;
} // namespace

void DebugInit() {
    debugFile = nullptr;
    debugEnabled = false;
}

void DebugEnable(const char *) { debugEnabled = true; }

void DebugDisable() { debugEnabled = false; }

void DebugClose() {
    if (debugFile) std::fclose(debugFile);
    debugFile = nullptr;
}

void DebugInitChannels(bool enabled) {
    static const char *const prefixes[] = {"",       "",       "ERROR: ", "WARNING: ", "DEBUG: ", "DRAW: ",
                                           "VIEW: ", "SWAP: ", "ROUTER: ", "XML: ",    "EVENT: "};
    for (int id = 0; id < 11; ++id) DebugAddChannel(id, prefixes[id], enabled);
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

void DebugPrint(int, const char *, ...) {}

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
    return KMiscTools::messageBox(caption, text);
}

bool DebugIsEnabled() { return debugEnabled; }
const std::map<int, bool> &DebugChannelFlags() { return channelFlags; }
const std::map<int, std::string> &DebugChannelPrefixes() { return channelPrefixes; }

void DebugReset() {
    DebugClose();
    debugEnabled = false;
    channelFlags.clear();
    channelPrefixes.clear();
}
