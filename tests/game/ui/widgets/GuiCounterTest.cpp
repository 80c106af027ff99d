// GuiCounter: the value rules, the rolling position and the digit windows.
#include "game/ui/widgets/GuiCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

class GuiCounterTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        writeImage("images/digits.png", 10, 26 * 12);
    }
    GuiCounter *Make(const std::string &attributes = "") {
        XMLData node;
        return new GuiCounter(nullptr,
                              parse(node, "<counter " + attributes +
                                              R"(><sprite name="digits"><file>images/digits.png</file>)"
                                              R"(</sprite></counter>)"));
    }
    // Runs updates until the counter rests.
    static void Settle(GuiCounter *counter) {
        for (int32_t i = 0; i < 10000 && counter->GetPosition() != counter->GetValue(true) * 26; ++i)
            counter->update();
    }
    static std::vector<int32_t> SourceYs(const GuiCounter *counter) {
        std::vector<int32_t> out;
        for (const GuiSprite *digit : counter->GetDigitSprites())
            out.push_back(digit->GetSourceY());
        return out;
    }
};

TEST_F(GuiCounterTest, ValuesAreTruncatedAndClampedToTheDigits) {
    GuiCounter *counter = Make();
    counter->SetValue(12345678.0f, true);
    EXPECT_EQ(counter->GetValue(true), 9999999);
    counter->SetValue(3.0f, true);
    counter->SetValue(-5.0f, false);
    EXPECT_EQ(counter->GetValue(true), 0);
    counter->SetValue(2.9f, true);
    EXPECT_EQ(counter->GetValue(true), 2);
    counter->SetValue(0.0f, false);
    counter->SetValue(2.0f, true);
    EXPECT_EQ(counter->GetValue(true), 2);
    counter->SetValue(4.0f, false);
    EXPECT_EQ(counter->GetValue(true), 6);

    GuiCounter *small = Make(R"(numDigits="2")");
    small->SetValue(150.0f, true);
    EXPECT_EQ(small->GetValue(true), 99);
}

TEST_F(GuiCounterTest, XmlReadsItsSizesAndKeepsPositiveDefaults) {
    GuiCounter *counter = Make(R"(numDigits="3" digitW="12" changeRate="0" digitH="-4" offsetX="5")");
    EXPECT_EQ(counter->GetDigitSprites().size(), 3u);
    EXPECT_FLOAT_EQ(counter->getWidth(), 36.0f);
    EXPECT_FLOAT_EQ(counter->getHeight(), 26.0f);
    EXPECT_FLOAT_EQ(counter->getX(), 5.0f);
    EXPECT_FLOAT_EQ(counter->GetDigitSprites()[2]->getX(), 24.0f);
    counter->SetValue(1.0f, true);
    counter->update(); // a rate of 10: a tenth of 27 pixels, from -1
    EXPECT_EQ(counter->GetPosition(), 1);
}

TEST_F(GuiCounterTest, ThePositionEasesOutAndSnaps) {
    GuiCounter *counter = Make();
    counter->update();
    EXPECT_EQ(counter->GetPosition(), 0);
    counter->SetValue(1.0f, true);
    std::vector<int64_t> seen;
    for (int32_t i = 0; i < 30 && counter->GetPosition() != 26; ++i) {
        counter->update();
        seen.push_back(counter->GetPosition());
    }
    std::vector<int64_t> expected = {2, 4, 6, 8};
    for (int64_t p = 9; p <= 26; ++p)
        expected.push_back(p);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(counter->GetValue(false), 1);
}

// A roll shows its number within its time of frames, however far it goes,
// however slowly frames come, and with a minimum speed of 0 from the data
// (which left the last pixels unrolled).
TEST_F(GuiCounterTest, ARollEndsOnItsNumberWithinItsTime) {
    const struct {
        double frameMs;
        const char *attributes;
        int32_t from, to;
    } cases[] = {{1000.0 / 60.0, "", 0, 9999999},
                 {1000.0 / 60.0, "", 300, 1250},
                 {100.0, "", 1250, 310},
                 {250.0, "", 0, 845},
                 {1000.0 / 60.0, R"(minSpeed="0")", 12, 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms, " + std::to_string(c.from) + " to " + std::to_string(c.to));
        setFrameTime(c.frameMs);
        GuiCounter *counter = Make(c.attributes);
        counter->SetValue(static_cast<float>(c.from), true);
        Settle(counter);
        ASSERT_EQ(counter->GetValue(false), c.from);
        counter->SetValue(static_cast<float>(c.to), true);
        double ms = 0.0;
        while (counter->GetPosition() != static_cast<int64_t>(c.to) * 26 && ms < 10.0 * GuiCounter::kMostRollMs) {
            counter->update();
            ms += c.frameMs;
        }
        EXPECT_LE(ms, GuiCounter::kMostRollMs + c.frameMs);
        EXPECT_EQ(counter->GetValue(false), c.to);
    }
}

TEST_F(GuiCounterTest, DigitsShowTheirCells) {
    GuiCounter *counter = Make();
    counter->update();
    EXPECT_EQ(SourceYs(counter), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 260}));
    counter->SetValue(123.0f, true);
    Settle(counter);
    EXPECT_EQ(counter->GetPosition(), 3198);
    EXPECT_EQ(SourceYs(counter), (std::vector<int32_t>{0, 0, 0, 0, 26, 52, 78}));
}

TEST_F(GuiCounterTest, TheTensRollWithTheUnitsFromNineToTen) {
    GuiCounter *counter = Make();
    counter->SetValue(9.0f, true);
    Settle(counter);
    EXPECT_EQ(SourceYs(counter)[5], 0);
    counter->SetValue(10.0f, true);
    counter->update(); // 234 -> 236: the units two pixels past 9
    EXPECT_EQ(counter->GetPosition(), 236);
    EXPECT_EQ(SourceYs(counter)[6], 236);
    EXPECT_EQ(SourceYs(counter)[5], 2); // the tens moving with them
    Settle(counter);
    EXPECT_EQ(SourceYs(counter)[5], 26);
    EXPECT_EQ(SourceYs(counter)[6], 260);
}

// Which digits show, left to right ('#' shown, '.' hidden).
std::string ShownDigits(const GuiCounter *counter) {
    std::string out;
    for (const GuiSprite *digit : counter->GetDigitSprites())
        out += digit->visible ? '#' : '.';
    return out;
}

// No leading zeros: 0 is one digit, 123 three; the tens appear as the units
// start rolling from 9 to 10 and go again when the number falls back.
TEST_F(GuiCounterTest, LeadingZerosAreHidden) {
    GuiCounter *counter = Make();
    counter->update();
    EXPECT_EQ(ShownDigits(counter), "......#");
    counter->SetValue(123.0f, true);
    Settle(counter);
    EXPECT_EQ(ShownDigits(counter), "....###");
    counter->SetValue(9.0f, true);
    Settle(counter);
    EXPECT_EQ(ShownDigits(counter), "......#");
    counter->SetValue(10.0f, true);
    counter->update();
    EXPECT_EQ(ShownDigits(counter), ".....##");
    counter->SetValue(9999999.0f, true);
    Settle(counter);
    EXPECT_EQ(ShownDigits(counter), "#######");
}

TEST_F(GuiCounterTest, ACounterWithoutDigitsNeitherMovesNorDivides) {
    auto *counter = new GuiCounter(nullptr, nullptr);
    counter->SetValue(5.0f, true);
    counter->update();
    EXPECT_EQ(counter->GetValue(false), 0);
    counter->SetDigits(2, "images/digits.png", 10, 0);
    counter->update();
    EXPECT_EQ(counter->GetValue(false), 0);
    counter->SetDigits(2, "images/digits.png", 10, 26);
    EXPECT_EQ(counter->GetDigitSprites().size(), 2u);
    EXPECT_STREQ(counter->GetDigitSprites()[0]->getName(), "Counter Digit");
    EXPECT_FLOAT_EQ(counter->getWidth(), 20.0f);
    counter->update();
    EXPECT_EQ(counter->GetPosition(), 0);
}

} // namespace
