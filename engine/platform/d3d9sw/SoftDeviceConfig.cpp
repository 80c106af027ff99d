#include "engine/platform/d3d9sw/SoftDeviceConfig.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "engine/platform/d3d9sw/Format.h"

namespace d3d9sw {

namespace {

SoftDeviceConfig &processConfig() {
    static SoftDeviceConfig config;
    return config;
}

} // namespace

const SoftDeviceConfig &SoftDeviceConfig::current() {
    return processConfig();
}

void SoftDeviceConfig::setCurrent(const SoftDeviceConfig &config) {
    processConfig() = config;
}

void SoftDeviceConfig::resetCurrent() {
    processConfig() = SoftDeviceConfig();
}

uint32_t SoftDeviceConfig::defaultThreads() {
    // The cores this process may run on: a second thread on a process held
    // to one core only takes turns with the first.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const uint32_t cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                               ? uint32_t(CPU_COUNT(&allowed))
                               : std::thread::hardware_concurrency();
    return cores >= 2 ? 2 : 1;
}

bool SoftDeviceConfig::supportsTexture(D3DFORMAT format) const {
    int index = colourFormatIndex(format);
    return index >= 0 && textureFormats[index];
}

bool SoftDeviceConfig::supportsRenderTarget(D3DFORMAT format) const {
    int index = colourFormatIndex(format);
    return index >= 0 && renderTargetFormats[index];
}

bool SoftDeviceConfig::supportsDepth(D3DFORMAT format) const {
    return isDepthFormat(format) &&
           std::find(depthFormats.begin(), depthFormats.end(), format) != depthFormats.end();
}

} // namespace d3d9sw
