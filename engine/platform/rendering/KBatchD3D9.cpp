#include "engine/platform/rendering/KBatchD3D9.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"

using namespace d3d9sw;

KWindowD3D9 *KBatchD3D9::window = nullptr;
Device *KBatchD3D9::device = nullptr;

namespace {

struct KindLayout {
    const char *name;
    uint32_t size;
    uint32_t fvf;
    uint32_t usage;
};

constexpr KindLayout kLayouts[3] = {
    {"DYNTL", 28, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY},
    {"DYNL", 24, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY},
    {"STAT3D", 32, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, D3DUSAGE_WRITEONLY},
};

static_assert(sizeof(KBatchD3D9::ScreenVertex) == 28);
static_assert(sizeof(KBatchD3D9::WorldVertex) == 24);
static_assert(sizeof(KBatchD3D9::StaticVertex) == 32);

void unlockAndRelease(KBatchD3D9 *batch) {
    if (!batch->vertexBuffer) return;
    if (batch->lockedVertices || batch->vertexBuffer->isLocked()) batch->vertexBuffer->Unlock();
    batch->lockedVertices = nullptr;
    batch->vertexBuffer->Release();
    batch->vertexBuffer = nullptr;
}

} // namespace

KBatchD3D9::KBatchD3D9() {
    batchList.append(this);
}

KBatchD3D9::~KBatchD3D9() {
    freeBuffer();
    batchList.remove(this);
}

// [SECTION] Allocation

bool KBatchD3D9::allocateSprites(int32_t count) {
    if (count < 0 || count > INT32_MAX / 6) return false;
    return allocateVertices(6 * count, 1);
}

bool KBatchD3D9::allocateVertices(int32_t count, int32_t newKind) {
    freeBuffer();
    if (count < 0) return false;
    switch (newKind) {
    case 0:
        screenVertices.reset(new (std::nothrow) ScreenVertex[size_t(count)]);
        if (!screenVertices) return false;
        break;
    case 1:
        worldVertices.reset(new (std::nothrow) WorldVertex[size_t(count)]);
        if (!worldVertices) return false;
        break;
    case 2:
        break;
    default:
        return false;
    }
    capacity = count;
    kind = newKind;
    start = pending = 0;
    open = false;
    createVertexBuffer(this);
    return true;
}

void KBatchD3D9::freeBuffer() {
    unlockAndRelease(this);
    screenVertices.reset();
    worldVertices.reset();
    // Without its arrays the batch has no room left: a later reset must not
    // make a buffer for vertices that can no longer be written.
    capacity = 0;
    start = pending = 0;
    open = false;
}

bool KBatchD3D9::createVertexBuffer(KBatchD3D9 *batch) {
    if (!batch) return false;
    if (batch->capacity == 0) return true;
    unlockAndRelease(batch);
    if (batch->kind < 0 || batch->kind > 2 || !device) return false;
    const KindLayout &layout = kLayouts[batch->kind];
    const uint64_t length = uint64_t(batch->capacity) * layout.size;
    HRESULT result = D3DERR_OUTOFVIDEOMEMORY;
    if (length <= UINT32_MAX)
        result = device->CreateVertexBuffer(uint32_t(length), layout.usage, layout.fvf, D3DPOOL_DEFAULT,
                                            &batch->vertexBuffer);
    if (FAILED(result)) {
        batch->vertexBuffer = nullptr;
        KMiscTools::logLine("D3D9: CreateVertexBuffer returned 0x%X for %d %s vertices, error",
                            uint32_t(result), batch->capacity, layout.name);
        return false;
    }
    return true;
}

// [SECTION] Window hooks

void KBatchD3D9::attachWindow(KWindowD3D9 *to) {
    window = to;
    device = to ? to->device : nullptr;
}

void KBatchD3D9::releaseAllVertexBuffers() {
    for (KBatchD3D9 *batch = batchList.head; batch; batch = KList<KBatchD3D9>::nextOf(batch)) {
        batch->lost = true;
        unlockAndRelease(batch);
    }
}

void KBatchD3D9::createAllVertexBuffers() {
    for (KBatchD3D9 *batch = batchList.head; batch; batch = KList<KBatchD3D9>::nextOf(batch))
        createVertexBuffer(batch);
}

void KBatchD3D9::endFrame() {
    for (KBatchD3D9 *batch = batchList.head; batch; batch = KList<KBatchD3D9>::nextOf(batch)) {
        batch->start = 0;
        batch->open = false;
    }
}

bool KBatchD3D9::deviceBusy() const {
    return window && window->deviceBusy;
}

// [SECTION] Drawing runs

void KBatchD3D9::setGraphic(KGraphic *picture) {
    KGraphicD3D9 *target = dynamic_cast<KGraphicD3D9 *>(picture);
    if (!target || !vertexBuffer) return;
    graphic = target;
    divisorWidth = target->textureWidth[0] > 0.0f ? target->textureWidth[0] : 1.0f;
    divisorHeight = target->textureHeight[0] > 0.0f ? target->textureHeight[0] : 1.0f;
    pending = 0;
    open = true;
}

void KBatchD3D9::flush() {
    if (!open || pending <= 0) return;
    if (graphic && KGraphicD3D9::device) {
        KGraphicD3D9::resetWorld();
        graphic->applyBlitState(0, true);
    }
    if (vertexBuffer && device && !deviceBusy() && (kind == 0 || kind == 1)) {
        void *bytes = nullptr;
        const uint32_t flags = start == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
        if (SUCCEEDED(vertexBuffer->Lock(0, 0, &bytes, flags)) && bytes) {
            const KindLayout &layout = kLayouts[kind];
            const void *source = kind == 0 ? static_cast<const void *>(screenVertices.get() + start)
                                           : static_cast<const void *>(worldVertices.get() + start);
            std::memcpy(static_cast<uint8_t *>(bytes) + size_t(start) * layout.size, source,
                        size_t(pending) * layout.size);
            vertexBuffer->Unlock();
            if (!deviceBusy()) {
                device->SetFVF(layout.fvf);
                device->SetStreamSource(0, vertexBuffer, 0, layout.size);
                device->DrawPrimitive(D3DPT_TRIANGLELIST, uint32_t(start), uint32_t(pending / 3));
            }
            start = (start + pending) % capacity;
            pending = 0;
        }
    }
    open = false;
}

bool KBatchD3D9::makeRoom(int32_t n) {
    if (!open || n > capacity) return false;
    if ((kind == 0 && !screenVertices) || (kind == 1 && !worldVertices) || (kind != 0 && kind != 1))
        return false;
    if (int64_t(start) + pending + n > capacity) {
        KGraphicD3D9 *same = graphic;
        flush();
        start = 0;
        setGraphic(same);
    }
    // A flush that could not take the run, or a batch that lost its buffer,
    // leaves no room.
    return open && int64_t(start) + pending + n <= capacity;
}

void KBatchD3D9::put(float x, float y, uint32_t colour, float u, float v) {
    const int32_t at = start + pending++;
    if (kind == 1) {
        worldVertices[size_t(at)] = {x, -y, 0.0f, colour, u, v};
        return;
    }
    if (window && window->aspectCorrected && !window->renderingToTarget) {
        x = float(window->offsetX) + window->aspectScale * x;
        y = float(window->offsetY) + window->aspectScale * y;
    }
    screenVertices[size_t(at)] = {x, y, 0.0f, 1.0f, colour, u, v};
}

void KBatchD3D9::putQuad(const float *c, uint32_t colour) {
    static const int32_t order[6] = {0, 1, 2, 1, 3, 2};
    for (int32_t i : order)
        put(c[4 * i], c[4 * i + 1], colour, c[4 * i + 2], c[4 * i + 3]);
}

uint32_t KBatchD3D9::blendColour(float alphaScale) const {
    const float *c = graphic->blendColor;
    return KGraphicD3D9::packColour(c[0], c[1], c[2], c[3] * alphaScale);
}

// [SECTION] Additions

void KBatchD3D9::addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g,
                             float b, float a) {
    if (!(a > 0.0f) || !makeRoom(3)) return;
    const uint32_t colour = KGraphicD3D9::packColour(r, g, b, a);
    put(x1 - 0.5f, y1 - 0.5f, colour, 0.0f, 0.0f);
    put(x2 - 0.5f, y2 - 0.5f, colour, 0.0f, 0.0f);
    put(x3 - 0.5f, y3 - 0.5f, colour, 0.0f, 0.0f);
}

void KBatchD3D9::addRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!(a > 0.0f) || !makeRoom(6)) return;
    const float l = x1 - 0.5f, t = y1 - 0.5f, rt = x2 - 0.5f, bm = y2 - 0.5f;
    const float corners[16] = {l, t, 0, 0, rt, t, 0, 0, l, bm, 0, 0, rt, bm, 0, 0};
    putQuad(corners, KGraphicD3D9::packColour(r, g, b, a));
}

void KBatchD3D9::addSprite(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                           bool flipY) {
    if (!makeRoom(6)) return;
    float uL = sx1 / divisorWidth, uR = sx2 / divisorWidth;
    float vT = sy1 / divisorHeight, vB = sy2 / divisorHeight;
    if (flipX) std::swap(uL, uR);
    if (flipY) std::swap(vT, vB);
    const float l = dx - 0.5f, t = dy - 0.5f, r = l + (sx2 - sx1), b = t + (sy2 - sy1);
    const float corners[16] = {l, t, uL, vT, r, t, uR, vT, l, b, uL, vB, r, b, uR, vB};
    putQuad(corners, blendColour(1.0f));
}

void KBatchD3D9::addSpriteScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                float alpha, float cx, float cy) {
    if (!(alpha > 0.0f) || !(zoom > 0.0f) || !makeRoom(6)) return;
    const float w = sx2 - sx1, h = sy2 - sy1;
    const float hw = w * 0.5f + cx, hh = h * 0.5f + cy;
    const float x0 = hw + (dx - 0.5f) - hw * zoom, y0 = hh + (dy - 0.5f) - hh * zoom;
    const float x1 = x0 + w * zoom, y1 = y0 + h * zoom;
    const float uL = sx1 / divisorWidth, uR = sx2 / divisorWidth;
    const float vT = sy1 / divisorHeight, vB = sy2 / divisorHeight;
    const float corners[16] = {x0, y0, uL, vT, x1, y0, uR, vT, x0, y1, uL, vB, x1, y1, uR, vB};
    putQuad(corners, blendColour(alpha));
}

void KBatchD3D9::addSpriteRotateScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                      float angle, float zoom, float alpha, bool flipX, bool flipY, float cx,
                                      float cy) {
    if (!(alpha > 0.0f) || !(zoom > 0.0f) || !makeRoom(6)) return;
    const float w = sx2 - sx1, h = sy2 - sy1;
    const float hw = w * 0.5f + cx, hh = h * 0.5f + cy;
    const float x0 = hw + (dx - 0.5f) - hw * zoom, y0 = hh + (dy - 0.5f) - hh * zoom;
    const float x1 = x0 + w * zoom, y1 = y0 + h * zoom;
    float uL = sx1 / divisorWidth, uR = sx2 / divisorWidth;
    float vT = sy1 / divisorHeight, vB = sy2 / divisorHeight;
    if (flipX) std::swap(uL, uR);
    if (flipY) std::swap(vT, vB);
    float corners[16] = {x0, y0, uL, vT, x1, y0, uR, vT, x0, y1, uL, vB, x1, y1, uR, vB};
    if (angle != 0.0f) {
        // Turned in the y-up space, which makes a positive angle turn
        // counter-clockwise on screen.
        const float theta = angle * kPiFloat / 180.0f;
        const float c = std::cos(theta), s = std::sin(theta);
        const float px = x0 + zoom * hw, pY = -(y0 + zoom * hh);
        for (int32_t i = 0; i < 4; ++i) {
            const float x = corners[4 * i], Y = -corners[4 * i + 1];
            const float turnedX = (x - px) * c - (Y - pY) * s + px;
            const float turnedY = (Y - pY) * c + (x - px) * s + pY;
            corners[4 * i] = turnedX;
            corners[4 * i + 1] = -turnedY;
        }
    }
    putQuad(corners, blendColour(alpha));
}

void KBatchD3D9::addQuadColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                               float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                               float dx4, float dy4, float r1, float g1, float b1, float a1, float r2,
                               float g2, float b2, float a2, float r3, float g3, float b3, float a3, float r4,
                               float g4, float b4, float a4) {
    if (!makeRoom(6)) return;
    const float s[8] = {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4};
    const float d[8] = {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4};
    const float tint[16] = {r1, g1, b1, a1, r2, g2, b2, a2, r3, g3, b3, a3, r4, g4, b4, a4};
    const float *blend = graphic->blendColor;
    static const int32_t order[6] = {0, 1, 3, 1, 2, 3};
    for (int32_t i : order) {
        const float *t = &tint[4 * i];
        const uint32_t colour =
            KGraphicD3D9::packColour(t[0] * blend[0], t[1] * blend[1], t[2] * blend[2], t[3] * blend[3]);
        put(d[2 * i] - 0.5f, d[2 * i + 1] - 0.5f, colour, s[2 * i] / divisorWidth,
            s[2 * i + 1] / divisorHeight);
    }
}

void KBatchD3D9::putTriangle3D(const float *s, const float *xyzw, const uint32_t *colours) {
    for (int32_t i = 0; i < 3; ++i) {
        float x = xyzw[4 * i] - 0.5f, y = xyzw[4 * i + 1] - 0.5f;
        if (window && window->aspectCorrected && !window->renderingToTarget) {
            x = float(window->offsetX) + window->aspectScale * x;
            y = float(window->offsetY) + window->aspectScale * y;
        }
        screenVertices[size_t(start + pending++)] = {x,
                                                     y,
                                                     xyzw[4 * i + 2],
                                                     std::fabs(1.0f / xyzw[4 * i + 3]),
                                                     colours[i],
                                                     s[2 * i] / divisorWidth,
                                                     s[2 * i + 1] / divisorHeight};
    }
}

void KBatchD3D9::addTriangle3DColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                     float x1, float y1, float z1, float w1, float r1, float g1, float b1,
                                     float x2, float y2, float z2, float w2, float r2, float g2, float b2,
                                     float x3, float y3, float z3, float w3, float r3, float g3, float b3) {
    if (kind != 0 || !makeRoom(3)) return;
    const float s[6] = {sx1, sy1, sx2, sy2, sx3, sy3};
    const float xyzw[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
    const float *c = graphic->blendColor;
    const float rgb[9] = {r1, g1, b1, r2, g2, b2, r3, g3, b3};
    uint32_t colours[3];
    for (int32_t i = 0; i < 3; ++i)
        colours[i] =
            KGraphicD3D9::packColour(rgb[3 * i] * c[0], rgb[3 * i + 1] * c[1], rgb[3 * i + 2] * c[2], c[3]);
    putTriangle3D(s, xyzw, colours);
}

// [SECTION] Static buffer

void KBatchD3D9::beginBatch() {
    if (kind != 2 || !vertexBuffer || lockedVertices) return;
    void *bytes = nullptr;
    if (SUCCEEDED(vertexBuffer->Lock(0, 0, &bytes, 0))) lockedVertices = static_cast<StaticVertex *>(bytes);
}

void KBatchD3D9::setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz,
                                 float u, float v) {
    if (!lockedVertices || index < 0 || index >= capacity) return;
    // Each triangle's vertices are stored the other way round, which turns
    // its winding. The last triangle of a capacity that is not a multiple of
    // 3 is partial: a position past the buffer is skipped.
    const int32_t position = 3 * (index / 3) + 2 - index % 3;
    if (position >= capacity) return;
    lockedVertices[position] = {x, y, z, nx, ny, nz, u, v};
}

void KBatchD3D9::endBatch() {
    if (!lockedVertices) return;
    if (vertexBuffer) vertexBuffer->Unlock();
    lockedVertices = nullptr;
}

void KBatchD3D9::drawStatic(int32_t first, int32_t count, KGraphic *picture) {
    KGraphicD3D9 *source = dynamic_cast<KGraphicD3D9 *>(picture);
    if (first < 0) first = 0;
    if (first >= capacity) return;
    if (count > capacity - first) count = capacity - first;
    if (deviceBusy() || lockedVertices || count <= 0) return;
    if (kind != 2 || !vertexBuffer || !device || !source || !KGraphicD3D9::device || count / 3 == 0) return;
    source->applyBlitState(0, true);
    device->SetFVF(kLayouts[2].fvf);
    device->SetStreamSource(0, vertexBuffer, 0, kLayouts[2].size);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, uint32_t(first), uint32_t(count / 3));
}
