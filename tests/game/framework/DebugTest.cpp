#include <gtest/gtest.h>

#include "engine/core/KMiscTools.h"
#include "game/framework/Debug.h"
#include "tests/support/TestSupport.h"

namespace {

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        KMiscTools::resetLog();
        DebugReset();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    }
    void TearDown() override {
        KMiscTools::resetLog();
        DebugReset();
    }
    std::string logText() { return testsupport::readFile(dir.file("log.txt")); }
    testsupport::TempDir dir;
};

TEST_F(DebugTest, PrintWritesNothingWhateverTheSwitches) {
    size_t before = logText().size();
    DebugInitChannels(true);
    DebugEnable("ignored");
    DebugPrint(2, "Class::Method()  %s", "text");
    DebugPrint(1001, "more");
    EXPECT_EQ(logText().size(), before);
}

TEST_F(DebugTest, ErrorWithoutExitWritesOneStampedLine) {
    DebugError(false, "XMLData()  Cannot load file '%s'", "a.dat");
    std::string text = logText();
    EXPECT_NE(text.find(": XMLData()  Cannot load file 'a.dat'\n"), std::string::npos);
}

TEST_F(DebugTest, ErrorWithExitEndsTheProcessWithOne) {
    EXPECT_EXIT(DebugError(true, "XMLData()  Cannot save file '%s'", "x"), ::testing::ExitedWithCode(1), "");
}

TEST_F(DebugTest, ChannelRegistry) {
    DebugInitChannels(false);
    DebugAddChannel(1001, "DATABASE:  ", false);
    DebugEnableChannel(3);
    DebugToggleChannel(77);
    DebugToggleChannel(3);
    EXPECT_EQ(DebugChannelPrefixes().at(2), "ERROR: ");
    EXPECT_EQ(DebugChannelPrefixes().at(1001), "DATABASE:  ");
    EXPECT_FALSE(DebugChannelFlags().at(3));
    EXPECT_TRUE(DebugChannelFlags().at(77));
    EXPECT_EQ(DebugChannelFlags().size(), 13u);
}

} // namespace
