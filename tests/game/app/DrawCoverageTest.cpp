// The list of what the walks reach: every panel of the data, and every text
// of a screen, panel, popup or tooltip whose string carries a value slot,
// drawn with its values in by at least one walk. Each walk leaves what its
// draw check saw in the build folder's "e2e/coverage"; ctest clears that
// folder before the walks and runs this after them (a fixture of theirs),
// and it names what none of them drew. A run that left walks out (a
// filtered run, or the sanitizer build's, which plays one layout) judges
// nothing and says so, and so do lists older than this program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/SmokeWalk.h"

namespace {

// What no walk can draw headless, each with its reason. A line here that a
// walk reaches fails the check: take it out.
const std::map<std::string, const char *> &Unreachable() {
    static const std::map<std::string, const char *> list = {
        {"text\tpetTypes\tbtn_costRange\tPET_COST_RANGE",
         "every pet kind of the shipped data has one price, which its card shows alone; a range needs a kind of "
         "several prices"},
        {"text\tclothes\tTXT_HAPPY\tSTORE_HAPPY_BONUS",
         "the clothing store adds no happiness in the shipped data, and a card hides a bonus of +0"},
        // The score's alerts are posted as the game completes, under the
        // outro, which closes to the main menu; the game was saved before
        // them, so neither the map nor its alert bar ever shows them.
        {"text\tALERT_HIGHSCORE\tTXT_MESSAGE\tALERT_HIGHSCORE_BODY",
         "the high-score alert is posted as the game ends, under the outro, and no map shows it again"},
        {"text\tALERT_HIGHSCORE_TOP\tTXT_MESSAGE\tALERT_HIGHSCORE_TOP_BODY",
         "the best-score alert is posted as the game ends, under the outro, and no map shows it again"},
    };
    return list;
}

std::vector<std::string> Lines(const std::filesystem::path &path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(DrawCoverageTest, EveryPanelAndEveryTextWithAValueIsDrawnByAWalk) {
    const std::filesystem::path folder = smoke::CoverageFolder();
    const std::vector<std::string> wanted = Lines(folder / "wanted.list");
    if (wanted.empty()) GTEST_SKIP() << "no walk has run: the check judges a run of every walk";
    // Every walk of this program must have left its list.
    std::vector<std::string> walks, absent;
    const ::testing::UnitTest *tests = ::testing::UnitTest::GetInstance();
    for (int32_t i = 0; i < tests->total_test_suite_count(); ++i) {
        const ::testing::TestSuite *suite = tests->GetTestSuite(i);
        if (std::string(suite->name()).find("Smoke") == std::string::npos) continue;
        for (int32_t j = 0; j < suite->total_test_count(); ++j) {
            const ::testing::TestInfo *walk = suite->GetTestInfo(j);
            if (std::string(walk->name()).rfind("DISABLED_", 0) == 0) continue;
            const std::string name = std::string(suite->name()) + "." + walk->name();
            walks.push_back(name);
            if (!std::filesystem::exists(smoke::CoverageFile(name))) absent.push_back(name);
        }
    }
    if (!absent.empty())
        GTEST_SKIP() << absent.size() << " walks have left no list (a run of some walks, or of one layout), the first "
                     << absent.front();
    // Lists a build of the program made before this one left describe
    // another game.
    std::error_code unknown;
    const auto built = std::filesystem::last_write_time("/proc/self/exe", unknown);
    for (const std::string &walk : walks) {
        std::error_code gone;
        const auto written = std::filesystem::last_write_time(smoke::CoverageFile(walk), gone);
        if (!unknown && !gone && written < built)
            GTEST_SKIP() << "the walks' lists are older than this program (no run of the walks since it was "
                            "built), the first "
                         << walk;
    }
    // Only the walks' own lists: a play test that leaves one too may run
    // after this.
    std::vector<std::string> reached;
    for (const std::string &walk : walks)
        for (const std::string &line : Lines(smoke::CoverageFile(walk)))
            reached.push_back(line);
    std::string unreached, nowReached;
    const std::vector<std::string> missing = drawcheck::CoverageMissing(wanted, reached);
    for (const std::string &line : missing)
        if (!Unreachable().count(line)) unreached += line + "\n";
    for (const auto &[line, reason] : Unreachable())
        if (std::find(missing.begin(), missing.end(), line) == missing.end()) nowReached += line + "\n";
    EXPECT_EQ(unreached, "") << "drawn with its values by no walk:\n" << unreached;
    EXPECT_EQ(nowReached, "") << "reached now (remove it from the unreachable list):\n" << nowReached;
}

// A panel of the data that no walk opens, and its text with a value, are
// named; a text is reached by its name and string on any screen.
TEST(DrawCoverageTest, APanelWithAValueThatNoWalkOpensIsNamed) {
    XMLData strings;
    const std::string stringsText = R"(<strings><string name="PLANTED_PRICE">Costs {0}</string>)"
                                    R"(<string name="PLANTED_PLAIN">Plain</string></strings>)";
    ASSERT_TRUE(strings.LoadFromMemory(stringsText.data(), stringsText.size(), false, "strings.xml"));
    FontSystem::Init(&strings);
    XMLData data;
    const std::string dataText =
        R"(<data><interfaces>)"
        R"(<interface name="planted"><container name="main"><text name="TXT_PRICE" stringID="PLANTED_PRICE"/>)"
        R"(<text name="TXT_PLAIN" stringID="PLANTED_PLAIN"/></container></interface>)"
        R"(<interface name="opened"><text name="TXT_PRICE" stringID="PLANTED_PRICE"/></interface>)"
        R"(</interfaces></data>)";
    ASSERT_TRUE(data.LoadFromMemory(dataText.data(), dataText.size(), false, "data.xml"));
    XMLData *saved = g_gameData;
    g_gameData = &data;
    const std::vector<std::string> wanted = drawcheck::CoverageWanted();
    g_gameData = saved;
    FontSystem::Init(nullptr);
    EXPECT_EQ(wanted, (std::vector<std::string>{"panel\topened", "panel\tplanted",
                                                "text\topened\tTXT_PRICE\tPLANTED_PRICE",
                                                "text\tplanted\tTXT_PRICE\tPLANTED_PRICE"}));
    EXPECT_EQ(drawcheck::CoverageMissing(wanted, {"panel\topened"}),
              (std::vector<std::string>{"panel\tplanted", "text\topened\tTXT_PRICE\tPLANTED_PRICE",
                                        "text\tplanted\tTXT_PRICE\tPLANTED_PRICE"}));
    EXPECT_EQ(drawcheck::CoverageMissing(wanted, {"panel\topened", "text\tTXT_PRICE\tPLANTED_PRICE"}),
              (std::vector<std::string>{"panel\tplanted"}));
    // A baby is a boy or a girl by chance: a walk that drew either screen's
    // line has reached the other, and one that drew neither has not.
    const std::vector<std::string> baby = {"text\tNEW_BABY\tTXT_BODY\tNEW_BABY_GIRL"};
    EXPECT_EQ(drawcheck::CoverageMissing(baby, {"text\tTXT_BODY\tNEW_BABY_BOY"}), std::vector<std::string>{});
    EXPECT_EQ(drawcheck::CoverageMissing(baby, {"text\tTXT_BODY\tNEW_WEDDING"}), baby);
}

} // namespace
