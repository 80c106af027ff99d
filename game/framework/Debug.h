// The game's diagnostic channels, written to the engine log.
//  - DebugPrint: a numbered channel and a printf-style text. The failure
//    channels (2 "ERROR: ", 3 "WARNING: " and 12, the deferred deletion's
//    warnings) always reach the log; each distinct text is written once per
//    run, so a fault met at every frame leaves one line. Every other channel
//    holds details, written only when asked for: ORVANTA_LOG_LEVEL=detail in
//    the environment, or "logLevel" set to "detail" in the player's settings.
//    A line starts with its channel's prefix; the registry's enable flags
//    and its master switch do not decide what is written.
//  - DebugError: one line in the log, whatever the level; with its exit flag
//    it ends the process with code 1 (a save file that cannot be written).
#pragma once

#include <map>
#include <string>

// The environment variable that asks for details: "detail" or "normal".
constexpr const char *kDebugLevelVariable = "ORVANTA_LOG_LEVEL";

// Reads the environment's level again, and says in the log when it asks for
// details or holds a value that is neither level.
void DebugInit();
void DebugEnable(const char *debugLogPath);
void DebugDisable();
void DebugClose();
void DebugInitChannels(bool enabled);
void DebugAddChannel(int channel, const char *prefix, bool enabled);
void DebugEnableChannel(int channel);
void DebugDisableChannel(int channel);
void DebugToggleChannel(int channel);

void DebugPrint(int channel, const char *format, ...) __attribute__((format(printf, 2, 3)));
void DebugError(bool exitProcess, const char *format, ...) __attribute__((format(printf, 2, 3)));
int DebugMessageBox(const char *caption, const char *format, ...) __attribute__((format(printf, 2, 3)));

// True for the channels whose lines report failures.
bool DebugIsFailureChannel(int channel);
// The player's settings ask for details (or no longer do); the environment's
// request stands either way.
void DebugSetDetailFromSettings(bool wanted);
// True while detail lines are written.
bool DebugDetailWanted();

// A channel as the registry holds it.
struct DebugChannel {
    int id = 0;
    std::string prefix;
    bool enabled = false;
};

// Read access to the registry, and a reset so tests start clean.
bool DebugIsEnabled();
const std::map<int, bool> &DebugChannelFlags();
const std::map<int, std::string> &DebugChannelPrefixes();
void DebugReset();
