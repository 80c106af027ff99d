#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/KTextEncoding.h"
#include "engine/platform/text/KTrueText.h"

namespace {

class KTrueTextTest : public ::testing::Test {
protected:
    void SetUp() override { KTrueText::resetCharacters(); }
    void TearDown() override { KTrueText::resetCharacters(); }
    std::vector<uint32_t> list() const {
        return std::vector<uint32_t>(KTrueText::characterList,
                                     KTrueText::characterList + KTrueText::characterCount);
    }
};

TEST_F(KTrueTextTest, RegisteringBuildsTheSortedCharacterSet) {
    EXPECT_EQ(KTrueText::characterCount, -1);
    // U+00E9, U+20AC, U+FEFF, U+FFFD, a repeat, a control character.
    const char *texts[] = {"caf\xC3\xA9 \xE2\x82\xAC", nullptr, "\xEF\xBB\xBF\xEF\xBF\xBD\xC3\xA9\t"};
    EXPECT_TRUE(KTrueText::registerCharacters(3, texts, K_TEXT_UTF8));
    EXPECT_EQ(KTrueText::textEncoding, K_TEXT_UTF8);
    std::vector<uint32_t> expected;
    for (uint32_t c = 0x20; c <= 0x7F; ++c)
        expected.push_back(c);
    expected.insert(expected.end(), {0xE9, 0x20AC, 0xFFFD});
    EXPECT_EQ(list(), expected);
    EXPECT_EQ(KTrueText::blockCount, 3); // 0x0000-0x07FF, 0x2000-0x27FF, 0xF800-0xFFFF
}

TEST_F(KTrueTextTest, CharactersPastTheLimitAreDropped) {
    std::vector<uint16_t> text;
    for (uint32_t c = 0x100; c < 0x100 + 2000; ++c)
        text.push_back(static_cast<uint16_t>(c));
    text.push_back(0);
    const char *texts[] = {reinterpret_cast<const char *>(text.data())};
    EXPECT_FALSE(KTrueText::registerCharacters(1, texts, K_TEXT_UTF16LE));
    EXPECT_EQ(KTrueText::characterCount, KTrueText::kMaxCharacters);
    EXPECT_TRUE(std::is_sorted(KTrueText::characterList, KTrueText::characterList + 2048));
    // A new registration starts from the bare set again.
    EXPECT_TRUE(KTrueText::registerCharacters(0, nullptr, K_TEXT_ANSI));
    EXPECT_EQ(KTrueText::characterCount, 97);
}

} // namespace
