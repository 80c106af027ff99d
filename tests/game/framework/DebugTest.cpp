#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/Debug.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "tests/support/TestSupport.h"

namespace {

// Sets or clears ORVANTA_LOG_LEVEL for one scope and puts it back.
class LevelVariable {
public:
    explicit LevelVariable(const char *value) {
        if (const char *old = std::getenv(kDebugLevelVariable)) saved = old;
        if (value)
            setenv(kDebugLevelVariable, value, 1);
        else
            unsetenv(kDebugLevelVariable);
    }
    ~LevelVariable() {
        if (saved)
            setenv(kDebugLevelVariable, saved->c_str(), 1);
        else
            unsetenv(kDebugLevelVariable);
    }
    LevelVariable(const LevelVariable &) = delete;
    LevelVariable &operator=(const LevelVariable &) = delete;

private:
    std::optional<std::string> saved;
};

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

// The lines of the log after its start line, without their time stamps.
std::vector<std::string> linesAfterStart(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) lines.push_back(line.size() > 10 ? line.substr(10) : line);
    return lines;
}

// Failures reach the log whatever the registry's switches hold, each text
// once; details stay out at the normal level.
TEST_F(DebugTest, FailuresReachTheLogOnceEachAndDetailsStayOut) {
    LevelVariable level(nullptr);
    DebugInitChannels(false);
    DebugAddChannel(12, "PENDING GARBAGE (***WARNING***):   ", false);
    DebugAddChannel(1002, "CHARACTER:  ", true);
    DebugInit();
    DebugDisable();
    for (int frame = 0; frame < 3; ++frame) {
        DebugPrint(kChannelError, "Could not locate container '%s'\n", "PANEL");
        DebugPrint(kChannelDebug, "Creating copy of %s to %s\n", "a.png", "b");
        DebugPrint(kChannelCharacter, "Character::Goto(%s to %s)\n", "PLAYER", "bldg_home");
    }
    DebugPrint(kChannelWarning, "DatumID '%s' does not exist", "FOOD_X");
    DebugPrint(kChannelGarbageWarning, "*** WARNING: something tried to add NULL to PendingGarbage!  descriptorForDebugging=%i\n", 4);
    DebugPrint(kChannelError, "\n");
    EXPECT_EQ(linesAfterStart(logText()),
              (std::vector<std::string>{
                  "ERROR: Could not locate container 'PANEL'",
                  "WARNING: DatumID 'FOOD_X' does not exist",
                  "PENDING GARBAGE (***WARNING***):   *** WARNING: something tried to add NULL to PendingGarbage!  "
                  "descriptorForDebugging=4",
              }));
}

// Details are written when the environment or the player's settings ask for
// them; the log says which asked, and what it could not read.
TEST_F(DebugTest, DetailsAreWrittenWhenAskedFor) {
    struct Case {
        const char *variable;
        const char *setting; // the saved settings' "logLevel", or null
        bool details;
        const char *note;
    } cases[] = {
        {nullptr, nullptr, false, nullptr},
        {"normal", "normal", false, nullptr},
        {"detail", nullptr, true, "Debug: details are logged (ORVANTA_LOG_LEVEL=detail)"},
        {"DETAIL", "normal", true, "Debug: details are logged (ORVANTA_LOG_LEVEL=detail)"},
        {nullptr, "detail", true, "Debug: details are logged, as the settings ask"},
        {"loud", nullptr, false,
         "Debug: ORVANTA_LOG_LEVEL is neither \"normal\" nor \"detail\"; the log keeps the normal level"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.variable ? c.variable : "-") + " / " + (c.setting ? c.setting : "-"));
        KMiscTools::resetLog();
        DebugReset();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        LevelVariable level(c.variable);
        DebugInitChannels(false);
        DebugInit();
        std::unique_ptr<XMLData> saved(new XMLData());
        saved->SetName("settings");
        if (c.setting) saved->AddChild("settingsData")->SetPropertyString("logLevel", c.setting);
        Settings settings(saved.get());
        DebugPrint(kChannelDebug, "Caching '%s'", "images/a.png");
        std::vector<std::string> expected;
        if (c.note) expected.push_back(c.note);
        if (c.details) expected.push_back("DEBUG: Caching 'images/a.png'");
        EXPECT_EQ(linesAfterStart(logText()), expected);
        EXPECT_EQ(DebugDetailWanted(), c.details);

        // The setting goes with the saved settings only while it asks.
        XMLData root;
        settings.save(&root);
        XMLData *data = root.GetChild("settings")->GetChild("settingsData");
        EXPECT_EQ(data->HasProperty("logLevel"), settings.logDetail);
        if (settings.logDetail) {
            EXPECT_EQ(data->GetProperty("logLevel"), "detail");
        }
    }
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
