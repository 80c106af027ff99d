// The row kernels against the blend worked out pixel by pixel, channel by
// channel, as the reference pipeline forms it: every mode the fast paths
// use, rows of every length up to a few vectors (the last pixels of a row
// that fill no whole vector), and sources whose alpha is clear, opaque, one
// value throughout, or mixed in runs. Both instruction sets must give those
// bytes, whether a row is drawn alone or with the others of a rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/d3d9sw/SpanKernels.h"

namespace spankernelstest {
namespace {

using d3d9sw::SpanKernels;
using d3d9sw::SpanMode;

uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// One pixel as the texture stage and the blend form it.
uint32_t Expected(uint32_t target, uint32_t source, const SpanMode &mode) {
    source |= mode.sourceOr;
    uint32_t s[4], d[4], out = 0;
    for (int c = 0; c < 4; ++c) {
        s[c] = Mul255((source >> (8 * c)) & 0xFF, (mode.tint >> (8 * c)) & 0xFF);
        d[c] = ((target | mode.destOr) >> (8 * c)) & 0xFF;
    }
    for (int c = 0; c < 4; ++c) {
        uint32_t value = s[c];
        if (mode.blending) {
            uint32_t fs = mode.sourceAlpha ? s[3] : mode.sourceConst;
            uint32_t fd = mode.destInvAlpha ? 255 - s[3] : mode.destSourceColour ? s[c] : mode.destConst;
            value = std::min<uint32_t>(255, Mul255(s[c], fs) + Mul255(d[c], fd));
        }
        out |= value << (8 * c);
    }
    return out | mode.storeOr;
}

class Sequence {
public:
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }

private:
    uint32_t state = 12345;
};

struct SourceKind {
    const char *name;
    // The alpha of texel i of the row.
    uint32_t (*alpha)(uint32_t i, uint32_t random);
};

const SourceKind kSources[] = {
    {"mixed", [](uint32_t, uint32_t r) { return (r >> 24) & 0xFF; }},
    {"clear", [](uint32_t, uint32_t) { return 0u; }},
    {"opaque", [](uint32_t, uint32_t) { return 255u; }},
    {"one-alpha", [](uint32_t, uint32_t) { return 224u; }},
    // Runs of clear, opaque and translucent texels, as glyphs and sprites
    // with soft edges have them.
    {"runs", [](uint32_t i, uint32_t r) { return (i / 5) % 3 == 0 ? 0u : (i / 5) % 3 == 1 ? 255u : r >> 24; }},
};

struct ModeCase {
    const char *name;
    SpanMode mode;
};

std::vector<ModeCase> Modes() {
    std::vector<ModeCase> modes;
    SpanMode blend;
    blend.blending = true;
    blend.sourceAlpha = true;
    blend.destInvAlpha = true;
    modes.push_back({"alpha-blend", blend});
    SpanMode intoX8 = blend;
    intoX8.destOr = intoX8.storeOr = 0xFF000000;
    modes.push_back({"alpha-blend-x8", intoX8});
    SpanMode tinted = intoX8;
    tinted.tint = 0x4C000000; // a glyph outline's translucent black
    modes.push_back({"tinted-blend", tinted});
    // Without the tests for clear and opaque runs (a soft sprite's blend).
    SpanMode throughout = intoX8;
    throughout.skipClearOrOpaque = false;
    modes.push_back({"alpha-blend-x8-throughout", throughout});
    SpanMode tintedThroughout = tinted;
    tintedThroughout.skipClearOrOpaque = false;
    modes.push_back({"tinted-blend-throughout", tintedThroughout});
    SpanMode coloured = blend;
    coloured.tint = 0xC080FF40;
    coloured.sourceOr = 0x00FFFFFF; // colour from the vertex alone
    modes.push_back({"vertex-colour-blend", coloured});
    SpanMode additive = blend;
    additive.destInvAlpha = false;
    additive.destConst = 255;
    modes.push_back({"additive", additive});
    SpanMode constant = blend;
    constant.sourceAlpha = false;
    constant.sourceConst = 255;
    constant.destInvAlpha = false;
    constant.destConst = 0;
    modes.push_back({"blend-one-zero", constant});
    // A multiply (source ZERO, destination SRCCOLOR), plain and tinted.
    SpanMode multiply = intoX8;
    multiply.sourceAlpha = false;
    multiply.sourceConst = 0;
    multiply.destInvAlpha = false;
    multiply.destSourceColour = true;
    modes.push_back({"multiply-x8", multiply});
    SpanMode tintedMultiply = multiply;
    tintedMultiply.tint = 0xC0FFE0A0;
    modes.push_back({"tinted-multiply-x8", tintedMultiply});
    SpanMode copy;
    modes.push_back({"copy", copy});
    SpanMode tintedCopy;
    tintedCopy.tint = 0x80FF8040;
    tintedCopy.storeOr = 0xFF000000;
    modes.push_back({"tinted-copy", tintedCopy});
    return modes;
}

// `check` for each instruction set the processor has, each mode and each
// kind of source, with the name of the three for a failure's message.
template <class Check> void EachKernelModeAndSource(Check &&check) {
    const bool sets[] = {false, true};
    for (bool baseline : sets) {
        if (!baseline && !d3d9sw::spanHasAvx2()) continue;
        const SpanKernels &kernels = d3d9sw::spanKernels(baseline);
        for (const ModeCase &mode : Modes()) {
            for (const SourceKind &kind : kSources) {
                const std::string name =
                    std::string(baseline ? "baseline " : "avx2 ") + mode.name + " " + kind.name;
                check(kernels, mode.mode, kind, name);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

TEST(SpanKernelsTest, RowsGiveThePixelByPixelBlendAtEveryLength) {
    Sequence random;
    EachKernelModeAndSource([&](const SpanKernels &kernels, const SpanMode &mode, const SourceKind &kind,
                                const std::string &name) {
        for (uint32_t count = 0; count <= 37; ++count) {
            // A guard pixel on each side must stay as it was.
            std::vector<uint32_t> source(count), target(count + 2), expected(count + 2);
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t r = random.next();
                source[i] = kind.alpha(i, r) << 24 | (random.next() & 0xFFFFFF);
            }
            for (uint32_t &pixel : target)
                pixel = random.next();
            expected = target;
            for (uint32_t i = 0; i < count; ++i)
                expected[i + 1] = Expected(target[i + 1], source[i], mode);
            kernels.row(target.data() + 1, source.data(), count, mode);
            ASSERT_EQ(target, expected) << name << " count " << count;
        }
    });
}

// A rectangle in one call: each row of a target with gaps between the rows
// (which stay as they were) reads its own texture row through the row
// table, which may repeat rows and run backwards, as a stretched or flipped
// copy's does.
TEST(SpanKernelsTest, RowsOfARectangleGiveEachRowsBlend) {
    Sequence random;
    const uint32_t sourceStride = 41, targetStride = 45, columns = 19;
    const int32_t sourceRows[] = {3, 0, 0, 7, 2, 6, 5, 1};
    const uint32_t rows = uint32_t(std::size(sourceRows));
    EachKernelModeAndSource([&](const SpanKernels &kernels, const SpanMode &mode, const SourceKind &kind,
                                const std::string &name) {
        for (uint32_t count : {0u, 1u, 7u, 8u, 12u, columns}) {
            std::vector<uint32_t> source(sourceStride * 8), target(targetStride * rows), expected;
            for (uint32_t i = 0; i < source.size(); ++i)
                source[i] = kind.alpha(i % sourceStride, random.next()) << 24 | (random.next() & 0xFFFFFF);
            for (uint32_t &pixel : target)
                pixel = random.next();
            expected = target;
            const uint32_t from = 2; // texel column of the first pixel
            for (uint32_t r = 0; r < rows; ++r)
                for (uint32_t i = 0; i < count; ++i) {
                    uint32_t &pixel = expected[r * targetStride + 1 + i];
                    pixel = Expected(pixel, source[uint32_t(sourceRows[r]) * sourceStride + from + i], mode);
                }
            kernels.rows(target.data() + 1, targetStride, source.data() + from, sourceStride, sourceRows, rows,
                         count, mode);
            ASSERT_EQ(target, expected) << name << " count " << count;
        }
    });
}

TEST(SpanKernelsTest, FillsGiveThePixelByPixelBlendAtEveryLength) {
    Sequence random;
    const uint32_t colours[] = {0x00000000, 0xFF102030, 0x80FFFFFF, 0x4C000000, 0xE0406080};
    const bool sets[] = {false, true};
    for (bool baseline : sets) {
        if (!baseline && !d3d9sw::spanHasAvx2()) continue;
        const SpanKernels &kernels = d3d9sw::spanKernels(baseline);
        for (const ModeCase &mode : Modes()) {
            for (uint32_t colour : colours) {
                for (uint32_t count = 0; count <= 37; ++count) {
                    std::vector<uint32_t> target(count + 2), expected;
                    for (uint32_t &pixel : target)
                        pixel = random.next();
                    expected = target;
                    for (uint32_t i = 0; i < count; ++i)
                        expected[i + 1] = Expected(target[i + 1], colour, mode.mode);
                    kernels.fill(target.data() + 1, colour, count, mode.mode);
                    ASSERT_EQ(target, expected) << (baseline ? "baseline " : "avx2 ") << mode.name << " colour "
                                                << std::hex << colour << std::dec << " count " << count;
                }
            }
        }
    }
}

} // namespace
} // namespace spankernelstest
