// The fast paths against the reference pipeline: seeded random scenes (unit,
// scaled, rotated and stretched blits, every blend factor, solid fills,
// glyph-quad lists, stencil clips, viewports as clip rectangles, drawing into
// a render-target texture, two-texture masks) drawn with the fast paths off,
// on with one thread and with two, with the AVX2 and with the baseline
// kernels, must leave the same bytes. On a difference both pictures are
// written to test-output/span-failures/ beside the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/d3d9sw/SpanKernels.h"
#include "tests/engine/platform/d3d9sw/PipelineFixture.h"
#include "tests/support/TestSupport.h"

namespace pipelinetest {
namespace {

// The scenes' own generator (the game's 15-bit one).
class Random {
public:
    explicit Random(uint32_t seed) : state(seed) {}
    uint32_t next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    float range(float low, float high) { return low + (high - low) * float(next()) / 32767.0f; }
    uint32_t colour() {
        uint32_t c = next() << 17 ^ next() << 2 ^ next();
        return chance(40) ? (c | 0x00FFFFFF) : c; // often a white tint with some alpha
    }

private:
    uint32_t state;
};

// What one run of a scene leaves: the back buffer and the render-target
// texture, as stored.
struct Result {
    std::vector<uint32_t> backBuffer;
    std::vector<uint32_t> target;
    uint64_t pixels = 0;
    uint64_t spanPixels = 0;
    // Of those, the ones of the stretched blits (edge scene).
    uint64_t stretchPixels = 0;
    uint64_t stretchSpanPixels = 0;
    uint64_t keptDraws = 0;
    uint64_t genericDraws = 0; // draws the reference pipeline drew, whole or in part
    uint64_t stripDraws = 0;   // draws it drew strips of
};

constexpr uint32_t kWidth = 272, kHeight = 248; // above 64 k pixels: a full draw is shared
constexpr uint32_t kTargetSize = 64;

// Each fast path against the reference: one drawing thread and two, with
// the AVX2 kernels and with the baseline ones.
struct PathVariant {
    const char *name;
    uint32_t threads;
    bool baseline;
};
constexpr PathVariant kEveryPath[] = {{"one-thread", 1, false},
                                      {"two-threads", 2, false},
                                      {"baseline-one-thread", 1, true},
                                      {"baseline-two-threads", 2, true}};

void saveFailure(const std::string &name, uint32_t width, uint32_t height,
                 const std::vector<uint32_t> &reference, const std::vector<uint32_t> &actual) {
    const std::string folder = testsupport::outputFolder("span-failures");
    writePng(folder + "/" + name + "-reference.png", width, height, reference);
    writePng(folder + "/" + name + "-fast.png", width, height, actual);
}

// Draws by `draw` on every fast path and compares each back buffer of
// width x height with the reference's byte for byte; `check` looks at a fast
// draw's counts under its name ("<prefix>-<path>").
void expectEveryPathAsReference(const Result &reference, const std::string &prefix, uint32_t width,
                                uint32_t height, const std::function<Result(const SoftDeviceConfig &)> &draw,
                                const std::function<void(const Result &, const std::string &)> &check) {
    SoftDeviceConfig config;
    for (const PathVariant &variant : kEveryPath) {
        config.fastPaths = true;
        config.threads = variant.threads;
        config.baselineSpans = variant.baseline;
        const Result fast = draw(config);
        if (::testing::Test::HasFatalFailure()) return;
        const std::string name = prefix + "-" + variant.name;
        check(fast, name);
        if (fast.backBuffer != reference.backBuffer) {
            saveFailure(name, width, height, reference.backBuffer, fast.backBuffer);
            ADD_FAILURE() << name << ": the back buffer differs (pictures in test-output/span-failures/ beside the test program)";
        }
    }
}

class SpanEquivalenceTest : public PipelineTest {
protected:
    // A device made on `config` with the scenes' target and camera; false
    // when it could not be opened.
    bool openScene(const SoftDeviceConfig &config) {
        SoftDeviceConfig::setCurrent(config);
        open(kWidth, kHeight, D3DFMT_D24S8, 0xFF203040);
        if (HasFatalFailure()) return false;
        camera(float(kWidth), float(kHeight));
        return true;
    }

    // texturedMasks: stencil clips are marked by a texture's alpha through
    // the alpha test, as the game's masks are.
    Result run(uint32_t seed, const SoftDeviceConfig &config, bool texturedMasks = false) {
        maskedByTexture = texturedMasks;
        Result result;
        if (!openScene(config)) return result;
        Random random(seed);
        makeTextures(random);
        Ref<Surface> back;
        device->GetRenderTarget(0, back.out());
        Ref<Surface> targetLevel;
        renderTarget->GetSurfaceLevel(0, targetLevel.out());

        // A background over the whole target first, so the split is used.
        device->SetTexture(0, textures[0].get());
        filter(0, D3DTEXF_LINEAR);
        blit(random, textures[0].get(), 0, 0, 64, 64, -3.0f, -2.0f, float(kWidth + 6) / 64.0f, 0xFFFFFFFF, 0);
        // Panels: the first picture, whose rows hold stretches of one
        // colour, drawn whole at unit scale, as the screens' plates are.
        for (int panel = 0; panel < 6; ++panel) {
            randomStates(random);
            blit(random, textures[0].get(), 0, 0, 64, 64, float(random.below(200)), float(random.below(180)), 1.0f,
                 random.colour(), 0);
        }
        for (int step = 0; step < 70; ++step)
            randomStep(random, back.get(), targetLevel.get());

        device->SetRenderTarget(0, back.get());
        result.backBuffer = read(backBuffer());
        result.target = read(targetLevel.get());
        result.pixels = device->stats().pixels;
        result.spanPixels = device->stats().spanPixels;
        targetLevel.reset();
        back.reset();
        close();
        return result;
    }

    void close() {
        for (Ref<Texture> &texture : textures)
            texture.reset();
        renderTarget.reset();
        if (device && device->inScene()) device->EndScene();
        device.reset();
        direct3d.reset();
        windows->destroyWindow(window);
    }

    static std::vector<uint32_t> read(Surface *surface) {
        std::vector<uint32_t> out;
        for (uint32_t y = 0; y < surface->height(); ++y) {
            for (uint32_t x = 0; x < surface->width(); ++x)
                out.push_back(pixelOf(surface, int(x), int(y)));
        }
        return out;
    }

    void makeTextures(Random &random) {
        const uint32_t sizes[3][2] = {{64, 64}, {37, 23}, {16, 16}};
        textures.clear();
        for (int t = 0; t < 3; ++t) {
            uint32_t w = sizes[t][0], h = sizes[t][1];
            std::vector<std::vector<uint32_t>> levels(1, std::vector<uint32_t>(size_t(w) * h));
            for (uint32_t &texel : levels[0]) {
                uint32_t alpha = random.chance(30)   ? 0xFF
                                 : random.chance(20) ? 0
                                                     : uint32_t(random.below(256));
                texel = alpha << 24 | ((random.next() << 9 ^ random.next()) & 0xFFFFFF);
            }
            // Half the rows of the first picture hold a stretch of one
            // colour, as a drawn panel's do: a blend takes it as that colour.
            for (uint32_t y = 0; t == 0 && y < h; ++y) {
                if (random.chance(50)) continue;
                uint32_t from = uint32_t(random.below(int(w) / 2)), to = from + 16 + uint32_t(random.below(int(w - from) - 15));
                uint32_t alpha = random.chance(20) ? 0xFF : random.chance(10) ? 0 : uint32_t(random.below(256));
                std::fill(&levels[0][size_t(y) * w + from], &levels[0][size_t(y) * w + to], alpha << 24 | random.colour() >> 8);
            }
            if (t == 2) levels.emplace_back(8 * 8, 0x80FF8000); // a mip chain
            textures.push_back(texture(w, h, levels, t == 1 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8));
        }
        device->CreateTexture(kTargetSize, kTargetSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                              D3DPOOL_DEFAULT, renderTarget.out());
        ASSERT_TRUE(renderTarget);
    }

    // A picture rectangle (sx, sy, sw, sh in texels) drawn at pixel (x, y),
    // scaled and turned by `angle` degrees about its top-left corner, in one
    // of the layouts the engine sends.
    void blit(Random &random, Texture *tex, int sx, int sy, int sw, int sh, float x, float y, float scale,
              uint32_t colour, float angle) {
        float tw = tex ? float(tex->width()) : 1.0f, th = tex ? float(tex->height()) : 1.0f;
        float u1 = float(sx) / tw, v1 = float(sy) / th, u2 = float(sx + sw) / tw, v2 = float(sy + sh) / th;
        if (random.chance(10)) std::swap(u1, u2);
        float c = std::cos(angle * 3.14159265f / 180.0f), s = std::sin(angle * 3.14159265f / 180.0f);
        float px[4], py[4];
        const float cx[4] = {0, 1, 0, 1}, cy[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            float dx = cx[k] * float(sw) * scale, dy = cy[k] * float(sh) * scale;
            px[k] = x - 0.5f + dx * c - dy * s;
            py[k] = y - 0.5f + dx * s + dy * c;
        }
        const float us[4] = {u1, u2, u1, u2}, vs[4] = {v1, v1, v2, v2};
        int layout = random.below(4);
        if (layout == 0) {
            std::vector<TLVertex> strip;
            for (int k = 0; k < 4; ++k)
                strip.push_back({px[k], py[k], 0.0f, 1.0f, colour, us[k], vs[k]});
            draw(D3DPT_TRIANGLESTRIP, 2, strip, kTLFormat);
            return;
        }
        std::vector<Vertex> corners;
        for (int k = 0; k < 4; ++k)
            corners.push_back({px[k], -py[k], 0.0f, colour, us[k], vs[k]});
        if (layout == 1) {
            draw(D3DPT_TRIANGLESTRIP, 2, corners, kFormat);
        } else if (layout == 2) {
            draw(D3DPT_TRIANGLEFAN, 2, std::vector<Vertex>{corners[0], corners[1], corners[3], corners[2]},
                 kFormat);
        } else {
            draw(D3DPT_TRIANGLELIST, 2,
                 std::vector<Vertex>{corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]},
                 kFormat);
        }
    }

    // A list of small unit-scale quads, as the sprite batch sends glyphs;
    // now and then outlined as the UI's texts are: the list drawn first at
    // the eight whole-pixel shifts around it (and once moved by a fraction
    // of a pixel), then as it is, all in one draw.
    void glyphs(Random &random, Texture *tex) {
        std::vector<Vertex> list;
        int count = 1 + random.below(40);
        uint32_t colour = random.colour();
        float tw = float(tex->width()), th = float(tex->height());
        for (int i = 0; i < count; ++i) {
            int w = 3 + random.below(10), h = 4 + random.below(12);
            int sx = random.below(int(tex->width()) - w), sy = random.below(int(tex->height()) - h);
            float x = float(random.below(int(kWidth) + 20) - 10) - 0.5f,
                  y = float(random.below(int(kHeight))) - 0.5f;
            uint32_t c = random.chance(5) ? random.colour() : colour; // a gradient now and then
            Vertex a{x, -y, 0, colour, float(sx) / tw, float(sy) / th};
            Vertex b{x + float(w), -y, 0, colour, float(sx + w) / tw, float(sy) / th};
            Vertex d{x, -(y + float(h)), 0, c, float(sx) / tw, float(sy + h) / th};
            Vertex e{x + float(w), -(y + float(h)), 0, colour, float(sx + w) / tw, float(sy + h) / th};
            for (const Vertex &v : {a, b, d, d, b, e})
                list.push_back(v);
        }
        if (random.chance(30)) {
            const std::vector<Vertex> text = list;
            list.clear();
            const float shifts[][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},       {0, 1},
                                       {1, -1},  {1, 0},  {1, 1},  {0.25f, 0.5f}, {0, 0}};
            for (const auto &shift : shifts) {
                for (Vertex v : text) {
                    v.x += shift[0];
                    v.y -= shift[1];
                    list.push_back(v);
                }
            }
            count *= int(std::size(shifts));
        }
        uint32_t primitives = uint32_t(count) * 2;
        if (random.chance(20)) --primitives; // a stray triangle at the end
        draw(D3DPT_TRIANGLELIST, primitives, list, kFormat);
    }

    void randomStates(Random &random) {
        static const uint32_t kSource[] = {D3DBLEND_SRCALPHA, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLEND_ZERO};
        static const uint32_t kDest[] = {D3DBLEND_INVSRCALPHA, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA,
                                         D3DBLEND_ZERO};
        if (random.chance(80)) {
            int mode = random.below(4);
            blend(kSource[mode], kDest[mode]);
        } else if (random.chance(70)) {
            blend(uint32_t(1 + random.below(11)), uint32_t(1 + random.below(11))); // any pair of factors
        } else {
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        }
        uint32_t filters[] = {D3DTEXF_POINT, D3DTEXF_LINEAR};
        device->SetSamplerState(0, D3DSAMP_MINFILTER, filters[random.below(2)]);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, filters[random.below(2)]);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, random.chance(20) ? D3DTEXF_POINT : D3DTEXF_NONE);
        uint32_t address[] = {D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR};
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, address[random.below(4)]);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, address[random.below(4)]);
        static const uint32_t kColourOps[] = {D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTOP_SELECTARG1,
                                              D3DTOP_SELECTARG2, D3DTOP_ADD};
        static const uint32_t kAlphaOps[] = {D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTOP_SELECTARG1,
                                             D3DTOP_SELECTARG2, D3DTOP_DISABLE};
        device->SetTextureStageState(0, D3DTSS_COLOROP, kColourOps[random.below(5)]);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, kAlphaOps[random.below(5)]);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, random.chance(10) ? 1 : 0);
        device->SetRenderState(D3DRS_ALPHAREF, 0x40);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device->SetRenderState(D3DRS_CULLMODE, random.chance(15) ? D3DCULL_CCW : D3DCULL_NONE);
    }

    void randomStep(Random &random, Surface *back, Surface *targetLevel) {
        Texture *tex = textures[size_t(random.below(3))].get();
        switch (random.below(12)) {
        case 0:
        case 1:
            randomStates(random);
            break;
        case 2: { // solid fill
            device->SetTexture(0, nullptr);
            float x = float(random.below(int(kWidth))), y = float(random.below(int(kHeight)));
            blit(random, nullptr, 0, 0, 1 + random.below(120), 1 + random.below(90), x, y, 1.0f,
                 random.colour(), 0);
            break;
        }
        case 3: // glyph quads
            device->SetTexture(0, textures[0].get());
            glyphs(random, textures[0].get());
            break;
        case 4: { // stencil clip: a rectangle written into the stencil, then drawn through
            if (random.chance(40)) {
                device->SetRenderState(D3DRS_STENCILENABLE, 0);
                break;
            }
            // Now and then the clip starts from a cleared stencil, as each
            // frame's first clip does.
            if (random.chance(50))
                device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, uint32_t(random.below(3) == 0 ? 1 : 0));
            device->SetRenderState(D3DRS_STENCILENABLE, 1);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
            if (maskedByTexture) {
                device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
                device->SetRenderState(D3DRS_ALPHAREF, uint32_t(random.below(256)));
                device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
                device->SetTexture(0, tex);
                blit(random, tex, 0, 0, int(tex->width()), int(tex->height()), float(random.below(150)),
                     float(random.below(120)), random.range(0.5f, 3.0f), random.colour(), 0);
                device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            } else {
                device->SetTexture(0, nullptr);
                blit(random, nullptr, 0, 0, 40 + random.below(100), 30 + random.below(80),
                     float(random.below(150)), float(random.below(120)), 1.0f, 0xFFFFFFFF, 0);
            }
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
            device->SetRenderState(D3DRS_STENCILREF, 1);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
            break;
        }
        case 5: { // clip rectangle
            D3DVIEWPORT9 view{0, 0, kWidth, kHeight, 0.0f, 1.0f};
            if (random.chance(60)) {
                view.X = uint32_t(random.below(100));
                view.Y = uint32_t(random.below(100));
                view.Width = uint32_t(20 + random.below(200));
                view.Height = uint32_t(20 + random.below(150));
            }
            device->SetViewport(&view);
            break;
        }
        case 6: { // into the render-target texture and back
            device->SetRenderTarget(0, targetLevel);
            device->SetTexture(0, textures[1].get());
            blit(random, textures[1].get(), 0, 0, 37, 23, float(random.below(40)), float(random.below(40)),
                 random.chance(50) ? 1.0f : 1.5f, random.colour(), 0);
            glyphs(random, textures[0].get());
            device->SetRenderTarget(0, back);
            camera(float(kWidth), float(kHeight));
            device->SetTexture(0, renderTarget.get());
            blit(random, renderTarget.get(), 0, 0, 64, 64, float(random.below(200)), float(random.below(180)),
                 1.0f, 0xFFFFFFFF, 0);
            break;
        }
        case 7: { // a two-texture mask
            device->SetTexture(0, textures[0].get());
            device->SetTexture(1, textures[2].get());
            device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
            device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            float x = float(random.below(200)), y = float(random.below(160));
            std::vector<Vertex2> strip = {{x, -y, 0, 0xFFFFFFFF, 0, 0, 0, 0},
                                          {x + 50, -y, 0, 0xFFFFFFFF, 1, 0, 1, 0},
                                          {x, -y - 40, 0, 0xFFFFFFFF, 0, 1, 0, 1},
                                          {x + 50, -y - 40, 0, 0xFFFFFFFF, 1, 1, 1, 1}};
            draw(D3DPT_TRIANGLESTRIP, 2, strip, kFormat2);
            device->SetTexture(1, nullptr);
            device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            break;
        }
        default: { // blits: mostly unit scale, some scaled, a few turned
            device->SetTexture(0, tex);
            int sw = 1 + random.below(int(tex->width())), sh = 1 + random.below(int(tex->height()));
            int sx = random.below(int(tex->width()) - sw + 1), sy = random.below(int(tex->height()) - sh + 1);
            static const float kScales[] = {1.0f, 1.0f, 1.0f, 1.5f, 2.0f, 0.5f, 0.0f};
            float scale = kScales[random.below(7)];
            if (scale == 0.0f) scale = random.range(0.3f, 3.0f);
            float angle = random.chance(15) ? random.range(-180.0f, 180.0f) : 0.0f;
            float x = float(random.below(int(kWidth) + 40) - 20),
                  y = float(random.below(int(kHeight) + 40) - 20);
            if (random.chance(15)) x += 0.25f;
            blit(random, tex, sx, sy, sw, sh, x, y, scale, random.colour(), angle);
            break;
        }
        }
    }

    // A scene drawn by the reference, then on every fast path, each run
    // compared with the reference: the pixels written and the back buffer
    // (kWidth x `height`, saved as pictures where it differs). `check` adds
    // the checks of one path's run, named `prefix` and the path.
    template <class Scene, class Check>
    void compareWithReferenceOnEveryPath(const std::string &prefix, uint32_t height, Scene &&scene,
                                         Check &&check) {
        SoftDeviceConfig config;
        config.fastPaths = false;
        const Result reference = scene(config);
        ASSERT_FALSE(HasFatalFailure());
        for (const PathVariant &variant : kEveryPath) {
            config.fastPaths = true;
            config.threads = variant.threads;
            config.baselineSpans = variant.baseline;
            const Result fast = scene(config);
            ASSERT_FALSE(HasFatalFailure());
            const std::string name = prefix + variant.name;
            EXPECT_EQ(fast.pixels, reference.pixels) << name;
            check(fast, name);
            if (fast.backBuffer != reference.backBuffer) {
                saveFailure(name, kWidth, height, reference.backBuffer, fast.backBuffer);
                ADD_FAILURE() << name << ": the back buffer differs (pictures in test-output/span-failures/ beside the test program)";
            }
        }
    }

    // Seeds 1 to 4 drawn on every path against the reference; adds up the
    // pixels written, and of those by the fast paths.
    void compareEveryPath(bool texturedMasks, uint64_t &spanPixels, uint64_t &pixels) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SoftDeviceConfig config;
            config.fastPaths = false;
            Result reference = run(seed, config, texturedMasks);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(reference.spanPixels, 0u);
            for (const PathVariant &variant : kEveryPath) {
                config.fastPaths = true;
                config.threads = variant.threads;
                config.baselineSpans = variant.baseline;
                Result fast = run(seed, config, texturedMasks);
                ASSERT_FALSE(HasFatalFailure());
                std::string name = std::string(texturedMasks ? "masked-" : "") + "seed" + std::to_string(seed) + "-" + variant.name;
                EXPECT_EQ(fast.pixels, reference.pixels) << name;
                if (fast.backBuffer != reference.backBuffer) {
                    saveFailure(name, kWidth, kHeight, reference.backBuffer, fast.backBuffer);
                    ADD_FAILURE() << name << ": the back buffer differs (pictures in test-output/span-failures/ beside the test program)";
                }
                if (fast.target != reference.target) {
                    saveFailure(name + "-target", kTargetSize, kTargetSize, reference.target, fast.target);
                    ADD_FAILURE() << name << ": the render-target texture differs (pictures in test-output/span-failures/ beside the test program)";
                }
                spanPixels += fast.spanPixels;
                pixels += fast.pixels;
            }
        }
    }

    // The same draws sent round after round, as the screens send their
    // texts and panels every frame: a text (its glyphs at the eight
    // outline shifts, then as they are) and a panel of an opaque picture
    // with runs of one colour. Between rounds one thing changes: the
    // picture's texels (no longer opaque), the world transform, the
    // viewport, the blend, the picture bound. The back buffer after each
    // round, one after the other.
    Result repeatScene(const SoftDeviceConfig &config) {
        Result result;
        if (!openScene(config)) return result;
        Random random(11);
        makeTextures(random);
        std::vector<uint32_t> plate(64 * 64);
        for (size_t i = 0; i < plate.size(); ++i)
            plate[i] = i % 64 < 40 ? 0xFF5070A0u : 0xFF000000u | uint32_t(i * 0x9E3779u & 0xFFFFFF);
        Ref<Texture> panelPicture = texture(64, 64, {plate});

        std::vector<Vertex> text, panel;
        auto rectangle = [](std::vector<Vertex> &to, float x, float y, float w, float h, uint32_t colour, float u1,
                            float v1, float u2, float v2) {
            const Vertex a{x, -y, 0, colour, u1, v1}, b{x + w, -y, 0, colour, u2, v1};
            const Vertex c{x, -(y + h), 0, colour, u1, v2}, d{x + w, -(y + h), 0, colour, u2, v2};
            for (const Vertex &v : {a, b, c, c, b, d})
                to.push_back(v);
        };
        const float shifts[][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}, {0, 0}};
        for (const auto &shift : shifts) {
            for (int glyph = 0; glyph < 12; ++glyph) {
                const float x = 20.5f + 9.0f * float(glyph) + shift[0], y = 30.5f + shift[1];
                const float sx = float(glyph * 5 % 50), sy = float(glyph * 7 % 48);
                rectangle(text, x, y, 8, 13, shift[0] == 0 && shift[1] == 0 ? 0xFFF0E0C0u : 0x4D000000u, sx / 64.0f,
                          sy / 64.0f, (sx + 8) / 64.0f, (sy + 13) / 64.0f);
            }
        }
        rectangle(panel, 99.5f, 59.5f, 64, 64, 0xC0FFFFFF, 0, 0, 1, 1);

        for (int round = 0; round < 8; ++round) {
            if (round == 3) {
                // Translucent rows in the opaque picture.
                D3DLOCKED_RECT locked;
                EXPECT_EQ(panelPicture->LockRect(0, &locked, nullptr, 0), D3D_OK);
                for (uint32_t y = 10; y < 30; ++y)
                    std::fill_n(reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + y * uint32_t(locked.Pitch)), 48, 0x80C03020u);
                panelPicture->UnlockRect(0);
            } else if (round == 4) {
                D3DMATRIX moved = translation(3.0f, -2.0f, 0.0f);
                device->SetTransform(D3DTS_WORLD, &moved);
            } else if (round == 5) {
                D3DVIEWPORT9 view{40, 20, 150, 120, 0.0f, 1.0f};
                device->SetViewport(&view);
            } else if (round == 6) {
                blend(D3DBLEND_ONE, D3DBLEND_ONE);
            }
            if (round < 6) blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            filter(0, D3DTEXF_POINT);
            device->SetTexture(0, round == 7 ? textures[1].get() : textures[0].get());
            draw(D3DPT_TRIANGLELIST, uint32_t(text.size() / 3), text, kFormat);
            device->SetTexture(0, round == 7 ? textures[0].get() : panelPicture.get());
            draw(D3DPT_TRIANGLELIST, uint32_t(panel.size() / 3), panel, kFormat);
            const std::vector<uint32_t> after = read(backBuffer());
            result.backBuffer.insert(result.backBuffer.end(), after.begin(), after.end());
        }
        result.pixels = device->stats().pixels;
        result.spanPixels = device->stats().spanPixels;
        result.keptDraws = device->stats().keptDraws;
        panelPicture.reset();
        close();
        return result;
    }

    // Rectangles at the edges of the fast paths' set-up, drawn in turn:
    // scaled blits whose texels leave the row under each addressing mode,
    // at widths around the four-entry blocks of the tables; positions
    // through a world transform other than the identity and a viewport
    // away from the origin; pretransformed vertices whose rhw cannot
    // divide; quads that clipping cuts (a corner far outside the guard band,
    // corners behind the eye) and quads whose corners differ in colour.
    // Returns the back buffer.
    Result edgeScene(const SoftDeviceConfig &config) {
        Result result;
        if (!openScene(config)) return result;
        std::vector<uint32_t> texels(13 * 7);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = uint32_t(0x40 + 12 * i) << 24 | uint32_t(i * 0x2F1B37u & 0xFFFFFF);
        Ref<Texture> tex = texture(13, 7, {texels});
        device->SetTexture(0, tex.get());
        blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);

        struct Stretch {
            uint32_t address;
            uint32_t filter;
            float u1, u2, v1, v2;
        };
        const Stretch stretches[] = {
            {D3DTADDRESS_WRAP, D3DTEXF_LINEAR, -1.3f, 2.1f, -0.7f, 1.9f},
            {D3DTADDRESS_MIRROR, D3DTEXF_LINEAR, -2.05f, 1.4f, 1.6f, -0.45f},
            {D3DTADDRESS_CLAMP, D3DTEXF_LINEAR, -0.5f, 1.5f, -0.25f, 1.25f},
            {D3DTADDRESS_WRAP, D3DTEXF_POINT, -3.0f, 0.5f, -1.1f, 2.3f},
            {D3DTADDRESS_MIRROR, D3DTEXF_POINT, 0.9f, -1.7f, -0.6f, 0.8f},
            {D3DTADDRESS_CLAMP, D3DTEXF_POINT, -0.8f, 1.9f, 1.3f, -0.2f},
        };
        const int widths[] = {1, 3, 4, 5, 7, 8, 9, 13, 37};
        float y = 2.0f;
        for (const Stretch &stretch : stretches) {
            device->SetSamplerState(0, D3DSAMP_ADDRESSU, stretch.address);
            device->SetSamplerState(0, D3DSAMP_ADDRESSV, stretch.address);
            filter(0, stretch.filter);
            float x = 2.0f;
            for (int width : widths) {
                const float left = x - 0.5f, top = y - 0.5f;
                drawQuad(quad(left, top, left + float(width), top + 11.0f, 0xFFFFFFFF, stretch.u1, stretch.v1,
                              stretch.u2, stretch.v2));
                x += float(width) + 2.0f;
            }
            y += 14.0f;
        }
        result.stretchPixels = device->stats().pixels;
        result.stretchSpanPixels = device->stats().spanPixels;
        filter(0, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

        // Through a world transform that scales and moves, inside a
        // viewport away from the origin.
        D3DMATRIX world = translation(7.0f, -3.0f, 0.0f);
        world.m[0][0] = 2.0f;
        world.m[1][1] = 1.5f;
        device->SetTransform(D3DTS_WORLD, &world);
        D3DVIEWPORT9 view{30, 100, 200, 120, 0.0f, 1.0f};
        device->SetViewport(&view);
        std::vector<Vertex> list;
        for (int i = 0; i < 6; ++i) {
            const float left = float(10 + 17 * i) - 0.5f, top = float(110 + 3 * i) - 0.5f;
            const float right = left + 13.0f, bottom = top + 7.0f;
            const uint32_t colour = 0xC0FFE0A0;
            Vertex a{left, -top, 0, colour, 0, 0}, b{right, -top, 0, colour, 1, 0};
            Vertex c{left, -bottom, 0, colour, 0, 1}, d{right, -bottom, 0, colour, 1, 1};
            for (const Vertex &v : {a, b, c, c, b, d})
                list.push_back(v);
        }
        list[5 * 6 + 2].colour = 0xC0FFE0A1; // corners of another colour
        draw(D3DPT_TRIANGLELIST, uint32_t(list.size() / 3), list, kFormat);
        camera(float(kWidth), float(kHeight));
        D3DVIEWPORT9 whole{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        device->SetViewport(&whole);

        // Pretransformed: rhw 0, negative and not a number (each taken as
        // 1), and a corner far outside the guard band.
        const float rhws[] = {0.0f, -2.0f, std::nanf(""), 1.0f};
        for (int i = 0; i < 4; ++i) {
            std::vector<TLVertex> strip = quad(150.5f + 25.0f * float(i), 200.5f, 170.5f + 25.0f * float(i),
                                               230.5f, 0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f);
            for (TLVertex &v : strip)
                v.rhw = rhws[i];
            if (i == 3) strip[3].x = 3.0e6f;
            drawQuad(strip);
        }

        // Corners behind the eye: w follows z, and z runs from 1 in front
        // to -1 behind.
        D3DMATRIX identity, depth;
        depth.m[2][3] = 1.0f;
        depth.m[3][3] = 0.0f;
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTransform(D3DTS_VIEW, &identity);
        device->SetTransform(D3DTS_PROJECTION, &depth);
        for (int behind = 1; behind <= 2; ++behind) {
            const float x0 = -0.9f + 0.5f * float(behind), x1 = x0 + 0.4f;
            std::vector<Vertex> strip = {{x0, 0.4f, 1.0f, 0xFFFFFFFF, 0, 0},
                                         {x1, 0.4f, behind >= 2 ? -1.0f : 1.0f, 0xFFFFFFFF, 1, 0},
                                         {x0, -0.2f, 1.0f, 0xFFFFFFFF, 0, 1},
                                         {x1, -0.2f, -1.0f, 0xFFFFFFFF, 1, 1}};
            draw(D3DPT_TRIANGLESTRIP, 2, strip, kFormat);
        }

        result.backBuffer = read(backBuffer());
        result.pixels = device->stats().pixels;
        result.spanPixels = device->stats().spanPixels;
        tex.reset();
        close();
        return result;
    }

    // One bilinear rectangle over a noise background: the texture's size,
    // format and address modes, its coordinates at the corners, where the
    // rectangle lies (pixels), its vertex colour (white: untinted) and
    // whether it is blended or drawn through a stencil clip.
    struct BilinearCase {
        const char *name;
        uint32_t texWidth, texHeight;
        D3DFORMAT format;
        uint32_t addressU, addressV;
        float u1, v1, u2, v2;
        float x, y, width, height;
        uint32_t colour;
        bool blended;
        bool stencilled;
    };

    Result drawBilinear(const BilinearCase &c, const SoftDeviceConfig &config) {
        constexpr uint32_t kBackWidth = 320, kBackHeight = 240;
        SoftDeviceConfig::setCurrent(config);
        Result result;
        open(kBackWidth, kBackHeight, D3DFMT_D24S8, 0xFF203040);
        if (HasFatalFailure()) return result;
        Random random(c.texWidth * 7919u + c.texHeight);
        auto noise = [&](uint32_t width, uint32_t height) {
            std::vector<uint32_t> texels(size_t(width) * height);
            for (uint32_t &texel : texels) {
                uint32_t alpha = random.chance(25)   ? 0xFF
                                 : random.chance(15) ? 0
                                                     : uint32_t(random.below(256));
                texel = alpha << 24 | ((random.next() << 9 ^ random.next()) & 0xFFFFFF);
            }
            return texels;
        };
        textures.clear();
        textures.push_back(texture(kBackWidth, kBackHeight, {noise(kBackWidth, kBackHeight)}, D3DFMT_X8R8G8B8));
        textures.push_back(texture(c.texWidth, c.texHeight, {noise(c.texWidth, c.texHeight)}, c.format));
        filter(0, D3DTEXF_POINT);
        device->SetTexture(0, textures[0].get());
        drawQuad(quad(-0.5f, -0.5f, float(kBackWidth) - 0.5f, float(kBackHeight) - 0.5f, 0xFFFFFFFF));
        if (c.stencilled) {
            // A clip: a rectangle marked in the stencil, starting inside a
            // row's first block of columns, then drawn through.
            device->SetTexture(0, nullptr);
            device->SetRenderState(D3DRS_STENCILENABLE, 1);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
            drawQuad(quad(c.x + 11.0f, c.y + 7.0f, c.x + c.width * 0.7f, c.y + c.height * 0.8f, 0xFFFFFFFF));
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
            device->SetRenderState(D3DRS_STENCILREF, 1);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        }
        filter(0, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.addressU);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, c.addressV);
        if (c.blended) blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        device->SetTexture(0, textures[1].get());
        const uint64_t before = device->stats().spanPixels;
        // Drawn four times, the picture changed, and four times again: a
        // draw is kept the second time, and from the third its resampled
        // rows are kept and read.
        for (int round = 0; round < 8; ++round) {
            if (round == 4) {
                D3DLOCKED_RECT locked;
                EXPECT_EQ(textures[1]->LockRect(0, &locked, nullptr, 0), D3D_OK);
                auto *first = static_cast<uint8_t *>(locked.pBits);
                for (uint32_t y = 0; y < c.texHeight; y += 2)
                    reinterpret_cast<uint32_t *>(first + y * uint32_t(locked.Pitch))[0] ^= 0x80FF00FFu;
                textures[1]->UnlockRect(0);
            }
            drawQuad(quad(c.x - 0.5f, c.y - 0.5f, c.x + c.width - 0.5f, c.y + c.height - 0.5f, c.colour, c.u1,
                          c.v1, c.u2, c.v2));
        }
        result.spanPixels = device->stats().spanPixels - before;
        result.keptDraws = device->stats().keptDraws;
        result.backBuffer = read(backBuffer());
        close();
        return result;
    }

    // Frames of a scrolled list as the UI draws them: the stencil cleared,
    // one rectangle marked (solid, or by an opaque picture stored in part,
    // through the alpha test), then rows and glyphs drawn through it across its edges,
    // and on some frames a turned picture; between frames the stencil is
    // cleared whole, in part under a smaller viewport, or marked again over
    // the rectangle.
    Result clipFrames(const SoftDeviceConfig &config) {
        Result result;
        if (!openScene(config)) return result;
        Random random(77);
        makeTextures(random);
        // An opaque picture padded to a power of two and stored in part, as
        // the game's list masks are: 160 x 120 texels of 256 x 128.
        Ref<Texture> padded;
        device->CreateTexture(256, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, padded.out());
        if (!padded) return result;
        padded->storeOnly(160, 120);
        const RECT used{0, 0, 160, 120};
        D3DLOCKED_RECT locked;
        EXPECT_EQ(padded->LockRect(0, &locked, &used, D3DLOCK_DISCARD), D3D_OK);
        for (uint32_t y = 0; y < 120; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch));
            for (uint32_t x = 0; x < 160; ++x)
                row[x] = 0xFF000000u | (random.next() << 9 ^ random.next());
        }
        padded->UnlockRect(0);
        textures.push_back(padded);
        const D3DVIEWPORT9 whole{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        for (int frame = 0; frame < 6; ++frame) {
            device->SetViewport(&whole);
            if (frame == 3) {
                const D3DVIEWPORT9 part{30, 20, 120, 90, 0.0f, 1.0f};
                device->SetViewport(&part);
            }
            if (frame != 4) device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF203040, 1.0f, 0);
            device->SetViewport(&whole);
            device->SetRenderState(D3DRS_STENCILENABLE, 1);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
            const float left = float(20 + 13 * frame), top = float(15 + 9 * frame);
            if (frame == 0) {
                // Two rectangles that overlap in one draw: the overlap is
                // marked twice.
                device->SetTexture(0, nullptr);
                std::vector<TLVertex> pair;
                for (const float shift : {0.0f, 40.0f}) {
                    const std::vector<TLVertex> corners = quad(left + shift - 0.5f, top + shift - 0.5f,
                                                               left + shift + 100.5f, top + shift + 80.5f, 0xFFFFFFFF);
                    for (const int k : {0, 1, 2, 2, 1, 3})
                        pair.push_back(corners[size_t(k)]);
                }
                draw(D3DPT_TRIANGLELIST, 4, pair, kTLFormat);
            } else if (frame % 2 == 0) {
                device->SetTexture(0, nullptr);
                drawQuad(quad(left - 0.5f, top - 0.5f, left + 150.5f, top + 110.5f, 0xFFFFFFFF));
            } else {
                // The fourth frame's tint lets no pixel through; the
                // second and the last frames' masks reach past the picture's
                // used part, whose clear rest fails the test.
                device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
                device->SetRenderState(D3DRS_ALPHAREF, 26);
                device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
                device->SetTexture(0, textures[3].get());
                filter(0, D3DTEXF_POINT);
                const float wide = frame == 5 ? 161.0f : 150.0f, tall = frame == 1 ? 121.0f : 110.0f;
                drawQuad(quad(left - 0.5f, top - 0.5f, left + wide - 0.5f, top + tall - 0.5f,
                              frame == 3 ? 0x14FFFFFF : 0xFFFFFFFF, 0.0f, 0.0f, wide / 256.0f, tall / 128.0f));
                device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            }
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
            // The first frame passes where the stencil holds 1 alone.
            device->SetRenderState(D3DRS_STENCILFUNC, frame == 0 ? D3DCMP_EQUAL : D3DCMP_LESS);
            device->SetRenderState(D3DRS_STENCILREF, frame == 0 ? 1 : 0);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
            blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            filter(0, D3DTEXF_POINT);
            for (int row = 0; row < 5; ++row) {
                device->SetTexture(0, textures[0].get());
                blit(random, textures[0].get(), 0, 0, 64, 40, left - 30.0f + float(row * 11), top - 20.0f + float(row * 35),
                     random.chance(70) ? 1.0f : 1.5f, random.colour(), 0);
                glyphs(random, textures[0].get());
            }
            // A turned picture reads the stored stencil itself.
            if (frame == 2 || frame == 5)
                blit(random, textures[1].get(), 0, 0, 37, 23, left + 60.0f, top + 40.0f, 2.0f, 0xFFFFFFFF, 30.0f);
            device->SetRenderState(D3DRS_STENCILENABLE, 0);
        }
        result.backBuffer = read(backBuffer());
        result.pixels = device->stats().pixels;
        close();
        return result;
    }

    std::vector<Ref<Texture>> textures;
    bool maskedByTexture = false;
    Ref<Texture> renderTarget;
};


TEST_F(SpanEquivalenceTest, RandomScenesGiveTheReferenceBytesOnEveryPath) {
    uint64_t spanPixels = 0, pixels = 0;
    compareEveryPath(false, spanPixels, pixels);
    // The scenes must exercise the fast paths, not only the fallback.
    EXPECT_GT(spanPixels * 2, pixels);
}

TEST_F(SpanEquivalenceTest, StencilMasksMarkedByTextureAlphaGiveTheReferenceBytes) {
    uint64_t spanPixels = 0, pixels = 0;
    compareEveryPath(true, spanPixels, pixels);
    EXPECT_GT(spanPixels * 2, pixels);
}

TEST_F(SpanEquivalenceTest, ClipsMarkedAsOneRectangleGiveTheReferenceBytesFrameAfterFrame) {
    compareWithReferenceOnEveryPath(
        "clip-frames-", kHeight, [this](const SoftDeviceConfig &config) { return clipFrames(config); },
        [](const Result &, const std::string &) {});
}

TEST_F(SpanEquivalenceTest, RectanglesAtTheEdgesOfTheSetUpGiveTheReferenceBytes) {
    SoftDeviceConfig config;
    config.fastPaths = false;
    const Result reference = edgeScene(config);
    ASSERT_FALSE(HasFatalFailure());
    struct Variant {
        const char *name;
        bool baseline;
    };
    for (const Variant variant : {Variant{"edges-avx2", false}, Variant{"edges-baseline", true}}) {
        config.fastPaths = true;
        config.threads = 1;
        config.baselineSpans = variant.baseline;
        const Result fast = edgeScene(config);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(fast.pixels, reference.pixels) << variant.name;
        // The stretched blits are drawn by the fast paths, mostly.
        EXPECT_GT(fast.stretchSpanPixels * 2, fast.stretchPixels) << variant.name;
        EXPECT_GT(fast.spanPixels, fast.stretchSpanPixels) << variant.name;
        if (fast.backBuffer != reference.backBuffer) {
            saveFailure(variant.name, kWidth, kHeight, reference.backBuffer, fast.backBuffer);
            ADD_FAILURE() << variant.name << ": the back buffer differs (pictures in test-output/span-failures/ beside the test program)";
        }
    }
}

// Draws sent again take the rectangles made the round before, and make
// them anew when what they were made from changed.
TEST_F(SpanEquivalenceTest, RepeatedDrawsGiveTheReferenceBytesOnEveryPath) {
    compareWithReferenceOnEveryPath(
        "repeated-", kHeight * 8, [this](const SoftDeviceConfig &config) { return repeatScene(config); },
        [](const Result &fast, const std::string &name) {
            EXPECT_GT(fast.spanPixels * 2, fast.pixels) << name;
            // A draw is kept once made twice: the text and the panel of
            // round 2, and the text of round 3, whose picture did not change.
            EXPECT_EQ(fast.keptDraws, 3u) << name;
        });
}

// Rectangles that sample bilinearly, each drawn by the reference and on
// every path: textures of odd sizes, one texel wide or high, clamped,
// wrapped (pairs of texels that wrap from the last to the first) and
// mirrored (pairs read backwards); scales below and above one, unequal
// across and down; rectangles cut by the target's edges, narrower than a
// kernel's step, wider than a run, shared by two threads; tinted and not,
// blended and stored, and through a stencil clip.
TEST_F(SpanEquivalenceTest, BilinearRectanglesGiveTheReferenceBytesOnEveryPath) {
    const uint32_t kClamp = D3DTADDRESS_CLAMP, kWrap = D3DTADDRESS_WRAP, kMirror = D3DTADDRESS_MIRROR;
    const uint32_t kUntinted = 0xFFFFFFFF, kTint = 0xC0FFC080;
    const D3DFORMAT kArgb = D3DFMT_A8R8G8B8, kXrgb = D3DFMT_X8R8G8B8;
    const BilinearCase cases[] = {
        {"magnified-stored", 37, 23, kArgb, kClamp, kClamp, 0, 0, 1, 1, 10.3f, 5.6f, 62.9f, 39.1f, kUntinted, false,
         false},
        {"magnified-tinted-blended", 37, 23, kArgb, kClamp, kClamp, 0.2f, 0.1f, 0.9f, 1, 100, 20, 151, 97, kTint,
         true, false},
        {"minified-blended", 101, 77, kArgb, kClamp, kClamp, 0, 0, 1, 1, 3.25f, 60, 60.6f, 46.2f, kUntinted, true,
         false},
        {"minified-across-magnified-down", 101, 17, kArgb, kClamp, kClamp, 0, 0, 1, 1, 40, 9, 70.7f, 42.5f, kTint,
         false, false},
        {"wrapped-tinted", 16, 16, kArgb, kWrap, kWrap, -0.7f, -1.1f, 2.3f, 1.4f, 20, 30, 283, 101, kTint, true,
         false},
        {"mirrored", 13, 9, kArgb, kMirror, kMirror, -1.2f, -0.6f, 1.9f, 1.7f, 50, 40, 211, 133, kUntinted, false,
         false},
        {"one-texel-wide", 1, 9, kArgb, kClamp, kWrap, 0, -0.4f, 1, 1.6f, 7, 8, 40, 70, kUntinted, true, false},
        {"one-texel-high", 9, 1, kArgb, kWrap, kClamp, -0.5f, 0, 1.5f, 1, 12, 100, 123, 3, kTint, false, false},
        {"two-texels-clamped-at-both-ends", 2, 2, kArgb, kClamp, kClamp, -0.3f, -0.2f, 1.3f, 1.25f, 30, 20, 150.5f,
         101, kUntinted, false, false},
        {"x8-texture-cut-by-the-edges", 41, 29, kXrgb, kClamp, kClamp, 0, 0, 1, 1, -20.5f, -13.25f, 123, 116,
         kUntinted, false, false},
        {"three-pixels-wide", 5, 4, kArgb, kClamp, kClamp, 0, 0, 1, 1, 200, 200, 3.4f, 7.3f, kUntinted, false, false},
        {"one-pixel-wide-tinted", 5, 4, kArgb, kClamp, kClamp, 0.1f, 0, 0.9f, 1, 210, 200, 1, 9.5f, kTint, true,
         false},
        {"wide-stored", 64, 64, kArgb, kClamp, kClamp, 0, 0, 1, 1, 5, 4, 301.5f, 230.2f, kUntinted, false, false},
        {"wide-tinted-blended", 64, 64, kArgb, kWrap, kClamp, -0.25f, 0, 1.5f, 1, 5, 4, 307.7f, 229, kTint, true,
         false},
        {"through-a-stencil-clip", 37, 23, kArgb, kClamp, kClamp, 0, 0, 1, 1, 33.5f, 17, 271, 190, kUntinted, false,
         true},
        {"through-a-stencil-clip-blended", 37, 23, kXrgb, kMirror, kClamp, -0.5f, 0, 1.5f, 1, 33.5f, 17, 271, 190,
         kTint, true, true},
    };
    for (const BilinearCase &c : cases) {
        SoftDeviceConfig config;
        config.fastPaths = false;
        Result reference = drawBilinear(c, config);
        ASSERT_FALSE(HasFatalFailure());
        expectEveryPathAsReference(
            reference, std::string("bilinear-") + c.name, 320, 240,
            [&](const SoftDeviceConfig &path) { return drawBilinear(c, path); },
            [&](const Result &fast, const std::string &name) {
                EXPECT_GT(fast.spanPixels, 0u) << name << ": the rectangle was left to the reference pipeline";
                EXPECT_EQ(fast.keptDraws, 4u) << name;
            });
    }
}

// Pictures as the screens draw them across the whole frame, each by the
// reference and on every path, and each wholly on the fast paths: a
// backdrop stored in part of a larger texture, at its size and cut by the
// frame's left edge (the narrow layout); the night's shade over it, which
// multiplies the target by the picture (source ZERO, destination
// SRCCOLOR), plain, tinted and with alpha; and the frame scaled to a larger
// screen (1200 to 1440 and 1600 to 2560 pixels across: 1.2 and 1.6),
// stored, blended and multiplied, with a wrapped pattern whose columns and
// rows at that scale include some whose texel coordinates lie too close to
// a rounding step for a table: those lines are drawn by the reference, the
// rest of the rectangle on the fast paths. Corners sit where the game's
// transforms put them, a few millionths off the half pixel.
TEST_F(SpanEquivalenceTest, FullFramePicturesGiveTheReferenceBytesOnEveryPath) {
    struct Case {
        const char *name;
        float x1, y1, x2, y2; // corners in target pixels
        uint32_t colour;
        uint32_t source, destination; // 0: no blend
        // A 64 x 64 pattern wrapped this many times across and down, in
        // place of the picture.
        float tilesAcross = 0, tilesDown = 0;
        bool strips = false; // lines are left to the reference
    };
    constexpr uint32_t kOff = 0;
    const float left = -0.500011444f, top = -0.499999523f;
    // The picture: 200 x 150 texels stored in a 256 x 256 texture, as the
    // game keeps a picture of no power-of-two size.
    constexpr uint32_t kTexSize = 256, kPictureWidth = 200, kPictureHeight = 150;
    constexpr uint32_t kBackWidth = 320, kBackHeight = 240;
    const Case cases[] = {
        {"backdrop-at-its-size", left, top, 199.5f, 149.500061f, 0xFFFFFFFF, kOff, kOff},
        {"backdrop-cut-by-the-left-edge", -50.499969f, top, 149.5f, 149.500061f, 0xFFFFFFFF, D3DBLEND_SRCALPHA,
         D3DBLEND_INVSRCALPHA},
        {"shade-multiplied", left, top, 199.5f, 149.500061f, 0xFFFFFFFF, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
        {"shade-multiplied-tinted", -50.499969f, top, 149.5f, 149.500061f, 0xC0FFE0A0, D3DBLEND_ZERO,
         D3DBLEND_SRCCOLOR},
        {"shade-multiplied-by-alpha", left, top, 199.5f, 149.500061f, 0x80FFFFFF, D3DBLEND_SRCALPHA,
         D3DBLEND_SRCCOLOR},
        {"scaled-1.2-stored", -0.6f, -0.6f, 239.4f, 179.4f, 0xFFFFFFFF, kOff, kOff},
        {"scaled-1.6-stored", -0.8f, -0.8f, 319.2f, 239.2f, 0xFFFFFFFF, kOff, kOff},
        {"scaled-1.6-blended-tinted", -0.8f, -0.8f, 319.2f, 239.2f, 0xC0FFC080, D3DBLEND_SRCALPHA,
         D3DBLEND_INVSRCALPHA},
        {"scaled-1.6-multiplied", -0.8f, -0.8f, 319.2f, 239.2f, 0xFFFFFFFF, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
        {"scaled-1.6-letterboxed", 39.2f, -0.8f, 279.2f, 179.2f, 0xFFFFFFFF, kOff, kOff},
        {"scaled-1.6-pattern-blended", -207.69995f, 21.900024f, 323.5f, 217.099976f, 0xFFFFFFFF, D3DBLEND_SRCALPHA,
         D3DBLEND_INVSRCALPHA, 5.1875f, 1.90625f, true},
        {"scaled-1.6-pattern-multiplied", -207.69995f, 21.900024f, 323.5f, 217.099976f, 0xC0FFFFFF, D3DBLEND_ZERO,
         D3DBLEND_SRCCOLOR, 5.1875f, 1.90625f, true},
        {"scaled-1.6-pattern-stored", -207.69995f, 21.900024f, 323.5f, 217.099976f, 0xFFFFFFFF, kOff, kOff, 5.1875f,
         1.90625f, true},
    };
    auto drawPicture = [&](const Case &c, const SoftDeviceConfig &config) {
        SoftDeviceConfig::setCurrent(config);
        Result result;
        open(kBackWidth, kBackHeight, D3DFMT_D24S8, 0xFF203040);
        if (HasFatalFailure()) return result;
        Random random(c.x1 < 0 ? 17u : 29u);
        std::vector<uint32_t> ground(size_t(kBackWidth) * kBackHeight), picture(size_t(kTexSize) * kTexSize);
        for (uint32_t &texel : ground)
            texel = 0xFF000000 | (random.next() << 9 ^ random.next());
        // Runs of one texel, up to 64 long: a drawn picture's flat areas.
        for (size_t at = 0; at < picture.size();) {
            const uint32_t alpha = random.chance(60) ? 0xFF : random.chance(20) ? 0 : uint32_t(random.below(256));
            const uint32_t texel = alpha << 24 | ((random.next() << 9 ^ random.next()) & 0xFFFFFF);
            for (size_t end = std::min(picture.size(), at + 1 + size_t(random.below(64))); at < end; ++at)
                picture[at] = texel;
        }
        textures.clear();
        textures.push_back(texture(kBackWidth, kBackHeight, {ground}, D3DFMT_X8R8G8B8));
        if (c.tilesAcross > 0) picture.resize(64 * 64);
        textures.push_back(c.tilesAcross > 0 ? texture(64, 64, {picture}) : texture(kTexSize, kTexSize, {picture}));
        filter(0, D3DTEXF_POINT);
        device->SetTexture(0, textures[0].get());
        drawQuad(quad(-0.5f, -0.5f, float(kBackWidth) - 0.5f, float(kBackHeight) - 0.5f, 0xFFFFFFFF));
        filter(0, D3DTEXF_LINEAR);
        if (c.source != kOff) blend(c.source, c.destination);
        device->SetTexture(0, textures[1].get());
        const uint32_t wrap = c.tilesAcross > 0 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, wrap);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, wrap);
        const DeviceStats before = device->stats();
        drawQuad(quad(c.x1, c.y1, c.x2, c.y2, c.colour, 0.0f, 0.0f,
                      c.tilesAcross > 0 ? c.tilesAcross : float(kPictureWidth) / kTexSize,
                      c.tilesDown > 0 ? c.tilesDown : float(kPictureHeight) / kTexSize));
        result.spanPixels = device->stats().spanPixels - before.spanPixels;
        result.genericDraws = device->stats().genericDraws - before.genericDraws;
        result.stripDraws = device->stats().stripDraws - before.stripDraws;
        result.backBuffer = read(backBuffer());
        close();
        return result;
    };
    for (const Case &c : cases) {
        SoftDeviceConfig config;
        config.fastPaths = false;
        const Result reference = drawPicture(c, config);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(reference.genericDraws, 1u) << c.name << ": the reference pipeline's draw is counted as generic";
        expectEveryPathAsReference(
            reference, std::string("frame-") + c.name, kBackWidth, kBackHeight,
            [&](const SoftDeviceConfig &path) { return drawPicture(c, path); },
            [&](const Result &fast, const std::string &name) {
                EXPECT_GT(fast.spanPixels, 0u) << name;
                EXPECT_EQ(fast.genericDraws, 0u) << name << ": the picture was left to the reference pipeline";
                EXPECT_EQ(fast.stripDraws, c.strips ? 1u : 0u) << name;
            });
    }
}

// Unblended copies of a picture at its size: where every texel has alpha
// (or, in X8R8G8B8, the X byte) 255 as stored, and no tint, the texels are
// copied as they are; one texel short of 255, X bytes of 0 or a tint take
// the row kernel. Each is drawn by the reference and on every path.
TEST_F(SpanEquivalenceTest, UnblendedCopiesOfOpaquePicturesGiveTheReferenceBytesOnEveryPath) {
    struct Case {
        const char *name;
        D3DFORMAT format;
        uint32_t alpha;
        bool oneShort;
        uint32_t colour;
    };
    const Case cases[] = {
        {"argb-opaque", D3DFMT_A8R8G8B8, 0xFF, false, 0xFFFFFFFF},
        {"xrgb-x-255", D3DFMT_X8R8G8B8, 0xFF, false, 0xFFFFFFFF},
        {"xrgb-x-255-tinted", D3DFMT_X8R8G8B8, 0xFF, false, 0xFFC08040},
        {"argb-one-texel-short", D3DFMT_A8R8G8B8, 0xFF, true, 0xFFFFFFFF},
        {"xrgb-x-0", D3DFMT_X8R8G8B8, 0x00, false, 0xFFFFFFFF},
    };
    constexpr uint32_t kPictureWidth = 53, kPictureHeight = 41;
    auto copy = [this](const Case &c, const SoftDeviceConfig &config) {
        SoftDeviceConfig::setCurrent(config);
        Result result;
        open(160, 120, D3DFMT_D24S8, 0xFF203040);
        if (HasFatalFailure()) return result;
        std::vector<uint32_t> texels(size_t(kPictureWidth) * kPictureHeight);
        Random random(7);
        for (uint32_t &texel : texels)
            texel = c.alpha << 24 | (random.colour() & 0xFFFFFF);
        if (c.oneShort) texels[texels.size() / 2] &= 0xFEFFFFFF;
        textures.clear();
        textures.push_back(texture(kPictureWidth, kPictureHeight, {texels}, c.format));
        filter(0, D3DTEXF_POINT);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetTexture(0, textures[0].get());
        drawQuad(quad(7.5f, 9.5f, 7.5f + float(kPictureWidth), 9.5f + float(kPictureHeight), c.colour));
        result.spanPixels = device->stats().spanPixels;
        result.backBuffer = read(backBuffer());
        close();
        return result;
    };
    for (const Case &c : cases) {
        SoftDeviceConfig config;
        config.fastPaths = false;
        const Result reference = copy(c, config);
        ASSERT_FALSE(HasFatalFailure());
        expectEveryPathAsReference(
            reference, std::string("copy-") + c.name, 160, 120,
            [&](const SoftDeviceConfig &path) { return copy(c, path); },
            [&](const Result &fast, const std::string &name) {
                EXPECT_EQ(fast.spanPixels, uint64_t(kPictureWidth) * kPictureHeight) << name;
            });
    }
}

// A picture padded to a power of two and stored in part, opaque in its
// used part (a list's row), drawn with the usual blend over a ground: where
// every texel read with a weight above zero lies in the used part, each
// pixel is the texel itself; a copy one column past it, a bilinear
// rectangle that weighs the clear column or row beyond it, or a tint with
// alpha blend those pixels with the ground. Each is drawn by the reference
// and on every path.
TEST_F(SpanEquivalenceTest, BlendedPicturesStoredInPartGiveTheReferenceBytesOnEveryPath) {
    struct Case {
        const char *name;
        float x1, y1, x2, y2; // corners in target pixels
        float u2, v2;         // the texels read, from (0, 0), in 128 x 64
        float u1 = 0, v1 = 0;
        uint32_t colour = 0xFFFFFFFF;
        bool linear = false;
    };
    constexpr uint32_t kUsedWidth = 60, kUsedHeight = 40;
    const Case cases[] = {
        {"copy-of-the-used-part", 9.5f, 7.5f, 69.5f, 47.5f, 60, 40},
        {"copy-one-column-past", 9.5f, 7.5f, 70.5f, 47.5f, 61, 40},
        {"copy-one-row-past", 9.5f, 7.5f, 69.5f, 48.5f, 60, 41},
        {"copy-tinted", 9.5f, 7.5f, 69.5f, 47.5f, 60, 40, 0, 0, 0xF0FFFFFF},
        {"scaled-between-texel-centres", 4.5f, 3.5f, 99.9f, 66.1f, 59.5f, 39.5f, 0.5f, 0.5f, 0xFFFFFFFF, true},
        {"scaled-weighing-the-clear-column", 4.5f, 3.5f, 99.9f, 66.1f, 60.5f, 39.5f, 0.5f, 0.5f, 0xFFFFFFFF, true},
        {"scaled-weighing-the-clear-row", 4.5f, 3.5f, 99.9f, 66.1f, 59.5f, 40, 0.5f, 0.5f, 0xFFFFFFFF, true},
    };
    auto drawPicture = [this](const Case &c, const SoftDeviceConfig &config) {
        SoftDeviceConfig::setCurrent(config);
        Result result;
        open(160, 120, D3DFMT_D24S8, 0xFF203040);
        if (HasFatalFailure()) return result;
        Random random(11);
        std::vector<uint32_t> ground(size_t(160) * 120);
        for (uint32_t &texel : ground)
            texel = 0xFF000000 | (random.next() << 9 ^ random.next());
        textures.clear();
        textures.push_back(texture(160, 120, {ground}, D3DFMT_X8R8G8B8));
        Ref<Texture> padded;
        device->CreateTexture(128, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, padded.out());
        if (!padded) return result;
        padded->storeOnly(kUsedWidth, kUsedHeight);
        const RECT used{0, 0, int32_t(kUsedWidth), int32_t(kUsedHeight)};
        D3DLOCKED_RECT locked;
        EXPECT_EQ(padded->LockRect(0, &locked, &used, D3DLOCK_DISCARD), D3D_OK);
        for (uint32_t y = 0; y < kUsedHeight; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch));
            for (uint32_t x = 0; x < kUsedWidth; ++x)
                row[x] = 0xFF000000u | (random.next() << 9 ^ random.next());
        }
        padded->UnlockRect(0);
        textures.push_back(padded);
        filter(0, D3DTEXF_POINT);
        device->SetTexture(0, textures[0].get());
        drawQuad(quad(-0.5f, -0.5f, 159.5f, 119.5f, 0xFFFFFFFF));
        filter(0, c.linear ? D3DTEXF_LINEAR : D3DTEXF_POINT);
        blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        device->SetTexture(0, textures[1].get());
        const uint64_t before = device->stats().spanPixels;
        drawQuad(quad(c.x1, c.y1, c.x2, c.y2, c.colour, c.u1 / 128.0f, c.v1 / 64.0f, c.u2 / 128.0f, c.v2 / 64.0f));
        result.spanPixels = device->stats().spanPixels - before;
        result.backBuffer = read(backBuffer());
        close();
        return result;
    };
    for (const Case &c : cases) {
        SoftDeviceConfig config;
        config.fastPaths = false;
        const Result reference = drawPicture(c, config);
        ASSERT_FALSE(HasFatalFailure());
        expectEveryPathAsReference(
            reference, std::string("stored-in-part-") + c.name, 160, 120,
            [&](const SoftDeviceConfig &path) { return drawPicture(c, path); },
            [&](const Result &fast, const std::string &name) {
                EXPECT_GT(fast.spanPixels, 0u) << name << ": the picture was left to the reference pipeline";
            });
    }
}

} // namespace
} // namespace pipelinetest
