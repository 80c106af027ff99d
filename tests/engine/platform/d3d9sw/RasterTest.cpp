// Coverage and geometry of the reference pipeline: fill rule, culling, strip
// winding, points, lines, the game camera, perspective and clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/platform/d3d9sw/PipelineFixture.h"

namespace pipelinetest {
namespace {

using RasterTest = PipelineTest;

constexpr uint32_t kRasterWhite = 0xFFFFFFFF;
constexpr uint32_t kRasterBlack = 0xFF000000;

TEST_F(RasterTest, ScreenSpaceStripCoversHalfOpenPixelSquare) {
    open();
    // Direct3D 9's default culling (counter-clockwise) keeps both triangles:
    // the strip's second triangle is turned back to the first one's winding.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    drawQuad(quad(0, 0, 10, 10, kRasterWhite));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(pixel(x, y), x < 10 && y < 10 ? kRasterWhite : kRasterBlack) << x << "," << y;
        }
    }
    EXPECT_EQ(device->stats().pixels, 100u);
}

TEST_F(RasterTest, QuadOfTwoTrianglesBlendsItsSharedEdgeOnce) {
    open();
    blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // The diagonal of an 8 x 8 square runs through pixel centres: each belongs
    // to exactly one triangle. Twice blended would give 0xC0.
    drawQuad(quad(2, 3, 10, 11, 0x80FFFFFF));
    for (int y = 3; y < 11; ++y) {
        for (int x = 2; x < 10; ++x)
            EXPECT_EQ(pixel(x, y), 0xFF808080u) << x << "," << y;
    }
    EXPECT_EQ(device->stats().pixels, 64u);
}

TEST_F(RasterTest, CullModesDropTheirWinding) {
    struct Case {
        uint32_t cull;
        bool clockwiseDrawn, counterClockwiseDrawn;
    } cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cull);
        open();
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        // On screen (y down): right then down is clockwise.
        draw(D3DPT_TRIANGLELIST, 1,
             std::vector<TLVertex>{
                 {0, 0, 0, 1, kRasterWhite, 0, 0}, {10, 0, 0, 1, kRasterWhite, 0, 0}, {0, 10, 0, 1, kRasterWhite, 0, 0}},
             kTLFormat);
        draw(D3DPT_TRIANGLELIST, 1,
             std::vector<TLVertex>{
                 {20, 0, 0, 1, kRasterWhite, 0, 0}, {20, 10, 0, 1, kRasterWhite, 0, 0}, {30, 0, 0, 1, kRasterWhite, 0, 0}},
             kTLFormat);
        EXPECT_EQ(pixel(2, 2) == kRasterWhite, c.clockwiseDrawn);
        EXPECT_EQ(pixel(22, 2) == kRasterWhite, c.counterClockwiseDrawn);
        TearDown();
        SetUp();
    }
}

TEST_F(RasterTest, PointLightsThePixelItsPositionRoundsTo) {
    open();
    draw(D3DPT_POINTLIST, 3,
         std::vector<TLVertex>{
             {3, 4, 0, 1, kRasterWhite, 0, 0}, {7.4f, 8.6f, 0, 1, kRasterWhite, 0, 0}, {-0.6f, 2, 0, 1, kRasterWhite, 0, 0}},
         kTLFormat);
    EXPECT_EQ(pixel(3, 4), kRasterWhite);
    EXPECT_EQ(pixel(7, 9), kRasterWhite);
    EXPECT_EQ(device->stats().pixels, 2u); // the third rounds to x = -1, outside
}

TEST_F(RasterTest, LinesAreHalfOpenAlongTheMajorAxis) {
    open();
    draw(D3DPT_LINELIST, 2,
         std::vector<TLVertex>{{0, 0, 0, 1, kRasterWhite, 0, 0},
                               {5, 0, 0, 1, kRasterWhite, 0, 0},
                               {20, 9, 0, 1, kRasterWhite, 0, 0},
                               {20, 3, 0, 1, kRasterWhite, 0, 0}},
         kTLFormat);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(pixel(x, 0), x < 5 ? kRasterWhite : kRasterBlack) << x;
    // Upward: from row 9 down to row 4, row 3 (the end) left out.
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(pixel(20, y), y >= 4 && y <= 9 ? kRasterWhite : kRasterBlack) << y;
    EXPECT_EQ(device->stats().pixels, 11u);

    // A strip does not light its joints twice.
    blend(D3DBLEND_ONE, D3DBLEND_ONE);
    draw(D3DPT_LINESTRIP, 2,
         std::vector<TLVertex>{{0, 20, 0, 1, 0xFF404040, 0, 0},
                               {4, 20, 0, 1, 0xFF404040, 0, 0},
                               {4, 30, 0, 1, 0xFF404040, 0, 0}},
         kTLFormat);
    EXPECT_EQ(pixel(4, 20), 0xFF404040u);
    EXPECT_EQ(pixel(3, 20), 0xFF404040u);
    EXPECT_EQ(pixel(4, 29), 0xFF404040u);
    EXPECT_EQ(pixel(4, 30), kRasterBlack);
}

// A 10 x 10 picture blitted through the game camera lands texel for texel:
// the blit's half-pixel move puts every texel centre on a pixel centre.
TEST_F(RasterTest, GameCameraBlitIsTexelForTexel) {
    for (uint32_t filterType : {D3DTEXF_LINEAR, D3DTEXF_POINT}) {
        SCOPED_TRACE(filterType);
        open(1200, 900, D3DFMT_D24S8, 0xFF000000);
        camera(1200, 900);
        std::vector<uint32_t> texels;
        for (uint32_t y = 0; y < 10; ++y) {
            for (uint32_t x = 0; x < 10; ++x)
                texels.push_back(0xFF000000 | (x * 25) << 16 | (y * 25) << 8 | (x ^ y));
        }
        Ref<Texture> picture = texture(10, 10, {texels});
        device->SetTexture(0, picture.get());
        filter(0, filterType);
        draw(D3DPT_TRIANGLESTRIP, 2,
             std::vector<Vertex>{{4.5f, -6.5f, 0, kRasterWhite, 0, 0},
                                 {14.5f, -6.5f, 0, kRasterWhite, 1, 0},
                                 {4.5f, -16.5f, 0, kRasterWhite, 0, 1},
                                 {14.5f, -16.5f, 0, kRasterWhite, 1, 1}},
             kFormat);
        for (int y = 5; y < 19; ++y) {
            for (int x = 3; x < 17; ++x) {
                bool inside = x >= 5 && x <= 14 && y >= 7 && y <= 16;
                uint32_t expected = inside ? texels[size_t(y - 7) * 10 + size_t(x - 5)] : kRasterBlack;
                ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
            }
        }
        device->SetTexture(0, nullptr);
        picture.reset();
        TearDown();
        SetUp();
    }
}

TEST_F(RasterTest, UnboundTextureShowsTheVertexColour) {
    open();
    drawQuad(quad(0, 0, 4, 4, 0xFF336699));
    EXPECT_EQ(pixel(1, 1), 0xFF336699u);
}

// Lighting is never evaluated: a vertex without a colour is white, so a
// textured draw of the static 3D layout shows its texels as they are.
TEST_F(RasterTest, LitDrawComesOutUnlit) {
    open();
    camera(64, 48);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    D3DMATERIAL9 dark; // all zero: a lit draw would be black
    device->SetMaterial(&dark);
    Ref<Texture> picture = texture(2, 1, {{0xFF20A040, 0xFFC01080}});
    device->SetTexture(0, picture.get());
    draw(D3DPT_TRIANGLESTRIP, 2,
         std::vector<NormalVertex>{{-0.5f, 0.5f, 0, 0, 0, -1, 0, 0},
                                   {1.5f, 0.5f, 0, 0, 0, -1, 1, 0},
                                   {-0.5f, -0.5f, 0, 0, 0, -1, 0, 1},
                                   {1.5f, -0.5f, 0, 0, 0, -1, 1, 1}},
         kNormalFormat);
    EXPECT_EQ(pixel(0, 0), 0xFF20A040u);
    EXPECT_EQ(pixel(1, 0), 0xFFC01080u);
    device->SetTexture(0, nullptr);
}

// u and v follow rhw across the screen: with w = 1 on the left and w = 4 on
// the right, the texture is compressed toward the right.
TEST_F(RasterTest, TextureCoordinatesArePerspectiveCorrect) {
    open();
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i)
        texels.push_back(0xFF000000 | i * 16);
    Ref<Texture> ramp = texture(16, 1, {texels});
    device->SetTexture(0, ramp.get());
    const float farW = 0.25f;
    drawQuad({{-0.5f, -0.5f, 0, 1, kRasterWhite, 0, 0},
              {15.5f, -0.5f, 0, farW, kRasterWhite, 1, 0},
              {-0.5f, 0.5f, 0, 1, kRasterWhite, 0, 1},
              {15.5f, 0.5f, 0, farW, kRasterWhite, 1, 1}});
    for (int x = 0; x < 16; ++x) {
        double t = (x + 0.5) / 16.0;
        double u = t * farW / ((1 - t) + t * farW);
        uint32_t expected = 0xFF000000 | uint32_t(std::floor(u * 16)) * 16;
        EXPECT_EQ(pixel(x, 0), expected) << x;
    }
    device->SetTexture(0, nullptr);
}

// A triangle that reaches behind the eye is cut at w = epsilon; its front
// part still draws, and a triangle wholly behind draws nothing.
TEST_F(RasterTest, TrianglesAreClippedWhereTheyReachBehindTheEye) {
    open(64, 64);
    // Perspective: w = z, x and y scaled to [-1, 1] at z = 1.
    D3DMATRIX identity, perspective;
    perspective.m[2][3] = 1.0f;
    perspective.m[3][3] = 0.0f;
    perspective.m[2][2] = 0.5f;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &perspective);
    draw(D3DPT_TRIANGLELIST, 2,
         std::vector<Vertex>{{-0.5f, -0.5f, 1, kRasterWhite, 0, 0},
                             {0.5f, -0.5f, 1, kRasterWhite, 0, 0},
                             {0, 1.5f, -1, kRasterWhite, 0, 0},
                             {-0.5f, -0.5f, -1, 0xFFFF0000, 0, 0},
                             {0.5f, -0.5f, -1, 0xFFFF0000, 0, 0},
                             {0, 0.5f, -2, 0xFFFF0000, 0, 0}},
         kFormat);
    // The front edge at z = 1 spans pixels 16-47 on row 47 (y = -0.5 maps to 48).
    EXPECT_EQ(pixel(32, 47), kRasterWhite);
    EXPECT_EQ(pixel(17, 47), kRasterWhite);
    EXPECT_EQ(pixel(32, 5), kRasterWhite); // toward the horizon, far above
    EXPECT_GT(device->stats().pixels, 0u);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            ASSERT_NE(pixel(x, y), 0xFFFF0000u) << x << "," << y;
    }
}

TEST_F(RasterTest, ViewportBoundsTheDraw) {
    open();
    D3DVIEWPORT9 viewport{4, 5, 10, 6, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    drawQuad(quad(-100, -100, 100, 100, kRasterWhite));
    EXPECT_EQ(device->stats().pixels, 60u);
    EXPECT_EQ(pixel(4, 5), kRasterWhite);
    EXPECT_EQ(pixel(13, 10), kRasterWhite);
    EXPECT_EQ(pixel(3, 5), kRasterBlack);
    EXPECT_EQ(pixel(14, 10), kRasterBlack);
    EXPECT_EQ(pixel(4, 11), kRasterBlack);
}

// Far-off positions are clipped to a guard band before they reach the
// rasterizer's fixed point; positions that are not numbers drop their primitive.
TEST_F(RasterTest, FarOffAndNonFiniteVerticesAreHandled) {
    open();
    drawQuad(quad(-1e9f, -1e9f, 1e9f, 1e9f, kRasterWhite));
    EXPECT_EQ(device->stats().pixels, 64u * 48u);
    EXPECT_EQ(pixel(63, 47), kRasterWhite);

    const float nan = std::nanf("");
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kRasterBlack, 1.0f, 0), D3D_OK);
    draw(D3DPT_TRIANGLELIST, 1,
         std::vector<TLVertex>{
             {0, 0, 0, 1, kRasterWhite, 0, 0}, {nan, 0, 0, 1, kRasterWhite, 0, 0}, {0, 10, 0, 1, kRasterWhite, 0, 0}},
         kTLFormat);
    draw(D3DPT_LINELIST, 1, std::vector<TLVertex>{{0, 0, 0, 1, kRasterWhite, 0, 0}, {5, nan, 0, 1, kRasterWhite, 0, 0}},
         kTLFormat);
    EXPECT_EQ(device->stats().pixels, 64u * 48u);
}

// A depth-stencil surface smaller than the target bounds the draw while
// depth or stencil is in use, and is ignored otherwise.
TEST_F(RasterTest, SmallerDepthSurfaceBoundsTheDraw) {
    open();
    Ref<Surface> depth;
    ASSERT_EQ(device->CreateDepthStencilSurface(16, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, 1, depth.out()),
              D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth.get()), D3D_OK);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    drawQuad(quad(0, 0, 64, 48, kRasterWhite));
    EXPECT_EQ(device->stats().pixels, 16u * 8u);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    drawQuad(quad(0, 0, 64, 48, kRasterWhite));
    EXPECT_EQ(device->stats().pixels, 16u * 8u + 64u * 48u);
    device->SetDepthStencilSurface(nullptr);
}

} // namespace
} // namespace pipelinetest
