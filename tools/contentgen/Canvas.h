// Canvas: an RGBA picture in memory with the few drawing operations the
// generated art needs (fills, rounded rectangles, edges, text through
// FreeType) and its encoders (PNG with libpng, JPEG with libjpeg).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/contentgen/Output.h"

namespace contentgen {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool parseColour(const std::string &text, Colour &out);
Colour mix(Colour a, Colour b, int weight256);

class Font;

class Canvas {
public:
    Canvas(int width, int height, Colour fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    Colour get(int x, int y) const;
    void set(int x, int y, Colour c);
    // Source-over blend of `c` with the coverage `alpha256` (0..256).
    void blend(int x, int y, Colour c, int alpha256);

    void fillRect(int x, int y, int w, int h, Colour c);
    // A filled rectangle with rounded corners of radius r, edge smoothed.
    void roundedRect(int x, int y, int w, int h, int r, Colour c);
    // Lines of thickness t along the named edges ("t", "r", "b", "l").
    void edges(const std::string &which, int t, Colour c);
    // Text centred on (cx, cy) with the font at `pixels` size.
    void text(Font &font, int pixels, const std::string &utf8, int cx, int cy, Colour c);
    // The same at the largest size up to `pixels` whose text fits `maxWidth`.
    void fitText(Font &font, int pixels, int maxWidth, const std::string &utf8, int cx, int cy, Colour c);

    Bytes encodePng() const;
    Bytes encodeJpeg(int quality) const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// A FreeType face read from a file.
class Font {
public:
    explicit Font(const std::string &path);
    ~Font();
    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;
    bool ok() const { return face_ != nullptr; }

    // Calls `plot(x, y, coverage)` for every covered pixel of the text laid
    // out with its pen starting at (0, baseline 0); returns the advance width.
    template <typename Plot> int render(int pixels, const std::string &utf8, Plot plot);
    // Width of the text and the ascent above the baseline.
    void measure(int pixels, const std::string &utf8, int &width, int &ascent, int &descent);

private:
    struct Glyph {
        int left, top, width, rows, pitch, advance;
        const uint8_t *bitmap;
    };
    bool load(int pixels, uint32_t codepoint, Glyph &out);

    void *library_ = nullptr;
    void *face_ = nullptr;
};

std::vector<uint32_t> decodeUtf8(const std::string &text);

template <typename Plot> int Font::render(int pixels, const std::string &utf8, Plot plot) {
    int pen = 0;
    for (uint32_t cp : decodeUtf8(utf8)) {
        Glyph g{};
        if (!load(pixels, cp, g)) continue;
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                int cover = g.bitmap[row * g.pitch + col];
                if (cover) plot(pen + g.left + col, row - g.top, cover);
            }
        pen += g.advance;
    }
    return pen;
}

} // namespace contentgen
