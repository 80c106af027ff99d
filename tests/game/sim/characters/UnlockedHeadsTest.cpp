// UnlockedHeads: the list and its file in the state folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/sim/characters/UnlockedHeads.h"
#include "game/framework/EventHandler.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class UnlockedHeadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UnlockedHeads::Reset();
        EventHandler::reset();
    }
    void TearDown() override {
        UnlockedHeads::Reset();
        EventHandler::reset();
    }
    std::string HeadsFile() const { return dir.file("npcheads.xml"); }
    std::string ReadHeadsFile() const {
        std::string text;
        if (FILE *file = std::fopen(HeadsFile().c_str(), "rb")) {
            char block[256];
            size_t got;
            while ((got = std::fread(block, 1, sizeof block, file)) > 0)
                text.append(block, got);
            std::fclose(file);
        }
        return text;
    }

    testsupport::TempDir dir;
};

TEST_F(UnlockedHeadsTest, AMissingFileGivesAnEmptyList) {
    UnlockedHeads::Load(dir.path());
    EXPECT_TRUE(UnlockedHeads::GetHeads().empty());
    EXPECT_EQ(UnlockedHeads::GetPath(), dir.path() + "/npcheads.xml");
}

TEST_F(UnlockedHeadsTest, EveryChildOfTheRootIsAHead) {
    ASSERT_TRUE(testsupport::writeFile(HeadsFile(),
                                       "<UnlockedHeads><VECTOR>NPCHEAD_1</VECTOR><head>NPCHEAD_2</head>"
                                       "</UnlockedHeads>"));
    UnlockedHeads::Load(dir.path());
    EXPECT_EQ(UnlockedHeads::GetHeads(), (std::vector<std::string>{"NPCHEAD_1", "NPCHEAD_2"}));
    EXPECT_TRUE(UnlockedHeads::IsUnlocked("NPCHEAD_2"));
    EXPECT_FALSE(UnlockedHeads::IsUnlocked("npchead_2")) << "exact case";
}

TEST_F(UnlockedHeadsTest, AHeadIsWrittenAndAnnouncedOnce) {
    chartest::EventLog log({"EVENT_SET_ONLY_NOTIFICATION"});
    UnlockedHeads::Load(dir.path());
    UnlockedHeads::Unlock("NPCHEAD_1");
    EXPECT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 1u);
    EXPECT_EQ(ReadHeadsFile(), "<UnlockedHeads>\n   <VECTOR>NPCHEAD_1</VECTOR>\n</UnlockedHeads>\n");

    std::remove(HeadsFile().c_str());
    UnlockedHeads::Unlock("NPCHEAD_1");
    EXPECT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 1u);
    EXPECT_TRUE(ReadHeadsFile().empty()) << "nothing written again";

    UnlockedHeads::Unlock("npchead_1");
    EXPECT_EQ(UnlockedHeads::GetHeads(), (std::vector<std::string>{"NPCHEAD_1", "npchead_1"}))
        << "a case variant is another head";
    EXPECT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 2u);

    UnlockedHeads::Load(dir.path());
    EXPECT_EQ(UnlockedHeads::GetHeads(), (std::vector<std::string>{"NPCHEAD_1", "npchead_1"}));
}

TEST_F(UnlockedHeadsTest, AnEmptyListIsWrittenClosed) {
    UnlockedHeads::Load(dir.path());
    UnlockedHeads::Save();
    EXPECT_EQ(ReadHeadsFile(), "<UnlockedHeads/>\n");
}

TEST_F(UnlockedHeadsTest, WithoutAStateFolderNothingIsWritten) {
    UnlockedHeads::Unlock("NPCHEAD_1");
    EXPECT_TRUE(UnlockedHeads::IsUnlocked("NPCHEAD_1"));
    EXPECT_TRUE(UnlockedHeads::GetPath().empty());
}

} // namespace
