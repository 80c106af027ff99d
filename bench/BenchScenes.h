// The scenes of the device benchmark and pixman's drawing of them, shared
// by the device benchmark and the frame benchmark (which times pixman's S5
// frame in its own run as the yardstick of a game frame). Straight-alpha
// pictures made from a fixed seed, a scene as a list of copies, blends,
// fills and glyph runs, and pixman's renderer of a scene.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace benchscene {

// [SECTION] Inputs

// Straight-alpha ARGB words, rows packed.
struct Picture {
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<uint32_t> argb;
};

inline uint32_t noise(uint32_t &state) {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}

inline Picture makeBackground(int width, int height) {
    Picture p{width, height, true, {}};
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t r = uint32_t(x * 255 / width), g = uint32_t(y * 255 / height), b = noise(seed) & 0xFF;
            p.argb.push_back(0xFF000000 | r << 16 | g << 8 | b);
        }
    }
    return p;
}

// A round sprite whose alpha falls from the centre outwards, with noise.
inline Picture makeSprite(int size, uint32_t seed) {
    Picture p{size, size, false, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
            double d = std::sqrt(dx * dx + dy * dy) * 2.0;
            int alpha = d >= 1.0 ? 0 : int((1.0 - d) * 400.0) - int(noise(seed) % 40);
            uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
            uint32_t c = noise(seed) << 9 ^ noise(seed);
            p.argb.push_back(a << 24 | (c & 0xFFFFFF));
        }
    }
    return p;
}

// Sixteen by eight cells of 12 x 16 with a blobby white glyph each.
inline Picture makeAtlas() {
    Picture p{192, 128, false, std::vector<uint32_t>(192 * 128, 0x00FFFFFF)};
    uint32_t seed = 99;
    for (int cell = 0; cell < 128; ++cell) {
        int cx = (cell % 16) * 12, cy = (cell / 16) * 16;
        for (int y = 1; y < 15; ++y) {
            for (int x = 1; x < 11; ++x) {
                uint32_t a = noise(seed) % 3 == 0 ? 0 : (noise(seed) % 2 ? 255 : noise(seed) & 0xFF);
                p.argb[size_t(cy + y) * 192 + size_t(cx + x)] = a << 24 | 0xFFFFFF;
            }
        }
    }
    return p;
}

// [SECTION] Scenes

struct Op {
    enum Kind { Copy, Blend, Fill, Glyphs } kind = Copy;
    const Picture *picture = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int dx = 0, dy = 0, dw = 0, dh = 0; // destination rectangle in pixels
    uint32_t colour = 0xFFFFFFFF;       // tint (straight ARGB), or the fill colour
    struct Glyph {
        int sx, sy, dx, dy;
    };
    std::vector<Glyph> glyphs; // 10 x 14 each
};

struct Scene {
    std::string name, label;
    int width = 1200, height = 900;
    std::vector<Op> ops;
    int pixmanTolerance = 0, sdlTolerance = 0;
};

inline constexpr int kGlyphW = 10, kGlyphH = 14;

struct Inputs {
    Picture background = makeBackground(1200, 900);
    Picture sprite = makeSprite(256, 1);
    Picture small = makeSprite(128, 2);
    Picture atlas = makeAtlas();
};

inline Op blit(Op::Kind kind, const Picture &p, int dx, int dy, double scale, uint32_t colour = 0xFFFFFFFF) {
    Op op;
    op.kind = kind;
    op.picture = &p;
    op.sw = p.width;
    op.sh = p.height;
    op.dx = dx;
    op.dy = dy;
    op.dw = int(std::lround(p.width * scale));
    op.dh = int(std::lround(p.height * scale));
    op.colour = colour;
    return op;
}

inline std::vector<Scene> makeScenes(const Inputs &in) {
    const uint32_t tint = 0xC0FFC080;
    std::vector<Scene> scenes;
    scenes.push_back(
        {"S1", "opaque 1200x900 copy", 1200, 900, {blit(Op::Copy, in.background, 0, 0, 1.0)}, 0, 0});
    scenes.push_back(
        {"S2", "256x256 alpha sprite 1:1", 1200, 900, {blit(Op::Blend, in.sprite, 400, 300, 1.0)}, 0, 0});
    scenes.push_back({"S3",
                      "S2 + RGBA tint (pixman: per-channel weights of its component alpha)",
                      1200,
                      900,
                      {blit(Op::Blend, in.sprite, 400, 300, 1.0, tint)},
                      0,
                      0});
    scenes.push_back({"S4",
                      "S3 scaled 1.5x bilinear (384x384)",
                      1200,
                      900,
                      {blit(Op::Blend, in.sprite, 400, 300, 1.5, tint)},
                      0,
                      0});

    Scene frame{
        "S5", "frame: background, 40 sprites, 400 glyphs, 50% dim (SDL: glyphs nearest)", 1200, 900, {}, 0,
        0};
    frame.ops.push_back(blit(Op::Copy, in.background, 0, 0, 1.0));
    uint32_t seed = 5;
    for (int i = 0; i < 40; ++i) {
        int x = int(noise(seed) % 1000), y = int(noise(seed) % 700);
        frame.ops.push_back(blit(Op::Blend, in.small, x, y, i % 2 ? 1.5 : 1.0));
    }
    Op text;
    text.kind = Op::Glyphs;
    text.picture = &in.atlas;
    text.colour = 0xFFF0E0A0;
    for (int i = 0; i < 400; ++i) {
        int cell = int(noise(seed) % 128);
        text.glyphs.push_back(
            {(cell % 16) * 12 + 1, (cell / 16) * 16 + 1, 40 + (i % 100) * 11, 60 + (i / 100) * 200});
    }
    frame.ops.push_back(text);
    Op dim;
    dim.kind = Op::Fill;
    dim.dw = 1200;
    dim.dh = 900;
    dim.colour = 0x80000000;
    frame.ops.push_back(dim);
    scenes.push_back(frame);

    scenes.push_back({"S6",
                      "1200x900 picture scaled to 1440x1080 bilinear",
                      1440,
                      1080,
                      {blit(Op::Copy, in.background, 0, 0, 1.2)},
                      0,
                      0});
    // Tolerances of the other renderers against the device's reference
    // (largest channel difference): premultiplied rounding (S2); pixman's
    // component alpha weighs the target per channel by alpha x tint (S3,
    // S4); pixman's and SDL's bilinear weights are coarser than the
    // device's 8 bits (S4, S6, on a picture with per-pixel noise); SDL's
    // geometry samples nearest, which moves glyph edges (S5: not compared).
    const int pixman[] = {0, 2, 48, 48, 8, 24};
    const int sdl[] = {0, 4, 4, 8, 255, 24};
    for (size_t i = 0; i < scenes.size(); ++i) {
        scenes[i].pixmanTolerance = pixman[i];
        scenes[i].sdlTolerance = sdl[i];
    }
    return scenes;
}

// [SECTION] pixman

inline uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24, out = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift;
    return out;
}

inline pixman_color_t pixmanColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return pixman_color_t{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), uint16_t(a * 257)};
}

class PixmanRenderer {
public:
    explicit PixmanRenderer(const Scene &scene) : bits(size_t(scene.width) * scene.height) {
        target = pixman_image_create_bits(PIXMAN_x8r8g8b8, scene.width, scene.height, bits.data(),
                                          scene.width * 4);
    }
    ~PixmanRenderer() {
        for (auto &entry : images)
            pixman_image_unref(entry.second.image);
        for (auto &entry : masks)
            pixman_image_unref(entry.second);
        pixman_image_unref(target);
    }

    void clear() {
        pixman_color_t colour = pixmanColour(0x40, 0x50, 0x60, 0xFF);
        pixman_rectangle16_t all{0, 0, uint16_t(pixman_image_get_width(target)),
                                 uint16_t(pixman_image_get_height(target))};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, target, &colour, 1, &all);
    }

    void draw(const Scene &scene) {
        for (const Op &op : scene.ops) {
            if (op.kind == Op::Fill) {
                uint32_t a = op.colour >> 24;
                pixman_color_t colour =
                    pixmanColour(((op.colour >> 16) & 0xFF) * a / 255, ((op.colour >> 8) & 0xFF) * a / 255,
                                 (op.colour & 0xFF) * a / 255, a);
                pixman_rectangle16_t rect{int16_t(op.dx), int16_t(op.dy), uint16_t(op.dw), uint16_t(op.dh)};
                pixman_image_fill_rectangles(PIXMAN_OP_OVER, target, &colour, 1, &rect);
                continue;
            }
            Image &source = image(*op.picture, op.kind == Op::Glyphs);
            if (op.kind == Op::Glyphs) {
                // The glyphs' alpha as a mask under a solid colour.
                pixman_image_t *solid = mask(op.colour, false);
                for (const Op::Glyph &g : op.glyphs)
                    pixman_image_composite32(PIXMAN_OP_OVER, solid, source.image, target, 0, 0, g.sx, g.sy,
                                             g.dx, g.dy, kGlyphW, kGlyphH);
                continue;
            }
            pixman_image_t *tint = op.colour == 0xFFFFFFFF ? nullptr : mask(op.colour, true);
            bool scaled = op.dw != op.sw || op.dh != op.sh;
            if (scaled) {
                pixman_transform_t transform;
                pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(op.sw) / op.dw),
                                            pixman_double_to_fixed(double(op.sh) / op.dh));
                pixman_image_set_transform(source.image, &transform);
                pixman_image_set_filter(source.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
                pixman_image_set_repeat(source.image, PIXMAN_REPEAT_PAD);
            }
            pixman_image_composite32(op.kind == Op::Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source.image, tint,
                                     target, 0, 0, 0, 0, op.dx, op.dy, op.dw, op.dh);
            if (scaled) {
                pixman_image_set_transform(source.image, nullptr);
                pixman_image_set_filter(source.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
                pixman_image_set_repeat(source.image, PIXMAN_REPEAT_NONE);
            }
        }
    }

    const std::vector<uint32_t> &pixels() const { return bits; }

private:
    struct Image {
        std::vector<uint32_t> bits;
        pixman_image_t *image = nullptr;
    };

    Image &image(const Picture &p, bool alphaOnly) {
        auto found = images.find(&p);
        if (found != images.end()) return found->second;
        Image &made = images[&p];
        if (alphaOnly) {
            // An a8 picture of the glyphs, rows padded to four bytes.
            int stride = (p.width + 3) & ~3;
            made.bits.assign(size_t(stride / 4) * size_t(p.height), 0);
            uint8_t *bytes = reinterpret_cast<uint8_t *>(made.bits.data());
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    bytes[y * stride + x] = uint8_t(p.argb[size_t(y) * size_t(p.width) + size_t(x)] >> 24);
            made.image = pixman_image_create_bits(PIXMAN_a8, p.width, p.height, made.bits.data(), stride);
            return made;
        }
        for (uint32_t argb : p.argb)
            made.bits.push_back(p.opaque ? argb : premultiply(argb));
        made.image = pixman_image_create_bits(p.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, p.width, p.height,
                                              made.bits.data(), p.width * 4);
        return made;
    }

    // A solid colour: with component alpha, the tint as each channel's
    // weight times the tint's alpha; without, the colour itself.
    pixman_image_t *mask(uint32_t argb, bool componentAlpha) {
        uint64_t key = uint64_t(argb) << 1 | (componentAlpha ? 1 : 0);
        auto found = masks.find(key);
        if (found != masks.end()) return found->second;
        uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        pixman_color_t colour = pixmanColour(r * a / 255, g * a / 255, b * a / 255, a);
        pixman_image_t *made = pixman_image_create_solid_fill(&colour);
        if (componentAlpha) pixman_image_set_component_alpha(made, 1);
        masks[key] = made;
        return made;
    }

    std::vector<uint32_t> bits;
    pixman_image_t *target = nullptr;
    std::map<const Picture *, Image> images;
    std::map<uint64_t, pixman_image_t *> masks;
};

} // namespace benchscene
