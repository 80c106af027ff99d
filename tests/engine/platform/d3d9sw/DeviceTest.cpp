#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/engine/core/KImageTestSupport.h"
#include "tests/engine/platform/d3d9sw/D3D9SwFixture.h"

namespace d3d9swtest {
namespace {

using DeviceTest = D3D9SwTest;

bool logged(const std::vector<std::string> &lines, const std::string &part) {
    for (const std::string &line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST_F(DeviceTest, ResetIsRefusedWhileTheCallerHoldsDefaultObjects) {
    ASSERT_EQ(open(), D3D_OK);
    struct Case {
        const char *logs;
        std::function<Ref<Unknown>(Device &)> take;
    };
    auto hold = [](auto *object) {
        Ref<Unknown> held(object);
        return held;
    };
    const Case cases[] = {
        {"texture 64x64 X8R8G8B8 DEFAULT render target",
         [&](Device &d) {
             Texture *t = nullptr;
             d.CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &t);
             return hold(t);
         }},
        {"vertex buffer 2400 bytes DEFAULT",
         [&](Device &d) {
             VertexBuffer *b = nullptr;
             d.CreateVertexBuffer(2400, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &b);
             return hold(b);
         }},
        {"depth-stencil surface 64x64 D16 DEFAULT",
         [&](Device &d) {
             Surface *s = nullptr;
             d.CreateDepthStencilSurface(64, 64, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, 1, &s);
             return hold(s);
         }},
        {"a back-buffer reference",
         [&](Device &d) {
             Surface *s = nullptr;
             d.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &s);
             return hold(s);
         }},
        {"a reference to the automatic depth-stencil surface",
         [&](Device &d) {
             Surface *s = nullptr;
             d.GetDepthStencilSurface(&s);
             return hold(s);
         }},
        {"level 0 of texture 32x32 A8R8G8B8 DEFAULT render target",
         [&](Device &d) {
             Texture *t = nullptr;
             d.CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t);
             Surface *s = nullptr;
             t->GetSurfaceLevel(0, &s);
             t->Release();
             return hold(s);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.logs);
        imagetest::LogCapture log;
        Ref<Unknown> held = c.take(*device.get());
        ASSERT_TRUE(held);
        EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
        std::vector<std::string> lines = log.messages();
        // A level counts with its texture, which the log names.
        std::string name = c.logs;
        if (name.rfind("level 0 of ", 0) == 0) name = name.substr(11);
        EXPECT_TRUE(logged(lines, "Reset refused, the caller still holds " + name));
        held.reset();
        EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    }
    EXPECT_EQ(device->stats().resets, uint64_t(std::size(cases)));
}

TEST_F(DeviceTest, ResetReleasesWhatOnlyTheDeviceHeldAndKeepsManagedBytes) {
    ASSERT_EQ(open(), D3D_OK);
    Ref<Texture> managed;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, managed.out()), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int i = 0; i < 32; ++i)
        static_cast<uint8_t *>(locked.pBits)[i] = uint8_t(0xA0 + i);
    ASSERT_EQ(managed->UnlockRect(0), D3D_OK);

    // A target the caller gave up, still bound, and a managed texture bound.
    Texture *target = nullptr;
    ASSERT_EQ(
        device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
        D3D_OK);
    ASSERT_EQ(device->SetTexture(0, target), D3D_OK);
    ASSERT_EQ(device->SetTexture(1, managed.get()), D3D_OK);
    target->Release();
    ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    size_t before = liveObjects().size();

    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(liveObjects().size(), before - 1) << "the bound render target went with Reset";
    Ref<Texture> bound;
    ASSERT_EQ(device->GetTexture(1, bound.out()), D3D_OK);
    EXPECT_FALSE(bound) << "Reset unbinds";
    uint32_t value = 0;
    ASSERT_EQ(device->GetRenderState(D3DRS_LIGHTING, &value), D3D_OK);
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(device->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DZB_TRUE)) << "on with an automatic depth buffer";

    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(static_cast<uint8_t *>(locked.pBits)[i], uint8_t(0xA0 + i));
    ASSERT_EQ(managed->UnlockRect(0), D3D_OK);
}

TEST_F(DeviceTest, ResetChangesTheWindowOnlyWithTheModeOrSize) {
    ASSERT_EQ(open(), D3D_OK);
    KRect windowed;
    ASSERT_TRUE(windows->windowRect(window, &windowed));
    // Moving the window and resetting at the same size leaves it where it is.
    KRect moved = windowed;
    moved.left += 10;
    moved.right += 10;
    ASSERT_TRUE(windows->moveWindow(window, moved));
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    KRect now;
    ASSERT_TRUE(windows->windowRect(window, &now));
    EXPECT_EQ(now.left, moved.left);

    D3DPRESENT_PARAMETERS full = parameters;
    full.Windowed = 0;
    full.BackBufferWidth = 800;
    full.BackBufferHeight = 600;
    ASSERT_EQ(device->Reset(&full), D3D_OK);
    KRect client;
    ASSERT_TRUE(windows->clientRect(window, &client));
    EXPECT_EQ(client.width(), 800);
    EXPECT_EQ(client.height(), 600);
    Ref<Surface> back;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.out()), D3D_OK);
    EXPECT_EQ(back->width(), 800u);
    back.reset();

    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    ASSERT_TRUE(windows->clientRect(window, &client));
    EXPECT_EQ(client.width(), 64);
    EXPECT_EQ(client.height(), 48);
}

TEST_F(DeviceTest, InjectedLossShowsNothingUntilReset) {
    ASSERT_EQ(open(), D3D_OK);
    device->keepFrontBuffer(true);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    Device::Frame before = device->frontBuffer();
    size_t frames = windows->frames.size();
    ASSERT_EQ(before.pixels.size(), 64u * 48);
    EXPECT_EQ(before.pixels[0] & 0xFFFFFF, 0x112233u);

    device->injectLoss(2);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&parameters), D3DERR_DEVICELOST) << "not yet resettable";
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF445566, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->frontBuffer().pixels, before.pixels);
    EXPECT_EQ(windows->frames.size(), frames);

    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF445566, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    EXPECT_EQ(device->frontBuffer().pixels[0] & 0xFFFFFF, 0x445566u);
    EXPECT_EQ(windows->frames.size(), frames + 1);
}

TEST_F(DeviceTest, ClearHonoursTheViewportRectanglesAndFlags) {
    ASSERT_EQ(open(true, 16, 16), D3D_OK);
    ASSERT_EQ(
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0),
        D3D_OK);
    D3DVIEWPORT9 viewport{2, 3, 5, 4, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFFFF0000, 1.0f, 7), D3D_OK);
    // A rectangle reaching out of the viewport clears only inside it.
    D3DRECT rect{0, 0, 3, 4};
    ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 0.5f, 0), D3D_OK);

    std::vector<uint32_t> pixels = readBackBuffer();
    Surface *depth = device->state().depthStencil;
    ASSERT_NE(depth, nullptr);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 7 && y >= 3 && y < 7;
            bool inRect = inside && x < 3 && y < 4;
            uint32_t expected = inRect ? 0x00FF00u : inside ? 0xFF0000u : 0u;
            ASSERT_EQ(pixels[y * 16 + x] & 0xFFFFFF, expected) << x << "," << y;
            ASSERT_EQ(depth->stencil()[y * 16 + x], inside ? 7 : 0) << x << "," << y;
            ASSERT_EQ(depth->depth()[y * 16 + x], inRect ? 0x800000u : 0xFFFFFFu) << x << "," << y;
        }
    }

    EXPECT_EQ(device->Clear(0, nullptr, 0, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0), D3DERR_INVALIDCALL);
    D3DVIEWPORT9 outside{10, 10, 8, 8, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&outside), D3DERR_INVALIDCALL);
    D3DVIEWPORT9 empty{4, 4, 0, 3, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&empty), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    EXPECT_EQ(readBackBuffer(), pixels);
}

TEST_F(DeviceTest, ClearOfDepthNeedsADepthBuffer) {
    ASSERT_EQ(open(true, 0, 0, false), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    Ref<Surface> depth;
    EXPECT_EQ(device->GetDepthStencilSurface(depth.out()), D3DERR_NOTFOUND);
    ASSERT_EQ(device->CreateDepthStencilSurface(64, 48, D3DFMT_D24X8, D3DMULTISAMPLE_NONE, 0, 1, depth.out()),
              D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth.get()), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL)
        << "D24X8 has no stencil";
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
}

TEST_F(DeviceTest, PresentShowsTheBackBufferAndLeavesIt) {
    ASSERT_EQ(open(), D3D_OK);
    device->keepFrontBuffer(true);
    D3DVIEWPORT9 viewport{1, 1, 2, 2, 0.0f, 1.0f};
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    std::vector<uint32_t> before = readBackBuffer();
    ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    EXPECT_EQ(readBackBuffer(), before);
    EXPECT_EQ(device->frontBuffer().pixels, before);
    ASSERT_FALSE(windows->frames.empty());
    const KWindowSystemHeadless::Frame &frame = windows->frames.back();
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
    EXPECT_TRUE(frame.vsync);
    EXPECT_EQ(frame.pixels[65] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frame.pixels[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(device->stats().presents, 1u);

    RECT part{0, 0, 4, 4};
    EXPECT_EQ(device->Present(&part, nullptr, 0, nullptr), D3DERR_INVALIDCALL);

    D3DPRESENT_PARAMETERS immediate = parameters;
    immediate.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(device->Reset(&immediate), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    EXPECT_FALSE(windows->frames.back().vsync);
}

TEST_F(DeviceTest, ScenesPairUp) {
    ASSERT_EQ(open(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->EndScene(), D3D_OK);
}

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

TEST_F(DeviceTest, DrawsAreCheckedAndCounted) {
    ASSERT_EQ(open(), D3D_OK);
    Vertex vertices[6] = {};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(Vertex)), D3DERR_INVALIDCALL)
        << "outside a scene";
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(Vertex)), D3DERR_INVALIDCALL)
        << "no vertex format";
    ASSERT_EQ(device->SetFVF(kVertexFormat), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, 20), D3DERR_INVALIDCALL)
        << "short stride";
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices, sizeof(Vertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPRIMITIVETYPE(9), 1, vertices, sizeof(Vertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(Vertex)), D3D_OK);

    Ref<VertexBuffer> buffer;
    ASSERT_EQ(device->CreateVertexBuffer(6 * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                         kVertexFormat, D3DPOOL_DEFAULT, buffer.out()),
              D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "no stream";
    ASSERT_EQ(device->SetStreamSource(0, buffer.get(), 0, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 4, 1), D3DERR_INVALIDCALL) << "past the end";
    void *data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "locked";
    ASSERT_EQ(buffer->Unlock(), D3D_OK);

    // Drawing from memory leaves stream 0 unbound.
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, vertices, sizeof(Vertex)), D3D_OK);
    Ref<VertexBuffer> stream;
    uint32_t offset = 1, stride = 1;
    ASSERT_EQ(device->GetStreamSource(0, stream.out(), &offset, &stride), D3D_OK);
    EXPECT_FALSE(stream);
    EXPECT_EQ(stride, 0u);

    // A lost device takes draws and does nothing.
    device->injectLoss(1);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(Vertex)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    EXPECT_EQ(device->stats().drawCalls, 4u);
    EXPECT_EQ(device->stats().primitives, 2u + 2 + 1 + 1);
}

TEST_F(DeviceTest, StatesAreStoredAndCounted) {
    ASSERT_EQ(open(), D3D_OK);
    uint64_t calls = device->stats().stateCalls;
    ASSERT_EQ(device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    D3DMATRIX world;
    world.m[3][0] = 12.0f;
    ASSERT_EQ(device->SetTransform(D3DTS_WORLD, &world), D3D_OK);
    D3DLIGHT9 light;
    light.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    ASSERT_EQ(device->SetLight(2, &light), D3D_OK);
    ASSERT_EQ(device->LightEnable(2, 1), D3D_OK);
    D3DMATERIAL9 material;
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(device->SetMaterial(&material), D3D_OK);
    EXPECT_EQ(device->stats().stateCalls, calls + 7);

    uint32_t value = 0;
    ASSERT_EQ(device->GetRenderState(D3DRS_SRCBLEND, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DBLEND_SRCALPHA));
    ASSERT_EQ(device->GetSamplerState(0, D3DSAMP_MAGFILTER, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DTEXF_LINEAR));
    ASSERT_EQ(device->GetSamplerState(1, D3DSAMP_ADDRESSU, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DTADDRESS_WRAP));
    ASSERT_EQ(device->GetTextureStageState(0, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, uint32_t(D3DTOP_MODULATE));
    D3DMATRIX got;
    ASSERT_EQ(device->GetTransform(D3DTS_WORLD, &got), D3D_OK);
    EXPECT_EQ(got.m[3][0], 12.0f);
    D3DLIGHT9 gotLight;
    ASSERT_EQ(device->GetLight(2, &gotLight), D3D_OK);
    EXPECT_EQ(gotLight.Diffuse.g, 0.25f);
    int32_t enabled = 0;
    ASSERT_EQ(device->GetLightEnable(2, &enabled), D3D_OK);
    EXPECT_EQ(enabled, 1);

    EXPECT_EQ(device->SetTransform(D3DTRANSFORMSTATETYPE(1), &world), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetSamplerState(8, D3DSAMP_MAGFILTER, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetLight(8, &light), D3DERR_INVALIDCALL);
    Ref<Texture> system;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, system.out()), D3D_OK);
    EXPECT_EQ(device->SetTexture(0, system.get()), D3DERR_INVALIDCALL) << "system memory is not sampled";
}

TEST_F(DeviceTest, EveryObjectGoesWithItsLastRelease) {
    ASSERT_EQ(open(), D3D_OK);
    Ref<Texture> target;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    target.out()),
              D3D_OK);
    Ref<Surface> level;
    ASSERT_EQ(target->GetSurfaceLevel(0, level.out()), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(0, level.get()), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, target.get()), D3D_OK);
    Ref<EventQuery> query;
    ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, query.out()), D3D_OK);
    std::vector<std::string> live = liveObjects();
    EXPECT_NE(std::find(live.begin(), live.end(), "event query"), live.end());
    EXPECT_NE(std::find(live.begin(), live.end(), "surface 64x48 X8R8G8B8 DEFAULT render target"),
              live.end());
    // Releasing in the order the window does it: resources, device, Direct3D.
    query.reset();
    level.reset();
    target.reset();
    device.reset();
    direct3d.reset();
    EXPECT_TRUE(liveObjects().empty());
}

} // namespace
} // namespace d3d9swtest
