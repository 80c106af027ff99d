#include "engine/platform/sound/dsound/Backend.h"

namespace dsnd {

bool ManualBackend::open(int rate, int channels, PullFunction pull) {
    if (!opens || rate <= 0 || channels <= 0) return false;
    opened = true;
    started = false;
    openRate = rate;
    openChannels = channels;
    pullFunction = std::move(pull);
    return true;
}

bool ManualBackend::start() {
    if (!opened) return false;
    started = true;
    return true;
}

void ManualBackend::close() {
    opened = false;
    started = false;
    pullFunction = nullptr;
}

std::vector<int16_t> ManualBackend::pull(int frames) {
    if (frames <= 0) return {};
    std::vector<int16_t> out(static_cast<size_t>(frames) *
                             static_cast<size_t>(openChannels > 0 ? openChannels : 2));
    if (opened && started && pullFunction) pullFunction(out.data(), frames);
    return out;
}

} // namespace dsnd
