#include "game/ui/hud/GuiTutorialPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/game/ui/hud/ShowFixture.h"
#include "tests/support/UITestSupport.h"

namespace {

// Writes the names of the button events to a list while it lives.
class Recorder {
public:
    explicit Recorder(std::vector<std::string> &names) : out(names) {
        for (const char *name : {"EVENT_CLOSE_TUTORIAL", "EVENT_TUTORIAL_YES", "EVENT_TUTORIAL_NO",
                                 "EVENT_POPUP_AVATARCREATOR_CANCEL", "EVENT_POPUP_AVATARCREATOR_ACCEPT"})
            EventHandler::appendMemberCallback(name, this, &Recorder::Keep);
    }
    ~Recorder() { EventHandler::RemoveEventsRelatedTo(this); }
    void Keep(EEvent *event) { out.push_back(event->GetName()); }
    std::vector<std::string> &out;
};

// Frame pictures of 20 x 20, a guide of 100 x 60, the home picture, black
// behind and the voice of "WELCOME_1".
class GuiTutorialPopupTest : public hudtest::ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        for (const char *piece : {"t_popupFrameCorner0", "t_popupFrameCorner1", "t_popupFrameCorner2",
                                  "t_popupFrameCorner3", "t_popupFrameSide0", "t_popupFrameSide1",
                                  "t_popupFrameSide2", "t_popupFrameSide3", "t_popupBackground"})
            writeImage(std::string("images/tutorial/") + piece + ".png", 20, 20);
        writeImage("images/popup/SHGuy_OpenArms.png", 100, 60);
        writeImage("images/map/icon_home.png", 30, 30);
        ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/black.jpg"), 16, 16, 0xff000000u));
        writeSound("sounds/tutorial/welcome_1.ogg");
    }
    static GuiTutorialPopup *Make(const std::string &id, int32_t x = 0, int32_t y = 0) {
        return new GuiTutorialPopup(KUIElement::s_root, id, "TEXT", x, y, 500, 300, 0);
    }
};

TEST_F(GuiTutorialPopupTest, ThePanelIsCentredOnItsPositionOrOnTheScreen) {
    struct Case {
        bool wide;
        int32_t x, y;
        float left, top;
    };
    const Case cases[] = {
        {false, 0, 0, 350.0f, 300.0f},
        {true, 0, 0, 550.0f, 300.0f},
        // Kept on the screen: centred on its place it would reach above it.
        {false, 400, 0, 150.0f, 0.0f},
        {false, 301, 151, 51.0f, 1.0f},
    };
    for (const Case &c : cases) {
        g_widescreen = c.wide;
        GuiTutorialPopup *popup = Make("OK", c.x, c.y);
        EXPECT_STREQ(popup->getName(), "TutorialPopup");
        EXPECT_FLOAT_EQ(popup->frameContainer->getX(), c.left) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(popup->frameContainer->getY(), c.top) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(popup->frameContainer->getWidth(), 500.0f);
        delete popup;
    }
}

TEST_F(GuiTutorialPopupTest, TheTipChoosesItsButtons) {
    struct Case {
        const char *id;
        std::vector<const char *> clickEvents;
    };
    const Case cases[] = {
        {"WELCOME_1", {}},
        {"SALE", {}},
        {"WELCOME_5", {"EVENT_TUTORIAL_NO", "EVENT_TUTORIAL_YES"}},
        {"AVATAR_CREATOR_2", {"EVENT_POPUP_AVATARCREATOR_CANCEL", "EVENT_POPUP_AVATARCREATOR_ACCEPT"}},
        {"TIME_UP_2", {"EVENT_CLOSE_TUTORIAL"}},
        {"ANY_OTHER", {"EVENT_CLOSE_TUTORIAL"}},
    };
    for (const Case &c : cases) {
        GuiTutorialPopup *popup = Make(c.id);
        std::vector<std::string> raised;
        Recorder recorder(raised);
        for (GuiButton *button : {popup->firstButton, popup->secondButton})
            if (button) KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(raised, std::vector<std::string>(c.clickEvents.begin(), c.clickEvents.end())) << c.id;
        if (popup->secondButton) {
            EXPECT_LT(popup->firstButton->getX(), popup->secondButton->getX()) << c.id;
            EXPECT_FLOAT_EQ(popup->secondButton->getX(), 355.0f) << "40 right of the text's middle";
        }
        delete popup;
    }
}

TEST_F(GuiTutorialPopupTest, EachClosingEventHidesIt) {
    for (const char *name : {"EVENT_CLOSE_TUTORIAL", "EVENT_TUTORIAL_YES", "EVENT_TUTORIAL_NO"}) {
        GuiTutorialPopup *popup = Make("OK");
        auto *other = new GuiButton(KUIElement::s_root);
        other->SetActive(false);
        EventHandler::TriggerEvents(new EEvent(name));
        EXPECT_FALSE(popup->visible) << name;
        EXPECT_TRUE(other->IsActive()) << name;
        delete popup;
        EventHandler::TriggerEvents(new EEvent(name));
        delete other;
    }
}

TEST_F(GuiTutorialPopupTest, TheTextBreaksAtEscapedLineBreaks) {
    auto *popup = new GuiTutorialPopup(KUIElement::s_root, "OK", "one\\ntwo", 0, 0, 500, 300, 1);
    EXPECT_STREQ(popup->bodyText->getText(), "one\ntwo");
    EXPECT_EQ(popup->bodyText->GetStringID(), "TUTORIAL_BODY");
    delete popup;
}

TEST_F(GuiTutorialPopupTest, TheFrameIsANineSliceWhosePiecesOverlapByOnePixelInARow) {
    GuiTutorialPopup *popup = Make("WELCOME_1");
    struct Piece {
        int index;
        float x, y, w, h;
    };
    // W 500, H 300, every picture 20 x 20.
    const Piece pieces[] = {
        {0, 0, 0, 20, 20},     {1, 19, 0, 460, 20},    {2, 479, 0, 20, 20},
        {3, 0, 20, 20, 260},   {4, 19, 20, 460, 260},  {5, 479, 20, 20, 260},
        {6, 0, 280, 20, 20},   {7, 19, 280, 460, 20},  {8, 479, 280, 20, 20},
    };
    for (const Piece &p : pieces) {
        GuiSprite *piece = popup->framePieces[p.index];
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getParent(), popup->frameContainer);
        EXPECT_FLOAT_EQ(piece->getX(), p.x) << p.index;
        EXPECT_FLOAT_EQ(piece->getY(), p.y) << p.index;
        EXPECT_FLOAT_EQ(piece->getWidth(), p.w) << p.index;
        EXPECT_FLOAT_EQ(piece->getHeight(), p.h) << p.index;
    }
    delete popup;
}

TEST_F(GuiTutorialPopupTest, ThePanelPopsOpenWithTheGuideLeftOfTheText) {
    auto *popup = new GuiTutorialPopup(KUIElement::s_root, "WELCOME_1", "TEXT", 0, 0, 500, 300, 1);
    EXPECT_FLOAT_EQ(popup->frameContainer->scaleX, 0.1f);
    Frames(7);
    EXPECT_FLOAT_EQ(popup->frameContainer->scaleX, 1.0f) << "200 ms";
    ASSERT_NE(popup->guide, nullptr);
    EXPECT_FLOAT_EQ(popup->guide->getX(), 30.0f);
    EXPECT_FLOAT_EQ(popup->guide->getY(), 120.0f);
    EXPECT_FLOAT_EQ(popup->guide->scaleX, 1.0f) << "room enough";
    EXPECT_FLOAT_EQ(popup->bodyText->getX(), 170.0f);
    EXPECT_FLOAT_EQ(popup->bodyText->getWidth(), 290.0f);
    EXPECT_FLOAT_EQ(popup->bodyText->getHeight(), 220.0f);
    delete popup;
}

// The guide's picture, as tall as the shipped ones, stands wholly inside the
// frame and left of the text in a box of every height the tips take: lower
// than the picture, it is drawn smaller.
TEST_F(GuiTutorialPopupTest, TheGuideStandsInsideItsBoxOfAnyHeight) {
    writeImage("images/popup/SHGuy_Neutral.png", 120, 180);
    for (int32_t height : {140, 170, 184, 200, 300}) {
        SCOPED_TRACE(height);
        auto *popup = new GuiTutorialPopup(KUIElement::s_root, "WELCOME_1", "TEXT", 0, 0, 420, height, 0);
        Frames(7);
        KUIElement::updateAll();
        float frameX0 = 0, frameY0 = 0, frameX1 = 0, frameY1 = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        popup->frameContainer->localToWindow(0, 0, &frameX0, &frameY0);
        popup->frameContainer->localToWindow(420, static_cast<float>(height), &frameX1, &frameY1);
        popup->guide->localToWindow(0, 0, &x0, &y0);
        popup->guide->localToWindow(popup->guide->getWidth(), popup->guide->getHeight(), &x1, &y1);
        EXPECT_GT(x0, frameX0);
        EXPECT_GT(y0, frameY0) << "the head under the frame's top";
        EXPECT_LT(y1, frameY1) << "the feet over the frame's bottom";
        float textX = 0, textY = 0;
        popup->bodyText->localToWindow(0, 0, &textX, &textY);
        EXPECT_LE(x1, textX);
        EXPECT_GT(y1 - y0, std::min(170.0f, height - 20.0f)) << "no smaller than it needs";
        delete popup;
    }
}

// The buttons sit inside the frame, under the text and clear of the guide;
// the pointer finds each of them over its whole face.
TEST_F(GuiTutorialPopupTest, EveryButtonSitsInsideTheFrameUnderTheTextAndTakesThePointer) {
    for (int32_t look = 0; look < 5; ++look)
        writeImage("images/ui/buttonSmall" + std::to_string(look) + ".png", 100, 36);
    for (const char *id : {"OK", "WELCOME_5", "AVATAR_CREATOR_2"}) {
        SCOPED_TRACE(id);
        // A view's place: the popup's parent covers the logical screen.
        auto *view = new KUIElement(KUIElement::s_root);
        view->setSize(1200.0f, 900.0f);
        auto *popup = new GuiTutorialPopup(view, id, "TEXT", 0, 0, 500, 300, 0);
        Frames(7);
        for (GuiButton *button : {popup->firstButton, popup->secondButton}) {
            if (!button) continue;
            EXPECT_GE(button->getX(), popup->guide->getX() + popup->guide->getWidth());
            EXPECT_LE(button->getX() + button->getWidth(), 500.0f - 24.0f);
            EXPECT_LE(button->getY() + button->getHeight(), 300.0f - 12.0f);
            EXPECT_LE(popup->bodyText->getY() + popup->bodyText->getHeight(), button->getY());
            for (float share : {0.25f, 0.5f, 0.75f}) {
                float x = 0, y = 0;
                button->localToWindow(button->getWidth() / 2, button->getHeight() * share, &x, &y);
                KUIElement::updateAll();
                float px = x, py = y;
                KUIElement *found = KUIElement::s_root->findElementAt(&px, &py, false);
                EXPECT_EQ(found, button) << share;
            }
        }
        delete view;
    }
}

TEST_F(GuiTutorialPopupTest, OnlyATipWithButtonsDimsTheScreenBehindIt) {
    GuiTutorialPopup *quiet = Make("WELCOME_1");
    EXPECT_EQ(quiet->firstButton, nullptr);
    EXPECT_EQ(quiet->dimmer, nullptr);
    delete quiet;

    GuiTutorialPopup *popup = Make("WELCOME_5");
    ASSERT_NE(popup->dimmer, nullptr);
    EXPECT_EQ(popup->dimmer->getParent(), popup);
    EXPECT_EQ(popup->children.head, popup->dimmer) << "behind everything";
    EXPECT_FLOAT_EQ(popup->dimmer->alpha, 0.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(popup->dimmer->alpha, 0.4f) << "250 ms";
    // NO left, YES right, 80 apart around the middle of the text above them
    // (170 to 460).
    const float gapStart = popup->firstButton->getX() + popup->firstButton->getWidth();
    EXPECT_FLOAT_EQ(popup->secondButton->getX() - gapStart, 80.0f);
    EXPECT_FLOAT_EQ(gapStart, 275.0f);
    KUIElement::sendMessageCode(popup->secondButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(popup->visible);
    delete popup;
}

// A tip given by a popup, which stands centred on the screen, is placed in
// the popup's coordinates: it stays wholly on the screen, the guide's
// picture too, and its dimmer covers the screen from its corner.
TEST_F(GuiTutorialPopupTest, ATipOnACentredPopupStaysOnTheScreenAndDimsAllOfIt) {
    g_widescreen = true;
    auto *view = new KUIElement(KUIElement::s_root);
    view->addClassTag("View");
    view->setPosition(500.0f, 283.0f);
    view->setSize(600.0f, 337.0f);
    auto *popup = new GuiTutorialPopup(view, "WELCOME_5", "TEXT", 900, 300, 420, 190, 0);
    Frames(8);
    KUIElement::updateAll();
    float left = 0, top = 0, right = 0, bottom = 0;
    popup->frameContainer->localToWindow(0, 0, &left, &top);
    popup->frameContainer->localToWindow(420, 190, &right, &bottom);
    float guideLeft = 0, guideTop = 0;
    popup->guide->localToWindow(0, 0, &guideLeft, &guideTop);
    EXPECT_GE(std::min(left, guideLeft), 0.0f);
    EXPECT_LE(right, 1600.0f);
    EXPECT_GE(top, 0.0f);
    EXPECT_LE(bottom, 900.0f);
    ASSERT_NE(popup->dimmer, nullptr);
    float dimX = 1, dimY = 1;
    popup->dimmer->localToWindow(0, 0, &dimX, &dimY);
    EXPECT_FLOAT_EQ(dimX, 0.0f);
    EXPECT_FLOAT_EQ(dimY, 0.0f);
    delete view;
}

// The menu bar is drawn over the screen's tips: a tip placed up against the
// screen's top edge stands below the bar of its own screen, and only there.
TEST_F(GuiTutorialPopupTest, ATipStandsBelowTheMenuBarOfItsScreen) {
    struct Case {
        bool barOnThisScreen, barShown;
        float barLeft;
        float top;
    };
    const Case cases[] = {
        {true, true, 300.0f, 74.0f},
        // Beside the bar, or with the bar hidden or on another screen, the
        // screen's edge is the only bound.
        {true, true, 900.0f, 0.0f},
        {true, false, 300.0f, 0.0f},
        {false, true, 300.0f, 0.0f},
    };
    for (const Case &c : cases) {
        auto *view = new KUIElement(KUIElement::s_root);
        view->addClassTag("View");
        view->setSize(1200.0f, 900.0f);
        auto *other = new KUIElement(KUIElement::s_root);
        other->addClassTag("View");
        auto *bar = new GuiMenuBar(c.barOnThisScreen ? view : other, nullptr);
        bar->setPosition(c.barLeft, 6.0f);
        bar->setSize(600.0f, 64.0f);
        bar->setVisible(c.barShown, false);
        g_menuBar = bar;
        // Centred at (400, 50), 500 x 300: its top would be above the screen.
        auto *popup = new GuiTutorialPopup(view, "OK", "TEXT", 400, 50, 500, 300, 0);
        EXPECT_FLOAT_EQ(popup->frameContainer->getY(), c.top) << c.barOnThisScreen << c.barShown << c.barLeft;
        delete view;
        delete other;
    }
}

TEST_F(GuiTutorialPopupTest, AfterTheOutOfTimeTipTheGamesButtonsStayInactive) {
    GuiTutorialPopup *popup = Make("TIME_UP_2");
    ASSERT_NE(popup->firstButton, nullptr);
    EXPECT_EQ(popup->secondButton, nullptr);
    auto *other = new GuiButton(KUIElement::s_root);
    other->SetActive(false);
    KUIElement::sendMessageCode(popup->firstButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(popup->visible);
    EXPECT_FALSE(other->IsActive());
    // A closed popup hearing a closing event again only closes again.
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_TUTORIAL"));
    EXPECT_FALSE(popup->visible);
    EXPECT_FALSE(other->IsActive());
    delete other;
    delete popup;
}

// Each tip's picture, at the size it is shipped, stands wholly inside the
// frame as drawn (turned and scaled), right of the text's box and above the
// buttons; a tip without one has none.
TEST_F(GuiTutorialPopupTest, EachTipsPictureStandsInsideTheFrameClearOfTheText) {
    for (int32_t look = 0; look < 5; ++look)
        writeImage("images/ui/buttonSmall" + std::to_string(look) + ".png", 100, 36);
    writeImage("images/map/icon_work.png", 32, 32);
    writeImage("images/map/icon_home.png", 32, 32);
    writeImage("images/sidebar/interface_Metersicon_Food_0.png", 60, 60);
    writeImage("images/sidebar/meter_RentBG_8.png", 60, 60);
    const struct {
        const char *id;
        int32_t height;
        float turned;
    } cases[] = {
        {"GET_JOB_3", 190, 0.0f},
        {"EAT_ICON", 184, 0.0f},
        {"TIME_UP_2", 190, 0.0f},
        {"RENT_DUE_1", 190, 90.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        auto *popup = new GuiTutorialPopup(KUIElement::s_root, c.id, "TEXT", 0, 0, 420, c.height, 0);
        ASSERT_NE(popup->stepPicture, nullptr);
        EXPECT_FLOAT_EQ(popup->stepPicture->rotation, c.turned);
        Frames(8);
        KUIElement::updateAll();
        float frameX0 = 0, frameY0 = 0, frameX1 = 0, frameY1 = 0;
        popup->frameContainer->localToWindow(0, 0, &frameX0, &frameY0);
        popup->frameContainer->localToWindow(420, static_cast<float>(c.height), &frameX1, &frameY1);
        GuiSprite *picture = popup->stepPicture;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto &[cornerX, cornerY] : {std::pair{0.0f, 0.0f}, std::pair{picture->getWidth(), 0.0f},
                                               std::pair{0.0f, picture->getHeight()},
                                               std::pair{picture->getWidth(), picture->getHeight()}}) {
            float x = 0, y = 0;
            picture->localToWindow(cornerX, cornerY, &x, &y);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        EXPECT_GT(x1 - x0, 20.0f) << "drawn too small to see";
        // Inside the frame, clear of its edge line.
        EXPECT_GE(x0, frameX0 + 4.0f);
        EXPECT_LE(x1, frameX1 - 4.0f);
        EXPECT_GE(y0, frameY0 + 4.0f);
        EXPECT_LE(y1, frameY1 - 4.0f);
        float textX1 = 0, textY1 = 0;
        popup->bodyText->localToWindow(popup->bodyText->getWidth(), popup->bodyText->getHeight(), &textX1, &textY1);
        EXPECT_GE(x0, textX1) << "over the text's box";
        if (popup->firstButton) {
            float buttonY = 0, buttonX = 0;
            popup->firstButton->localToWindow(0, 0, &buttonX, &buttonY);
            EXPECT_LE(y1, buttonY) << "over the button";
        }
        delete popup;
    }
    GuiTutorialPopup *none = Make("WELCOME_2");
    EXPECT_EQ(none->stepPicture, nullptr);
    delete none;
}

TEST_F(GuiTutorialPopupTest, TheVoiceSpeaksOnlyWithVoiceOverOnAndNeverFromOutsideTheData) {
    settings->voiceover = false;
    GuiTutorialPopup *silent = Make("WELCOME_1");
    EXPECT_EQ(silent->voice, nullptr);
    EXPECT_TRUE(sound.played.take().empty());
    delete silent;

    settings->voiceover = true;
    GuiTutorialPopup *spoken = Make("WELCOME_1");
    EXPECT_EQ(sound.played.take(), std::vector<std::string>{"sounds/tutorial/welcome_1.ogg"});
    delete spoken;

    // The id only joins the path: a ".." in it names nothing the data can give.
    writeSound("sounds/escaped.ogg");
    GuiTutorialPopup *escaping = Make("../ESCAPED");
    EXPECT_TRUE(sound.played.take().empty());
    delete escaping;
}

TEST_F(GuiTutorialPopupTest, APopupGoesWithItsView) {
    auto *view = new KUIElement(KUIElement::s_root);
    auto *popup = new GuiTutorialPopup(view, "WELCOME_5", "TEXT", 0, 0, 500, 300, 2);
    Frames(2);
    delete view;
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_TUTORIAL"));
    Frames(2);
    (void)popup;
}

TEST_F(GuiTutorialPopupTest, AStringKeyShowsItsText) {
    XMLData strings;
    const std::string text = R"(<strings><string name="TUT_OK">Click it.\nNow.</string></strings>)";
    ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
    FontSystem::Init(&strings);
    auto *popup = new GuiTutorialPopup(KUIElement::s_root, "OK", "TUT_OK", 0, 0, 500, 300, 1);
    EXPECT_STREQ(popup->bodyText->getText(), "Click it.\nNow.");
    delete popup;
    FontSystem::Init(nullptr);
}

} // namespace
