// KGraphicD3D9 drawing: the blend settings, the render-state cache shared by
// all Direct3D 9 drawing, the untextured primitives, the blits and fillRect.
// Positions come in pixels of the target, y down; vertices go to the device
// at (x, -y), which the window's view and projection map back. Blits move
// the picture by half a pixel of the target (halfPixelX/Y, after the view's
// scale and rotation) so that texel centres fall on pixel centres.
#include <cstdint>
#include <utility>

#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"

using namespace d3d9sw;

Texture *KGraphicD3D9::boundTexture = nullptr;
float KGraphicD3D9::boundWidth = 1.0f;
float KGraphicD3D9::boundHeight = 1.0f;
int32_t KGraphicD3D9::cachedFilter = -1;
int32_t KGraphicD3D9::cachedSourceBlend = -1;
int32_t KGraphicD3D9::cachedDestBlend = -1;
int32_t KGraphicD3D9::cachedAddressMode = -1;
bool KGraphicD3D9::blendingOn = false;
bool KGraphicD3D9::worldChanged = false;
float KGraphicD3D9::halfPixelX = -0.5f;
float KGraphicD3D9::halfPixelY = 0.5f;

// The view's 2 x 2 part (column-major) maps view units to target pixels; the
// half pixel (-0.5, 0.5) of device space is taken back through its inverse.
// A view that flattens everything keeps the plain half pixel.
void KGraphicD3D9::viewChanged(const float *view) {
    const float a = view[0], b = view[4], c = view[1], d = view[5];
    const float det = a * d - b * c;
    if (!(det > 1e-12f || det < -1e-12f)) {
        halfPixelX = -0.5f;
        halfPixelY = 0.5f;
        return;
    }
    halfPixelX = (d * -0.5f - b * 0.5f) / det;
    halfPixelY = (-c * -0.5f + a * 0.5f) / det;
}

namespace {

constexpr uint32_t kPlainFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kTwoTextureFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// The engine's blend factors 0-10, as Direct3D factors.
constexpr int32_t kD3DBlendFactors[11] = {
    D3DBLEND_ZERO,        D3DBLEND_ONE,         D3DBLEND_DESTCOLOR,   D3DBLEND_INVDESTCOLOR,
    D3DBLEND_SRCALPHA,    D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
    D3DBLEND_SRCALPHASAT, D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
};

struct PlainVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

struct TwoTextureVertex {
    float x, y, z;
    uint32_t colour;
    float u0, v0, u1, v1;
};

// A colour channel as a byte: times 255, truncated, low 8 bits kept.
uint32_t channelByte(float channel) {
    float value = channel * 255.0f;
    if (!(value > -2147483648.0f && value < 2147483647.0f)) return 0;
    return uint32_t(int32_t(value)) & 0xFF;
}

int32_t engineFactor(int32_t factor) {
    for (int32_t i = 0; i < 11; ++i) {
        if (kD3DBlendFactors[i] == factor) return i;
    }
    return 4;
}

} // namespace

// [SECTION] Blend settings

void KGraphicD3D9::setAlphaMode(int32_t mode) {
    static const int32_t modes[6][2] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA}, {D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},    {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    };
    if (mode >= 0 && mode < 6) {
        sourceBlend = modes[mode][0];
        destBlend = modes[mode][1];
    }
    cachedSourceBlend = cachedDestBlend = -1;
}

int32_t KGraphicD3D9::getSourceBlend() {
    return engineFactor(sourceBlend);
}

int32_t KGraphicD3D9::getDestBlend() {
    return engineFactor(destBlend);
}

void KGraphicD3D9::setBlend(int32_t source, int32_t destination) {
    sourceBlend = source >= 0 && source <= 10 ? kD3DBlendFactors[source] : int32_t(D3DBLEND_SRCALPHA);
    destBlend = destination >= 0 && destination <= 10 ? kD3DBlendFactors[destination] : int32_t(D3DBLEND_ONE);
    cachedSourceBlend = cachedDestBlend = -1;
}

// [SECTION] Render-state cache

void KGraphicD3D9::resetRenderState() {
    boundTexture = nullptr;
    boundWidth = boundHeight = 1.0f;
    cachedFilter = cachedSourceBlend = cachedDestBlend = cachedAddressMode = -1;
    blendingOn = false;
    worldChanged = false;
}

uint32_t KGraphicD3D9::packColour(float r, float g, float b, float a) {
    return channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(b);
}

bool KGraphicD3D9::canDraw() {
    return device && !(window && window->deviceBusy);
}

namespace {

void setBlending(Device *device, bool on, int32_t source, int32_t destination) {
    if (KGraphicD3D9::blendingOn != on) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
        KGraphicD3D9::blendingOn = on;
    }
    if (!on) return;
    if (KGraphicD3D9::cachedSourceBlend != source) {
        device->SetRenderState(D3DRS_SRCBLEND, uint32_t(source));
        KGraphicD3D9::cachedSourceBlend = source;
    }
    if (KGraphicD3D9::cachedDestBlend != destination) {
        device->SetRenderState(D3DRS_DESTBLEND, uint32_t(destination));
        KGraphicD3D9::cachedDestBlend = destination;
    }
}

} // namespace

void KGraphicD3D9::applyUntexturedState(int32_t source, int32_t destination) {
    if (boundTexture) {
        device->SetTexture(0, nullptr);
        boundTexture = nullptr;
    }
    boundWidth = boundHeight = 1.0f;
    setBlending(device, true, source, destination);
}

void KGraphicD3D9::applyBlitState(int32_t index, bool blended) {
    Texture *wanted = index >= 0 && index < kMaxTextures ? texture[index] : nullptr;
    if (wanted != boundTexture) {
        device->SetTexture(0, wanted);
        boundTexture = wanted;
    }
    boundWidth = wanted ? textureWidth[index] : 1.0f;
    boundHeight = wanted ? textureHeight[index] : 1.0f;
    if (cachedFilter != filter) {
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, uint32_t(filter));
        device->SetSamplerState(0, D3DSAMP_MINFILTER, uint32_t(filter));
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, uint32_t(filter));
        cachedFilter = filter;
    }
    if (cachedAddressMode != addressMode) {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, uint32_t(addressMode));
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, uint32_t(addressMode));
        cachedAddressMode = addressMode;
    }
    setBlending(device, blended, sourceBlend, destBlend);
}

void KGraphicD3D9::resetWorld() {
    if (!worldChanged) return;
    const D3DMATRIX identity;
    device->SetTransform(D3DTS_WORLD, &identity);
    worldChanged = false;
}

// [SECTION] Untextured primitives

void KGraphicD3D9::drawUntextured(int32_t type, uint32_t primitives, const float *xy, int32_t count,
                                  const uint32_t *colours, int32_t source, int32_t destination) {
    if (!canDraw()) return;
    applyUntexturedState(source, destination);
    resetWorld();
    PlainVertex vertices[4];
    for (int32_t i = 0; i < count; ++i)
        vertices[i] = {xy[2 * i], -xy[2 * i + 1], 0.0f, colours[i], 0.0f, 0.0f};
    device->SetFVF(kPlainFormat);
    device->DrawPrimitiveUP(D3DPRIMITIVETYPE(type), primitives, vertices, sizeof(PlainVertex));
}

void KGraphicD3D9::drawShape(Shape shape, const float *xy, int32_t count, float r, float g, float b,
                             float a) {
    const uint32_t colour = packColour(r, g, b, a);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    switch (shape) {
    case Shape::Point:
        drawUntextured(D3DPT_POINTLIST, 1, xy, count, colours, sourceBlend, destBlend);
        break;
    case Shape::Line:
        drawUntextured(D3DPT_LINELIST, 1, xy, count, colours, sourceBlend, destBlend);
        break;
    case Shape::Strip:
        drawUntextured(D3DPT_TRIANGLESTRIP, 2, xy, count, colours, sourceBlend, destBlend);
        break;
    }
}

void KGraphicD3D9::drawGradientQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                    float y4, float r1, float g1, float b1, float a1, float r2, float g2,
                                    float b2, float a2, float r3, float g3, float b3, float a3, float r4,
                                    float g4, float b4, float a4) {
    const float xy[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
    const uint32_t colours[4] = {packColour(r1, g1, b1, a1), packColour(r2, g2, b2, a2),
                                 packColour(r4, g4, b4, a4), packColour(r3, g3, b3, a3)};
    drawUntextured(D3DPT_TRIANGLESTRIP, 2, xy, 4, colours, sourceBlend, destBlend);
}

void KGraphicD3D9::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!(a > 0.0f)) return;
    const float xy[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
    const uint32_t colour = packColour(r, g, b, a);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    drawUntextured(D3DPT_TRIANGLESTRIP, 2, xy, 4, colours, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

// [SECTION] Picture quads

void KGraphicD3D9::drawPictureQuad(float sx1, float sy1, float sx2, float sy2, float X, float Y, bool flipX,
                                   bool flipY, float alphaScale) {
    drawPictureEdges(sx1, sy1, sx2, sy2, X, Y, X + (sx2 - sx1), Y - (sy2 - sy1), flipX, flipY, alphaScale);
}

void KGraphicD3D9::drawPictureEdges(float sx1, float sy1, float sx2, float sy2, float left, float top,
                                    float right, float bottom, bool flipX, bool flipY, float alphaScale) {
    if (!boundTexture) return;
    const float uL = (canvasOffsetX + sx1) / boundWidth, vT = (canvasOffsetY + sy1) / boundHeight;
    const float uR = (canvasOffsetX + sx2) / boundWidth, vB = (canvasOffsetY + sy2) / boundHeight;
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    const uint32_t colour =
        packColour(blendColor[0], blendColor[1], blendColor[2], blendColor[3] * alphaScale);
    const PlainVertex strip[4] = {
        {left, top, 0.0f, colour, uL, vT},
        {right, top, 0.0f, colour, uR, vT},
        {left, bottom, 0.0f, colour, uL, vB},
        {right, bottom, 0.0f, colour, uR, vB},
    };
    device->SetFVF(kPlainFormat);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(PlainVertex));
}

// Scale, then rotation about z, then the translation that puts the pivot
// (at the local origin) on (x, y) in device space.
static void setWorld(Device *device, float scale, float angle, float x, float y) {
    KMatrix4x4 world, step;
    KMatrix4x4::makeScale(&world, scale, scale, 1.0f);
    KMatrix4x4::makeRotationZ(&step, angle * kPiFloat / 180.0f);
    KMatrix4x4::concatenate(&world, &world, &step);
    KMatrix4x4::makeTranslation(&step, x, y, 0.0f);
    KMatrix4x4::concatenate(&world, &world, &step);
    const D3DMATRIX deviceWorld = toDeviceMatrix(world);
    device->SetTransform(D3DTS_WORLD, &deviceWorld);
    KGraphicD3D9::worldChanged = true;
}

// [SECTION] Plain and transformed blits

void KGraphicD3D9::drawPlain(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                             bool flipY, bool blended) {
    if (!canDraw()) return;
    applyBlitState(0, blended);
    resetWorld();
    drawPictureQuad(sx1, sy1, sx2, sy2, dx + halfPixelX, halfPixelY - dy, flipX, flipY, 1.0f);
}

void KGraphicD3D9::drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                   float angle, float scale, float alphaScale, bool blended, bool flipX,
                                   bool flipY, float cx, float cy) {
    if (!(scale > 0.0f) || !canDraw()) return;
    const float px = (sx2 - sx1) * 0.5f + cx, py = (sy2 - sy1) * 0.5f + cy;
    applyBlitState(0, blended);
    setWorld(device, scale, angle, dx + px + halfPixelX, halfPixelY - (dy + py));
    drawPictureQuad(sx1, sy1, sx2, sy2, -px, py, flipX, flipY, alphaScale);
}

void KGraphicD3D9::blitStretch(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                               float dy2, float alphaScale, float angle, bool flipX, bool flipY, float cx,
                               float cy) {
    if (!canDraw()) return;
    const float w = dx2 - dx1, h = dy2 - dy1;
    const float px = w * 0.5f + cx, py = h * 0.5f + cy;
    applyBlitState(0, true);
    setWorld(device, 1.0f, angle, dx1 + px + halfPixelX, halfPixelY - (dy1 + py));
    drawPictureEdges(sx1, sy1, sx2, sy2, -px, py, w - px, py - h, flipX, flipY, alphaScale);
}

// [SECTION] Spliced blits

void KGraphicD3D9::drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                               float scale, float alphaScale, bool blended, bool flipX, bool flipY, float cx,
                               float cy) {
    if (spliceCount <= 0 || !(scale > 0.0f) || !canDraw()) return;
    const float px = (sx2 - sx1) * 0.5f + cx, py = (sy2 - sy1) * 0.5f + cy;
    setWorld(device, scale, angle, dx + px + halfPixelX, halfPixelY - (dy + py));

    float baseX = -2.0f * px, baseY = -2.0f * py;
    if (sx1 < 0.0f) {
        baseX -= sx1;
        sx1 = 0.0f;
    }
    if (sy1 < 0.0f) {
        baseY -= sy1;
        sy1 = 0.0f;
    }
    // The texel row down to which each record has been drawn: every row of
    // a record is drawn once, so blended pieces never overlap.
    float covered[kMaxTextures] = {};
    const int32_t count = spliceCount < kMaxTextures ? spliceCount : kMaxTextures;

    float y = sy1;
    while (y < sy2) {
        float step = (sy2 - sy1) + 1.0f;
        float x = sx1;
        while (x < sx2) {
            bool found = false;
            const float rowStart = x;
            for (int32_t i = 0; i < count; ++i) {
                const KTextureSplice &r = splices[i];
                if (!(r.srcX0 <= x && x < r.srcX1 && r.srcY0 <= y && y < r.srcY1)) continue;
                const float tu = x - r.srcX0 + r.texX, tv = y - r.srcY0 + r.texY;
                const float w = (sx2 < r.srcX1 ? sx2 : r.srcX1) - x;
                const float h = (sy2 < r.srcY1 ? sy2 : r.srcY1) - y;
                float offX = x - sx1, offY = y - sy1;
                if (flipX) offX = (sx2 - sx1) - offX - w;
                if (flipY) offY = (sy2 - sy1) - offY - h;
                if (covered[i] < tv + h) {
                    const float skip = covered[i] > tv ? covered[i] - tv : 0.0f;
                    if (w > 0.0f) {
                        found = true;
                        applyBlitState(r.texture, blended);
                        drawPictureQuad(tu, tv + skip, tu + w, tv + h, offX + baseX + px,
                                        -(skip + offY + baseY + py), flipX, flipY, alphaScale);
                    }
                    covered[i] = tv + h;
                }
                if (w > 0.0f) found = true;
                x += w;
                if (h < step) step = h;
            }
            // No record holds the point, or the walk made no headway.
            if (!found || !(x > rowStart)) x = sx2;
        }
        if (!(step > 0.0f)) break;
        const float nextY = y + step;
        if (!(nextY > y)) break;
        y = nextY;
    }
}

// [SECTION] Polygon and masked blits

void KGraphicD3D9::drawPolygon(const float *s, const float *d) {
    if (!canDraw()) return;
    if (spliceCount) {
        drawPolygonSpliced(s, d);
        return;
    }
    applyBlitState(0, true);
    resetWorld();
    if (!boundTexture) return;
    const uint32_t colour = packColour(blendColor[0], blendColor[1], blendColor[2], blendColor[3]);
    static const int32_t order[4] = {0, 1, 3, 2};
    PlainVertex strip[4];
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t c = order[i];
        strip[i] = {d[2 * c] + halfPixelX,
                    halfPixelY - d[2 * c + 1],
                    0.0f,
                    colour,
                    (canvasOffsetX + s[2 * c]) / boundWidth,
                    (canvasOffsetY + s[2 * c + 1]) / boundHeight};
    }
    device->SetFVF(kPlainFormat);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(PlainVertex));
}

void KGraphicD3D9::drawPolygonSpliced(const float *s, const float *d) {
    KTextureSplice pieces[KTextureSplicer::kMaxSplices];
    const int32_t pieceCount = KTextureSplicer::buildDrawPieces(spliceCount, splices, width, height, pieces);
    const uint32_t colour = packColour(blendColor[0], blendColor[1], blendColor[2], blendColor[3]);
    constexpr int32_t kRoom = KTextureSplicer::kMaxQuadCorners;
    float corners[kRoom * 2], points[kRoom * 2];

    for (int32_t p = 0; p < pieceCount; ++p) {
        const KTextureSplice &piece = pieces[p];
        const int32_t used = KTextureSplicer::clipQuadToPiece(s, d, piece, corners, points);
        if (used == 0) continue;
        applyBlitState(piece.texture, true);
        resetWorld();
        if (!boundTexture) continue;
        PlainVertex vertices[kRoom];
        for (int32_t k = 0; k < used; ++k)
            vertices[k] = {points[2 * k] + halfPixelX,
                           halfPixelY - points[2 * k + 1],
                           0.0f,
                           colour,
                           (corners[2 * k] - piece.srcX0 + piece.texX + canvasOffsetX) / boundWidth,
                           (corners[2 * k + 1] - piece.srcY0 + piece.texY + canvasOffsetY) / boundHeight};
        device->SetFVF(kPlainFormat);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(used / 3), vertices, sizeof(PlainVertex));
    }
}

void KGraphicD3D9::blitWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic *maskGraphic, float mx1,
                                float my1, float mx2, float my2, float dx1, float dy1, float dx2, float dy2,
                                bool flipX, bool flipY) {
    KGraphicD3D9 *mask = dynamic_cast<KGraphicD3D9 *>(maskGraphic);
    if (!mask || !canDraw()) return;
    applyBlitState(0, true);
    resetWorld();
    if (!boundTexture) return;
    device->SetTexture(1, mask->texture[0]);
    device->SetSamplerState(1, D3DSAMP_MAGFILTER, uint32_t(mask->filter));
    device->SetSamplerState(1, D3DSAMP_MINFILTER, uint32_t(mask->filter));
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, uint32_t(mask->addressMode));
    device->SetSamplerState(1, D3DSAMP_ADDRESSV, uint32_t(mask->addressMode));
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);

    float left = dx1 + halfPixelX, right = dx2 + halfPixelX, top = halfPixelY - dy1, bottom = halfPixelY - dy2;
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    const float maskWidth = mask->textureWidth[0] > 0.0f ? mask->textureWidth[0] : 1.0f;
    const float maskHeight = mask->textureHeight[0] > 0.0f ? mask->textureHeight[0] : 1.0f;
    const float uL = (canvasOffsetX + sx1) / boundWidth, vT = (canvasOffsetY + sy1) / boundHeight;
    const float uR = (canvasOffsetX + sx2) / boundWidth, vB = (canvasOffsetY + sy2) / boundHeight;
    const float mL = (mask->canvasOffsetX + mx1) / maskWidth, mT = (mask->canvasOffsetY + my1) / maskHeight;
    const float mR = (mask->canvasOffsetX + mx2) / maskWidth, mB = (mask->canvasOffsetY + my2) / maskHeight;
    const uint32_t colour = packColour(blendColor[0], blendColor[1], blendColor[2], blendColor[3]);
    const TwoTextureVertex strip[4] = {
        {left, top, 0.0f, colour, uL, vT, mL, mT},
        {right, top, 0.0f, colour, uR, vT, mR, mT},
        {left, bottom, 0.0f, colour, uL, vB, mL, mB},
        {right, bottom, 0.0f, colour, uR, vB, mR, mB},
    };
    device->SetFVF(kTwoTextureFormat);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(TwoTextureVertex));

    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}
