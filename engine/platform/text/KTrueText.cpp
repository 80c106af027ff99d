#include "engine/platform/text/KTrueText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/rendering/KBatch.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KRenderer.h"

uint32_t KTrueText::characterList[KTrueText::kMaxCharacters];
int32_t KTrueText::characterCount = -1;
int32_t &KTrueText::textEncoding = g_textEncoding;
int32_t KTrueText::blockCount = 0;
KBatch *KTrueText::sharedBatch = nullptr;

namespace {

FT_Library library = nullptr;
bool exitHookInstalled = false;

void releaseLibrary() {
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

// The shared batch goes with the window of the renderer that made it.
void releaseSharedBatch(KRendererKind closing) {
    if (!KTrueText::sharedBatch || KRenderer::kindOfBatch(KTrueText::sharedBatch) != closing) return;
    delete KTrueText::sharedBatch;
    KTrueText::sharedBatch = nullptr;
}
[[maybe_unused]] const bool sharedBatchHookAdded = KRenderer::addWindowCloseHook(releaseSharedBatch);

// The largest texture side a glyph page may have: a glyph whose bitmap would
// be larger than this on a side is left without a record rather than
// rasterised.
constexpr int64_t kMaxGlyphSide = 4096;

// FreeType's stream callbacks: the face is the stream's descriptor.
unsigned long readStream(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count) {
    KTrueText *owner = static_cast<KTrueText *>(stream->descriptor.pointer);
    if (!owner || !owner->fileOpen || offset > 0x7FFFFFFFul) return 0;
    if (owner->resource.seek(0, int32_t(offset)) != K_RES_OK) return 0;
    if (count == 0) return 0;
    if (!buffer || owner->resource.read(buffer, count) != K_RES_OK) return 0;
    return count;
}

void closeStream(FT_Stream stream) {
    KTrueText *owner = static_cast<KTrueText *>(stream->descriptor.pointer);
    if (!owner) return;
    owner->resource.close();
    owner->fileOpen = false;
}

} // namespace

// [SECTION] Character set

bool KTrueText::registerCharacters(int32_t count, const char *const *texts, int32_t encoding) {
    std::vector<bool> seen(0x110000, false);
    characterCount = 0;
    characterList[characterCount++] = 0xFFFD;
    for (uint32_t c = 0x20; c <= 0x7F; ++c) {
        characterList[characterCount++] = c;
        seen[c] = true;
    }
    textEncoding = encoding;

    bool complete = true;
    for (int32_t t = 0; texts && t < count; ++t) {
        if (!texts[t]) continue;
        int64_t index = 0;
        for (uint32_t c; (c = decodeTextChar(encoding, texts[t], index, true)) != 0;) {
            if (c < 0x20 || c > 0x10FFFF || c == 0xFEFF || c == 0xFFFD || seen[c]) continue;
            seen[c] = true;
            if (characterCount < kMaxCharacters)
                characterList[characterCount++] = c;
            else
                complete = false;
        }
    }

    std::sort(characterList, characterList + characterCount);
    blockCount = 0;
    for (int32_t i = 0; i < characterCount; ++i)
        if (i == 0 || (characterList[i] >> 11) != (characterList[i - 1] >> 11)) ++blockCount;
    return complete;
}

void KTrueText::resetCharacters() {
    characterCount = -1;
    textEncoding = K_TEXT_ANSI;
    blockCount = 0;
}

// [SECTION] Face

KTrueText::KTrueText(const char *fileName) : stream(new FT_StreamRec_()) {
    if (!sharedBatch) {
        sharedBatch = KRenderer::newBatchForRenderer();
        if (sharedBatch) sharedBatch->allocateSprites(200);
    }
    if (!library) {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        if (library && !exitHookInstalled) {
            exitHookInstalled = true;
            std::atexit(releaseLibrary);
        }
    }
    if (characterCount == -1) {
        characterCount = 0;
        characterList[characterCount++] = 0xFFFD;
        for (uint32_t c = 0x20; c <= 0xFF; ++c)
            characterList[characterCount++] = c;
        textEncoding = K_TEXT_ANSI;
        std::sort(characterList, characterList + characterCount);
        blockCount = 2;
    }
    if (fileName) loadFont(fileName);
}

KTrueText::~KTrueText() {
    for (int32_t i = kMaxPages - 1; i >= 0; --i) {
        delete pages[i];
        pages[i] = nullptr;
    }
    if (face) FT_Done_Face(face);
    face = nullptr;
    resource.close();
}

bool KTrueText::loadFont(const char *fileName) {
    if (face) FT_Done_Face(face); // closes the file through the stream
    face = nullptr;
    resource.close();
    fileOpen = false;
    if (!fileName || !library) return false;
    if (resource.openResource(fileName) != K_RES_OK) return false;
    fileOpen = true;
    int32_t size = 0;
    if (resource.seek(2, 0) != K_RES_OK || resource.tell(&size) != K_RES_OK || size <= 0 ||
        resource.seek(0, 0) != K_RES_OK) {
        resource.close();
        fileOpen = false;
        return false;
    }
    *stream = FT_StreamRec_();
    stream->size = static_cast<unsigned long>(size);
    stream->pos = 0;
    stream->descriptor.pointer = this;
    stream->read = readStream;
    stream->close = closeStream;

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream.get();
    if (FT_Open_Face(library, &args, 0, &face) != 0) {
        // FreeType has closed the stream (and the file) itself.
        face = nullptr;
        resource.close();
        fileOpen = false;
        return false;
    }
    std::strncpy(fontPath, fileName, kMaxPathLength - 1);
    fontPath[kMaxPathLength - 1] = '\0';
    pagesDirty = true;
    return true;
}

void KTrueText::setHeightPix(int32_t pixels) {
    if (!face) return;
    const int32_t before = getLineHeight();
    pixels = std::clamp(pixels, 1, 65535);
    FT_Set_Char_Size(face, FT_F26Dot6(pixels) << 6, FT_F26Dot6(pixels) << 6, 0, 0);
    heightSet = true;
    if (getLineHeight() != before) {
        pagesDirty = true;
        buildPages();
    }
}

int32_t KTrueText::getLineHeight() {
    if (!face || !face->size) return 0;
    // A damaged face can give a negative height (its line gap or descender
    // out of range): its lines then take no height of their own.
    return std::max(int32_t(face->size->metrics.height >> 6), 0) + extraLineHeight;
}

int32_t KTrueText::getEncoding() {
    return textEncoding;
}

void KTrueText::setColor(float r, float g, float b, float a) {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
    for (KGraphic *page : pages)
        if (page) page->setBlendColor(r, g, b, a);
}

void KTrueText::setBlendFactor(float factor) {
    blendFactor = factor;
}

void KTrueText::setAlphaMode(int32_t mode) {
    alphaMode = mode;
    for (KGraphic *page : pages)
        if (page) page->setAlphaMode(mode);
}

bool KTrueText::hasGlyph(uint32_t codePoint) {
    ready();
    return findGlyph(codePoint) >= 0;
}

float KTrueText::getLineSpacing() {
    return lineSpacing;
}

void KTrueText::setLineSpacing(float spacing) {
    lineSpacing = spacing;
}

void KTrueText::setWordSpacing(float spacing) {
    wordSpacing = spacing;
}

bool KTrueText::ready() {
    if (!face) return false;
    if (pagesDirty) buildPages();
    return true;
}

int32_t KTrueText::resolveEncoding(int32_t enc) const {
    return enc == -1 ? textEncoding : enc;
}

// [SECTION] Glyph pages

namespace {

// Loads a glyph with the light hinting target and renders it. With
// `checkSize` (a face whose largest glyph would not fit a texture) the
// unhinted outline is measured first, and a glyph too large to go on any
// texture is neither hinted nor rasterised.
bool loadForPacking(FT_Face face, uint32_t codePoint, bool checkSize) {
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (checkSize) {
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
        const FT_Glyph_Metrics &metrics = face->glyph->metrics;
        if ((metrics.width >> 6) + 2 > kMaxGlyphSide || (metrics.height >> 6) + 2 > kMaxGlyphSide) return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) return false;
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) == 0;
}

// True when the face's bounding box at its current size may not fit a
// texture.
bool mayExceedTextures(FT_Face face) {
    if (!face->size || !FT_IS_SCALABLE(face)) return false;
    const FT_Size_Metrics &size = face->size->metrics;
    const int64_t w = FT_MulFix(face->bbox.xMax - face->bbox.xMin, size.x_scale) >> 6;
    const int64_t h = FT_MulFix(face->bbox.yMax - face->bbox.yMin, size.y_scale) >> 6;
    return w + 2 > kMaxGlyphSide || h + 2 > kMaxGlyphSide;
}

// Copies a rendered bitmap into the side x side page at (left, top), white
// with the coverage as alpha; what falls outside the page is left out.
void copyBitmap(const FT_Bitmap &bitmap, int32_t left, int32_t top, uint32_t *page, int32_t side) {
    if (!bitmap.buffer) return;
    const int32_t pitch = bitmap.pitch;
    for (int32_t row = 0; row < int32_t(bitmap.rows); ++row) {
        const int32_t y = top + row;
        if (y < 0 || y >= side) continue;
        const unsigned char *line =
            pitch >= 0 ? bitmap.buffer + int64_t(row) * pitch
                       : bitmap.buffer + int64_t(int32_t(bitmap.rows) - 1 - row) * -int64_t(pitch);
        for (int32_t column = 0; column < int32_t(bitmap.width); ++column) {
            const int32_t x = left + column;
            if (x < 0 || x >= side) continue;
            uint32_t coverage = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                coverage = line[column];
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            else
                continue;
            page[size_t(y) * size_t(side) + size_t(x)] = 0xFFFFFFu | coverage << 24;
        }
    }
}

} // namespace

void KTrueText::buildPages() {
    if (!face) return;
    pagesDirty = false;
    static uint64_t generations = 0;
    glyphGeneration = ++generations;
    for (int32_t i = kMaxPages - 1; i >= 0; --i) {
        delete pages[i];
        pages[i] = nullptr;
    }
    pageCount = 0;
    pageSide = 0;
    combinedCopies.clear();
    if (!heightSet) FT_Set_Char_Size(face, 0, 12 << 6, 96, 96);

    // The records follow the character list of this moment.
    const int32_t characters = std::max(characterCount, 0);
    glyphs.assign(size_t(characters) + 1, Glyph());
    glyphCount = 0;

    extraLineHeight = 0;
    const int32_t lineHeight = face->size ? int32_t(face->size->metrics.height >> 6) : 0;
    const float packSide = lineHeight < 20 ? 256.0f : 512.0f;
    const int32_t ascender = face->size ? int32_t(face->size->metrics.ascender >> 6) : 0;

    // Packing: rows of glyphs 10 pixels apart on pages of packSide.
    float x = 6.0f, y = 6.0f, rowHeight = 0.0f, widest = 0.0f, lowest = 0.0f;
    int32_t page = 0;
    const bool checkSize = mayExceedTextures(face);
    for (int32_t c = 0; c < characters; ++c) {
        const uint32_t codePoint = characterList[c];
        if (!loadForPacking(face, codePoint, checkSize)) continue;
        const FT_GlyphSlot slot = face->glyph;
        const float width = float(slot->bitmap.width), rows = float(slot->bitmap.rows);
        if (x + width + 10.0f > packSide) {
            widest = std::max(widest, float(int32_t(x)));
            x = 6.0f;
            y += rowHeight + 10.0f;
        }
        if (y + rowHeight > packSide) {
            if (page == kMaxPages - 1) {
                KMiscTools::logLine("KTrueText: %s: maximum graphics per font reached, some characters will "
                                    "be missing, WARNING.",
                                    fontPath);
                break;
            }
            widest = std::max(widest, float(int32_t(x)));
            ++page;
            x = y = 6.0f;
            rowHeight = 0.0f;
        }
        Glyph &g = glyphs[size_t(glyphCount++)];
        g.codePoint = codePoint;
        g.left = x;
        g.top = y + float(ascender - slot->bitmap_top);
        g.right = x + width;
        g.bottom = g.top + rows;
        g.advance = float(slot->advance.x >> 6);
        g.page = page;
        g.bearingX = float(slot->bitmap_left);
        g.offsetY = float(ascender - slot->bitmap_top);
        if (rows > rowHeight) rowHeight = rows + 5.0f;
        x += width + 10.0f;
        if (slot->bitmap_top > ascender && slot->bitmap_top - ascender > extraLineHeight)
            extraLineHeight = slot->bitmap_top - ascender;
    }
    glyphs[size_t(glyphCount)] = Glyph();
    widest = std::max(widest, float(int32_t(x)));
    lowest = std::max(lowest, y + rowHeight);
    for (int32_t i = 0; i < glyphCount; ++i) {
        Glyph &g = glyphs[size_t(i)];
        g.top += float(extraLineHeight);
        g.bottom += float(extraLineHeight);
        g.offsetY += float(extraLineHeight);
        lowest = std::max(lowest, g.bottom);
    }

    int32_t side = 4;
    while (side <= kMaxGlyphSide && (float(side) < widest || float(side) < lowest))
        side *= 2;
    // Pages larger than any texture are not rendered: the records still
    // measure, and nothing is drawn.
    const bool fits = side <= kMaxGlyphSide;
    if (!fits && glyphCount > 0)
        KMiscTools::logLine("KTrueText: %s: glyph pages would exceed %d pixels, ERROR", fontPath,
                            int32_t(kMaxGlyphSide));

    // Rendering: each page's glyphs into one buffer, made into a graphic.
    // Every page up to the last glyph's holds at least one glyph.
    pageSide = fits ? side : 0;
    const int32_t pagesUsed = glyphCount > 0 && fits ? glyphs[size_t(glyphCount - 1)].page + 1 : 0;
    std::vector<uint32_t> buffer(pagesUsed > 0 ? size_t(side) * size_t(side) : 0, 0);
    for (int32_t made = 0; made < pagesUsed; ++made) {
        renderPage(made, buffer.data());
        KGraphic *graphic = KRenderer::newGraphicForRenderer();
        if (graphic) {
            graphic->makeFromPixels(buffer.data(), side, side, true, true);
            graphic->setSmoothFilter(true);
            // A page is drawn from its texture alone: it is never refreshed,
            // and, being neither a file nor a target, never restored from
            // pixels; its copy of them goes, with the pointer to this buffer.
            if (auto *d3d = dynamic_cast<KGraphicD3D9 *>(graphic)) d3d->forgetPixels();
        }
        if (pageCount < kMaxPages) pages[pageCount++] = graphic;
    }

    // Lookup: one table of 2048 entries per block of code points met.
    blockNumbers.clear();
    blockTables.clear();
    faceBlockCount = 0;
    defaultGlyph = 0;
    for (int32_t i = 0; i < glyphCount; ++i) {
        const uint32_t codePoint = glyphs[size_t(i)].codePoint;
        const int32_t block = int32_t(codePoint >> 11);
        if (faceBlockCount == 0 || blockNumbers.back() != block) {
            blockNumbers.push_back(block);
            blockTables.emplace_back(new int32_t[2048]());
            ++faceBlockCount;
        }
        blockTables.back()[codePoint & 0x7FF] = i + 1;
        if (codePoint == 0xFFFD) defaultGlyph = i;
    }
}

void KTrueText::renderPage(int32_t page, uint32_t *texels) const {
    std::fill(texels, texels + size_t(pageSide) * size_t(pageSide), 0u);
    for (int32_t i = 0; i < glyphCount; ++i) {
        const Glyph &g = glyphs[size_t(i)];
        if (g.page != page) continue;
        if (FT_Load_Char(face, g.codePoint, FT_LOAD_RENDER) == 0)
            copyBitmap(face->glyph->bitmap, int32_t(g.left), int32_t(g.top), texels, pageSide);
    }
}

// [SECTION] Combined copies

KTrueText::CombinedCopies::~CombinedCopies() = default;

namespace {

// The product of two coverages over 255, rounded as the device blends.
uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Cells are packed in rows this far apart, on pages of the glyph pages'
// side within these bounds.
constexpr int32_t kCombinedGap = 2;
constexpr int32_t kCombinedSideMin = 128, kCombinedSideMax = 2048;

} // namespace

// Each glyph's cell holds, at every texel, the alpha that covers as much
// of a background as the copies at each shift, blended one after the other
// in the colour's alpha, cover together: one less the product of what each
// copy leaves uncovered, taken in the order of the shifts with the device's
// rounding. A copy reads only its glyph's own rectangle of the page, as its
// quad does.
const KTrueText::CombinedCopies *KTrueText::combinedFor(const KTextShift *shifts, size_t count, uint32_t alpha) {
    for (size_t i = 0; i < combinedCopies.size(); ++i) {
        CombinedCopies &made = *combinedCopies[i];
        if (made.alpha != alpha || made.shifts.size() != count ||
            !std::equal(shifts, shifts + count, made.shifts.begin(),
                        [](const KTextShift &a, const KTextShift &b) { return a.x == b.x && a.y == b.y; }))
            continue;
        std::rotate(combinedCopies.begin() + ptrdiff_t(i), combinedCopies.begin() + ptrdiff_t(i) + 1,
                    combinedCopies.end());
        return combinedCopies.back().get();
    }
    if (pageCount <= 0 || pageSide <= 0 || count == 0) return nullptr;

    auto copies = std::make_unique<CombinedCopies>();
    copies->shifts.assign(shifts, shifts + count);
    copies->alpha = alpha;
    int32_t maxX = shifts[0].x, maxY = shifts[0].y;
    copies->minX = shifts[0].x;
    copies->minY = shifts[0].y;
    for (size_t i = 1; i < count; ++i) {
        copies->minX = std::min(copies->minX, shifts[i].x);
        copies->minY = std::min(copies->minY, shifts[i].y);
        maxX = std::max(maxX, shifts[i].x);
        maxY = std::max(maxY, shifts[i].y);
    }
    const int32_t growX = maxX - copies->minX, growY = maxY - copies->minY;
    if (growX > 64 || growY > 64) return nullptr;
    copies->cells.assign(size_t(glyphCount), CombinedCell());

    // Every cell's texels, packed as they are made; a page is made into a
    // graphic once full.
    const int32_t side = std::clamp(pageSide, kCombinedSideMin, kCombinedSideMax);
    std::vector<uint32_t> page(size_t(pageSide) * size_t(pageSide)), cellPage;
    std::vector<uint8_t> coverage;
    int32_t penX = kCombinedGap, penY = kCombinedGap, rowHeight = 0;
    // A page is as high as its rows.
    auto closePage = [&] {
        if (cellPage.empty()) return;
        KGraphic *graphic = KRenderer::newGraphicForRenderer();
        if (graphic) {
            graphic->makeFromPixels(cellPage.data(), side, std::min(penY + rowHeight + kCombinedGap, side), true,
                                    true);
            graphic->setSmoothFilter(true);
            if (auto *d3d = dynamic_cast<KGraphicD3D9 *>(graphic)) d3d->forgetPixels();
        }
        copies->pages.emplace_back(graphic);
        cellPage.clear();
    };
    for (int32_t p = 0; p < pageCount; ++p) {
        renderPage(p, page.data());
        for (int32_t i = 0; i < glyphCount; ++i) {
            const Glyph &g = glyphs[size_t(i)];
            if (g.page != p) continue;
            // The glyph's whole quad: its rectangle and one texel more.
            const int32_t left = int32_t(g.left), top = int32_t(g.top);
            const int32_t w = int32_t(g.right + 1.0f - g.left), h = int32_t(g.bottom + 1.0f - g.top);
            if (float(left) != g.left || float(top) != g.top || w <= 0 || h <= 0 || left < 0 || top < 0 ||
                left + w > pageSide || top + h > pageSide)
                continue;
            const int32_t cw = w + growX, ch = h + growY;
            if (cw + 2 * kCombinedGap > side || ch + 2 * kCombinedGap > side) continue;
            coverage.assign(size_t(cw) * size_t(ch), 0);
            bool empty = true;
            for (int32_t y = 0; y < ch; ++y)
                for (int32_t x = 0; x < cw; ++x) {
                    uint32_t left255 = 255;
                    for (size_t s = 0; s < count; ++s) {
                        const int32_t gx = x + copies->minX - shifts[s].x, gy = y + copies->minY - shifts[s].y;
                        if (gx < 0 || gy < 0 || gx >= w || gy >= h) continue;
                        const uint32_t c = page[size_t(top + gy) * size_t(pageSide) + size_t(left + gx)] >> 24;
                        left255 = mul255(left255, 255 - mul255(c, alpha));
                    }
                    coverage[size_t(y) * size_t(cw) + size_t(x)] = uint8_t(255 - left255);
                    if (left255 != 255) empty = false;
                }
            CombinedCell &cell = copies->cells[size_t(i)];
            cell.usable = true;
            cell.width = cw;
            cell.height = ch;
            cell.empty = empty;
            if (empty) continue;
            if (penX + cw + kCombinedGap > side) {
                penX = kCombinedGap;
                penY += rowHeight + kCombinedGap;
                rowHeight = 0;
            }
            if (penY + ch + kCombinedGap > side) {
                closePage();
                penX = penY = kCombinedGap;
                rowHeight = 0;
            }
            if (cellPage.empty()) cellPage.assign(size_t(side) * size_t(side), 0u);
            for (int32_t y = 0; y < ch; ++y)
                for (int32_t x = 0; x < cw; ++x)
                    cellPage[size_t(penY + y) * size_t(side) + size_t(penX + x)] =
                        0xFFFFFFu | uint32_t(coverage[size_t(y) * size_t(cw) + size_t(x)]) << 24;
            cell.page = int32_t(copies->pages.size());
            cell.x = penX;
            cell.y = penY;
            penX += cw + kCombinedGap;
            rowHeight = std::max(rowHeight, ch);
        }
    }
    closePage();
    // A cell whose page could not be made is drawn as copies.
    for (CombinedCell &cell : copies->cells)
        if (cell.usable && !cell.empty && !copies->pages[size_t(cell.page)]) cell.usable = false;

    if (combinedCopies.size() >= kMaxCombinedCopies) combinedCopies.erase(combinedCopies.begin());
    combinedCopies.push_back(std::move(copies));
    return combinedCopies.back().get();
}

int32_t KTrueText::findGlyph(uint32_t codePoint) const {
    if (glyphCount <= 0 || codePoint == 0xFEFF) return -1;
    const int32_t block = int32_t(codePoint >> 11);
    for (int32_t b = 0; b < faceBlockCount; ++b) {
        if (blockNumbers[size_t(b)] != block) continue;
        const int32_t entry = blockTables[size_t(b)][codePoint & 0x7FF];
        return entry ? entry - 1 : defaultGlyph;
    }
    return defaultGlyph;
}
