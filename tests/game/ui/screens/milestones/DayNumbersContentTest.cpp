// The day's number on the night, the morning and the statistics screens, on
// the shipped layouts and strings: the first day is Day 1, the game's last
// night ends Day 100 and no Day 101 begins; only the card that opens a day
// greets the morning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/StringTable.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/milestones/ViewMorning.h"
#include "game/ui/screens/milestones/ViewSleep.h"
#include "game/ui/screens/milestones/ViewStats.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/game/ui/screens/city/ContentFixture.h"

namespace {

class DayNumbersContentTest : public contenttest::StagedContentOn<paneltest::PanelTest> {
protected:
    void SetUp() override {
        StagedContentOn::SetUp();
        ASSERT_NO_FATAL_FAILURE(MergeStaged({"views"}));
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        View::viewParent = KUIElement::s_root;
        View::PushView(new View("ViewBelow"), false);
        savedDay = g_currentDay;
        g_player = new Player();
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        View::viewParent = nullptr;
        delete g_player;
        g_player = nullptr;
        g_currentDay = savedDay;
        StagedContentOn::TearDown();
    }

    // The text of the screen's element, the screen pushed for it and gone
    // after.
    static std::string Shown(View *screen, const char *name) {
        View::PushView(screen, false);
        auto found = screen->namedElements.find(name);
        auto *text = found == screen->namedElements.end() ? nullptr : dynamic_cast<GuiText *>(found->second);
        const std::string shown = text && text->getText() ? text->getText() : "";
        View::PopView(screen);
        PendingGarbage::Flush();
        return shown;
    }

    int32_t savedDay = 0;
};

TEST_P(DayNumbersContentTest, TheScreensCountTheDaysFromOneToAHundred) {
    struct Case {
        int32_t dayIndex;
        const char *night;
        const char *nextMorning;
        const char *today;
    };
    const Case cases[] = {
        {0, "Day 1 is over. Your night:", "Day 2 begins.", "Day 1, score 0"},
        {98, "Day 99 is over. Your night:", "Day 100 begins.", "Day 99, score 0"},
        {99, "Day 100 is over. Your night:", "Your hundred days in the city are over.", "Day 100, score 0"},
    };
    for (const Case &test : cases) {
        g_currentDay = test.dayIndex;
        EXPECT_EQ(Shown(new ViewSleep(), "TXT_BODY"), test.night) << test.dayIndex;
        EXPECT_EQ(Shown(new ViewMorning(true), "TXT_BODY"), test.nextMorning) << test.dayIndex;
        // The menu bar's progress card, in the course of a day, greets no
        // morning and begins no day.
        EXPECT_EQ(Shown(new ViewMorning(false), "TXT_BODY"), "Day " + std::to_string(test.dayIndex + 1))
            << "the day's progress " << test.dayIndex;
        EXPECT_EQ(Shown(new ViewMorning(false), "TXT_TITLE"), "Challenge progress") << test.dayIndex;
        EXPECT_EQ(Shown(new ViewMorning(true), "TXT_TITLE"), "Good morning") << test.dayIndex;
        EXPECT_EQ(Shown(new ViewStats(g_player, nullptr), "TXT_DAY"), test.today) << test.dayIndex;
    }
    // The game ended: its statistics still show its last day.
    g_currentDay = kGameDays;
    EXPECT_EQ(Shown(new ViewStats(g_player, nullptr), "TXT_DAY"), "Day 100, score 0");
}

// A day the energy ran out on the way somewhere: the night says where the
// player was going, whole, above the first line of the tally, for every
// building's name (and the university's after the prize gives it the
// winner's name); the name stands on its own in the words, so that none
// needs an article ("to Bank" read wrong).
TEST_P(DayNumbersContentTest, ANightAfterTheEnergyRanOutOnTheWaySaysWhereItWasGoing) {
    KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
    Database records;
    records.Load();
    std::vector<std::string> names;
    for (Datum *record : records.recordsByType[DATUM_TYPE_BUILDING]) names.push_back(record->GetName());
    ASSERT_GT(names.size(), 20u);
    names.push_back(FontSystem::GetString("UNIVERSITY_NAME_CHANGE", {"Maximiliana Oakenshield"}));
    XMLData *views = data.GetChild("views");
    XMLData *layout = views ? views->GetChildWithProperty("view", "name", "SLEEP") : nullptr;
    XMLData *firstLine = layout ? layout->GetChildWithProperty("sleep_info", "name", "INFO_PET") : nullptr;
    ASSERT_NE(firstLine, nullptr);
    g_currentDay = 98;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        g_player->energyRanOutOnTheWayTo = name;
        auto *night = new ViewSleep();
        View::PushView(night, false);
        auto *body = dynamic_cast<GuiText *>(night->namedElements["TXT_BODY"]);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(std::string(body->getText()),
                  "Day 99 is over: your energy ran out on the way to your destination (" + name + "). Your night:");
        EXPECT_LE(body->getTextHeight(), body->getHeight()) << "the words run past their box";
        EXPECT_LE(body->getY() + body->getHeight(), std::stof(firstLine->GetProperty("offsetY")))
            << "the words reach the tally";
        View::PopView(night);
        PendingGarbage::Flush();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DayNumbersContentTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? "Wide" : "Narrow";
                         });

} // namespace
