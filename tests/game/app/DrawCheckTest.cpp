// The draw check on small trees built here: each kind of finding is caught
// where the fault is drawn and left alone in the sound case beside it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"

#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIText.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/app/DrawCheck.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/PointerEvent.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UITestSupport.h"

namespace {

constexpr const char *kCheckFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class DrawCheckTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        KTrueText::resetCharacters();
        font = std::make_unique<KTrueText>(kCheckFont);
        font->setHeightPix(20);
        ASSERT_GT(font->getLineHeight(), 0);
        std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
        ASSERT_TRUE(opaque.makeFromPixels(white.data(), 16, 16, true, true));
    }
    void TearDown() override {
        KUIElement::deleteAllElements();
        checker.reset();
        font.reset();
        testsupport::UITest::TearDown();
        // The tips' listeners, let go of as the tips went, are freed.
        EventHandler::removeDeleted();
    }

    KUIText *Label(KUIElement *parent, const char *name, const char *text, float x, float y, float w, float h,
                   int32_t alignment = 0) {
        auto *label = new KUIText(parent);
        label->setName(name);
        label->setPosition(x, y);
        label->setSize(w, h);
        label->setFont(font.get());
        label->setAlignment(alignment);
        label->setText(text);
        return label;
    }
    // A picture of the graphic stretched over the box, opaque where the
    // mask says.
    KUIImage *Picture(KUIElement *parent, const char *name, float x, float y, float w, float h,
                      const uint8_t *mask) {
        auto *image = new KUIImage(parent);
        image->setName(name);
        image->setPosition(x, y);
        image->setSize(w, h);
        image->setGraphic(&opaque, 0, 0, 16, 16, mask);
        image->setSlicing(true, 4, 12, true, 4, 12);
        return image;
    }
    KUIButton *Button(const char *name, float x, float y) {
        auto *button = new KUIButton(KUIElement::s_root);
        button->setName(name);
        button->setPosition(x, y);
        button->setSize(80, 40);
        return button;
    }

    // One frame drawn and filed; the findings' lines. What is drawn for
    // the first time is not yet at rest: the first time, a frame is drawn
    // before.
    std::vector<std::string> Draw() {
        KUIElement::updateAll();
        if (!drawnBefore) KUIElement::drawLayer(0);
        drawnBefore = true;
        KUIElement::drawLayer(0);
        checker->Attribute("Fixture");
        return Lines();
    }
    bool drawnBefore = false;
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const drawcheck::Finding &finding : checker->Findings())
            lines.push_back(finding.kind + " " + finding.element);
        return lines;
    }

    std::unique_ptr<KTrueText> font;
    KGraphicD3D9 opaque;
    std::vector<drawcheck::OpenFinding> open;
    std::unique_ptr<drawcheck::Checker> checker = std::make_unique<drawcheck::Checker>(&open);
};

using Found = std::vector<std::string>;

TEST_F(DrawCheckTest, ATextThatStillHoldsASlotIsFound) {
    Label(KUIElement::s_root, "RAW", "Price: ${0}", 10, 10, 300, 30);
    Label(KUIElement::s_root, "BRACES", "Say {hello} {", 10, 50, 300, 30);
    Label(KUIElement::s_root, "FILLED", "Price: $12", 10, 90, 300, 30);
    EXPECT_EQ(Draw(), (Found{"slot RAW"}));
    const drawcheck::Finding &finding = checker->Findings().front();
    EXPECT_EQ(finding.text, "Price: ${0}");
    EXPECT_EQ(finding.rects, "(10,10)-(310,40)");
    EXPECT_EQ(finding.Line(), "slot on Fixture: RAW \"Price: ${0}\" (10,10)-(310,40)");
}

TEST_F(DrawCheckTest, ATextCutByItsBoxOrWrappedInsideAWordIsFound) {
    // Too wide for one line and no space to wrap at; two lines in a box of
    // one; wrapped at any character; the sound cases: wrapped at a space
    // in a box tall enough, and a single line with room.
    Label(KUIElement::s_root, "WIDE", "Unbreakable", 10, 10, 40, 30);
    Label(KUIElement::s_root, "TALL", "two words", 10, 50, 70, 24);
    Label(KUIElement::s_root, "ANYWHERE", "Happiness", 10, 100, 50, 200, 4);
    Label(KUIElement::s_root, "WRAPPED", "two words", 200, 10, 70, 80);
    Label(KUIElement::s_root, "ROOMY", "Fine", 200, 100, 200, 30, 2);
    EXPECT_EQ(Draw(), (Found{"cut WIDE", "cut TALL", "wordbreak ANYWHERE"}));
}

TEST_F(DrawCheckTest, AButtonOrPanelOutsideTheWindowIsFoundOnceAtRest) {
    Button("LEFT", -30, 100);
    Button("BOTTOM", 300, 580);
    Button("INSIDE", 300, 300);
    Button("EDGE", 720, 560); // touching the corner
    auto *panel = new KUIElement(KUIElement::s_root);
    panel->setName("PANEL");
    panel->addClassTag("Interface");
    panel->setPosition(700, 10);
    panel->setSize(200, 100);
    KUIButton *sliding = Button("SLIDING", 760, 300);
    sliding->animatePosition(760, 300, 700, 300, 0, 1000, KUIElement::kEaseLinear);
    // A strip's mask ending at the window's edge: a button cut by it shows
    // only inside the mask.
    KUIImage *mask = Picture(KUIElement::s_root, "MASK", 600, 200, 200, 100, nullptr);
    mask->setClipping(true, 0.5f, false);
    auto *cut = new KUIButton(mask);
    cut->setName("CUT");
    cut->setPosition(160, 20);
    cut->setSize(80, 40);
    EXPECT_EQ(Draw(), (Found{"offscreen LEFT", "offscreen BOTTOM", "offscreen PANEL"}));
    EXPECT_EQ(checker->Findings()[0].rects, "(-30,100)-(50,140) outside (0,0)-(800,600)");
}

TEST_F(DrawCheckTest, AFullScreenGameKeepsItsButtonsInsideItsPlacedScreen) {
    // A 400 x 300 logical screen letterboxed in the middle of the display:
    // the bars around it are outside the screen though inside the window.
    checker->SetScreen(400, 300, 200, 150);
    Button("ON_BAR", 300, 100);
    Button("PLACED", 300, 200);
    EXPECT_EQ(Draw(), Found{"offscreen ON_BAR"});
    EXPECT_EQ(checker->Findings()[0].rects, "(300,100)-(380,140) outside (200,150)-(600,450)");
}

TEST_F(DrawCheckTest, AFrameThatDrawsOnTheBarsBesideOrBelowTheScreenIsFoundOncePerScreen) {
    // The screen's box on an 800 x 600 display: 400 x 600 between side bars,
    // then 800 x 400 between bars above and below.
    struct Case {
        float w, h, x, y;
        int32_t paintX, paintY;
        const char *rects;
    };
    const Case cases[] = {{400, 600, 200, 0, 650, 40, "(650,40)-(652,42) outside (200,0)-(600,600)"},
                          {800, 400, 0, 100, 10, 560, "(10,560)-(12,562) outside (0,100)-(800,500)"}};
    std::string screen;
    checker->SetNamer([&screen] { return screen; });
    for (const Case &c : cases) {
        screen = c.rects;
        checker->SetScreen(c.w, c.h, c.x, c.y);
        std::vector<uint32_t> frame(800 * 600, 0);
        for (int32_t y = int32_t(c.y); y < int32_t(c.y + c.h); ++y)
            for (int32_t x = int32_t(c.x); x < int32_t(c.x + c.w); ++x)
                frame[size_t(y) * 800 + size_t(x)] = 0x336699;
        checker->FramePresented(frame.data(), 800, 600);
        checker->Attribute(screen);
        EXPECT_EQ(checker->Findings().size(), 0u) << "plain bars";
        // A scene drawn a few pixels past the screen's edge, twice.
        frame[size_t(c.paintY) * 800 + size_t(c.paintX)] = 0x010000;
        frame[size_t(c.paintY + 1) * 800 + size_t(c.paintX + 1)] = 0x000100;
        checker->FramePresented(frame.data(), 800, 600);
        checker->FramePresented(frame.data(), 800, 600);
        checker->Attribute(screen);
        ASSERT_EQ(Lines(), Found{"outside window"});
        EXPECT_EQ(checker->Findings()[0].rects, c.rects);
        EXPECT_EQ(checker->Findings()[0].screen, screen);
        checker = std::make_unique<drawcheck::Checker>(&open);
        checker->SetNamer([&screen] { return screen; });
    }
}

TEST_F(DrawCheckTest, APanelMovedByHandIsJudgedOnceItStops) {
    // Slid in from the right a step each frame, as a screen's own update
    // moves it, then left at rest half outside.
    auto *panel = new KUIElement(KUIElement::s_root);
    panel->setName("SLID");
    panel->addClassTag("Interface");
    panel->setSize(200, 100);
    drawnBefore = true;
    for (float x = 900; x > 650; x -= 50) {
        panel->setPosition(x, 10);
        EXPECT_EQ(Draw(), Found{}) << x;
    }
    EXPECT_EQ(Draw(), Found{"offscreen SLID"});
}

TEST_F(DrawCheckTest, ATextOrButtonUnderAnOpaquePictureDrawnLaterIsFound) {
    const uint8_t solid[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t clear[32] = {};
    // Under a later sibling panel: found.
    Label(KUIElement::s_root, "BEHIND", "Your table is ready.", 10, 10, 300, 30);
    Picture(KUIElement::s_root, "SHEET", 0, 0, 200, 200, solid);
    // Over its own background, and a background child of the text: sound.
    KUIImage *backdrop = Picture(KUIElement::s_root, "BACKDROP", 300, 0, 200, 200, solid);
    KUIText *over = Label(backdrop, "ON_TOP", "Menu", 10, 10, 150, 30);
    Picture(over, "UNDERLAY", 0, 0, 150, 30, solid);
    // A later picture that is clear there, one faded out, one only
    // touching the text's lines: sound.
    Label(KUIElement::s_root, "CLEAR", "Open", 10, 300, 200, 30);
    Picture(KUIElement::s_root, "GLASS", 0, 290, 200, 60, clear);
    Label(KUIElement::s_root, "FADED", "Open", 300, 300, 200, 30);
    Picture(KUIElement::s_root, "GHOST", 300, 290, 200, 60, solid)->setAlpha(0.3f);
    Label(KUIElement::s_root, "SHORT", "Hi", 10, 400, 300, 30);
    Picture(KUIElement::s_root, "BESIDE", 100, 390, 100, 60, solid);
    // A button under a later sibling.
    Button("HIDDEN", 600, 300);
    Picture(KUIElement::s_root, "LID", 590, 290, 100, 100, solid);
    EXPECT_EQ(Draw(), (Found{"covered BEHIND", "covered HIDDEN"}));
    EXPECT_EQ(checker->Findings()[0].rects.substr(checker->Findings()[0].rects.find(" under ")),
              " under SHEET (0,0)-(200,200)");
}

TEST_F(DrawCheckTest, AButtonIsJudgedByWhatItDrawsAndATooltipCoversNothing) {
    const uint8_t solid[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Buttons sized by a wide part they keep hidden, drawing only a small
    // face: a neighbour beside the face, or the screen's edge beside it,
    // is sound; a neighbour over the face, or the face past the edge, is
    // found.
    const auto faced = [&](const char *name, float x, float y) {
        KUIButton *button = Button(name, x, y);
        button->setSize(300, 40);
        Picture(button, "face", 0, 0, 60, 40, solid);
        Picture(button, "cloud", 0, 0, 300, 40, solid)->setVisible(false, false);
        return button;
    };
    faced("BESIDE", 100, 100);
    Picture(KUIElement::s_root, "NEIGHBOUR", 250, 100, 60, 40, solid);
    faced("UNDER", 100, 200);
    Picture(KUIElement::s_root, "ON_FACE", 120, 200, 60, 40, solid);
    // A strip in front of the face's foot hides a fifth of it: sound.
    faced("BEHIND_CURB", 300, 200);
    Picture(KUIElement::s_root, "CURB", 300, 232, 60, 8, solid);
    faced("NEAR_EDGE", 700, 300);
    faced("PAST_EDGE", 760, 400);
    // A tooltip shown over a button: sound.
    Button("HOVERED", 400, 500);
    auto *tip = new KUIElement(KUIElement::s_root);
    tip->addClassTag("GuiTip");
    Picture(tip, "TIP_FACE", 380, 480, 200, 80, solid);
    EXPECT_EQ(Draw(), (Found{"offscreen PAST_EDGE", "covered UNDER"}));
}

TEST_F(DrawCheckTest, OnlyThePlayersOwnFigureMayStandBeforeAMapBuilding) {
    const uint8_t solid[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const auto building = [&](const char *name, float x) {
        KUIButton *button = Button(name, x, 100);
        button->addClassTag("GuiBuilding");
        return button;
    };
    // A figure, drawn after what it stands before, hiding half of it.
    const auto figure = [&](const char *name, float x) {
        auto *marker = new KUIElement(KUIElement::s_root);
        marker->setName(name);
        marker->addClassTag("GuiMarker");
        marker->setSize(800, 600);
        Picture(marker, "head", x, 100, 40, 40, solid);
        return marker;
    };
    building("AT_THE_DOOR", 100);
    building("BEHIND_A_STRANGER", 300);
    Button("PLAIN_BUTTON", 500, 100);
    Label(KUIElement::s_root, "SIGN", "Open", 700, 100, 60, 30);
    KUIElement *own = figure("PLAYER", 100);
    figure("STRANGER", 300);
    // The player's own figure reaching over a button that is no building,
    // and over a text, still covers them.
    Picture(own, "hand", 500, 100, 40, 40, solid);
    Picture(own, "hand", 700, 95, 40, 40, solid);
    checker->SetOwnFigure([own] { return own; });
    EXPECT_EQ(Draw(), (Found{"covered BEHIND_A_STRANGER", "covered PLAIN_BUTTON", "covered SIGN"}));
}

TEST_F(DrawCheckTest, UnderATipWaitingForItsAnswerOnlyWhatTakesClicksCanBeCovered) {
    const uint8_t solid[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const auto button = [](const char *name, float x, float y, bool active, KUIElement *parent) {
        auto *made = new GuiButton(parent);
        made->setName(name);
        made->setPosition(x, y);
        made->setSize(80, 40);
        made->SetActive(active);
        return made;
    };
    // A tip with its OK button dims the screen; the map's buttons are
    // switched off while it stands, the sidebar's controls stay on.
    button("MAP_BUILDING", 100, 100, false, KUIElement::s_root);
    button("SIDEBAR_CONTROL", 300, 100, true, KUIElement::s_root);
    Label(KUIElement::s_root, "MAP_LABEL", "Diner", 500, 100, 100, 30);
    // A control the tip shows again by laying its copy on the control's
    // own place, and one whose copy stands elsewhere.
    button("COPIED", 100, 300, true, KUIElement::s_root);
    button("COPIED_ASIDE", 300, 300, true, KUIElement::s_root);
    auto *modal = new GuiTutorialPopup(KUIElement::s_root, "EAT_REMINDER", "TEXT", 400, 300, 700, 400, 0);
    ASSERT_NE(modal->firstButton, nullptr);
    Picture(modal, "MODAL_FACE", 50, 50, 700, 100, solid);
    Picture(button("COPIED", 100, 300, true, modal), "copy_face", 0, 0, 80, 40, solid);
    Picture(button("COPIED_ASIDE", 320, 300, true, modal), "copy_face", 0, 0, 80, 40, solid);
    // A tip without an answer leaves the screen as it is: what it covers
    // is covered, switched off or not.
    button("UNDER_PLAIN_TIP", 600, 450, false, KUIElement::s_root);
    auto *plain = new GuiTutorialPopup(KUIElement::s_root, "WELCOME_1", "TEXT", 400, 300, 700, 500, 0);
    ASSERT_EQ(plain->firstButton, nullptr);
    Picture(plain, "PLAIN_FACE", 580, 430, 200, 100, solid);
    EXPECT_EQ(Draw(), (Found{"covered SIDEBAR_CONTROL", "covered MAP_LABEL", "covered COPIED_ASIDE",
                             "covered UNDER_PLAIN_TIP"}));
}

TEST_F(DrawCheckTest, AFindingIsFiledUnderTheScreenItWasDrawnOn) {
    // The frame that draws the fault brings another screen on top.
    std::string drawing = "Map";
    checker->SetNamer([&drawing] { return drawing; });
    Label(KUIElement::s_root, "RAW", "Price: ${0}", 10, 10, 300, 30);
    KUIElement::updateAll();
    KUIElement::drawLayer(0);
    drawing = "Popup";
    checker->Attribute("Popup");
    ASSERT_EQ(checker->Findings().size(), 1u);
    EXPECT_EQ(checker->Findings()[0].screen, "Map");
}

// The faults a player sees at once, each planted in a small tree beside
// the sound cases that look like it.
struct Planted {
    const char *name;
    std::function<void(class PlantedFaultTest &)> build;
    std::vector<std::string> found;
};

class PlantedFaultTest : public DrawCheckTest, public ::testing::WithParamInterface<Planted> {
public:
    using DrawCheckTest::Picture;
    void TearDown() override {
        KUIElement::deleteAllElements();
        Draw::ReleaseAll();
        if (!savedDataPath.empty()) KMiscTools::setDataPath(savedDataPath.c_str());
        DrawCheckTest::TearDown();
    }

    KUIElement *Group(const char *name, const char *tag = nullptr, KUIElement *parent = KUIElement::s_root) {
        auto *group = new KUIElement(parent);
        group->setName(name);
        if (tag) group->addClassTag(tag);
        group->setSize(800, 600);
        return group;
    }
    KUIText *Text(KUIElement *parent, const char *name, const char *text, float x, float y, float w = 200) {
        return Label(parent, name, text, x, y, w, 30);
    }
    KUIImage *Sheet(KUIElement *parent, const char *name, float x, float y, float w, float h) {
        static const uint8_t solid[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        return Picture(parent, name, x, y, w, h, solid);
    }
    // The map's sign with its word drawn into the picture, 80 x 30.
    GuiSprite *Sign(KUIElement *parent, const char *name, float x, float y) {
        UseDataFolder();
        EXPECT_TRUE(guitest::WritePng(dir.file("images/map/mallSign.png"), 80, 30, 0xffc04080u));
        auto *sign = new GuiSprite(parent, 1, false);
        sign->setName(name);
        sign->AddFrame("images/map/mallSign.png", 1, false, 0);
        sign->setPosition(x, y);
        return sign;
    }
    // An upright meter 20 x 200 showing `value` (of 1), snapped there.
    GuiMeter *Meter(const char *name, float x, float value) {
        UseDataFolder();
        EXPECT_TRUE(guitest::WritePng(dir.file("fill.png"), 20, 200, 0xff00ff00u));
        XMLData node;
        const std::string xml = std::string("<meter name=\"") + name +
                                "\" orientation=\"vertical\"><sprite name=\"meter\"><file>fill.png</file></sprite></meter>";
        EXPECT_TRUE(node.LoadFromMemory(xml.data(), xml.size(), false, "meter.xml"));
        auto *meter = new GuiMeter(KUIElement::s_root, &node);
        meter->setPosition(x, 300);
        meter->SetValue(value, true, true);
        return meter;
    }
    // The player's energy against its maximum, as the sidebar's meter
    // named METER_TIME stands for it.
    void Energy(float energy, float most) {
        checker->SetStatedValue([energy, most](KUIElement *meter, drawcheck::Stated &stated) {
            if (std::string(meter->getName()) != "METER_TIME") return false;
            stated = {energy, most, "energy " + std::to_string(int(energy)) + " of " + std::to_string(int(most))};
            return true;
        });
    }

    // The pictures are read from the test's own folder.
    void UseDataFolder() {
        if (!savedDataPath.empty()) return;
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath((dir.path() + "/").c_str());
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
};

std::string PrintPlanted(const ::testing::TestParamInfo<Planted> &info) {
    return info.param.name;
}

const Planted kPlanted[] = {
    {"TextOverText",
     [](PlantedFaultTest &t) {
         // The course's price written twice, a few letters apart.
         KUIElement *panel = t.Group("courses", "Interface");
         t.Text(panel, "TXT_PRICE", "$120 a lesson", 100, 100);
         t.Text(panel, "TXT_PRICE_OLD", "$90", 150, 104);
     },
     {"overtext courses/TXT_PRICE"}},
    {"ShadowChildAndNeighbourAreSound",
     [](PlantedFaultTest &t) {
         KUIElement *panel = t.Group("panel", "Interface");
         t.Text(panel, "TITLE_SHADOW", "Diner", 100, 100);
         t.Text(panel, "TITLE", "Diner", 102, 102);
         t.Text(t.Text(panel, "ROW", "Soup of the day", 100, 200), "ROW_BADGE", "New", 10, 0);
         t.Text(panel, "WAGE_LABEL", "Wage", 100, 300, 60);
         t.Text(panel, "WAGE", "$12", 160, 300, 60);
     },
     {}},
    {"TextUnderAnOpaqueSheetIsCoveredNotOverwritten",
     [](PlantedFaultTest &t) {
         t.Text(KUIElement::s_root, "BEHIND", "Your table is ready.", 100, 100);
         t.Sheet(KUIElement::s_root, "SHEET", 90, 90, 300, 60);
         t.Text(KUIElement::s_root, "ON_SHEET", "Menu", 110, 105);
     },
     {"covered BEHIND"}},
    {"FlyawayOnTheWorkPanelsWage",
     [](PlantedFaultTest &t) {
         KUIElement *work = t.Group("work", "Interface");
         t.Text(work, "TXT_WAGE", "Wage: $12 an hour", 300, 200);
         // Rising from the pointer, it is judged on its way.
         KUIElement *flyaway = t.Group("flyaway", "GuiFlyaway");
         flyaway->setSize(100, 30);
         t.Text(flyaway, "TXT_TEXT", "+$48", 0, 0, 100);
         flyaway->animatePosition(320, 210, 320, 60, 0, 1500, KUIElement::kEaseLinear);
     },
     {"overlaid work/TXT_WAGE"}},
    {"NoticeOnAPopupsTitle",
     [](PlantedFaultTest &t) {
         KUIElement *popup = t.Group("POPUP", "View");
         t.Text(popup, "TXT_TITLE", "The Morning Paper", 250, 240, 300);
         KUIElement *notice = t.Group("notice", "GuiNotification");
         notice->setSize(1, 1);
         t.Text(notice, "<label>", "Trophy won: First pay", 260, 250, 260);
         t.Sheet(notice, "icon", 380, 180, 64, 64);
     },
     {"overlaid POPUP/TXT_TITLE"}},
    {"TutorialRingOverTheLabelItPointsAt",
     [](PlantedFaultTest &t) {
         // The ring pulses for as long as its tip is up: it is never at rest.
         KUIElement *sidebar = t.Group("sidebar", "Interface");
         t.Text(sidebar, "TXT_MAX", "max", 100, 300, 60);
         KUIImage *ring = t.Sheet(sidebar, "ring", 90, 280, 96, 96);
         ring->addClassTag("TutorialArrow");
         ring->animateScale(0.9f, 1.2f, 0.0, 5000.0, KUIElement::kEaseLinear);
     },
     {"overlaid sidebar/TXT_MAX"}},
    {"TutorialRingAroundItsLabelIsSound",
     [](PlantedFaultTest &t) {
         // Opaque only along its edge: the label reads through its middle.
         static const uint8_t ringMask[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0xE0, 0x07, 0xE0, 0x07,
                                              0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0,
                                              0x07, 0xE0, 0x07, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
         KUIElement *sidebar = t.Group("sidebar", "Interface");
         t.Text(sidebar, "TXT_MAX", "max", 125, 325, 50);
         KUIImage *ring = t.Picture(sidebar, "ring", 100, 290, 100, 100, ringMask);
         ring->addClassTag("TutorialArrow");
         ring->animateScale(0.9f, 1.0f, 0.0, 5000.0, KUIElement::kEaseLinear);
     },
     {}},
    {"NoticeOnTheMallsSign",
     [](PlantedFaultTest &t) {
         KUIElement *map = t.Group("MAP", "View");
         t.Sign(map, "A_MALL_SIGN", 630, 250);
         KUIElement *notice = t.Group("notice", "GuiNotification");
         notice->setSize(1, 1);
         t.Text(notice, "<label>", "Good morning!", 540, 250, 160);
         // Clear of it, above.
         KUIElement *other = t.Group("other", "GuiNotification");
         other->setSize(1, 1);
         t.Text(other, "<label>", "Good morning!", 540, 206, 160);
     },
     {"overlaid MAP/A_MALL_SIGN"}},
    {"EffectsClearOfLabelsOrFadedAreSound",
     [](PlantedFaultTest &t) {
         KUIElement *work = t.Group("work", "Interface");
         t.Text(work, "TXT_WAGE", "Wage: $12 an hour", 300, 200);
         KUIElement *flyaway = t.Group("flyaway", "GuiFlyaway");
         t.Text(flyaway, "TXT_TEXT", "+$48", 300, 400, 100);
         KUIElement *notice = t.Group("notice", "GuiNotification");
         t.Text(notice, "<label>", "It is getting late.", 300, 200)->setAlpha(0.1f);
     },
     {}},
    {"ValueAboveItsStatedMaximumInAText",
     [](PlantedFaultTest &t) {
         t.Text(KUIElement::s_root, "TIP_TIME", "643 of 550 left today.", 10, 10, 400);
         t.Text(KUIElement::s_root, "SAVINGS", "$1,200 of $1,000 saved", 10, 50, 400);
         t.Text(KUIElement::s_root, "PAGE", "Page 2 of 3", 10, 90, 400);
         t.Text(KUIElement::s_root, "FULL", "550 of 550 left today.", 10, 130, 400);
         t.Text(KUIElement::s_root, "GROUPED", "Day 1,200 of 1,500", 10, 170, 400);
         t.Text(KUIElement::s_root, "WORDS", "Best of 3, 5 of them won", 10, 210, 400);
     },
     {"bound TIP_TIME", "bound SAVINGS"}},
    {"EnergyAboveItsMaximum",
     [](PlantedFaultTest &t) {
         t.Energy(643, 550);
         t.Meter("METER_TIME", 100, 1.0f);
     },
     {"bound METER_TIME"}},
    {"MeterAtAQuarterForAFullValue",
     [](PlantedFaultTest &t) {
         t.Energy(550, 550);
         t.Meter("METER_TIME", 100, 0.25f);
     },
     {"gauge METER_TIME"}},
    {"MetersThatAgreeWithTheirValuesAreSound",
     [](PlantedFaultTest &t) {
         t.Energy(275, 550);
         t.Meter("METER_TIME", 100, 0.5f);
         // One the game states nothing for, judged by its own value, and
         // one still gliding to its value.
         t.Meter("METER_OTHER", 200, 0.75f);
         t.Meter("METER_GLIDING", 300, 0.25f)->SetValue(1.0f, true, false);
     },
     {}},
};

TEST_P(PlantedFaultTest, IsFoundNamingIt) {
    GetParam().build(*this);
    EXPECT_EQ(Draw(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Faults, PlantedFaultTest, ::testing::ValuesIn(kPlanted), PrintPlanted);

TEST_F(PlantedFaultTest, ATextOverAnotherNamesBothAndAMeterSaysItsValue) {
    kPlanted[0].build(*this);
    Energy(550, 550);
    Meter("METER_TIME", 500, 0.25f);
    Draw();
    ASSERT_EQ(checker->Findings().size(), 2u);
    EXPECT_EQ(checker->Findings()[0].Line(),
              "gauge on Fixture: METER_TIME \"fill 25% of its length for a value of 100%: energy 550 of 550\" "
              "(500,300)-(520,500)");
    EXPECT_EQ(checker->Findings()[1].Line(),
              "overtext on Fixture: courses/TXT_PRICE \"$120 a lesson\" (100,100)-(239,123) under "
              "courses/TXT_PRICE_OLD \"$90\" (150,104)-(189,127)");
}

class ClickCheckTest : public DrawCheckTest {
protected:
    // A click as the walks make it: the pointer comes to rest on the
    // button, then a press and a release, with a frame between each.
    void ClickOn(KUIButton *button) {
        const int32_t x = int32_t(button->getX() + 10), y = int32_t(button->getY() + 10);
        Send(KWindowEvent::kMouseMove, x, y);
        checker->BeforeClick();
        Send(KWindowEvent::kButtonDown, x, y);
        Send(KWindowEvent::kButtonUp, x, y);
        for (int32_t i = 0; i < drawcheck::Checker::kClickFrames; ++i) Frame();
    }
    void Send(int32_t type, int32_t x, int32_t y) {
        KWindowEvent event = testsupport::PointerEvent(type, x, y);
        KUIElement::dispatchEvent(&event);
        Frame();
    }
    void Frame() {
        Draw();
        checker->FramePassed();
    }
};

KUIText *g_clickAnswer = nullptr;
void AnswerClick(KUIMessage *message) {
    if (message->code == KUIButton::kMessageClick && g_clickAnswer) g_clickAnswer->setText("Done");
}

TEST_F(ClickCheckTest, AClickOnAnEnabledButtonThatChangesNothingIsFound) {
    KUIButton *idle = Button("IDLE", 100, 100);
    KUIButton *answers = Button("ANSWERS", 300, 100);
    g_clickAnswer = Label(KUIElement::s_root, "ANSWER", "", 300, 200, 200, 30);
    answers->setMessageCallback(AnswerClick);
    KUIButton *off = Button("OFF", 500, 100);
    off->setEnabled(false);
    KUIElement::updateAll();
    ClickOn(answers);
    ClickOn(off);
    ClickOn(idle);
    checker->Settle();
    g_clickAnswer = nullptr;
    EXPECT_EQ(Lines(), (Found{"deadclick IDLE"}));
}

TEST_F(DrawCheckTest, AnOpenFindingIsLeftOutAndFailsOnceItsWalkNoLongerMeetsIt) {
    open = {{"slot", "*", "RAW", "WalkA", "open: a raw slot"},
            {"cut", "Fixture", "GONE", "WalkA", "open: fixed meanwhile"},
            {"cut", "Fixture", "ELSEWHERE", "WalkB", "open: met by another walk"},
            {"slot", "*", "*/SIDEBAR/RAW", "WalkA", "open: the same on every screen"},
            {"*", "*", "BOARD/*", "WalkA", "open: one fault every element under it meets, in any way"}};
    Label(KUIElement::s_root, "RAW", "Price: ${0}", 10, 10, 300, 30);
    auto *sidebar = new KUIElement(KUIElement::s_root);
    sidebar->setName("SIDEBAR");
    sidebar->setSize(400, 100);
    Label(sidebar, "RAW", "Energy: {0}", 10, 50, 300, 30);
    auto *board = new KUIElement(KUIElement::s_root);
    board->setName("BOARD");
    board->setSize(400, 100);
    Label(board, "ONE", "Won: {0}", 10, 400, 300, 30);
    Label(board, "TWO", "Lost: {0}", 10, 450, 300, 30);
    // Only what lies under the path: a sibling whose name begins alike is not.
    Label(KUIElement::s_root, "BOARDS", "Drawn: {0}", 10, 500, 300, 30);
    EXPECT_EQ(Draw(), Found{"slot BOARDS"});
    const std::string unlisted = "slot on Fixture: BOARDS \"Drawn: {0}\" (10,500)-(310,530)\n";
    EXPECT_EQ(checker->Report("Layouts/Smoke.WalkA/Wide"),
              unlisted + "no longer met (remove it from the open findings): cut on Fixture: GONE\n");
    EXPECT_EQ(checker->Report("Layouts/Smoke.WalkC/Wide"), unlisted);
}

} // namespace
