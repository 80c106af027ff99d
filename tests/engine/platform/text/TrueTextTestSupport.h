// What the TrueType face tests share: DejaVu Sans from fonts-dejavu-core, a
// batch that records the glyph quads instead of drawing them, and a fixture
// with a window (the glyph pages are device textures) and the recording
// batch installed as the faces' shared batch.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/rendering/KBatch.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/support/D3D9TestSupport.h"
#include "tests/support/TestSupport.h"

namespace truetexttest {

inline constexpr const char *kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Records the quads, pages and flushes a face hands its batch.
class RecordingBatch : public KBatch {
public:
    struct Sprite {
        float sx1, sy1, sx2, sy2, dx, dy, zoom, alpha;
        KGraphic *page;
    };
    std::vector<Sprite> sprites;
    std::vector<KGraphic *> graphics; // every setGraphic
    KGraphic *current = nullptr;
    int32_t flushes = 0;

    bool allocateSprites(int32_t) override { return true; }
    bool allocateVertices(int32_t, int32_t) override { return true; }
    void freeBuffer() override {}
    void setGraphic(KGraphic *graphic) override {
        current = graphic;
        graphics.push_back(graphic);
    }
    void flush() override { ++flushes; }
    void addTriangle(float, float, float, float, float, float, float, float, float, float) override {}
    void addRect(float, float, float, float, float, float, float, float) override {}
    void addSprite(float, float, float, float, float, float, bool, bool) override {}
    void addSpriteRotateScale(float, float, float, float, float, float, float, float, float, bool, bool,
                              float, float) override {}
    void addSpriteScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                        float alpha, float, float) override {
        sprites.push_back({sx1, sy1, sx2, sy2, dx, dy, zoom, alpha, current});
    }
    void addQuad(float, float, float, float, float, float, float, float, float, float, float, float, float,
                 float, float, float) override {}
    void addQuadColors(float, float, float, float, float, float, float, float, float, float, float, float,
                       float, float, float, float, float, float, float, float, float, float, float, float,
                       float, float, float, float, float, float, float, float) override {}
    void addTriangle3D(float, float, float, float, float, float, float, float, float, float, float, float,
                       float, float, float, float, float, float) override {}
    void addTriangle3DShaded(float, float, float, float, float, float, float, float, float, float, float,
                             float, float, float, float, float, float, float, float, float, float) override {}
    void addTriangle3DColors(float, float, float, float, float, float, float, float, float, float, float,
                             float, float, float, float, float, float, float, float, float, float, float,
                             float, float, float, float, float) override {}
    void beginBatch() override {}
    void setStaticVertex(int32_t, float, float, float, float, float, float, float, float) override {}
    void endBatch() override {}
    void drawStatic(int32_t, int32_t, KGraphic *) override {}
    bool wasLost() override { return false; }
};

class TrueTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::installHeadlessWindowSystem();
        d3d9sw::SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::Direct3D9;
        KTrueText::resetCharacters();
        gameWindow = std::make_unique<KWindowD3D9>();
        ASSERT_TRUE(gameWindow->openGameWindow(64, 48, 32, true, "text"));
        delete KTrueText::sharedBatch;
        recording = new RecordingBatch();
        KTrueText::sharedBatch = recording;
    }

    void TearDown() override {
        gameWindow.reset(); // deletes the shared batch
        delete KTrueText::sharedBatch;
        KTrueText::sharedBatch = nullptr;
        KTrueText::resetCharacters();
        d3d9sw::SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::None;
        KDisplay::gameWindow = nullptr;
        testsupport::headless().reset();
    }

    // The next face makes the real Direct3D 9 batch.
    void useRealBatch() {
        delete KTrueText::sharedBatch;
        KTrueText::sharedBatch = nullptr;
        recording = nullptr;
    }

    RecordingBatch &batch() { return *recording; }
    KWindowD3D9 &window() { return *gameWindow; }
    imagetest::LogCapture &log() { return logCapture; }

    static const KTrueText::Glyph &glyph(const KTrueText &face, uint32_t codePoint) {
        return face.glyphs[size_t(face.findGlyph(codePoint))];
    }

    // The back buffer as 32-bit pixels, rows packed.
    std::vector<uint32_t> readBack() { return testsupport::backBufferPixels(*gameWindow->device); }

private:
    std::unique_ptr<KWindowD3D9> gameWindow;
    RecordingBatch *recording = nullptr;
    imagetest::LogCapture logCapture;
};

} // namespace truetexttest
