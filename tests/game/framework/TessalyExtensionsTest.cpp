#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "game/framework/TessalyExtensions.h"
#include "tests/support/TestSupport.h"

namespace te = TessalyExtensions;

namespace {

class TessalyExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { te::ResetState(); }
    void TearDown() override { te::ResetState(); }
};

// A seed whose next draw is the wanted raw value, found with the generator's
// own formula.
uint32_t SeedGiving(int32_t wanted) {
    for (uint32_t seed = 0;; ++seed)
        if ((((seed * 214013u + 2531011u) >> 16) & 0x7FFF) == static_cast<uint32_t>(wanted)) return seed;
}

// [SECTION] Random numbers

TEST_F(TessalyExtensionsTest, GeneratorFollowsTheFifteenBitFormula) {
    // Unseeded, the generator starts from seed 1.
    const int32_t seedOne[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t expected : seedOne)
        EXPECT_EQ(te::Rand(), expected);

    te::SeedRandom(0xDEADBEEFu);
    uint32_t x = 0xDEADBEEFu;
    for (int i = 0; i < 1000; ++i) {
        x = x * 214013u + 2531011u;
        ASSERT_EQ(te::Rand(), static_cast<int32_t>((x >> 16) & 0x7FFF)) << "draw " << i;
    }
}

TEST_F(TessalyExtensionsTest, SameSeedSameSequenceAndResetStartsOver) {
    te::SeedRandom(77);
    std::vector<int32_t> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(te::RandomInt(0, 1000));
    te::SeedRandom(77);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(te::RandomInt(0, 1000), first[i]);

    te::ResetState();
    int32_t afterReset = te::Rand();
    te::SeedRandom(1);
    EXPECT_EQ(te::Rand(), afterReset);
}

TEST_F(TessalyExtensionsTest, RandomIntStaysInRange) {
    struct Case {
        float a, b;
        int32_t low, high;
    };
    const Case cases[] = {
        {0, 3, 0, 3}, {-5, 5, -5, 5}, {10, 10, 10, 10}, {0, 1, 0, 1}, {7, 2, 2, 2}, // a above b: always b
    };
    te::SeedRandom(12345);
    for (const Case &c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 20000; ++i) {
            int32_t value = te::RandomInt(c.a, c.b);
            ASSERT_GE(value, c.low) << c.a << ".." << c.b;
            ASSERT_LE(value, c.high) << c.a << ".." << c.b;
            seen.insert(value);
        }
        if (c.a == 0) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << "every value is drawn";
        }
    }
}

TEST_F(TessalyExtensionsTest, RandomAtTheEndsOfTheDraw) {
    const uint32_t top = SeedGiving(32767);
    const uint32_t bottom = SeedGiving(0);

    te::SeedRandom(top);
    EXPECT_EQ(te::RandomInt(0, 3), 3) << "0 + 4 * 1 is kept at b";
    te::SeedRandom(bottom);
    EXPECT_EQ(te::RandomInt(0, 3), 0);

    te::SeedRandom(top);
    EXPECT_EQ(te::RandomFloat(1.5f, 9.25f), 9.25f);
    te::SeedRandom(bottom);
    EXPECT_EQ(te::RandomFloat(1.5f, 9.25f), 1.5f);

    te::SeedRandom(top);
    EXPECT_EQ(te::RandomIntSymmetric(5), 5);
    te::SeedRandom(bottom);
    EXPECT_EQ(te::RandomIntSymmetric(5), -5);

    te::SeedRandom(top);
    EXPECT_EQ(te::RandomFloatSymmetric(2.0f), 2.0f);
    te::SeedRandom(bottom);
    EXPECT_EQ(te::RandomFloatSymmetric(2.0f), -2.0f);
}

TEST_F(TessalyExtensionsTest, RandomIntegersSaturateAtTheInt32Limits) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    te::SeedRandom(SeedGiving(32767));
    EXPECT_EQ(te::RandomInt(0, static_cast<float>(max)), max);
    te::SeedRandom(SeedGiving(0));
    EXPECT_EQ(te::RandomIntSymmetric(min), max);
    te::SeedRandom(SeedGiving(32767));
    EXPECT_EQ(te::RandomIntSymmetric(max), max);
}

// [SECTION] Numbers

TEST_F(TessalyExtensionsTest, NumbersFollowOneRule) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<const char *, int32_t> ints[] = {
        {"12abc", 12},
        {"  -7", -7},
        {"+3", 3},
        {"x", 0},
        {"", 0},
        {"2.9", 2},
        {"2147483647", max},
        {"-2147483648", min},
        {"4294967297", max},
        {"-4294967297", min},
        {"99999999999999999999999", max},
    };
    for (const auto &[text, number] : ints)
        EXPECT_EQ(te::ParseInt(text), number) << text;
    const std::pair<const char *, float> floats[] = {
        {"0.25", 0.25f}, {" -1.5e2x", -150.0f}, {"abc", 0.0f}, {"", 0.0f}, {"1e300", inf}, {"-1e300", -inf},
    };
    for (const auto &[text, number] : floats)
        EXPECT_EQ(te::ParseFloat(text), number) << text;
    EXPECT_TRUE(std::isnan(te::ParseFloat("nan")));

    const std::pair<double, int32_t> truncated[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.9, max},
        {2147483648.0, max},
        {-2147483648.9, min},
        {-2147483649.0, min},
        {1e30, max},
        {-1e30, min},
        {inf, max},
        {-inf, min},
        {std::nan(""), 0},
    };
    for (const auto &[value, number] : truncated)
        EXPECT_EQ(te::TruncateToInt32(value), number) << value;
    EXPECT_EQ(te::ClampToInt32(int64_t{1} << 40), max);
    EXPECT_EQ(te::ClampToInt32(-(int64_t{1} << 40)), min);
    EXPECT_EQ(te::ClampToInt32(-5), -5);
    EXPECT_EQ(te::NarrowToFloat(1e39), inf);
    EXPECT_EQ(te::NarrowToFloat(-1e39), -inf);
    EXPECT_EQ(te::NarrowToFloat(0.5), 0.5f);
}

TEST_F(TessalyExtensionsTest, RandomFloatStaysInRange) {
    te::SeedRandom(99);
    for (int i = 0; i < 10000; ++i) {
        float value = te::RandomFloat(-2.0f, 3.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 3.0f);
        float symmetric = te::RandomFloatSymmetric(4.0f);
        ASSERT_GE(symmetric, -4.0f);
        ASSERT_LE(symmetric, 4.0f);
    }
}

TEST_F(TessalyExtensionsTest, RoundTakesHalvesUp) {
    const std::pair<float, double> cases[] = {{-0.5f, 0.0},  {2.5f, 3.0}, {2.49f, 2.0}, {-1.5f, -1.0},
                                              {-2.6f, -3.0}, {0.0f, 0.0}, {7.0f, 7.0}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(te::Round(x), expected) << x;
}

// [SECTION] Geometry

TEST_F(TessalyExtensionsTest, RectsOverlapExcludesTouchingEdges) {
    struct Case {
        float r2[4];
        bool overlap;
    };
    const Case cases[] = {
        {{5, 5, 10, 10}, true},   // corner overlap
        {{10, 0, 5, 5}, false},   // touches the right edge
        {{0, 10, 5, 5}, false},   // touches the bottom edge
        {{-5, 0, 5, 5}, false},   // touches the left edge
        {{2, 2, 1, 1}, true},     // inside
        {{-1, -1, 20, 20}, true}, // around
        {{11, 11, 2, 2}, false},  // apart
    };
    for (const Case &c : cases)
        EXPECT_EQ(te::RectsOverlap(0, 0, 10, 10, c.r2[0], c.r2[1], c.r2[2], c.r2[3]), c.overlap)
            << c.r2[0] << "," << c.r2[1];
}

TEST_F(TessalyExtensionsTest, Distances) {
    EXPECT_EQ(te::Distance(1, 2, 4, 6), 5.0f);
    EXPECT_EQ(te::Distance(3, 3, 3, 3), 0.0f);
    EXPECT_EQ(te::DistanceInt(0, 0, 3, 4), 5);
    EXPECT_EQ(te::DistanceInt(0, 0, 1, 1), 1) << "truncated";
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(te::DistanceInt(min, 0, max, 0), max) << "no overflow, saturated";

    struct Case {
        float x, y, expected;
    };
    const Case cases[] = {
        {5, 5, 0},   // inside
        {10, 3, 0},  // on the right edge
        {13, 5, 3},  // right
        {-4, 5, 4},  // left
        {5, -2, 2},  // above
        {13, 14, 5}, // beyond the lower right corner (3, 4)
    };
    for (const Case &c : cases)
        EXPECT_EQ(te::DistanceToRect(c.x, c.y, 0, 0, 10, 10), c.expected) << c.x << "," << c.y;
}

// [SECTION] Text

TEST_F(TessalyExtensionsTest, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(te::ToUpper("bldg_Mall 12\xe9"), "BLDG_MALL 12\xe9");
    EXPECT_EQ(te::ToLower("PLAYER_One\xc9"), "player_one\xc9");
    EXPECT_EQ(te::ToLower(""), "");
}

TEST_F(TessalyExtensionsTest, OrdinalSuffixByLastDigit) {
    const std::pair<int32_t, const char *> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                                                      {0, "th"},  {11, "st"}, {12, "nd"}, {23, "rd"},
                                                      {-1, "th"}, {-13, "th"}};
    for (auto [n, suffix] : cases)
        EXPECT_STREQ(te::OrdinalSuffix(n), suffix) << n;
}

TEST_F(TessalyExtensionsTest, ReplaceFirstAndAll) {
    std::string text = "a-b-c";
    EXPECT_TRUE(te::ReplaceFirst(text, "-", "+"));
    EXPECT_EQ(text, "a+b-c");
    EXPECT_FALSE(te::ReplaceFirst(text, "x", "y"));
    EXPECT_EQ(text, "a+b-c");

    struct Case {
        const char *text, *search, *replacement, *expected;
        bool replaced;
    };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c", true},
        {"abc", "x", "y", "abc", false},
        {"line\\nnext\\n", "\\n", "\n", "line\nnext\n", true},
        {"aXa", "a", "aa", "aaXaa", true}, // replacement holds the search text
        {"ab", "ab", "xaby", "xaby", true},
        {"aaaa", "aa", "a", "aa", true}, // no rescan of what was inserted
        {"abc", "", "z", "abc", false},  // nothing to look for
        {"", "a", "b", "", false},
    };
    for (const Case &c : cases) {
        std::string value = c.text;
        EXPECT_EQ(te::ReplaceAll(value, c.search, c.replacement), c.replaced) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    std::string unchanged = "abc";
    EXPECT_FALSE(te::ReplaceFirst(unchanged, "", "z"));
    EXPECT_EQ(unchanged, "abc");
}

TEST_F(TessalyExtensionsTest, SplitKeepsEmptyPieces) {
    using List = std::vector<std::string>;
    struct Case {
        const char *text, *separator;
        List expected;
    };
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {",", ",", {"", ""}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"a::b::", "::", {"a", "b", ""}},
        {"a:b", "::", {"a:b"}},
        {"a,b", "", {"a,b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(te::Split(c.text, c.separator), c.expected) << c.text << " / " << c.separator;
}

TEST_F(TessalyExtensionsTest, SplitByAnyAppendsNonEmptyRuns) {
    std::vector<std::string> pieces = {"kept"};
    te::SplitByAny(" a, bc,,d ", pieces, ", ");
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "bc", "d"}));
    te::SplitByAny(",,, ", pieces, ", ");
    te::SplitByAny("", pieces, ", ");
    EXPECT_EQ(pieces.size(), 4u);
}

TEST_F(TessalyExtensionsTest, ValueListsAndBlocks) {
    std::vector<std::string> values;
    te::AddValueInt(-42, values);
    te::AddValueFloat(2.5f, values);
    te::AddValueFloat(-0.125f, values);
    te::AddValueString("Mall", values);
    EXPECT_EQ(values, (std::vector<std::string>{"-42", "2.50", "-0.12", "Mall"}));

    std::vector<std::vector<char>> blocks;
    te::AddCopy("hello", 4, blocks);
    te::AddCopy("hi", 6, blocks);
    te::AddCopy("never", 0, blocks);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], (std::vector<char>{'h', 'e', 'l', '\0'}));
    EXPECT_EQ(blocks[1], (std::vector<char>{'h', 'i', '\0', '\0', '\0', '\0'}));
}

TEST_F(TessalyExtensionsTest, FormatNumberGroupsByThree) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t value;
        bool grouped;
        const char *expected;
    };
    const Case cases[] = {
        {0, true, "0"},
        {999, true, "999"},
        {1000, true, "1,000"},
        {1000, false, "1000"},
        {1234567, true, "1,234,567"},
        {-1000, true, "-1,000"},
        {1000001, true, "1,000,001"},
        {-5, true, "-5"},
        {-999999, true, "-999,999"},
        {max, true, "2,147,483,647"},
        {min, true, "-2,147,483,648"},
        {min, false, "-2147483648"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(te::FormatNumber(c.value, c.grouped), c.expected) << c.value;
}

// [SECTION] Binary data

TEST_F(TessalyExtensionsTest, BinaryValuesRoundTripLittleEndian) {
    testsupport::TempDir dir;
    std::string path = dir.file("data.bin");
    FILE *out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(te::WriteInt32(0x01020304, out));
    EXPECT_TRUE(te::WriteByte(0xAB, out));
    EXPECT_TRUE(te::WriteFloat(1.0f, out));
    EXPECT_TRUE(te::WriteInt64(-2, out));
    EXPECT_TRUE(te::WriteString("hello", out));
    EXPECT_TRUE(te::WriteString("", out));
    EXPECT_TRUE(te::WriteInt32(-123456, out));
    std::fclose(out);
    EXPECT_FALSE(te::IsBigEndian());

    std::vector<unsigned char> bytes = testsupport::readBytes(path);
    const std::vector<unsigned char> expected = {
        0x04, 0x03, 0x02, 0x01, 0xAB, 0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0x05, 0x00, 0x00, 0x00, 'h',  'e',  'l',  'l',  'o',  0x00, 0x00, 0x00, 0x00, 0xC0, 0x1D, 0xFE, 0xFF};
    EXPECT_EQ(bytes, expected);

    FILE *in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    int32_t i32 = 0;
    uint8_t byte = 0;
    float f = 0;
    int64_t i64 = 0;
    std::string text = "old", empty = "old";
    EXPECT_TRUE(te::ReadInt32(i32, in));
    EXPECT_TRUE(te::ReadByte(byte, in));
    EXPECT_TRUE(te::ReadFloat(f, in));
    EXPECT_TRUE(te::ReadInt64(i64, in));
    EXPECT_TRUE(te::ReadString(text, in));
    EXPECT_TRUE(te::ReadString(empty, in));
    EXPECT_EQ(i32, 0x01020304);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(i64, -2);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(te::ReadInt32(i32, in));
    EXPECT_EQ(i32, -123456);

    // Past the end: a failed read with a cleared value.
    EXPECT_FALSE(te::ReadInt32(i32, in));
    EXPECT_EQ(i32, 0);
    EXPECT_FALSE(te::ReadString(text, in));
    EXPECT_EQ(text, "");
    std::fclose(in);
}

TEST_F(TessalyExtensionsTest, ReadStringWithDamagedLength) {
    testsupport::TempDir dir;
    struct Case {
        std::string bytes;
        bool ok;
        const char *expected;
    };
    const Case cases[] = {
        {std::string("\xff\xff\xff\x7f"
                     "abc",
                     7),
         false, ""}, // length far beyond the file
        {std::string("\x05\x00\x00\x00"
                     "abc",
                     7),
         false, ""}, // cut short
        {std::string("\xfe\xff\xff\xff"
                     "abc",
                     7),
         true, ""},                              // negative: nothing read
        {std::string("\x02\x00", 2), false, ""}, // length itself cut short
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(testsupport::writeFile(dir.file("s.bin"), c.bytes));
        FILE *in = std::fopen(dir.file("s.bin").c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::string value = "old";
        EXPECT_EQ(te::ReadString(value, in), c.ok);
        EXPECT_EQ(value, c.expected);
        std::fclose(in);
    }
}

// [SECTION] Files

TEST_F(TessalyExtensionsTest, CopyFileToOverwrites) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("a.txt"), "new"));
    ASSERT_TRUE(testsupport::writeFile(dir.file("b.txt"), "old and longer"));
    EXPECT_EQ(te::CopyFileTo(dir.file("a.txt").c_str(), dir.file("b.txt").c_str()), 0);
    EXPECT_EQ(testsupport::readFile(dir.file("b.txt")), "new");
    EXPECT_EQ(te::CopyFileTo(dir.file("missing.txt").c_str(), dir.file("c.txt").c_str()), 1);
    EXPECT_FALSE(testsupport::fileExists(dir.file("c.txt")));
    EXPECT_EQ(te::TimeDifference(100, 40), 60.0);
}

} // namespace
