#include "engine/platform/sound/dsound/SdlBackend.h"

#include "engine/platform/os/SdlLibrary.h"

#include <cstring>

#include "engine/core/KMiscTools.h"

namespace dsnd {

SdlBackend::~SdlBackend() {
    close();
}

bool SdlBackend::open(int rate, int channels, PullFunction pull) {
    close();
    if (rate <= 0 || channels <= 0 || channels > 2) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        KMiscTools::logLine("Sound: SDL audio failed to start (%s)", SDL_GetError());
        return false;
    }
    audioInitialised = true;
    pullFunction = std::move(pull);
    openChannels = channels;

    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = kPeriodFrames;
    want.callback = callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (deviceId == 0) {
        KMiscTools::logLine("Sound: no audio device (%s)", SDL_GetError());
        close();
        return false;
    }
    return true;
}

bool SdlBackend::start() {
    if (deviceId == 0) return false;
    SDL_PauseAudioDevice(deviceId, 0);
    return true;
}

void SdlBackend::close() {
    // SDL_CloseAudioDevice waits for a running callback to return.
    if (deviceId != 0) SDL_CloseAudioDevice(deviceId);
    deviceId = 0;
    if (audioInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialised = false;
    pullFunction = nullptr;
}

void SdlBackend::callback(void *user, uint8_t *stream, int length) {
    auto *self = static_cast<SdlBackend *>(user);
    int frameBytes = static_cast<int>(sizeof(int16_t)) * self->openChannels;
    int frames = frameBytes > 0 ? length / frameBytes : 0;
    if (frames > 0 && self->pullFunction) {
        // SDL hands out 16-bit aligned memory for 16-bit formats.
        self->pullFunction(reinterpret_cast<int16_t *>(stream), frames);
        std::memset(stream + frames * frameBytes, 0, static_cast<size_t>(length - frames * frameBytes));
    } else {
        std::memset(stream, 0, static_cast<size_t>(length));
    }
}

} // namespace dsnd
