// The Direct3D 9 sprite batch: allocation, the ring of the vertex buffer, the
// vertices of each addition, the static buffer, device loss, and pixels drawn
// the same as the graphic's own blits.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KBatchD3D9.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/support/D3D9TestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace d3d9sw;

constexpr uint32_t kBackground = 0xFF102030;

// A picture like a glyph page: white with an alpha that varies per pixel.
std::vector<uint32_t> glyphLike(int32_t w, int32_t h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                KImage::packPixel(255, uint8_t(200 + x % 50), 255, uint8_t((x * 37 + y * 91) & 0xFF));
    }
    return pixels;
}

class BatchTest : public testsupport::D3D9WindowTest {
protected:
    void open(int32_t w = 64, int32_t h = 48) {
        ASSERT_TRUE(openWindow(w, h, "batch"));
        clear();
    }

    void clear() { clearTo(kBackground); }

    std::vector<uint32_t> readBack() { return testsupport::backBufferPixels(*window->device); }
};

void expectNear(const KBatchD3D9::WorldVertex &v, float x, float y, float u, float vv) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.u, u, 1e-6f);
    EXPECT_NEAR(v.v, vv, 1e-6f);
}

// [SECTION] Allocation and the batch list

TEST_F(BatchTest, AllocationsSizeTheBufferByKindAndRefuseAnUnknownKind) {
    open();
    const int32_t listed = KBatchD3D9::batchList.count;
    auto batch = std::make_unique<KBatchD3D9>();
    EXPECT_EQ(KBatchD3D9::batchList.count, listed + 1);
    EXPECT_EQ(batch->kind, -1);

    ASSERT_TRUE(batch->allocateSprites(100));
    EXPECT_EQ(batch->kind, 1);
    EXPECT_EQ(batch->capacity, 600);
    D3DVERTEXBUFFER_DESC desc;
    ASSERT_NE(batch->vertexBuffer, nullptr);
    batch->vertexBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 600u * 24u);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Usage, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    EXPECT_EQ(desc.FVF, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);

    ASSERT_TRUE(batch->allocateVertices(9, 0));
    batch->vertexBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 9u * 28u);
    EXPECT_EQ(desc.FVF, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);

    ASSERT_TRUE(batch->allocateVertices(300, 2));
    batch->vertexBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 300u * 32u);
    EXPECT_EQ(desc.Usage, D3DUSAGE_WRITEONLY);
    EXPECT_EQ(desc.FVF, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);

    EXPECT_FALSE(batch->allocateVertices(10, 3));
    EXPECT_EQ(batch->vertexBuffer, nullptr);

    batch.reset();
    EXPECT_EQ(KBatchD3D9::batchList.count, listed);
}

TEST_F(BatchTest, ABufferTheDeviceCannotMakeIsLoggedAndTheBatchStaysClosed) {
    open();
    imagetest::LogCapture log;
    window->device->setVideoMemory(0);
    KBatchD3D9 batch;
    EXPECT_TRUE(batch.allocateSprites(10));
    EXPECT_EQ(batch.vertexBuffer, nullptr);
    const std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("D3D9: CreateVertexBuffer returned 0x", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" for 60 DYNL vertices, error"), std::string::npos) << lines[0];

    KGraphicD3D9 graphic;
    std::vector<uint32_t> pixels = glyphLike(8, 8);
    graphic.makeFromPixels(pixels.data(), 8, 8, true, true);
    batch.setGraphic(&graphic);
    EXPECT_FALSE(batch.open);
    batch.addSprite(0, 0, 8, 8, 1, 1, false, false);
    EXPECT_EQ(batch.pending, 0);
}

// [SECTION] The ring

TEST_F(BatchTest, TheHundredAndFirstSpriteFlushesTheFirstHundredAndRestartsAtZero) {
    open();
    std::vector<uint32_t> pixels = glyphLike(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateSprites(100));
    batch.setGraphic(&graphic);
    const DeviceStats before = window->device->stats();
    for (int32_t i = 0; i < 100; ++i)
        batch.addSprite(0, 0, 4, 4, float(i % 10) * 5, float(i / 10) * 4, false, false);
    EXPECT_EQ(batch.pending, 600);
    EXPECT_EQ(window->device->stats().drawCalls, before.drawCalls);

    batch.addSprite(0, 0, 4, 4, 50, 40, false, false);
    EXPECT_EQ(window->device->stats().drawCalls, before.drawCalls + 1);
    EXPECT_EQ(window->device->stats().primitives, before.primitives + 200);
    EXPECT_EQ(batch.vertexBuffer->lastLockFlags(), D3DLOCK_DISCARD);
    EXPECT_EQ(batch.start, 0);
    EXPECT_EQ(batch.pending, 6);
    EXPECT_TRUE(batch.open);
    EXPECT_NEAR(batch.worldVertices[0].x, 49.5f, 1e-6f);
}

TEST_F(BatchTest, TheRingLocksWithDiscardAtItsStartAndNoOverwriteAfterUntilTheFrameEnds) {
    open();
    std::vector<uint32_t> pixels = glyphLike(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateSprites(10));

    batch.setGraphic(&graphic);
    batch.addSprite(0, 0, 4, 4, 1, 1, false, false);
    batch.flush();
    EXPECT_EQ(batch.vertexBuffer->lastLockFlags(), D3DLOCK_DISCARD);
    EXPECT_EQ(batch.start, 6);
    EXPECT_FALSE(batch.open);
    batch.addSprite(0, 0, 4, 4, 1, 1, false, false); // closed: ignored
    EXPECT_EQ(batch.pending, 0);

    batch.setGraphic(&graphic);
    batch.addSprite(0, 0, 4, 4, 1, 1, false, false);
    batch.addSprite(0, 0, 4, 4, 9, 1, false, false);
    batch.flush();
    EXPECT_EQ(batch.vertexBuffer->lastLockFlags(), D3DLOCK_NOOVERWRITE);
    EXPECT_EQ(batch.start, 18);

    // A flush with nothing added keeps the batch open.
    batch.setGraphic(&graphic);
    batch.flush();
    EXPECT_TRUE(batch.open);

    window->flipBackBuffer(false, false);
    EXPECT_EQ(batch.start, 0);
    EXPECT_FALSE(batch.open);
    batch.setGraphic(&graphic);
    batch.addSprite(0, 0, 4, 4, 1, 1, false, false);
    batch.flush();
    EXPECT_EQ(batch.vertexBuffer->lastLockFlags(), D3DLOCK_DISCARD);

    // setGraphic drops what was added since the last flush.
    batch.setGraphic(&graphic);
    batch.addSprite(0, 0, 4, 4, 1, 1, false, false);
    batch.setGraphic(&graphic);
    EXPECT_EQ(batch.pending, 0);
}

// [SECTION] Vertices of the additions

TEST_F(BatchTest, SpritesAreTwoTrianglesInCornerOrderWithFlipsAndTheBlendColour) {
    open();
    std::vector<uint32_t> pixels = glyphLike(32, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 32, 16, true, true));
    graphic.setBlendColor(1.0f, 0.5f, 0.0f, 0.5f);
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateSprites(4));
    batch.setGraphic(&graphic);
    batch.addSprite(8, 4, 16, 12, 10, 20, true, false);
    const KBatchD3D9::WorldVertex *v = batch.worldVertices.get();
    // (left, top), (right, top), (left, bottom), (right, top), (right, bottom), (left, bottom)
    expectNear(v[0], 9.5f, -19.5f, 0.5f, 0.25f);
    expectNear(v[1], 17.5f, -19.5f, 0.25f, 0.25f);
    expectNear(v[2], 9.5f, -27.5f, 0.5f, 0.75f);
    expectNear(v[3], 17.5f, -19.5f, 0.25f, 0.25f);
    expectNear(v[4], 17.5f, -27.5f, 0.25f, 0.75f);
    expectNear(v[5], 9.5f, -27.5f, 0.5f, 0.75f);
    EXPECT_EQ(v[0].colour, 0x7FFF7F00u);

    // addSpriteScale: zoom 2 about the pivot (dx + hw - 0.5, dy + hh - 0.5),
    // its alpha times the blend alpha.
    batch.addSpriteScale(0, 0, 8, 6, 10, 20, 2.0f, 0.5f, 1.0f, -1.0f);
    v = batch.worldVertices.get() + 6;
    const float hw = 5.0f, hh = 2.0f;
    expectNear(v[0], 4.5f, -17.5f, 0.0f, 0.0f);
    expectNear(v[4], 20.5f, -29.5f, 0.25f, 0.375f);
    EXPECT_NEAR(v[0].x + 2.0f * hw, 10.0f + hw - 0.5f, 1e-5f);
    EXPECT_NEAR(-v[0].y + 2.0f * hh, 20.0f + hh - 0.5f, 1e-5f);
    EXPECT_EQ(v[0].colour >> 24, 0x3Fu);

    // addQuad: (d1, d2, d4) and (d2, d3, d4).
    batch.addQuad(0, 0, 32, 0, 32, 16, 0, 16, 1, 1, 11, 2, 12, 13, 2, 12);
    v = batch.worldVertices.get() + 12;
    const float expected[6][4] = {{0.5f, -0.5f, 0, 0},  {10.5f, -1.5f, 1, 0},  {1.5f, -11.5f, 0, 1},
                                  {10.5f, -1.5f, 1, 0}, {11.5f, -12.5f, 1, 1}, {1.5f, -11.5f, 0, 1}};
    for (int32_t i = 0; i < 6; ++i)
        expectNear(v[i], expected[i][0], expected[i][1], expected[i][2], expected[i][3]);
    EXPECT_EQ(batch.pending, 18);
}

TEST_F(BatchTest, NinetyDegreesTurnASpriteCounterClockwise) {
    open();
    std::vector<uint32_t> pixels = glyphLike(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateSprites(2));
    batch.setGraphic(&graphic);
    // 10 x 4 with its centre at (24.5, 31.5) after the half-pixel move.
    batch.addSpriteRotateScale(0, 0, 10, 4, 20, 30, 90.0f, 1.0f, 1.0f, false, false, 0.0f, 0.0f);
    const KBatchD3D9::WorldVertex *v = batch.worldVertices.get();
    // The top edge runs up the left side: top-left at the bottom, top-right
    // at the top.
    EXPECT_NEAR(v[0].x, 22.5f, 1e-4f);
    EXPECT_NEAR(-v[0].y, 36.5f, 1e-4f);
    EXPECT_NEAR(v[1].x, 22.5f, 1e-4f);
    EXPECT_NEAR(-v[1].y, 26.5f, 1e-4f);
    EXPECT_NEAR(v[4].x, 26.5f, 1e-4f);
    EXPECT_NEAR(-v[4].y, 26.5f, 1e-4f);
    // No turn without an angle, and nothing without alpha or zoom.
    batch.addSpriteRotateScale(0, 0, 10, 4, 20, 30, 0.0f, 1.0f, 1.0f, false, true, 0.0f, 0.0f);
    expectNear(batch.worldVertices[6], 19.5f, -29.5f, 0.0f, 0.25f);
    batch.addSpriteRotateScale(0, 0, 10, 4, 20, 30, 45.0f, 1.0f, 0.0f, false, false, 0.0f, 0.0f);
    batch.addSpriteRotateScale(0, 0, 10, 4, 20, 30, 45.0f, 0.0f, 1.0f, false, false, 0.0f, 0.0f);
    EXPECT_EQ(batch.pending, 12);
}

TEST_F(BatchTest, AdditionsTakeTheirEarlyExits) {
    open();
    std::vector<uint32_t> pixels = glyphLike(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateVertices(12, 1));
    batch.setGraphic(&graphic);
    batch.addRect(0, 0, 4, 4, 1, 1, 1, 0.0f);
    batch.addTriangle(0, 0, 4, 0, 0, 4, 1, 1, 1, -1.0f);
    batch.addSpriteScale(0, 0, 4, 4, 0, 0, 0.0f, 1.0f, 0, 0);
    batch.addTriangle3D(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1); // kind 1: not 3D
    EXPECT_EQ(batch.pending, 0);
    batch.addTriangle(0, 0, 4, 0, 0, 4, 1, 0, 0, 1.0f);
    EXPECT_EQ(batch.worldVertices[0].colour, 0xFFFF0000u);
    EXPECT_EQ(batch.worldVertices[1].u, 0.0f);
    EXPECT_EQ(batch.pending, 3);

    // A batch smaller than a quad takes no quad at all.
    KBatchD3D9 tiny;
    ASSERT_TRUE(tiny.allocateVertices(3, 1));
    tiny.setGraphic(&graphic);
    tiny.addSprite(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(tiny.pending, 0);
    tiny.addTriangle(0, 0, 4, 0, 0, 4, 1, 0, 0, 1.0f);
    EXPECT_EQ(tiny.pending, 3);
}

TEST_F(BatchTest, ScreenSpaceVerticesGoThroughTheLetterboxOutsideTargets) {
    window = std::make_unique<KWindowD3D9>();
    window->setAspectCorrection(true);
    ASSERT_TRUE(window->openGameWindow(1200, 900, 32, true, "letterbox"));
    ASSERT_TRUE(window->toggleFullScreen(true, 1200, 900));
    ASSERT_TRUE(window->aspectCorrected);
    ASSERT_EQ(window->offsetX, 240);
    ASSERT_FLOAT_EQ(window->aspectScale, 1.2f);

    std::vector<uint32_t> pixels(16 * 16, KImage::packPixel(255, 0, 0, 255));
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateVertices(60, 0));
    batch.setGraphic(&graphic);
    batch.addSprite(0, 0, 10, 10, 100, 100, false, false);
    const KBatchD3D9::ScreenVertex &corner = batch.screenVertices[0];
    EXPECT_NEAR(corner.x, 240.0f + 1.2f * 99.5f, 1e-3f);
    EXPECT_NEAR(corner.y, 1.2f * 99.5f, 1e-3f);
    EXPECT_EQ(corner.rhw, 1.0f);
    EXPECT_NEAR(batch.screenVertices[4].x, 240.0f + 1.2f * 109.5f, 1e-3f);

    window->renderingToTarget = true;
    batch.addSprite(0, 0, 10, 10, 100, 100, false, false);
    EXPECT_NEAR(batch.screenVertices[6].x, 99.5f, 1e-6f);
    window->renderingToTarget = false;
    batch.setGraphic(&graphic);
    batch.addSprite(0, 0, 10, 10, 100, 100, false, false);

    // Drawn, the sprite covers game pixels 100..109 scaled onto the picture.
    window->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    batch.flush();
    window->flipBackBuffer(false, false);
    const auto &frame = testsupport::headless().frames.back();
    auto at = [&](int32_t x, int32_t y) {
        return frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(365, 125), 0xFF0000u);
    EXPECT_EQ(at(361, 121), 0xFF0000u);
    EXPECT_EQ(at(370, 130), 0xFF0000u);
    EXPECT_EQ(at(357, 125), 0u);
    EXPECT_EQ(at(374, 125), 0u);
    EXPECT_EQ(at(365, 134), 0u);
}

TEST_F(BatchTest, TrianglesIn3DTakeTheReciprocalOfW) {
    open();
    std::vector<uint32_t> pixels = glyphLike(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    graphic.setBlendColor(1.0f, 1.0f, 1.0f, 1.0f);
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateVertices(9, 0));
    batch.setGraphic(&graphic);
    batch.addTriangle3DShaded(0, 0, 16, 0, 0, 16, 10, 10, 0.5f, -4.0f, 0.5f, 20, 10, 0.5f, 2.0f, 1.0f, 10, 20,
                              0.5f, 1.0f, 0.0f);
    const KBatchD3D9::ScreenVertex *v = batch.screenVertices.get();
    EXPECT_EQ(v[0].x, 9.5f);
    EXPECT_EQ(v[0].z, 0.5f);
    EXPECT_EQ(v[0].rhw, 0.25f);
    EXPECT_EQ(v[1].rhw, 0.5f);
    EXPECT_EQ(v[1].u, 1.0f);
    EXPECT_EQ(v[0].colour, 0xFF7F7F7Fu);
    EXPECT_EQ(v[2].colour, 0xFF000000u);
    batch.addTriangle3DColors(0, 0, 16, 0, 0, 16, 10, 10, 0, 1, 1, 0, 0, 20, 10, 0, 1, 0, 1, 0, 10, 20, 0, 1,
                              0, 0, 1);
    EXPECT_EQ(v[3].colour, 0xFFFF0000u);
    EXPECT_EQ(v[5].colour, 0xFF0000FFu);
    EXPECT_EQ(batch.pending, 6);
}

// [SECTION] Static buffer

TEST_F(BatchTest, StaticVerticesAreStoredWithTheWindingTurnedAndNeverPastTheBuffer) {
    open();
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateVertices(4, 2));
    batch.setStaticVertex(0, 1, 1, 1, 0, 0, 1, 0, 0); // not locked: ignored
    batch.beginBatch();
    ASSERT_NE(batch.lockedVertices, nullptr);
    for (int32_t i = 0; i < 4; ++i)
        batch.setStaticVertex(i, float(i + 1), 0, 0, 0, 0, 1, 0, 0);
    batch.setStaticVertex(-1, 9, 0, 0, 0, 0, 1, 0, 0);
    batch.setStaticVertex(4, 9, 0, 0, 0, 0, 1, 0, 0);
    batch.endBatch();
    EXPECT_EQ(batch.lockedVertices, nullptr);
    EXPECT_FALSE(batch.vertexBuffer->isLocked());

    KBatchD3D9::StaticVertex stored[4];
    std::memcpy(stored, batch.vertexBuffer->data(), sizeof stored);
    EXPECT_EQ(stored[0].x, 3.0f);
    EXPECT_EQ(stored[1].x, 2.0f);
    EXPECT_EQ(stored[2].x, 1.0f);
    EXPECT_EQ(stored[3].x, 0.0f); // index 3 belongs at position 5
}

TEST_F(BatchTest, DrawStaticClampsItsRangeAndWaitsForTheUnlock) {
    open();
    std::vector<uint32_t> pixels = glyphLike(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateVertices(300, 2));
    batch.beginBatch();
    for (int32_t i = 0; i < 300; ++i)
        batch.setStaticVertex(i, float(i % 7), float(i % 5), 0.5f, 0, 0, 1, 0, 0);

    Device *device = window->device;
    uint64_t draws = device->stats().drawCalls, primitives = device->stats().primitives;
    batch.drawStatic(0, 300, &graphic); // still locked
    EXPECT_EQ(device->stats().drawCalls, draws);
    batch.endBatch();

    batch.drawStatic(-5, 1000, &graphic);
    EXPECT_EQ(device->stats().drawCalls, draws + 1);
    EXPECT_EQ(device->stats().primitives, primitives + 100);
    VertexBuffer *bound = nullptr;
    uint32_t offset = 0, stride = 0;
    device->GetStreamSource(0, &bound, &offset, &stride);
    EXPECT_EQ(bound, batch.vertexBuffer);
    EXPECT_EQ(stride, 32u);
    if (bound) bound->Release();

    batch.drawStatic(297, 50, &graphic);
    EXPECT_EQ(device->stats().primitives, primitives + 101);
    batch.drawStatic(300, 3, &graphic);
    batch.drawStatic(0, 0, &graphic);
    EXPECT_EQ(device->stats().drawCalls, draws + 2);
}

// [SECTION] Device loss

TEST_F(BatchTest, EachBatchReportsItsLostBufferOnceAfterTheFlipsReset) {
    open();
    std::vector<uint32_t> pixels = glyphLike(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchD3D9 sprites, statics;
    ASSERT_TRUE(sprites.allocateSprites(8));
    ASSERT_TRUE(statics.allocateVertices(6, 2));
    statics.beginBatch(); // a reset also ends a fill
    EXPECT_FALSE(sprites.wasLost());
    const uint64_t resets = window->device->stats().resets;

    window->device->injectLoss(1);
    window->flipBackBuffer(false, false);
    EXPECT_TRUE(window->deviceBusy);
    window->flipBackBuffer(false, false);
    ASSERT_FALSE(window->deviceBusy);
    ASSERT_EQ(window->device->stats().resets, resets + 1);

    for (KBatchD3D9 *batch : {&sprites, &statics}) {
        EXPECT_TRUE(batch->wasLost());
        EXPECT_FALSE(batch->wasLost());
        ASSERT_NE(batch->vertexBuffer, nullptr);
        EXPECT_FALSE(batch->vertexBuffer->isLocked());
    }
    EXPECT_EQ(statics.lockedVertices, nullptr);

    // The remade buffer draws.
    const uint64_t draws = window->device->stats().drawCalls;
    sprites.setGraphic(&graphic);
    sprites.addSprite(0, 0, 4, 4, 1, 1, false, false);
    sprites.flush();
    EXPECT_EQ(window->device->stats().drawCalls, draws + 1);
}

// [SECTION] Pixels

TEST_F(BatchTest, GlyphSizedSpritesDrawTheSameBytesAsBlitAlphaF) {
    open(320, 240);
    std::vector<uint32_t> pixels = glyphLike(128, 64);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 128, 64, true, true));
    graphic.setSmoothFilter(true);
    graphic.setBlendColor(0.9f, 0.6f, 1.0f, 0.8f);

    struct Glyph {
        float sx, sy, w, h, dx, dy;
    };
    std::vector<Glyph> glyphs;
    for (int32_t i = 0; i < 200; ++i) {
        const float w = float(5 + i % 7), h = float(9 + i % 4);
        glyphs.push_back({float((i * 13) % 110), float((i * 7) % 50), w, h,
                          float(i % 20) * 15.0f + (i % 3) * 0.25f, float(i / 20) * 22.0f + (i % 5) * 0.5f});
    }

    clear();
    for (const Glyph &g : glyphs)
        graphic.blitAlphaF(g.sx, g.sy, g.sx + g.w, g.sy + g.h, g.dx, g.dy);
    const std::vector<uint32_t> blitted = readBack();

    clear();
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.allocateSprites(200));
    batch.setGraphic(&graphic);
    const uint64_t draws = window->device->stats().drawCalls;
    for (const Glyph &g : glyphs)
        batch.addSprite(g.sx, g.sy, g.sx + g.w, g.sy + g.h, g.dx, g.dy, false, false);
    batch.flush();
    EXPECT_EQ(window->device->stats().drawCalls, draws + 1);
    const std::vector<uint32_t> batched = readBack();

    ASSERT_EQ(blitted.size(), batched.size());
    size_t differing = 0, drawn = 0;
    for (size_t i = 0; i < blitted.size(); ++i) {
        if (blitted[i] != batched[i]) ++differing;
        if ((blitted[i] | 0xFF000000u) != kBackground) ++drawn;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(drawn, 5000u);
}

} // namespace
