// The pixel stages of the reference pipeline: what happens to one covered
// pixel once the rasterizer has found it.
//  - Texture stages: each active stage samples its texture (POINT or LINEAR
//    with 8-bit weights; CLAMP, WRAP or MIRROR per axis; a mip level chosen
//    from the texture-coordinate derivatives when MIPFILTER is not NONE) and
//    combines its colour and alpha arguments by its operations. An unbound
//    stage samples opaque white.
//  - Alpha test, stencil test and operations, depth test and write, blending
//    with the eleven factors (operation ADD, alpha blended by the same
//    factors), the colour-write mask, and the store into the render target.
// Every product of two bytes is round(a x b / 255) (mul255), so the faster
// paths built beside this one can give the same bytes.
#pragma once

#include <array>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/platform/d3d9sw/DeviceState.h"

namespace d3d9sw {

class Surface;

// Texture-coordinate sets a vertex carries through the pipeline.
constexpr uint32_t kTexSets = 8;

// round(a x b / 255) for bytes a and b, exactly.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Direct3D's comparison `func` (D3DCMP_*) of value against reference.
bool compare(uint32_t func, uint32_t value, uint32_t reference);
// The stencil value that operation `op` (D3DSTENCILOP_*) makes of `value`,
// for a stencil of `max` (all ones in its bits).
uint32_t stencilOp(uint32_t op, uint32_t value, uint32_t reference, uint32_t max);

// A colour as four bytes, each 0..255 in a uint32_t.
struct Colour {
    uint32_t a = 0, r = 0, g = 0, b = 0;

    static Colour fromArgb(uint32_t argb) {
        return Colour{argb >> 24, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
    }
    uint32_t argb() const { return a << 24 | r << 16 | g << 8 | b; }
};

// One covered pixel as the rasterizer hands it over.
struct Fragment {
    int32_t x = 0;
    int32_t y = 0;
    double z = 0.0; // 0 (near) .. 1 (far)
    Colour diffuse;
    // Texture coordinates of each set at the pixel, and their change over one
    // pixel step in x and in y (0 for points and lines).
    struct TexCoord {
        double u = 0.0, v = 0.0;
        double dudx = 0.0, dvdx = 0.0, dudy = 0.0, dvdy = 0.0;
    };
    std::array<TexCoord, kTexSets> tex{};
};

// A pixel rectangle, right and bottom exclusive.
struct PixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// One texture as a stage samples it: its levels' ARGB copies and its sampler
// states.
class Sampler {
public:
    // `texture` null: the stage samples opaque white.
    Sampler(Texture *texture, const DeviceState &state, uint32_t stage);
    uint32_t sample(const Fragment::TexCoord &coord) const;

private:
    struct Level {
        const uint32_t *texels = nullptr;
        int64_t width = 0;
        int64_t height = 0;
        uint32_t setBits = 0; // set in every texel read (Surface::argbOr)
        // Texels stored per row, and the last column and row stored: a
        // texel beyond them reads the stored zero one (Surface::storedWidth).
        int64_t stride = 0;
        int64_t lastColumn = 0, lastRow = 0;
    };
    uint32_t point(const Level &level, int64_t u, int64_t v) const;
    uint32_t linear(const Level &level, int64_t u, int64_t v) const;
    uint32_t texel(const Level &level, int64_t x, int64_t y) const;

    std::vector<Level> levels;
    uint32_t addressU = 0, addressV = 0;
    uint32_t magFilter = 0, minFilter = 0, mipFilter = 0;
};

class PixelPipeline {
public:
    explicit PixelPipeline(const DeviceState &state);

    // False when there is no colour target to draw into.
    bool ready() const { return target != nullptr; }
    // The pixels a draw may touch: the viewport within the target (and within
    // the depth-stencil surface while depth or stencil is in use).
    const PixelRect &bounds() const { return area; }
    // Keeps the draw to rows [top, bottom) of what bounds() held: a pixel
    // inside them is shaded as it would be without the limit.
    void limitRows(int32_t top, int32_t bottom) {
        area.top = std::max(area.top, top);
        area.bottom = std::min(area.bottom, bottom);
        if (area.bottom < area.top) area.bottom = area.top;
    }
    // One bit per texture-coordinate set an active stage reads.
    uint32_t texSetMask() const { return setsUsed; }

    // Runs the stages, tests and blending for one pixel inside bounds().
    void shade(const Fragment &fragment);
    // Pixels that passed every test so far.
    uint64_t written() const { return passed; }
    // The rows [first, end) of every pixel shaded so far (empty when none
    // was): a failed test may still have written the stencil.
    int32_t firstShadedRow() const { return shadedTop; }
    int32_t endShadedRow() const { return shadedBottom; }

private:
    struct Stage {
        uint32_t colourOp, colourArgs[3];
        uint32_t alphaOp, alphaArgs[3];
        uint32_t texSet;
        bool toTemp;
        uint32_t constant;
    };

    Colour combineStages(const Fragment &fragment) const;
    bool stencilAndDepth(const Fragment &fragment);
    Colour blend(const Colour &source, const Colour &destination) const;

    const DeviceState &state;
    Surface *target = nullptr;
    Surface *depthSurface = nullptr;
    PixelRect area;
    std::vector<Stage> stages;
    std::vector<Sampler> samplers;
    uint32_t setsUsed = 0;

    bool alphaTest = false;
    uint32_t alphaFunc = 0, alphaRef = 0;
    bool depthTest = false, depthWrite = false;
    uint32_t depthFunc = 0;
    bool stencilTest = false;
    bool stencilWrites = false; // some operation can change a stored value
    uint32_t stencilFunc = 0, stencilRef = 0, stencilMask = 0, stencilWriteMask = 0;
    uint32_t stencilFail = 0, stencilDepthFail = 0, stencilPass = 0;
    bool blending = false;
    uint32_t sourceBlend = 0, destBlend = 0;
    uint32_t writeMask = 0;
    uint32_t textureFactor = 0;
    uint64_t passed = 0;
    int32_t shadedTop = 0, shadedBottom = 0;
};

} // namespace d3d9sw
