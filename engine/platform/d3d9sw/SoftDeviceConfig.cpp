#include "engine/platform/d3d9sw/SoftDeviceConfig.h"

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
    return std::thread::hardware_concurrency() >= 2 ? 2 : 1;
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
