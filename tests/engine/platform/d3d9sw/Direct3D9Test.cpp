#include <gtest/gtest.h>
#include <sched.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/platform/d3d9sw/Format.h"
#include "tests/engine/platform/d3d9sw/D3D9SwFixture.h"

namespace d3d9swtest {
namespace {

using AdapterTest = D3D9SwTest;

TEST_F(AdapterTest, ReportsTheConfiguredAdapter) {
    direct3d = Ref<Direct3D9>(Direct3D9::create(*windows));
    D3DADAPTER_IDENTIFIER9 identifier;
    ASSERT_EQ(direct3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier), D3D_OK);
    EXPECT_STREQ(identifier.Description, "Software rasterizer");
    EXPECT_EQ(direct3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);

    D3DDISPLAYMODE mode;
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(mode.Width, uint32_t(windows->desktopWidth));
    EXPECT_EQ(mode.Height, uint32_t(windows->desktopHeight));

    D3DCAPS9 caps;
    ASSERT_EQ(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.MaxTextureWidth, 4096u);
    EXPECT_EQ(caps.MaxTextureHeight, 4096u);
    EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY, 0u);
    EXPECT_EQ(caps.VertexProcessingCaps, 0u);

    SoftDeviceConfig square;
    square.squareTexturesOnly = true;
    Ref<Direct3D9> other(Direct3D9::create(*windows, square));
    ASSERT_EQ(other->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_NE(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY, 0u);
}

// A second drawing thread only pays where the process may run on a second
// core: held to one core (as taskset or a container's cpuset does), it
// would take turns with the first.
TEST_F(AdapterTest, DrawingThreadsFollowTheCoresTheProcessMayRunOn) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
    ASSERT_FALSE(cores.empty());
    auto threadsOn = [](std::initializer_list<int> on) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : on)
            CPU_SET(cpu, &set);
        EXPECT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        return SoftDeviceConfig::defaultThreads();
    };
    EXPECT_EQ(threadsOn({cores[0]}), 1u);
    if (cores.size() >= 2) {
        EXPECT_EQ(threadsOn({cores[0], cores[1]}), 2u);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
}

TEST_F(AdapterTest, CheckDeviceFormatAnswersFromTheConfigRows) {
    direct3d = Ref<Direct3D9>(Direct3D9::create(*windows));
    const bool texture[7] = {true, true, true, true, false, true, true};
    const bool target[7] = {false, true, false, false, false, true, true};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(formatName(kColourFormats[i]));
        EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                              kColourFormats[i]) == D3D_OK,
                  texture[i]);
        EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                              D3DRTYPE_TEXTURE, kColourFormats[i]) == D3D_OK,
                  target[i]);
    }
    for (D3DFORMAT depth : {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8}) {
        EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, depth),
                  D3D_OK);
    }
    for (D3DFORMAT depth : {D3DFMT_D15S1, D3DFMT_D32, D3DFMT_D24X4S4}) {
        EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, depth),
                  D3DERR_NOTAVAILABLE);
    }
    // The full-screen format choice: only the display's own format passes.
    EXPECT_EQ(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8),
        D3D_OK);
    EXPECT_EQ(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, 0, D3DRTYPE_SURFACE, D3DFMT_R5G6B5),
        D3DERR_NOTAVAILABLE);
    EXPECT_EQ(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
        D3DERR_NOTAVAILABLE);
}

TEST_F(AdapterTest, DepthStencilMatchFollowsTheConfig) {
    direct3d = Ref<Direct3D9>(Direct3D9::create(*windows));
    EXPECT_EQ(
        direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8),
        D3D_OK);
    EXPECT_EQ(
        direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D15S1),
        D3DERR_NOTAVAILABLE);

    SoftDeviceConfig poorer;
    poorer.depthFormats = {D3DFMT_D16, D3DFMT_D24X8};
    SoftDeviceConfig::setCurrent(poorer);
    Ref<Direct3D9> other(Direct3D9::create(*windows));
    EXPECT_EQ(
        other->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8),
        D3DERR_NOTAVAILABLE);
    EXPECT_EQ(other->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                       D3DRTYPE_SURFACE, D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);
}

TEST_F(AdapterTest, CreateDeviceTakesSoftwareVertexProcessingOnly) {
    direct3d = Ref<Direct3D9>(Direct3D9::create(*windows));
    D3DPRESENT_PARAMETERS wanted;
    wanted.Windowed = 1;
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &wanted,
                                     device.out()),
              D3DERR_INVALIDCALL);
    EXPECT_FALSE(device);
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &wanted,
                                     device.out()),
              D3D_OK);
    // A windowed device without a size takes the window's client area.
    EXPECT_EQ(wanted.BackBufferWidth, 64u);
    EXPECT_EQ(wanted.BackBufferHeight, 48u);
    EXPECT_EQ(wanted.BackBufferFormat, D3DFMT_X8R8G8B8);
    D3DDEVICE_CREATION_PARAMETERS creation;
    ASSERT_EQ(device->GetCreationParameters(&creation), D3D_OK);
    EXPECT_EQ(creation.BehaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

TEST_F(AdapterTest, CreateDeviceRefusesWhatTheAdapterCannotDo) {
    direct3d = Ref<Direct3D9>(Direct3D9::create(*windows));
    struct Case {
        const char *name;
        void (*change)(D3DPRESENT_PARAMETERS &);
    };
    const Case cases[] = {
        {"16-bit back buffer", [](D3DPRESENT_PARAMETERS &p) { p.BackBufferFormat = D3DFMT_R5G6B5; }},
        {"two back buffers", [](D3DPRESENT_PARAMETERS &p) { p.BackBufferCount = 2; }},
        {"unsupported depth",
         [](D3DPRESENT_PARAMETERS &p) {
             p.EnableAutoDepthStencil = 1;
             p.AutoDepthStencilFormat = D3DFMT_D32;
         }},
        {"no window", [](D3DPRESENT_PARAMETERS &p) { p.hDeviceWindow = 999; }},
        {"full screen without size", [](D3DPRESENT_PARAMETERS &p) { p.Windowed = 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        D3DPRESENT_PARAMETERS wanted;
        wanted.Windowed = 1;
        c.change(wanted);
        EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                         &wanted, device.out()),
                  D3DERR_INVALIDCALL);
        EXPECT_FALSE(device);
    }
}

TEST_F(AdapterTest, FullScreenDevicePutsTheWindowInFullScreen) {
    ASSERT_EQ(open(false, 320, 200), D3D_OK);
    KRect client;
    ASSERT_TRUE(windows->clientRect(window, &client));
    EXPECT_EQ(client.width(), 320);
    EXPECT_EQ(client.height(), 200);
}

TEST_F(AdapterTest, DeviceHoldsTheDirect3DObject) {
    ASSERT_EQ(open(), D3D_OK);
    direct3d.reset();
    ASSERT_EQ(liveObjects().size(), 4u); // Direct3D9, device, back buffer, depth buffer
    EXPECT_EQ(liveObjects()[0], "Direct3D9");
    D3DCAPS9 caps;
    EXPECT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
}

} // namespace
} // namespace d3d9swtest
