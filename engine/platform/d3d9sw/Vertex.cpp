#include "engine/platform/d3d9sw/Vertex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace d3d9sw {

namespace {

// Clip-space w below this is behind (or at) the eye.
constexpr double kNearW = 1.0 / 65536.0;
// Screen positions are kept within this many pixels of the origin, far
// outside the largest target, so snapped coordinates and edge functions fit
// in 64 bits.
constexpr double kGuardBand = double(1 << 20);

float readFloat(const uint8_t *p) {
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

uint32_t readWord(const uint8_t *p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Row vector `in` times `m`, in float, summed left to right.
void multiply(const float in[4], const D3DMATRIX &m, float out[4]) {
    for (int j = 0; j < 4; ++j) {
        out[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + in[3] * m.m[3][j];
    }
}

bool isIdentity(const D3DMATRIX &m) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m.m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

// Sutherland-Hodgman: keeps the part of `polygon` where distance(v) >= 0.
template <class Side> void clipPolygon(std::vector<PipelineVertex> &polygon, Side distance) {
    if (polygon.empty()) return;
    // A polygon wholly on the kept side stays as it is.
    if (std::all_of(polygon.begin(), polygon.end(), [&](const PipelineVertex &v) { return distance(v) >= 0.0; }))
        return;
    std::vector<PipelineVertex> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const PipelineVertex &a = polygon[i];
        const PipelineVertex &b = polygon[(i + 1) % polygon.size()];
        double da = distance(a), db = distance(b);
        if (da >= 0.0) out.push_back(a);
        if ((da >= 0.0) != (db >= 0.0)) out.push_back(lerp(a, b, da / (da - db)));
    }
    polygon.swap(out);
    if (polygon.size() < 3) polygon.clear();
}

// Keeps the part of the segment a-b where distance(v) >= 0; false when none.
template <class Side> bool clipSegment(PipelineVertex &a, PipelineVertex &b, Side distance) {
    double da = distance(a), db = distance(b);
    if (da < 0.0 && db < 0.0) return false;
    if (da < 0.0) a = lerp(a, b, da / (da - db));
    if (db < 0.0) b = lerp(b, a, db / (db - da));
    return true;
}

// The guard band's four sides, as distances in screen space.
using Distance = double (*)(const PipelineVertex &);
constexpr std::array<Distance, 4> kGuardSides = {
    [](const PipelineVertex &v) { return v.x + kGuardBand; },
    [](const PipelineVertex &v) { return kGuardBand - v.x; },
    [](const PipelineVertex &v) { return v.y + kGuardBand; },
    [](const PipelineVertex &v) { return kGuardBand - v.y; },
};

double nearDistance(const PipelineVertex &v) {
    return v.w - kNearW;
}

// A pretransformed vertex's rhw as the pipeline takes it: 1 where it cannot
// divide.
double pretransformedRhw(float stored) {
    double rhw = stored;
    return rhw > 0.0 && std::isfinite(rhw) ? rhw : 1.0;
}

template <class Number> bool finite4(const Number value[4]) {
    return std::isfinite(value[0]) && std::isfinite(value[1]) && std::isfinite(value[2]) &&
           std::isfinite(value[3]);
}

} // namespace

PipelineVertex lerp(const PipelineVertex &a, const PipelineVertex &b, double t) {
    auto mix = [t](double p, double q) { return p + (q - p) * t; };
    PipelineVertex out;
    out.x = mix(a.x, b.x);
    out.y = mix(a.y, b.y);
    out.z = mix(a.z, b.z);
    out.w = mix(a.w, b.w);
    for (int i = 0; i < 4; ++i)
        out.colour[i] = mix(a.colour[i], b.colour[i]);
    for (uint32_t i = 0; i < kTexSets; ++i) {
        out.u[i] = mix(a.u[i], b.u[i]);
        out.v[i] = mix(a.v[i], b.v[i]);
    }
    return out;
}

VertexProcessor::VertexProcessor(const DeviceState &drawState, const DrawCall &drawCall)
    : state(drawState), call(drawCall), worldIdentity(isIdentity(drawState.world)) {
    uint32_t fvf = call.fvf;
    uint32_t offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZRHW:
        pretransformed = true;
        offset = 16;
        break;
    case D3DFVF_XYZW:
        hasW = true;
        offset = 16;
        break;
    case D3DFVF_XYZ:
        offset = 12;
        break;
    default: // XYZB1 to XYZB5: the blend weights are skipped
        offset = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2);
        break;
    }
    if (fvf & D3DFVF_NORMAL) offset += 12;
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        diffuseOffset = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) offset += 4;
    texOffset = offset;
    texSetCount = std::min((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, kTexSets);
    for (uint32_t i = 0, at = texOffset; i < texSetCount; ++i) {
        static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
        texFloats[i] = kFloats[(fvf >> (16 + 2 * i)) & 3];
        texAt[i] = at;
        at += 4 * texFloats[i];
    }
}

void VertexProcessor::position(const uint8_t *bytes, float out[4]) const {
    float stored[4] = {readFloat(bytes), readFloat(bytes + 4), readFloat(bytes + 8), 1.0f};
    if (pretransformed || hasW) stored[3] = readFloat(bytes + 12);
    if (pretransformed) {
        std::memcpy(out, stored, sizeof stored);
        return;
    }
    float world[4], view[4];
    // The identity gives back a finite position as it is (a zero's sign
    // aside, which no later step can tell): the world step is left out.
    if (worldIdentity && finite4(stored)) {
        std::memcpy(world, stored, sizeof world);
    } else {
        multiply(stored, state.world, world);
    }
    multiply(world, state.view, view);
    multiply(view, state.projection, out);
}

PipelineVertex VertexProcessor::fetch(uint32_t index) const {
    const uint8_t *bytes = call.vertices + size_t(index) * call.stride;
    PipelineVertex vertex;
    float place[4];
    position(bytes, place);
    if (diffuseOffset) {
        uint32_t argb = readWord(bytes + diffuseOffset);
        for (int i = 0; i < 4; ++i)
            vertex.colour[i] = double((argb >> (24 - 8 * i)) & 0xFF);
    }
    for (uint32_t i = 0; i < texSetCount; ++i) {
        const uint8_t *tex = bytes + texAt[i];
        vertex.u[i] = readFloat(tex);
        vertex.v[i] = texFloats[i] > 1 ? readFloat(tex + 4) : 0.0f;
    }
    vertex.x = place[0];
    vertex.y = place[1];
    vertex.z = place[2];
    if (!pretransformed) {
        vertex.w = place[3];
        return vertex;
    }
    // A vertex in pixels: rhw as given (1 when it cannot divide).
    const double rhw = pretransformedRhw(place[3]);
    vertex.w = rhw;
    for (uint32_t i = 0; i < kTexSets; ++i) {
        vertex.u[i] *= rhw;
        vertex.v[i] *= rhw;
    }
    return vertex;
}

float VertexProcessor::toScreen(const double clip[4], double screen[3]) const {
    const D3DVIEWPORT9 &viewport = state.viewport;
    float rhw = 1.0f / float(clip[3]);
    float x = float(clip[0]) * rhw, y = float(clip[1]) * rhw, z = float(clip[2]) * rhw;
    screen[0] = float(viewport.X) + (x + 1.0f) * (float(viewport.Width) * 0.5f);
    screen[1] = float(viewport.Y) + (1.0f - y) * (float(viewport.Height) * 0.5f);
    screen[2] = viewport.MinZ + z * (viewport.MaxZ - viewport.MinZ);
    return rhw;
}

PipelineVertex VertexProcessor::project(const PipelineVertex &clip) const {
    const double place[4] = {clip.x, clip.y, clip.z, clip.w};
    double xyz[3];
    const float rhw = toScreen(place, xyz);
    PipelineVertex screen = clip;
    screen.x = xyz[0];
    screen.y = xyz[1];
    screen.z = xyz[2];
    screen.w = rhw;
    for (uint32_t i = 0; i < kTexSets; ++i) {
        screen.u[i] = clip.u[i] * double(rhw);
        screen.v[i] = clip.v[i] * double(rhw);
    }
    return screen;
}

bool VertexProcessor::finite(const PipelineVertex &vertex) {
    return std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z) &&
           std::isfinite(vertex.w);
}

bool VertexProcessor::point(uint32_t index, PipelineVertex *out) const {
    PipelineVertex vertex = fetch(index);
    if (!finite(vertex)) return false;
    if (!pretransformed) {
        if (nearDistance(vertex) < 0.0) return false;
        vertex = project(vertex);
        if (!finite(vertex)) return false;
    }
    for (Distance side : kGuardSides) {
        if (side(vertex) < 0.0) return false;
    }
    *out = vertex;
    return true;
}

bool VertexProcessor::corner(uint32_t index, uint32_t set, ScreenCorner *out) const {
    const uint8_t *bytes = call.vertices + size_t(index) * call.stride;
    float place[4];
    position(bytes, place);
    double u = 0.0, v = 0.0;
    if (set < texSetCount) {
        const uint8_t *tex = bytes + texAt[set];
        u = readFloat(tex);
        v = texFloats[set] > 1 ? readFloat(tex + 4) : 0.0f;
    }
    // The steps of point(), on the fields kept.
    double screen[4] = {place[0], place[1], place[2], place[3]};
    if (pretransformed) {
        const double rhw = pretransformedRhw(place[3]);
        screen[3] = rhw;
        u *= rhw;
        v *= rhw;
    } else {
        if (!finite4(screen) || screen[3] - kNearW < 0.0) return false;
        const double clip[4] = {screen[0], screen[1], screen[2], screen[3]};
        const float rhw = toScreen(clip, screen);
        screen[3] = rhw;
        u *= double(rhw);
        v *= double(rhw);
    }
    if (!finite4(screen)) return false;
    if (screen[0] + kGuardBand < 0.0 || kGuardBand - screen[0] < 0.0 || screen[1] + kGuardBand < 0.0 ||
        kGuardBand - screen[1] < 0.0)
        return false;
    out->x = screen[0];
    out->y = screen[1];
    out->w = screen[3];
    out->colour = diffuseOffset ? readWord(bytes + diffuseOffset) : 0xFFFFFFFF;
    out->u = u;
    out->v = v;
    return true;
}

bool VertexProcessor::line(uint32_t a, uint32_t b, PipelineVertex *outA, PipelineVertex *outB) const {
    PipelineVertex va = fetch(a), vb = fetch(b);
    if (!finite(va) || !finite(vb)) return false;
    if (!pretransformed) {
        if (!clipSegment(va, vb, nearDistance)) return false;
        va = project(va);
        vb = project(vb);
        if (!finite(va) || !finite(vb)) return false;
    }
    for (Distance side : kGuardSides) {
        if (!clipSegment(va, vb, side)) return false;
    }
    *outA = va;
    *outB = vb;
    return true;
}

void VertexProcessor::triangle(uint32_t a, uint32_t b, uint32_t c,
                               std::vector<PipelineVertex> *polygon) const {
    polygon->assign({fetch(a), fetch(b), fetch(c)});
    for (const PipelineVertex &vertex : *polygon) {
        if (!finite(vertex)) {
            polygon->clear();
            return;
        }
    }
    if (!pretransformed) {
        clipPolygon(*polygon, nearDistance);
        for (PipelineVertex &vertex : *polygon) {
            vertex = project(vertex);
            if (!finite(vertex)) {
                polygon->clear();
                return;
            }
        }
    }
    for (Distance side : kGuardSides)
        clipPolygon(*polygon, side);
}

} // namespace d3d9sw
