#include "engine/platform/rendering/KBatchGL.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/rendering/KGraphicGL.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/text/KTrueText.h"
#include "tests/engine/platform/rendering/GLTestSupport.h"

namespace {

using namespace gltest;

const Rgba kBlack{0, 0, 0, 255};

// [SECTION] Without a context

TEST(BatchGLVertices, KindsRoomAndTheAdditionsThatAddNothing) {
    KBatchGL batch;
    EXPECT_TRUE(batch.allocateSprites(4));
    EXPECT_EQ(batch.capacity, 24);
    EXPECT_FALSE(batch.allocateVertices(100, 3));
    EXPECT_EQ(batch.capacity, 24);
    EXPECT_NE(batch.positions, nullptr);
    EXPECT_FALSE(batch.wasLost());

    KGraphicGL graphic;
    // Closed: nothing is added.
    batch.addRect(0, 0, 10, 10, 1, 1, 1, 1);
    EXPECT_EQ(batch.quadCount, 0);
    batch.setGraphic(&graphic);
    EXPECT_TRUE(batch.open);
    batch.addRect(0, 0, 10, 10, 1, 1, 1, 0);
    batch.addTriangle(0, 0, 10, 0, 0, 10, 1, 1, 1, 0);
    batch.addSpriteScale(0, 0, 4, 4, 0, 0, 1, 0, 0, 0);
    batch.addSpriteScale(0, 0, 4, 4, 0, 0, 0, 1, 0, 0);
    batch.addSpriteRotateScale(0, 0, 4, 4, 0, 0, 30, 1, 0, false, false, 0, 0);
    EXPECT_EQ(batch.quadCount + batch.triangleCount, 0);
    // A sprite has no alpha and always adds.
    batch.addSprite(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(batch.quadCount, 4);
    // A new graphic drops what is pending.
    batch.setGraphic(&graphic);
    EXPECT_EQ(batch.quadCount, 0);
    batch.setGraphic(nullptr);
    EXPECT_EQ(batch.graphic, &graphic);
}

TEST(BatchGLVertices, ARotationOfZeroGivesTheScaledSpritesVertices) {
    KGraphicGL graphic;
    graphic.textureWidth[0] = 64;
    graphic.textureHeight[0] = 32;
    graphic.setBlendColor(1, 0.5f, 1, 0.8f);
    KBatchGL batch;
    ASSERT_TRUE(batch.allocateSprites(2));
    batch.setGraphic(&graphic);
    batch.addSpriteScale(2, 4, 10, 12, 30, 40, 1.5f, 0.5f, 3, -2);
    batch.addSpriteRotateScale(2, 4, 10, 12, 30, 40, 0, 1.5f, 0.5f, false, false, 3, -2);
    ASSERT_EQ(batch.quadCount, 8);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(batch.positions[2 * i + k], batch.positions[2 * (i + 4) + k]);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(batch.texCoords[2 * i + k], batch.texCoords[2 * (i + 4) + k]);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(batch.colours[4 * i + k], batch.colours[4 * (i + 4) + k]);
    }
    EXPECT_FLOAT_EQ(batch.colours[3], 0.4f);
    EXPECT_FLOAT_EQ(batch.texCoords[0], 2.0f / 64);
    EXPECT_FLOAT_EQ(batch.texCoords[1], 4.0f / 32);
    // The flips exchange the texture coordinates only.
    batch.addSpriteRotateScale(2, 4, 10, 12, 30, 40, 0, 1.5f, 0.5f, true, true, 3, -2);
    EXPECT_EQ(batch.positions[16], batch.positions[0]);
    EXPECT_FLOAT_EQ(batch.texCoords[16], 10.0f / 64);
    EXPECT_FLOAT_EQ(batch.texCoords[17], 12.0f / 32);
}

TEST(BatchGLVertices, TheThreeDimensionalFormsScaleByTheAbsoluteW) {
    KGraphicGL graphic;
    KBatchGL batch;
    ASSERT_TRUE(batch.allocateVertices(6, 0));
    batch.setGraphic(&graphic);
    const float H = KGraphicGL::drawHeight;
    batch.addTriangle3DShaded(0, 0, 1, 0, 0, 1, 10, 20, 0.25f, -2, 0.5f, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1);
    ASSERT_EQ(batch.triangleCount, 3);
    EXPECT_EQ(std::vector<float>(&batch.positions[0], &batch.positions[4]),
              (std::vector<float>{20, (H - 20) * 2, 1.5f, 2}));
    EXPECT_EQ(std::vector<float>(&batch.colours[0], &batch.colours[4]),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
}

TEST(BatchGLVertices, StaticVerticesOnlyBetweenBeginAndEndAndInsideTheBuffer) {
    KBatchGL batch;
    ASSERT_TRUE(batch.allocateVertices(3, 2));
    EXPECT_EQ(batch.positions, nullptr);
    batch.setStaticVertex(0, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(batch.staticArray[0], 0.0f);
    batch.beginBatch();
    batch.setStaticVertex(3, 1, 2, 3, 4, 5, 6, 7, 8);
    batch.setStaticVertex(-1, 1, 2, 3, 4, 5, 6, 7, 8);
    batch.setStaticVertex(2, 1, 2, 3, 4, 5, 6, 7, 8);
    batch.endBatch();
    EXPECT_EQ(std::vector<float>(&batch.staticArray[16], &batch.staticArray[24]),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(batch.staticArray[i], 0.0f);
    batch.setStaticVertex(1, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(batch.staticArray[8], 0.0f);
    // No dynamic arrays: the batch never opens.
    KGraphicGL graphic;
    batch.setGraphic(&graphic);
    EXPECT_FALSE(batch.open);
}

TEST(BatchGLVertices, TheTextFacesShareAnOpenGLBatchUnderRendererZero) {
    KBatch *before = KTrueText::sharedBatch;
    KTrueText::sharedBatch = nullptr;
    KRenderer::rendererType = KRendererKind::OpenGL;
    { KTrueText face(nullptr); }
    KBatchGL *shared = dynamic_cast<KBatchGL *>(KTrueText::sharedBatch);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->capacity, 1200);
    delete shared;
    KTrueText::sharedBatch = before;
    KRenderer::rendererType = KRendererKind::None;
    KTrueText::resetCharacters();
}

// [SECTION] Drawing

class BatchGLTest : public GLDrawTest {
protected:
    std::vector<unsigned char> screen() {
        std::vector<unsigned char> all(size_t(kWidth) * kHeight * 4);
        kgl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        return all;
    }
};

TEST_F(BatchGLTest, SpritesDrawLikeTheSameSpritesBlittedOneByOne) {
    const std::vector<uint32_t> pixels = picture(16, 16, [](int x, int y) {
        return rgba(uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), uint8_t(x < 8 ? 255 : 128));
    });
    KGraphicGL graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    KBatchGL batch;
    ASSERT_TRUE(batch.allocateSprites(10));
    batch.setGraphic(&graphic);
    for (int i = 0; i < 8; ++i)
        batch.addSprite(float(i), float(i), 16, 16, float(10 + i * 18), float(20 + i * 5), i % 2 == 1,
                        i % 3 == 1);
    batch.flush();
    EXPECT_FALSE(batch.open);
    const std::vector<unsigned char> batched = screen();

    clear();
    for (int i = 0; i < 8; ++i)
        graphic.blitAlphaF(float(i), float(i), 16, 16, float(10 + i * 18), float(20 + i * 5), i % 2 == 1,
                           i % 3 == 1);
    const std::vector<unsigned char> blitted = screen();
    int different = 0, drawn = 0;
    for (size_t i = 0; i < batched.size(); i += 4) {
        if (!near({batched[i], batched[i + 1], batched[i + 2], batched[i + 3]},
                  {blitted[i], blitted[i + 1], blitted[i + 2], blitted[i + 3]}))
            ++different;
        if (blitted[i] || blitted[i + 1] || blitted[i + 2]) ++drawn;
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(drawn, 1000);
    // A single draw after the batch takes the arrays back.
    EXPECT_EQ(KGraphicGL::colourArrayOwner, nullptr);
}

TEST_F(BatchGLTest, AFullBatchAndAnotherKindDrawWhatIsPendingFirst) {
    KGraphicGL graphic;
    KBatchGL batch;
    ASSERT_TRUE(batch.allocateSprites(2)); // 12 vertices: three quads
    batch.setGraphic(&graphic);
    for (int i = 0; i < 3; ++i)
        batch.addRect(float(10 * i), 0, float(10 * i + 5), 5, 1, 0, 0, 1);
    EXPECT_EQ(batch.quadCount, 12);
    EXPECT_TRUE(near(probe(2, 2), kBlack));
    batch.addRect(40, 0, 45, 5, 0, 1, 0, 1);
    EXPECT_EQ(batch.quadCount, 4);
    EXPECT_TRUE(batch.open);
    EXPECT_TRUE(near(probe(22, 2), {255, 0, 0, 255})) << probe(22, 2);
    EXPECT_TRUE(near(probe(42, 2), kBlack));

    // A triangle after quads draws the quads first.
    batch.addTriangle(50, 0, 60, 0, 50, 10, 0, 0, 1, 1);
    EXPECT_EQ(batch.quadCount, 0);
    EXPECT_EQ(batch.triangleCount, 3);
    EXPECT_TRUE(near(probe(42, 2), {0, 255, 0, 255})) << probe(42, 2);
    EXPECT_TRUE(near(probe(51, 1), kBlack));
    batch.flush();
    EXPECT_TRUE(near(probe(51, 1), {0, 0, 255, 255})) << probe(51, 1);

    // Pending vertices dropped by setGraphic never reach the screen.
    batch.setGraphic(&graphic);
    batch.addRect(70, 0, 80, 10, 1, 1, 1, 1);
    batch.setGraphic(&graphic);
    batch.flush();
    EXPECT_TRUE(near(probe(75, 5), kBlack));
}

TEST_F(BatchGLTest, AStaticBufferDrawsWithAndWithoutABufferObject) {
    const std::vector<uint32_t> pixels(4, rgba(255, 128, 0, 255));
    KGraphicGL graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 2, 2, true, true));
    for (bool useBufferObject : {true, false}) {
        clear();
        KBatchGL batch;
        ASSERT_TRUE(batch.allocateVertices(6, 2));
        if (useBufferObject) {
            EXPECT_NE(batch.bufferName, -1);
        } else {
            const GLuint name = GLuint(batch.bufferName);
            kgl.DeleteBuffers(1, &name);
            batch.bufferName = -1;
        }
        // Static vertices are drawn as stored: OpenGL's y grows upwards.
        const float H = float(kHeight);
        batch.beginBatch();
        batch.setStaticVertex(3, 10, H - 10, 0, 0, 0, 1, 0, 0);
        batch.setStaticVertex(4, 40, H - 10, 0, 0, 0, 1, 1, 0);
        batch.setStaticVertex(5, 10, H - 40, 0, 0, 0, 1, 0, 1);
        batch.endBatch();
        batch.drawStatic(3, 3, &graphic);
        EXPECT_TRUE(near(probe(15, 15), {255, 128, 0, 255})) << probe(15, 15);
        EXPECT_TRUE(near(probe(38, 38), kBlack));
        // Outside the buffer nothing is drawn.
        batch.drawStatic(4, 3, &graphic);
        // A single draw after it is unaffected by the static pointers.
        graphic.blit(0, 0, 2, 2, 100, 100);
        EXPECT_TRUE(near(probe(101, 101), {255, 128, 0, 255})) << probe(101, 101);
    }
}

} // namespace
