// Named timers: stopping removes the timer; the report stops every open one.
#include "game/ui/widgets/Timers.h"

#include <gtest/gtest.h>

TEST(TimersTest, StoppingRemovesOnlyThatTimerAndTheReportEmptiesTheTable) {
    auto &table = TimerTable();
    table.clear();
    ReportOpenTimers();
    EXPECT_TRUE(table.empty());
    table["load"] = 10;
    table["save"] = 20;
    StopTimer("absent");
    EXPECT_EQ(table.size(), 2u);
    StopTimer("load");
    EXPECT_EQ(table.count("load"), 0u);
    EXPECT_EQ(table.count("save"), 1u);
    table["draw"] = 30;
    ReportOpenTimers();
    EXPECT_TRUE(table.empty());
}
