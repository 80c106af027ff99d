// GuiMenuBar: reading its node, the button wiring and the hint cycle.
#include "game/ui/hud/GuiMenuBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/ui/widgets/TipFixture.h"

namespace {

// Keeps the last event of each listened name.
class Catcher {
public:
    Catcher() {
        for (const char *name : {"EVENT_SHOW_STATS", "EVENT_SHOW_MORNING_SCREEN", "EVENT_TOOLTIP_SHOW"})
            EventHandler::appendMemberCallback(name, this, &Catcher::Keep);
    }
    ~Catcher() {
        EventHandler::RemoveEventsRelatedTo(this);
        for (EEvent *event : caught)
            delete event;
    }
    void Keep(EEvent *event) { caught.push_back(event->Clone()); }
    std::vector<EEvent *> caught;
};

const char *const kNode = R"(<menubar name="MENUBAR" offsetX="10" offsetY="20">)"
                          R"(<button name="BTN_STATS" order="2"/><button name="BTN_PROGRESS"/>)"
                          R"(<button name="BTN_FRIENDS"/><button name="BTN_TROPHIES"/>)"
                          R"(<button name="BTN_POLITICS"/><button name="BTN_MENU"/>)"
                          R"(<tooltip name="TIP_MENUBAR"/><text name="TXT_INFO"/>)"
                          R"(<text/><text name="FIRST_UNNAMED"/><text/><text name=""/></menubar>)";

class GuiMenuBarTest : public guitest::TipTest {
protected:
    void SetUp() override {
        TipTest::SetUp();
        const std::string text = R"(<strings>)"
                                 R"(<string name="TIP_MENUBAR_STATS">Stats</string>)"
                                 R"(<string name="TIP_MENUBAR_STATS_DESC">Your stats</string>)"
                                 R"(<string name="MAP_MENUBAR_HUNGRY">Eat!</string>)"
                                 R"(<string name="MAP_MENUBAR_NONE">Nothing</string>)"
                                 R"(<string name="MAP_MENUBAR_HINT">Goal: {0}</string>)"
                                 R"(<string name="MAP_MENUBAR_HINT_EXTRA">Try: {0}</string>)"
                                 R"(<string name="DESC">earn {0}</string>)"
                                 R"(<string name="HINT">work for {0}</string>)"
                                 R"(<string name="HINT_WORKING">keep working for {0}</string>)"
                                 R"(</strings>)";
        ASSERT_TRUE(menuStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&menuStrings);
        GuiMenuBar::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        MakePlayer().SetTrait("energy", 500.0f);
    }
    void TearDown() override {
        GuiFactory::Register("menubar", nullptr);
        GuiFactory::Register("tooltip", nullptr);
        g_orvantaManager = nullptr;
        challenge.reset();
        TipTest::TearDown();
        EventHandler::reset();
    }
    GuiMenuBar *Make(const std::string &text = kNode) {
        nodes.emplace_back(std::make_unique<XMLData>());
        KUIElement *made = GuiFactory::Create(parse(*nodes.back(), text), nullptr, nullptr);
        EXPECT_TRUE(made && made->hasClassTag("GuiMenuBar"));
        return static_cast<GuiMenuBar *>(made);
    }
    // An active challenge whose one open detail has amount 500.
    void MakeChallenge() {
        challenge = std::make_unique<Challenge>(nullptr, "Q");
        auto done = std::make_unique<ChallengeDetail>(nullptr, "C", "Q");
        done->complete = true;
        done->description = "OTHER";
        challenge->details.push_back(std::move(done));
        auto open = std::make_unique<ChallengeDetail>(nullptr, "C", "Q");
        open->description = "DESC";
        open->hint = "HINT";
        open->amountNeeded = 500;
        challenge->details.push_back(std::move(open));
        manager.activeChallenge = challenge.get();
        g_orvantaManager = &manager;
    }
    static std::string Hint(GuiMenuBar *bar) { return bar->hintText->getText(); }
    static void Send(KUIElement *button, uint32_t code) {
        KUIMessage message;
        message.code = code;
        message.element = button;
        GuiButton::HandleMessage(&message);
    }

    XMLData menuStrings;
    std::vector<std::unique_ptr<XMLData>> nodes;
    std::unique_ptr<Challenge> challenge;
    OrvantaManager manager;
};

TEST_F(GuiMenuBarTest, TheNodeFilesItsChildrenAndTheButtonsRaiseTheirEvents) {
    GuiMenuBar *bar = Make();
    EXPECT_STREQ(bar->getName(), "MENUBAR");
    EXPECT_EQ(bar->getX(), 10.0f);
    EXPECT_EQ(bar->getY(), 20.0f);
    EXPECT_EQ(bar->elements.size(), 10u); // eight named, one "" and FIRST_UNNAMED
    EXPECT_EQ(bar->GetStatsButton(), bar->elements["BTN_STATS"]);
    EXPECT_EQ(bar->GetProgressButton(), bar->elements["BTN_PROGRESS"]);
    EXPECT_EQ(bar->GetFriendsButton(), bar->elements["BTN_FRIENDS"]);
    EXPECT_EQ(bar->GetTrophiesButton(), bar->elements["BTN_TROPHIES"]);
    EXPECT_EQ(bar->GetPoliticsButton(), bar->elements["BTN_POLITICS"]);
    // Of two unnamed children the later one is filed under "".
    KUIElement *later = bar->elements[""];
    ASSERT_NE(later, nullptr);
    EXPECT_NE(later, bar->elements["FIRST_UNNAMED"]);
    EXPECT_EQ(KList<KUIElement>::nextOf(bar->elements["FIRST_UNNAMED"]), later);

    Catcher catcher;
    Send(bar->GetStatsButton(), KUIButton::kMessageClick);
    Send(bar->GetProgressButton(), KUIButton::kMessageClick);
    ASSERT_EQ(catcher.caught.size(), 2u);
    EXPECT_EQ(catcher.caught[0]->GetName(), "EVENT_SHOW_STATS");
    EXPECT_EQ(static_cast<EEventCharacter *>(catcher.caught[0])->character, g_player);
    EXPECT_EQ(catcher.caught[1]->GetName(), "EVENT_SHOW_MORNING_SCREEN");
    EXPECT_FALSE(static_cast<EEventBool *>(catcher.caught[1])->GetBool());
    delete bar;
}

TEST_F(GuiMenuBarTest, EachButtonsTooltipCarriesItsTitleAndDescription) {
    GuiMenuBar *bar = Make();
    Catcher catcher;
    Send(bar->GetStatsButton(), KUIMessage::kel(1));
    ASSERT_EQ(catcher.caught.size(), 1u);
    auto *tip = static_cast<EEventTip *>(catcher.caught[0]);
    EXPECT_EQ(tip->GetText().titleId, "TIP_MENUBAR");
    EXPECT_EQ(tip->GetText().bodyId, "");
    EXPECT_EQ(tip->GetText().values, (std::vector<std::string>{"Stats", "Your stats"}));
    delete bar;
}

TEST_F(GuiMenuBarTest, HungerNoSubjectAndTheHintCycle) {
    // No active challenge: the none line without a fade, left alone.
    GuiMenuBar *bar = Make();
    EXPECT_EQ(Hint(bar), "Nothing");
    for (int i = 0; i < 400; ++i)
        bar->UpdateHint();
    EXPECT_EQ(Hint(bar), "Nothing");

    // Hungry: the hungry line with the fade, the counter frozen.
    g_player->SetTrait("energy", 139.0f);
    g_player->hasEaten = false;
    bar->RefreshHint(nullptr);
    EXPECT_EQ(Hint(bar), "Eat!");
    EXPECT_EQ(bar->hintText->alpha, 0.0f);
    for (int i = 0; i < 250; ++i)
        bar->UpdateHint();
    EXPECT_EQ(bar->hintCounter, 0);
    EXPECT_EQ(Hint(bar), "Eat!");

    // The normal hint, extra at 200, set again at 320, normal at 321.
    g_player->SetTrait("energy", 500.0f);
    MakeChallenge();
    EventHandler::TriggerEvents(new EEvent("EVENT_CHALLENGE_UPDATE_SPLASH"));
    EXPECT_EQ(Hint(bar), "Goal: earn 500");
    bar->SetButtonsEnabled(false);
    EXPECT_FALSE(bar->GetStatsButton()->enabled);
    for (int i = 0; i < 199; ++i)
        bar->UpdateHint();
    EXPECT_EQ(Hint(bar), "Goal: earn 500");
    bar->UpdateHint();
    EXPECT_EQ(bar->hintCounter, 200);
    EXPECT_TRUE(bar->showExtraHint);
    EXPECT_EQ(Hint(bar), "Try: work for 500");
    bar->hintText->setText("changed");
    for (int i = 0; i < 120; ++i)
        bar->UpdateHint();
    EXPECT_EQ(bar->hintCounter, 320);
    EXPECT_EQ(Hint(bar), "Try: work for 500");
    bar->UpdateHint();
    EXPECT_EQ(bar->hintCounter, 0);
    EXPECT_FALSE(bar->showExtraHint);
    EXPECT_EQ(Hint(bar), "Goal: earn 500");
    delete bar;
}

// A player with a job reads the hint's wording for one who has it, not
// the one that sends them to find a job; without a job, the plain one.
TEST_F(GuiMenuBarTest, TheLongerHintFitsAPlayerWhoHasAJob) {
    GuiMenuBar *bar = Make();
    MakeChallenge();
    Datum job(0);
    job.id = "JOB_CLERK";
    for (const bool working : {false, true}) {
        g_player->currentJob = working ? &job : nullptr;
        bar->RefreshHint(nullptr);
        for (int i = 0; i < 200; ++i)
            bar->UpdateHint();
        EXPECT_EQ(Hint(bar), working ? "Try: keep working for 500" : "Try: work for 500");
    }
    g_player->currentJob = nullptr;
    delete bar;
}

TEST_F(GuiMenuBarTest, AMissingChildIsSkipped) {
    GuiMenuBar *bar = Make(R"(<menubar><button name="BTN_STATS"/></menubar>)");
    EXPECT_EQ(bar->hintText, nullptr);
    EXPECT_EQ(bar->GetProgressButton(), nullptr);
    bar->SetButtonsEnabled(false);
    for (int i = 0; i < 330; ++i)
        bar->UpdateHint();
    bar->RefreshHint(nullptr);
    delete bar;
    GuiMenuBar bare(nullptr, nullptr);
    EXPECT_TRUE(bare.elements.empty());
}

} // namespace
