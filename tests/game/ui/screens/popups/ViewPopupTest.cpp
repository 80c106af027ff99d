// ViewPopup: the frame laid out for the panel, the dropped early close, the
// values in every text, the template fallback, the celebration, the alert
// bar taken in and given back, the closing events, and Return and Escape
// over a popup of one button.
#include "game/ui/screens/popups/ViewPopup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/hud/GuiFireworks.h"
#include "tests/game/ui/screens/popups/PopupFixture.h"

namespace {

class ViewPopupTest : public popuptest::PopupTest {
protected:
    // A popup pushed over the base view, as the main menu does.
    ViewPopup *Push(const std::string &style, const std::string &title = "", const std::string &body = "",
                    std::vector<std::string> values = {}) {
        auto *popup = new ViewPopup(style, title, body, "", std::move(values));
        popup->isPopup = true;
        View::PushView(popup, false);
        return popup;
    }
    static int IndexOf(KUIElement *element) {
        int index = 0;
        for (KUIElement *child = element->getParent()->children.head; child;
             child = static_cast<KUIElement *>(child->next), index++)
            if (child == element) return index;
        return -1;
    }
};

TEST_F(ViewPopupTest, APanelIsFramedAndCentredAndAnEarlyCloseIsDropped) {
    Popups(R"(<popup name="STANDARD" width="600px" height="400"/>)");
    ViewPopup *popup = Push("STANDARD");
    EXPECT_TRUE(popup->hasClassTag("ViewPopup"));
    EXPECT_TRUE(popup->visible);
    EXPECT_EQ(popup->getX(), 300.0f);
    EXPECT_EQ(popup->getY(), 250.0f);
    EXPECT_EQ(popup->getWidth(), 600.0f);
    EXPECT_EQ(popup->getHeight(), 400.0f);
    ASSERT_NE(popup->subContainer, nullptr);
    EXPECT_STREQ(popup->subContainer->getName(), "popup_subContainer");
    EXPECT_EQ(popup->subContainer->getWidth(), 1200.0f);
    EXPECT_EQ(popup->subContainer->getHeight(), 900.0f);
    EXPECT_EQ(popup->background->getX(), 25.0f);
    EXPECT_EQ(popup->background->getY(), 30.0f);
    EXPECT_EQ(popup->background->getWidth(), 550.0f);
    EXPECT_EQ(popup->background->getHeight(), 340.0f);
    EXPECT_EQ(popup->corners[1]->getX(), 569.0f);
    EXPECT_EQ(popup->corners[1]->getY(), 0.0f);
    EXPECT_EQ(popup->corners[2]->getX(), 569.0f);
    EXPECT_EQ(popup->corners[2]->getY(), 369.0f);
    EXPECT_EQ(popup->corners[3]->getY(), 369.0f);
    EXPECT_EQ(popup->sides[0]->getX(), 29.0f);
    EXPECT_EQ(popup->sides[0]->getWidth(), 540.0f);
    EXPECT_EQ(popup->sides[1]->getX(), 579.0f);
    EXPECT_EQ(popup->sides[1]->getHeight(), 340.0f);
    EXPECT_EQ(popup->sides[2]->getY(), 379.0f);
    EXPECT_EQ(popup->sides[3]->getY(), 29.0f);
    // Back to front under "popup_window", the heading last.
    const std::vector<KUIElement *> order = {
        popup->background, popup->corners[0], popup->sides[0], popup->corners[1], popup->sides[3],
        popup->sides[1],   popup->corners[3], popup->sides[2], popup->corners[2], popup->header};
    for (size_t i = 0; i < order.size(); i++)
        EXPECT_EQ(IndexOf(order[i]), static_cast<int>(i)) << i;
    EXPECT_EQ(IndexOf(popup->window), 0) << "the frame lies under the template's widgets";
    // No title anywhere: no heading.
    EXPECT_EQ(popup->titleText, nullptr);
    EXPECT_FALSE(popup->header->visible);

    Raise("EVENT_CLOSE");
    EXPECT_EQ(popup->closeCount, 0) << "dropped while the panel grows";
    Frame();
    EXPECT_EQ(View::GetTopView(), popup);
    Open(popup);
    EXPECT_EQ(popup->subContainer->scaleX, 1.07f);
    EXPECT_EQ(popup->subContainer->alpha, 1.0f);
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(popup->closeCount, 1);
    EXPECT_FALSE(popup->active);
    Frame();
    EXPECT_EQ(View::GetTopView(), base);
}

TEST_F(ViewPopupTest, ValuesFillTheTitleAndEveryTextAndTheBodyKeyIsShown) {
    Popups(R"(<popup name="STANDARD" width="600" height="400" titleID="PLAIN">)" +
           Text("TXT_MESSAGE", "PLAIN") + Text("TXT_OTHER", "OTHER") + "</popup>");
    ViewPopup *popup = Push("STANDARD", "TITLE", "BODY", {"a", "b"});
    ASSERT_NE(popup->titleText, nullptr);
    EXPECT_EQ(popup->GetTitleID(), "TITLE") << "the event's title wins over the template's";
    EXPECT_EQ(Shown(popup->titleText), "Title a");
    EXPECT_EQ(popup->titleText->getWidth(), 600.0f);
    EXPECT_EQ(popup->titleText->getHeight(), 53.0f);
    EXPECT_TRUE(popup->header->visible);
    // The banner's stretched middle reaches under both its ends, so that
    // no seam shows between them on a scaled screen, and the banner
    // stands on whole pixels.
    const auto &banner = popup->headings;
    EXPECT_LT(banner[1]->getX(), banner[0]->getX() + banner[0]->getWidth());
    EXPECT_GT(banner[1]->getX() + banner[1]->getWidth(), banner[2]->getX());
    EXPECT_EQ(popup->header->getX(), std::trunc(popup->header->getX()));
    EXPECT_EQ(Shown(popup->namedElements["TXT_MESSAGE"]), "Body a b");
    EXPECT_EQ(Shown(popup->namedElements["TXT_OTHER"]), "Other b");

    // Without values the texts keep their keys unfilled; the template's
    // title stands in.
    ViewPopup *plain = Push("STANDARD", "", "BODY");
    EXPECT_EQ(plain->GetTitleID(), "PLAIN");
    EXPECT_EQ(Shown(plain->titleText), "Plain");
    EXPECT_EQ(Shown(plain->namedElements["TXT_MESSAGE"]), "Body {0} {1}");
}

TEST_F(ViewPopupTest, AMissingStyleFallsBackToStandardElseAnEmptyPanelThatStillCloses) {
    Popups(R"(<popup name="standard" width="100" height="100"/>)"
           R"(<popup name="STANDARD" width="600" height="400">)" +
           Text("TXT_MESSAGE", "PLAIN") + "</popup>");
    ViewPopup *fallback = Push("NO_SUCH_STYLE");
    EXPECT_EQ(fallback->getWidth(), 600.0f) << "the exact name, not the first in any case";
    EXPECT_EQ(fallback->namedElements.count("TXT_MESSAGE"), 1u);
    EXPECT_EQ(fallback->GetStyle(), "NO_SUCH_STYLE");

    Popups(R"(<popup name="OTHER" width="600" height="400"/>)");
    ViewPopup *empty = Push("NO_SUCH_STYLE");
    EXPECT_EQ(empty->getWidth(), 0.0f);
    EXPECT_EQ(empty->getHeight(), 0.0f);
    EXPECT_EQ(empty->getX(), 600.0f);
    EXPECT_TRUE(empty->namedElements.empty());
    Open(empty);
    Raise("EVENT_POPUP_CANCEL");
    EXPECT_EQ(empty->closeCount, 1);
}

TEST_F(ViewPopupTest, CelebratingStylesGetAFanfareAndTheExpertFireworksOnlyWithEffects) {
    Popups(R"(<popup name="EXPERT_REACHED" width="600" height="400"/>)"
           R"(<popup name="ALERT_SALE" width="600" height="400"/>)"
           R"(<popup name="STANDARD" width="600" height="400"/>)");
    struct Case {
        const char *style;
        const char *body;
        bool effects;
        bool fanfare;
        bool fireworks;
    };
    const Case cases[] = {
        {"EXPERT_REACHED", "", true, true, true},
        {"ALERT_SALE", "", true, true, false},
        {"STANDARD", "ALERT_PHONE_SALE", true, true, false},
        {"STANDARD", "PLAIN", true, false, false},
        {"EXPERT_REACHED", "", false, false, false},
        {"ALERT_SALE", "", false, false, false},
    };
    for (const Case &c : cases) {
        Settings::current->effects = c.effects;
        ViewPopup *popup = Push(c.style, "", c.body);
        const std::string label = std::string(c.style) + " " + c.body + (c.effects ? " on" : " off");
        ASSERT_EQ(popup->fanfare != nullptr, c.fanfare) << label;
        ASSERT_EQ(popup->fireworks != nullptr, c.fireworks) << label;
        if (popup->fanfare) {
            EXPECT_EQ(popup->fanfare->getParent(), popup) << label;
            EXPECT_EQ(popup->fanfare->getX(), -300.0f) << label;
            EXPECT_EQ(popup->fanfare->getY(), -250.0f) << label;
            EXPECT_EQ(popup->fanfare->balloonCount, 20) << label;
            EXPECT_EQ(popup->fanfare->confettiCount, 0) << label;
            EXPECT_FALSE(popup->fanfare->IsDone()) << label;
            // Drawn before the panel with its buttons, never over them.
            bool fanfareFirst = false;
            for (KUIElement *child = popup->children.head; child && child != popup->container;
                 child = KList<KUIElement>::nextOf(child))
                fanfareFirst = fanfareFirst || child == popup->fanfare;
            EXPECT_TRUE(fanfareFirst) << label;
        }
        if (popup->fireworks) {
            EXPECT_EQ(popup->fireworks->getParent(), popup);
            EXPECT_EQ(popup->fireworks->GetRemaining(), 3) << "none fired at once";
            EXPECT_EQ(popup->fireworks->GetCountdown(), 20);
        }
    }
}

TEST_F(ViewPopupTest, AlertStylesTakeTheBarInAndGiveItBackHomeOnClose) {
    Popups(R"(<popup name="ALERT_PHONE" width="600" height="400"/>)"
           R"(<popup name="UNLOCK_bldg_bank" width="600" height="400"/>)"
           R"(<popup name="UNLOCK_BLDG_BANK" width="600" height="400"/>)"
           R"(<popup name="EXPERT_REACHED" width="600" height="400"/>)"
           R"(<popup name="STANDARD" width="600" height="400"/>)");
    auto *map = new ViewMap();
    g_viewMap = map;
    View::PushView(map, false);
    GuiAlertBar *bar = g_alertBar;
    ASSERT_NE(bar, nullptr);

    for (const char *style : {"STANDARD", "UNLOCK_bldg_bank"}) {
        ViewPopup *popup = Push(style);
        EXPECT_EQ(popup->GetAdoptedAlertBar(), nullptr) << style;
        EXPECT_EQ(bar->getParent(), map->container) << style;
        EXPECT_EQ(bar->getX(), 0.0f) << style << ": the bar stays in place";
        Open(popup);
        Raise("EVENT_CLOSE");
        Frame();
    }

    for (const char *style : {"ALERT_PHONE", "UNLOCK_BLDG_BANK", "EXPERT_REACHED"}) {
        ViewPopup *popup = Push(style);
        EXPECT_EQ(popup->GetAdoptedAlertBar(), bar) << style;
        EXPECT_EQ(bar->getParent(), popup) << style;
        EXPECT_EQ(bar->getX(), -300.0f) << style;
        EXPECT_EQ(bar->getY(), -250.0f) << style;
        Open(popup);
        Raise("EVENT_ALERT_CLICKED");
        EXPECT_EQ(popup->closeCount, 1) << style;
        EXPECT_EQ(bar->getParent(), map->container) << style;
        EXPECT_EQ(bar->getX(), 0.0f) << style;
        EXPECT_EQ(bar->getY(), 0.0f) << style;
        Frame();
        PendingGarbage::Flush();
    }
    EXPECT_EQ(View::GetTopView(), map);

    // A popup that goes while it still holds the bar gives it back first.
    ViewPopup *holding = Push("ALERT_PHONE");
    ASSERT_EQ(bar->getParent(), holding);
    delete holding;
    EXPECT_EQ(g_alertBar, bar);
    EXPECT_EQ(bar->getParent(), map->container);
}

TEST_F(ViewPopupTest, ElectionAndGameEndingCloseEveryViewAboveTheMap) {
    Popups(R"(<popup name="JUST_ELECTED" width="600" height="400"/>)");
    auto *map = new ViewMap();
    g_viewMap = map;
    View::PushView(map, false);
    auto *building = new View("ViewBuilding");
    View::PushView(building, true);
    ViewPopup *popup = Push("JUST_ELECTED");
    Open(popup);
    Raise("EVENT_POPUP_ACCEPT");
    for (int frame = 0; frame < 5; frame++)
        Frame();
    EXPECT_EQ(View::GetTopView(), map);
    EXPECT_EQ(View::GetViewStack().size(), 2u);

    // Without the map on the stack only the popup goes.
    Popups(R"(<popup name="GAME_ENDING" width="600" height="400"/>)");
    auto *other = new View("ViewBuilding");
    View::PushView(other, true);
    g_viewMap = nullptr;
    ViewPopup *ending = Push("GAME_ENDING");
    Open(ending);
    Raise("EVENT_CLOSE");
    for (int frame = 0; frame < 5; frame++)
        Frame();
    EXPECT_EQ(View::GetTopView(), other);
    g_viewMap = map;
}

TEST_F(ViewPopupTest, GameCompletedExitClearsTheFlagRaisesTheEventAndStays) {
    Popups(R"(<popup name="STANDARD" width="600" height="400"/>)");
    ViewPopup *popup = Push("STANDARD");
    Open(popup);
    int completed = 0;
    struct Counter {
        int *count;
        void Count(EEvent *) { ++*count; }
    } counter{&completed};
    EventHandler::appendMemberCallback("EVENT_GAME_COMPLETED", &counter, &Counter::Count);
    Raise("EVENT_GAME_COMPLETED_POPUP_EXIT");
    EventHandler::RemoveEventsRelatedTo(&counter);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(popup->isPopup);
    EXPECT_EQ(popup->closeCount, 0);
    Frame();
    EXPECT_EQ(View::GetTopView(), popup);
}

TEST_F(ViewPopupTest, TheRentStepHidesThePayButton) {
    Popups(R"(<popup name="ALERT_RENT_DUE_HOUSE" width="600" height="400">)"
           R"(<button name="BTN_PAY_RENT"/></popup>)");
    ViewPopup *popup = Push("ALERT_RENT_DUE_HOUSE");
    KUIElement *pay = popup->namedElements["BTN_PAY_RENT"];
    ASSERT_NE(pay, nullptr);
    popup->ShowTutorialPopup("RENT_DUE_1", "", 0, 0, 100, 100, 0);
    EXPECT_TRUE(pay->visible);
    popup->ShowTutorialPopup("RENT_DUE_2", "", 0, 0, 100, 100, 0);
    EXPECT_FALSE(pay->visible);
}

// Return or Escape, on release, answers a popup of one shown button as a
// click on it does (its event, which closes it); a popup with a choice, a
// press, another key or a popup still growing is left as it is.
TEST_F(ViewPopupTest, ReturnAndEscapeClickThePopupsOnlyButton) {
    Popups(R"(<popup name="STANDARD" width="600" height="400">)"
           R"(<button name="BTN_OK" event="EVENT_POPUP_ACCEPT"/></popup>)"
           R"(<popup name="CHOICE_YESNO" width="600" height="400">)"
           R"(<button name="BTN_YES" event="EVENT_POPUP_ACCEPT"/>)"
           R"(<button name="BTN_NO" event="EVENT_POPUP_CANCEL"/></popup>)"
           R"(<popup name="ALERT_RENT_DUE_HOUSE" width="600" height="400">)"
           R"(<button name="BTN_PAY_RENT" event="EVENT_PAY_RENT"/>)"
           R"(<button name="BTN_OK" event="EVENT_POPUP_ACCEPT"/></popup>)");
    constexpr int32_t kReturn = 7, kEscape = 24, kQ = 41;
    struct Case {
        const char *what;
        const char *style;
        bool grown;
        int32_t key;
        int32_t type;
        bool answered;
    } cases[] = {
        {"Return over OK", "STANDARD", true, kReturn, KWindowEvent::kKeyUp, true},
        {"Escape over OK", "STANDARD", true, kEscape, KWindowEvent::kKeyUp, true},
        {"Return held down", "STANDARD", true, kReturn, KWindowEvent::kKeyDown, false},
        {"another key", "STANDARD", true, kQ, KWindowEvent::kKeyUp, false},
        {"still growing", "STANDARD", false, kReturn, KWindowEvent::kKeyUp, false},
        {"yes or no", "CHOICE_YESNO", true, kReturn, KWindowEvent::kKeyUp, false},
        {"pay or OK", "ALERT_RENT_DUE_HOUSE", true, kEscape, KWindowEvent::kKeyUp, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ViewPopup *popup = Push(c.style);
        if (c.grown) Open(popup);
        int accepted = 0;
        struct Counter {
            int *count;
            void Count(EEvent *) { ++*count; }
        } counter{&accepted};
        EventHandler::appendMemberCallback("EVENT_POPUP_ACCEPT", &counter, &Counter::Count);
        KWindowEvent key;
        key.type = c.type;
        key.keyCode = c.key;
        View::HandleWindowEvent(&key);
        EventHandler::RemoveEventsRelatedTo(&counter);
        EXPECT_EQ(accepted, c.answered ? 1 : 0);
        EXPECT_EQ(popup->closeCount, c.answered ? 1 : 0);
        if (!c.answered) {
            Open(popup);
            Raise("EVENT_POPUP_CANCEL");
        }
        Frame();
        PendingGarbage::Flush();
        EXPECT_NE(View::GetTopView(), popup);
    }
}

} // namespace
