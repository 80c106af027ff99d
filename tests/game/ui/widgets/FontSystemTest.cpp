#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/text/KTrueText.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "tests/game/ui/widgets/ImageFiles.h"

namespace {

class FontSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string text = "<data><strings>"
                                 "<string name=\"BREAK\">a\\nb {0}</string>"
                                 "<string name=\"ONLY\">{0}</string>"
                                 "<string name=\"TWO\">{1} and {0}</string>"
                                 "<string name=\"TWO\">second</string>"
                                 "<string name=\"SHIFTS\">{0} {0|shift is|shifts are} left, {1} {1|day|days}"
                                 " ({0|one|many})</string>"
                                 "<string name=\"BROKEN\">{0} {0|shift</string>"
                                 "<other name=\"OTHER\">x</other>"
                                 "</strings></data>";
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "strings.dat"));
        FontSystem::Init(data.GetChild("strings"));
    }
    void TearDown() override { FontSystem::Init(nullptr); }
    XMLData data;
};

TEST_F(FontSystemTest, LineBreaksAndPlaceholders) {
    EXPECT_EQ(FontSystem::GetString("BREAK", {"5"}), "a\nb 5");
    EXPECT_EQ(FontSystem::GetString("BREAK"), "a\nb {0}");
    EXPECT_EQ(FontSystem::GetString("ONLY", {"{1}", "x"}), "x");
    EXPECT_EQ(FontSystem::GetString("ONLY", {"{0}"}), "{0}");
    EXPECT_EQ(FontSystem::GetString("ONLY", {"a\\nb"}), "a\\nb");
    EXPECT_EQ(FontSystem::GetString("TWO", {"x", "y"}), "y and x"); // the first definition wins
}

TEST_F(FontSystemTest, PluralFormsAgreeWithTheirSlotsValue) {
    const struct {
        const char *count, *days, *shown;
    } cases[] = {
        {"1", "2", "1 shift is left, 2 days (one)"},
        {"0", "1", "0 shifts are left, 1 day (many)"},
        {"-1", "1,000", "-1 shift is left, 1,000 days (one)"},
        {"11", "21", "11 shifts are left, 21 days (many)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FontSystem::GetString("SHIFTS", {c.count, c.days}), c.shown) << c.count;
    EXPECT_EQ(FontSystem::GetString("SHIFTS"), "{0} {0|shift is|shifts are} left, {1} {1|day|days} ({0|one|many})")
        << "no value, no choice";
    EXPECT_EQ(FontSystem::GetString("BROKEN", {"1"}), "1 {0|shift") << "an unclosed form stays as written";
}

TEST_F(FontSystemTest, UnknownIds) {
    EXPECT_EQ(FontSystem::GetStringNode("OTHER"), nullptr);
    EXPECT_EQ(FontSystem::GetString("MISSING", {"x"}), "MISSING");
    FontSystem::Init(nullptr);
    EXPECT_EQ(FontSystem::GetStringNode("BREAK"), nullptr);
    EXPECT_EQ(FontSystem::GetString("BREAK"), "BREAK");
}

} // namespace

namespace {

TEST(FontSizes, SizeCorrection) {
    const int32_t cases[][2] = {{27, 27}, {28, 27}, {32, 27}, {33, 33}, {39, 39}, {40, 39},
                                {41, 39}, {42, 42}, {47, 47}, {48, 47}, {49, 49}};
    for (const auto &c : cases) {
        int32_t size = c[0];
        FontSystem::DEBUG_correctFontSize(size);
        EXPECT_EQ(size, c[1]) << c[0];
    }
}

} // namespace

namespace {

// DejaVu Sans as the data folder's "font_title.ttf", with a window for the
// glyph pages.
class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        ASSERT_TRUE(window.opened);
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dir.file("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
    }
    void TearDown() override {
        FontSystem::Release();
        KMiscTools::setDataPath(savedDataPath.c_str());
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
    guitest::CacheWindow window;
};

TEST_F(FontCacheTest, OneInstancePerFileAndSize) {
    KTrueText *small = FontSystem::GetFontWithSize("font_title.ttf", 20);
    ASSERT_NE(small, nullptr);
    EXPECT_GT(small->getLineHeight(), 0);
    EXPECT_EQ(FontSystem::GetFontWithSize("font_title.ttf", 20), small);
    KTrueText *large = FontSystem::GetFontWithSize("font_title.ttf", 24);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, small);
    EXPECT_GT(large->getLineHeight(), small->getLineHeight());
    EXPECT_EQ(FontSystem::GetFontWithSize("font_title.ttf", 20), small);

    // The instance after a release is a fresh one (its colour is the
    // default again).
    small->color[0] = 0.5f;
    FontSystem::Release();
    KTrueText *again = FontSystem::GetFontWithSize("font_title.ttf", 20);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->color[0], 1.0f);
    EXPECT_GT(again->getLineHeight(), 0);
}

TEST_F(FontCacheTest, AFileThatCannotBeOpenedStillGivesAnInstance) {
    // The font beside the data folder, reachable only by "..".
    std::filesystem::create_directories(dir.file("data"));
    KMiscTools::setDataPath(dir.file("data").c_str());
    for (const char *name : {"missing.ttf", "../font_title.ttf"}) {
        KTrueText *font = FontSystem::GetFontWithSize(name, 20);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_FALSE(font->fileOpen) << name;
        EXPECT_EQ(font->getLineHeight(), 0) << name;
        EXPECT_EQ(FontSystem::GetFontWithSize(name, 20), font) << name;
    }
}

} // namespace
