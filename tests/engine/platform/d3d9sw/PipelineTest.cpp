// The pixel stages of the reference pipeline: sampling, address modes, mip
// levels, texture stages, alpha test, stencil, depth, blending, the
// colour-write mask and render targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/platform/d3d9sw/PipelineFixture.h"

namespace pipelinetest {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

uint32_t grey(uint32_t value) {
    return 0xFF000000 | value << 16 | value << 8 | value;
}

// [SECTION] Sampling

TEST_F(PipelineTest, TwoTexelsStretchedOverFourPixelsGiveTheBilinearRamp) {
    open();
    Ref<Texture> ramp = texture(2, 1, {{kBlack, kWhite}});
    device->SetTexture(0, ramp.get());
    filter(0, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    drawQuad(quad(-0.5f, -0.5f, 3.5f, 0.5f, kWhite));
    // Pixel centres sample texel positions -0.25, 0.25, 0.75 and 1.25.
    const uint32_t expected[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixel(x, 0), grey(expected[x])) << x;
    device->SetTexture(0, nullptr);
}

// The X byte of an X8R8G8B8 texture is not alpha: blended over blue, red
// texels with X bytes of 0, 0x12 and 0x80 cover it, stretched point and
// bilinear, on the fast paths as on the reference.
TEST_F(PipelineTest, AnX8R8G8B8TextureSamplesOpaqueWhateverItsXBytes) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast paths" : "reference");
        SoftDeviceConfig config;
        config.fastPaths = fast;
        SoftDeviceConfig::setCurrent(config);
        open(8, 2, D3DFMT_UNKNOWN, 0xFF0000FF);
        Ref<Texture> red = texture(2, 1, {{0x00FF0000, 0x12FF0000}}, D3DFMT_X8R8G8B8);
        Ref<Texture> half = texture(2, 1, {{0x80FF0000, 0x00FF0000}}, D3DFMT_X8R8G8B8);
        blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        device->SetTexture(0, red.get());
        filter(0, D3DTEXF_POINT);
        drawQuad(quad(-0.5f, -0.5f, 3.5f, 0.5f, kWhite));
        device->SetTexture(0, half.get());
        filter(0, D3DTEXF_LINEAR);
        drawQuad(quad(3.5f, -0.5f, 7.5f, 0.5f, kWhite));
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(x, 0), 0xFFFF0000u) << x;
        EXPECT_EQ(pixel(0, 1), 0xFF0000FFu);
        device->SetTexture(0, nullptr);
        device->EndScene();
        device.reset();
        direct3d.reset();
    }
}

TEST_F(PipelineTest, AddressModesAtBothEnds) {
    open();
    const uint32_t levels[4] = {0, 100, 200, 250};
    Ref<Texture> strip =
        texture(4, 1, {{grey(levels[0]), grey(levels[1]), grey(levels[2]), grey(levels[3])}});
    device->SetTexture(0, strip.get());
    filter(0, D3DTEXF_LINEAR);
    auto mix = [&](int a, int b) { return grey((levels[a] + levels[b] + 1) / 2); };
    // u = -0.25 and 1.25 fall halfway between texels -2 and -1, and 4 and 5.
    struct Case {
        uint32_t mode;
        float u;
        uint32_t expected;
    } cases[] = {
        {D3DTADDRESS_CLAMP, -0.25f, grey(levels[0])}, {D3DTADDRESS_CLAMP, 1.25f, grey(levels[3])},
        {D3DTADDRESS_WRAP, -0.25f, mix(2, 3)},        {D3DTADDRESS_WRAP, 1.25f, mix(0, 1)},
        {D3DTADDRESS_MIRROR, -0.25f, mix(1, 0)},      {D3DTADDRESS_MIRROR, 1.25f, mix(3, 2)},
    };
    int x = 0;
    for (const Case &c : cases) {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        drawQuad(pixelQuad(x, 0, kWhite, c.u, 0.5f));
        EXPECT_EQ(pixel(x, 0), c.expected) << "mode " << c.mode << " u " << c.u;
        ++x;
    }
    // V has a mode of its own: a 1 x 4 column read at v = 1.25.
    Ref<Texture> column =
        texture(1, 4, {{grey(levels[0]), grey(levels[1]), grey(levels[2]), grey(levels[3])}});
    device->SetTexture(0, column.get());
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
    drawQuad(pixelQuad(x, 0, kWhite, 0.5f, 1.25f));
    EXPECT_EQ(pixel(x, 0), mix(3, 2));
    device->SetTexture(0, nullptr);
}

TEST_F(PipelineTest, MinifiedDrawReadsTheMipLevelOfItsScale) {
    open();
    auto filled = [](uint32_t size, uint32_t colour) { return std::vector<uint32_t>(size * size, colour); };
    Ref<Texture> chain = texture(
        8, 8, {filled(8, 0xFFFF0000), filled(4, 0xFF00FF00), filled(2, 0xFF0000FF), filled(1, 0xFFFFFF00)});
    device->SetTexture(0, chain.get());
    struct Case {
        uint32_t mip;
        float size; // pixels the 8 x 8 texture is drawn over
        uint32_t expected;
    } cases[] = {
        {D3DTEXF_NONE, 4, 0xFFFF0000},   {D3DTEXF_POINT, 8, 0xFFFF0000}, {D3DTEXF_POINT, 4, 0xFF00FF00},
        {D3DTEXF_LINEAR, 4, 0xFF00FF00}, {D3DTEXF_POINT, 2, 0xFF0000FF}, {D3DTEXF_POINT, 1, 0xFFFFFF00},
    };
    float x = 0;
    for (const Case &c : cases) {
        filter(0, D3DTEXF_POINT, c.mip);
        drawQuad(quad(x - 0.5f, -0.5f, x + c.size - 0.5f, c.size - 0.5f, kWhite));
        EXPECT_EQ(pixel(int(x), 0), c.expected) << "mip filter " << c.mip << " size " << c.size;
        x += 10;
    }
    device->SetTexture(0, nullptr);
}

// [SECTION] Texture stages

TEST_F(PipelineTest, StageZeroModulatesTextureAndDiffuse) {
    open();
    Ref<Texture> picture = texture(1, 1, {{0x80C04020}});
    device->SetTexture(0, picture.get());
    drawQuad(pixelQuad(0, 0, 0xFF8080FF));
    EXPECT_EQ(pixel(0, 0), 0xFF000000 | product(0xC0, 0x80) << 16 | product(0x40, 0x80) << 8 | 0x20);

    // The texture-stage operations and arguments are read, not assumed.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    drawQuad(pixelQuad(1, 0, 0xFF123456));
    EXPECT_EQ(pixel(1, 0), 0xFF123456u);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT);
    drawQuad(pixelQuad(2, 0, 0xFF123456));
    EXPECT_EQ(pixel(2, 0), 0xFF000000u | (0x3F + 0x12) << 16 | (0xBF + 0x34) << 8 | 0xFF);
    device->SetTexture(0, nullptr);
}

// The mask blit: stage 1 keeps the colour of stage 0 and multiplies its alpha
// by the mask's, drawn into an A8R8G8B8 target to read the alpha back.
TEST_F(PipelineTest, StageOneMaskMultipliesAlphaOnly) {
    open();
    Ref<Texture> target;
    ASSERT_EQ(
        device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target.out()),
        D3D_OK);
    Ref<Surface> level;
    target->GetSurfaceLevel(0, level.out());
    ASSERT_EQ(device->SetRenderTarget(0, level.get()), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    camera(4, 4);

    Ref<Texture> picture = texture(1, 1, {{0x80C04020}});
    Ref<Texture> mask = texture(1, 1, {{0x40102030}});
    device->SetTexture(0, picture.get());
    device->SetTexture(1, mask.get());
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    draw(D3DPT_TRIANGLESTRIP, 2,
         std::vector<Vertex2>{{-0.5f, 0.5f, 0, kWhite, 0, 0, 0, 0},
                              {1.5f, 0.5f, 0, kWhite, 1, 0, 1, 0},
                              {-0.5f, -1.5f, 0, kWhite, 0, 1, 0, 1},
                              {1.5f, -1.5f, 0, kWhite, 1, 1, 1, 1}},
         kFormat2);
    uint32_t expected = product(0x40, 0x80) << 24 | 0xC04020;
    EXPECT_EQ(pixelOf(level.get(), 0, 0), expected);
    EXPECT_EQ(pixelOf(level.get(), 1, 1), expected);
    EXPECT_EQ(pixelOf(level.get(), 2, 2), 0u);
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
}

// [SECTION] Tests

TEST_F(PipelineTest, AlphaTestComparesWithTheReferenceByte) {
    open();
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAREF, 0x180); // only the low byte counts
    struct Case {
        uint32_t func;
        bool below, equal, above;
    } cases[] = {
        {D3DCMP_NEVER, false, false, false},      {D3DCMP_LESS, true, false, false},
        {D3DCMP_EQUAL, false, true, false},       {D3DCMP_LESSEQUAL, true, true, false},
        {D3DCMP_GREATER, false, false, true},     {D3DCMP_NOTEQUAL, true, false, true},
        {D3DCMP_GREATEREQUAL, false, true, true}, {D3DCMP_ALWAYS, true, true, true},
    };
    int y = 0;
    for (const Case &c : cases) {
        device->SetRenderState(D3DRS_ALPHAFUNC, c.func);
        const bool passes[3] = {c.below, c.equal, c.above};
        for (int i = 0; i < 3; ++i) {
            drawQuad(pixelQuad(i, y, uint32_t(0x7F + i) << 24 | 0xFFFFFF));
            EXPECT_EQ(pixel(i, y), passes[i] ? kWhite : kBlack) << "func " << c.func << " alpha " << 0x7F + i;
        }
        ++y;
    }
}

// The stencil clip as the window sets it: a mask drawn with colour writes
// off, alpha test >= 128 and increment; then EQUAL 0 draws outside it and
// LESS 0 (0 < stencil) inside it.
TEST_F(PipelineTest, StencilClipMarksWithIncrementAndDrawsInsideOrOutside) {
    open();
    auto maskStates = [&] {
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        device->SetRenderState(D3DRS_ALPHAREF, 128);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_STENCILENABLE, 1);
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
        device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
        device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
        device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
        device->SetRenderState(D3DRS_STENCILREF, 0);
        device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
        device->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    };
    auto clipStates = [&](uint32_t func) {
        device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        device->SetRenderState(D3DRS_STENCILFUNC, func);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    };
    maskStates();
    drawQuad(quad(0, 0, 10, 10, 0xFFFFFFFF));
    drawQuad(quad(5, 0, 15, 10, 0xC0FFFFFF));
    drawQuad(quad(0, 10, 15, 20, 0x7FFFFFFF)); // below the reference: marks nothing
    EXPECT_EQ(stencilAt(2, 2), 1);
    EXPECT_EQ(stencilAt(7, 2), 2);
    EXPECT_EQ(stencilAt(12, 2), 1);
    EXPECT_EQ(stencilAt(2, 12), 0);
    EXPECT_EQ(stencilAt(20, 2), 0);
    EXPECT_EQ(pixel(2, 2), kBlack); // colour writes were off

    clipStates(D3DCMP_EQUAL);
    drawQuad(quad(0, 0, 20, 20, 0xFF0000FF));
    clipStates(D3DCMP_LESS);
    drawQuad(quad(0, 0, 20, 20, 0xFFFF0000));
    EXPECT_EQ(pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(7, 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(12, 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(2, 12), 0xFF0000FFu);
    EXPECT_EQ(pixel(17, 2), 0xFF0000FFu);
    EXPECT_EQ(stencilAt(7, 2), 2); // KEEP left the marks
}

TEST_F(PipelineTest, StencilOperationsAndMasks) {
    open();
    device->SetRenderState(D3DRS_STENCILENABLE, 1);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    struct Case {
        uint32_t op;
        uint8_t before;
        uint32_t writeMask;
        uint8_t after;
    } cases[] = {
        {D3DSTENCILOP_KEEP, 7, 0xFF, 7},         {D3DSTENCILOP_ZERO, 7, 0xFF, 0},
        {D3DSTENCILOP_REPLACE, 7, 0xFF, 0x5A},   {D3DSTENCILOP_INCRSAT, 255, 0xFF, 255},
        {D3DSTENCILOP_INCR, 255, 0xFF, 255},     {D3DSTENCILOP_INCR, 7, 0xFF, 8},
        {D3DSTENCILOP_DECRSAT, 0, 0xFF, 0},      {D3DSTENCILOP_DECR, 0, 0xFF, 255},
        {D3DSTENCILOP_INVERT, 0x0F, 0xFF, 0xF0}, {D3DSTENCILOP_REPLACE, 0x00, 0x0F, 0x0A},
    };
    device->SetRenderState(D3DRS_STENCILREF, 0x5A);
    int x = 0;
    for (const Case &c : cases) {
        D3DRECT rect{x, 0, x + 1, 1};
        device->Clear(1, &rect, D3DCLEAR_STENCIL, 0, 1.0f, c.before);
        device->SetRenderState(D3DRS_STENCILPASS, c.op);
        device->SetRenderState(D3DRS_STENCILWRITEMASK, c.writeMask);
        drawQuad(pixelQuad(x, 0, kWhite));
        EXPECT_EQ(stencilAt(x, 0), c.after) << "op " << c.op << " from " << int(c.before);
        ++x;
    }

    // The read mask applies to both sides of the comparison; a failing test
    // runs the fail operation and draws nothing.
    device->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFF);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILREF, 0x13);
    device->SetRenderState(D3DRS_STENCILMASK, 0x0F);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_ZERO);
    D3DRECT row{0, 2, 2, 3};
    device->Clear(1, &row, D3DCLEAR_STENCIL, 0, 1.0f, 0x23);
    drawQuad(pixelQuad(0, 2, kWhite));
    EXPECT_EQ(pixel(0, 2), kWhite);
    device->SetRenderState(D3DRS_STENCILREF, 0x14);
    drawQuad(pixelQuad(1, 2, kWhite));
    EXPECT_EQ(pixel(1, 2), kBlack);
    EXPECT_EQ(stencilAt(1, 2), 0);
}

TEST_F(PipelineTest, DepthTestAndWriteIn16And24Bits) {
    for (D3DFORMAT format : {D3DFMT_D16, D3DFMT_D24S8}) {
        for (bool write : {true, false}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " write " << write);
            open(64, 48, format);
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
            device->SetRenderState(D3DRS_ZWRITEENABLE, write);
            // LESSEQUAL is the default comparison.
            drawQuad(quad(0, 0, 4, 4, 0xFFFF0000, 0, 0, 1, 1, 0.5f));
            drawQuad(quad(0, 0, 4, 4, 0xFF00FF00, 0, 0, 1, 1, 0.7f));
            EXPECT_EQ(pixel(1, 1), write ? 0xFFFF0000u : 0xFF00FF00u);
            drawQuad(quad(0, 0, 4, 4, 0xFF0000FF, 0, 0, 1, 1, 0.5f));
            EXPECT_EQ(pixel(1, 1), 0xFF0000FFu);
            Surface *depth = device->state().depthStencil;
            uint32_t stored = depth->depth()[0];
            EXPECT_EQ(stored, write ? uint32_t(depth->depthMax() / 2 + 1) : depth->depthMax());
            // The depth test off: nothing compared, nothing written.
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
            drawQuad(quad(0, 0, 4, 4, 0xFFFFFFFF, 0, 0, 1, 1, 0.9f));
            EXPECT_EQ(pixel(1, 1), kWhite);
            EXPECT_EQ(depth->depth()[0], stored);
            TearDown();
            SetUp();
        }
    }
}

// A depth-stencil surface is stored only from its first use; the same
// clears and draws give the same pixels, depth and stencil whether its values
// were stored from the start or not: a clear of part of it, tests against the
// part left untouched, a clear of all of it while nothing is stored.
TEST_F(PipelineTest, DepthStencilStoredOnFirstUseActsAsFilledFromTheStart) {
    struct Outcome {
        std::vector<uint32_t> pixels, depth;
        std::vector<uint8_t> stencil;
    };
    auto play = [&](bool storeFirst, Outcome &outcome) {
        open(16, 8, D3DFMT_D24S8);
        Surface *depth = device->state().depthStencil;
        // The clear of the whole surface that open() made stores nothing.
        EXPECT_FALSE(depth->depthStored());
        EXPECT_FALSE(depth->stencilStored());
        if (storeFirst) {
            depth->depth();
            depth->stencil();
        }
        // Tests against the untouched surface: far plane, stencil 0.
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        drawQuad(quad(0, 0, 2, 2, 0xFFFF0000, 0, 0, 1, 1, 0.999f));
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_STENCILENABLE, 1);
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
        drawQuad(quad(2, 0, 4, 2, 0xFF00FF00));

        // A clear of part, then tests across the cleared and untouched parts:
        // the stencil alone (the quick path), then depth and stencil with
        // writes.
        D3DRECT part{0, 2, 6, 6};
        ASSERT_EQ(device->Clear(1, &part, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.25f, 3), D3D_OK);
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
        device->SetRenderState(D3DRS_STENCILREF, 3);
        drawQuad(quad(0, 2, 12, 4, 0xFF0000FF));
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
        device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
        device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_REPLACE);
        device->SetRenderState(D3DRS_STENCILREF, 9);
        drawQuad(quad(4, 4, 10, 6, 0xFFFFFF00, 0, 0, 1, 1, 0.5f));
        EXPECT_TRUE(depth->depthStored());
        EXPECT_TRUE(depth->stencilStored());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                outcome.pixels.push_back(pixel(x, y));
        outcome.depth.assign(depth->depth(), depth->depth() + 16 * 8);
        outcome.stencil.assign(depth->stencil(), depth->stencil() + 16 * 8);
        TearDown();
        SetUp();
    };
    Outcome stored, lazy;
    play(true, stored);
    play(false, lazy);
    EXPECT_EQ(lazy.pixels, stored.pixels);
    EXPECT_EQ(lazy.depth, stored.depth);
    EXPECT_EQ(lazy.stencil, stored.stencil);
    // Spot checks that the script tested what it means to.
    EXPECT_EQ(stored.pixels[0], 0xFFFF0000u);           // nearer than the far plane
    EXPECT_EQ(stored.pixels[2], kBlack);                // stencil 0 everywhere
    EXPECT_EQ(stored.pixels[2 * 16 + 1], 0xFF0000FFu);  // cleared part, stencil 3
    EXPECT_EQ(stored.pixels[2 * 16 + 8], kBlack);       // untouched part, stencil 0
    EXPECT_EQ(stored.pixels[4 * 16 + 5], kBlack);       // behind the cleared 0.25
    EXPECT_EQ(stored.pixels[4 * 16 + 7], 0xFFFFFF00u);  // in front of the far plane
    EXPECT_EQ(stored.stencil[4 * 16 + 5], 9);           // depth failed: replaced
    EXPECT_EQ(stored.stencil[4 * 16 + 7], 1);           // passed: incremented from 0
    EXPECT_EQ(stored.depth[4 * 16 + 7], 0x800000u);
    EXPECT_EQ(stored.depth[7 * 16 + 15], 0xFFFFFFu);

    // A clear of the whole surface while nothing is stored keeps it so, and
    // the tests read the cleared values; a depth-stencil surface refuses locks.
    open(16, 8, D3DFMT_D24S8);
    Surface *depth = device->state().depthStencil;
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.3f, 5), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_FALSE(depth->depthStored());
    EXPECT_FALSE(depth->stencilStored());
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_STENCILENABLE, 1);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILREF, 5);
    drawQuad(quad(0, 0, 1, 1, kWhite, 0, 0, 1, 1, 0.4f));
    drawQuad(quad(1, 0, 2, 1, kWhite, 0, 0, 1, 1, 0.2f));
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(pixel(1, 0), kWhite);
    EXPECT_EQ(depth->depth()[15], uint32_t(std::llround(0.3 * 0xFFFFFF)));
    EXPECT_EQ(depth->stencil()[15], 5);
}

// [SECTION] Blending and the store

// Every pair of the eleven factors against the plain formula
// min(255, round(s x fs / 255) + round(d x fd / 255)) per channel, on the
// back buffer (destination alpha reads 255) and on an A8R8G8B8 target.
TEST_F(PipelineTest, AllBlendFactorPairs) {
    const uint32_t source = 0x80C84020;
    for (bool backBufferTarget : {true, false}) {
        SCOPED_TRACE(backBufferTarget ? "back buffer" : "A8R8G8B8 target");
        open();
        Ref<Texture> targetTexture;
        Ref<Surface> level;
        Surface *target = backBuffer();
        uint32_t destination = 0xFF3090F0;
        if (!backBufferTarget) {
            ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                            D3DPOOL_DEFAULT, targetTexture.out()),
                      D3D_OK);
            targetTexture->GetSurfaceLevel(0, level.out());
            device->SetRenderTarget(0, level.get());
            target = level.get();
            destination = 0x603090F0;
        }
        device->Clear(0, nullptr, D3DCLEAR_TARGET, destination, 1.0f, 0);
        auto factor = [&](uint32_t f, int shift) -> uint32_t {
            uint32_t s = (source >> shift) & 0xFF, d = (destination >> shift) & 0xFF;
            uint32_t sa = source >> 24, da = destination >> 24;
            switch (f) {
            case D3DBLEND_ZERO:
                return 0;
            case D3DBLEND_ONE:
                return 255;
            case D3DBLEND_SRCCOLOR:
                return s;
            case D3DBLEND_INVSRCCOLOR:
                return 255 - s;
            case D3DBLEND_SRCALPHA:
                return sa;
            case D3DBLEND_INVSRCALPHA:
                return 255 - sa;
            case D3DBLEND_DESTALPHA:
                return da;
            case D3DBLEND_INVDESTALPHA:
                return 255 - da;
            case D3DBLEND_DESTCOLOR:
                return d;
            case D3DBLEND_INVDESTCOLOR:
                return 255 - d;
            default:
                return shift == 24 ? 255 : std::min(sa, 255 - da); // SRCALPHASAT
            }
        };
        for (uint32_t fs = D3DBLEND_ZERO; fs <= D3DBLEND_SRCALPHASAT; ++fs) {
            for (uint32_t fd = D3DBLEND_ZERO; fd <= D3DBLEND_SRCALPHASAT; ++fd) {
                int x = int(fs - 1), y = int(fd - 1);
                blend(fs, fd);
                drawQuad(pixelQuad(x, y, source));
                uint32_t expected = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    uint32_t s = (source >> shift) & 0xFF, d = (destination >> shift) & 0xFF;
                    uint32_t value = std::min<uint32_t>(255, product(s, factor(fs, shift)) +
                                                                 product(d, factor(fd, shift)));
                    expected |= value << shift;
                }
                if (backBufferTarget) expected |= 0xFF000000; // X8R8G8B8 stores no alpha
                ASSERT_EQ(pixelOf(target, x, y), expected)
                    << "source factor " << fs << " destination factor " << fd;
            }
        }
        level.reset();
        targetTexture.reset();
        TearDown();
        SetUp();
    }
}

TEST_F(PipelineTest, ColourWriteMaskKeepsMaskedChannels) {
    open(64, 48, D3DFMT_D24S8, 0xFF102030);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_BLUE);
    drawQuad(pixelQuad(0, 0, kWhite));
    EXPECT_EQ(pixel(0, 0), 0xFFFF20FFu);
}

// [SECTION] Render targets

// A RENDERTARGET texture with a depth-stencil surface of its own: drawn into,
// read back through GetRenderTargetData, then sampled onto the back buffer.
TEST_F(PipelineTest, DrawIntoRenderTargetReadsBackAndSamples) {
    open();
    Ref<Texture> target;
    ASSERT_EQ(
        device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, target.out()),
        D3D_OK);
    Ref<Surface> level, depth, backBufferRef;
    target->GetSurfaceLevel(0, level.out());
    ASSERT_EQ(device->CreateDepthStencilSurface(8, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, 1, depth.out()),
              D3D_OK);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBufferRef.out());

    ASSERT_EQ(device->SetRenderTarget(0, level.get()), D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth.get()), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    drawQuad(quad(0, 0, 4, 8, 0xFFFF0000, 0, 0, 1, 1, 0.25f));
    drawQuad(quad(0, 0, 8, 4, 0xFF00FF00, 0, 0, 1, 1, 0.75f)); // behind the red half
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);

    auto expectedAt = [](int x, int y) -> uint32_t {
        if (x < 4) return 0xFFFF0000;
        return y < 4 ? 0xFF00FF00 : 0xFF000000;
    };
    Ref<Texture> copy;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, copy.out()), D3D_OK);
    Ref<Surface> copyLevel;
    copy->GetSurfaceLevel(0, copyLevel.out());
    ASSERT_EQ(device->GetRenderTargetData(level.get(), copyLevel.get()), D3D_OK);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixelOf(copyLevel.get(), x, y), expectedAt(x, y)) << x << "," << y;
    }

    ASSERT_EQ(device->SetRenderTarget(0, backBufferRef.get()), D3D_OK);
    device->SetDepthStencilSurface(nullptr);
    device->SetTexture(0, target.get());
    drawQuad(quad(9.5f, 9.5f, 17.5f, 17.5f, kWhite));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(10 + x, 10 + y), expectedAt(x, y)) << x << "," << y;
    }
    device->SetTexture(0, nullptr);
}

// The window is told which rows a frame may have changed: those of the
// clears and draws since the frame before (every row of the first), none
// for a frame that drew nothing; and the columns they lay within: those of
// the viewports drawn in and of the rectangles cleared (the letterbox bars
// of a frame drawn in the shown viewport alone are left out).
TEST_F(PipelineTest, PresentNamesTheRowsWrittenSinceTheFrameBefore) {
    open();
    auto presented = [this](int32_t top, int32_t bottom, int32_t left, int32_t right) {
        ASSERT_EQ(device->EndScene(), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
        ASSERT_FALSE(windows->frames.empty());
        EXPECT_EQ(windows->frames.back().changedTop, top);
        EXPECT_EQ(windows->frames.back().changedBottom, bottom);
        if (top < bottom) {
            EXPECT_EQ(windows->frames.back().changedLeft, left);
            EXPECT_EQ(windows->frames.back().changedRight, right);
        }
        ASSERT_EQ(device->BeginScene(), D3D_OK);
    };
    presented(0, 48, 0, 64);
    presented(0, 0, 0, 0);
    drawQuad(quad(4, 10, 20, 14, 0xFFFF0000));
    drawQuad(quad(30, 20, 40, 22, 0xFF00FF00));
    presented(10, 22, 0, 64);
    D3DRECT strip{0, 40, 64, 44};
    ASSERT_EQ(device->Clear(1, &strip, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    presented(40, 44, 0, 64);
    // A draw that reaches past the frame: only the frame's rows.
    drawQuad(quad(0, 44, 64, 60, 0xFFFFFFFF));
    presented(44, 48, 0, 64);
    // Drawn in a viewport with bars beside it, and a clear between them.
    const D3DVIEWPORT9 shown{8, 0, 40, 48, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&shown), D3D_OK);
    drawQuad(quad(0, 4, 64, 8, 0xFFFFFFFF));
    presented(4, 8, 8, 48);
    D3DRECT box{20, 30, 30, 34};
    ASSERT_EQ(device->Clear(1, &box, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    drawQuad(quad(12, 2, 16, 3, 0xFFFFFFFF));
    presented(2, 34, 8, 48);
    ASSERT_EQ(device->Clear(1, &box, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    presented(30, 34, 20, 30);
}

// Each frame counts the draws the reference pipeline drew, whole or in
// part: a rectangle goes to the fast paths, and so does one scaled to no
// width, which draws nothing; a turned quad, a line and a triangle list
// with a stray triangle do not; a frame that draws nothing counts none.
// The turned pictures among them are counted apart.
// The frame repeats are off: every frame is drawn.
TEST_F(PipelineTest, EachFrameCountsItsGenericDraws) {
    open();
    device->setRepeatFrames(false);
    auto present = [this] {
        EXPECT_EQ(device->EndScene(), D3D_OK);
        EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        return device->genericDrawsLastFrame();
    };
    EXPECT_EQ(present(), 0u);
    drawQuad(quad(4, 10, 20, 14, 0xFFFF0000));
    drawQuad(quad(30.3f, 10, 30.3f, 14, 0xFF00FF00));
    for (int x = 28; x < 33; ++x)
        EXPECT_EQ(pixel(x, 12), 0xFF000000u) << x;
    EXPECT_EQ(present(), 0u);
    drawQuad(quad(4, 10, 20, 14, 0xFFFF0000));
    const std::vector<TLVertex> turned = {{10.0f, 2.0f, 0.0f, 1.0f, 0xFF00FF00, 0.0f, 0.0f},
                                          {20.0f, 12.0f, 0.0f, 1.0f, 0xFF00FF00, 1.0f, 0.0f},
                                          {0.0f, 12.0f, 0.0f, 1.0f, 0xFF00FF00, 0.0f, 1.0f},
                                          {10.0f, 22.0f, 0.0f, 1.0f, 0xFF00FF00, 1.0f, 1.0f}};
    drawQuad(turned);
    draw(D3DPT_LINELIST, 1, std::vector<TLVertex>{turned[0], turned[3]}, kTLFormat);
    std::vector<TLVertex> list = quad(30, 20, 40, 30, 0xFF0000FF);
    list = {list[0], list[1], list[2], list[2], list[1], list[3], turned[0], turned[1], turned[2]};
    draw(D3DPT_TRIANGLELIST, 3, list, kTLFormat);
    EXPECT_EQ(present(), 3u);
    EXPECT_EQ(device->stats().genericDraws, 3u);
    // Of those only the turned quad is a turned picture; so is a rectangle
    // whose texture runs across it (a quarter turn).
    EXPECT_EQ(device->stats().turnedDraws, 1u);
    std::vector<TLVertex> across = quad(4, 10, 20, 14, 0xFFFF0000);
    for (TLVertex &corner : across)
        std::swap(corner.u, corner.v);
    drawQuad(across);
    EXPECT_EQ(present(), 1u);
    EXPECT_EQ(device->stats().turnedDraws, 2u);
    EXPECT_EQ(present(), 0u);
}

} // namespace
} // namespace pipelinetest
