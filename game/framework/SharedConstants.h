// Constants that several files of the game use alike: the debug log's
// channels (DebugPrint; kChannelError and kChannelDataWarning are failure
// channels, always logged), alert numbers and the name of having no job.
#pragma once

#include <cstdint>

constexpr int kChannelError = 2;
// A fault in the data that the game passes over.
constexpr int kChannelDataWarning = 3;
constexpr int kChannelChallenge = 2;
constexpr int kChannelCity = 4;
constexpr int kChannelCharacter = 1002;
constexpr int kChannelNPC = 1003;
constexpr int kChannelRelationship = 1005;

constexpr int32_t kAlertSale = 100;
constexpr int32_t kAlertForgottenBaby = 215;

constexpr const char *kNoJob = "JOB_NONE";
