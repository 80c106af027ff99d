// A texture told its used part stores only that part: drawn on every path
// (fast and reference), with every filter and address mode, across its
// edges, scaled, turned and mipmapped, it must give the bytes of the same
// texture stored whole with zeros beyond the used part; a lock or fill
// beyond the used part stores it whole, its texels kept.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/platform/d3d9sw/PipelineFixture.h"

namespace pipelinetest {
namespace {

constexpr uint32_t kPadWidth = 64, kPadHeight = 32, kUsedWidth = 37, kUsedHeight = 19;

// Texel (x, y) of the picture: varied colour and alpha, opaque or clear.
uint32_t pictureTexel(uint32_t x, uint32_t y) {
    uint32_t seed = (x * 2654435761u) ^ (y * 40503u + 17u);
    seed ^= seed >> 13;
    seed *= 0x5BD1E995u;
    const uint32_t alpha = (x + y) % 5 == 0 ? 0 : (x * 7 + y) % 3 == 0 ? 0xFF : (seed >> 24);
    return alpha << 24 | (seed & 0xFFFFFF);
}

class PartStoredTextureTest : public PipelineTest {
protected:
    // A padded texture of `levels` whose used part holds the picture, the
    // rest zero; stored in part when `part`, else whole.
    Ref<Texture> padded(D3DFORMAT format, uint32_t levels, bool part) {
        Ref<Texture> made;
        EXPECT_EQ(device->CreateTexture(kPadWidth, kPadHeight, levels, 0, format, D3DPOOL_MANAGED, made.out()),
                  D3D_OK);
        if (!made) return made;
        if (part) made->storeOnly(kUsedWidth, kUsedHeight);
        uint32_t w = kUsedWidth, h = kUsedHeight;
        for (uint32_t level = 0; level < levels; ++level) {
            RECT area{0, 0, int32_t(w), int32_t(h)};
            D3DLOCKED_RECT locked;
            EXPECT_EQ(made->LockRect(level, &locked, &area, D3DLOCK_DISCARD), D3D_OK);
            for (uint32_t y = 0; y < h; ++y) {
                uint32_t *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) +
                                                             size_t(y) * uint32_t(locked.Pitch));
                for (uint32_t x = 0; x < w; ++x)
                    row[x] = pictureTexel(x + level * 3, y);
            }
            made->UnlockRect(level);
            w = std::max(w / 2, 1u);
            h = std::max(h / 2, 1u);
        }
        return made;
    }

    struct Scene {
        const char *name;
        uint32_t filterType;
        uint32_t address;
        float x, y, scale, angle;
        // Texture coordinates beyond 0..1 reach the padding and, wrapped or
        // mirrored, the texture's far side.
        float u1, v1, u2, v2;
        bool blended;
    };

    // The back buffer after drawing `scene` with `texture`.
    std::vector<uint32_t> drawScene(const Scene &scene, Texture *tex, bool mipmapped) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF305070, 1.0f, 0);
        device->SetTexture(0, tex);
        filter(0, scene.filterType, mipmapped ? D3DTEXF_POINT : D3DTEXF_NONE);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, scene.address);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, scene.address);
        if (scene.blended)
            blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        else
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        const float w = float(kPadWidth) * (scene.u2 - scene.u1) * scene.scale;
        const float h = float(kPadHeight) * (scene.v2 - scene.v1) * scene.scale;
        const float c = std::cos(scene.angle), s = std::sin(scene.angle);
        const float cx[4] = {0, w, 0, w}, cy[4] = {0, 0, h, h};
        const float us[4] = {scene.u1, scene.u2, scene.u1, scene.u2};
        const float vs[4] = {scene.v1, scene.v1, scene.v2, scene.v2};
        std::vector<TLVertex> strip;
        for (int k = 0; k < 4; ++k)
            strip.push_back({scene.x - 0.5f + cx[k] * c - cy[k] * s, scene.y - 0.5f + cx[k] * s + cy[k] * c, 0.0f,
                             1.0f, 0xFFFFFFFF, us[k], vs[k]});
        drawQuad(strip);
        std::vector<uint32_t> out;
        for (uint32_t y = 0; y < parameters.BackBufferHeight; ++y)
            for (uint32_t x = 0; x < parameters.BackBufferWidth; ++x)
                out.push_back(pixel(int(x), int(y)));
        return out;
    }
};

TEST_F(PartStoredTextureTest, DrawsTheBytesOfTheWholeTextureOnEveryPath) {
    const Scene scenes[] = {
        {"unit", D3DTEXF_POINT, D3DTADDRESS_CLAMP, 4, 4, 1.0f, 0, 0, 0, 1, 1, true},
        {"unit-opaque-copy", D3DTEXF_POINT, D3DTADDRESS_CLAMP, 4, 4, 1.0f, 0, 0, 0, 1, 1, false},
        {"edge-linear", D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 3.25f, 2.5f, 1.5f, 0, 0.3f, 0.2f, 0.9f, 0.8f, true},
        {"shrunk-linear", D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 6, 5, 0.7f, 0, 0, 0, 1, 1, true},
        {"clamp-beyond", D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 2, 2, 1.25f, 0, -0.2f, -0.3f, 1.4f, 1.6f, true},
        {"wrap", D3DTEXF_LINEAR, D3DTADDRESS_WRAP, 2, 2, 1.0f, 0, -0.5f, -0.5f, 1.5f, 1.5f, true},
        {"wrap-point", D3DTEXF_POINT, D3DTADDRESS_WRAP, 2, 2, 1.0f, 0, -0.5f, -0.5f, 1.5f, 1.5f, false},
        {"mirror", D3DTEXF_LINEAR, D3DTADDRESS_MIRROR, 2, 2, 0.75f, 0, -1.0f, -1.0f, 2.0f, 2.0f, true},
        {"turned", D3DTEXF_LINEAR, D3DTADDRESS_WRAP, 50, 3, 1.3f, 0.6f, -0.2f, 0, 1.2f, 1, true},
    };
    struct Kind {
        D3DFORMAT format;
        uint32_t levels;
    };
    const Kind kinds[] = {{D3DFMT_A8R8G8B8, 1}, {D3DFMT_X8R8G8B8, 1}, {D3DFMT_A8R8G8B8, 3}};
    for (bool fast : {true, false}) {
        SoftDeviceConfig config;
        config.fastPaths = fast;
        SoftDeviceConfig::setCurrent(config);
        open(140, 110, D3DFMT_UNKNOWN);
        ASSERT_FALSE(HasFatalFailure());
        for (const Kind &kind : kinds) {
            Ref<Texture> whole = padded(kind.format, kind.levels, false);
            Ref<Texture> part = padded(kind.format, kind.levels, true);
            ASSERT_TRUE(whole && part);
            ASSERT_EQ(part->level(0)->storedWidth(), kUsedWidth + 1);
            ASSERT_EQ(part->level(0)->storedHeight(), kUsedHeight + 1);
            for (const Scene &scene : scenes) {
                const std::string name = std::string(scene.name) + (fast ? " fast" : " reference") + " format " +
                                         std::to_string(int(kind.format)) + " levels " +
                                         std::to_string(kind.levels);
                const bool mipmapped = kind.levels > 1;
                EXPECT_EQ(drawScene(scene, part.get(), mipmapped), drawScene(scene, whole.get(), mipmapped))
                    << name;
            }
            device->SetTexture(0, nullptr);
        }
        device->EndScene();
        device.reset();
        direct3d.reset();
        windows->destroyWindow(window);
    }
}

// A mask marked into the stencil through the alpha test by the texture at
// unit scale, across the used part and the zeros beyond it, then a fill
// drawn through it: the part-stored texture clips as the whole one, with
// the zeros failing the alpha test and passing it.
TEST_F(PartStoredTextureTest, AMaskMarkedByTheTextureClipsAsTheWholeOne) {
    for (bool fast : {true, false}) {
        SoftDeviceConfig config;
        config.fastPaths = fast;
        SoftDeviceConfig::setCurrent(config);
        open(140, 110);
        ASSERT_FALSE(HasFatalFailure());
        Ref<Texture> whole = padded(D3DFMT_A8R8G8B8, 1, false), part = padded(D3DFMT_A8R8G8B8, 1, true);
        ASSERT_TRUE(whole && part);
        auto clipped = [&](Texture *tex, uint32_t alphaRef) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF305070, 1.0f, 0);
            device->SetRenderState(D3DRS_STENCILENABLE, 1);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            device->SetRenderState(D3DRS_ALPHAREF, alphaRef);
            device->SetTexture(0, tex);
            filter(0, D3DTEXF_POINT);
            for (const float at : {4.0f, 21.0f})
                drawQuad(quad(at - 0.5f, at - 0.5f, at + float(kPadWidth) - 0.5f,
                              at + float(kPadHeight) - 0.5f, 0xFFFFFFFF));
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
            device->SetRenderState(D3DRS_STENCILREF, 1);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
            device->SetTexture(0, nullptr);
            drawQuad(quad(-0.5f, -0.5f, 139.5f, 109.5f, 0xFFC08040));
            device->SetRenderState(D3DRS_STENCILENABLE, 0);
            std::vector<uint32_t> out;
            for (uint32_t y = 0; y < parameters.BackBufferHeight; ++y)
                for (uint32_t x = 0; x < parameters.BackBufferWidth; ++x)
                    out.push_back(pixel(int(x), int(y)));
            return out;
        };
        for (const uint32_t alphaRef : {0u, 1u, 128u})
            EXPECT_EQ(clipped(part.get(), alphaRef), clipped(whole.get(), alphaRef))
                << (fast ? "fast" : "reference") << ", alpha from " << alphaRef;
        device->SetTexture(0, nullptr);
        device->EndScene();
        device.reset();
        direct3d.reset();
        windows->destroyWindow(window);
    }
}

TEST_F(PartStoredTextureTest, ALockOrFillBeyondTheUsedPartStoresItWhole) {
    open(16, 16, D3DFMT_UNKNOWN);
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char *name;
        RECT reach; // locked (or, for the fill, filled) beyond the used part
        bool fill;
    };
    const Case cases[] = {
        {"right of it", {int32_t(kUsedWidth), 0, int32_t(kUsedWidth) + 1, 1}, false},
        {"below it", {0, int32_t(kUsedHeight), 1, int32_t(kUsedHeight) + 1}, false},
        {"the whole level", {0, 0, int32_t(kPadWidth), int32_t(kPadHeight)}, false},
        {"filled to the corner", {30, 10, int32_t(kPadWidth), int32_t(kPadHeight)}, true},
    };
    for (const Case &c : cases) {
        Ref<Texture> tex = padded(D3DFMT_A8R8G8B8, 1, true);
        ASSERT_TRUE(tex);
        Surface *level = tex->level(0);
        EXPECT_FALSE(level->storeOnly(4, 4)) << c.name << ": it has storage already";
        if (c.fill) {
            level->fillColour(c.reach, 0x11223344);
        } else {
            D3DLOCKED_RECT locked;
            ASSERT_EQ(tex->LockRect(0, &locked, &c.reach, 0), D3D_OK) << c.name;
            *static_cast<uint32_t *>(locked.pBits) = 0x11223344;
            tex->UnlockRect(0);
        }
        EXPECT_EQ(level->storedWidth(), kPadWidth) << c.name;
        EXPECT_EQ(level->storedHeight(), kPadHeight) << c.name;
        EXPECT_EQ(level->pitch(), kPadWidth * 4) << c.name;
        const uint32_t *texels = level->argb();
        for (uint32_t y = 0; y < kPadHeight; ++y) {
            for (uint32_t x = 0; x < kPadWidth; ++x) {
                const bool reached = int32_t(x) >= c.reach.left && int32_t(y) >= c.reach.top &&
                                     (c.fill ? int32_t(x) < c.reach.right && int32_t(y) < c.reach.bottom
                                             : int32_t(x) == c.reach.left && int32_t(y) == c.reach.top);
                const uint32_t expected = reached                                   ? 0x11223344u
                                          : x < kUsedWidth && y < kUsedHeight ? pictureTexel(x, y)
                                                                                    : 0u;
                ASSERT_EQ(texels[y * kPadWidth + x], expected) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

} // namespace
} // namespace pipelinetest
