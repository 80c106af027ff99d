#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/sim/characters/Progress.h"
#include "game/framework/XMLData.h"

namespace {

Progress withThresholds(std::vector<int32_t> thresholds, int32_t current = 0) {
    Progress progress;
    progress.thresholds = std::move(thresholds);
    progress.current = current;
    return progress;
}

TEST(ProgressTest, DefaultsAndOneThreshold) {
    Progress progress(10000);
    EXPECT_EQ(progress.current, 0);
    EXPECT_EQ(progress.level, 0);
    EXPECT_EQ(progress.turns, 0);
    EXPECT_TRUE(progress.enableTurnCount);
    EXPECT_EQ(progress.thresholds, std::vector<int32_t>{10000});
    EXPECT_TRUE(Progress().thresholds.empty());
}

TEST(ProgressTest, AddRaisesLevelPastEveryThresholdAndNeverLowersIt) {
    Progress progress = withThresholds({10, 20});
    progress.Add(25);
    EXPECT_EQ(progress.current, 25);
    EXPECT_EQ(progress.level, 2);
    EXPECT_EQ(progress.turns, 1);

    progress.Add(-40);
    EXPECT_EQ(progress.current, 0);
    EXPECT_EQ(progress.level, 2);
    EXPECT_EQ(progress.turns, 2);
}

TEST(ProgressTest, AddReachesAThresholdExactlyAndStepsOneLevelAtATime) {
    Progress progress = withThresholds({10, 20, 30});
    progress.Add(10);
    EXPECT_EQ(progress.level, 1);
    progress.Add(9);
    EXPECT_EQ(progress.level, 1);
    progress.Add(1);
    EXPECT_EQ(progress.level, 2);
}

TEST(ProgressTest, TurnsAreCountedOnlyWhenEnabled) {
    Progress progress(8);
    progress.enableTurnCount = false;
    progress.Add(3);
    progress.Add(3);
    EXPECT_EQ(progress.turns, 0);
    EXPECT_EQ(progress.current, 6);
}

TEST(ProgressTest, AddSaturatesInsteadOfOverflowing) {
    Progress progress = withThresholds({100}, std::numeric_limits<int32_t>::max() - 5);
    progress.Add(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(progress.current, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(progress.level, 1);
}

TEST(ProgressTest, NegativeLevelFromAFileReadsNoThreshold) {
    Progress progress = withThresholds({10});
    progress.level = -3;
    progress.Add(50);
    EXPECT_EQ(progress.level, -3);
    EXPECT_EQ(progress.current, 50);
}

TEST(ProgressTest, FractionAndCompletenessCountTheFirstThresholdOnly) {
    struct Case {
        std::vector<int32_t> thresholds;
        int32_t current;
        float fraction;
        bool complete;
    };
    const Case cases[] = {
        {{8}, 6, 0.75f, false},  {{8}, 7, 0.875f, false}, {{8}, 8, 1.0f, true},
        {{8}, 9, 1.0f, true},    {{8, 4}, 6, 0.75f, false}, {{}, 50, 0.0f, false},
        {{0}, 5, 0.0f, false},   {{-4}, 5, 0.0f, false},  {{0, 10}, 20, 0.0f, false},
        {{8}, 0, 0.0f, false},
    };
    for (const Case &c : cases) {
        Progress progress = withThresholds(c.thresholds, c.current);
        SCOPED_TRACE(::testing::Message() << "current " << c.current << ", "
                                          << c.thresholds.size() << " thresholds");
        EXPECT_FLOAT_EQ(progress.GetFraction(), c.fraction);
        EXPECT_EQ(progress.IsComplete(), c.complete);
    }
}

TEST(ProgressTest, CountersRoundTripThroughXMLAndThresholdsStay) {
    Progress progress = withThresholds({10, 20});
    progress.Add(25);
    progress.enableTurnCount = false;

    XMLData node;
    node.SetName("job");
    node.SetProperty("id", "JOB_CLERK");
    progress.WriteXML(&node);
    std::string text = node.Write(0);
    EXPECT_EQ(text, "<job current=\"25\" enableTurnCount=\"FALSE\" id=\"JOB_CLERK\" level=\"2\" turns=\"1\"/>\n");

    XMLData parsed;
    ASSERT_TRUE(parsed.LoadFromMemory(text.data(), text.size(), false, "memory"));
    Progress read(99);
    read.InitWithXML(&parsed);
    EXPECT_EQ(read.current, 25);
    EXPECT_EQ(read.level, 2);
    EXPECT_EQ(read.turns, 1);
    EXPECT_FALSE(read.enableTurnCount);
    EXPECT_EQ(read.thresholds, std::vector<int32_t>{99});
}

TEST(ProgressTest, MissingPropertiesReadAsZeroAndFalse) {
    XMLData node;
    node.SetProperty("current", "");
    Progress progress = withThresholds({5}, 4);
    progress.level = 1;
    progress.turns = 3;
    progress.InitWithXML(&node);
    EXPECT_EQ(progress.current, 0);
    EXPECT_EQ(progress.level, 0);
    EXPECT_EQ(progress.turns, 0);
    EXPECT_FALSE(progress.enableTurnCount);

    Progress untouched = withThresholds({5}, 4);
    untouched.InitWithXML(nullptr);
    EXPECT_EQ(untouched.current, 4);
    EXPECT_TRUE(untouched.enableTurnCount);
}

} // namespace
