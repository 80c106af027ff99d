#include "engine/platform/d3d9sw/Pixel.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/d3d9sw/FixedPoint.h"
#include "engine/platform/d3d9sw/Format.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Texture.h"

namespace d3d9sw {

namespace {

// [SECTION] Sampling helpers

// Texel coordinates are 16.16 fixed point; this keeps far-off coordinates
// well inside int64 (they address the texture the same way either way).
constexpr double kCoordLimit = 1 << 30;

// A texel coordinate (texel centres at whole numbers) in 16.16, rounded to nearest.
int64_t toFixed(double texels) {
    if (!std::isfinite(texels)) return 0;
    texels = std::clamp(texels, -kCoordLimit, kCoordLimit);
    return int64_t(std::floor(texels * 65536.0 + 0.5));
}

uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// [SECTION] Stage operation helpers

uint32_t saturate(int64_t value) {
    return uint32_t(std::clamp<int64_t>(value, 0, 255));
}

// One channel of a texture-stage operation; `blendAlpha` is the alpha the
// BLEND*ALPHA operations weigh by.
uint32_t stageOp(uint32_t op, uint32_t a1, uint32_t a2, uint32_t a0, uint32_t blendAlpha) {
    switch (op) {
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return mul255(a1, a2);
    case D3DTOP_MODULATE2X:
        return saturate(2 * int64_t(mul255(a1, a2)));
    case D3DTOP_MODULATE4X:
        return saturate(4 * int64_t(mul255(a1, a2)));
    case D3DTOP_ADD:
        return saturate(int64_t(a1) + a2);
    case D3DTOP_ADDSIGNED:
        return saturate(int64_t(a1) + a2 - 128);
    case D3DTOP_ADDSIGNED2X:
        return saturate(2 * (int64_t(a1) + a2 - 128));
    case D3DTOP_SUBTRACT:
        return saturate(int64_t(a1) - a2);
    case D3DTOP_ADDSMOOTH:
        return saturate(int64_t(a1) + a2 - mul255(a1, a2));
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDFACTORALPHA:
    case D3DTOP_BLENDCURRENTALPHA:
        return saturate(int64_t(mul255(a1, blendAlpha)) + mul255(a2, 255 - blendAlpha));
    case D3DTOP_MULTIPLYADD:
        return saturate(int64_t(a0) + mul255(a1, a2));
    case D3DTOP_LERP:
        return saturate(int64_t(mul255(a0, a1)) + mul255(255 - a0, a2));
    default: // SELECTARG1, and operations the renderer never sets
        return a1;
    }
}

// [SECTION] Blend helpers

// Blend factor `factor` for source `s` and destination `d`, per channel.
Colour blendFactor(uint32_t factor, const Colour &s, const Colour &d) {
    auto all = [](uint32_t value) { return Colour{value, value, value, value}; };
    auto inverse = [](const Colour &c) { return Colour{255 - c.a, 255 - c.r, 255 - c.g, 255 - c.b}; };
    switch (factor) {
    case D3DBLEND_ONE:
        return all(255);
    case D3DBLEND_SRCCOLOR:
        return s;
    case D3DBLEND_INVSRCCOLOR:
        return inverse(s);
    case D3DBLEND_SRCALPHA:
        return all(s.a);
    case D3DBLEND_INVSRCALPHA:
        return all(255 - s.a);
    case D3DBLEND_DESTALPHA:
        return all(d.a);
    case D3DBLEND_INVDESTALPHA:
        return all(255 - d.a);
    case D3DBLEND_DESTCOLOR:
        return d;
    case D3DBLEND_INVDESTCOLOR:
        return inverse(d);
    case D3DBLEND_SRCALPHASAT: {
        uint32_t f = std::min(s.a, 255 - d.a);
        return Colour{255, f, f, f};
    }
    default: // ZERO, and factors the device does not offer
        return all(0);
    }
}

} // namespace

// [SECTION] Comparison and stencil helpers

bool compare(uint32_t func, uint32_t value, uint32_t reference) {
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return value < reference;
    case D3DCMP_EQUAL:
        return value == reference;
    case D3DCMP_LESSEQUAL:
        return value <= reference;
    case D3DCMP_GREATER:
        return value > reference;
    case D3DCMP_NOTEQUAL:
        return value != reference;
    case D3DCMP_GREATEREQUAL:
        return value >= reference;
    default:
        return true;
    }
}

uint32_t stencilOp(uint32_t op, uint32_t value, uint32_t reference, uint32_t max) {
    switch (op) {
    case D3DSTENCILOP_ZERO:
        return 0;
    case D3DSTENCILOP_REPLACE:
        return reference & max;
    // Increment saturates in both forms: nested clips never reach the top.
    case D3DSTENCILOP_INCRSAT:
    case D3DSTENCILOP_INCR:
        return value < max ? value + 1 : max;
    case D3DSTENCILOP_DECRSAT:
        return value > 0 ? value - 1 : 0;
    case D3DSTENCILOP_INVERT:
        return ~value & max;
    case D3DSTENCILOP_DECR:
        return value > 0 ? value - 1 : max;
    default:
        return value;
    }
}

// [SECTION] Sampler

Sampler::Sampler(Texture *texture, const DeviceState &state, uint32_t stage)
    : addressU(state.samplerState(stage, D3DSAMP_ADDRESSU)),
      addressV(state.samplerState(stage, D3DSAMP_ADDRESSV)),
      magFilter(state.samplerState(stage, D3DSAMP_MAGFILTER)),
      minFilter(state.samplerState(stage, D3DSAMP_MINFILTER)),
      mipFilter(state.samplerState(stage, D3DSAMP_MIPFILTER)) {
    if (!texture) return;
    for (uint32_t i = 0; i < texture->GetLevelCount(); ++i) {
        Surface *surface = texture->level(i);
        const uint32_t *texels = surface->argb();
        if (!texels) break;
        levels.push_back(Level{texels, surface->width(), surface->height(), surface->argbOr(),
                               surface->storedWidth(), int64_t(surface->storedWidth()) - 1,
                               int64_t(surface->storedHeight()) - 1});
    }
}

uint32_t Sampler::texel(const Level &level, int64_t x, int64_t y) const {
    x = addressTexel(x, level.width, addressU);
    y = addressTexel(y, level.height, addressV);
    return level.texels[std::min(y, level.lastRow) * level.stride + std::min(x, level.lastColumn)] |
           level.setBits;
}

uint32_t Sampler::point(const Level &level, int64_t u, int64_t v) const {
    return texel(level, (u + 0x8000) >> 16, (v + 0x8000) >> 16);
}

uint32_t Sampler::linear(const Level &level, int64_t u, int64_t v) const {
    int64_t x = u >> 16, y = v >> 16;
    uint32_t fu = uint32_t(u >> 8) & 0xFF, fv = uint32_t(v >> 8) & 0xFF;
    uint32_t t00 = texel(level, x, y), t10 = texel(level, x + 1, y);
    uint32_t t01 = texel(level, x, y + 1), t11 = texel(level, x + 1, y + 1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t top = channel(t00, shift) * (256 - fu) + channel(t10, shift) * fu;
        uint32_t bottom = channel(t01, shift) * (256 - fu) + channel(t11, shift) * fu;
        out |= ((top * (256 - fv) + bottom * fv + 32768) >> 16) << shift;
    }
    return out;
}

uint32_t Sampler::sample(const Fragment::TexCoord &coord) const {
    if (levels.empty()) return 0xFFFFFFFF;
    // The squared length of the larger step, in level-0 texels, picks the
    // filter (above one texel a pixel: minified) and the mip level: level n
    // once the step reaches 2^(n - 1/2) texels.
    double w = double(levels[0].width), h = double(levels[0].height);
    double stepX = coord.dudx * w * coord.dudx * w + coord.dvdx * h * coord.dvdx * h;
    double stepY = coord.dudy * w * coord.dudy * w + coord.dvdy * h * coord.dvdy * h;
    double rho2 = std::max(stepX, stepY);
    bool minified = rho2 > 1.0;
    size_t index = 0;
    if (mipFilter != D3DTEXF_NONE) {
        double threshold = 2.0;
        while (index + 1 < levels.size() && rho2 >= threshold) {
            ++index;
            threshold *= 4.0;
        }
    }
    const Level &level = levels[index];
    int64_t u = toFixed(coord.u * double(level.width) - 0.5);
    int64_t v = toFixed(coord.v * double(level.height) - 0.5);
    uint32_t filter = minified ? minFilter : magFilter;
    return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC ? linear(level, u, v)
                                                                     : point(level, u, v);
}

// [SECTION] Pipeline set-up

PixelPipeline::PixelPipeline(const DeviceState &drawState) : state(drawState) {
    target = state.renderTarget;
    if (!target || !isColourFormat(target->format())) {
        target = nullptr;
        return;
    }
    const D3DVIEWPORT9 &view = state.viewport;
    area.left = int32_t(std::min<uint32_t>(view.X, target->width()));
    area.top = int32_t(std::min<uint32_t>(view.Y, target->height()));
    area.right = int32_t(std::min<uint64_t>(uint64_t(view.X) + view.Width, target->width()));
    area.bottom = int32_t(std::min<uint64_t>(uint64_t(view.Y) + view.Height, target->height()));

    depthSurface = state.depthStencil;
    depthTest = depthSurface && state.renderState(D3DRS_ZENABLE) != D3DZB_FALSE;
    depthWrite = depthTest && state.renderState(D3DRS_ZWRITEENABLE) != 0;
    depthFunc = state.renderState(D3DRS_ZFUNC);
    stencilTest = depthSurface && state.renderState(D3DRS_STENCILENABLE) != 0 &&
                  stencilBits(depthSurface->format()) != 0;
    if (depthTest || stencilTest) {
        // A depth-stencil surface smaller than the target bounds the draw.
        area.right = std::min(area.right, int32_t(depthSurface->width()));
        area.bottom = std::min(area.bottom, int32_t(depthSurface->height()));
    }
    stencilFunc = state.renderState(D3DRS_STENCILFUNC);
    stencilRef = state.renderState(D3DRS_STENCILREF);
    stencilMask = state.renderState(D3DRS_STENCILMASK);
    stencilWriteMask = state.renderState(D3DRS_STENCILWRITEMASK);
    stencilFail = state.renderState(D3DRS_STENCILFAIL);
    stencilDepthFail = state.renderState(D3DRS_STENCILZFAIL);
    stencilPass = state.renderState(D3DRS_STENCILPASS);
    stencilWrites = stencilTest && (stencilWriteMask & ((1u << stencilBits(depthSurface->format())) - 1)) != 0 &&
                    (stencilFail != D3DSTENCILOP_KEEP || stencilDepthFail != D3DSTENCILOP_KEEP ||
                     stencilPass != D3DSTENCILOP_KEEP);

    alphaTest = state.renderState(D3DRS_ALPHATESTENABLE) != 0;
    alphaFunc = state.renderState(D3DRS_ALPHAFUNC);
    alphaRef = state.renderState(D3DRS_ALPHAREF) & 0xFF;
    blending = state.renderState(D3DRS_ALPHABLENDENABLE) != 0;
    sourceBlend = state.renderState(D3DRS_SRCBLEND);
    destBlend = state.renderState(D3DRS_DESTBLEND);
    writeMask = state.renderState(D3DRS_COLORWRITEENABLE) & 0xF;
    textureFactor = state.renderState(D3DRS_TEXTUREFACTOR);

    for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
        Stage stage;
        stage.colourOp = state.stageState(i, D3DTSS_COLOROP);
        if (stage.colourOp == D3DTOP_DISABLE) break;
        stage.colourArgs[0] = state.stageState(i, D3DTSS_COLORARG1);
        stage.colourArgs[1] = state.stageState(i, D3DTSS_COLORARG2);
        stage.colourArgs[2] = state.stageState(i, D3DTSS_COLORARG0);
        stage.alphaOp = state.stageState(i, D3DTSS_ALPHAOP);
        stage.alphaArgs[0] = state.stageState(i, D3DTSS_ALPHAARG1);
        stage.alphaArgs[1] = state.stageState(i, D3DTSS_ALPHAARG2);
        stage.alphaArgs[2] = state.stageState(i, D3DTSS_ALPHAARG0);
        // The low bits name the set; texture-coordinate generation is not offered.
        stage.texSet = std::min(state.stageState(i, D3DTSS_TEXCOORDINDEX) & 0xFFFF, kTexSets - 1);
        stage.toTemp = state.stageState(i, D3DTSS_RESULTARG) == D3DTA_TEMP;
        stage.constant = state.stageState(i, D3DTSS_CONSTANT);
        stages.push_back(stage);
        samplers.emplace_back(state.textures[i], state, i);
        setsUsed |= 1u << stage.texSet;
    }
}

// [SECTION] Texture stages

Colour PixelPipeline::combineStages(const Fragment &fragment) const {
    Colour current = fragment.diffuse;
    Colour temp;
    for (size_t i = 0; i < stages.size(); ++i) {
        const Stage &stage = stages[i];
        Colour texture = Colour::fromArgb(samplers[i].sample(fragment.tex[stage.texSet]));
        auto argument = [&](uint32_t arg) {
            Colour value;
            switch (arg & D3DTA_SELECTMASK) {
            case D3DTA_DIFFUSE:
                value = fragment.diffuse;
                break;
            case D3DTA_CURRENT:
                value = current;
                break;
            case D3DTA_TEXTURE:
                value = texture;
                break;
            case D3DTA_TFACTOR:
                value = Colour::fromArgb(textureFactor);
                break;
            case D3DTA_TEMP:
                value = temp;
                break;
            case D3DTA_CONSTANT:
                value = Colour::fromArgb(stage.constant);
                break;
            default: // SPECULAR: the vertex formats carry none
                break;
            }
            if (arg & D3DTA_COMPLEMENT)
                value = Colour{255 - value.a, 255 - value.r, 255 - value.g, 255 - value.b};
            if (arg & D3DTA_ALPHAREPLICATE) value = Colour{value.a, value.a, value.a, value.a};
            return value;
        };
        auto blendAlpha = [&](uint32_t op) {
            switch (op) {
            case D3DTOP_BLENDDIFFUSEALPHA:
                return fragment.diffuse.a;
            case D3DTOP_BLENDTEXTUREALPHA:
                return texture.a;
            case D3DTOP_BLENDFACTORALPHA:
                return textureFactor >> 24;
            default:
                return current.a;
            }
        };

        Colour c1 = argument(stage.colourArgs[0]), c2 = argument(stage.colourArgs[1]);
        Colour c0 = argument(stage.colourArgs[2]);
        uint32_t colourAlpha = blendAlpha(stage.colourOp);
        Colour result;
        result.r = stageOp(stage.colourOp, c1.r, c2.r, c0.r, colourAlpha);
        result.g = stageOp(stage.colourOp, c1.g, c2.g, c0.g, colourAlpha);
        result.b = stageOp(stage.colourOp, c1.b, c2.b, c0.b, colourAlpha);
        if (stage.alphaOp == D3DTOP_DISABLE) {
            result.a = current.a;
        } else {
            uint32_t a1 = argument(stage.alphaArgs[0]).a, a2 = argument(stage.alphaArgs[1]).a;
            uint32_t a0 = argument(stage.alphaArgs[2]).a;
            result.a = stageOp(stage.alphaOp, a1, a2, a0, blendAlpha(stage.alphaOp));
        }
        (stage.toTemp ? temp : current) = result;
    }
    return current;
}

// [SECTION] Tests, blending and the store

bool PixelPipeline::stencilAndDepth(const Fragment &fragment) {
    size_t index = size_t(fragment.y) * depthSurface->width() + size_t(fragment.x);
    uint32_t stencilMax = stencilTest ? (1u << stencilBits(depthSurface->format())) - 1 : 0;
    // A test that writes nothing only reads: what is known of the
    // stencil's shape stays.
    uint8_t *stencil = !stencilTest    ? nullptr
                       : stencilWrites ? depthSurface->stencil() + index
                                       : const_cast<uint8_t *>(depthSurface->stencilToRead()) + index;
    auto applyStencil = [&](uint32_t op) {
        if (!stencilWrites) return;
        uint32_t old = *stencil;
        uint32_t changed = stencilOp(op, old, stencilRef, stencilMax);
        *stencil = uint8_t(((old & ~stencilWriteMask) | (changed & stencilWriteMask)) & stencilMax);
    };
    if (stencil && !compare(stencilFunc, stencilRef & stencilMask, *stencil & stencilMask)) {
        applyStencil(stencilFail);
        return false;
    }
    if (depthTest) {
        uint32_t *depth = depthSurface->depth() + index;
        double max = double(depthSurface->depthMax());
        uint32_t value = uint32_t(std::floor(std::clamp(fragment.z, 0.0, 1.0) * max + 0.5));
        if (!compare(depthFunc, value, *depth)) {
            applyStencil(stencilDepthFail);
            return false;
        }
        if (depthWrite) *depth = value;
    }
    applyStencil(stencilPass);
    return true;
}

Colour PixelPipeline::blend(const Colour &s, const Colour &d) const {
    Colour fs = blendFactor(sourceBlend, s, d);
    Colour fd = blendFactor(destBlend, s, d);
    auto one = [](uint32_t source, uint32_t sf, uint32_t dest, uint32_t df) {
        return std::min<uint32_t>(255, mul255(source, sf) + mul255(dest, df));
    };
    return Colour{one(s.a, fs.a, d.a, fd.a), one(s.r, fs.r, d.r, fd.r), one(s.g, fs.g, d.g, fd.g),
                  one(s.b, fs.b, d.b, fd.b)};
}

void PixelPipeline::shade(const Fragment &fragment) {
    if (shadedTop >= shadedBottom) {
        shadedTop = fragment.y;
        shadedBottom = fragment.y + 1;
    } else {
        shadedTop = std::min(shadedTop, fragment.y);
        shadedBottom = std::max(shadedBottom, fragment.y + 1);
    }
    Colour colour = combineStages(fragment);
    if (alphaTest && !compare(alphaFunc, colour.a, alphaRef)) return;
    if ((depthTest || stencilTest) && !stencilAndDepth(fragment)) return;
    ++passed;
    if (writeMask == 0) return;

    D3DFORMAT format = target->format();
    uint8_t *pixel =
        target->bits() + size_t(fragment.y) * target->pitch() + size_t(fragment.x) * bytesPerPixel(format);
    Colour destination = Colour::fromArgb(decodeArgb(format, pixel));
    if (blending) colour = blend(colour, destination);
    if (!(writeMask & D3DCOLORWRITEENABLE_RED)) colour.r = destination.r;
    if (!(writeMask & D3DCOLORWRITEENABLE_GREEN)) colour.g = destination.g;
    if (!(writeMask & D3DCOLORWRITEENABLE_BLUE)) colour.b = destination.b;
    if (!(writeMask & D3DCOLORWRITEENABLE_ALPHA)) colour.a = destination.a;
    encodeArgb(format, colour.argb(), pixel);
}

} // namespace d3d9sw
