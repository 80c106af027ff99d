#include "tools/contentgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>

namespace contentgen {

bool parseColour(const std::string &text, Colour &out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto byte = [&](size_t at) { return static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)); };
    out.r = byte(1);
    out.g = byte(3);
    out.b = byte(5);
    out.a = text.size() == 9 ? byte(7) : 255;
    return true;
}

Colour mix(Colour a, Colour b, int w) {
    auto m = [w](int x, int y) { return static_cast<uint8_t>((x * (256 - w) + y * w) >> 8); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
    fillRect(0, 0, width, height, fill);
}

Colour Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t *p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t *p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend(int x, int y, Colour c, int alpha256) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    int sa = c.a * alpha256 / 256; // 0..255
    if (sa <= 0) return;
    Colour d = get(x, y);
    int da = d.a;
    int oa = sa + da * (255 - sa) / 255;
    if (oa == 0) return;
    auto channel = [&](int s, int dc) { return static_cast<uint8_t>((s * sa + dc * da * (255 - sa) / 255) / oa); };
    set(x, y, {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), static_cast<uint8_t>(oa)});
}

void Canvas::fillRect(int x, int y, int w, int h, Colour c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) set(xx, yy, c);
}

void Canvas::roundedRect(int x, int y, int w, int h, int r, Colour c) {
    r = std::min({r, w / 2, h / 2});
    // Four samples per pixel along each axis give a smooth edge.
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    double px = xx + (sx + 0.5) / 4.0, py = yy + (sy + 0.5) / 4.0;
                    double cx = std::clamp(px, double(x + r), double(x + w - r));
                    double cy = std::clamp(py, double(y + r), double(y + h - r));
                    double dx = px - cx, dy = py - cy;
                    if (dx * dx + dy * dy <= double(r) * r) ++inside;
                }
            if (inside) blend(xx, yy, c, inside * 16);
        }
}

void Canvas::edges(const std::string &which, int t, Colour c) {
    if (which.find('t') != std::string::npos) fillRect(0, 0, width_, t, c);
    if (which.find('b') != std::string::npos) fillRect(0, height_ - t, width_, t, c);
    if (which.find('l') != std::string::npos) fillRect(0, 0, t, height_, c);
    if (which.find('r') != std::string::npos) fillRect(width_ - t, 0, t, height_, c);
}

void Canvas::text(Font &font, int pixels, const std::string &utf8, int cx, int cy, Colour c) {
    int w = 0, ascent = 0, descent = 0;
    font.measure(pixels, utf8, w, ascent, descent);
    int x0 = cx - w / 2, base = cy + (ascent - descent) / 2;
    font.render(pixels, utf8, [&](int x, int y, int cover) { blend(x0 + x, base + y, c, cover + (cover >> 7)); });
}

void Canvas::fitText(Font &font, int pixels, int maxWidth, const std::string &utf8, int cx, int cy, Colour c) {
    int w = 0, ascent = 0, descent = 0;
    for (; pixels > 6; --pixels) {
        font.measure(pixels, utf8, w, ascent, descent);
        if (w <= maxWidth) break;
    }
    text(font, pixels, utf8, cx, cy, c);
}

namespace {

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void pngFlush(png_structp) {}

} // namespace

Bytes Canvas::encodePng() const {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y)
        png_write_row(png, const_cast<png_bytep>(&pixels_[static_cast<size_t>(y) * width_ * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1); }

} // namespace

Bytes Canvas::encodeJpeg(int quality) const {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegFail;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t *src = &pixels_[static_cast<size_t>(info.next_scanline) * width_ * 4];
        for (int x = 0; x < width_; ++x) std::memcpy(&row[static_cast<size_t>(x) * 3], src + x * 4, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// [SECTION] Fonts

std::vector<uint32_t> decodeUtf8(const std::string &text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

Font::Font(const std::string &path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return;
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        std::fprintf(stderr, "contentgen: cannot read the font %s\n", path.c_str());
        return;
    }
    face_ = face;
}

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool Font::load(int pixels, uint32_t codepoint, Glyph &out) {
    auto face = static_cast<FT_Face>(face_);
    if (!face) return false;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER)) return false;
    FT_GlyphSlot slot = face->glyph;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(slot->bitmap.width);
    out.rows = static_cast<int>(slot->bitmap.rows);
    out.pitch = slot->bitmap.pitch;
    out.advance = static_cast<int>(slot->advance.x >> 6);
    out.bitmap = slot->bitmap.buffer;
    return true;
}

void Font::measure(int pixels, const std::string &utf8, int &width, int &ascent, int &descent) {
    ascent = 0;
    descent = 0;
    width = render(pixels, utf8, [&](int, int y, int) {
        ascent = std::max(ascent, -y);
        descent = std::max(descent, y + 1);
    });
}

} // namespace contentgen
