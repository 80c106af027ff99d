#include "game/hud/GuiTutorialPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiText.h"
#include "engine/ui/KUIButton.h"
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

class GuiTutorialPopupTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        g_widescreen = false;
    }
    void TearDown() override {
        g_widescreen = false;
        UITest::TearDown();
        EventHandler::reset();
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
        {false, 400, 0, 150.0f, -150.0f},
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
            EXPECT_FLOAT_EQ(popup->secondButton->getX(), 290.0f) << "40 right of the middle";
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

} // namespace
