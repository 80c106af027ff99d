#include "engine/platform/d3d9sw/Raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/d3d9sw/FixedPoint.h"

namespace d3d9sw {

namespace {

// Positions in 1/256 pixel.
constexpr int64_t kSubPixel = 256;

uint32_t roundColour(double value) {
    return uint32_t(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

int32_t roundPixel(double value) {
    return int32_t(std::floor(value + 0.5));
}

// The last pixel whose centre is at or before `position` (1/256 pixel); the
// first at or after it is firstPixelFrom.
int64_t lastPixel(int64_t position) {
    return position >> 8;
}

struct Point {
    int64_t x = 0, y = 0;
};

// Twice the signed area of (a, b, p): positive when p lies to the right of
// a -> b in a y-down frame, which is the inside of a clockwise triangle.
int64_t edge(const Point &a, const Point &b, const Point &p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A top edge (horizontal, running right) or a left edge (running up) of a
// clockwise triangle owns the pixel centres that lie exactly on it.
bool topLeft(const Point &a, const Point &b) {
    return (a.y == b.y && b.x > a.x) || b.y < a.y;
}

} // namespace

Raster::Raster(PixelPipeline &pipeline, uint32_t cullMode) : pixels(pipeline), cull(cullMode) {}

Fragment Raster::fragmentAt(int32_t x, int32_t y, const PipelineVertex &vertex) const {
    Fragment fragment;
    fragment.x = x;
    fragment.y = y;
    fragment.z = vertex.z;
    fragment.diffuse = Colour{roundColour(vertex.colour[0]), roundColour(vertex.colour[1]),
                              roundColour(vertex.colour[2]), roundColour(vertex.colour[3])};
    for (uint32_t i = 0; i < kTexSets; ++i) {
        fragment.tex[i].u = vertex.u[i] / vertex.w;
        fragment.tex[i].v = vertex.v[i] / vertex.w;
    }
    return fragment;
}

void Raster::point(const PipelineVertex &vertex) {
    int32_t x = roundPixel(vertex.x), y = roundPixel(vertex.y);
    if (pixels.bounds().contains(x, y)) pixels.shade(fragmentAt(x, y, vertex));
}

void Raster::line(const PipelineVertex &a, const PipelineVertex &b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    bool alongX = std::fabs(dx) >= std::fabs(dy);
    double major = alongX ? dx : dy;
    if (major == 0.0) return;
    double from = alongX ? a.x : a.y;
    int64_t start = roundPixel(from), end = roundPixel(alongX ? b.x : b.y);
    int64_t step = major > 0.0 ? 1 : -1;
    const PixelRect &area = pixels.bounds();
    int64_t low = alongX ? area.left : area.top, high = alongX ? area.right : area.bottom;
    for (int64_t i = start; i != end; i += step) {
        if (step > 0 ? i >= high : i < low) break;
        if (step > 0 ? i < low : i >= high) continue;
        double t = std::clamp((double(i) - from) / major, 0.0, 1.0);
        PipelineVertex at = lerp(a, b, t);
        int32_t minor = roundPixel(alongX ? at.y : at.x);
        int32_t x = alongX ? int32_t(i) : minor, y = alongX ? minor : int32_t(i);
        if (area.contains(x, y)) pixels.shade(fragmentAt(x, y, at));
    }
}

void Raster::triangle(const PipelineVertex &a, const PipelineVertex &b, const PipelineVertex &c) {
    const PipelineVertex *v[3] = {&a, &b, &c};
    Point p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = Point{snapToSubPixel(v[i]->x), snapToSubPixel(v[i]->y)};
    int64_t area = edge(p[0], p[1], p[2]);
    if (area == 0) return;
    // Clockwise on screen is a positive area here.
    if ((cull == D3DCULL_CCW && area < 0) || (cull == D3DCULL_CW && area > 0)) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(p[1], p[2]);
        area = -area;
    }

    PixelRect bounds = pixels.bounds();
    if (!limit.empty()) {
        bounds.left = std::max(bounds.left, limit.left);
        bounds.top = std::max(bounds.top, limit.top);
        bounds.right = std::min(bounds.right, limit.right);
        bounds.bottom = std::min(bounds.bottom, limit.bottom);
        if (bounds.empty()) return;
    }
    int64_t left = std::max<int64_t>(bounds.left, firstPixelFrom(std::min({p[0].x, p[1].x, p[2].x})));
    int64_t right = std::min<int64_t>(bounds.right - 1, lastPixel(std::max({p[0].x, p[1].x, p[2].x})));
    int64_t top = std::max<int64_t>(bounds.top, firstPixelFrom(std::min({p[0].y, p[1].y, p[2].y})));
    int64_t bottom = std::min<int64_t>(bounds.bottom - 1, lastPixel(std::max({p[0].y, p[1].y, p[2].y})));
    if (left > right || top > bottom) return;

    // Edge k is the one opposite vertex k; its function is vertex k's weight.
    const Point *from[3] = {&p[1], &p[2], &p[0]};
    const Point *to[3] = {&p[2], &p[0], &p[1]};
    bool owns[3];
    double stepX[3], stepY[3]; // weight change over one pixel
    for (int k = 0; k < 3; ++k) {
        owns[k] = topLeft(*from[k], *to[k]);
        stepX[k] = double(-(to[k]->y - from[k]->y) * kSubPixel);
        stepY[k] = double((to[k]->x - from[k]->x) * kSubPixel);
    }
    uint32_t sets = pixels.texSetMask();
    double total = double(area);
    // Texture coordinates of set s for vertex weights w, divided through rhw.
    auto texAt = [&](const double w[3], uint32_t s, double *u, double *tv) {
        double rhw = w[0] * v[0]->w + w[1] * v[1]->w + w[2] * v[2]->w;
        *u = (w[0] * v[0]->u[s] + w[1] * v[1]->u[s] + w[2] * v[2]->u[s]) / rhw;
        *tv = (w[0] * v[0]->v[s] + w[1] * v[1]->v[s] + w[2] * v[2]->v[s]) / rhw;
    };

    for (int64_t y = top; y <= bottom; ++y) {
        for (int64_t x = left; x <= right; ++x) {
            Point centre{x * kSubPixel, y * kSubPixel};
            int64_t e[3];
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                e[k] = edge(*from[k], *to[k], centre);
                inside = inside && (e[k] > 0 || (e[k] == 0 && owns[k]));
            }
            if (!inside) continue;

            double w[3] = {double(e[0]), double(e[1]), double(e[2])};
            Fragment fragment;
            fragment.x = int32_t(x);
            fragment.y = int32_t(y);
            fragment.z = (w[0] * v[0]->z + w[1] * v[1]->z + w[2] * v[2]->z) / total;
            uint32_t channels[4];
            for (int i = 0; i < 4; ++i) {
                channels[i] = roundColour(
                    (w[0] * v[0]->colour[i] + w[1] * v[1]->colour[i] + w[2] * v[2]->colour[i]) / total);
            }
            fragment.diffuse = Colour{channels[0], channels[1], channels[2], channels[3]};
            double wx[3], wy[3];
            for (int k = 0; k < 3; ++k) {
                wx[k] = w[k] + stepX[k];
                wy[k] = w[k] + stepY[k];
            }
            for (uint32_t s = 0; s < kTexSets; ++s) {
                if (!(sets & (1u << s))) continue;
                Fragment::TexCoord &tex = fragment.tex[s];
                double ux, vx, uy, vy;
                texAt(w, s, &tex.u, &tex.v);
                texAt(wx, s, &ux, &vx);
                texAt(wy, s, &uy, &vy);
                tex.dudx = ux - tex.u;
                tex.dvdx = vx - tex.v;
                tex.dudy = uy - tex.u;
                tex.dvdy = vy - tex.v;
            }
            pixels.shade(fragment);
        }
    }
}

} // namespace d3d9sw
