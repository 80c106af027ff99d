// The item, course, job and upgrade tooltips: the values they compute from
// the record, the texts they show or hide, the requirement rows and the
// height, and what they do when the data lacks a part.
#include "game/ui/widgets/GuiTipContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiItem.h"
#include "tests/game/ui/widgets/TipFixture.h"

namespace {

// A row template: a box, the two marks and the label.
constexpr const char *kRowParts = R"(<sprite name="box"/><sprite name="check"/><sprite name="ex"/>)"
                                  R"(<text name="label" stringID="REQ" width="100" height="20"/>)";

std::string Text(const char *name, const char *stringId, int y) {
    return std::string(R"(<text name=")") + name + R"(" stringID=")" + stringId + R"(" offsetY=")" +
           std::to_string(y) + R"(" width="200" height="20"/>)";
}

constexpr const char *kIcon = R"(<item name="ITEM_ICON" offsetX="5" offsetY="5"/>)";

// An asset whose picture is 140 x 70, with an optional palette.
std::string AssetTipContent(const std::string &id, const std::string &palette = "") {
    return "<asset name=\"" + id + "\"><sprites><spritecolor name=\"base\"><file>images/wide.png</file>" +
           "</spritecolor></sprites>" + palette + "</asset>";
}

std::string Template(const char *name) {
    return std::string(R"(<template name=")") + name + R"(">)" + kRowParts + "</template>";
}

class GuiTipContentTest : public guitest::TipTest {
protected:
    void SetUp() override {
        TipTest::SetUp();
        LoadRecords(
            Record("univ", "UNIV_ART", {-1250}, "COLLEGE_A&COLLEGE_B&ITEM_LAMP\t100") +
            Record("univ", "UNIV_FREE", {-300}, "\t100") + Record("college", "COLLEGE_A", {}, "\t50") +
            Record("college", "COLLEGE_B", {}, "\t50") + Record("item", "ITEM_LAMP", {}) +
            Record("building", "BLDG_OFFICE", {}) +
            Record("job", "JOB_CLERK", {1500, 0, 0, 3}, "bldg_office") +
            Record("job", "JOB_BOSS", {3000}, "bldg_office\tJOB_CLERK&COLLEGE_A&BLDG_OFFICE&NO_SUCH") +
            Record("job", "JOB_FREE", {10}, "bldg_office") +
            Record("upgrade", "UPG_KITCHEN", {-2500, 7}, "40"));
        Definitions(
            std::string(R"(<tooltip name="TIP_COURSE" width="300" height="0" autoheightPadding="7">)") +
            kIcon + Text("TXT_NAME", "REQ", 10) + Text("TXT_COST", "V1", 30) +
            Text("TXT_TOENROLL", "REQ", 40) + Text("TXT_CLASSES", "V2", 50) + Text("TXT_REQS", "REQ", 60) +
            Text("TXT_NOREQS", "REQ", 84) + Template("TEMPLATE_REQ_ITEM") + "</tooltip>" +
            R"(<tooltip name="TIP_JOB" width="300" height="0" autoheightPadding="7">)" + kIcon +
            Text("TXT_PAY", "V1", 10) + Text("TXT_WHERE", "V2", 30) + Text("TXT_REQS", "REQ", 60) +
            Text("TXT_NOREQS", "REQ", 84) + Template("TEMPLATE_REQ_ITEM") + Template("TEMPLATE_REQ_INTEL") +
            Template("TEMPLATE_REQ_CHARM") + Template("TEMPLATE_REQ_PRACT") + "</tooltip>" +
            R"(<tooltip name="TIP_BARE" width="300" height="100"/>)" +
            R"(<tooltip name="TIP_ITEM" width="200" height="100">)" + kIcon + Text("TXT_A", "LINE", 80) +
            "</tooltip>" + R"(<tooltip name="TIP_UPGRADE" width="250" height="120">)" +
            Text("TXT_COST", "V1", 30) + Text("TXT_GAIN", "V2", 50) + Text("TXT_TURNS", "V3", 70) +
            "</tooltip>");
        writeImage("images/wide.png", 140, 70);
        LoadAssets(AssetTipContent("ITEM_LAMP", R"(<palette><color name="pick1" rgb0="#ffffff"/>)"
                                      R"(<color name="pick0" rgb0="#102030" rgb1="#405060"/></palette>)") +
                   AssetTipContent("ITEM_PLAIN") + AssetTipContent("ITEM_NOPICK", R"(<palette><color name="pick1"/></palette>)") +
                   AssetTipContent("UNIV_ART") + AssetTipContent("bldg_office"));
        GuiItem::RegisterFactoryRow();
        MakePlayer();
        g_player->SetTrait("intelligence", 30.0f);
    }
    void TearDown() override {
        GuiFactory::Register("item", nullptr);
        TipTest::TearDown();
    }
    static GuiItem *Icon(GuiTip *tip) { return dynamic_cast<GuiItem *>(tip->GetElement("ITEM_ICON")); }
    static std::string Shown(KUIElement *element) {
        auto *text = dynamic_cast<GuiText *>(element);
        return text && text->getText() ? text->getText() : "";
    }
    static std::vector<GuiCheckLabel *> Rows(KUIElement *list) {
        std::vector<GuiCheckLabel *> rows;
        for (KUIElement *e = list ? list->children.head : nullptr; e; e = KList<KUIElement>::nextOf(e))
            if (auto *row = dynamic_cast<GuiCheckLabel *>(e)) rows.push_back(row);
        return rows;
    }
    static void Complete(const char *course, int32_t done = 50) {
        Progress progress(50);
        progress.current = done;
        g_player->courses[course] = progress;
    }
};

TEST_F(GuiTipContentTest, ACourseNotStartedListsItsRequirements) {
    Complete("COLLEGE_A");
    auto *tip = new GuiTipCourse(nullptr);
    tip->SetText(NotificationText("TIP_COURSE", "UNIV_ART"));
    EXPECT_EQ(tip->GetText().values, (std::vector<std::string>{"UNIV_ART name", "1,250", "4"}));
    EXPECT_EQ(Shown(tip->GetElement("TXT_COST")), "1,250");
    EXPECT_EQ(Shown(tip->GetElement("TXT_CLASSES")), "4");

    KUIElement *list = tip->GetRequirements();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getParent(), tip->GetContent());
    // Under the heading, where the no-requirements line stands.
    EXPECT_EQ(list->getY(), 84.0f);
    const std::vector<GuiCheckLabel *> rows = Rows(list);
    ASSERT_EQ(rows.size(), 3u);
    const char *labels[] = {"COLLEGE_A text", "COLLEGE_B text", "ITEM_LAMP text"};
    for (size_t i = 0; i < rows.size(); i++) {
        EXPECT_EQ(rows[i]->getY(), 25.0f * static_cast<float>(i));
        EXPECT_EQ(Shown(rows[i]->GetLabel()), labels[i]);
        EXPECT_EQ(rows[i]->IsChecked(), i == 0) << i;
    }
    for (const char *name : {"TXT_COST", "TXT_TOENROLL", "TXT_CLASSES", "TXT_REQS"})
        EXPECT_TRUE(tip->GetElement(name)->visible) << name;
    EXPECT_FALSE(tip->GetElement("TXT_NOREQS")->visible);
    EXPECT_EQ(tip->getHeight(), 84.0f + 7.0f + 75.0f);

    // Every fill replaces the list; the old one waits for the deferred
    // deletion.
    tip->SetText(NotificationText("TIP_COURSE", "UNIV_FREE"));
    ASSERT_EQ(PendingGarbage::Marked().count(list), 1u);
    EXPECT_EQ(PendingGarbage::Marked().at(list).descriptor, 400);
    EXPECT_TRUE(Rows(tip->GetRequirements()).empty());
    EXPECT_TRUE(tip->GetElement("TXT_NOREQS")->visible);
    EXPECT_EQ(tip->getHeight(), 84.0f + 7.0f + 25.0f);
}

TEST_F(GuiTipContentTest, AStartedCourseShowsOnlyTheClassesLeftUntilCompleted) {
    auto *tip = new GuiTipCourse(nullptr);
    tip->SetText(NotificationText("TIP_COURSE", "UNIV_ART"));
    Complete("UNIV_ART", 25);
    tip->SetText(NotificationText("TIP_COURSE", "UNIV_ART"));
    EXPECT_EQ(tip->GetRequirements(), nullptr);
    for (const char *name : {"TXT_COST", "TXT_TOENROLL", "TXT_REQS", "TXT_NOREQS"})
        EXPECT_FALSE(tip->GetElement(name)->visible) << name;
    EXPECT_TRUE(tip->GetElement("TXT_CLASSES")->visible);
    EXPECT_EQ(Shown(tip->GetElement("TXT_CLASSES")), "2");
    EXPECT_EQ(tip->getHeight(), 67.0f);

    Complete("UNIV_ART", 50);
    tip->SetText(NotificationText("TIP_COURSE", "UNIV_ART"));
    EXPECT_FALSE(tip->GetElement("TXT_CLASSES")->visible);
    EXPECT_EQ(tip->getHeight(), 10.0f + 7.0f + 25.0f);
}

TEST_F(GuiTipContentTest, AJobListsItsTraitsThenItsPrerequisites) {
    g_player->SetTrait("intelligence", 2.5f);
    auto *tip = new GuiTipJob(nullptr);
    tip->SetText(NotificationText("TIP_JOB", "JOB_CLERK"));
    EXPECT_EQ(tip->GetText().values,
              (std::vector<std::string>{"JOB_CLERK name", "1500", "BLDG_OFFICE name"}));
    EXPECT_EQ(Shown(tip->GetElement("TXT_WHERE")), "BLDG_OFFICE name");
    std::vector<GuiCheckLabel *> rows = Rows(tip->GetRequirements());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->IsChecked());
    EXPECT_EQ(Shown(rows[0]->GetLabel()), "3");
    EXPECT_FALSE(tip->GetElement("TXT_NOREQS")->visible);
    EXPECT_EQ(tip->getHeight(), 7.0f + 84.0f + 25.0f);

    g_player->SetTrait("intelligence", 3.0f);
    KUIElement *old = tip->GetRequirements();
    tip->SetText(NotificationText("TIP_JOB", "JOB_CLERK"));
    EXPECT_EQ(PendingGarbage::Marked().at(old).descriptor, 200);
    EXPECT_TRUE(Rows(tip->GetRequirements())[0]->IsChecked());

    // Prerequisites by kind; a record the table lacks is left out.
    Complete("COLLEGE_A");
    tip->SetText(NotificationText("TIP_JOB", "JOB_BOSS"));
    rows = Rows(tip->GetRequirements());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Shown(rows[0]->GetLabel()), "Expert JOB_CLERK name");
    EXPECT_FALSE(rows[0]->IsChecked());
    EXPECT_EQ(Shown(rows[1]->GetLabel()), "COLLEGE_A text");
    EXPECT_TRUE(rows[1]->IsChecked());
    EXPECT_EQ(Shown(rows[2]->GetLabel()), "BLDG_OFFICE name");
    EXPECT_EQ(rows[2]->getY(), 50.0f);
    EXPECT_EQ(tip->getHeight(), 7.0f + 84.0f + 75.0f);

    tip->SetText(NotificationText("TIP_JOB", "JOB_FREE"));
    EXPECT_TRUE(Rows(tip->GetRequirements()).empty());
    EXPECT_TRUE(tip->GetElement("TXT_NOREQS")->visible);
    EXPECT_EQ(tip->getHeight(), 7.0f + 84.0f + 25.0f);
}

TEST_F(GuiTipContentTest, AJobGivesTheWageThePlayerWouldEarnInItNow) {
    // 1500 at level 2: 1500 + ceil(2 x 0.1 x 1500), the job board's figure.
    g_player->jobs["JOB_CLERK"].level = 2;
    auto *tip = new GuiTipJob(nullptr);
    tip->SetText(NotificationText("TIP_JOB", "JOB_CLERK"));
    EXPECT_EQ(tip->GetText().values[1], "1800");
    tip->SetText(NotificationText("TIP_JOB", "JOB_FREE"));
    EXPECT_EQ(tip->GetText().values[1], "10");
}

TEST_F(GuiTipContentTest, AnUpgradeNeverShowsItsCost) {
    g_player->SetTrait("practicality", 10.0f);
    auto *tip = new GuiTipUpgrade(nullptr);
    tip->SetText(NotificationText("TIP_UPGRADE", "UPG_KITCHEN"));
    EXPECT_EQ(tip->GetText().values, (std::vector<std::string>{"UPG_KITCHEN name", "2,500", "7", "4"}));
    EXPECT_FALSE(tip->GetElement("TXT_COST")->visible);
    EXPECT_EQ(Shown(tip->GetElement("TXT_TURNS")), "4");
    EXPECT_EQ(tip->getHeight(), 120.0f);
    EXPECT_EQ(tip->GetBackground()->getHeight(), 120.0f - 33.0f);
}

TEST_F(GuiTipContentTest, MissingRecordsElementsAndTemplatesAreSkipped) {
    // No record: the plain fill with the caller's values.
    auto *course = new GuiTipCourse(nullptr);
    NotificationText text("TIP_COURSE", "NO_SUCH");
    text.values = {"a", "b", "c"};
    course->SetText(text);
    EXPECT_EQ(course->GetText().values, text.values);
    EXPECT_EQ(course->GetRequirements(), nullptr);

    // A definition without the named elements and sub-templates.
    auto *job = new GuiTipJob(nullptr);
    job->SetText(NotificationText("TIP_BARE", "JOB_BOSS"));
    EXPECT_TRUE(Rows(job->GetRequirements()).empty());
    EXPECT_EQ(job->getHeight(), 25.0f);
    course->SetText(NotificationText("TIP_BARE", "UNIV_ART"));
    EXPECT_TRUE(Rows(course->GetRequirements()).empty());

    // No player: nothing is met.
    delete g_player;
    g_player = nullptr;
    course->SetText(NotificationText("TIP_COURSE", "UNIV_ART"));
    ASSERT_EQ(Rows(course->GetRequirements()).size(), 3u);
    EXPECT_FALSE(Rows(course->GetRequirements())[0]->IsChecked());
    EXPECT_EQ(course->GetText().values.back(), "0");
}

TEST_F(GuiTipContentTest, ARebuildOfTheContentsTakesTheListWithIt) {
    auto *tip = new GuiTipJob(nullptr);
    tip->SetText(NotificationText("TIP_JOB", "JOB_CLERK"));
    ASSERT_NE(tip->GetRequirements(), nullptr);
    tip->initWithTip("TIP_JOB");
    EXPECT_EQ(tip->GetRequirements(), nullptr);
    tip->SetText(NotificationText("TIP_JOB", "JOB_CLERK"));
    EXPECT_EQ(Rows(tip->GetRequirements()).size(), 1u);
    EXPECT_TRUE(PendingGarbage::Marked().empty());
}

TEST_F(GuiTipContentTest, TheIconShowsTheRecordFittedInItsFirstColours) {
    auto *tip = new GuiTipItem(nullptr);
    NotificationText text("TIP_ITEM", "ITEM_LAMP");
    text.values = {"left", "right"};
    tip->SetText(text);
    EXPECT_EQ(tip->GetText().values, text.values);
    EXPECT_EQ(Shown(tip->GetElement("TXT_A")), "left and right");
    GuiItem *icon = Icon(tip);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetItemID(), "ITEM_LAMP");
    EXPECT_FLOAT_EQ(icon->scaleX, 0.5f);
    EXPECT_EQ(icon->GetColors(), RGB4(RGB(0x10, 0x20, 0x30), RGB(0x40, 0x50, 0x60), RGB(), RGB()));

    // No palette, or none with "pick0": the colours stay as they were.
    for (const char *id : {"ITEM_PLAIN", "ITEM_NOPICK"}) {
        tip->SetText(NotificationText("TIP_ITEM", id));
        EXPECT_EQ(icon->GetItemID(), id);
        EXPECT_EQ(icon->GetColors().rgb[0], RGB(0x10, 0x20, 0x30)) << id;
    }

    auto *course = new GuiTipCourse(nullptr);
    course->SetText(NotificationText("TIP_COURSE", "UNIV_ART"));
    EXPECT_EQ(Icon(course)->GetItemID(), "UNIV_ART");
    auto *job = new GuiTipJob(nullptr);
    job->SetText(NotificationText("TIP_JOB", "JOB_CLERK"));
    EXPECT_EQ(Icon(job)->GetItemID(), "bldg_office");
    EXPECT_FLOAT_EQ(Icon(job)->scaleX, 0.5f);
}

} // namespace
