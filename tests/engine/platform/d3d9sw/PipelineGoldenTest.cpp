// Golden images of small scenes drawn by the reference pipeline, kept as PNG
// beside this file (golden/) and compared byte for byte. On a mismatch the
// actual picture and a difference picture (changed pixels red over a dimmed
// copy) are written to golden-failures/ in the build folder.
// scripts/refresh-goldens.sh writes the goldens again on purpose (it sets
// ORVANTA_REFRESH_GOLDENS=1 for this suite).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/KImage.h"
#include "tests/engine/platform/d3d9sw/PipelineFixture.h"

namespace pipelinetest {
namespace {

using PipelineGoldenTest = PipelineTest;

std::filesystem::path goldenFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "golden";
}

bool readPng(const std::string &path, uint32_t *width, uint32_t *height, std::vector<uint32_t> *argb) {
    std::vector<unsigned char> bytes = testsupport::readBytes(path);
    KImage image;
    if (bytes.empty() || !image.decodeImage(KImage::detectFormat(path.c_str()), bytes.data(), bytes.size())) {
        return false;
    }
    *width = uint32_t(image.getWidth());
    *height = uint32_t(image.getHeight());
    argb->clear();
    for (size_t i = 0; i < size_t(*width) * *height; ++i) {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(image.pixels + i);
        argb->push_back(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return true;
}

class Golden {
public:
    // Compares the back buffer with golden/<name>.png (or writes it when refreshing).
    static void check(const std::string &name, Surface *surface) {
        uint32_t width = surface->width(), height = surface->height();
        std::vector<uint32_t> actual(size_t(width) * height);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x)
                actual[size_t(y) * width + x] = pixelOf(surface, int(x), int(y));
        }
        std::string path = (goldenFolder() / (name + ".png")).string();
        const char *refresh = std::getenv("ORVANTA_REFRESH_GOLDENS");
        if (refresh && std::string(refresh) == "1") {
            std::filesystem::create_directories(goldenFolder());
            ASSERT_TRUE(writePng(path, width, height, actual)) << path;
            return;
        }
        uint32_t goldenWidth = 0, goldenHeight = 0;
        std::vector<uint32_t> golden;
        ASSERT_TRUE(readPng(path, &goldenWidth, &goldenHeight, &golden))
            << path << " is missing: run scripts/refresh-goldens.sh and review the new picture";
        ASSERT_EQ(goldenWidth, width);
        ASSERT_EQ(goldenHeight, height);
        size_t differing = 0;
        std::vector<uint32_t> difference(actual.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            if (actual[i] != golden[i]) {
                ++differing;
                difference[i] = 0xFFFF0000;
            } else {
                difference[i] = 0xFF000000 | ((actual[i] >> 2) & 0x3F3F3F);
            }
        }
        if (differing == 0) return;
        std::filesystem::create_directories("golden-failures");
        writePng("golden-failures/" + name + "-actual.png", width, height, actual);
        writePng("golden-failures/" + name + "-difference.png", width, height, difference);
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << path
                      << "; see golden-failures/ in the build folder";
    }
};

std::vector<uint32_t> checker(uint32_t size, uint32_t cell, uint32_t a, uint32_t b) {
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x)
            texels.push_back(((x / cell + y / cell) % 2) ? a : b);
    }
    return texels;
}

// A user interface scene through the game camera: a rotated and scaled
// picture with LINEAR filtering, a Gouraud-shaded translucent panel, a
// picture clipped by a stencil mask, a masked blit, and debug lines and points.
TEST_F(PipelineGoldenTest, InterfaceScene) {
    open(128, 96, D3DFMT_D24S8, 0xFF183050);
    camera(128, 96);
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            uint32_t alpha = (x == 0 || y == 0 || x == 15 || y == 15) ? 0x60 : 0xFF;
            texels.push_back(alpha << 24 | (x * 16) << 16 | (y * 16) << 8 | ((x + y) % 2 ? 0xC0 : 0x40));
        }
    }
    Ref<Texture> picture = texture(16, 16, {texels});
    blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);

    // Rotated by 30 degrees and scaled 2.5 times about its centre at (40, 34).
    device->SetTexture(0, picture.get());
    filter(0, D3DTEXF_LINEAR);
    float angle = 30.0f * 3.1415927410125732f / 180.0f, scale = 2.5f;
    D3DMATRIX world;
    world.m[0][0] = std::cos(angle) * scale;
    world.m[0][1] = std::sin(angle) * scale;
    world.m[1][0] = -std::sin(angle) * scale;
    world.m[1][1] = std::cos(angle) * scale;
    world.m[3][0] = 40.0f - 0.5f;
    world.m[3][1] = 0.5f - 34.0f;
    device->SetTransform(D3DTS_WORLD, &world);
    draw(D3DPT_TRIANGLESTRIP, 2,
         std::vector<Vertex>{{-8, 8, 0, 0xFFFFFFFF, 0, 0},
                             {8, 8, 0, 0xFFFFFFFF, 1, 0},
                             {-8, -8, 0, 0xFFFFFFFF, 0, 1},
                             {8, -8, 0, 0xFFFFFFFF, 1, 1}},
         kFormat);
    D3DMATRIX identity;
    device->SetTransform(D3DTS_WORLD, &identity);

    // A translucent panel with a colour per corner, untextured.
    device->SetTexture(0, nullptr);
    draw(D3DPT_TRIANGLESTRIP, 2,
         std::vector<Vertex>{{70, -6, 0, 0xC0FF4000, 0, 0},
                             {122, -6, 0, 0x80FFFF00, 0, 0},
                             {70, -44, 0, 0x4000C0FF, 0, 0},
                             {122, -44, 0, 0xFF8000FF, 0, 0}},
         kFormat);

    // A stencil mask shaped as a fan (an octagon), then the picture tiled
    // (WRAP, POINT) over a larger rectangle, drawn inside the mask only.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAREF, 128);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_STENCILENABLE, 1);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    std::vector<Vertex> fan{{32, -70, 0, 0xFFFFFFFF, 0, 0}};
    for (int i = 0; i <= 8; ++i) {
        float a = float(i) * 3.1415927f / 4.0f;
        fan.push_back({32 + 20 * std::cos(a), -70 - 20 * std::sin(a), 0, 0xFFFFFFFF, 0, 0});
    }
    draw(D3DPT_TRIANGLEFAN, 8, fan, kFormat);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESS);
    device->SetTexture(0, picture.get());
    filter(0, D3DTEXF_POINT);
    draw(D3DPT_TRIANGLESTRIP, 2,
         std::vector<Vertex>{{5.5f, -43.5f, 0, 0xFFFFFFFF, 0, 0},
                             {59.5f, -43.5f, 0, 0xFFFFFFFF, 2.5f, 0},
                             {5.5f, -95.5f, 0, 0xFFFFFFFF, 0, 2.5f},
                             {59.5f, -95.5f, 0, 0xFFFFFFFF, 2.5f, 2.5f}},
         kFormat);
    device->SetRenderState(D3DRS_STENCILENABLE, 0);

    // A masked blit: the picture's colour, a radial mask's alpha.
    std::vector<uint32_t> maskTexels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            int d = (2 * x - 7) * (2 * x - 7) + (2 * y - 7) * (2 * y - 7);
            maskTexels.push_back(uint32_t(std::max(0, 255 - d * 3)) << 24 | 0x00FF00);
        }
    }
    Ref<Texture> mask = texture(8, 8, {maskTexels});
    device->SetTexture(1, mask.get());
    filter(1, D3DTEXF_LINEAR);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    draw(D3DPT_TRIANGLESTRIP, 2,
         std::vector<Vertex2>{{75.5f, -53.5f, 0, 0xFFFFFFFF, 0, 0, 0, 0},
                              {115.5f, -53.5f, 0, 0xFFFFFFFF, 1, 0, 1, 0},
                              {75.5f, -89.5f, 0, 0xFFFFFFFF, 0, 1, 0, 1},
                              {115.5f, -89.5f, 0, 0xFFFFFFFF, 1, 1, 1, 1}},
         kFormat2);
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);

    // Debug outlines and points.
    device->SetTexture(0, nullptr);
    draw(D3DPT_LINESTRIP, 4,
         std::vector<Vertex>{{66, -50, 0, 0xFFFFFFFF, 0, 0},
                             {124, -50, 0, 0xFFFF8080, 0, 0},
                             {124, -93, 0, 0xFF80FF80, 0, 0},
                             {66, -93, 0, 0xFF8080FF, 0, 0},
                             {66, -50, 0, 0xFFFFFFFF, 0, 0}},
         kFormat);
    draw(D3DPT_LINELIST, 1, std::vector<Vertex>{{2, -2, 0, 0xFFFFFF00, 0, 0}, {30, -9, 0, 0xFF00FFFF, 0, 0}},
         kFormat);
    std::vector<Vertex> points;
    for (int i = 0; i < 12; ++i)
        points.push_back({float(4 + 5 * i), -92.0f, 0, 0xFFFFFFFF, 0, 0});
    draw(D3DPT_POINTLIST, 12, points, kFormat);

    device->SetTexture(0, nullptr);
    Golden::check("interface", backBuffer());
}

// A perspective scene: a mipmapped checker floor receding to the horizon,
// two interpenetrating triangles sorted by the 24-bit depth buffer, culling
// on, and a triangle cut where it passes behind the eye.
TEST_F(PipelineGoldenTest, PerspectiveScene) {
    open(96, 96, D3DFMT_D24S8, 0xFF101010);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Looking along +z with a 90-degree view: w = z and z' = z - 0.5, so the
    // depth z' / w = 1 - 0.5 / z runs from 0 at z = 0.5 toward 1 far away.
    D3DMATRIX identity, projection;
    projection.m[2][2] = 1.0f;
    projection.m[3][2] = -0.5f;
    projection.m[2][3] = 1.0f;
    projection.m[3][3] = 0.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);

    std::vector<std::vector<uint32_t>> levels;
    const uint32_t tints[6] = {0xFFFFFFFF, 0xFFFFC0C0, 0xFFC0FFC0, 0xFFC0C0FF, 0xFFFFFFC0, 0xFFC0FFFF};
    for (uint32_t level = 0, size = 32; size >= 1; ++level, size /= 2) {
        std::vector<uint32_t> texels = checker(size, std::max(1u, size / 8), 0xFF202020, tints[level]);
        levels.push_back(texels);
    }
    Ref<Texture> floor = texture(32, 32, levels);
    device->SetTexture(0, floor.get());
    filter(0, D3DTEXF_LINEAR, D3DTEXF_POINT);
    // The floor: y = -1, z from 1 to 20, clockwise as seen from above the eye.
    draw(D3DPT_TRIANGLESTRIP, 2,
         std::vector<Vertex>{{-4, -1, 20, 0xFFFFFFFF, 0, 0},
                             {4, -1, 20, 0xFFFFFFFF, 8, 0},
                             {-4, -1, 1, 0xFFFFFFFF, 0, 8},
                             {4, -1, 1, 0xFFFFFFFF, 8, 8}},
         kFormat);

    device->SetTexture(0, nullptr);
    draw(D3DPT_TRIANGLELIST, 4,
         std::vector<Vertex>{
             // Two triangles that pass through each other.
             {-1.5f, 1.2f, 3, 0xFFFF4040, 0, 0},
             {1.5f, 0.2f, 5, 0xFFFF4040, 0, 0},
             {-1.0f, -0.8f, 3, 0xFFFFC040, 0, 0},
             {1.5f, 1.2f, 3, 0xFF4040FF, 0, 0},
             {1.0f, -0.8f, 3, 0xFF40C0FF, 0, 0},
             {-1.5f, 0.2f, 5, 0xFF4040FF, 0, 0},
             // Counter-clockwise on screen: culled.
             {-0.5f, 0.5f, 2, 0xFF00FF00, 0, 0},
             {0.0f, -0.5f, 2, 0xFF00FF00, 0, 0},
             {0.5f, 0.5f, 2, 0xFF00FF00, 0, 0},
             // Reaches from in front of the eye to behind it.
             {-0.5f, 0.9f, 2, 0xFFFF00FF, 0, 0},
             {-2.0f, 1.5f, 2, 0xFFFFFFFF, 0, 0},
             {-1.0f, 1.0f, -1, 0xFF00FFFF, 0, 0},
         },
         kFormat);
    Golden::check("perspective", backBuffer());
}

} // namespace
} // namespace pipelinetest
