// The game's diagnostic channels, written to the engine log.
//  - DebugPrint: a named channel (DebugChannelId) and a printf-style text.
//    Each channel has a level (DebugLevelOf): the failure channels (error,
//    warning and the deferred deletion's warnings) always reach the log;
//    each distinct text is written once per run, so a fault met at every
//    frame leaves one line. Every other channel holds details, written only
//    when asked for: ORVANTA_LOG_LEVEL=detail in the environment, or
//    "logLevel" set to "detail" in the player's settings. A line starts with
//    its channel's prefix; the registry's enable flags and its master switch
//    do not decide what is written.
//  - DebugError: one line in the log, whatever the level; with its exit flag
//    it ends the process with code 1 (a save file that cannot be written).
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The channels, by the prefix the registry gives each (the game registers
// the ones from 12 up at start-up).
enum DebugChannelId : int32_t {
    kChannelError = 2,              // "ERROR: "
    kChannelWarning = 3,            // "WARNING: "
    kChannelDebug = 4,              // "DEBUG: "
    kChannelDraw = 5,               // "DRAW: "
    kChannelView = 6,               // "VIEW: "
    kChannelSwap = 7,               // "SWAP: "
    kChannelRouter = 8,             // "ROUTER: "
    kChannelXML = 9,                // "XML: "
    kChannelEvent = 10,             // "EVENT: "
    kChannelGarbageWarning = 12,    // "PENDING GARBAGE (***WARNING***):   "
    kChannelGarbageDelete = 13,     // "PENDING GARBAGE (DELETE):   "
    kChannelDatabase = 1001,        // "DATABASE:  "
    kChannelCharacter = 1002,       // "CHARACTER:  "
    kChannelNPC = 1003,             // "NPC:  "
    kChannelNPCPump = 1004,         // "NPC_PUMP:  "
    kChannelPlayer = 1005,          // "PLAYER:  "
    kChannelCity = 1006,            // "CITY:  "
    kChannelMayor = 1007,           // "MAYOR:  "
    kChannelHighScore = 1008,       // "HIGHSCORE:  "
    kChannelRequirements = 1009,    // "REQUIREMENTS:  "
    kChannelUnlockAnim = 1010,      // "UNLOCK_ANIM:  "
    kChannelOutro = 1011,           // "OUTRO:  "
    kChannelHistory = 1012,         // "HISTORY:  "
    kChannelSound = 1013,           // "SOUND:  "
    kChannelTrophies = 1014,        // "TROPHIES:  "
    kChannelCharacterTraits = 1015, // "CHARACTER_TRAITS:  "
    kChannelPlayerTraits = 1016,    // "PLAYER_TRAITS:  "
    kChannelRouterDistance = 1017,  // "ROUTER_DISTANCE:  "
    kChannelSceneRoomCache = 1018,  // "SCENE_ROOM_CACHE:   "
};

// What a line reports: a failure always reaches the log, a detail only while
// details are asked for.
enum class DebugLevel { kFailure, kDetail };
// The level of the channel's lines.
DebugLevel DebugLevelOf(int32_t channel);

// The log's levels as the environment and the settings name them: "normal"
// writes the failures, "detail" the details as well.
constexpr const char *kDebugLevelNormal = "normal";
constexpr const char *kDebugLevelDetail = "detail";
// The environment variable that asks for details: kDebugLevelDetail or
// kDebugLevelNormal.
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

void DebugPrint(DebugChannelId channel, const char *format, ...) __attribute__((format(printf, 2, 3)));
void DebugError(bool exitProcess, const char *format, ...) __attribute__((format(printf, 2, 3)));
int DebugMessageBox(const char *caption, const char *format, ...) __attribute__((format(printf, 2, 3)));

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
