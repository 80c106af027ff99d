// Frames that repeat the one before are not drawn again: each script of
// frames runs on a device that repeats frames and on one that draws every
// frame, and both must show the same pictures frame by frame. Each frame is
// also copied as a window does (kCopyRedrawnRows, into a copy of the frames
// before), looking only at the rows the device says were drawn otherwise
// and those the frame before changed: the copy must hold every frame.
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "engine/platform/os/KFrameCopy.h"
#include "tests/engine/platform/d3d9sw/D3D9SwFixture.h"

namespace d3d9swtest {
namespace {

struct TLVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kTLFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class FrameRepeatTest : public D3D9SwTest {
protected:
    using Frame = std::function<void(int frame)>;

    struct Run {
        std::vector<std::vector<uint32_t>> shown; // empty where Present failed
        DeviceStats stats;
        // Frames whose redrawn rows were known, and the rows the window's
        // copy looked at.
        int redrawnKnown = 0;
        int64_t rowsLookedAt = 0;
    };

    // The window's copy of the frame just presented; every row must hold it.
    void copyAsAWindowDoes(Run &out, int frame) {
        const KWindowSystemHeadless::Frame &shown = windows->frames.back();
        const size_t bytes = size_t(shown.width) * 4;
        if (mirror.size() != shown.pixels.size()) {
            mirror = shown.pixels;
            mirrorRows = KShownRows{};
            return;
        }
        std::vector<KRowBand> changed;
        kCopyRedrawnRows(reinterpret_cast<const uint8_t *>(shown.pixels.data()), int64_t(bytes),
                         reinterpret_cast<uint8_t *>(mirror.data()), int64_t(bytes), int64_t(bytes),
                         shown.changedTop, shown.changedBottom, shown.redrawnKnown ? &shown.redrawn : nullptr,
                         mirrorRows, changed);
        if (shown.redrawnKnown) {
            ++out.redrawnKnown;
            for (const auto &band : shown.redrawn) {
                out.rowsLookedAt += band.second - band.first;
            }
        } else {
            out.rowsLookedAt += shown.changedBottom - shown.changedTop;
        }
        for (int32_t y = 0; y < shown.height; ++y) {
            const size_t at = size_t(y) * size_t(shown.width);
            if (std::memcmp(&mirror[at], &shown.pixels[at], bytes) != 0) {
                ADD_FAILURE() << "frame " << frame << ": the window's copy shows row " << y << " stale";
                mirror = shown.pixels;
                return;
            }
        }
    }

    // On the window's 64 x 48 back buffer unless a size is given.
    Run run(bool repeat, int frames, const Frame &frame, bool banded = true, uint32_t width = 0,
            uint32_t height = 0) {
        SoftDeviceConfig config;
        config.repeatFrames = repeat;
        config.bandedFrames = banded;
        SoftDeviceConfig::setCurrent(config);
        Run out;
        EXPECT_EQ(open(true, width, height), D3D_OK);
        if (!device) return out;
        device->keepFrontBuffer(true);
        texture = makeTexture(0x00000000);
        spare = makeTexture(0x00FF00FF);
        mirror.clear();
        for (int i = 0; i < frames; ++i) {
            frame(i);
            if (device->Present(nullptr, nullptr, 0, nullptr) == D3D_OK) {
                copyAsAWindowDoes(out, i);
                out.shown.push_back(device->frontBuffer().pixels);
            } else {
                out.shown.emplace_back();
            }
        }
        out.stats = device->stats();
        pictures.clear();
        texture.reset();
        spare.reset();
        target.reset();
        device.reset();
        direct3d.reset();
        return out;
    }

    // The script shows the same frames either way; `skipped` of them were
    // not drawn where frames repeat.
    void expectSameFrames(int frames, const Frame &frame, uint64_t skipped) {
        const Run drawn = run(false, frames, frame);
        const Run repeated = run(true, frames, frame);
        EXPECT_EQ(drawn.stats.repeatedFrames, 0u);
        EXPECT_EQ(repeated.stats.repeatedFrames, skipped);
        EXPECT_EQ(repeated.stats.drawCalls, drawn.stats.drawCalls);
        ASSERT_EQ(repeated.shown.size(), drawn.shown.size());
        for (size_t i = 0; i < drawn.shown.size(); ++i)
            EXPECT_EQ(repeated.shown[i], drawn.shown[i]) << "frame " << i;
    }

    // 8 x 8 texels of changing alpha and colour, each xor `mix`.
    Ref<Texture> makeTexture(uint32_t mix) {
        Ref<Texture> made;
        EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, made.out()), D3D_OK);
        if (made) paint(made.get(), mix);
        return made;
    }

    void paint(Texture *into, uint32_t mix) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(into->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (uint32_t y = 0; y < 8; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch);
            for (uint32_t x = 0; x < 8; ++x)
                row[x] = ((x * 32 + 16) << 24 | y * 0x1F2F3F) ^ mix;
        }
        ASSERT_EQ(into->UnlockRect(0), D3D_OK);
    }

    // Opens a scene, clears the target (unless `clear` is false) and sets
    // the blend the quads draw with.
    void begin(bool clear = true) {
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        if (clear) {
            ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0), D3D_OK);
        }
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetFVF(kTLFormat);
    }

    void end() { ASSERT_EQ(device->EndScene(), D3D_OK); }

    // A 16 x 16 quad of `from` at (left, top), tinted by `colour`.
    // The whole texture stretched over a rectangle of the target.
    void stretched(Texture *from, float left, float top, float width, float height, uint32_t colour) {
        device->SetTexture(0, from);
        TLVertex corners[4] = {{left, top, 0, 1, colour, 0, 0},
                               {left + width, top, 0, 1, colour, 1, 0},
                               {left, top + height, 0, 1, colour, 0, 1},
                               {left + width, top + height, 0, 1, colour, 1, 1}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(TLVertex)), D3D_OK);
    }
    void quad(Texture *from, float left, float top, uint32_t colour = 0xFFFFFFFF) {
        stretched(from, left, top, 16, 16, colour);
    }

    // A width x height texture of `texels` (rows packed), kept in `pictures`
    // until the run ends.
    Texture *picture(uint32_t width, uint32_t height, const std::vector<uint32_t> &texels) {
        Ref<Texture> made;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, made.out()), D3D_OK);
        if (!made) return nullptr;
        D3DLOCKED_RECT locked;
        EXPECT_EQ(made->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch, &texels[size_t(y) * width], width * 4);
        EXPECT_EQ(made->UnlockRect(0), D3D_OK);
        pictures.push_back(made);
        return made.get();
    }

    Ref<Texture> texture, spare;
    std::vector<Ref<Texture>> pictures;
    Ref<Surface> target;
    std::vector<uint32_t> mirror;
    KShownRows mirrorRows;
};

// The first frame begins in the device's first state, the second in the
// states the first set: frames 1 and 2 are the first equal ones. Frame 3
// shows that they leave the picture as they found it, and from frame 4 on
// equal frames are not drawn.
TEST_F(FrameRepeatTest, StillFramesAreShownWithoutBeingDrawnAgain) {
    expectSameFrames(
        8,
        [this](int) {
            begin();
            quad(texture.get(), 4, 4);
            quad(spare.get(), 12, 20, 0x80FFFFFF);
            end();
        },
        4);
}

TEST_F(FrameRepeatTest, AFrameThatDiffersIsDrawnAndTheNextStillOnesRepeatAgain) {
    // Frames 4-5 repeat; 6 moves the quad (drawn), 7-8 are watched, 9 repeats.
    expectSameFrames(
        10,
        [this](int frame) {
            begin();
            quad(texture.get(), frame < 6 ? 4.0f : 30.0f, 4);
            end();
        },
        3);
}

// The full-screen flip makes and releases an event query each frame.
TEST_F(FrameRepeatTest, AnEventQueryMadeAndReleasedEachFrameLeavesStillFramesRepeating) {
    expectSameFrames(
        8,
        [this](int) {
            begin();
            quad(texture.get(), 4, 4);
            end();
            EventQuery *query = nullptr;
            ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
            ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
            EXPECT_EQ(query->GetData(nullptr, 0, D3DGETDATA_FLUSH), S_OK);
            query->Release();
        },
        4);
}

TEST_F(FrameRepeatTest, FramesThatBlendOverTheirOwnPictureAreAlwaysDrawn) {
    expectSameFrames(
        8,
        [this](int) {
            begin(false);
            quad(texture.get(), 4, 4, 0x10FFFFFF);
            end();
        },
        0);
}

// Work held back is drawn before anything it reads changes or goes, and
// before anyone reads what it draws.
TEST_F(FrameRepeatTest, HeldWorkIsDrawnBeforeItsTexturesChangeOrGoAndBeforeItIsRead) {
    struct Case {
        std::string name;
        std::function<void()> lastFrame; // frame 5, after the still frames' draws
        std::function<void()> firstFrame = [] {};
    };
    const std::vector<Case> cases = {
        {"a texture is written", [this] { paint(texture.get(), 0x00FFFFFF); }},
        {"a texture goes",
         [this] {
             device->SetTexture(0, nullptr);
             spare.reset();
         }},
        {"the back buffer is read", [this] { readBackBuffer(); }},
        {"the target changes", [this] { ASSERT_EQ(device->SetRenderTarget(0, target.get()), D3D_OK); },
         [this] { ASSERT_EQ(device->GetRenderTarget(0, target.out()), D3D_OK); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Frame 4 repeats; frame 5 is held until the event, then drawn.
        expectSameFrames(
            6,
            [this, &c](int frame) {
                if (frame == 0) c.firstFrame();
                begin();
                quad(texture.get(), 4, 4);
                if (spare) quad(spare.get(), 12, 20, 0xC0FFFFFF);
                if (frame == 5) {
                    c.lastFrame();
                    quad(texture.get(), 36, 8);
                }
                end();
            },
            1);
    }
}

// A texture locked across a Present: the next frame's draws are held back
// while it is still locked and read the texels from before the lock, as
// draws done at once do; the unlock draws them first.
TEST_F(FrameRepeatTest, HeldDrawsReadALockedTexturesTexelsFromBeforeTheLock) {
    expectSameFrames(
        10,
        [this](int frame) {
            begin();
            quad(texture.get(), 4, 4);
            if (frame == 6) {
                quad(spare.get(), 30, 20);
                ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
            }
            end();
            if (frame == 5) {
                D3DLOCKED_RECT locked;
                ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
                for (uint32_t y = 0; y < 8; ++y)
                    std::memset(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch, 0xFF, 8 * 4);
            }
        },
        // Frame 4 repeats; 5 is drawn as the lock comes, 6 and 7 differ.
        1);
}

TEST_F(FrameRepeatTest, ALostDeviceDropsWhatItHeldAndDrawsAgainAfterReset) {
    expectSameFrames(
        11,
        [this](int frame) {
            if (frame == 5) {
                device->injectLoss(0);
                ASSERT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
                ASSERT_EQ(device->Reset(&parameters), D3D_OK);
            }
            begin();
            quad(texture.get(), 4, 4);
            end();
            if (frame == 4) device->injectLoss(0);
        },
        // Frame 4 is held, then lost before it is shown; 5 begins after the
        // Reset, 7 and 8 are watched again, 9 and 10 repeat.
        2);
}

// Frames that change a little: a quad that moves, a faint quad blended over
// what the frame before left (so its rows change although it is drawn the
// same), a quad that comes in at frame 6, and (with `stencil`) a quad drawn
// the same each frame through a stencil that a moving quad marks unseen.
// The window's copy holds every frame, and without the stencil it looks at
// fewer rows than the frames draw.
TEST_F(FrameRepeatTest, AWindowLooksOnlyAtTheRowsDrawnOtherwiseAndStillSeesEveryChange) {
    for (const bool stencil : {false, true}) {
        SCOPED_TRACE(stencil ? "through a stencil" : "no stencil");
        const Frame script = [this, stencil](int frame) {
            begin(false);
            // Drawn in 2D, as the game draws: no depth test.
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
            quad(texture.get(), 4, 2);
            quad(spare.get(), float(2 + 3 * frame), 18);
            quad(texture.get(), 40, 2, 0x20FFFFFF);
            if (frame >= 6) quad(spare.get(), 44, 30);
            if (stencil) {
                // The stencil is marked under a moving quad, no colour written...
                device->SetRenderState(D3DRS_STENCILENABLE, 1);
                device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
                device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
                device->SetRenderState(D3DRS_STENCILREF, 1);
                device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
                quad(texture.get(), float(frame % 3) * 8, 30);
                // ...and quads drawn the same each frame show only where it is.
                device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
                device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
                device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
                quad(spare.get(), 0, 30);
                quad(spare.get(), 16, 30);
                device->SetRenderState(D3DRS_STENCILENABLE, 0);
            }
            end();
        };
        constexpr int kFrames = 12;
        const Run drawn = run(false, kFrames, script);
        const Run repeated = run(true, kFrames, script);
        EXPECT_EQ(repeated.stats.repeatedFrames, 0u);
        ASSERT_EQ(repeated.shown.size(), drawn.shown.size());
        for (size_t i = 0; i < drawn.shown.size(); ++i)
            EXPECT_EQ(repeated.shown[i], drawn.shown[i]) << "frame " << i;
        // Without the frame log every drawn row is looked at.
        EXPECT_EQ(drawn.redrawnKnown, 0);
        // From the second frame on each frame is matched with the one before;
        // frame 6 draws a quad more and is matched up to it.
        EXPECT_EQ(repeated.redrawnKnown, kFrames - 1);
        if (!stencil) {
            EXPECT_LT(repeated.rowsLookedAt, drawn.rowsLookedAt / 2);
        }
    }
}

// Frames drawn in their changed rows alone: a moving quad and triangle over
// a still scaled background, one moved through the world transform (its rows reckoned from
// transformed vertices), a faint quad blended over what the frame before
// left (its draw is the same each frame, its rows change all the same), a
// quad that comes in at frame 9 and a cleared strip that changes colour
// once. Every frame must show what a device that draws every frame shows,
// and most of them are drawn in some rows only.
TEST_F(FrameRepeatTest, FramesThatChangeSomeRowsAreDrawnInThoseRowsAndShowEveryChange) {
    struct Vertex3D {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    const Frame script = [this](int frame) {
        begin(false);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        // The still background of the top rows, a texture scaled up with
        // bilinear filtering, stored as it is (drawn in bands of rows when
        // the frame is drawn in some rows).
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetTexture(0, spare.get());
        TLVertex back[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                            {63.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                            {-0.5f, 29.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                            {63.5f, 29.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, back, sizeof(TLVertex)), D3D_OK);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        quad(texture.get(), float(2 + 3 * frame), 6);
        // A triangle, which the reference pipeline draws, moving down.
        const float tip = float(frame % 5) * 3.0f;
        TLVertex slope[3] = {{30, 2 + tip, 0, 1, 0xC0FF8000, 0, 0},
                             {50, 10 + tip, 0, 1, 0xC0FF8000, 1, 0},
                             {34, 20 + tip, 0, 1, 0xC0FF8000, 0, 1}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, slope, sizeof(TLVertex)), D3D_OK);
        quad(texture.get(), 40, 34, 0x18FFFFFF);
        if (frame >= 9) quad(spare.get(), 20, 24);
        const D3DRECT strip{0, 44, 64, 47};
        ASSERT_EQ(device->Clear(1, &strip, D3DCLEAR_TARGET, frame == 11 ? 0xFF00FF00 : 0xFF0000FF, 1.0f, 0),
                  D3D_OK);
        // A quad in world space, moved down a little each frame.
        D3DMATRIX world{};
        world.m[0][0] = world.m[1][1] = world.m[2][2] = world.m[3][3] = 1.0f;
        world.m[3][1] = -0.05f * float(frame % 6);
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->SetTexture(0, spare.get());
        const Vertex3D corners[4] = {{0.5f, 0.9f, 0.5f, 0xFFFFFFFF, 0, 0},
                                     {0.9f, 0.9f, 0.5f, 0xFFFFFFFF, 1, 0},
                                     {0.5f, 0.6f, 0.5f, 0xFFFFFFFF, 0, 1},
                                     {0.9f, 0.6f, 0.5f, 0xFFFFFFFF, 1, 1}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(Vertex3D)), D3D_OK);
        world.m[3][1] = 0.0f;
        device->SetTransform(D3DTS_WORLD, &world);
        end();
    };
    constexpr int kFrames = 16;
    const Run drawn = run(false, kFrames, script);
    const Run repeated = run(true, kFrames, script);
    EXPECT_EQ(drawn.stats.rowsOnlyFrames, 0u);
    // The first frames are drawn whole until the rows a frame changes are
    // known; the frame that adds a quad is matched up to it.
    EXPECT_GE(repeated.stats.rowsOnlyFrames, uint64_t(kFrames - 4));
    ASSERT_EQ(repeated.shown.size(), drawn.shown.size());
    for (size_t i = 0; i < drawn.shown.size(); ++i) {
        ASSERT_FALSE(drawn.shown[i].empty());
        if (repeated.shown[i] == drawn.shown[i]) continue;
        for (size_t at = 0; at < drawn.shown[i].size(); ++at) {
            if (repeated.shown[i][at] != drawn.shown[i][at]) {
                ADD_FAILURE() << "frame " << i << ": first stale pixel at row " << at / 64 << ", column "
                              << at % 64;
                break;
            }
        }
    }
}

// A shader made where the one before was freed has its address; the frame
// that binds it is a new frame all the same.
TEST_F(FrameRepeatTest, AShaderMadeAtAFreedShadersAddressIsANewFrame) {
    const uint32_t first[] = {0xFFFF0200, 0x0000FFFF};
    const uint32_t second[] = {0xFFFF0200, 0x00000000, 0x0000FFFF};
    Ref<PixelShader> shader;
    const void *firstAddress = nullptr;
    bool addressTakenAgain = false;
    const Run run = this->run(true, 10, [&](int frame) {
        if (frame == 0) {
            ASSERT_EQ(device->CreatePixelShader(first, shader.out()), D3D_OK);
            firstAddress = shader.get();
        }
        begin();
        // Unbound first, so that the frame before holds no reference.
        device->SetPixelShader(nullptr);
        if (frame == 6) {
            shader.reset();
            ASSERT_EQ(device->CreatePixelShader(second, shader.out()), D3D_OK);
            addressTakenAgain = shader.get() == firstAddress;
        }
        device->SetPixelShader(shader.get());
        quad(texture.get(), 4, 4);
        end();
    });
    // Only a second shader at the first one's address tells anything
    // (sanitizer builds keep freed memory aside).
    if (!addressTakenAgain) GTEST_SKIP() << "the allocator gave the second shader another address";
    // Frames 4 and 5 repeat; 6 binds the new shader and is drawn, 7 and 8
    // are watched, 9 repeats.
    EXPECT_EQ(run.stats.repeatedFrames, 3u);
}

// Frames drawn band of rows by band at Present show what frames drawn as
// they come show, on a back buffer of several bands: a scaled background,
// a dim over all of it, quads that cross the bands' edges and a turned
// triangle the reference pipeline draws. Each draw counts once whatever
// the bands it met. Frame 5 either writes a texture mid-frame (the held
// draws are drawn at once) or draws through a stencil clip (not banded):
// both frames are drawn whole, and the frames after them as they come.
TEST_F(FrameRepeatTest, FramesDrawnInBandsShowWhatFramesDrawnAsTheyComeShow) {
    constexpr uint32_t kWidth = 640, kHeight = 400; // bands of 76 rows
    for (const bool stencil : {false, true}) {
        SCOPED_TRACE(stencil ? "a stencil clip in frame 5" : "a texture written in frame 5");
        const Frame script = [&](int frame) {
            begin();
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
            device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            stretched(texture.get(), 0, 0, kWidth, kHeight, 0xFFFFFFFF);
            device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            quad(spare.get(), float(3 + 9 * frame), 70);
            quad(texture.get(), 300, float(140 + 5 * frame), 0x80FFFFFF);
            if (frame == 5 && !stencil) paint(spare.get(), 0x0000FF00);
            stretched(spare.get(), 0, 0, kWidth, kHeight, 0x66000000);
            const TLVertex turned[3] = {{100, 60 + float(frame), 0, 1, 0xC0FF8040, 0, 0},
                                        {260, 120, 0, 1, 0xC0FF8040, 1, 0},
                                        {140, 330, 0, 1, 0xC0FF8040, 0, 1}};
            device->SetTexture(0, texture.get());
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, turned, sizeof(TLVertex)), D3D_OK);
            if (frame == 5 && stencil) {
                device->SetRenderState(D3DRS_STENCILENABLE, 1);
                device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
                device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
                device->SetRenderState(D3DRS_STENCILREF, 1);
                device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
                stretched(texture.get(), 200, 50, 100, 200, 0xFFFFFFFF);
                device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
                device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
                device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
                stretched(spare.get(), 150, 0, 200, 400, 0xFFFFFFFF);
                device->SetRenderState(D3DRS_STENCILENABLE, 0);
            }
            end();
        };
        constexpr int kFrames = 8;
        const Run asTheyCome = run(false, kFrames, script, false, kWidth, kHeight);
        const Run inBands = run(false, kFrames, script, true, kWidth, kHeight);
        EXPECT_EQ(asTheyCome.stats.bandedFrames, 0u);
        // The first frame is drawn as it comes; 1 to 4 in bands.
        EXPECT_EQ(inBands.stats.bandedFrames, 4u);
        ASSERT_EQ(inBands.shown.size(), asTheyCome.shown.size());
        for (size_t i = 0; i < asTheyCome.shown.size(); ++i)
            EXPECT_TRUE(inBands.shown[i] == asTheyCome.shown[i]) << "frame " << i;
        EXPECT_EQ(inBands.stats.drawCalls, asTheyCome.stats.drawCalls);
        EXPECT_EQ(inBands.stats.genericDraws, asTheyCome.stats.genericDraws);
        EXPECT_EQ(inBands.stats.turnedDraws, asTheyCome.stats.turnedDraws);
        EXPECT_EQ(inBands.stats.pixels, asTheyCome.stats.pixels);
        EXPECT_EQ(inBands.stats.spanPixels, asTheyCome.stats.spanPixels);
    }
}

// Frames drawn whole at Present leave undrawn the pixels a later draw of the
// frame replaces whatever they hold, and show what frames drawn as they come
// show: a background under a panel whose corners are clear (at its size,
// and scaled: only the part of it that reads opaque texels covers), under
// opaque rows that reach past the panel, under two opaque pictures that
// overlap, under a picture stored without a blend, and under one cut by a
// smaller viewport; a picture with alpha below 255 over them covers
// nothing. The frame's clear, which the background covers, is left out;
// a clear of a corner nothing covers is not. The background moves and
// changes its tint each frame: a pixel
// left undrawn where no later draw replaces it would show the frame
// before. From frame 3 on a
// stencil clip keeps the frames from being banded: they are drawn whole.
// The clip is cleared, then one rectangle marked: whole (a picture with
// clear corners without the alpha test in frame 4, an opaque one through
// it in frames 5 and 6), or in frame 3 by the picture with clear corners
// through the alpha test, known to be marked only where it reads the
// picture's opaque rows; an opaque picture drawn through the clip across
// its edges covers the part known to be marked.
TEST_F(FrameRepeatTest, FramesDrawnWholeAtPresentShowWhatFramesDrawnAsTheyComeShow) {
    constexpr uint32_t kWidth = 640, kHeight = 400;
    Texture *ground = nullptr, *panel = nullptr, *row = nullptr;
    const Frame script = [&](int frame) {
        if (frame == 0) {
            std::vector<uint32_t> texels(64 * 64);
            for (uint32_t i = 0; i < texels.size(); ++i)
                texels[i] = 0xFF000000 | (i * 0x9E3779B1u >> 8);
            ground = picture(64, 64, texels);
            // 48 x 40, opaque but for clear corners and a half-clear column.
            texels.assign(48 * 40, 0);
            for (uint32_t y = 0; y < 40; ++y) {
                for (uint32_t x = 0; x < 48; ++x) {
                    const bool corner = (x < 3 || x >= 45) && (y < 3 || y >= 37);
                    const uint32_t alpha = corner ? 0 : x == 20 && y > 30 ? 0x80 : 0xFF;
                    texels[y * 48 + x] = alpha << 24 | (x * 0x050301 + y * 0x010507);
                }
            }
            panel = picture(48, 40, texels);
            texels.assign(32 * 8, 0xFF8040C0);
            row = picture(32, 8, texels);
        }
        begin();
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        stretched(ground, -3.0f * float(frame), 0, kWidth + 40, kHeight, 0xFFFFFFFF - uint32_t(frame) * 0x0A0B0C);
        stretched(panel, 280, 90, 48 * 2.5f, 40 * 2.5f, 0xFFFFFFFF);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        stretched(panel, 100, 60, 48, 40, 0xFFFFFFFF);
        for (int k = 0; k < 3; ++k)
            stretched(row, 90, 66 + 10.0f * float(k), 64, 8, 0xFFFFFFFF);
        stretched(row, 20, 200, 100, 80, 0xFFFFFFFF);
        stretched(row, 60, 240, 100, 80, 0xFFFFFFFF);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        stretched(texture.get(), 420, 250, 80, 64, 0xFFFFFFFF);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        const D3DVIEWPORT9 part{200, 300, 100, 70, 0.0f, 1.0f}, whole{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        device->SetViewport(&part);
        stretched(row, 180, 280, 100, 100, 0xFFFFFFFF);
        const D3DVIEWPORT9 corner{560, 330, 80, 70, 0.0f, 1.0f};
        device->SetViewport(&corner);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000 | uint32_t(frame) * 0x102030, 1.0f, 0), D3D_OK);
        device->SetViewport(&whole);
        stretched(row, 500, 40, 90, 90, 0xF0FFFFFF);
        if (frame >= 3) {
            ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0xFF203040, 1.0f, 0), D3D_OK);
            device->SetRenderState(D3DRS_STENCILENABLE, 1);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
            device->SetRenderState(D3DRS_STENCILREF, 1);
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, frame == 4 ? 0 : 1);
            device->SetRenderState(D3DRS_ALPHAREF, 0x80);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            stretched(frame < 5 ? panel : row, 330, 20, 80, 80, 0xFFFFFFFF);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
            stretched(spare.get(), 300, 0, 120, 120, 0xFFFFFFFF);
            stretched(row, 300, 10, 140, 100, 0xFFFFFFFF);
            device->SetRenderState(D3DRS_STENCILENABLE, 0);
        }
        end();
    };
    constexpr int kFrames = 7;
    const Run asTheyCome = run(false, kFrames, script, false, kWidth, kHeight);
    const Run whole = run(false, kFrames, script, true, kWidth, kHeight);
    ASSERT_EQ(whole.shown.size(), asTheyCome.shown.size());
    for (size_t i = 0; i < asTheyCome.shown.size(); ++i)
        EXPECT_TRUE(whole.shown[i] == asTheyCome.shown[i]) << "frame " << i;
    EXPECT_EQ(whole.stats.pixels, asTheyCome.stats.pixels);
}

} // namespace
} // namespace d3d9swtest
