// GuiSidebar: building from its node, the maximum-energy line, the random
// arm pose, a template with a child missing and the clean-up.
#include "game/ui/hud/GuiSidebar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/KImageTestSupport.h"
#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiCounter.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAttentionPuller.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/hud/GuiTimeAnimation.h"
#include "game/ui/hud/GuiTrail.h"
#include "game/ui/hud/GuiTrophyAnimation.h"
#include "game/ui/widgets/GuiItem.h"
#include "tests/game/ui/hud/PickedTopStack.h"
#include "tests/game/ui/hud/SidebarFixture.h"

namespace {

// A left arm asset of count poses.
std::string Arm(const std::string &name, int count) {
    return "<asset name=\"" + name + "\"><sprites><spritecolor name=\"base\"><file count=\"" +
           std::to_string(count) +
           "\" minAlpha=\"1\">images/meter.png</file></spritecolor></sprites></asset>";
}

// Keeps the names of the events heard, and the last tooltip event.
class SidebarCatcher {
public:
    SidebarCatcher() {
        for (const char *name : {"EVENT_TOOLTIP_HAPPINESS", "EVENT_TOOLTIP_HIDE",
                                 "EVENT_HUNGER_BUTTON_SIDEBAR", "EVENT_RENT_DUE"})
            EventHandler::appendMemberCallback(name, this, &SidebarCatcher::Keep);
    }
    ~SidebarCatcher() { EventHandler::RemoveEventsRelatedTo(this); }
    void Keep(EEvent *event) {
        names.push_back(event->GetName());
        if (auto *tip = dynamic_cast<EEventTip *>(event)) {
            tipTarget = tip->target;
            tipText = tip->GetText();
        }
    }
    std::vector<std::string> names;
    GuiTip *tipTarget = nullptr;
    NotificationText tipText{"unset", "unset"};
};

class GuiSidebarTest : public hudtest::SidebarTest {};

TEST_F(GuiSidebarTest, TheNodeBuildsThePlayersStateAndStopsTheTrails) {
    GuiSidebar *bar = Make();
    EXPECT_STREQ(bar->getName(), "SIDEBAR");
    EXPECT_EQ(bar->getY(), 100.0f);
    EXPECT_EQ(bar->player, g_player);
    EXPECT_EQ(bar->GetAvatar(), bar->elements["AVATAR"]);
    EXPECT_FLOAT_EQ(bar->happyMeter->GetValue(true), 0.5f);
    // The energy meter's tube is the player's own maximum.
    EXPECT_FLOAT_EQ(bar->timeMeter->GetValue(true), g_player->GetTrait("energy") / g_player->GetTrait("energymax"));
    // The sickness check snaps the happy meter.
    EXPECT_FLOAT_EQ(bar->happyMeter->GetValue(false), 0.5f);

    // The labels: truncated, grouped.
    EXPECT_EQ(bar->intelligenceLabel->getText(), std::string("12,345"));
    EXPECT_EQ(bar->charmLabel->getText(), std::string("7"));
    EXPECT_EQ(bar->practicalityLabel->getText(), std::string("1,000"));

    // The money rolls from 0 to what is on hand.
    EXPECT_EQ(bar->moneyCounter->GetValue(true), 1234);
    EXPECT_EQ(bar->moneyCounter->GetValue(false), 0);
    for (int i = 0; i < 400 && bar->moneyCounter->GetValue(false) != 1234; ++i)
        bar->moneyCounter->update();
    EXPECT_EQ(bar->moneyCounter->GetValue(false), 1234);

    // Not eaten yet: the hunger alert shows; the rent alert is hidden.
    EXPECT_TRUE(bar->hungerButton->GetElement("alert")->visible);
    EXPECT_FALSE(bar->rentButton->GetElement("alert")->visible);

    // The marks on the happy meter: the line at 0.75, sad at 0.02, happy
    // with its box's lower edge the mark gap above the line.
    GuiSprite *happyLine = Indicator(bar->happyMeter);
    ASSERT_NE(happyLine, nullptr);
    EXPECT_FLOAT_EQ(happyLine->getY(), 25.0f - 4.0f + 1.0f);
    std::vector<KUIElement *> marks;
    for (KUIElement *child = bar->happyMeter->children.head; child; child = KList<KUIElement>::nextOf(child))
        if (child->hasClassTag("GuiText")) marks.push_back(child);
    ASSERT_EQ(marks.size(), 2u);
    // Each mark's text is set against the right side of the room left of
    // the bar, which reaches out left of the meter.
    for (KUIElement *mark : marks) {
        EXPECT_EQ(mark->getX(), -GuiSidebar::kMarkTextLead);
        EXPECT_EQ(static_cast<GuiText *>(mark)->alignment, 1);
    }
    EXPECT_NEAR(MarkerShare(marks[0]), 0.02f, 1e-5);
    EXPECT_NEAR(MarkerShare(marks[1]), 0.75f + (20.0f / 2.0f + GuiSidebar::kMarkGap) / 100.0f, 1e-5);
    // The max text stands upright on the turned time meter.
    GuiText *maxText = MarkerText(bar->timeMeter);
    ASSERT_NE(maxText, nullptr);
    EXPECT_EQ(maxText->rotation, -90.0f);
    EXPECT_EQ(maxText->getWidth(), bar->timeMeter->getWidth() - GuiSidebar::kMeterBarWidth - GuiSidebar::kMarkGap +
                                       GuiSidebar::kMarkTextLead);
    EXPECT_EQ(maxText->getHeight(), 20.0f);

    // Three stopped trails at their places.
    struct Place {
        GuiTrail *trail;
        float x, y;
    };
    for (const Place &place : {Place{bar->happyTrail, 214, 136}, Place{bar->energyTrail, 264, 106},
                               Place{bar->moneyTrail, 190, 10}}) {
        ASSERT_NE(place.trail, nullptr);
        EXPECT_EQ(place.trail->getParent(), bar);
        EXPECT_EQ(place.trail->getX(), place.x);
        EXPECT_EQ(place.trail->getY(), place.y);
        EXPECT_TRUE(place.trail->stopped);
        EXPECT_EQ(place.trail->countdown, -1);
        EXPECT_EQ(place.trail->spawnLeft, -20.0f);
        EXPECT_EQ(place.trail->spawnRight, 20.0f);
        EXPECT_EQ(place.trail->spawnUp, 3.0f);
        EXPECT_EQ(place.trail->spawnDown, 3.0f);
        EXPECT_TRUE(place.trail->gravity);
        EXPECT_EQ(place.trail->maxCount, 2);
    }
    EXPECT_EQ(bar->happyTrailFrames, -1);
    EXPECT_EQ(bar->rentCheckTime, 0u);
}

TEST_F(GuiSidebarTest, ButtonsAndMetersRaiseTheirEventsAndHideTheirTooltips) {
    GuiSidebar *bar = Make();
    SidebarCatcher catcher;
    KUIMessage click;
    click.code = KUIButton::kMessageClick;
    for (GuiButton *button : {bar->hungerButton, bar->rentButton}) {
        click.element = button;
        GuiButton::HandleMessage(&click);
    }
    EXPECT_EQ(catcher.names, (std::vector<std::string>{"EVENT_HUNGER_BUTTON_SIDEBAR", "EVENT_RENT_DUE"}));

    catcher.names.clear();
    Hover(bar->elements["sickFace"], true);
    Hover(bar->elements["sickFace"], false);
    EXPECT_EQ(catcher.names, (std::vector<std::string>{"EVENT_TOOLTIP_HAPPINESS", "EVENT_TOOLTIP_HIDE"}));
    EXPECT_EQ(catcher.tipTarget, bar->elements["TIP_HAPPINESS"]);
    EXPECT_EQ(catcher.tipText, NotificationText("", ""));

    catcher.names.clear();
    bar->happyMeter->onMouseOver();
    bar->happyMeter->onMouseLeave();
    EXPECT_EQ(catcher.names, (std::vector<std::string>{"EVENT_TOOLTIP_HAPPINESS", "EVENT_TOOLTIP_HIDE"}));

    // The quiet buttons have no sounds.
    for (const char *name :
         {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P", "interface_Meters_icon_Time", "happyFace"}) {
        auto *button = static_cast<GuiButton *>(bar->elements[name]);
        EXPECT_EQ(button->GetClickSound(), nullptr) << name;
        EXPECT_EQ(button->GetRolloverSound(), nullptr) << name;
    }

    // Controls back, trait buttons shown and hidden.
    bar->intelligenceButton->SetActive(false);
    bar->timeMeter->setEnabled(false);
    bar->EnableControls();
    EXPECT_TRUE(bar->intelligenceButton->IsActive());
    EXPECT_TRUE(bar->timeMeter->enabled);
    bar->SetICPButtonsState(false);
    EXPECT_FALSE(bar->charmButton->visible);
    bar->SetICPButtonsState(true);
    EXPECT_TRUE(bar->charmButton->visible);
}

// The portrait's window runs from the sidebar's top down to the figure's
// floor, across the sidebar, while the sidebar is shown on the screen on
// top; the columns of a fanfare's balloons and confetti keep off it.
TEST_F(GuiSidebarTest, TheCelebrationsKeepOffThePortrait) {
    hudtest::InstalledPickedTop stack;
    std::string node = hudtest::SidebarNode();
    const std::string avatar = R"(<avatar name="AVATAR"/>)";
    node.replace(node.find(avatar), avatar.size(), R"(<avatar name="AVATAR" offsetX="90" offsetY="180"/>)");
    GuiSidebar *bar = Make(node);
    bar->setSize(180.0f, 700.0f);
    g_sidebar = bar;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_FALSE(GuiSidebar::PortraitArea(KUIElement::s_root, x0, y0, x1, y1)) << "no screen on top";
    stack.top = KUIElement::s_root;
    ASSERT_TRUE(GuiSidebar::PortraitArea(KUIElement::s_root, x0, y0, x1, y1));
    EXPECT_EQ(x0, 0.0f);
    EXPECT_EQ(y0, 100.0f);
    EXPECT_EQ(x1, 180.0f);
    EXPECT_EQ(y1, 280.0f);

    auto *layer = new KUIElement(KUIElement::s_root);
    layer->setSize(1600.0f, 900.0f);
    auto *fanfare = new GuiFanfare(layer, 40, 40, 0, 0);
    size_t pieces = 0;
    for (const auto *places : {&fanfare->balloonPositions, &fanfare->confettiPositions})
        for (const auto &[column, row] : *places) {
            ++pieces;
            EXPECT_GE(column, 180.0f) << "a piece rises or falls over the portrait";
        }
    EXPECT_EQ(pieces, 80u);
    delete layer;

    bar->setVisible(false, false);
    EXPECT_FALSE(GuiSidebar::PortraitArea(KUIElement::s_root, x0, y0, x1, y1)) << "the sidebar hidden";
}

TEST_F(GuiSidebarTest, TheEnergyMeterFillsToTheMaximumEnergyAtItsTop) {
    struct Case {
        float energy, energyMax;
        float fill, line, textShare;
    };
    const Case cases[] = {
        // The text's middle half its height and a gap of 3 off the line.
        {550.0f, 550.0f, 1.0f, 0.98f, 0.86f},
        {275.0f, 550.0f, 0.5f, 0.98f, 0.86f},
        {500.0f, 1000.0f, 0.5f, 0.98f, 0.86f},
        {400.0f, 0.0f, 0.0f, 0.0f, 0.12f},
    };
    GuiSidebar *bar = Make();
    GuiSprite *line = Indicator(bar->timeMeter);
    GuiText *text = MarkerText(bar->timeMeter);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(text, nullptr);
    for (const Case &row : cases) {
        g_player->SetTrait("energymax", row.energyMax);
        g_player->SetTrait("energy", row.energy);
        bar->Update();
        EXPECT_FLOAT_EQ(bar->timeMeter->GetValue(true), row.fill) << row.energy << " of " << row.energyMax;
        // The line's lower edge one pixel under the share's height.
        EXPECT_NEAR(line->getY(), (1.0f - row.line) * 100.0f - 4.0f + 1.0f, 1e-3) << row.energyMax;
        EXPECT_EQ(text->getX(), -GuiSidebar::kMarkTextLead) << row.energyMax;
        EXPECT_NEAR(MarkerShare(text), row.textShare, 1e-5) << row.energyMax;
    }
}

TEST_F(GuiSidebarTest, ARandomArmPoseAlwaysDiffersAndOnePoseStays) {
    LoadRecords("");
    LoadAssets(Arm("MARMLEFT", 2) + Arm("FARMLEFT", 1));
    GuiSidebar *bar = Make();
    GuiAvatar *avatar = bar->GetAvatar();
    avatar->SetMale(true);
    avatar->SetBody("MBODY1");
    GuiSprite *arm = avatar->GetPart(GuiAvatar::ARMLEFT)->GetBase();
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->GetFrameCount(), 2);

    GuiSidebar::SetRandomAvatarFrame(); // no sidebar pointer: nothing
    EXPECT_EQ(arm->GetFrame(), 0);
    g_sidebar = bar;
    for (int i = 1; i <= 6; ++i) {
        GuiSidebar::SetRandomAvatarFrame();
        EXPECT_EQ(arm->GetFrame(), i % 2);
    }

    avatar->SetMale(false);
    avatar->SetBody("FBODY0");
    arm = avatar->GetPart(GuiAvatar::ARMLEFT)->GetBase();
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->GetFrameCount(), 1);
    GuiSidebar::SetRandomAvatarFrame();
    EXPECT_EQ(arm->GetFrame(), 0);
}

TEST_F(GuiSidebarTest, AMissingTimeMeterIsSkippedWithOneLogLine) {
    imagetest::LogCapture log;
    // The fixture draws no pictures: the log's lines about them are left out.
    auto sidebarLines = [&log] {
        std::vector<std::string> lines;
        for (const std::string &line : log.messages())
            if (line.find("GuiSidebar") != std::string::npos) lines.push_back(line);
        return lines;
    };
    GuiSidebar *bar = Make(hudtest::SidebarNode("METER_TIME"));
    const std::vector<std::string> lines = sidebarLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'METER_TIME'"), std::string::npos) << lines[0];
    EXPECT_EQ(bar->timeMeter, nullptr);
    EXPECT_NE(bar->happyMeter, nullptr);
    bar->Update();
    bar->EnableControls();
    EXPECT_TRUE(sidebarLines().empty());
}

TEST_F(GuiSidebarTest, DestroyingHandsThePullersOnAndDeletesTheAnimations) {
    GuiSidebar *bar = Make();
    g_sidebar = bar;
    // Running animations, one inside the sidebar, and two pullers.
    bar->timeAnimation = new GuiTimeAnimation(bar, 100.0f, 200.0f);
    bar->trophyAnimation = new GuiTrophyAnimation(KUIElement::s_root);
    auto *older = new GuiAttentionPuller(nullptr, bar, 0, 0, 1, 1, 0, 800);
    auto *newer = new GuiAttentionPuller(nullptr, KUIElement::s_root, 0, 0, 1, 1, 0, 800);
    bar->attentionPullers = {older, newer};
    SidebarCatcher catcher;
    delete bar;
    sidebar = nullptr;
    EXPECT_EQ(g_sidebar, nullptr);
    const auto &marked = PendingGarbage::Marked();
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked.at(older).descriptor, 301);
    EXPECT_EQ(marked.at(newer).descriptor, 301);
    PendingGarbage::Flush();
    // No listener of the sidebar is left.
    EventHandler::TriggerEvents(new EEvent("EVENT_CHECK_RENT_STATUS"));
    EventHandler::TriggerEvents(
        new EEventCharacterDetails("EVENT_CHARACTER_TRAIT_CHANGED", g_player, "energy", 1));
}

TEST_F(GuiSidebarTest, WithoutANodeTheSidebarIsEmpty) {
    GuiSidebar bare(nullptr);
    EXPECT_TRUE(bare.elements.empty());
    EXPECT_EQ(bare.player, nullptr);
    bare.Update();
    bare.EnableControls();
    bare.Cleanup();
}

} // namespace
