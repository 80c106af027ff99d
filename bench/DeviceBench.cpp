// The software graphics device against pixman and SDL2's software renderer.
// Six scenes on an X8R8G8B8 target of 1200 x 900 (S6 on 1440 x 1080) are
// drawn by the device through its public interface (one thread, fast paths
// on), by pixman (OVER of premultiplied sprites; a solid component-alpha
// mask for a tint; a bilinear transform for scaling; glyphs as an a8 mask
// under a solid colour) and by SDL2's software renderer (SDL_RenderCopy with
// colour and alpha modulation and linear scaling, SDL_RenderGeometry for
// glyph quads). Before timing, every output is compared with the device's
// reference pipeline: the device's fast paths must match it exactly, the
// others within the tolerance printed for them. The table at the end gives
// the best time of each and the ratios, then S1 against the memory floor
// under it (a memcpy of the background into a target of its size, timed
// the same way); `make bench` runs this pinned to one core.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/Direct3D9.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "bench/BenchScenes.h"

namespace {

using namespace d3d9sw;
using namespace benchscene;

// [SECTION] The device

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

int64_t quietProc(KWindowHandle, uint32_t, uint64_t, int64_t) {
    return 0;
}

class DeviceRenderer {
public:
    DeviceRenderer(KWindowSystemHeadless &windows, const Scene &scene, bool fastPaths) {
        SoftDeviceConfig config;
        config.threads = 1;
        config.fastPaths = fastPaths;
        // Every scene is drawn again and again without a Present: the bench
        // times the drawing, so nothing of it is logged for repeats.
        config.repeatFrames = false;
        config.maxTextureWidth = config.maxTextureHeight = 4096;
        windows.registerClass("device bench", quietProc);
        window = windows.createWindow("device bench", u"bench", WS_CAPTION, scene.width, scene.height);
        direct3d = Ref<Direct3D9>(Direct3D9::create(windows, config));
        D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = uint32_t(scene.width);
        parameters.BackBufferHeight = uint32_t(scene.height);
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.Windowed = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, device.out());
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        D3DMATRIX identity, view, projection;
        view.m[3][0] = -float(scene.width) / 2;
        view.m[3][1] = float(scene.height) / 2;
        projection.m[0][0] = 2.0f / float(scene.width);
        projection.m[1][1] = 2.0f / float(scene.height);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetFVF(kFormat);
        device->BeginScene();
    }

    ~DeviceRenderer() {
        device->EndScene();
        textures.clear();
        device.reset();
        direct3d.reset();
    }

    bool ok() const { return device.get() != nullptr; }

    void clear() { device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0); }

    void draw(const Scene &scene) {
        for (const Op &op : scene.ops) {
            if (op.kind == Op::Fill) {
                device->SetTexture(0, nullptr);
                blend(true);
                quad(float(op.dx), float(op.dy), float(op.dw), float(op.dh), op.colour, 0, 0, 1, 1);
                continue;
            }
            Texture *tex = texture(*op.picture);
            device->SetTexture(0, tex);
            float tw = float(op.picture->width), th = float(op.picture->height);
            if (op.kind == Op::Glyphs) {
                blend(true);
                std::vector<Vertex> list;
                for (const Op::Glyph &g : op.glyphs) {
                    float x1 = float(g.dx) - 0.5f, y1 = float(g.dy) - 0.5f;
                    float x2 = x1 + kGlyphW, y2 = y1 + kGlyphH;
                    float u1 = float(g.sx) / tw, v1 = float(g.sy) / th;
                    float u2 = float(g.sx + kGlyphW) / tw, v2 = float(g.sy + kGlyphH) / th;
                    Vertex a{x1, -y1, 0, op.colour, u1, v1}, b{x2, -y1, 0, op.colour, u2, v1};
                    Vertex c{x1, -y2, 0, op.colour, u1, v2}, d{x2, -y2, 0, op.colour, u2, v2};
                    for (const Vertex &v : {a, b, c, c, b, d})
                        list.push_back(v);
                }
                device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(list.size() / 3), list.data(),
                                        sizeof(Vertex));
                continue;
            }
            blend(op.kind == Op::Blend);
            quad(float(op.dx), float(op.dy), float(op.dw), float(op.dh), op.colour, float(op.sx) / tw,
                 float(op.sy) / th, float(op.sx + op.sw) / tw, float(op.sy + op.sh) / th);
        }
    }

    // The back buffer as stored.
    std::vector<uint32_t> pixels() {
        Surface *target = device->state().renderTarget;
        std::vector<uint32_t> out(size_t(target->width()) * target->height());
        for (uint32_t y = 0; y < target->height(); ++y)
            std::memcpy(&out[size_t(y) * target->width()], target->bits() + size_t(y) * target->pitch(),
                        target->width() * 4);
        return out;
    }

private:
    void blend(bool on) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }

    void quad(float x, float y, float w, float h, uint32_t colour, float u1, float v1, float u2, float v2) {
        float x1 = x - 0.5f, y1 = y - 0.5f, x2 = x1 + w, y2 = y1 + h;
        Vertex strip[4] = {{x1, -y1, 0, colour, u1, v1},
                           {x2, -y1, 0, colour, u2, v1},
                           {x1, -y2, 0, colour, u1, v2},
                           {x2, -y2, 0, colour, u2, v2}};
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(Vertex));
    }

    Texture *texture(const Picture &p) {
        auto found = textures.find(&p);
        if (found != textures.end()) return found->second.get();
        Ref<Texture> made;
        device->CreateTexture(uint32_t(p.width), uint32_t(p.height), 1, 0,
                              p.opaque ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, made.out());
        D3DLOCKED_RECT locked;
        made->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < p.height; ++y)
            std::memcpy(static_cast<uint8_t *>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch),
                        &p.argb[size_t(y) * size_t(p.width)], size_t(p.width) * 4);
        made->UnlockRect(0);
        Texture *raw = made.get();
        textures[&p] = std::move(made);
        return raw;
    }

    KWindowHandle window = 0;
    Ref<Direct3D9> direct3d;
    Ref<Device> device;
    std::map<const Picture *, Ref<Texture>> textures;
};

// [SECTION] SDL2's software renderer

class SdlRenderer {
public:
    explicit SdlRenderer(const Scene &scene) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, scene.width, scene.height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SdlRenderer() {
        for (auto &entry : textures)
            SDL_DestroyTexture(entry.second);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    bool ok() const { return renderer != nullptr; }

    void clear() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0x40, 0x50, 0x60, 0xFF);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
    }

    void draw(const Scene &scene) {
        for (const Op &op : scene.ops) {
            if (op.kind == Op::Fill) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, uint8_t(op.colour >> 16), uint8_t(op.colour >> 8),
                                       uint8_t(op.colour), uint8_t(op.colour >> 24));
                SDL_Rect rect{op.dx, op.dy, op.dw, op.dh};
                SDL_RenderFillRect(renderer, &rect);
                continue;
            }
            SDL_Texture *tex = texture(*op.picture);
            SDL_SetTextureBlendMode(tex, op.kind == Op::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (op.kind == Op::Glyphs) {
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
                std::vector<SDL_Vertex> vertices;
                std::vector<int> indices;
                float tw = float(op.picture->width), th = float(op.picture->height);
                SDL_Color colour{uint8_t(op.colour >> 16), uint8_t(op.colour >> 8), uint8_t(op.colour),
                                 uint8_t(op.colour >> 24)};
                for (const Op::Glyph &g : op.glyphs) {
                    int base = int(vertices.size());
                    float x1 = float(g.dx), y1 = float(g.dy), x2 = x1 + kGlyphW, y2 = y1 + kGlyphH;
                    float u1 = float(g.sx) / tw, v1 = float(g.sy) / th;
                    float u2 = float(g.sx + kGlyphW) / tw, v2 = float(g.sy + kGlyphH) / th;
                    vertices.push_back({{x1, y1}, colour, {u1, v1}});
                    vertices.push_back({{x2, y1}, colour, {u2, v1}});
                    vertices.push_back({{x1, y2}, colour, {u1, v2}});
                    vertices.push_back({{x2, y2}, colour, {u2, v2}});
                    for (int k : {0, 1, 2, 2, 1, 3})
                        indices.push_back(base + k);
                }
                SDL_RenderGeometry(renderer, tex, vertices.data(), int(vertices.size()), indices.data(),
                                   int(indices.size()));
                continue;
            }
            SDL_SetTextureColorMod(tex, uint8_t(op.colour >> 16), uint8_t(op.colour >> 8),
                                   uint8_t(op.colour));
            SDL_SetTextureAlphaMod(tex, uint8_t(op.colour >> 24));
            SDL_Rect source{op.sx, op.sy, op.sw, op.sh}, dest{op.dx, op.dy, op.dw, op.dh};
            SDL_RenderCopy(renderer, tex, &source, &dest);
        }
        SDL_RenderFlush(renderer);
    }

    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(size_t(surface->w) * size_t(surface->h));
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(&out[size_t(y) * size_t(surface->w)],
                        static_cast<uint8_t *>(surface->pixels) + y * surface->pitch, size_t(surface->w) * 4);
        return out;
    }

private:
    SDL_Texture *texture(const Picture &p) {
        auto found = textures.find(&p);
        if (found != textures.end()) return found->second;
        SDL_Texture *made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              p.width, p.height);
        SDL_UpdateTexture(made, nullptr, p.argb.data(), p.width * 4);
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        textures[&p] = made;
        return made;
    }

    SDL_Surface *surface = nullptr;
    SDL_Renderer *renderer = nullptr;
    std::map<const Picture *, SDL_Texture *> textures;
};

// [SECTION] Comparison, timing and the table

// The largest difference of the red, green and blue channels.
int maxDifference(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            worst = std::max(worst, d);
        }
    }
    return worst;
}

struct Check {
    bool deviceExact = false;
    int pixman = 0, sdl = 0;
};

KWindowSystemHeadless &windowSystem() {
    static KWindowSystemHeadless windows;
    return windows;
}

Check compare(const Scene &scene) {
    Check check;
    std::vector<uint32_t> reference, fast;
    {
        DeviceRenderer device(windowSystem(), scene, false);
        device.clear();
        device.draw(scene);
        reference = device.pixels();
    }
    {
        DeviceRenderer device(windowSystem(), scene, true);
        device.clear();
        device.draw(scene);
        fast = device.pixels();
    }
    check.deviceExact = fast == reference;
    PixmanRenderer pixman(scene);
    pixman.clear();
    pixman.draw(scene);
    check.pixman = maxDifference(reference, pixman.pixels());
    SdlRenderer sdl(scene);
    if (sdl.ok()) {
        sdl.clear();
        sdl.draw(scene);
        check.sdl = maxDifference(reference, sdl.pixels());
    } else {
        check.sdl = -1;
    }
    return check;
}

template <class Renderer> void timeScene(benchmark::State &state, Renderer &renderer, const Scene &scene) {
    for (auto _ : state) {
        state.PauseTiming();
        renderer.clear();
        state.ResumeTiming();
        renderer.draw(scene);
    }
}

// The floor under S1: the background's bytes copied into a target of its
// size with one memcpy, the target written just before as a clear writes it.
class MemcpyFloor {
public:
    explicit MemcpyFloor(const Picture &picture)
        : source(picture.argb), target(picture.argb.size(), 0) {}
    void clear() { std::fill(target.begin(), target.end(), 0xFF405060u); }
    void draw(const Scene &) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }

private:
    const std::vector<uint32_t> &source;
    std::vector<uint32_t> target;
};

// Keeps the best repetition of each benchmark for the table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                best[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> best; // milliseconds
};

bool pinnedToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) == 1;
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    SDL_SetMainReady();
    static Inputs inputs;
    static std::vector<Scene> scenes = makeScenes(inputs);
    std::vector<Check> checks;
    for (const Scene &scene : scenes)
        checks.push_back(compare(scene));

    // The renderers live for the whole run, so textures are made once.
    std::vector<std::unique_ptr<DeviceRenderer>> devices;
    std::vector<std::unique_ptr<PixmanRenderer>> pixmans;
    std::vector<std::unique_ptr<SdlRenderer>> sdls;
    for (const Scene &scene : scenes) {
        devices.push_back(std::make_unique<DeviceRenderer>(windowSystem(), scene, true));
        pixmans.push_back(std::make_unique<PixmanRenderer>(scene));
        sdls.push_back(std::make_unique<SdlRenderer>(scene));
    }
    auto minimum = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Scene *scene = &scenes[i];
        auto configure = [&](benchmark::internal::Benchmark *b) {
            b->Unit(benchmark::kMillisecond)
                ->Repetitions(7)
                ->MinTime(0.05)
                ->ComputeStatistics("min", minimum)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
        };
        DeviceRenderer *device = devices[i].get();
        PixmanRenderer *pixman = pixmans[i].get();
        SdlRenderer *sdl = sdls[i].get();
        configure(benchmark::RegisterBenchmark((scene->name + "/device").c_str(),
                                               [=](benchmark::State &s) { timeScene(s, *device, *scene); }));
        configure(benchmark::RegisterBenchmark((scene->name + "/pixman").c_str(),
                                               [=](benchmark::State &s) { timeScene(s, *pixman, *scene); }));
        if (sdl->ok())
            configure(benchmark::RegisterBenchmark((scene->name + "/sdl").c_str(),
                                                   [=](benchmark::State &s) { timeScene(s, *sdl, *scene); }));
    }
    MemcpyFloor memcpyFloor(inputs.background);
    benchmark::RegisterBenchmark("S1/memcpy", [&](benchmark::State &s) { timeScene(s, memcpyFloor, scenes[0]); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->MinTime(0.05)
        ->ComputeStatistics("min", minimum)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nSoftware device against pixman %s and SDL %d.%d.%d software renderer; best of 7, ms%s\n",
                pixman_version_string(), SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL,
                pinnedToOneCore() ? ", pinned to one core" : " (NOT pinned: run through `make bench`)");
    std::printf("%-3s %9s %9s %9s %8s %8s  %-13s %-13s %s\n", "", "device", "pixman", "SDL", "dev/pix",
                "dev/SDL", "pixman diff", "SDL diff", "scene");
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Scene &scene = scenes[i];
        double d = reporter.best[scene.name + "/device"], p = reporter.best[scene.name + "/pixman"];
        double s = reporter.best.count(scene.name + "/sdl") ? reporter.best[scene.name + "/sdl"] : 0.0;
        char pixDiff[32], sdlDiff[32];
        std::snprintf(pixDiff, sizeof pixDiff, "%d (tol %d)%s", checks[i].pixman, scene.pixmanTolerance,
                      checks[i].pixman > scene.pixmanTolerance ? "!" : "");
        std::snprintf(sdlDiff, sizeof sdlDiff, "%d (tol %d)%s", checks[i].sdl, scene.sdlTolerance,
                      checks[i].sdl > scene.sdlTolerance ? "!" : "");
        std::printf("%-3s %9.3f %9.3f %9.3f %8.2f %8.2f  %-13s %-13s %s%s\n", scene.name.c_str(), d, p, s,
                    p > 0 ? d / p : 0.0, s > 0 ? d / s : 0.0, pixDiff, sdlDiff, scene.label.c_str(),
                    checks[i].deviceExact ? "" : "  [DEVICE FAST PATH DIFFERS FROM ITS REFERENCE]");
    }
    const double s1 = reporter.best["S1/device"], copy = reporter.best["S1/memcpy"];
    std::printf("S1 against the memory floor: device %.3f ms, a memcpy of the picture %.3f ms, %.2fx\n", s1,
                copy, copy > 0 ? s1 / copy : 0.0);
    bool exact = std::all_of(checks.begin(), checks.end(), [](const Check &c) { return c.deviceExact; });
    std::printf("Device fast paths against the reference pipeline: %s\n",
                exact ? "identical bytes" : "DIFFERENT");
    devices.clear();
    benchmark::Shutdown();
    return exact ? 0 : 1;
}
