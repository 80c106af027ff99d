#include "engine/platform/rendering/KRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/rendering/KBatchD3D9.h"
#include "engine/platform/rendering/KBatchGL.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KGraphicGL.h"
#include "engine/platform/text/KTrueText.h"

namespace {

struct RendererKindReset {
    ~RendererKindReset() { KRenderer::rendererType = KRendererKind::None; }
};

// Each kind's factories make that renderer's classes; a kind without a
// renderer (none chosen, or a number no renderer has) makes nothing.
TEST(Renderer, TheFactoriesMakeTheChosenRenderersGraphicAndBatch) {
    RendererKindReset reset;
    struct Case {
        KRendererKind kind;
        bool d3d9, gl;
    };
    const Case cases[] = {
        {KRendererKind::Direct3D9, true, false},
        {KRendererKind::OpenGL, false, true},
        {KRendererKind::None, false, false},
        {static_cast<KRendererKind>(1), false, false},
    };
    for (const Case &c : cases) {
        KRenderer::rendererType = c.kind;
        std::unique_ptr<KGraphic> graphic(KRenderer::newGraphicForRenderer());
        std::unique_ptr<KBatch> batch(KRenderer::newBatchForRenderer());
        const int kind = int(c.kind);
        EXPECT_EQ(dynamic_cast<KGraphicD3D9 *>(graphic.get()) != nullptr, c.d3d9) << kind;
        EXPECT_EQ(dynamic_cast<KGraphicGL *>(graphic.get()) != nullptr, c.gl) << kind;
        EXPECT_EQ(dynamic_cast<KBatchD3D9 *>(batch.get()) != nullptr, c.d3d9) << kind;
        EXPECT_EQ(dynamic_cast<KBatchGL *>(batch.get()) != nullptr, c.gl) << kind;
        EXPECT_EQ(KRenderer::kindOfBatch(batch.get()), batch ? c.kind : KRendererKind::None) << kind;
    }
}

// The text faces' shared batch goes when a window of the renderer that made
// it closes, and only then.
TEST(Renderer, TheTextFacesBatchGoesWithItsOwnRenderersWindow) {
    KBatch *before = KTrueText::sharedBatch;
    KTrueText::sharedBatch = new KBatchD3D9();
    KRenderer::windowClosing(KRendererKind::OpenGL);
    EXPECT_NE(KTrueText::sharedBatch, nullptr);
    KRenderer::windowClosing(KRendererKind::Direct3D9);
    EXPECT_EQ(KTrueText::sharedBatch, nullptr);

    KTrueText::sharedBatch = new KBatchGL();
    KRenderer::windowClosing(KRendererKind::Direct3D9);
    EXPECT_NE(KTrueText::sharedBatch, nullptr);
    KRenderer::windowClosing(KRendererKind::OpenGL);
    EXPECT_EQ(KTrueText::sharedBatch, nullptr);
    KTrueText::sharedBatch = before;
}

} // namespace
