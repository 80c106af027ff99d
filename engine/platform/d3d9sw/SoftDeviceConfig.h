// What the software adapter reports: its texture limits, video memory, which
// formats it takes for textures, render targets and depth buffers, its
// description; and how many threads the pipeline may use and which of its
// paths. One configuration serves the process; tests replace it to play a
// smaller or poorer adapter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/d3d9sw/D3D9Types.h"

namespace d3d9sw {

struct SoftDeviceConfig {
    uint32_t maxTextureWidth = 4096;
    uint32_t maxTextureHeight = 4096;
    bool squareTexturesOnly = false;
    uint64_t videoMemory = 256ull * 1024 * 1024;
    // A MANAGED texture that does not fit in the video memory left is kept in
    // system memory only (as a driver pages managed textures) instead of
    // failing; DEFAULT resources always need the memory.
    bool managedTexturesPaged = false;
    // One flag per colour format, in the order of kColourFormats (Format.h):
    // X1R5G5B5, R5G6B5, A1R5G5B5, A4R4G4B4, R8G8B8, X8R8G8B8, A8R8G8B8.
    bool textureFormats[7] = {true, true, true, true, false, true, true};
    bool renderTargetFormats[7] = {false, true, false, false, false, true, true};
    std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    std::string description = "Software rasterizer";
    std::string driver = "d3d9sw";
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    // Threads a large draw's rows are shared by: two when the process may
    // run on two cores or more.
    uint32_t threads = defaultThreads();
    // The fast paths (Spans.h); off, every draw takes the reference pipeline.
    bool fastPaths = true;
    // The fast paths' baseline (SSE2) kernels even where AVX2 is available.
    bool baselineSpans = false;
    // A frame that repeats the one before, and leaves the picture as it
    // found it, is not drawn again (FrameRepeat.h).
    bool repeatFrames = true;
    // Once a frame was presented, the frames after it are held back and
    // drawn at Present band of rows by band of rows, every clear and draw
    // that reaches a band drawn in it, so that a band stays in the
    // processor's cache while the frame's layers are drawn over it
    // (FrameRepeat.h).
    bool bandedFrames = true;

    // The process's configuration (the defaults above until replaced).
    static const SoftDeviceConfig &current();
    static void setCurrent(const SoftDeviceConfig &config);
    // Back to the defaults.
    static void resetCurrent();

    static uint32_t defaultThreads();

    bool supportsTexture(D3DFORMAT format) const;
    bool supportsRenderTarget(D3DFORMAT format) const;
    bool supportsDepth(D3DFORMAT format) const;
};

} // namespace d3d9sw
