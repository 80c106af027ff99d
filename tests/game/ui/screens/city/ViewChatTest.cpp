// ViewChat: the avatar stepping out of the scene figure, the meter, the
// buttons of a person already met today or not yet phoneable, a chat that
// makes a friend, the activity list's filters, the political activity, an
// ordinary activity closing chat and building, the refusals and a close
// under a popup, the fade-out only after acting, and people's figure
// pointers once the building screen is gone.
#include "game/ui/screens/city/ViewChat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/SportsManager.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNPC.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/Scene.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingTest;

// The chat's view, then the scenes, to follow the building screen's views.
const std::string kChatViewAndScene =
    R"(<view name="CHATTING_WITH_NPCS">)"
    R"(<text name="CHAT_RESPONSE" stringID="VALUE" width="300" height="40"/>)"
    R"(<text name="EXPLAIN_BODY" stringID="VALUE" offsetX="100" offsetY="500" width="300" height="40"/>)"
    R"(<text name="TXT_ACTIVITIES" stringID="VALUE" width="300" height="40"/>)"
    R"(<text name="RELATIONSHIP_STATUS" stringID="VALUE" width="300" height="40"/>)"
    R"(<button name="BTN_CHAT"/><button name="BTN_ACTIVITY"/>)"
    R"(<avatar name="AVATAR" offsetX="600" offsetY="300"/>)"
    R"(<meter name="MTR_HOW_WELL_FRIENDS"/>)"
    R"(<gridarea name="activity_list" width="400" height="300"/>)"
    R"(<template name="TEMPLATE_BTN_ACTIVITY"><text name="TXT_NAME" stringID="VALUE" width="200" height="30"/>)"
    R"(<text name="TXT_DESCRIPTION" stringID="VALUE" width="200" height="30"/></template>)"
    R"(</view></views>)"
    R"(<scenes><scene name="bldg_bank"><router><waypoint name="a" offsetX="300" offsetY="600"/>)"
    R"(<waypoint name="b" offsetX="100" offsetY="600"/><path start="a" end="b" weight="1"/></router>)"
    R"(</scene></scenes></data>)";

// One data document with both views: a view lookup finds the first "views".
std::string Data() {
    std::string text = buildingtest::kBuildingTemplate;
    return text.substr(0, text.find("</views></data>")) + kChatViewAndScene;
}

std::string Activity(const std::string &id, const std::string &place) {
    return "activity\t" + id + "\t1\t" + id + " name\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t" + place + "\n";
}

class BankScreen : public ViewBuilding {
public:
    BankScreen() : ViewBuilding(nullptr, "bldg_bank", "BankScreen") {
        SetMainInterface(new Interface(interfacesContainer, "bldg_bank", nullptr));
    }
};

class ViewChatTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        GuiGridArea::RegisterFactoryRow();
        GuiAvatar::RegisterFactoryRow();
        merge(Data());
        World(Activity("ACTIVITY_POLITICS", "bldg_cityhall") + Activity("ACTIVITY_DINNER", "BLDG_DINER") +
              Activity("ACTIVITY_GAME", "bldg_stadium") + Activity("ACTIVITY_BANKING", "bldg_bank"));
        for (const char *name : {"EVENT_NPC_FADEOUT", "EVENT_CLOSE_CHAT"})
            EventHandler::appendMemberCallback(name, this, &ViewChatTest::Log);
        person = new NPC(nullptr, nullptr);
        person->currentBuildingID = "bldg_bank";
        person->parameters["canPhone"] = 100;
        person->relationship = 150;
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        delete g_buildingManager;
        g_buildingManager = nullptr;
        delete g_sportsManager;
        g_sportsManager = nullptr;
        delete g_prisonManager;
        g_prisonManager = nullptr;
        BasicAnimation::ReleaseAnimations();
        GuiFactory::Register("gridarea", nullptr);
        GuiFactory::Register("avatar", nullptr);
        BuildingTest::TearDown();
    }
    // The chat pushed over the map, as a building screen does.
    ViewChat *Open(GuiNPC *figure = nullptr) {
        auto *chat = new ViewChat();
        chat->init(person, figure);
        View::PushView(chat, false);
        for (const char *name :
             {"CHAT_RESPONSE", "EXPLAIN_BODY", "TXT_ACTIVITIES", "RELATIONSHIP_STATUS", "BTN_CHAT",
              "BTN_ACTIVITY", "AVATAR", "MTR_HOW_WELL_FRIENDS", "activity_list"})
            EXPECT_EQ(chat->namedElements.count(name), 1u) << name;
        return chat;
    }
    static GuiText *Text(ViewChat *chat, const char *name) {
        return static_cast<GuiText *>(chat->namedElements.at(name));
    }
    static bool Shown(ViewChat *chat, const char *name) { return chat->namedElements.at(name)->visible; }
    size_t Count(const std::string &line) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    NPC *person = nullptr;
};

TEST_F(ViewChatTest, TheAvatarStepsOutOfTheSceneFigureOrStaysInPlace) {
    auto routeNode = std::make_unique<XMLData>();
    const std::string routeText = R"(<router><waypoint name="a" offsetX="300" offsetY="600"/></router>)";
    ASSERT_TRUE(routeNode->LoadFromMemory(routeText.data(), routeText.size(), false, "router"));
    Router router(routeNode.get());
    auto *figure = new GuiNPC(KUIElement::s_root, &router, person);
    figure->setScaleXY(0.5f, 0.5f);
    ViewChat *chat = Open(figure);
    KUIElement *avatar = chat->namedElements.at("AVATAR");
    EXPECT_FALSE(figure->visible);
    EXPECT_FLOAT_EQ(avatar->getX(), figure->getX());
    EXPECT_FLOAT_EQ(avatar->scaleX, 0.5f);
    step(600.0);
    step(0.0);
    EXPECT_FLOAT_EQ(avatar->getX(), 600.0f);
    EXPECT_FLOAT_EQ(avatar->getY(), 300.0f);
    EXPECT_FLOAT_EQ(avatar->scaleX, 1.0f);
    View::ClearViewStack();

    ViewChat *alone = Open();
    KUIElement *still = alone->namedElements.at("AVATAR");
    EXPECT_FLOAT_EQ(still->getX(), 600.0f);
    EXPECT_FLOAT_EQ(still->scaleX, 1.0f);
    EXPECT_FALSE(still->isAnimating());
    delete figure;
}

TEST_F(ViewChatTest, TheMeterIsFullAtTwoThousandAndNeverBeyond) {
    const struct {
        int32_t relationship;
        float value;
    } cases[] = {{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}, {2600, 1.0f}};
    for (const auto &c : cases) {
        person->relationship = c.relationship;
        ViewChat *chat = Open();
        auto *meter = static_cast<GuiMeter *>(chat->namedElements.at("MTR_HOW_WELL_FRIENDS"));
        EXPECT_FLOAT_EQ(meter->GetValue(true), c.value) << c.relationship;
        EXPECT_FALSE(Text(chat, "RELATIONSHIP_STATUS")->GetStringID().empty());
        View::ClearViewStack();
    }
}

TEST_F(ViewChatTest, TheButtonsFollowTodaysMeetingAndThePhoneThreshold) {
    const struct {
        bool chatted;
        bool activity;
        int32_t relationship;
        bool chatShown;
        bool activityShown;
    } cases[] = {{false, false, 150, true, true},
                 {false, false, 99, true, false},
                 {true, false, 150, false, false},
                 {false, true, 150, false, false}};
    for (const auto &c : cases) {
        person->chattedToday = c.chatted;
        person->activityToday = c.activity;
        person->relationship = c.relationship;
        ViewChat *chat = Open();
        EXPECT_EQ(Shown(chat, "BTN_CHAT"), c.chatShown) << c.chatted << c.activity << c.relationship;
        EXPECT_EQ(Shown(chat, "BTN_ACTIVITY"), c.activityShown) << c.chatted << c.activity << c.relationship;
        const bool met = c.chatted || c.activity;
        EXPECT_EQ(Text(chat, "EXPLAIN_BODY")->GetStringID(), met ? "CHAT_ALREADY_DONE_TODAY" : "VALUE");
        EXPECT_TRUE(Shown(chat, "EXPLAIN_BODY"));
        View::ClearViewStack();
    }
}

TEST_F(ViewChatTest, AChatSaysItMadeAFriendOrThatTheNextIsTomorrow) {
    for (int32_t mood : {3, 0}) {
        person->chattedToday = false;
        person->mood = mood;
        ViewChat *chat = Open();
        const float explainY = Text(chat, "EXPLAIN_BODY")->getY();
        EventHandler::TriggerEvents(new EEvent("EVENT_CHAT"));
        EXPECT_TRUE(person->chattedToday);
        EXPECT_TRUE(chat->acted);
        EXPECT_FALSE(Shown(chat, "BTN_CHAT"));
        EXPECT_FALSE(Shown(chat, "BTN_ACTIVITY"));
        EXPECT_TRUE(Shown(chat, "CHAT_RESPONSE"));
        EXPECT_EQ(g_player->lastPersonTalkedTo, person->GetName());
        GuiText *explain = Text(chat, "EXPLAIN_BODY");
        EXPECT_TRUE(explain->visible);
        // The answer comes first, where the greeting stood; what follows
        // from it stands below its words.
        GuiText *response = Text(chat, "CHAT_RESPONSE");
        EXPECT_FLOAT_EQ(response->getY(), explainY);
        EXPECT_GT(explain->getY(), response->getY());
        EXPECT_GE(explain->getY(), response->getY() + response->getTextHeight());
        // The chat button went away: the text says why.
        EXPECT_EQ(explain->GetStringID(), mood == 3 ? "CHAT_FRIEND_UNLOCKED" : "CHAT_DONE_FOR_TODAY");
        View::ClearViewStack();
    }
}

TEST_F(ViewChatTest, TheListLeavesOutLockedPlacesTodaysMealAndTodaysGame) {
    g_buildingManager = new BuildingManager();
    g_buildingManager->locks.clear();
    g_buildingManager->locks["BLDG_BANK"] = true;
    g_sportsManager = new SportsManager();
    const struct {
        bool eaten;
        bool game;
        size_t listed;
    } cases[] = {{false, false, 3}, {true, false, 2}, {true, true, 1}};
    for (const auto &c : cases) {
        g_player->hasEaten = c.eaten;
        g_sportsManager->gamePlayedToday = c.game;
        ViewChat *chat = Open();
        EventHandler::TriggerEvents(new EEvent("EVENT_ACTIVITY"));
        EXPECT_TRUE(Shown(chat, "TXT_ACTIVITIES"));
        EXPECT_FALSE(Shown(chat, "BTN_CHAT"));
        EXPECT_EQ(static_cast<size_t>(chat->activityGrid->GetNumItems()), c.listed) << c.eaten << c.game;
        View::ClearViewStack();
        PendingGarbage::Flush();
    }
}

TEST_F(ViewChatTest, PoliticsHappensAtOnceAndTheChatStaysOpen) {
    ViewChat *chat = Open();
    EventHandler::TriggerEvents(new EEventString("EVENT_SELECT_THIS_ACTIVITY", "ACTIVITY_POLITICS"));
    EXPECT_TRUE(person->activityToday);
    EXPECT_EQ(Count("EVENT_POPUP DO_ACTIVITY_HEADER"), 1u);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), chat);
    EXPECT_TRUE(chat->acted);
}

TEST_F(ViewChatTest, AnotherActivityClosesChatAndBuildingTogether) {
    auto *screen = new BankScreen();
    screen->viewBelow = map;
    View::PushView(screen, false);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SHOW_CHAT", person));
    View *chat = View::GetTopView();
    ASSERT_TRUE(chat->hasClassTag("ViewChat"));
    EventHandler::TriggerEvents(new EEventString("EVENT_SELECT_THIS_ACTIVITY", "ACTIVITY_DINNER"));
    EXPECT_EQ(g_player->GetCurrentActivity(), "ACTIVITY_DINNER");
    EXPECT_EQ(chat->closeCount, 2);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_EQ(screen->closeCount, 1);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), map);
}

TEST_F(ViewChatTest, RefusalsComeAsPopupsAndACloseUnderOneIsNotLost) {
    const struct {
        const char *title;
    } cases[] = {{"FRIEND_IN_PRISON_TITLE"}, {"ALREADY_DONE_ACTIVITY_TITLE"}, {"TOO_LATE_ACTIVITY_TITLE"}};
    for (const auto &c : cases) {
        const std::string title = c.title;
        delete g_prisonManager;
        g_prisonManager = new PrisonManager();
        if (title == "FRIEND_IN_PRISON_TITLE") g_prisonManager->prisoner = person;
        person->activityToday = title == "ALREADY_DONE_ACTIVITY_TITLE";
        g_player->SetTrait("energy", title == "TOO_LATE_ACTIVITY_TITLE" ? 0.0f : 500.0f);
        log.clear();
        ViewChat *chat = Open();
        EventHandler::TriggerEvents(new EEventString("EVENT_SELECT_THIS_ACTIVITY", "ACTIVITY_DINNER"));
        EXPECT_EQ(Count("EVENT_POPUP " + title), 1u) << title;
        EXPECT_TRUE(g_player->GetCurrentActivity().empty()) << title;

        // The popup lies over the chat when a general close comes.
        auto *popup = new View("ViewPopup");
        View::PushView(popup, false);
        EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
        EXPECT_FALSE(chat->closing) << title;
        View::UpdateViewStack();
        ASSERT_EQ(View::GetTopView(), chat) << title;
        EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_CHAT"));
        EXPECT_TRUE(chat->closing) << title;
        EXPECT_EQ(Count("EVENT_NPC_FADEOUT"), 1u) << title;
        View::UpdateViewStack();
        EXPECT_EQ(View::GetTopView(), map) << title;
        PendingGarbage::Flush();
        EXPECT_EQ(Count("EVENT_CHAT_CLOSE"), 1u) << title;
    }
}

TEST_F(ViewChatTest, ClosingWithoutActingLeavesTheFigureInTheScene) {
    ViewChat *chat = Open();
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_CHAT"));
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_CHAT"));
    EXPECT_TRUE(chat->closing);
    EXPECT_EQ(Count("EVENT_NPC_FADEOUT"), 0u);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), map);
}

TEST_F(ViewChatTest, NoPersonPointsAtAFigureOnceTheBuildingScreenIsGone) {
    g_player->locations = {"bldg_bank", "bldg_mall", "bldg_diner", "bldg_cars"};
    auto *screen = new BankScreen();
    screen->viewBelow = map;
    View::PushView(screen, false);
    ASSERT_NE(screen->scene, nullptr);
    ASSERT_NE(person->figure, nullptr);
    EXPECT_EQ(screen->scene->FindGuiNPC(person), person->figure);
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_SHOW_CHAT", person));
    EventHandler::TriggerEvents(new EEvent("EVENT_CHAT"));
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_CHAT"));
    View::UpdateViewStack();
    ASSERT_EQ(View::GetTopView(), screen);
    CloseTop();
    EXPECT_EQ(person->figure, nullptr);
    for (int i = 0; i < 40; ++i)
        BasicAnimation::UpdateAnimations();
}

} // namespace
