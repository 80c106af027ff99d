#include "engine/platform/d3d9sw/Rasterizer.h"

namespace d3d9sw {

Rasterizer::Rasterizer(const SoftDeviceConfig &config) : threads(config.threads ? config.threads : 1) {}

Rasterizer::~Rasterizer() = default;

// The reference pipeline (vertex processing, rasterizing, pixel stages) is
// not built yet: a checked draw writes nothing.
void Rasterizer::draw(const DeviceState &, const DrawCall &, DeviceStats &) {}

} // namespace d3d9sw
