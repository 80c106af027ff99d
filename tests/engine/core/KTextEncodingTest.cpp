#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/KTextEncoding.h"

namespace {

using Bytes = std::vector<unsigned char>;

// "h", U+00E9, "l", "l", "o" in UTF-8: six bytes and the terminator.
const Bytes kHello = {'h', 0xC3, 0xA9, 'l', 'l', 'o', 0};
// U+1F600 then "A" in UTF-16 little-endian, terminated.
const Bytes kPairA16 = {0x3D, 0xD8, 0x00, 0xDE, 'A', 0, 0, 0};

TEST(TextEncodingTest, DetectByteOrderMark) {
    struct Case {
        Bytes data;
        bool result;
        int encoding;
    } cases[] = {
        {{0xEF, 0xBB, 0xBF, 0x41}, true, 1},
        {{0xFF, 0xFE, 0x41, 0x00}, true, 3},
        {{0xFE, 0xFF, 0x00, 0x41}, true, 4},
        {{0xFF, 0xFE, 0x41}, true, 3},
        {{0xFF, 0xFE}, true, 0},
        {{0xEF, 0xBB, 0xBF}, true, 0},
        {{0x41}, true, 0},
        {{'a', 'b', 'c', 'd'}, true, 0},
    };
    for (const auto &c : cases) {
        int encoding = -1;
        EXPECT_EQ(detectTextEncoding(c.data.data(), static_cast<int64_t>(c.data.size()), &encoding),
                  c.result);
        EXPECT_EQ(encoding, c.encoding) << "first byte " << int(c.data[0]) << ", size " << c.data.size();
    }
    int encoding = -1;
    const unsigned char one = 0xFF;
    EXPECT_FALSE(detectTextEncoding(&one, 0, &encoding));
    EXPECT_EQ(encoding, 0);
    encoding = -1;
    EXPECT_FALSE(detectTextEncoding(nullptr, 4, &encoding));
    EXPECT_EQ(encoding, 0);
}

TEST(TextEncodingTest, DecodeForward) {
    struct Case {
        int encoding;
        Bytes text;
        uint32_t expected;
        int64_t indexAfter;
    } cases[] = {
        {0, {0xE9, 0}, 0xE9, 1},
        {1, {0xC3, 0xA9, 0}, 0xE9, 2},
        {1, {0xA9, 0}, 0xA9, 1},         // stray continuation byte
        {1, {0xF8, 0x80, 0}, 0xF8, 1},   // no lead byte of any length
        {1, {0xC3, 0}, 0, 1},            // cut off: the end of the text
        {1, {0xE2, 0x82, 0, 'x'}, 0, 2}, // stops at the zero byte
        {1, {0xE2, 0x82, 0xAC, 0}, 0x20AC, 3},
        {1, {0xF0, 0x9F, 0x98, 0x80, 0}, 0x1F600, 4},
        {1, {0xC1, 0x81, 0}, 0x41, 2}, // overlong forms are taken as they come
        // A byte that is no continuation byte ends the sequence before it:
        // the lead byte stands for itself and the next read starts there.
        {1, {0xC1, 0x41, 0}, 0xC1, 1},
        {1, {0xE9, '\t', 'C', 0}, 0xE9, 1},
        {1, {0xE2, 0x82, '\r', 0}, 0xE2, 1},
        {1, {0xF0, 0x9F, 0x98, 0xC3, 0xA9, 0}, 0xF0, 1},
        {1, {0xF7, 0xBF, 0xBF, 0xBF, 0}, 0x1FFFFF, 4},
        {2, {0x3D, 0xD8, 0x00, 0xDE, 0, 0}, 0x1F600, 2},
        {3, {0x3D, 0xD8, 0x00, 0xDE, 0, 0}, 0x1F600, 2},
        {4, {0xD8, 0x3D, 0xDE, 0x00, 0, 0}, 0x1F600, 2},
        {3, {0x3D, 0xD8, 'A', 0, 0, 0}, 0xD83D, 1},     // lone high surrogate
        {3, {0x00, 0xDE, 0x3D, 0xD8, 0, 0}, 0xDE00, 1}, // low before high: no pair
        {4, {0x00, 0x41, 0, 0}, 0x41, 1},
        {5, {0x00, 0xF6, 0x01, 0x00, 0, 0, 0, 0}, 0x1F600, 1},
        {9, {'a', 0}, 0, 0}, // unknown encoding: nothing read
    };
    for (const auto &c : cases) {
        int64_t index = 0;
        EXPECT_EQ(decodeTextChar(c.encoding, c.text.data(), index, true), c.expected)
            << "encoding " << c.encoding << ", first unit " << int(c.text[0]);
        EXPECT_EQ(index, c.indexAfter) << "encoding " << c.encoding << ", first unit " << int(c.text[0]);
    }
}

TEST(TextEncodingTest, DecodeBackward) {
    struct Case {
        int encoding;
        Bytes text;
        int64_t start;
        uint32_t expected;
        int64_t indexAfter;
    } cases[] = {
        {0, {'a', 0xE9, 0}, 2, 0xE9, 1},
        {1, kHello, 3, 0xE9, 1},
        {1, kHello, 1, 'h', 0},
        {1, {0xF0, 0x9F, 0x98, 0x80, 0}, 4, 0x1F600, 0},
        {1, {0x80, 0}, 1, 0x80, 0}, // never before the start
        // Stray continuation bytes and broken sequences step back the way the
        // forward reader reads them.
        {1, {0x98, 0x80, 0}, 2, 0x80, 1},
        {1, {0x41, 0x80, 0x80, 0}, 3, 0x80, 2},
        {1, {0xC3, 0xA9, 0x80, 0}, 3, 0x80, 2},
        {1, {0xC3, 0x41, 0}, 1, 0xC3, 0},
        {1, {0xE2, 0x82, 0x41, 0}, 2, 0x82, 1},
        {1, {0xF0, 0x90, 0x80, 0x80, 0x80, 0}, 5, 0x80, 4},
        {1, {0xF0, 0x90, 0x80, 0x80, 0x80, 0}, 4, 0x10000, 0},
        {3, {'A', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}, 3, 0x1F600, 1},
        {4, {0, 'A', 0xD8, 0x3D, 0xDE, 0x00, 0, 0}, 3, 0x1F600, 1},
        {3, {0x00, 0xDE, 0, 0}, 1, 0xDE00, 0},         // lone low surrogate
        {3, {'A', 0, 0x00, 0xDE, 0, 0}, 2, 0xDE00, 1}, // low after a non-surrogate
        {5, {'A', 0, 0, 0, 0x00, 0xF6, 0x01, 0x00, 0, 0, 0, 0}, 2, 0x1F600, 1},
        {1, kHello, 0, 0, 0}, // nothing before the start
    };
    for (const auto &c : cases) {
        int64_t index = c.start;
        EXPECT_EQ(decodeTextChar(c.encoding, c.text.data(), index, false), c.expected)
            << "encoding " << c.encoding << " from " << c.start;
        EXPECT_EQ(index, c.indexAfter) << "encoding " << c.encoding << " from " << c.start;
    }
}

TEST(TextEncodingTest, EncodeAndReadBack) {
    struct Case {
        uint32_t codePoint;
        int encoding;
        Bytes expected;
    } cases[] = {
        {0xE9, 0, {0xE9}},
        {0x100, 0, {'?'}},
        {0x41, 1, {0x41}},
        {0x7FF, 1, {0xDF, 0xBF}},
        {0xFFFF, 1, {0xEF, 0xBF, 0xBF}},
        {0xD800, 1, {0xED, 0xA0, 0x80}},
        {0x1F600, 1, {0xF0, 0x9F, 0x98, 0x80}},
        {0x10FFFF, 1, {0xF4, 0x8F, 0xBF, 0xBF}},
        {0x110000, 1, {'?'}},
        {0x20AC, 2, {0xAC, 0x20}},
        {0x1F600, 2, {0x3D, 0xD8, 0x00, 0xDE}},
        {0x1F600, 3, {0x3D, 0xD8, 0x00, 0xDE}},
        {0x110000, 3, {'?', 0}},
        {0x1F600, 4, {0xD8, 0x3D, 0xDE, 0x00}},
        {0x110000, 4, {0, '?'}},
        {0x1F600, 5, {0x00, 0xF6, 0x01, 0x00}},
        {0x110000, 5, {0x00, 0x00, 0x11, 0x00}},
        {0x41, 7, {}},
    };
    const int unitSizes[] = {1, 1, 2, 2, 2, 4, 0, 0};
    for (const auto &c : cases) {
        unsigned char buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), 0xAA);
        int64_t index = 0;
        encodeTextChar(c.codePoint, c.encoding, index, buffer);
        int unit = unitSizes[c.encoding];
        ASSERT_EQ(index * unit, static_cast<int64_t>(c.expected.size()))
            << "U+" << std::hex << c.codePoint << " in " << c.encoding;
        EXPECT_EQ(Bytes(buffer, buffer + c.expected.size()), c.expected)
            << "U+" << std::hex << c.codePoint << " in " << c.encoding;
        EXPECT_EQ(buffer[c.expected.size()], 0xAA) << "no terminator is written";

        // What was written reads back the same way, forwards and backwards,
        // unless it had to become '?'.
        if (c.expected.empty() || c.expected == Bytes{'?'} || c.codePoint > 0x10FFFF) continue;
        if (c.encoding == 0 && c.codePoint > 0xFF) continue;
        std::fill(buffer + c.expected.size(), std::end(buffer), 0);
        int64_t at = 0;
        EXPECT_EQ(decodeTextChar(c.encoding, buffer, at, true), c.codePoint);
        EXPECT_EQ(at, index);
        EXPECT_EQ(decodeTextChar(c.encoding, buffer, at, false), c.codePoint);
        EXPECT_EQ(at, 0);
    }
}

TEST(TextEncodingTest, CountCharacters) {
    struct Case {
        int encoding;
        Bytes text;
        int expected;
    } cases[] = {
        {0, {0xC3, 0xA9, 'x', 0}, 3},
        {1, kHello, 5},
        {1, {0}, 0},
        {2, kPairA16, 2},
        {3, {0x3D, 0xD8, 'A', 0, 0, 0}, 2}, // a lone high surrogate is a character
        {1, {0x80, 'A', 0}, 2},             // so is a stray continuation byte
        {1, {0xC3, 'A', 'B', 0}, 3},
        {1, {0xC3, 0}, 0}, // a sequence cut off by the terminator ends the text
        {4, {0xD8, 0x3D, 0xDE, 0x00, 0, 'A', 0, 0}, 2},
        {5, {'a', 0, 0, 0, 0x00, 0xF6, 0x01, 0x00, 0, 0, 0, 0}, 2},
        {6, {'a', 0}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countTextChars(c.encoding, c.text.data()), c.expected) << c.encoding;
}

TEST(TextEncodingTest, CountUnits) {
    struct Case {
        int encoding;
        Bytes text;
        int expected;
    } cases[] = {
        {0, {0xC3, 0xA9, 'x', 0}, 3},
        {1, kHello, 6},
        {3, kPairA16, 3},
        {4, {0xD8, 0x3D, 0xDE, 0x00, 0, 'A', 0, 0}, 3},
        {3, {0, 'A', 0, 0}, 1},
        {5, {'a', 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 2},
        {-1, {'a', 0}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getTextUnitCount(c.text.data(), c.encoding), c.expected) << c.encoding;
}

TEST(TextEncodingTest, CharacterOffsets) {
    struct Case {
        int encoding;
        Bytes text;
        int n;
        int expected;
    } cases[] = {
        {1, kHello, -1, -1}, {1, kHello, 0, 0},   {1, kHello, 1, 1},
        {1, kHello, 2, 3},   {1, kHello, 5, 6},   {1, kHello, 6, -1},
        {3, kPairA16, 1, 2}, {3, kPairA16, 2, 3}, {3, kPairA16, 3, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getTextCharOffset(c.text.data(), c.encoding, c.n), c.expected)
            << "encoding " << c.encoding << ", n " << c.n;
}

TEST(TextEncodingTest, InsertCharacter) {
    const Bytes helloX = {'h', 0xC3, 0xA9, 'l', 'l', 'o', 'x', 0};
    struct Case {
        const char *what;
        int encoding;
        Bytes text;
        int index;
        int64_t capacity;
        uint32_t codePoint;
        Bytes expected;
    } cases[] = {
        {"appends at the count", 1, kHello, 5, 32, 'x', helloX},
        {"index past the count", 1, kHello, 6, 32, 'x', kHello},
        {"negative index", 1, kHello, -1, 32, 'x', kHello},
        {"capacity equal to the new size", 1, kHello, 5, 8, 'x', kHello},
        {"one byte to spare", 1, kHello, 5, 9, 'x', helloX},
        {"multi-byte in the middle",
         1,
         kHello,
         1,
         32,
         0x20AC,
         {'h', 0xE2, 0x82, 0xAC, 0xC3, 0xA9, 'l', 'l', 'o', 0}},
        {"surrogate pair before A",
         3,
         {'A', 0, 0, 0},
         0,
         32,
         0x1F600,
         {0x3D, 0xD8, 0x00, 0xDE, 'A', 0, 0, 0}},
        {"after a pair", 3, kPairA16, 1, 32, 'B', {0x3D, 0xD8, 0x00, 0xDE, 'B', 0, 'A', 0, 0, 0}},
        {"big-endian unit", 4, {0, 'A', 0, 0}, 1, 32, 'B', {0, 'A', 0, 'B', 0, 0}},
        {"ANSI stand-in", 0, {'a', 0}, 0, 32, 0x263A, {'?', 'a', 0}},
        {"UTF-32", 5, {'a', 0, 0, 0, 0, 0, 0, 0}, 1, 32, 'b', {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        Bytes buffer = c.text;
        buffer.resize(32, 0xEE);
        insertTextChar(c.index, c.encoding, buffer.data(), c.capacity, c.codePoint);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(c.expected.size())), c.expected)
            << c.what;
    }
}

TEST(TextEncodingTest, DeleteCharacter) {
    struct Case {
        const char *what;
        int encoding;
        Bytes text;
        int index;
        Bytes expected;
    } cases[] = {
        {"both bytes of a sequence", 1, kHello, 1, {'h', 'l', 'l', 'o', 0}},
        {"the first character", 1, kHello, 0, {0xC3, 0xA9, 'l', 'l', 'o', 0}},
        {"the last character", 1, kHello, 4, {'h', 0xC3, 0xA9, 'l', 'l', 0}},
        {"at the terminator", 1, kHello, 5, kHello},
        {"past the end", 1, kHello, 6, kHello},
        {"negative index", 1, kHello, -1, kHello},
        {"a surrogate pair", 3, kPairA16, 0, {'A', 0, 0, 0}},
        {"after a pair", 3, kPairA16, 1, {0x3D, 0xD8, 0x00, 0xDE, 0, 0}},
        {"UTF-32", 5, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0, 0, 0}, 0, {'b', 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        Bytes buffer = c.text;
        deleteTextChar(c.index, c.encoding, buffer.data());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(c.expected.size())), c.expected)
            << c.what;
    }
}

// On malformed text every operation sees the characters the forward reader
// gives: the count, the offsets, stepping back, insertion and deletion.
TEST(TextEncodingTest, MalformedTextReadsTheSameEveryWay) {
    struct Case {
        const char *what;
        int encoding;
        Bytes text;
    } cases[] = {
        {"stray continuation byte first", 1, {0x80, 'A', 0}},
        {"lead byte before letters", 1, {0xC3, 'A', 'B', 0}},
        {"lead byte before a TAB", 1, {0xE9, '\t', 'C', 0xE9, '\r', '\n', 0}},
        {"continuation bytes after a letter", 1, {'A', 0x80, 0x80, 0}},
        {"too many continuation bytes", 1, {0xF0, 0x90, 0x80, 0x80, 0x80, 0x80, 0xC3, 0xA9, 0}},
        {"sequence cut short by a lead byte", 1, {0xE2, 0x82, 0xC3, 0xA9, 0}},
        {"lone high surrogate", 3, {0x00, 0xD8, 'A', 0, 0, 0}},
        {"low before high", 3, {0x00, 0xDC, 0x00, 0xD8, 'A', 0, 0, 0}},
        {"big-endian lone high surrogate", 4, {0xD8, 0x00, 0, 'A', 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int unit = c.encoding == 1 ? 1 : 2;
        // Where each character starts, read forwards; the last entry is the
        // terminator's index.
        std::vector<int64_t> starts = {0};
        std::vector<uint32_t> codes;
        int64_t index = 0;
        for (uint32_t cp; (cp = decodeTextChar(c.encoding, c.text.data(), index, true)) != 0;) {
            codes.push_back(cp);
            starts.push_back(index);
        }
        const int count = static_cast<int>(codes.size());
        ASSERT_EQ(starts.back(), getTextUnitCount(c.text.data(), c.encoding));
        EXPECT_EQ(countTextChars(c.encoding, c.text.data()), count);
        for (int n = 0; n <= count; ++n)
            EXPECT_EQ(getTextCharOffset(c.text.data(), c.encoding, n), starts[static_cast<size_t>(n)]) << n;

        for (int n = count; n > 0; --n) {
            int64_t at = starts[static_cast<size_t>(n)];
            EXPECT_EQ(decodeTextChar(c.encoding, c.text.data(), at, false), codes[static_cast<size_t>(n) - 1])
                << n;
            EXPECT_EQ(at, starts[static_cast<size_t>(n) - 1]) << n;
        }

        // Appending at the count puts the character after everything.
        Bytes appended = c.text;
        appended.resize(c.text.size() + 8, 0);
        insertTextChar(count, c.encoding, appended.data(), static_cast<int64_t>(appended.size()), 'Z');
        const Bytes z = unit == 1 ? Bytes{'Z'} : c.encoding == 4 ? Bytes{0, 'Z'} : Bytes{'Z', 0};
        Bytes expected(c.text.begin(), c.text.end() - unit);
        expected.insert(expected.end(), z.begin(), z.end());
        expected.insert(expected.end(), static_cast<size_t>(unit), 0);
        EXPECT_EQ(Bytes(appended.begin(), appended.begin() + static_cast<long>(expected.size())), expected);

        // Deleting character n removes exactly its units.
        for (int n = 0; n < count; ++n) {
            Bytes buffer = c.text;
            deleteTextChar(n, c.encoding, buffer.data());
            Bytes left = c.text;
            left.erase(left.begin() + starts[static_cast<size_t>(n)] * unit,
                       left.begin() + starts[static_cast<size_t>(n) + 1] * unit);
            EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(left.size())), left) << n;
        }
    }
}

} // namespace
