// KUISelector: a radio group of buttons that reports each change of its
// selection once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIScript.h"
#include "engine/ui/KUISelector.h"
#include "tests/support/UITestSupport.h"

namespace {

int32_t selectionMessages = 0;

void countSelection(KUIMessage *message) {
    if (message->code == KUISelector::kMessageSelectionChanged) selectionMessages++;
}

class SelectorTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        selectionMessages = 0;
        selector = new KUISelector(KUIElement::s_root);
        selector->setMessageCallback(countSelection);
        selector->setSize(300, 40);
        for (KUIButton *&button : buttons) {
            button = new KUIButton(selector);
            button->setSize(50, 40);
        }
        selector->layout();
    }

    KUISelector *selector = nullptr;
    KUIButton *buttons[3] = {};
};

TEST_F(SelectorTest, IsALayoutOfItsButtons) {
    EXPECT_TRUE(selector->hasClassTag("KUILayout"));
    EXPECT_TRUE(selector->hasClassTag("KUISelector"));
    EXPECT_EQ(buttons[1]->getX(), 125);
    EXPECT_EQ(selector->getSelectedButton(), nullptr);
}

TEST_F(SelectorTest, AClickSelectsOnceAndDeselectsTheOthers) {
    buttons[0]->click();
    selector->update();
    EXPECT_EQ(selector->getSelectedButton(), buttons[0]);
    EXPECT_TRUE(selector->selectionChanged);
    EXPECT_FALSE(buttons[0]->clicked);
    EXPECT_EQ(buttons[0]->getState(), 4);
    EXPECT_EQ(selectionMessages, 1);

    // Clicking the selected button again changes nothing.
    selector->selectionChanged = false;
    buttons[0]->click();
    selector->update();
    EXPECT_EQ(selectionMessages, 1);
    EXPECT_FALSE(selector->selectionChanged);
    EXPECT_FALSE(buttons[0]->clicked);

    buttons[2]->click();
    selector->update();
    EXPECT_EQ(buttons[0]->getState(), 1);
    EXPECT_EQ(buttons[2]->getState(), 4);
    EXPECT_EQ(selectionMessages, 2);

    // A disabled button is selected without taking state 4.
    buttons[1]->setState(0);
    buttons[1]->click();
    selector->update();
    EXPECT_EQ(selector->getSelectedButton(), buttons[1]);
    EXPECT_EQ(buttons[1]->getState(), 0);
    EXPECT_EQ(buttons[2]->getState(), 1);
}

TEST_F(SelectorTest, TheLaterChildWinsWhenTwoAreClickedInOneFrame) {
    buttons[2]->click();
    buttons[1]->click();
    selector->update();
    EXPECT_EQ(selector->getSelectedButton(), buttons[2]);
    EXPECT_EQ(buttons[1]->getState(), 1);
    EXPECT_EQ(buttons[2]->getState(), 4);
    EXPECT_EQ(selectionMessages, 1);
}

TEST_F(SelectorTest, RemovingTheSelectedButtonClearsTheSelection) {
    buttons[1]->click();
    selector->update();
    selector->selectionChanged = false;
    delete buttons[1];
    EXPECT_EQ(selector->getSelectedButton(), nullptr);
    EXPECT_TRUE(selector->selectionChanged);
    EXPECT_EQ(selectionMessages, 2);
    EXPECT_EQ(buttons[2]->getX(), 250); // laid out again

    // Another button leaving sends nothing.
    delete buttons[0];
    EXPECT_EQ(selectionMessages, 2);

    buttons[2]->click();
    selector->update();
    buttons[2]->setParent(KUIElement::s_root);
    EXPECT_EQ(selector->getSelectedButton(), nullptr);
    EXPECT_EQ(selectionMessages, 4);
}

TEST_F(SelectorTest, ClearSelectionDeselectsAndReports) {
    selector->clearSelection();
    EXPECT_EQ(selectionMessages, 0);

    buttons[0]->click();
    selector->update();
    selector->clearSelection();
    EXPECT_EQ(selector->getSelectedButton(), nullptr);
    EXPECT_EQ(buttons[0]->getState(), 1);
    EXPECT_EQ(selectionMessages, 2);
}

TEST_F(SelectorTest, OtherChildrenAreLaidOutButNeverSelected) {
    auto *plain = new KUIElement(selector);
    plain->setSize(50, 40);
    selector->setSize(350, 40);
    selector->update();
    EXPECT_EQ(selector->getSelectedButton(), nullptr);
    EXPECT_EQ(plain->getX(), 300);
    EXPECT_EQ(selectionMessages, 0);
}

// A selection handler that deletes the selector ends the update safely.
TEST_F(SelectorTest, AHandlerMayDeleteTheSelector) {
    class Deleter : public KUIScript {
    public:
        explicit Deleter(KUISelector *s) : target(s) {}
        bool onMessage(const char *messageName, int32_t, const char *, void *, int32_t, const char *,
                       void *) override {
            if (std::string(messageName) == "onSelectionChanged" && target) {
                KUISelector *doomed = target;
                target = nullptr;
                delete doomed;
            }
            return true;
        }
        KUISelector *target;
    };
    Deleter deleter(selector);
    selector->addScript(&deleter);
    buttons[0]->click();
    {
        KUIElement::PassScope scope;
        selector->update();
    }
    EXPECT_EQ(deleter.target, nullptr);
    EXPECT_EQ(selectionMessages, 0);
}

} // namespace
