#include <gtest/gtest.h>

#include <limits>

#include "game/framework/UtilsFormat.h"

namespace {

class UtilsFormatTest : public ::testing::Test {
protected:
    void SetUp() override { UtilsFormat::ResetStringSource(); }
    void TearDown() override { UtilsFormat::ResetStringSource(); }

    void UseSeparator(std::string text) {
        UtilsFormat::SetStringSource([text](const char *id) {
            return std::string(id) == "FORMATTING_DELIMINATOR" ? text : std::string("?");
        });
    }
};

TEST_F(UtilsFormatTest, GroupsWithTheLocalisedSeparator) {
    struct Case {
        const char *separator;
        int32_t value;
        const char *expected;
    };
    const Case cases[] = {
        {".", 1234567, "1.234.567"},
        {",", -1234567, "-1,234,567"},
        {",", 999, "999"},
        {",", 0, "0"},
        {" thin", 1000, "1 000"}, // first byte only
        {",", std::numeric_limits<int32_t>::min(), "-2,147,483,648"},
    };
    for (const Case &c : cases) {
        UseSeparator(c.separator);
        EXPECT_EQ(FormatWithThousandsSeparator(c.value), c.expected) << c.value;
    }
}

TEST_F(UtilsFormatTest, FloatsHaveSixDecimalsAndAFullStop) {
    UseSeparator(",");
    EXPECT_EQ(FormatWithThousandsSeparatorFloat(1234.5f), "1,234.500000");
    EXPECT_EQ(FormatWithThousandsSeparatorFloat(-0.25f), "-0.250000");
    UseSeparator(".");
    EXPECT_EQ(FormatWithThousandsSeparatorFloat(1234567.0f), "1.234.567.000000");
}

TEST_F(UtilsFormatTest, EmptyOrMissingSeparatorLeavesDigitsUngrouped) {
    EXPECT_EQ(FormatWithThousandsSeparator(1234567), "1234567");
    UseSeparator("");
    std::string text = FormatWithThousandsSeparator(1234567);
    EXPECT_EQ(text, "1234567");
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(FormatWithThousandsSeparatorFloat(1234.5f), "1234.500000");
}

TEST_F(UtilsFormatTest, FacetAnswersFromTheSource) {
    UseSeparator("'");
    UtilsFormat facet(1);
    EXPECT_EQ(facet.thousands_sep(), '\'');
    EXPECT_EQ(facet.grouping(), "\3");
    EXPECT_EQ(facet.decimal_point(), '.');
    UseSeparator("");
    EXPECT_EQ(facet.thousands_sep(), '\0');
}

} // namespace
