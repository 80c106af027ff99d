#include <gtest/gtest.h>

#include <string>

#include "game/framework/XMLData.h"
#include "game/gui/FontSystem.h"

namespace {

class FontSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string text = "<data><strings>"
                                 "<string name=\"BREAK\">a\\nb {0}</string>"
                                 "<string name=\"ONLY\">{0}</string>"
                                 "<string name=\"TWO\">{1} and {0}</string>"
                                 "<string name=\"TWO\">second</string>"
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
