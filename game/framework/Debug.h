// The game's diagnostic channels. DebugPrint writes nothing at all; the
// channel registry beside it is kept but has no visible effect. DebugError is
// the one that reaches the engine log, and with its exit flag ends the process
// with code 1 (a save file that cannot be written).
#pragma once

#include <map>
#include <string>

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
