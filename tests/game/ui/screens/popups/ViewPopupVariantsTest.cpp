// ViewPopupCharacter and ViewPopupNewJobs: the person's head, meter and
// status; the job rows, the moved message and exit button, the grown panel
// and the pieces that a template or the database lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/screens/popups/ViewPopupCharacter.h"
#include "game/ui/screens/popups/ViewPopupNewJobs.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/screens/popups/PopupFixture.h"

namespace {

// Row heights handed out in turn to the "testrow" widgets of the job rows,
// so that rows of different heights can be laid out.
std::vector<float> rowHeights;
size_t nextRow = 0;

KUIElement *MakeTestRow(KUIElement *parent, XMLData *) {
    auto *element = new KUIElement(parent);
    const float h = nextRow < rowHeights.size() ? rowHeights[nextRow] : 10.0f;
    nextRow++;
    element->setSize(50.0f, h);
    return element;
}

std::string RecordPopupVariants(const std::string &keyword, const std::string &id, const std::string &extra = "") {
    return keyword + "\t" + id + "\t1\t" + id + " name\t" + id + " text\t0\t0\t0\t0\t0\t0\t0\t" + extra +
           "\n";
}

class NewJobsTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        GuiFactory::Register("testrow", &MakeTestRow);
        rowHeights = {40.0f, 40.0f, 55.0f};
        nextRow = 0;
        LoadRecords(RecordPopupVariants("building", "BLDG_OFFICE") + RecordPopupVariants("job", "JOB_CLERK", "bldg_office") +
                    RecordPopupVariants("job", "JOB_BOSS", "bldg_office") + RecordPopupVariants("job", "JOB_LOST", "bldg_gone"));
        Popups(
            R"(<popup name="ALERT_NEWJOB" width="600" height="300" titleID="PLAIN">)" +
            Text("TXT_JOB_CONGRATS", "CONGRATS") + Text("TXT_MESSAGE4", "PLAIN", 40, 0, 200, 30) +
            R"(<button name="BTN_EXIT" offsetX="70" offsetY="-60"/>)"
            R"(<template name="TEMPLATE_NEW_JOB" startingX="25" startingY="100" backgroundSizePadding="12">)"
            R"(<testrow/>)" +
            Text("TXT_JOB_NAME", "JOB") + Text("TXT_JOB_DESCRIPTION", "WHERE") + Text("TXT_EXTRA", "OTHER") +
            "</template></popup>");
    }
    void TearDown() override {
        GuiFactory::Register("testrow", nullptr);
        PopupTest::TearDown();
    }
    // The rows made under the sub-container, in order.
    static std::vector<KUIElement *> Rows(ViewPopup *popup) {
        std::vector<KUIElement *> rows;
        for (KUIElement *child = popup->subContainer->children.head; child;
             child = static_cast<KUIElement *>(child->next))
            if (child->children.count == 4) rows.push_back(child);
        return rows;
    }
    static KUIElement *Child(KUIElement *row, const char *name) {
        for (KUIElement *child = row->children.head; child; child = static_cast<KUIElement *>(child->next))
            if (std::string(child->getName()) == name) return child;
        return nullptr;
    }
};

TEST_F(NewJobsTest, RowsStackFromStartingYAndThePanelGrowsToHoldThem) {
    auto *popup = new ViewPopupNewJobs("ALERT_NEWJOB", "", {"JOB_CLERK", "job_boss", "JOB_CLERK"});
    EXPECT_TRUE(popup->hasClassTag("ViewPopup"));
    EXPECT_EQ(popup->GetTitleID(), "PLAIN");
    const std::vector<KUIElement *> rows = Rows(popup);
    ASSERT_EQ(rows.size(), 3u);
    const float ys[] = {100.0f, 140.0f, 180.0f};
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(rows[i]->getX(), 25.0f) << i;
        EXPECT_EQ(rows[i]->getY(), ys[i]) << i;
    }
    EXPECT_EQ(Shown(Child(rows[0], "TXT_JOB_NAME")), "JOB_CLERK name");
    EXPECT_EQ(Shown(Child(rows[1], "TXT_JOB_NAME")), "JOB_BOSS name");
    EXPECT_EQ(Shown(Child(rows[0], "TXT_JOB_DESCRIPTION")), "BLDG_OFFICE name / BLDG_OFFICE text");
    EXPECT_EQ(Shown(Child(rows[0], "TXT_EXTRA")), "Other {1}") << "other widgets of the row are left alone";
    EXPECT_EQ(Shown(popup->namedElements["TXT_JOB_CONGRATS"]), "Congrats: new jobs");

    KUIElement *message = popup->namedElements["TXT_MESSAGE4"];
    EXPECT_EQ(message->getX(), 40.0f);
    EXPECT_EQ(message->getY(), 235.0f);
    EXPECT_EQ(popup->getHeight(), 235.0f + 30.0f + 12.0f);
    EXPECT_EQ(popup->getWidth(), 600.0f);
    EXPECT_EQ(popup->getY(), (900.0f - 277.0f) * 0.5f);
    EXPECT_EQ(popup->corners[2]->getY(), 277.0f - 31.0f);
    KUIElement *exit = popup->namedElements["BTN_EXIT"];
    EXPECT_EQ(exit->getX(), 70.0f);
    EXPECT_EQ(exit->getY(), 277.0f - 60.0f);
    delete popup;
}

TEST_F(NewJobsTest, OneJobIsSingularAndNoJobsLeaveAnEmptyList) {
    auto *one = new ViewPopupNewJobs("ALERT_NEWJOB", "", {"JOB_BOSS"});
    EXPECT_EQ(Rows(one).size(), 1u);
    EXPECT_EQ(Shown(one->namedElements["TXT_JOB_CONGRATS"]), "Congrats: a new job");
    delete one;

    auto *none = new ViewPopupNewJobs("ALERT_NEWJOB", "", {});
    EXPECT_TRUE(Rows(none).empty());
    EXPECT_EQ(Shown(none->namedElements["TXT_JOB_CONGRATS"]), "Congrats: a new job");
    EXPECT_EQ(none->namedElements["TXT_MESSAGE4"]->getY(), 100.0f);
    EXPECT_EQ(none->getHeight(), 100.0f + 30.0f + 12.0f);
    delete none;
}

TEST_F(NewJobsTest, UnknownJobsGiveNoRowAndAJobWithoutItsBuildingNoDescription) {
    auto *popup = new ViewPopupNewJobs("ALERT_NEWJOB", "", {"JOB_NOWHERE", "JOB_LOST"});
    const std::vector<KUIElement *> rows = Rows(popup);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Shown(Child(rows[0], "TXT_JOB_NAME")), "JOB_LOST name");
    EXPECT_EQ(Shown(Child(rows[0], "TXT_JOB_DESCRIPTION")), "{0} / {1}") << "no building: no values";
    EXPECT_EQ(Shown(popup->namedElements["TXT_JOB_CONGRATS"]), "Congrats: new jobs");
    delete popup;

    // A template without its required parts builds the plain popup.
    Popups(R"(<popup name="ALERT_NEWJOB" width="600" height="300"/>)");
    auto *bare = new ViewPopupNewJobs("ALERT_NEWJOB", "", {"JOB_BOSS"});
    EXPECT_EQ(bare->getHeight(), 300.0f);
    EXPECT_TRUE(Rows(bare).empty());
    delete bare;
}

class CharacterPopupTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        Popups(R"(<popup name="ALERT_PHONE" width="600" height="400">)"
               R"(<avatar name="AVATAR_CHARACTER"/><meter name="MTR_HOW_WELL_FRIENDS"/>)" +
               Text("RELATIONSHIP_STATUS", "STATUS") + "</popup>");
    }
    static GuiMeter *Meter(ViewPopup *popup) {
        return static_cast<GuiMeter *>(popup->namedElements["MTR_HOW_WELL_FRIENDS"]);
    }
    static GuiAvatar *Avatar(ViewPopup *popup) {
        return static_cast<GuiAvatar *>(popup->namedElements["AVATAR_CHARACTER"]);
    }
};

TEST_F(CharacterPopupTest, APersonShowsHeadMeterAndStatus) {
    const std::pair<int32_t, float> levels[] = {{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}, {2600, 1.0f}};
    for (const auto &[relationship, level] : levels) {
        NPC person(nullptr, nullptr);
        person.head = "FHEAD2";
        person.relationship = relationship;
        auto *popup = new ViewPopupCharacter("ALERT_PHONE", "", "", "", &person, {});
        ASSERT_NE(Avatar(popup), nullptr);
        EXPECT_EQ(Avatar(popup)->GetHeadID(), "FHEAD2");
        EXPECT_EQ(Meter(popup)->GetValue(true), level) << relationship;
        EXPECT_EQ(Meter(popup)->GetValue(false), 0.0f) << "the meter moves at its own pace";
        EXPECT_EQ(Shown(popup->namedElements["RELATIONSHIP_STATUS"]), "is strangers");
        delete popup;
    }
}

TEST_F(CharacterPopupTest, ThePlayerGetsAHeadOnlyAndNoPersonTheTemplateOnly) {
    Player player;
    player.head = "MHEAD1";
    auto *popup = new ViewPopupCharacter("ALERT_PHONE", "", "", "", &player, {});
    EXPECT_EQ(Avatar(popup)->GetHeadID(), "MHEAD1");
    EXPECT_EQ(Meter(popup)->GetValue(true), 0.0f);
    EXPECT_EQ(Shown(popup->namedElements["RELATIONSHIP_STATUS"]), "is {0}");
    delete popup;

    auto *nobody = new ViewPopupCharacter("ALERT_PHONE", "", "", "", nullptr, {});
    EXPECT_EQ(nobody->character, nullptr);
    EXPECT_EQ(Avatar(nobody)->GetHeadID(), "");
    delete nobody;

    // A person but no avatar in the template: the rest is still filled.
    Popups(
        R"(<popup name="ALERT_PHONE" width="600" height="400"><meter name="MTR_HOW_WELL_FRIENDS"/></popup>)");
    NPC person(nullptr, nullptr);
    person.relationship = 500;
    auto *noAvatar = new ViewPopupCharacter("ALERT_PHONE", "", "", "", &person, {});
    EXPECT_EQ(Meter(noAvatar)->GetValue(true), 0.25f);
    delete noAvatar;
}

} // namespace
