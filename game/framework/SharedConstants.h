// Constants that several files of the game use alike: alert numbers and the
// name of having no job.
#pragma once

#include <cstdint>

constexpr int32_t kAlertSale = 100;
constexpr int32_t kAlertForgottenBaby = 215;

constexpr const char *kNoJob = "JOB_NONE";
