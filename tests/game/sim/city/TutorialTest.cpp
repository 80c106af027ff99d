#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/Profile.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

const std::string kAlertBar = "x\tALERT_BAR\t10\t20\t30\t40\t300\t200\tTIP_ALERT_BAR\t0\t1\t0\t2";
const std::string kCircle = "c\tCIRCLE_MAP\tarrow.png\t1\t2\t3\t4\t1.5\t-2.5\t90";

std::vector<std::string> ShownIDs(const Tutorial &tutorial) {
    std::vector<std::string> ids;
    for (const auto &[id, tip] : tutorial.tips)
        if (tip.shown) ids.push_back(id);
    return ids;
}

class TutorialTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    }
    void TearDown() override {
        KMiscTools::resetLog();
        CityFixture::TearDown();
    }
    void WriteTables(const std::string &tips, const std::string &circles = "") {
        ASSERT_TRUE(testsupport::writeFile(dir.file("tutorial.txt"), tips));
        ASSERT_TRUE(testsupport::writeFile(dir.file("tutorialCircles.txt"), circles));
    }
    bool Logged(const std::string &line) const {
        return testsupport::readFile(dir.file("log.txt")).find(line) != std::string::npos;
    }
};

TEST_F(TutorialTest, TipLineGivesEveryField) {
    WriteTables(kAlertBar + "\n", kCircle + "\n");
    Tutorial tutorial;
    ASSERT_EQ(tutorial.tips.count("ALERT_BAR"), 1u);
    TutorialTip tip = tutorial.getTip("ALERT_BAR");
    EXPECT_EQ(tip.text, "TIP_ALERT_BAR");
    EXPECT_EQ(
        std::vector<int32_t>({tip.wideX, tip.wideY, tip.x, tip.y, tip.width, tip.height, tip.guidePose}),
        std::vector<int32_t>({10, 20, 30, 40, 300, 200, 2}));
    EXPECT_FALSE(tip.always);
    EXPECT_TRUE(tip.repeatable);
    EXPECT_FALSE(tip.mapOnly);
    EXPECT_FALSE(tip.shown);

    TutorialCircle circle = tutorial.getCircle("CIRCLE_MAP");
    EXPECT_EQ(circle.image, "arrow.png");
    EXPECT_EQ(std::vector<int32_t>({circle.wideX, circle.wideY, circle.x, circle.y}),
              std::vector<int32_t>({1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(circle.scale, 1.5f);
    EXPECT_FLOAT_EQ(circle.spare, -2.5f);
    EXPECT_FLOAT_EQ(circle.rotation, 90.0f);

    EXPECT_EQ(tutorial.getCircle("NONE").id, "NONE");
    EXPECT_FALSE(tutorial.isShown("NEW_TIP"));
    EXPECT_EQ(tutorial.tips.count("NEW_TIP"), 1u) << "the lookup enters it";
}

TEST_F(TutorialTest, LinesThatMakeNoTip) {
    struct Case {
        const char *name;
        std::string table;
        size_t tips;
    };
    const Case cases[] = {
        {"last line without a break", "x\tA\t1\t1\t1\t1\t1\t1\tK\n" + kAlertBar, 1},
        {"-1 as widescreen x", "x\tALERT_BAR\t-1\t20\t30\t40\t300\t200\tK\n", 0},
        {"empty widescreen y", "x\tALERT_BAR\t10\t\t30\t40\t300\t200\tK\n", 0},
        {"# in the key", "x\tALERT_BAR\t10\t20\t30\t40\t300\t200\tTIP_#ALERT\n", 0},
        {"no text key", "x\tALERT_BAR\t10\t20\n", 0},
        {"CRLF", kAlertBar + "\r\n" + "x\tB\t1\t1\t1\t1\t1\t1\tK\r\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteTables(c.table);
        Tutorial tutorial;
        EXPECT_EQ(tutorial.tips.size(), c.tips);
    }
}

TEST_F(TutorialTest, RepeatedIdReplacesAndEmptyFieldsKeepDefaults) {
    WriteTables(kAlertBar + "\n" + "x\tALERT_BAR\t5\t6\t\t\t\t\tOTHER\n");
    Tutorial tutorial;
    TutorialTip tip = tutorial.getTip("ALERT_BAR");
    EXPECT_EQ(tip.text, "OTHER");
    EXPECT_EQ(tip.wideX, 5);
    EXPECT_EQ(tip.x, -1);
    EXPECT_EQ(tip.guidePose, -1);
    EXPECT_FALSE(tip.repeatable);
}

TEST_F(TutorialTest, MissingTableStopsLoading) {
    // A saved game that would switch the tutorial off, if it were read.
    ProfileManager::Init(state + "/v43_");
    Profile *profile = ProfileManager::GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    XMLData savedGame;
    savedGame.SetName("GAME");
    XMLData *saved = savedGame.AddChild("tutorial");
    saved->SetPropertyString("enabled", "FALSE");
    saved->AddChild("shownTutorial")->SetPropertyString("id", "A");
    savedGame.Save(profile->GetSubFilePath("GAME").c_str(), true);

    ASSERT_TRUE(testsupport::writeFile(dir.file("tutorialCircles.txt"), kCircle + "\n"));
    {
        Tutorial tutorial;
        EXPECT_TRUE(Logged("Tutorial()  Cannot load file 'tutorial.txt'"));
        EXPECT_TRUE(tutorial.circles.empty());
        EXPECT_TRUE(tutorial.tips.empty());
        EXPECT_TRUE(tutorial.enabled);
    }

    // With both tables the same saved game is read.
    WriteTables(kAlertBar + "\n", kCircle + "\n");
    Tutorial tutorial;
    EXPECT_FALSE(tutorial.enabled);
    EXPECT_EQ(ShownIDs(tutorial), std::vector<std::string>{"A"});
    EXPECT_EQ(tutorial.circles.size(), 1u);
}

TEST_F(TutorialTest, ProgressRoundTrip) {
    WriteTables(kAlertBar + "\n");
    BuildCity();
    Tutorial &tutorial = *g_tutorial;
    tutorial.setShown("ALERT_BAR", true, true);
    std::unique_ptr<XMLData> root(ParseXML(
        R"(<GAME><tutorial enabled="FALSE"><other id="Z"/><shownTutorial id="B"/><anything id="A"/></tutorial></GAME>)"));
    tutorial.loadProgress(root.get());
    EXPECT_FALSE(tutorial.enabled);
    EXPECT_EQ(ShownIDs(tutorial), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(Tutorial::isAlertBarTipPending()) << "disabled";

    XMLData out;
    tutorial.save(&out);
    ASSERT_NE(out.GetChild("tutorial"), nullptr);
    EXPECT_EQ(out.GetChild("tutorial")->Write(0),
              "<tutorial enabled=\"FALSE\">\n   <shownTutorial id=\"A\"/>\n   "
              "<shownTutorial id=\"B\"/>\n</tutorial>\n");

    // A progress element without "enabled" keeps the flag.
    std::unique_ptr<XMLData> plain(ParseXML(R"(<GAME><tutorial/></GAME>)"));
    tutorial.enabled = true;
    tutorial.loadProgress(plain.get());
    EXPECT_TRUE(tutorial.enabled);
    EXPECT_TRUE(ShownIDs(tutorial).empty());
    EXPECT_TRUE(Tutorial::isAlertBarTipPending());
    tutorial.setShown("ALERT_BAR", true, false);
    EXPECT_FALSE(Tutorial::isAlertBarTipPending());

    delete g_tutorial;
    g_tutorial = nullptr;
    EXPECT_FALSE(Tutorial::isAlertBarTipPending());
    EXPECT_FALSE(Tutorial::isEnabled());
}

TEST_F(TutorialTest, UnlockStepsRaiseTheLevel) {
    const std::string town = kJobNone + Record("building", "BLDG_A", {}, "-4") +
                             Record("building", "BLDG_B", {}, "-2") + Record("building", "BLDG_C", {}, "0") +
                             Record("building", "BLDG_D", {}, "1");
    BuildCity(nullptr, town);
    EventLog log{"EVENT_START_UNLOCK_ANIMATION"};
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_a"));
    EXPECT_TRUE(g_buildingManager->isLocked("bldg_b"));

    g_tutorial->setShown("GET_JOB_1", false, true);
    EXPECT_EQ(g_player->negativeUnlockLevel, -2);
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_b"));
    EXPECT_TRUE(g_buildingManager->isLocked("bldg_c"));
    EXPECT_EQ(log.Count("EVENT_START_UNLOCK_ANIMATION"), 0u) << "quiet";
    EXPECT_FALSE(g_tutorial->isShown("GET_JOB_1"));

    g_tutorial->setShown("GET_JOB_1", true, false);
    EXPECT_EQ(log.Count("EVENT_START_UNLOCK_ANIMATION"), 1u);

    g_tutorial->setShown("CHALLENGE_COMPLETE_4", true, false);
    EXPECT_EQ(g_player->negativeUnlockLevel, 0);
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_c"));
    EXPECT_TRUE(g_buildingManager->isLocked("bldg_d"));
    EXPECT_EQ(log.Count("EVENT_START_UNLOCK_ANIMATION"), 2u);

    // Without a city only the flag changes.
    DestroyCityWorld();
    g_tutorial->setShown("GET_JOB_1", true, false);
    EXPECT_TRUE(g_tutorial->isShown("GET_JOB_1"));
    EXPECT_EQ(log.Count("EVENT_START_UNLOCK_ANIMATION"), 2u);
}

} // namespace
