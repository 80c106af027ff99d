#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/core/KImage.h"
#include "engine/core/KImageHandlerGif.h"
#include "tests/engine/core/KImageTestSupport.h"

namespace {

using namespace imagetest;

// Packs codes least-significant bit first and tracks the code width exactly
// as a GIF reader does, so hand-made code streams stay in step.
class CodeWriter {
public:
    explicit CodeWriter(int theMinimumSize) : minimumSize(theMinimumSize), clear(1 << theMinimumSize) {
        reset();
    }

    void emit(int code) {
        accumulator |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(static_cast<unsigned char>(accumulator));
            accumulator >>= 8;
            bits -= 8;
        }
        if (code == clear) {
            reset();
        } else if (first) {
            first = false;
        } else if (nextFree < 4096) {
            nextFree++;
            if (nextFree > (1 << width) - 1 && width < 12) width++;
        }
    }

    // The LZW data: the minimum code size and the codes in sub-blocks.
    Bytes finish() {
        Bytes data = bytes;
        if (bits) data.push_back(static_cast<unsigned char>(accumulator));
        Bytes out = {static_cast<unsigned char>(minimumSize)};
        for (size_t pos = 0; pos < data.size(); pos += 255) {
            size_t length = std::min<size_t>(255, data.size() - pos);
            out.push_back(static_cast<unsigned char>(length));
            out.insert(out.end(), data.begin() + pos, data.begin() + pos + length);
        }
        out.push_back(0);
        return out;
    }

private:
    void reset() {
        width = minimumSize + 1;
        nextFree = clear + 2;
        first = true;
    }
    int minimumSize, clear;
    int width = 0, nextFree = 0;
    bool first = true;
    uint32_t accumulator = 0;
    int bits = 0;
    Bytes bytes;
};

// A plain LZW encoder over palette indices.
Bytes lzw(const std::vector<int> &indices, int minimumSize) {
    const int clear = 1 << minimumSize;
    CodeWriter out(minimumSize);
    out.emit(clear);
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    int prefix = indices.empty() ? -1 : indices[0];
    for (size_t i = 1; i < indices.size(); i++) {
        auto found = table.find({prefix, indices[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.emit(prefix);
        if (next < 4096) {
            table[{prefix, indices[i]}] = next++;
        } else {
            out.emit(clear);
            table.clear();
            next = clear + 2;
        }
        prefix = indices[i];
    }
    if (prefix >= 0) out.emit(prefix);
    out.emit(clear + 1);
    return out.finish();
}

void put16Gif(Bytes &out, int value) {
    out.push_back(static_cast<unsigned char>(value & 255));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// A colour table of n entries (a power of two), entry i = (i × 10, i, 255 − i).
Bytes colorTable(int entries) {
    Bytes out;
    for (int i = 0; i < entries; i++) {
        out.push_back(static_cast<unsigned char>(i * 10));
        out.push_back(static_cast<unsigned char>(i));
        out.push_back(static_cast<unsigned char>(255 - i));
    }
    return out;
}
Rgba tableColor(int i) { return {(i * 10) & 255, i, 255 - i, 255}; }

int sizeBits(size_t entries) {
    int bits = 0;
    while ((size_t(2) << bits) < entries) bits++;
    return bits;
}

Bytes header(int width, int height, int globalEntries, int background) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16Gif(out, width);
    put16Gif(out, height);
    out.push_back(globalEntries ? static_cast<unsigned char>(0x80 | sizeBits(globalEntries)) : 0);
    out.push_back(static_cast<unsigned char>(background));
    out.push_back(0);
    Bytes table = colorTable(globalEntries);
    out.insert(out.end(), table.begin(), table.end());
    return out;
}

Bytes descriptor(int left, int top, int width, int height, bool interlaced, int localEntries = 0) {
    Bytes out = {0x2C};
    put16Gif(out, left);
    put16Gif(out, top);
    put16Gif(out, width);
    put16Gif(out, height);
    int flags = (interlaced ? 0x40 : 0) | (localEntries ? 0x80 | sizeBits(localEntries) : 0);
    out.push_back(static_cast<unsigned char>(flags));
    if (localEntries) {
        Bytes table = colorTable(localEntries);
        // Local entries are told apart from global ones by their green.
        for (size_t i = 1; i < table.size(); i += 3) table[i] = static_cast<unsigned char>(200 + i / 3);
        out.insert(out.end(), table.begin(), table.end());
    }
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto &part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

bool decodeGif(const Bytes &file, KImage &image) {
    KImageHandlerGif handler;
    return handler.decode(file.data(), file.size(), &image);
}

TEST(KImageHandlerGif, ASimpleImageDecodesAfterSkippingExtensions) {
    const Bytes control = {0x21, 0xF9, 4, 1, 0, 0, 2, 0};
    const Bytes comment = {0x21, 0xFE, 3, 'a', 'b', 'c', 2, 'd', 'e', 0};
    const std::vector<int> indices = {0, 1, 2, 3, 3, 2};
    Bytes file = join({header(3, 2, 4, 0), control, comment, descriptor(0, 0, 3, 2, false), lzw(indices, 2), {0x3B}});
    KImage image;
    ASSERT_TRUE(decodeGif(file, image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_FALSE(image.isGray);
    for (int i = 0; i < 6; i++) EXPECT_EQ(pixelAt(image, i % 3, i / 3), tableColor(indices[i])) << i;
}

TEST(KImageHandlerGif, WithoutAColourTableThePaletteIsAGreyRamp) {
    Bytes file = join({header(2, 1, 0, 0), descriptor(0, 0, 2, 1, false), lzw({7, 200}, 8)});
    KImage image;
    ASSERT_TRUE(decodeGif(file, image));
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{7, 7, 7, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Rgba{200, 200, 200, 255}));
}

TEST(KImageHandlerGif, InterlacedRowsArriveInTheFourPasses) {
    // Stored rows are 0, 8, 4, 2, 6, 1, 3, 5, 7; each is painted with its
    // image row's number.
    const int stored[9] = {0, 8, 4, 2, 6, 1, 3, 5, 7};
    std::vector<int> indices;
    for (int row : stored) indices.insert(indices.end(), {row, row});
    Bytes file = join({header(2, 9, 16, 0), descriptor(0, 0, 2, 9, true), lzw(indices, 4)});
    KImage image;
    ASSERT_TRUE(decodeGif(file, image));
    for (int y = 0; y < 9; y++) {
        EXPECT_EQ(pixelAt(image, 0, y), tableColor(y)) << y;
        EXPECT_EQ(pixelAt(image, 1, y), tableColor(y)) << y;
    }
}

TEST(KImageHandlerGif, TheCanvasGrowsToHoldTheImageAndStartsAsBackground) {
    // Image at top 10, 100 rows, on a screen 100 rows high.
    std::vector<int> indices(4 * 100, 1);
    Bytes file = join({header(4, 100, 4, 3), descriptor(0, 10, 4, 100, false), lzw(indices, 2)});
    KImage image;
    ASSERT_TRUE(decodeGif(file, image));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 110);
    for (int y = 0; y < 110; y++) EXPECT_EQ(pixelAt(image, 2, y), tableColor(y < 10 ? 3 : 1)) << y;

    // Sideways too; the background comes from the palette after the local
    // table has replaced the first entries.
    file = join({header(2, 2, 4, 0), descriptor(3, 1, 2, 1, false, 2), lzw({1, 1}, 2)});
    ASSERT_TRUE(decodeGif(file, image));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 2);
    const Rgba localZero = {0, 200, 255, 255}, localOne = {10, 201, 254, 255};
    EXPECT_EQ(pixelAt(image, 0, 0), localZero);
    EXPECT_EQ(pixelAt(image, 4, 1), localOne);
    EXPECT_EQ(pixelAt(image, 3, 1), localOne);
    EXPECT_EQ(pixelAt(image, 2, 1), localZero);
}

TEST(KImageHandlerGif, ACanvasLargerThanTheDataCanFillIsRefused) {
    // A 2 × 1 image on a declared 8192 × 8192 screen, with a few bytes of
    // LZW data: each code stands for at most 4096 pixels.
    Bytes file = join({header(8192, 8192, 4, 0), descriptor(0, 0, 2, 1, false), lzw({1, 1}, 2)});
    KImage image;
    EXPECT_FALSE(decodeGif(file, image));
    // The image's own size counts the same way.
    file = join({header(1, 1, 4, 0), descriptor(0, 0, 8192, 8192, false), lzw({1, 1}, 2)});
    EXPECT_FALSE(decodeGif(file, image));
    // A screen the data can fill still decodes.
    file = join({header(64, 64, 4, 0), descriptor(0, 0, 2, 1, false), lzw({1, 1}, 2)});
    ASSERT_TRUE(decodeGif(file, image));
    EXPECT_EQ(image.width, 64);
}

TEST(KImageHandlerGif, AnLZWErrorKeepsThePartialPicture) {
    // Codes: clear, 1, 2, 7 (the next free code: "2 2"), then 15, which no
    // table entry has yet.
    CodeWriter codes(2);
    for (int code : {4, 1, 2, 7, 15, 1, 1, 1}) codes.emit(code);
    Bytes file = join({header(3, 3, 8, 5), descriptor(0, 0, 3, 3, false), codes.finish()});
    LogCapture log;
    KImage image;
    ASSERT_TRUE(decodeGif(file, image));
    const int expected[9] = {1, 2, 2, 2, 5, 5, 5, 5, 5};
    for (int i = 0; i < 9; i++) EXPECT_EQ(pixelAt(image, i % 3, i / 3), tableColor(expected[i])) << i;
    EXPECT_TRUE(log.contains("GIF: invalid LZW code"));
}

TEST(KImageHandlerGif, ACycleInTheStringTableEndsWithAStackOverflow) {
    // The first code after a clear may be any code; here it is 7, whose table
    // entry is empty. The next two codes make entries 6 and 7 point at each
    // other, and unwinding 6 then never reaches a root.
    CodeWriter codes(2);
    for (int code : {4, 7, 6, 7, 6}) codes.emit(code);
    Bytes file = join({header(16, 16, 8, 3), descriptor(0, 0, 16, 16, false), codes.finish()});
    LogCapture log;
    KImage image;
    ASSERT_TRUE(decodeGif(file, image));
    EXPECT_EQ(pixelAt(image, 0, 0), tableColor(7));
    EXPECT_EQ(pixelAt(image, 15, 15), tableColor(3));
    EXPECT_TRUE(log.contains("GIF: stack overflow"));
}

TEST(KImageHandlerGif, LargeNoisyImagesFillTheTableAndStillDecode) {
    Damage noise(3);
    std::vector<int> indices(120 * 90);
    for (auto &index : indices) index = noise.next() & 255;
    Bytes file = join({header(120, 90, 256, 0), descriptor(0, 0, 120, 90, false), lzw(indices, 8), {0x3B}});
    KImage image;
    ASSERT_TRUE(decodeGif(file, image));
    for (size_t i = 0; i < indices.size(); i++) {
        ASSERT_EQ(pixelAt(image, int(i % 120), int(i / 120)), tableColor(indices[i])) << i;
    }
}

TEST(KImageHandlerGif, EncodingIsNotSupported) {
    KImage image;
    makeImage(image, 1, 1);
    KImageHandlerGif handler;
    unsigned char *data = nullptr;
    size_t size = 0;
    LogCapture log;
    EXPECT_FALSE(handler.encode(&data, &size, &image, 94));
    EXPECT_TRUE(log.contains("GIF: encoding isn't supported"));
}

TEST(KImageHandlerGif, DamagedFilesFailCleanly) {
    const Bytes good = join({header(5, 4, 4, 0), descriptor(0, 0, 5, 4, false), lzw(std::vector<int>(20, 2), 2), {0x3B}});
    const Bytes top = header(5, 4, 4, 0);

    const std::vector<Bytes> failing = {
        {},
        Bytes(good.begin(), good.begin() + 12),
        join({{'G', 'I', 'X'}, Bytes(good.begin() + 3, good.end())}),
        Bytes(good.begin(), good.begin() + 13 + 11),          // global table cut short
        top,                                                   // nothing after the tables
        join({top, {0x3B}}),                                   // trailer before any image
        join({top, {0x00}}),                                   // garbage block
        join({top, {0x21, 0xF9, 4, 1, 0}}),                    // control extension past the end
        join({top, {0x21, 0xFE, 5, 'a'}}),                     // sub-block past the end
        join({top, {0x21, 0xFE, 1, 'a'}}),                     // no terminator
        join({top, {0x2C, 0, 0, 0, 0, 5, 0, 4}}),              // short descriptor
        join({top, descriptor(0, 0, 5, 4, false, 256)}),       // local table cut short
        join({header(65535, 65535, 0, 0), descriptor(0, 0, 1, 1, false), lzw({1}, 2)}), // canvas above the cap
        join({header(1, 1, 0, 0), descriptor(65535, 65535, 65535, 65535, false)}),
    };
    for (size_t i = 0; i < failing.size(); i++) {
        KImage image;
        EXPECT_FALSE(decodeGif(failing[i], image)) << i;
        EXPECT_EQ(image.pixels, nullptr);
    }

    // Damage inside the image data keeps the background.
    const std::vector<Bytes> background = {
        join({top, descriptor(0, 0, 5, 4, false)}),                      // no LZW data at all
        join({top, descriptor(0, 0, 5, 4, false), {12, 2, 0xFF, 0xFF}}), // minimum code size too large
        join({top, descriptor(0, 0, 5, 4, false), {2, 1}}),              // data ends inside a sub-block
    };
    for (size_t i = 0; i < background.size(); i++) {
        KImage image;
        ASSERT_TRUE(decodeGif(background[i], image)) << i;
        EXPECT_EQ(pixelAt(image, 4, 3), tableColor(0));
    }

    KImageHandlerGif handler;
    Damage damage(77);
    const Bytes interlaced =
        join({header(7, 6, 8, 1), descriptor(1, 1, 6, 5, true, 4), lzw(std::vector<int>(30, 3), 3), {0x3B}});
    std::vector<Bytes> inputs;
    for (int i = 0; i < 3000; i++) inputs.push_back(damage.mutate(i % 2 ? good : interlaced, 6, 10));
    decodeAll(handler, inputs);
}

} // namespace
