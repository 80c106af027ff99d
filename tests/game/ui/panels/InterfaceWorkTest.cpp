// The work panel (clothing bonus and its recommendation, the expert meter,
// the next job, refused and worked shifts, outfit changes), the work-or-shop
// choice's shop button and the university's research panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/sim/characters/Progress.h"
#include "game/sim/city/ResearchManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/panels/InterfaceResearch.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

const char *const kLayouts =
    R"(<data><interfaces>)"
    R"(<interface name="work"><container name="main">)"
    R"(<button name="BTN_WORK"/>)"
    R"(<text name="TXT_JOB" stringID="VALUE"/><text name="TXT_WAGES" stringID="VALUE"/>)"
    R"(<text name="TXT_WAGES_EFFECT" stringID="VALUE"/>)"
    R"(<sprite name="clothesBonusIcon" offsetX="40" offsetY="300"/>)"
    R"(<text name="TXT_CLOTHING_BONUS_LABEL" stringID="VALUE" offsetX="80" offsetY="300" width="90" height="20"/>)"
    R"(<text name="TXT_CLOTHING_BONUS" stringID="VALUE" offsetX="170" offsetY="300" width="60" height="20"/>)"
    R"(<text name="TXT_CLOTHING_BONUS_EFFECT" stringID="VALUE" offsetX="170" offsetY="300" width="60" height="20"/>)"
    R"(<text name="TXT_EXPERTPERCENT" stringID="VALUE"/><text name="TXT_EXPERT_STEPS_LEFT" stringID="VALUE"/>)"
    R"(<text name="TXT_NEXT_JOB"/><text name="TXT_ENERGY_NOTE" stringID="ENERGY_NOTE"/>)"
    R"(</container><container name="meters"><meter name="MTR_EXPERT"/></container></interface>)"
    R"(<interface name="workshopchoice"><container name="main">)"
    R"(<button name="BTN_CHOOSE_SHOP"><text name="TXT_CHOOSE_SHOP" stringID="VALUE"/></button>)"
    R"(</container></interface>)"
    R"(<interface name="research">)"
    R"(<container name="hasPHD"><text name="TXT_TESTS" stringID="VALUE"/><text name="TXT_COMPLETED" stringID="VALUE"/>)"
    R"(<meter name="MTR_PROGRESS"/><text name="TXT_KNOBEL" stringID="VALUE"/><button name="BTN_RESEARCH"/></container>)"
    R"(<container name="noPHD"><text name="TXT_NO" stringID="VALUE"/></container>)"
    R"(</interface></interfaces></data>)";

const char *const kStrings = R"(<strings><string name="VALUE">{0}</string>)"
                             R"(<string name="NONE">nobody</string>)"
                             R"(<string name="WORK_CLOTHING_BONUS">+{0}</string>)"
                             R"(<string name="WORK_CLOTHING_BONUS_RECOMMENDED_1">Wear {0}</string>)"
                             R"(<string name="WORK_CLOTHING_BONUS_RECOMMENDED_2">Wear {0} or {1}</string>)"
                             R"(<string name="WORK_EXPERT">Expert</string>)"
                             R"(<string name="TAB_SHOP">Shop</string>)"
                             R"(<string name="ENERGY_NOTE">costs {0}, left {1}</string>)"
                             R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";

std::string Building(const std::string &id, const std::string &name) {
    return "building\t" + id + "\t1\t" + name + "\t\t0\t0\t0\t0\t0\t0\t0\n";
}

// A job at the diner: pay, prerequisites, clothing types, clothing-bonus
// rate, thresholds.
std::string Job(const std::string &id, const std::string &name, int pay,
                const std::string &prerequisites = "", const std::string &types = "",
                const std::string &rate = "0", const std::string &thresholds = "100") {
    return "job\t" + id + "\t1\t" + name + "\t\t" + std::to_string(pay) + "\t0\t0\t0\t0\t0\t0\tbldg_diner\t" +
           prerequisites + "\t" + types + "\t" + rate + "\t" + thresholds + "\n";
}

std::string Shirt(const std::string &id, const std::string &building) {
    return "mshirt\t" + id + "\t1\t" + id + "\t\t0\t0\t0\t0\t0\t0\t0\t" + building + "\n";
}

// Later jobs list the cook in order: a differently cased id first, which
// must not count, then the chef and the head chef.
const std::string kTable =
    Building("bldg_diner", "Diner") + Building("bldg_tailor", "Tailor") + Building("bldg_suits", "Suits") +
    Building("bldg_shoes", "Shoes") + Shirt("MSHIRT_APRON", "bldg_tailor") + Shirt("MSHIRT_PLAIN", "") +
    Job("JOB_NONE", "Unemployed", 0) + Job("JOB_COOK", "Cook", 100, "", "bldg_tailor", "0.25") +
    Job("JOB_TWO", "Two", 100, "", "bldg_tailor|bldg_suits", "0.25") +
    Job("JOB_THREE", "Three", 100, "", "bldg_tailor|bldg_suits|bldg_shoes", "0.25") +
    Job("JOB_PLAIN", "Plain", 100) + Job("JOB_LONG", "Long", 100, "", "", "0", "1000") +
    Job("JOB_SOUS", "Sous", 110, "job_cook") + Job("JOB_CHEF", "Chef", 150, "BLDG_X&JOB_COOK") +
    Job("JOB_HEAD", "Head", 200, "JOB_COOK") +
    // 35 energy a shift; 131 experience, 14 shifts at intelligence 10.
    "job\tJOB_TIRING\t1\tTiring\t\t100\t0\t-35\t0\t0\t0\t0\tbldg_diner\t\t\t0\t131\n";

class InterfaceWorkTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        merge(kLayouts);
        ASSERT_TRUE(workStrings.LoadFromMemory(kStrings, std::char_traits<char>::length(kStrings), false,
                                               "strings.xml"));
        FontSystem::Init(&workStrings);
        View::viewParent = KUIElement::s_root;
        EventHandler::appendMemberCallback("EVENT_UPDATE_SELFHELP_INFO", this, &InterfaceWorkTest::Log);
    }
    void TearDown() override {
        delete panel;
        panel = nullptr;
        BasicAnimation::ReleaseAnimations();
        View::ClearViewStack();
        PendingGarbage::Flush();
        View::viewParent = nullptr;
        delete g_tutorial;
        g_tutorial = nullptr;
        delete g_researchManager;
        g_researchManager = nullptr;
        ShopTest::TearDown();
    }
    // The table, a rested player in the job wearing the shirt (if any) with
    // the progress current, and the work panel.
    void Hire(const std::string &job, const std::string &shirt = "", int32_t current = 0,
              float intelligence = 10.0f) {
        World(kTable, 0.0f);
        g_player->SetTrait("energymax", 500.0f);
        g_player->SetTrait("intelligence", intelligence);
        g_player->SetJob(g_database->GetDatum(job));
        g_player->jobs[job].current = current;
        if (!shirt.empty()) g_player->shirt = Item(shirt, RGB4());
        panel = new InterfaceWork(KUIElement::s_root, "bldg_diner");
    }
    KUIElement *main(const char *name) const { return panel->element("main", name); }
    std::string text(const char *name) const { return shown(main(name)); }
    std::string idOf(const char *name) const {
        auto *label = dynamic_cast<GuiText *>(main(name));
        return label ? label->GetStringID() : "";
    }
    void work() { EventHandler::TriggerEvents(new EEvent("EVENT_JOB_WORKED")); }
    // A few frames of the animations and the meter.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            BasicAnimation::UpdateAnimations();
            step(33.0);
        }
    }

    XMLData workStrings;
    InterfaceWork *panel = nullptr;
};

TEST_F(InterfaceWorkTest, FiguresAndGeometryAtConstruction) {
    Hire("JOB_COOK", "MSHIRT_APRON", 40);
    EXPECT_EQ(panel->bonusX, 170);
    EXPECT_EQ(panel->bonusWidth, 60);
    EXPECT_EQ(panel->bonusHeight, 20);
    EXPECT_EQ(panel->recommendWidth, 150);
    EXPECT_EQ(panel->recommendHeight, 32);
    EXPECT_EQ(text("TXT_JOB"), "Cook");
    EXPECT_EQ(text("TXT_WAGES"), "100");
    EXPECT_EQ(text("TXT_WAGES_EFFECT"), "100");
    EXPECT_EQ(main("TXT_WAGES_EFFECT")->alpha, 0.0f);
    EXPECT_EQ(main("TXT_CLOTHING_BONUS_EFFECT")->alpha, 0.0f);
    // ceil(100 x 0.25 x 1/3)
    EXPECT_EQ(text("TXT_CLOTHING_BONUS"), "+9");
    EXPECT_EQ(text("TXT_CLOTHING_BONUS_EFFECT"), "+9");
    EXPECT_TRUE(main("TXT_CLOTHING_BONUS_LABEL")->visible);
    EXPECT_TRUE(main("clothesBonusIcon")->visible);
    EXPECT_EQ(text("TXT_EXPERTPERCENT"), "40");
    EXPECT_EQ(text("TXT_EXPERT_STEPS_LEFT"), "6") << "ceil(100 / 10) shifts, 4 done";
    EXPECT_FLOAT_EQ(panel->expertMeter->GetValue(true), 0.4f);
    EXPECT_EQ(panel->expertMeter->GetValue(false), 0.0f) << "the meter glides to a partial progress";
}

TEST_F(InterfaceWorkTest, ClothingRecommendationByNumberOfTypes) {
    struct Case {
        const char *job;
        bool textsShown;
        bool resized;
        const char *stringId;
        const char *shownText;
    };
    const Case cases[] = {
        {"JOB_COOK", true, true, "WORK_CLOTHING_BONUS_RECOMMENDED_1", "Wear Tailor"},
        {"JOB_TWO", true, true, "WORK_CLOTHING_BONUS_RECOMMENDED_2", "Wear Tailor or Suits"},
        {"JOB_THREE", true, false, "VALUE", "{0}"},
        {"JOB_PLAIN", false, false, "VALUE", "{0}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.job);
        Hire(c.job, "MSHIRT_PLAIN");
        EXPECT_FALSE(main("TXT_CLOTHING_BONUS_LABEL")->visible);
        EXPECT_FALSE(main("clothesBonusIcon")->visible);
        for (const char *name : {"TXT_CLOTHING_BONUS", "TXT_CLOTHING_BONUS_EFFECT"}) {
            KUIElement *bonus = main(name);
            EXPECT_EQ(bonus->visible, c.textsShown) << name;
            EXPECT_EQ(idOf(name), c.stringId) << name;
            if (c.textsShown) {
                EXPECT_EQ(bonus->getX(), 40.0f) << "at the icon's place";
                EXPECT_EQ(bonus->getY(), 300.0f);
                EXPECT_EQ(text(name), c.shownText);
            }
            EXPECT_EQ(bonus->getWidth(), c.resized ? 150.0f : 60.0f) << name;
            EXPECT_EQ(bonus->getHeight(), c.resized ? 32.0f : 20.0f) << name;
        }
        delete panel;
        panel = nullptr;
    }
}

TEST_F(InterfaceWorkTest, AShiftWithoutTheRecommendedClothesFlashesOnlyTheWage) {
    Hire("JOB_COOK", "MSHIRT_PLAIN");
    work();
    EXPECT_EQ(g_player->GetMoney("onhand"), 100.0f);
    EXPECT_EQ(logged("EVENT_UPDATE_SELFHELP_INFO").size(), 1u);
    EXPECT_EQ(idOf("TXT_CLOTHING_BONUS"), "WORK_CLOTHING_BONUS_RECOMMENDED_1");
    EXPECT_EQ(main("TXT_CLOTHING_BONUS")->getWidth(), 150.0f);
    frames(3);
    EXPECT_GT(main("TXT_WAGES_EFFECT")->alpha, 0.0f);
    EXPECT_EQ(main("TXT_CLOTHING_BONUS_EFFECT")->alpha, 0.0f);
    frames(20);
    EXPECT_EQ(main("TXT_WAGES_EFFECT")->alpha, 0.0f) << "the flash ends invisible";
}

TEST_F(InterfaceWorkTest, AShiftWithABonusFlashesBothAndPaysIt) {
    Hire("JOB_COOK", "MSHIRT_APRON");
    work();
    EXPECT_EQ(g_player->GetMoney("onhand"), 109.0f);
    EXPECT_EQ(text("TXT_EXPERTPERCENT"), "10");
    frames(3);
    EXPECT_GT(main("TXT_WAGES_EFFECT")->alpha, 0.0f);
    EXPECT_GT(main("TXT_CLOTHING_BONUS_EFFECT")->alpha, 0.0f);
    EXPECT_LE(main("TXT_WAGES_EFFECT")->alpha, InterfaceWork::kFlashAlpha);
}

TEST_F(InterfaceWorkTest, ExpertMeterJumpsOnlyToACompleteProgressAtRest) {
    Hire("JOB_COOK", "", 100);
    EXPECT_EQ(panel->expertMeter->GetValue(false), 1.0f);
    EXPECT_EQ(idOf("TXT_EXPERTPERCENT"), "WORK_EXPERT");
    EXPECT_EQ(text("TXT_EXPERTPERCENT"), "Expert");
    delete panel;
    panel = nullptr;

    // 0.999 of the way truncates to 99.
    Hire("JOB_LONG", "", 999);
    EXPECT_EQ(text("TXT_EXPERTPERCENT"), "99");
    delete panel;
    panel = nullptr;

    // A shift that completes the progress: the meter glides up.
    Hire("JOB_COOK", "", 95);
    work();
    EXPECT_EQ(panel->expertMeter->GetValue(true), 1.0f);
    EXPECT_LT(panel->expertMeter->GetValue(false), 1.0f);
    EXPECT_EQ(idOf("TXT_EXPERTPERCENT"), "WORK_EXPERT");
}

// Where the threshold is no whole number of shifts the experience runs ahead
// of the shifts: 50 of 131 is 38 %, but 5 of the 14 shifts is 36 %. The meter
// and its percentage count the shifts, as the line under them does.
TEST_F(InterfaceWorkTest, ExpertShareCountsShiftsLikeTheShiftsLeftLine) {
    Hire("JOB_TIRING", "", 50);
    EXPECT_EQ(text("TXT_EXPERT_STEPS_LEFT"), "9");
    EXPECT_EQ(text("TXT_EXPERTPERCENT"), "36");
    EXPECT_FLOAT_EQ(panel->expertMeter->GetValue(true), 5.0f / 14.0f);
    // The last shift short of expert: 13 of 14 rounds to 93, and 130 of 131
    // experience never reads as 100 before the shift that completes it.
    g_player->jobs["JOB_TIRING"].current = 130;
    panel->Refresh(false);
    EXPECT_EQ(text("TXT_EXPERT_STEPS_LEFT"), "1");
    EXPECT_EQ(text("TXT_EXPERTPERCENT"), "93");
    work();
    EXPECT_EQ(idOf("TXT_EXPERTPERCENT"), "WORK_EXPERT");
    EXPECT_FLOAT_EQ(panel->expertMeter->GetValue(true), 1.0f);
    // An expert has no shifts left to count: no "0 shifts" beside "Expert".
    EXPECT_FALSE(main("TXT_EXPERT_STEPS_LEFT")->visible);
}

// A shift costs 35: with less left it is still worked, down to no energy,
// and the panel says so before the click; with none left the note goes
// (the click is refused with its own word).
TEST_F(InterfaceWorkTest, TheEnergyNoteWarnsOfAShiftThatEndsTheDay) {
    Hire("JOB_TIRING");
    g_player->SetTrait("energy", 100.0f);
    panel->Refresh(false);
    EXPECT_FALSE(main("TXT_ENERGY_NOTE")->visible) << "enough energy";
    g_player->SetTrait("energy", 62.0f);
    work();
    EXPECT_TRUE(main("TXT_ENERGY_NOTE")->visible);
    EXPECT_EQ(text("TXT_ENERGY_NOTE"), "costs 35, left 27");
    const float before = g_player->GetMoney("onhand");
    work();
    EXPECT_GT(g_player->GetMoney("onhand"), before) << "the short shift is worked and paid";
    EXPECT_EQ(g_player->GetTrait("energy"), 0.0f);
    EXPECT_FALSE(main("TXT_ENERGY_NOTE")->visible);
    // Energy that comes back while the panel is up (a meal) is followed.
    g_player->SetTrait("energy", 20.0f);
    EXPECT_TRUE(main("TXT_ENERGY_NOTE")->visible);
    EXPECT_EQ(text("TXT_ENERGY_NOTE"), "costs 35, left 20");
}

TEST_F(InterfaceWorkTest, NextJobIsTheFirstInTableOrderWithAnExactPrerequisite) {
    Hire("JOB_COOK");
    EXPECT_EQ(text("TXT_NEXT_JOB"), "Chef");
    delete panel;
    panel = nullptr;
    Hire("JOB_HEAD");
    EXPECT_EQ(text("TXT_NEXT_JOB"), "nobody");

    // A hiring refreshes the text.
    g_player->SetJob(g_database->GetDatum("JOB_COOK"));
    EventHandler::TriggerEvents(new EEvent("EVENT_JOB_HIRED"));
    EXPECT_EQ(text("TXT_NEXT_JOB"), "Chef");
}

TEST_F(InterfaceWorkTest, RefusedShiftsPayNothing) {
    // Out of energy.
    Hire("JOB_COOK", "MSHIRT_APRON");
    g_player->SetTrait("energy", 0.5f);
    work();
    EXPECT_EQ(logged("EVENT_SET_ONLY_NOTIFICATION"),
              std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f);
    EXPECT_TRUE(logged("EVENT_UPDATE_SELFHELP_INFO").empty());
    frames(3);
    EXPECT_EQ(main("TXT_WAGES_EFFECT")->alpha, 0.0f);
    delete panel;
    panel = nullptr;

    // Sick, twice, with tutorials on and off.
    for (bool tutorials : {true, false}) {
        SCOPED_TRACE(tutorials);
        log.clear();
        Hire("JOB_COOK");
        delete g_tutorial;
        g_tutorial = new Tutorial();
        g_tutorial->enabled = tutorials;
        auto *top = new View("ViewTest");
        View::PushView(top, false);
        g_player->sickness = 3;
        work();
        EXPECT_EQ(top->GetTutorialPopupID(), tutorials ? "SICK_NO_WORK" : "");
        EXPECT_TRUE(g_tutorial->isShown("SICK_NO_WORK"));
        top->tutorialPopupID.clear();
        work();
        EXPECT_EQ(top->GetTutorialPopupID(), "") << "the tip shows once";
        EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f);
        EXPECT_TRUE(logged("EVENT_UPDATE_SELFHELP_INFO").empty());
        delete panel;
        panel = nullptr;
        View::ClearViewStack();
        PendingGarbage::Flush();
    }
}

TEST_F(InterfaceWorkTest, AnOutfitChangeUpdatesWithoutAFlash) {
    Hire("JOB_COOK", "MSHIRT_PLAIN", 40);
    g_player->shirt = Item("MSHIRT_APRON", RGB4());
    EventHandler::TriggerEvents(new EEvent("EVENT_OUTFIT_CHANGED"));
    EXPECT_EQ(text("TXT_CLOTHING_BONUS"), "+9");
    EXPECT_TRUE(main("TXT_CLOTHING_BONUS_LABEL")->visible);
    EXPECT_EQ(main("TXT_CLOTHING_BONUS")->getX(), 170.0f);
    EXPECT_EQ(main("TXT_CLOTHING_BONUS")->getWidth(), 60.0f);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
    EXPECT_EQ(panel->expertMeter->GetValue(false), 0.0f);
}

TEST_F(InterfaceWorkTest, ChoiceNamesTheShopButton) {
    World("");
    auto *choice = new InterfaceWorkShopChoice(KUIElement::s_root, "bldg_diner");
    choice->SetShopButton("TAB_SHOP");
    auto *button = dynamic_cast<GuiButton *>(choice->element("main", "BTN_CHOOSE_SHOP"));
    ASSERT_NE(button, nullptr);
    auto *label = dynamic_cast<GuiText *>(button->GetElement("TXT_CHOOSE_SHOP"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetStringID(), "TAB_SHOP");
    EXPECT_EQ(shown(label), "Shop");
    EXPECT_EQ(choice->GetShopButtonLabel(), "TAB_SHOP");
    delete choice;
}

// The research panel over a research record with a threshold of 100.
class InterfaceResearchTest : public InterfaceWorkTest {
protected:
    void Open(bool qualified, int32_t current, float intelligence, int32_t days = 5) {
        const std::string prerequisite = qualified ? "" : "MSHIRT_APRON";
        World(kTable + "research\tRESEARCH_GENERIC\t1\tResearch\t\t0\t0\t0\t0\t0\t0\t0\t" + prerequisite +
                  "\t100\n",
              0.0f);
        g_player->research = Progress(100);
        g_player->research.current = current;
        g_player->SetTrait("intelligence", intelligence);
        delete g_researchManager;
        g_researchManager = new ResearchManager();
        g_researchManager->daysUntilNominations = days;
        research = new InterfaceResearch(KUIElement::s_root);
    }
    void TearDown() override {
        delete research;
        research = nullptr;
        InterfaceWorkTest::TearDown();
    }
    std::string value(const char *name) const { return shown(research->element("hasPHD", name)); }
    float target() const {
        return dynamic_cast<GuiMeter *>(research->element("hasPHD", "MTR_PROGRESS"))->GetValue(true);
    }

    InterfaceResearch *research = nullptr;
};

TEST_F(InterfaceResearchTest, TestsLeftMeterAndDays) {
    struct Case {
        int32_t current;
        float intelligence;
        int32_t days;
        const char *tests;
        float target;
        const char *knobel;
    };
    const Case cases[] = {
        {40, 25.0f, 5, "3", 0.4f, "5"},
        {120, 25.0f, 5, "0", 1.0f, "5"},
        {40, 25.0f, 0, "3", 0.4f, "20"},
        // An intelligence of 0 counts as 1.
        {40, 0.0f, 5, "60", 0.4f, "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.intelligence));
        Open(true, c.current, c.intelligence, c.days);
        EXPECT_TRUE(research->container("hasPHD")->visible);
        EXPECT_FALSE(research->container("noPHD")->visible);
        EXPECT_EQ(value("TXT_TESTS"), c.tests);
        EXPECT_FLOAT_EQ(target(), c.target);
        EXPECT_EQ(value("TXT_KNOBEL"), c.knobel);
        EXPECT_EQ(value("TXT_COMPLETED"), "0");
        delete research;
        research = nullptr;
    }
}

TEST_F(InterfaceResearchTest, TestsLeftWithoutAThresholdIsZero) {
    Progress none;
    none.current = 40;
    EXPECT_EQ(InterfaceResearch::TestsLeft(none, 25.0f), 0);
    EXPECT_EQ(InterfaceResearch::TestsLeft(Progress(100), -3.0f), 100);
}

TEST_F(InterfaceResearchTest, ResearchingCountsWinsAndRefusesWhenTired) {
    Open(true, 40, 25.0f);
    g_researchManager->winners.push_back({"PLAYER", "NEWS_RESEARCH_1", true});
    g_researchManager->winners.push_back({"PLAYER", "NEWS_RESEARCH_2", false});
    g_researchManager->winners.push_back({"NPC_1", "NEWS_RESEARCH_3", true});
    EventHandler::TriggerEvents(new EEvent("EVENT_RESEARCH"));
    EXPECT_EQ(g_player->research.current, 65);
    EXPECT_EQ(value("TXT_TESTS"), "2");
    EXPECT_FLOAT_EQ(target(), 0.65f);
    EXPECT_EQ(value("TXT_COMPLETED"), "1");

    g_player->SetTrait("energy", 0.5f);
    EventHandler::TriggerEvents(new EEvent("EVENT_RESEARCH"));
    EXPECT_EQ(g_player->research.current, 65);
    EXPECT_EQ(logged("EVENT_SET_ONLY_NOTIFICATION"),
              std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
}

TEST_F(InterfaceResearchTest, WithoutTheQualificationOnlyNoPhdShows) {
    Open(false, 40, 25.0f);
    EXPECT_FALSE(research->container("hasPHD")->visible);
    EXPECT_TRUE(research->container("noPHD")->visible);
    EventHandler::TriggerEvents(new EEvent("EVENT_RESEARCH"));
    EXPECT_EQ(g_player->research.current, 40) << "no research listener without the qualification";

    // Qualifying later shows the research after a completed course.
    g_player->AddItemCopy("MSHIRT_APRON", true, RGB4());
    EventHandler::TriggerEvents(new EEvent("EVENT_COURSE_COMPLETED"));
    EXPECT_TRUE(research->container("hasPHD")->visible);
    EXPECT_FALSE(research->container("noPHD")->visible);
}

} // namespace
