// KBatchGL: allocation, the graphic, the additions, the flush and the
// static buffer.
#include "engine/platform/rendering/KBatchGL.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGLEntryPoints.h"
#include "engine/platform/rendering/KGraphicGL.h"

namespace {

constexpr int32_t kStaticFloats = 8;
constexpr size_t kStaticStride = kStaticFloats * sizeof(float);
// The largest vertex count an array may hold: 64 Mi vertices, 2 GiB of
// static vertices.
constexpr int32_t kMaxVertices = 64 * 1024 * 1024;

std::unique_ptr<float[]> makeArray(int32_t vertices, int32_t floatsEach) {
    return std::unique_ptr<float[]>(new (std::nothrow) float[size_t(vertices) * size_t(floatsEach)]());
}

// Vertex i's texture coordinates and colour, laid out alike for quads and
// triangles.
void putTexelAndColour(float *texCoords, float *colours, int32_t i, float u, float v, const float *rgba) {
    float *t = &texCoords[size_t(i) * 2];
    t[0] = u;
    t[1] = v;
    float *c = &colours[size_t(i) * 4];
    for (int32_t k = 0; k < 4; ++k)
        c[k] = rgba[k];
}

} // namespace

KBatchGL::KBatchGL() {
    batchList.append(this);
}

KBatchGL::~KBatchGL() {
    freeBuffer();
    batchList.remove(this);
}

// [SECTION] Allocation and the graphic

bool KBatchGL::allocateSprites(int32_t count) {
    return allocateVertices(6 * count, 1);
}

bool KBatchGL::allocateVertices(int32_t count, int32_t kind) {
    if (kind < 0 || kind > 2) return false;
    freeBuffer();
    if (count <= 0 || count > kMaxVertices) {
        KMiscTools::logLine("OpenGL: refused a batch of %d vertices, ERROR", count);
        return false;
    }
    capacity = count;
    quadCount = triangleCount = 0;
    if (kind == 2) {
        staticArray = makeArray(count, kStaticFloats);
        if (!staticArray) {
            KMiscTools::logLine("OpenGL: no memory for a batch of %d vertices, ERROR", count);
            capacity = 0;
            return false;
        }
        if (KGraphicGL::hasContext() && kgl.GenBuffers) {
            GLuint name = 0;
            kgl.GenBuffers(1, &name);
            if (name) bufferName = int32_t(name);
        }
        return true;
    }
    positions = makeArray(count, 4);
    texCoords = makeArray(count, 2);
    colours = makeArray(count, 4);
    if (!positions || !texCoords || !colours) {
        KMiscTools::logLine("OpenGL: no memory for a batch of %d vertices, ERROR", count);
        freeBuffer();
        return false;
    }
    return true;
}

void KBatchGL::freeBuffer() {
    // The arrays OpenGL still points at go, so the single draws take them back.
    if (KGraphicGL::colourArrayOwner == this) {
        if (KGraphicGL::hasContext())
            KGraphicGL::dropColourArray();
        else
            KGraphicGL::colourArrayOwner = nullptr;
    }
    if (bufferName != -1 && KGraphicGL::hasContext() && kgl.DeleteBuffers) {
        const GLuint name = GLuint(bufferName);
        kgl.DeleteBuffers(1, &name);
    }
    bufferName = -1;
    positions.reset();
    texCoords.reset();
    colours.reset();
    staticArray.reset();
    capacity = 0;
    quadCount = triangleCount = 0;
    open = false;
    filling = false;
}

void KBatchGL::setGraphic(KGraphic *to) {
    KGraphicGL *glGraphic = dynamic_cast<KGraphicGL *>(to);
    if (!glGraphic || !positions) return;
    graphic = glGraphic;
    const bool rectangle = graphic->textureTarget[0] == GL_TEXTURE_RECTANGLE_ARB;
    divisorWidth = rectangle ? 1.0f : graphic->textureWidth[0];
    divisorHeight = rectangle ? 1.0f : graphic->textureHeight[0];
    quadCount = triangleCount = 0;
    open = true;
}

void KBatchGL::flush() {
    if (!open || (quadCount <= 0 && triangleCount <= 0)) return;
    if (KGraphicGL::hasContext() && graphic) {
        // The graphic's state first: it gives back any other batch's arrays.
        if (!graphic->applyBlendedState(0, 1.0f)) graphic->applyBlend();
        if (KGraphicGL::colourArrayOwner != this) {
            kgl.EnableClientState(GL_COLOR_ARRAY);
            kgl.TexCoordPointer(2, GL_FLOAT, 0, texCoords.get());
            kgl.ColorPointer(4, GL_FLOAT, 0, colours.get());
            KGraphicGL::colourArrayOwner = this;
        }
        // Drawing from the colour array leaves the current colour undefined.
        KGraphicGL::colourSet = true;
        if (quadCount > 0) {
            kgl.VertexPointer(2, GL_FLOAT, 0, positions.get());
            kgl.DrawArrays(GL_QUADS, 0, quadCount);
        }
        if (triangleCount > 0) {
            kgl.VertexPointer(4, GL_FLOAT, 0, positions.get());
            kgl.DrawArrays(GL_TRIANGLES, 0, triangleCount);
        }
    }
    quadCount = triangleCount = 0;
    open = false;
}

bool KBatchGL::makeRoom(bool quad) {
    if (!open) return false;
    auto fits = [&]() {
        return quad ? triangleCount == 0 && quadCount + 4 <= capacity
                    : quadCount == 0 && triangleCount + 3 <= capacity;
    };
    if (fits()) return true;
    flush();
    setGraphic(graphic);
    return open && fits();
}

void KBatchGL::graphicColour(float *rgba) const {
    if (graphic && graphic->blendColorSet) {
        for (int32_t i = 0; i < 4; ++i)
            rgba[i] = graphic->blendColor[i];
        return;
    }
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 1.0f;
}

void KBatchGL::putQuadVertex(int32_t i, float x, float y, float u, float v, const float *rgba) {
    float *p = &positions[size_t(i) * 2];
    p[0] = x;
    p[1] = y;
    putTexelAndColour(texCoords.get(), colours.get(), i, u, v, rgba);
}

void KBatchGL::putTriangleVertex(int32_t i, float x, float y, float z, float w, float u, float v,
                                 const float *rgba) {
    float *p = &positions[size_t(i) * 4];
    p[0] = x;
    p[1] = y;
    p[2] = z;
    p[3] = w;
    putTexelAndColour(texCoords.get(), colours.get(), i, u, v, rgba);
}

// [SECTION] Additions

void KBatchGL::addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g,
                           float b, float a) {
    if (a <= 0.0f || !makeRoom(false)) return;
    const float H = KGraphicGL::drawHeight;
    const float rgba[4] = {r, g, b, a};
    putTriangleVertex(triangleCount++, x1, H - y1, 0.0f, 1.0f, 0.0f, 0.0f, rgba);
    putTriangleVertex(triangleCount++, x2, H - y2, 0.0f, 1.0f, 0.0f, 0.0f, rgba);
    putTriangleVertex(triangleCount++, x3, H - y3, 0.0f, 1.0f, 0.0f, 0.0f, rgba);
}

void KBatchGL::addRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (a <= 0.0f || !makeRoom(true)) return;
    const float H = KGraphicGL::drawHeight;
    const float rgba[4] = {r, g, b, a};
    putQuadVertex(quadCount++, x1, H - y1, 0.0f, 0.0f, rgba);
    putQuadVertex(quadCount++, x2, H - y1, 0.0f, 0.0f, rgba);
    putQuadVertex(quadCount++, x2, H - y2, 0.0f, 0.0f, rgba);
    putQuadVertex(quadCount++, x1, H - y2, 0.0f, 0.0f, rgba);
}

void KBatchGL::addSprite(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                         bool flipY) {
    if (!makeRoom(true)) return;
    const float H = KGraphicGL::drawHeight;
    const float w = sx2 - sx1, h = sy2 - sy1;
    float u1 = sx1 / divisorWidth, u2 = sx2 / divisorWidth, t1 = sy1 / divisorHeight,
          t2 = sy2 / divisorHeight;
    if (flipX) std::swap(u1, u2);
    if (flipY) std::swap(t1, t2);
    float rgba[4];
    graphicColour(rgba);
    putQuadVertex(quadCount++, dx, H - dy, u1, t1, rgba);
    putQuadVertex(quadCount++, dx + w, H - dy, u2, t1, rgba);
    putQuadVertex(quadCount++, dx + w, H - (dy + h), u2, t2, rgba);
    putQuadVertex(quadCount++, dx, H - (dy + h), u1, t2, rgba);
}

void KBatchGL::scaledCorners(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                             float cx, float cy, float *x0, float *y0, float *x1, float *y1) {
    const float w = sx2 - sx1, h = sy2 - sy1;
    const float hw = w * 0.5f + cx, hh = h * 0.5f + cy;
    *x0 = hw + dx - hw * zoom;
    *y0 = hh + dy - hh * zoom;
    *x1 = *x0 + w * zoom;
    *y1 = *y0 + h * zoom;
}

void KBatchGL::addSpriteScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                              float alpha, float cx, float cy) {
    if (!(alpha > 0.0f && zoom > 0.0f) || !makeRoom(true)) return;
    const float H = KGraphicGL::drawHeight;
    float x0, y0, x1, y1;
    scaledCorners(sx1, sy1, sx2, sy2, dx, dy, zoom, cx, cy, &x0, &y0, &x1, &y1);
    const float u1 = sx1 / divisorWidth, u2 = sx2 / divisorWidth, t1 = sy1 / divisorHeight,
                t2 = sy2 / divisorHeight;
    float rgba[4];
    graphicColour(rgba);
    rgba[3] *= alpha;
    putQuadVertex(quadCount++, x0, H - y0, u1, t1, rgba);
    putQuadVertex(quadCount++, x1, H - y0, u2, t1, rgba);
    putQuadVertex(quadCount++, x1, H - y1, u2, t2, rgba);
    putQuadVertex(quadCount++, x0, H - y1, u1, t2, rgba);
}

void KBatchGL::addSpriteRotateScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                    float angle, float zoom, float alpha, bool flipX, bool flipY, float cx,
                                    float cy) {
    if (!(alpha > 0.0f && zoom > 0.0f) || !makeRoom(true)) return;
    const float H = KGraphicGL::drawHeight;
    float x0, y0, x1, y1;
    scaledCorners(sx1, sy1, sx2, sy2, dx, dy, zoom, cx, cy, &x0, &y0, &x1, &y1);
    const float Y0 = H - y0, Y1 = H - y1;
    float xs[4] = {x0, x1, x1, x0};
    float ys[4] = {Y0, Y0, Y1, Y1};
    if (angle != 0.0f) {
        const float radians = angle * 3.1415927410125732f / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        const float px = (x1 - x0) * 0.5f + zoom * cx + x0;
        const float py = 0.5f * (Y1 - Y0) - zoom * cy + Y0;
        for (int32_t i = 0; i < 4; ++i) {
            const float x = xs[i] - px, y = ys[i] - py;
            xs[i] = x * c - y * s + px;
            ys[i] = x * s + y * c + py;
        }
    }
    float u1 = sx1 / divisorWidth, u2 = sx2 / divisorWidth, t1 = sy1 / divisorHeight,
          t2 = sy2 / divisorHeight;
    if (flipX) std::swap(u1, u2);
    if (flipY) std::swap(t1, t2);
    const float us[4] = {u1, u2, u2, u1}, ts[4] = {t1, t1, t2, t2};
    float rgba[4];
    graphicColour(rgba);
    rgba[3] *= alpha;
    for (int32_t i = 0; i < 4; ++i)
        putQuadVertex(quadCount++, xs[i], ys[i], us[i], ts[i], rgba);
}

void KBatchGL::addQuadColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                             float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                             float dx4, float dy4, float r1, float g1, float b1, float a1, float r2, float g2,
                             float b2, float a2, float r3, float g3, float b3, float a3, float r4, float g4,
                             float b4, float a4) {
    if (!makeRoom(true)) return;
    const float H = KGraphicGL::drawHeight;
    const float s[8] = {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4};
    const float d[8] = {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4};
    float c[16] = {r1, g1, b1, a1, r2, g2, b2, a2, r3, g3, b3, a3, r4, g4, b4, a4};
    if (graphic && graphic->blendColorSet)
        for (int32_t i = 0; i < 16; ++i)
            c[i] *= graphic->blendColor[i % 4];
    for (int32_t i = 0; i < 4; ++i)
        putQuadVertex(quadCount++, d[2 * i], H - d[2 * i + 1], s[2 * i] / divisorWidth,
                      s[2 * i + 1] / divisorHeight, &c[4 * i]);
}

void KBatchGL::addTriangle3DColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                   float y1, float z1, float w1, float r1, float g1, float b1, float x2,
                                   float y2, float z2, float w2, float r2, float g2, float b2, float x3,
                                   float y3, float z3, float w3, float r3, float g3, float b3) {
    if (!makeRoom(false)) return;
    const float H = KGraphicGL::drawHeight;
    const float s[6] = {sx1, sy1, sx2, sy2, sx3, sy3};
    const float p[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
    const float c[9] = {r1, g1, b1, r2, g2, b2, r3, g3, b3};
    float base[4];
    graphicColour(base);
    for (int32_t i = 0; i < 3; ++i) {
        const float q = std::fabs(p[4 * i + 3]);
        // Without a blend colour the graphic's colour is white.
        const float rgba[4] = {c[3 * i] * base[0], c[3 * i + 1] * base[1], c[3 * i + 2] * base[2], base[3]};
        putTriangleVertex(triangleCount++, p[4 * i] * q, (H - p[4 * i + 1]) * q, (1.0f - p[4 * i + 2]) * q, q,
                          s[2 * i] / divisorWidth, s[2 * i + 1] / divisorHeight, rgba);
    }
}

// [SECTION] The static buffer

void KBatchGL::beginBatch() {
    if (staticArray) filling = true;
}

void KBatchGL::setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz,
                               float u, float v) {
    if (!filling || !staticArray || index < 0 || index >= capacity) return;
    float *at = &staticArray[size_t(index) * kStaticFloats];
    const float values[kStaticFloats] = {x, y, z, nx, ny, nz, u, v};
    for (int32_t i = 0; i < kStaticFloats; ++i)
        at[i] = values[i];
}

void KBatchGL::endBatch() {
    if (filling && bufferName != -1 && KGraphicGL::hasContext() && kgl.BindBuffer && kgl.BufferData) {
        kgl.BindBuffer(GL_ARRAY_BUFFER_ARB, GLuint(bufferName));
        kgl.BufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(size_t(capacity) * kStaticStride),
                       staticArray.get(), GL_STATIC_DRAW_ARB);
        kgl.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    }
    filling = false;
}

void KBatchGL::drawStatic(int32_t first, int32_t count, KGraphic *with) {
    KGraphicGL *glGraphic = dynamic_cast<KGraphicGL *>(with);
    if (!staticArray || !glGraphic || !KGraphicGL::hasContext()) return;
    // Only vertices the buffer holds are drawn.
    if (first < 0 || count <= 0 || first > capacity - count) return;
    // The graphic's state first: it gives back any other batch's arrays.
    if (!glGraphic->applyBlendedState(0, 1.0f)) glGraphic->applyBlend();
    const bool buffered = bufferName != -1 && kgl.BindBuffer;
    // With a buffer object the pointers are offsets into it.
    auto at = [&](size_t offset) -> const void * {
        if (buffered) return reinterpret_cast<const void *>(uintptr_t(offset));
        return reinterpret_cast<const char *>(staticArray.get()) + offset;
    };
    if (buffered) kgl.BindBuffer(GL_ARRAY_BUFFER_ARB, GLuint(bufferName));
    KGraphicGL::colourArrayOwner = this;
    kgl.VertexPointer(3, GL_FLOAT, GLsizei(kStaticStride), at(0));
    kgl.EnableClientState(GL_NORMAL_ARRAY);
    kgl.NormalPointer(GL_FLOAT, GLsizei(kStaticStride), at(3 * sizeof(float)));
    kgl.DisableClientState(GL_COLOR_ARRAY);
    kgl.TexCoordPointer(2, GL_FLOAT, GLsizei(kStaticStride), at(6 * sizeof(float)));
    KGraphicGL::colourSet = true;
    kgl.DrawArrays(GL_TRIANGLES, first, count);
    kgl.DisableClientState(GL_NORMAL_ARRAY);
    kgl.EnableClientState(GL_COLOR_ARRAY);
    if (buffered) kgl.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
}
