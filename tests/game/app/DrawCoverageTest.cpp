// The list of what the walks reach: every panel of the data, and every text
// of a screen, panel, popup or tooltip whose string carries a value slot,
// drawn at rest with its values in by at least one walk (or by the
// gallery, which leaves its list beside theirs). Each walk leaves what its
// draw check saw in the build folder's "e2e/coverage"; ctest runs this
// after the walks and it names what none of them drew. A run that left
// walks out judges nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/SmokeWalk.h"

namespace {

// What no walk can draw headless, each with its reason. A line here that a
// walk reaches fails the check: take it out.
const std::map<std::string, const char *> &Unreachable() {
    static const std::map<std::string, const char *> list = {};
    return list;
}

std::vector<std::string> Lines(const std::filesystem::path &path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(DrawCoverageTest, DISABLED_EveryPanelAndEveryTextWithAValueIsDrawnByAWalk) {
    const std::filesystem::path folder = smoke::CoverageFolder();
    const std::vector<std::string> wanted = Lines(folder / "wanted.list");
    if (wanted.empty()) GTEST_SKIP() << "no walk has run";
    // Every walk of this program must have left its list.
    std::vector<std::string> absent;
    const ::testing::UnitTest *tests = ::testing::UnitTest::GetInstance();
    for (int32_t i = 0; i < tests->total_test_suite_count(); ++i) {
        const ::testing::TestSuite *suite = tests->GetTestSuite(i);
        if (std::string(suite->name()).find("Smoke") == std::string::npos) continue;
        for (int32_t j = 0; j < suite->total_test_count(); ++j) {
            const ::testing::TestInfo *walk = suite->GetTestInfo(j);
            if (std::string(walk->name()).rfind("DISABLED_", 0) == 0) continue;
            const std::string name = std::string(suite->name()) + "." + walk->name();
            if (!std::filesystem::exists(smoke::CoverageFile(name))) absent.push_back(name);
        }
    }
    if (!absent.empty())
        GTEST_SKIP() << absent.size() << " walks have left no list (a run of some walks), the first "
                     << absent.front();
    std::vector<std::string> reached;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt")
            for (const std::string &line : Lines(entry.path()))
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

} // namespace
