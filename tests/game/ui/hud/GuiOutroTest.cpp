// GuiOutro: the sequence's timing in frames, the flash's fade, the last
// picture held through the final fade, a held picture, sequences without
// entries, the size, and a teardown during the fade.
#include "game/ui/hud/GuiOutro.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/ui/hud/ShowFixture.h"

namespace {

class GuiOutroTest : public hudtest::ShowTest {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        writeImage("images/outro/one.png", 200, 100);
        writeImage("images/outro/two.png", 150, 120);
        writeImage("images/outro/flash.png", 400, 400);
    }
    GuiOutro *Make(const std::string &children) {
        XMLData *node = Node("<ending>" + children + "</ending>");
        return new GuiOutro(KUIElement::s_root, node);
    }

};

TEST_F(GuiOutroTest, PicturesAndAFlashPlayInTurnThenTheWholeFades) {
    hudtest::EventLog log({"EVENT_OUTRO_PLAYING_NEXT", "EVENT_OUTRO_DONE"});
    GuiOutro *outro = Make("<file frames=\"60\">images/outro/one.png</file><flash>images/outro/flash.png</flash>"
                           "<file frames=\"90\">images/outro/two.png</file><caption stringID=\"OUTRO_ONE\"/>");
    ASSERT_EQ(outro->_content.size(), 3u);
    EXPECT_EQ(outro->GetCurrentName(), "OUTRO_ONE");
    EXPECT_EQ(log.Count("EVENT_OUTRO_PLAYING_NEXT"), 1);
    GuiSprite *first = outro->_content[0].sprite;
    GuiSprite *flash = outro->_content[1].sprite;
    GuiSprite *last = outro->_content[2].sprite;
    EXPECT_TRUE(first->visible);
    EXPECT_FALSE(flash->visible);
    EXPECT_EQ(flash->getParent(), outro->flashes);
    Frames(59);
    EXPECT_TRUE(first->visible);
    Frame();
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(flash->visible);
    Frame();
    EXPECT_TRUE(last->visible);
    EXPECT_EQ(log.Count("EVENT_OUTRO_PLAYING_NEXT"), 3);
    Frames(10);
    EXPECT_GT(flash->alpha, 0.0f) << "fading over 700 ms";
    EXPECT_LT(flash->alpha, 1.0f);
    Frames(79);
    EXPECT_FLOAT_EQ(outro->alpha, 1.0f);
    Frame();
    int frames = 0;
    while (log.Count("EVENT_OUTRO_DONE") == 0 && frames < 60) {
        EXPECT_TRUE(last->visible);
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 30) << "the 1000 ms fade";
    EXPECT_EQ(log.Count("EVENT_OUTRO_PLAYING_NEXT"), 3);
    EXPECT_EQ(log.Count("EVENT_OUTRO_DONE"), 1);
    EXPECT_EQ(log.elements.back(), outro);
    EXPECT_FLOAT_EQ(outro->alpha, 0.0f);
    EXPECT_TRUE(last->visible);
    delete outro;
}

TEST_F(GuiOutroTest, ASequenceWithoutEntriesIsDoneWhileItIsBuilt) {
    for (const char *children : {"", "<caption stringID=\"OUTRO_TWO\"/><text name=\"NOTE\"/>"}) {
        hudtest::EventLog log({"EVENT_OUTRO_PLAYING_NEXT", "EVENT_OUTRO_DONE"});
        GuiOutro *outro = Make(children);
        EXPECT_EQ(log.names, std::vector<std::string>{"EVENT_OUTRO_DONE"}) << children;
        Frames(40);
        EXPECT_EQ(log.Count("EVENT_OUTRO_DONE"), 1) << children;
        delete outro;
    }
    GuiOutro *plain = Make("<text name=\"NOTE\"/>");
    EXPECT_EQ(plain->GetCurrentName(), "");
    EXPECT_EQ(plain->namedElements.count("NOTE"), 1u);
    delete plain;
}

TEST_F(GuiOutroTest, APictureWithoutFramesIsHeldForGood) {
    for (const char *held : {"<file frames=\"0\">images/outro/one.png</file>", "<file>images/outro/one.png</file>"}) {
        hudtest::EventLog log({"EVENT_OUTRO_PLAYING_NEXT", "EVENT_OUTRO_DONE"});
        GuiOutro *outro = Make(std::string(held) + "<file frames=\"5\">images/outro/two.png</file>");
        Frames(100);
        EXPECT_EQ(log.names, std::vector<std::string>{"EVENT_OUTRO_PLAYING_NEXT"}) << held;
        EXPECT_TRUE(outro->_content[0].sprite->visible);
        delete outro;
    }
}

TEST_F(GuiOutroTest, TheSizeIsThatOfTheLargestPicturesFlashesAside) {
    GuiOutro *outro = Make("<file frames=\"2\">images/outro/one.png</file><flash>images/outro/flash.png</flash>"
                           "<file frames=\"2\">images/outro/two.png</file>");
    for (KUIElement *element : {static_cast<KUIElement *>(outro), outro->pictures, outro->flashes}) {
        EXPECT_FLOAT_EQ(element->getWidth(), 200.0f);
        EXPECT_FLOAT_EQ(element->getHeight(), 120.0f);
    }
    delete outro;
}

TEST_F(GuiOutroTest, DeletedDuringItsFadeItReportsNothing) {
    hudtest::EventLog log({"EVENT_OUTRO_DONE"});
    GuiOutro *outro = Make("<file frames=\"2\">images/outro/one.png</file>");
    Frames(5);
    delete outro;
    Frames(40);
    EXPECT_TRUE(log.names.empty());
}

} // namespace
