// SdlBackend: the audio output of the players' build. It opens SDL's default
// audio device at the asked rate and channel count, signed 16-bit, in periods
// of 1024 frames; SDL converts when the hardware differs. SDL's audio thread
// calls the pull function. Failing to open means there is no sound device.
#pragma once

#include <cstdint>

#include "engine/platform/sound/dsound/Backend.h"

namespace dsnd {

class SdlBackend : public Backend {
public:
    static constexpr int kPeriodFrames = 1024;

    ~SdlBackend() override;
    bool open(int rate, int channels, PullFunction pull) override;
    bool start() override;
    void close() override;

private:
    static void callback(void *user, uint8_t *stream, int length);

    uint32_t deviceId = 0;
    bool audioInitialised = false;
    int openChannels = 0;
    PullFunction pullFunction;
};

} // namespace dsnd
