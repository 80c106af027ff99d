// The invariant check: in this build a broken one aborts with its file, line
// and condition; the release behaviour logs each failing site once and lets
// the caller go on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/KAssert.h"
#include "engine/core/KMiscTools.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

// Counts the occurrences of the text.
size_t Count(const std::string &text, const std::string &what) {
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// The release behaviour at one site, for the loop below.
bool CheckedInRelease(int value) {
    return K_ASSERT_OR_LOG(value > 0);
}

TEST(KAssertTest, ATestBuildAbortsNamingTheFileLineAndCondition) {
#if !defined(ORVANTA_ASSERT_ABORTS)
    GTEST_SKIP() << "this build logs failed assertions";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int two = 2;
    EXPECT_TRUE(K_ASSERT(two == 2));
    EXPECT_DEATH(K_ASSERT(two == 3), "KAssertTest\\.cpp:[0-9]+: assertion failed: two == 3");
}

TEST(KAssertTest, TheReleaseBehaviourLogsEachFailingSiteOnceAndGoesOn) {
    KMiscTools::resetLog();
    TempDir dir;
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    int reached = 0;
    for (int value : {1, 0, -1, 0}) {
        if (!CheckedInRelease(value)) continue;
        ++reached;
    }
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(K_ASSERT_OR_LOG(reached == 0));
    EXPECT_TRUE(K_ASSERT_OR_LOG(reached == 1));
    KMiscTools::endLog();
    const std::string log = testsupport::readFile(dir.file("log.txt"));
    KMiscTools::resetLog();
    EXPECT_EQ(Count(log, "ERROR: assertion failed at "), 2u) << log;
    EXPECT_EQ(Count(log, "KAssertTest.cpp:"), 2u) << log;
    EXPECT_EQ(Count(log, ": value > 0\n"), 1u) << log;
    EXPECT_EQ(Count(log, ": reached == 0\n"), 1u) << log;
}

} // namespace
