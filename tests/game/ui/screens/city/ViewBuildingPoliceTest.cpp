// The police station screen: its panel and tab, the news ticker's symbols in
// order over the interior, the soundscape, and the prisoner's figure dressed
// on arrival and gone from the scene after a bail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/panels/InterfacePolice.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/ViewBuildingPolice.h"
#include "tests/game/ui/screens/city/AgencyFixture.h"

namespace {

class PoliceScreenTest : public agencytest::AgencyTest {
protected:
    ViewBuildingPolice *Open() {
        ViewBuilding::CreateForBuilding(nullptr, "bldg_police");
        log.clear();
        return dynamic_cast<ViewBuildingPolice *>(Top());
    }
};

TEST_F(PoliceScreenTest, TheBailPanelTheVisitTabTheSoundsAndFiftyThreeNewsInOrderOverTheScenes) {
    Agency(800);
    ViewBuildingPolice *screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mainPanel, screen->interfacePolice);
    EXPECT_EQ(screen->currentPanel, screen->interfacePolice);
    EXPECT_EQ(screen->mainTabName, "TAB_VISIT");
    std::vector<std::string> keys;
    for (const auto &entry : screen->incidentalSounds) {
        keys.push_back(entry.first);
        EXPECT_EQ(entry.second.minimum, 750);
        EXPECT_EQ(entry.second.maximum, 1500);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"JAIL", "PHONE", "TYPING"}));

    auto *ticker = dynamic_cast<GuiTicker *>(screen->namedElements["TICKER_NEWS"]);
    ASSERT_NE(ticker, nullptr);
    std::vector<std::string> ids;
    for (auto *child = static_cast<KUIElement *>(ticker->children.head); child;
         child = static_cast<KUIElement *>(child->next)) {
        auto *symbol = dynamic_cast<GuiTickerSymbol *>(child);
        if (!symbol) continue;
        auto *blurb = dynamic_cast<GuiText *>(symbol->GetElement("TXT_BLURB"));
        ASSERT_NE(blurb, nullptr);
        EXPECT_EQ(symbol->getWidth(), 300.0f);
        ids.push_back(blurb->GetStringID());
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 53; ++i)
        expected.push_back("POLICE_NEWS" + std::to_string(i));
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(static_cast<KUIElement *>(screen->scenesContainer->next), ticker);
}

TEST_F(PoliceScreenTest, ABailDuringTheVisitTakesThePrisonersFigureOutOfTheScene) {
    Agency(800);
    Jail("Ann");
    ViewBuildingPolice *screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->prisonerAvatar, nullptr);
    EXPECT_EQ(screen->scene->element("AVATAR_POLICE"), screen->prisonerAvatar);

    EventHandler::TriggerEvents(new EEvent("EVENT_PRISON_POST_BAIL"));
    EXPECT_EQ(g_prisonManager->prisoner, nullptr);
    EXPECT_EQ(screen->prisonerAvatar, nullptr);
    EXPECT_EQ(screen->scene->element("AVATAR_POLICE"), nullptr);
    // A second bail finds nobody and nothing to remove.
    EventHandler::TriggerEvents(new EEvent("EVENT_BAILED_OUT"));
    EXPECT_EQ(screen->prisonerAvatar, nullptr);
    CloseTop();

    // The next visit dresses nobody.
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->prisonerAvatar, nullptr);
}

TEST_F(PoliceScreenTest, WithTheCellEmptyTheSceneKeepsItsFigure) {
    Agency(800);
    ViewBuildingPolice *screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->prisonerAvatar, nullptr);
    KUIElement *figure = screen->scene->element("AVATAR_POLICE");
    ASSERT_NE(figure, nullptr);
    EventHandler::TriggerEvents(new EEvent("EVENT_BAILED_OUT"));
    EXPECT_EQ(screen->scene->element("AVATAR_POLICE"), figure);
}

TEST_F(PoliceScreenTest, ClosingWithThePrisonerStillDressedFreesTheFigureOnce) {
    Agency(800);
    Jail("Ann");
    ViewBuildingPolice *screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->prisonerAvatar, nullptr);
    CloseTop(); // the sanitizer build reports a second delete
    EXPECT_EQ(Top(), nullptr);
}

} // namespace
