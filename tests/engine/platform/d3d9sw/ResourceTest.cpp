#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/d3d9sw/Format.h"
#include "tests/engine/platform/d3d9sw/D3D9SwFixture.h"

namespace d3d9swtest {
namespace {

using DeviceResourceTest = D3D9SwTest;

TEST_F(DeviceResourceTest, LockedBytesKeepTheDeclaredFormat) {
    ASSERT_EQ(open(), D3D_OK);
    struct Case {
        D3DFORMAT format;
        int32_t pitch; // of a 5-texel row
        D3DPOOL pool;
    };
    const Case cases[] = {
        {D3DFMT_X1R5G5B5, 10, D3DPOOL_MANAGED}, {D3DFMT_R5G6B5, 10, D3DPOOL_MANAGED},
        {D3DFMT_A1R5G5B5, 10, D3DPOOL_MANAGED}, {D3DFMT_A4R4G4B4, 10, D3DPOOL_MANAGED},
        {D3DFMT_R8G8B8, 15, D3DPOOL_SYSTEMMEM}, {D3DFMT_X8R8G8B8, 20, D3DPOOL_MANAGED},
        {D3DFMT_A8R8G8B8, 20, D3DPOOL_MANAGED}, {D3DFMT_A8R8G8B8, 20, D3DPOOL_SYSTEMMEM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(formatName(c.format));
        Ref<Texture> texture;
        ASSERT_EQ(device->CreateTexture(5, 3, 1, 0, c.format, c.pool, texture.out()), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(locked.Pitch, c.pitch);
        uint8_t *bits = static_cast<uint8_t *>(locked.pBits);
        for (int i = 0; i < c.pitch * 3; ++i)
            bits[i] = uint8_t(i * 7 + 1);
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

        // A rectangle lock points at its first texel.
        RECT rect{1, 2, 3, 3};
        ASSERT_EQ(texture->LockRect(0, &locked, &rect, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(static_cast<uint8_t *>(locked.pBits) - bits,
                  2 * c.pitch + int32_t(bytesPerPixel(c.format)));
        for (int i = 0; i < c.pitch * 3; ++i)
            ASSERT_EQ(bits[i], uint8_t(i * 7 + 1)) << i;
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    }
}

TEST_F(DeviceResourceTest, SamplingWidensNarrowChannelsByBitReplication) {
    ASSERT_EQ(open(), D3D_OK);
    struct Case {
        D3DFORMAT format;
        uint32_t texel;
        uint32_t argb;
    };
    const Case cases[] = {
        {D3DFMT_A4R4G4B4, 0xF8C4, 0xFF88CC44},     {D3DFMT_R5G6B5, 0xF81F, 0xFFFF00FF},
        {D3DFMT_R5G6B5, 0x0841, 0xFF080808},       {D3DFMT_X1R5G5B5, 0x7C00, 0xFFFF0000},
        {D3DFMT_A1R5G5B5, 0x03E0, 0x0000FF00},     {D3DFMT_A1R5G5B5, 0x8421, 0xFF080808},
        {D3DFMT_X8R8G8B8, 0x00123456, 0xFF123456}, {D3DFMT_A8R8G8B8, 0x80123456, 0x80123456},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(formatName(c.format));
        Ref<Texture> texture;
        ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, c.format, D3DPOOL_MANAGED, texture.out()), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::memcpy(static_cast<uint8_t *>(locked.pBits) + bytesPerPixel(c.format), &c.texel,
                    bytesPerPixel(c.format));
        // What sampling reads of texel i.
        Surface *level = texture->level(0);
        auto sampled = [&](int i) { return level->argb()[i] | level->argbOr(); };
        // The sampled texels follow the bytes when the lock ends.
        EXPECT_NE(sampled(1), c.argb);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        EXPECT_EQ(sampled(1), c.argb);
        // An untouched texel of a format without alpha samples opaque black.
        EXPECT_EQ(sampled(0), hasAlpha(c.format) ? 0u : 0xFF000000u);
    }
}

TEST_F(DeviceResourceTest, TextureCreationFollowsPoolsAndSupport) {
    ASSERT_EQ(open(), D3D_OK);
    struct Case {
        const char *name;
        uint32_t width, height, levels, usage;
        D3DFORMAT format;
        D3DPOOL pool;
        HRESULT result;
    };
    const Case cases[] = {
        {"managed picture", 256, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3D_OK},
        {"full chain", 256, 64, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, D3D_OK},
        {"too many levels", 4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"render target", 128, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},
        {"16-bit target", 16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, D3D_OK},
        {"target format off", 16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT,
         D3DERR_INVALIDCALL},
        {"managed target", 16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"R8G8B8 texture off", 16, 16, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"R8G8B8 read-back", 16, 16, 1, 0, D3DFMT_R8G8B8, D3DPOOL_SYSTEMMEM, D3D_OK},
        {"depth texture", 16, 16, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {"too wide", 8192, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"empty", 0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture> texture;
        EXPECT_EQ(
            device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool, texture.out()),
            c.result);
        EXPECT_EQ(bool(texture), c.result == D3D_OK);
    }

    Ref<Texture> chain;
    ASSERT_EQ(device->CreateTexture(256, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, chain.out()), D3D_OK);
    EXPECT_EQ(chain->GetLevelCount(), 9u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(chain->GetLevelDesc(7, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(chain->GetLevelDesc(9, &desc), D3DERR_INVALIDCALL);
}

TEST_F(DeviceResourceTest, SquareOnlyAdapterRefusesOtherShapes) {
    SoftDeviceConfig square;
    square.squareTexturesOnly = true;
    SoftDeviceConfig::setCurrent(square);
    ASSERT_EQ(open(), D3D_OK);
    Ref<Texture> texture;
    EXPECT_EQ(device->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out()), D3D_OK);
}

TEST_F(DeviceResourceTest, RenderTargetReadsBackThroughSystemMemory) {
    ASSERT_EQ(open(), D3D_OK);
    Ref<Texture> target;
    ASSERT_EQ(
        device->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target.out()),
        D3D_OK);
    Ref<Surface> surface;
    ASSERT_EQ(target->GetSurfaceLevel(0, surface.out()), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "render targets are read back";

    ASSERT_EQ(device->SetRenderTarget(0, surface.get()), D3D_OK);
    D3DVIEWPORT9 viewport;
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 8u);
    EXPECT_EQ(viewport.Height, 4u);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80402010, 1.0f, 0), D3D_OK);
    std::vector<uint8_t> bytes = readBack(surface.get());
    ASSERT_EQ(bytes.size(), 8u * 4 * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        ASSERT_EQ(bytes[i], 0x10);
        ASSERT_EQ(bytes[i + 1], 0x20);
        ASSERT_EQ(bytes[i + 2], 0x40);
        ASSERT_EQ(bytes[i + 3], 0x80);
    }
    // Sampling the target sees what was drawn into it.
    EXPECT_EQ(target->level(0)->argb()[5], 0x80402010u);

    // Read-back wants a SYSTEMMEM copy of the same size and format.
    Ref<Texture> wrong;
    ASSERT_EQ(device->CreateTexture(8, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, wrong.out()), D3D_OK);
    Ref<Surface> wrongLevel;
    ASSERT_EQ(wrong->GetSurfaceLevel(0, wrongLevel.out()), D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(surface.get(), wrongLevel.get()), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateTexture(8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, wrong.out()), D3D_OK);
    ASSERT_EQ(wrong->GetSurfaceLevel(0, wrongLevel.out()), D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(surface.get(), wrongLevel.get()), D3DERR_INVALIDCALL);
}

TEST_F(DeviceResourceTest, BackBufferReadsDestinationAlphaAsOpaque) {
    ASSERT_EQ(open(), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00336699, 1.0f, 0), D3D_OK);
    std::vector<uint32_t> pixels = readBackBuffer();
    ASSERT_EQ(pixels.size(), 64u * 48);
    EXPECT_EQ(pixels[0] & 0x00FFFFFF, 0x336699u);
    Ref<Surface> back;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.out()), D3D_OK);
    EXPECT_EQ(decodeArgb(back->format(), back->bits()), 0xFF336699u);
}

TEST_F(DeviceResourceTest, VideoMemoryFallsAndRisesWithVideoResources) {
    ASSERT_EQ(open(), D3D_OK);
    uint32_t start = device->GetAvailableTextureMem();
    EXPECT_EQ(start, 256u * 1024 * 1024);

    Ref<Texture> managed, target, system;
    Ref<VertexBuffer> buffer;
    Ref<Surface> depth;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed.out()), D3D_OK);
    EXPECT_EQ(device->GetAvailableTextureMem(), start - 64 * 64 * 4);
    ASSERT_EQ(
        device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, target.out()),
        D3D_OK);
    EXPECT_EQ(device->GetAvailableTextureMem(), start - 64 * 64 * 4 - 32 * 32 * 2);
    ASSERT_EQ(device->CreateVertexBuffer(2400, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                         buffer.out()),
              D3D_OK);
    ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, 1, depth.out()),
              D3D_OK);
    uint32_t taken = 64 * 64 * 4 + 32 * 32 * 2 + 2400 + 16 * 16 * 2;
    EXPECT_EQ(device->GetAvailableTextureMem(), start - taken);
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, system.out()), D3D_OK);
    EXPECT_EQ(device->GetAvailableTextureMem(), start - taken) << "system memory is not video memory";

    managed.reset();
    target.reset();
    buffer.reset();
    depth.reset();
    EXPECT_EQ(device->GetAvailableTextureMem(), start);
}

TEST_F(DeviceResourceTest, SmallBudgetRunsOutOfVideoMemory) {
    ASSERT_EQ(open(), D3D_OK);
    device->setVideoMemory(100 * 1024);
    Ref<Texture> first, second;
    ASSERT_EQ(device->CreateTexture(128, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, first.out()), D3D_OK);
    EXPECT_EQ(device->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    second.out()),
              HRESULT(0x8876017Cu));
    EXPECT_FALSE(second);
    EXPECT_EQ(device->GetAvailableTextureMem(), 100u * 1024 - 128 * 128 * 4);
    first.reset();
    EXPECT_EQ(device->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    second.out()),
              D3D_OK);
}

TEST_F(DeviceResourceTest, PagedManagedTexturesOutgrowTheBudgetButTargetsDoNot) {
    SoftDeviceConfig paged;
    paged.managedTexturesPaged = true;
    SoftDeviceConfig::setCurrent(paged);
    ASSERT_EQ(open(), D3D_OK);
    device->setVideoMemory(100 * 1024);
    Ref<Texture> first, second, target;
    ASSERT_EQ(device->CreateTexture(128, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, first.out()), D3D_OK);
    ASSERT_EQ(device->CreateTexture(128, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, second.out()), D3D_OK);
    EXPECT_EQ(device->GetAvailableTextureMem(), 100u * 1024 - 128 * 128 * 4) << "the second one is not resident";
    EXPECT_EQ(device->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    target.out()),
              D3DERR_OUTOFVIDEOMEMORY);
    second.reset();
    EXPECT_EQ(device->GetAvailableTextureMem(), 100u * 1024 - 128 * 128 * 4);
    first.reset();
    EXPECT_EQ(device->GetAvailableTextureMem(), 100u * 1024);
}

TEST_F(DeviceResourceTest, VertexBufferLocksWithinItsBytes) {
    ASSERT_EQ(open(), D3D_OK);
    Ref<VertexBuffer> buffer;
    ASSERT_EQ(device->CreateVertexBuffer(240, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                         D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_DEFAULT,
                                         buffer.out()),
              D3D_OK);
    void *data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    std::memset(data, 0x5A, 240);
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    ASSERT_EQ(buffer->Lock(200, 40, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t *>(data), buffer->data() + 200);
    EXPECT_EQ(*static_cast<uint8_t *>(data), 0x5A);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Lock(200, 41, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(data, nullptr);
    D3DVERTEXBUFFER_DESC desc;
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 240u);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    // A buffer smaller than one vertex of its format is refused.
    EXPECT_EQ(device->CreateVertexBuffer(20, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_DEFAULT,
                                         buffer.out()),
              D3DERR_INVALIDCALL);
}

TEST_F(DeviceResourceTest, LevelReferencesKeepTheirTextureAlive) {
    ASSERT_EQ(open(), D3D_OK);
    Ref<Texture> texture;
    ASSERT_EQ(device->CreateTexture(16, 16, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out()), D3D_OK);
    Ref<Surface> level;
    ASSERT_EQ(texture->GetSurfaceLevel(1, level.out()), D3D_OK);
    EXPECT_EQ(texture->AddRef(), 3u);
    EXPECT_EQ(texture->Release(), 2u);
    texture.reset();
    std::vector<std::string> live = liveObjects();
    EXPECT_NE(std::find(live.begin(), live.end(), "texture 16x16 A8R8G8B8 MANAGED"), live.end());
    D3DSURFACE_DESC desc;
    ASSERT_EQ(level->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    level.reset();
    live = liveObjects();
    EXPECT_EQ(std::find(live.begin(), live.end(), "texture 16x16 A8R8G8B8 MANAGED"), live.end());
}

TEST_F(DeviceResourceTest, ResourcesMayOutliveTheirDevice) {
    ASSERT_EQ(open(), D3D_OK);
    Ref<Texture> texture;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out()), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture.get()), D3D_OK);
    device.reset();
    direct3d.reset();
    EXPECT_EQ(liveObjects(), std::vector<std::string>{"texture 16x16 A8R8G8B8 MANAGED"});
}

TEST_F(DeviceResourceTest, PixelShadersAndQueries) {
    ASSERT_EQ(open(), D3D_OK);
    const uint32_t code[] = {0xFFFF0200, 0x0200001F, 0x80000000, 0x0000FFFF};
    Ref<PixelShader> shader;
    ASSERT_EQ(device->CreatePixelShader(code, shader.out()), D3D_OK);
    const uint32_t vertexCode[] = {0xFFFE0200, 0x0000FFFF};
    Ref<PixelShader> refused;
    EXPECT_EQ(device->CreatePixelShader(vertexCode, refused.out()), D3DERR_INVALIDCALL);
    uint32_t size = 0;
    ASSERT_EQ(shader->GetFunction(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, sizeof code);

    ASSERT_EQ(device->SetPixelShader(shader.get()), D3D_OK);
    const float constant[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_EQ(device->SetPixelShaderConstantF(3, constant, 1), D3D_OK);
    EXPECT_EQ(device->state().pixelShaderConstants[3][2], 0.75f);
    EXPECT_EQ(device->SetPixelShaderConstantF(224, constant, 1), D3DERR_INVALIDCALL);
    Ref<PixelShader> got;
    ASSERT_EQ(device->GetPixelShader(got.out()), D3D_OK);
    EXPECT_EQ(got.get(), shader.get());
    ASSERT_EQ(device->SetPixelShader(nullptr), D3D_OK);

    Ref<EventQuery> query;
    EXPECT_EQ(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, query.out()), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, query.out()), D3D_OK);
    ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    int32_t done = 0;
    EXPECT_EQ(query->GetData(&done, sizeof done, D3DGETDATA_FLUSH), S_OK);
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace d3d9swtest
