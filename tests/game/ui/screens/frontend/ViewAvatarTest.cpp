// ViewAvatar: finishing with and without the confirmation, what finishing
// writes into the player and when it saves, part choices, sex switches, the
// pose, the colour mode, the random look and the "NPC" head filter.
#include "game/ui/screens/frontend/ViewAvatar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiAvatarBox.h"
#include "game/ui/panels/InterfaceColor.h"
#include "tests/game/ui/panels/ItemFixture.h"
#include "tests/support/TestSupport.h"

namespace {

std::string RecordAvatar(const std::string &keyword, const std::string &id) {
    return keyword + "\t" + id + "\t1\t" + id + " name\t\t0\t0\t0\t0\t0\t0\t0\t\n";
}

std::string PaletteAvatar(const std::string &name, const std::string &rgb0) {
    return "<asset name=\"" + name + "\"><palette numColors=\"1\"><color name=\"pick0\" rgb0=\"" + rgb0 +
           "\"/></palette></asset>";
}

// The default clothes of both sexes and the default floor, which a new
// avatar receives.
std::string Wardrobe() {
    std::string records = RecordAvatar("floor", "FLOOR_CARPET");
    for (const char *sex : {"F", "M"})
        for (const char *piece : {"SHIRT", "PANTS", "SHOES"}) {
            std::string keyword = std::string(sex) + piece;
            for (char &c : keyword)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            records += RecordAvatar(keyword, std::string(sex) + piece + "_SUBCASUAL");
        }
    return records;
}

const char *kMarks = R"(<sprite name="background"/><sprite name="selected"/>)";

std::string DataAvatar() {
    std::string entry = std::string(kMarks) + R"(<avatar name="AVATAR"/>)";
    std::string current;
    for (int page = 3; page <= 4; ++page) {
        current += "<container name=\"COMMON_" + std::to_string(page) + "\"><text name=\"LBL_ITEM\"/>";
        for (int slot = 0; slot < page; ++slot)
            current += "<button name=\"BTN_CURRENT" + std::to_string(slot) + "_" + std::to_string(page) + "\"/>";
        current += "</container><container name=\"BASIC_" + std::to_string(page) + "\"/>";
    }
    return std::string("<data><views><view name=\"AVATARCREATOR\">") +
           R"(<sprite name="SPR_BACKGROUND"/><sprite name="SPR_SPOTLIGHT"/><sprite name="SPR_CIRCLE"/>)" +
           R"(<text name="TXT_AVATAR_TITLE" stringID="AVATAR_SETUP"/>)" +
           R"(<avatar name="AVATAR"/>)" + "<button name=\"BTN_MALE\">" + kMarks + "</button>" +
           "<button name=\"BTN_FEMALE\">" + kMarks + "</button>" +
           R"(<template name="TEMPLATE_BOX_HEADS"/><template name="TEMPLATE_BOX_BODIES"/>)" +
           "<template name=\"TEMPLATE_BTN_HEAD\">" + entry + "</template>" +
           "<template name=\"TEMPLATE_BTN_BODY\">" + entry + "</template>" +
           "</view></views><interfaces><interface name=\"color\">" + current +
           "</interface></interfaces></data>";
}

const RGB kSkin(1, 2, 3), kHair(4, 5, 6), kEyes(7, 8, 9), kLips(10, 11, 12);

class ViewAvatarTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        GuiAvatar::RegisterFactoryRow();
        // As start-up does: button children come from the GUI factory.
        GuiButton::SetElementFactory(GuiFactory::Create);
        View::viewParent = KUIElement::s_root;
        const std::string text = DataAvatar();
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "data.xml"));
        g_gameData = &data;
        LoadRecords(RecordAvatar("fhead", "FHEAD0") + RecordAvatar("fhead", "FHEAD_NPC1") + RecordAvatar("mhead", "MHEAD1") +
                    RecordAvatar("mhead", "MHEAD2") + RecordAvatar("fbody", "FBODY0") + RecordAvatar("fbody", "FBODY1") +
                    RecordAvatar("mbody", "MBODY1") + RecordAvatar("mbody", "MBODY2") + Wardrobe());
        LoadAssets(PaletteAvatar("SPASKIN", "#010203") + PaletteAvatar("SPAHAIR", "#040506") + PaletteAvatar("SPAEYES", "#070809") +
                   PaletteAvatar("SPALIPS", "#0a0b0c"));
        tutorial = std::make_unique<Tutorial>();
        tutorial->enabled = false;
        for (const char *id : {"AVATAR_CREATOR", "AVATAR_CREATOR_2"})
            tutorial->tips[id].id = id;
        g_tutorial = tutorial.get();
        settings = std::make_unique<Settings>(nullptr);
        Settings::current = settings.get();
        player = std::make_unique<Player>();
        g_player = player.get();
        g_savesEnabled = false;
    }
    void TearDown() override {
        View::ClearViewStack();
        g_player = nullptr;
        player.reset();
        Settings::current = nullptr;
        g_tutorial = nullptr;
        g_gameData = nullptr;
        g_savesEnabled = true;
        UnlockedHeads::Reset();
        ProfileManager::Reset();
        View::viewParent = nullptr;
        GuiButton::SetElementFactory(nullptr);
        ItemTest::TearDown();
    }
    ViewAvatar *Open() {
        auto *view = new ViewAvatar();
        View::PushView(view, false);
        return view;
    }
    static void Raise(EEvent *event) { EventHandler::TriggerEvents(event); }
    static void Raise(const char *name) { Raise(new EEvent(name)); }
    static std::vector<std::string> HeadsOffered(ViewAvatar *view, int sex) {
        std::vector<std::string> ids;
        for (KUIElement *entry : view->headStrips[sex]->GetEntries())
            ids.push_back(dynamic_cast<GuiAvatar *>(static_cast<GuiButton *>(entry)->GetElement("AVATAR"))->GetHeadID());
        return ids;
    }

    XMLData data;
    std::unique_ptr<Tutorial> tutorial;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Player> player;
};

TEST_F(ViewAvatarTest, BuildingTakesThePaletteColoursAndCopiesThemIntoThePlayer) {
    ViewAvatar *view = Open();
    const RGB4 expected(kSkin, kHair, kEyes, kLips);
    EXPECT_EQ(view->colours, expected);
    EXPECT_EQ(player->GetSkin(), expected);
    EXPECT_FALSE(tutorial->enabled) << "tips switched off stay off in the creator";
    ASSERT_NE(view->avatar, nullptr);
    EXPECT_EQ(view->avatar->GetHeadID(), "FHEAD0");
    EXPECT_EQ(view->avatar->GetShirtItem().id, "FSHIRT_SUBCASUAL");
    EXPECT_EQ(view->pose[0], 100);
    // The panel keeps its data's place at the screen's right.
    EXPECT_EQ(view->colorPanel->getX(), 0.0f);
    EXPECT_EQ(view->colorPanel->getY(), 0.0f);
    EXPECT_TRUE(view->headStrips[0]->visible);
    EXPECT_FALSE(view->headStrips[1]->visible);
}

// With tips on, the first finishing press asks (the tip's question) and the
// second finishes; with tips off nothing asks and the first press finishes.
TEST_F(ViewAvatarTest, TheFirstFinishingPressAsksAndTheSecondFinishes) {
    tutorial->enabled = true;
    ViewAvatar *view = Open();
    Raise("EVENT_AVATARCREATOR_CLOSE");
    EXPECT_TRUE(tutorial->isShown("AVATAR_CREATOR_2"));
    EXPECT_EQ(view->closeCount, 0);
    EXPECT_FALSE(player->initializedAvatar);
    Raise("EVENT_AVATARCREATOR_CLOSE");
    EXPECT_EQ(view->closeCount, 1);
    EXPECT_FALSE(view->IsActive());
    EXPECT_TRUE(player->initializedAvatar);
}

// The tips are for a first avatar: a player who opens the creator from the
// main menu to edit theirs sees neither, and Done finishes at once.
TEST_F(ViewAvatarTest, EditingAMadeAvatarShowsNoTipsAndTheFirstPressFinishes) {
    tutorial->enabled = true;
    player->initializedAvatar = true;
    player->head = "FHEAD0";
    player->body = "FBODY1";
    ViewAvatar *view = Open();
    view->Update();
    EXPECT_FALSE(view->IsTutorialPopupShown());
    Raise("EVENT_AVATARCREATOR_CLOSE");
    EXPECT_FALSE(view->IsTutorialPopupShown());
    EXPECT_EQ(view->closeCount, 1);
    EXPECT_EQ(player->body, "FBODY1");
    EXPECT_FALSE(tutorial->isShown("AVATAR_CREATOR"));
    EXPECT_FALSE(tutorial->isShown("AVATAR_CREATOR_2"));
    EXPECT_TRUE(View::GetPendingTutorials().empty());
}

TEST_F(ViewAvatarTest, TheTitleSaysCreateForANewAvatarAndEditForAMadeOne) {
    auto title = [](ViewAvatar *view) {
        auto *text = dynamic_cast<GuiText *>(view->namedElements["TXT_AVATAR_TITLE"]);
        return text ? text->GetStringID() : std::string("(no title)");
    };
    ViewAvatar *fresh = Open();
    EXPECT_EQ(title(fresh), "AVATAR_SETUP");
    View::ClearViewStack();

    player->initializedAvatar = true;
    player->head = "FHEAD0";
    player->body = "FBODY1";
    EXPECT_EQ(title(Open()), "AVATAR_EDIT");
}

TEST_F(ViewAvatarTest, WithTipsOffTheFirstFinishingPressFinishes) {
    ViewAvatar *view = Open();
    Raise("EVENT_AVATARCREATOR_CLOSE");
    EXPECT_FALSE(view->IsTutorialPopupShown());
    EXPECT_EQ(view->closeCount, 1);
    EXPECT_TRUE(player->initializedAvatar);
    EXPECT_FALSE(tutorial->enabled);
}

TEST_F(ViewAvatarTest, AChosenHeadAndAcceptedColoursFinishAtOnceAndWriteTheLook) {
    ViewAvatar *view = Open();
    Raise("EVENT_AVATARCREATOR_MALE");
    Raise(new EEventString("EVENT_AVATARCREATOR_HEAD", "MHEAD2"));
    Raise("EVENT_AVATARCREATOR_COLOR");
    EXPECT_FALSE(view->enabled);
    EXPECT_EQ(view->colorPanel->getParent(), View::viewParent);
    const RGB4 chosen(RGB(50, 0, 0), RGB(0, 60, 0), RGB(0, 0, 70), RGB());
    Raise(new EEventStringRGB4("EVENT_COLOR_CHANGE", "", chosen));
    Raise(new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "", Item("", chosen)));
    EXPECT_TRUE(view->enabled);
    EXPECT_EQ(view->avatar->getParent(), view->container);
    Raise("EVENT_AVATARCREATOR_CLOSE");
    EXPECT_FALSE(tutorial->isShown("AVATAR_CREATOR_2"));
    EXPECT_EQ(view->closeCount, 1);
    EXPECT_TRUE(player->male);
    EXPECT_EQ(player->head, "MHEAD2");
    EXPECT_EQ(player->body, "MBODY1");
    EXPECT_EQ(player->arms, view->pose[1]);
    EXPECT_EQ(player->skin, chosen);
    EXPECT_TRUE(player->initializedAvatar);
}

// A player who has an avatar comes back to edit it: the creator starts from
// their look, and Done without a change keeps the look and what they own (a
// second default wardrobe would bring the clothes to 18, past the 14 that
// win the clothes trophy). A change of sex gives the new sex's wardrobe,
// since the old clothes are cut for the other one.
TEST_F(ViewAvatarTest, EditingStartsFromThePlayersLookAndKeepsItWithoutAChange) {
    ViewAvatar *made = Open();
    Raise("EVENT_AVATARCREATOR_MALE");
    Raise(new EEventString("EVENT_AVATARCREATOR_HEAD", "MHEAD2"));
    Raise(new EEventString("EVENT_AVATARCREATOR_BODY", "MBODY2"));
    Raise("EVENT_AVATARCREATOR_COLOR");
    const RGB4 chosen(RGB(50, 0, 0), RGB(0, 60, 0), RGB(0, 0, 70), RGB());
    Raise(new EEventStringRGB4("EVENT_COLOR_CHANGE", "", chosen));
    Raise(new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "", Item("", chosen)));
    Raise("EVENT_AVATARCREATOR_CLOSE");
    ASSERT_EQ(made->closeCount, 1);
    ASSERT_TRUE(player->initializedAvatar);
    const int32_t owned = player->keycount;
    EXPECT_EQ(owned, 10) << "nine clothes and the floor";
    View::ClearViewStack();

    ViewAvatar *edit = Open();
    EXPECT_EQ(edit->sex, 1);
    EXPECT_EQ(edit->headIds[1], "MHEAD2");
    EXPECT_EQ(edit->bodyIds[1], "MBODY2");
    EXPECT_EQ(edit->colours, chosen);
    EXPECT_EQ(player->GetSkin(), chosen) << "opening changes nothing";
    EXPECT_EQ(edit->avatar->GetHeadID(), "MHEAD2");
    EXPECT_TRUE(edit->headStrips[1]->visible);
    EXPECT_EQ(edit->colorPanel->numColors, 3);
    // A glide would leave a place of the short body strip empty.
    EXPECT_EQ(edit->bodyStrips[1]->GetTarget(), edit->bodyStrips[0]->GetTarget()) << "the bodies stay at rest";
    Raise("EVENT_AVATARCREATOR_CLOSE");
    ASSERT_EQ(edit->closeCount, 1);
    EXPECT_TRUE(player->male);
    EXPECT_EQ(player->head, "MHEAD2");
    EXPECT_EQ(player->body, "MBODY2");
    EXPECT_EQ(player->GetSkin(), chosen);
    EXPECT_EQ(player->keycount, owned) << "nothing acquired";
    View::ClearViewStack();

    Open();
    Raise("EVENT_AVATARCREATOR_FEMALE");
    Raise("EVENT_AVATARCREATOR_CLOSE");
    EXPECT_FALSE(player->male);
    EXPECT_EQ(player->keycount, owned + 9) << "the new sex's wardrobe, no second floor";
    EXPECT_EQ(player->GetShirt().id, "FSHIRT_SUBCASUAL");
}

TEST_F(ViewAvatarTest, FinishingSavesOnlyWhileSavesAreEnabled) {
    ProfileManager::Init(dataFile("v43_"));
    for (bool enabled : {false, true}) {
        g_savesEnabled = enabled;
        ViewAvatar *view = Open();
        view->shapeChanged = view->colorsOpened = true;
        view->Close(nullptr);
        EXPECT_EQ(testsupport::fileExists(ProfileManager::GetFilePath()), enabled);
        View::ClearViewStack();
    }
}

TEST_F(ViewAvatarTest, WithoutAPlayerNothingIsWritten) {
    g_player = nullptr;
    ViewAvatar *view = Open();
    view->OnPopupAccept(nullptr);
    EXPECT_EQ(view->closeCount, 1);
    EXPECT_FALSE(player->initializedAvatar);
    EXPECT_EQ(player->GetSkin(), RGB4());
}

TEST_F(ViewAvatarTest, ChoosingTheChosenHeadOnlySetsShapeChanged) {
    ViewAvatar *view = Open();
    view->avatar->SetHead("MARK");
    Raise(new EEventString("EVENT_AVATARCREATOR_HEAD", "FHEAD0"));
    EXPECT_TRUE(view->shapeChanged);
    EXPECT_EQ(view->avatar->GetHeadID(), "MARK") << "no refresh";
}

TEST_F(ViewAvatarTest, AnAllZeroColourEventStoresBlackWithoutRedrawing) {
    ViewAvatar *view = Open();
    view->avatar->SetHead("MARK");
    Raise(new EEventStringRGB4("EVENT_COLOR_CHANGE", "", RGB4()));
    EXPECT_EQ(view->colours, RGB4());
    EXPECT_EQ(view->avatar->GetHeadID(), "MARK");
}

TEST_F(ViewAvatarTest, EachSexKeepsItsChoicesAndThePoseRestarts) {
    ViewAvatar *view = Open();
    Raise(new EEventString("EVENT_AVATARCREATOR_BODY", "FBODY1"));
    Raise("EVENT_AVATARCREATOR_MALE");
    EXPECT_EQ(view->avatar->GetBodyID(), "MBODY1");
    EXPECT_TRUE(view->headStrips[1]->visible);
    EXPECT_FALSE(view->headStrips[0]->visible);
    Raise("EVENT_AVATARCREATOR_FEMALE");
    EXPECT_EQ(view->avatar->GetBodyID(), "FBODY1");
    EXPECT_EQ(view->headIds[1], "MHEAD1");
    view->Update();
    EXPECT_EQ(view->pose[0], 0) << "a part sprite of at most 101 frames wraps";
    EXPECT_EQ(view->poseCountdown, 100);
}

TEST_F(ViewAvatarTest, TheHeadBustsWearTheFiguresClothesOnABodyOfTheirSex) {
    ViewAvatar *view = Open();
    struct Case {
        int sex;
        const char *body;
        const char *shirt;
    } cases[] = {{0, "FBODY0", "FSHIRT_SUBCASUAL"}, {1, "MBODY1", "MSHIRT_SUBCASUAL"}};
    EXPECT_EQ(view->avatar->GetShirtItem().id, "FSHIRT_SUBCASUAL");
    for (const Case &c : cases)
        for (KUIElement *entry : view->headStrips[c.sex]->GetEntries()) {
            auto *bust = dynamic_cast<GuiAvatar *>(static_cast<GuiButton *>(entry)->GetElement("AVATAR"));
            ASSERT_NE(bust, nullptr);
            EXPECT_EQ(bust->GetBodyID(), c.body);
            EXPECT_EQ(bust->GetShirtItem().id, c.shirt);
        }
}

TEST_F(ViewAvatarTest, TheColourPanelShowsFourRowsForFemaleAndThreeForMale) {
    ViewAvatar *view = Open();
    EXPECT_EQ(view->colorPanel->numColors, 4);
    Raise("EVENT_AVATARCREATOR_MALE");
    EXPECT_EQ(view->colorPanel->numColors, 3);
    EXPECT_TRUE(view->colorPanel->container("COMMON_3")->visible);
    EXPECT_FALSE(view->colorPanel->container("COMMON_4")->visible);
    Raise("EVENT_AVATARCREATOR_FEMALE");
    EXPECT_TRUE(view->colorPanel->container("COMMON_4")->visible);
    EXPECT_FALSE(view->colorPanel->container("COMMON_3")->visible);
}

TEST_F(ViewAvatarTest, TheColourPanelCarriesItsOwnTitleNotTheCreators) {
    ViewAvatar *view = Open();
    Raise("EVENT_AVATARCREATOR_COLOR");
    auto *title = dynamic_cast<GuiText *>(view->colorPanel->element("COMMON_4", "LBL_ITEM"));
    ASSERT_NE(title, nullptr);
    // The strings are not loaded here: the text is the string's id.
    EXPECT_EQ(std::string(title->getText()), "AVATAR_COLOURS");
}

TEST_F(ViewAvatarTest, ALockedNpcHeadIsNotOfferedAnUnlockedOneIs) {
    ViewAvatar *view = Open();
    EXPECT_EQ(HeadsOffered(view, 0), std::vector<std::string>{"FHEAD0"});
    ASSERT_TRUE(testsupport::writeFile(dataFile("npcheads.xml"), "<UnlockedHeads><head>FHEAD_NPC1</head></UnlockedHeads>"));
    UnlockedHeads::Load(dataFile("").substr(0, dataFile("").size() - 1));
    view->RebuildChoiceStrips();
    EXPECT_EQ(HeadsOffered(view, 0), (std::vector<std::string>{"FHEAD0", "FHEAD_NPC1"}));
}

TEST_F(ViewAvatarTest, RandomisingNeverKeepsTheCurrentPartNorTakesALockedHead) {
    ViewAvatar *view = Open();
    for (int round = 0; round < 5; ++round) {
        const std::string body = view->bodyIds[0];
        Raise("EVENT_AVATARCREATOR_RANDOMIZE");
        EXPECT_NE(view->bodyIds[0], body);
        EXPECT_EQ(view->headIds[0], "FHEAD0") << "the only offerable head stays";
    }
    view->bodyDatums[0].resize(1);
    view->bodyIds[0] = "FBODY0";
    Raise("EVENT_AVATARCREATOR_RANDOMIZE");
    EXPECT_EQ(view->bodyIds[0], "FBODY0") << "one body only: kept";
    EXPECT_TRUE(view->shapeChanged);
}

TEST_F(ViewAvatarTest, ClosingInColourModeDeletesThePanelWithTheView) {
    ViewAvatar *view = Open();
    Raise("EVENT_AVATARCREATOR_COLOR");
    ASSERT_EQ(view->colorPanel->getParent(), View::viewParent);
    View::ClearViewStack();
    SUCCEED() << "the sanitizer build checks that nothing leaks or dangles";
}

TEST_F(ViewAvatarTest, WithEffectsOffAcceptingKeepsTheStrips) {
    for (bool effects : {false, true}) {
        settings->effects = effects;
        ViewAvatar *view = Open();
        // A mark, since a rebuilt strip may take the freed one's address.
        view->headStrips[0]->setName("KEPT");
        Raise("EVENT_AVATARCREATOR_COLOR");
        Raise(new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "", Item("", view->colours)));
        EXPECT_EQ(std::string(view->headStrips[0]->getName()) == "KEPT", !effects);
        View::ClearViewStack();
    }
}

} // namespace
