// Element messages: delivery to the nearest handler, state changes, scripts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIScript.h"
#include "tests/support/UITestSupport.h"

namespace {

struct Heard {
    std::string by;
    uint32_t code;
    KUIElement *about;
};
std::vector<Heard> heardMessages;

void buttonCallback(KUIMessage *message) {
    heardMessages.push_back({"callback", message->code, message->element});
}

class RecordingListener : public KUIMessageListener {
public:
    explicit RecordingListener(bool *gone = nullptr) : deleted(gone) {}
    ~RecordingListener() override {
        if (deleted) *deleted = true;
    }
    void onMessage(KUIMessage *message) override {
        heardMessages.push_back({"listener", message->code, message->element});
    }
    bool *deleted;
};

class RecordingScript : public KUIScript {
public:
    bool onMessage(const char *name, int32_t argumentCount, const char *argumentTypes, void *arguments,
                   int32_t, const char *, void *results) override {
        std::string line = name;
        if (argumentCount == 2 && std::string(argumentTypes) == "ff") {
            const float *values = static_cast<const float *>(arguments);
            line += " " + std::to_string(int(values[0])) + "," + std::to_string(int(values[1]));
            if (results) *static_cast<int32_t *>(results) = refuseHit ? 0 : 1;
        }
        if (argumentCount == 1 && std::string(argumentTypes) == "s")
            line += std::string(" ") + *static_cast<const char *const *>(arguments);
        lines.push_back(line);
        return handles;
    }
    std::vector<std::string> lines;
    bool handles = true;
    bool refuseHit = false;
};

class ElementMessagesTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        heardMessages.clear();
    }
    static std::vector<std::pair<uint32_t, KUIElement *>> codes() {
        std::vector<std::pair<uint32_t, KUIElement *>> out;
        for (const Heard &h : heardMessages)
            out.emplace_back(h.code, h.about);
        return out;
    }
};

TEST(ElementMessage, CodesHoldThreeLettersAndANumber) {
    EXPECT_EQ(KUIMessage::kel(1), 0x6B656C01u);
    EXPECT_EQ(KUIMessage::makeCode('k', 'b', 't', 3), 0x6B627403u);
}

TEST_F(ElementMessagesTest, WithoutAnyHandlerNothingIsBuiltAndTheInitialResultReturns) {
    KUIElement element(KUIElement::s_root);
    EXPECT_FALSE(KUIElement::s_anyHandler);
    EXPECT_EQ(KUIElement::sendMessageCode(&element, KUIMessage::kel(12), 1, 2, 0, 0, 0, 1), 1);
    EXPECT_EQ(KUIElement::sendMessageCode(&element, KUIMessage::kel(3), 0, 0, 0, 0, 0, 7), 7);
}

TEST_F(ElementMessagesTest, TheNearestHandlerHearsItsOwnElementsMessages) {
    KUIElement screen(KUIElement::s_root);
    screen.setMessageListener(new RecordingListener());
    KUIElement button(&screen);
    button.setMessageCallback(buttonCallback);
    KUIElement label(&screen);
    KUIElement buttonPart(&button);
    buttonPart.muted = true;

    button.setState(3);
    label.setState(3);
    buttonPart.setState(3); // hooks run, no message
    ASSERT_EQ(heardMessages.size(), 2u);
    EXPECT_EQ(heardMessages[0].by, "callback");
    EXPECT_EQ(heardMessages[0].about, &button);
    EXPECT_EQ(heardMessages[1].by, "listener");
    EXPECT_EQ(heardMessages[1].about, &label);

    // A handler result comes back to the sender.
    screen.setMessageCallback([](KUIMessage *message) { message->result = 0; });
    EXPECT_EQ(KUIElement::sendMessageCode(&label, KUIMessage::kel(12), 0, 0, 0, 0, 0, 1), 0);
}

TEST_F(ElementMessagesTest, ACallbackReplacesAndDeletesTheListener) {
    // The flags outlive the element, whose end deletes the second listener.
    bool deleted = false, secondDeleted = false;
    KUIElement screen(KUIElement::s_root);
    screen.setMessageListener(new RecordingListener(&deleted));
    screen.setMessageCallback(buttonCallback);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(screen.messageListener, nullptr);

    screen.setMessageListener(new RecordingListener(&secondDeleted));
    EXPECT_EQ(screen.messageCallback, nullptr);
    screen.setState(3);
    ASSERT_EQ(heardMessages.size(), 1u);
    EXPECT_EQ(heardMessages[0].by, "listener");
}

TEST_F(ElementMessagesTest, StateChangesSendTheirMessagesInOrder) {
    KUIElement screen(KUIElement::s_root);
    screen.setMessageCallback(buttonCallback);
    KUIElement panel(&screen);
    KUIElement button(&panel);
    KUIElement *root = KUIElement::s_root;
    auto kel = KUIMessage::kel;
    struct Case {
        int32_t from, to;
        std::vector<std::pair<uint32_t, KUIElement *>> expected;
    };
    const std::vector<Case> cases = {
        {2, 3, {{kel(3), &button}}},
        {3, 2, {{kel(5), &button}}},
        {3, 1, {{kel(2), &button}, {kel(9), &panel}, {kel(9), &screen}, {kel(9), root}, {kel(5), &button}}},
        {1, 2, {{kel(1), &button}, {kel(8), &panel}, {kel(8), &screen}, {kel(8), root}}},
        {1, 3, {{kel(3), &button}}},
        {4, 1, {{kel(2), &button}, {kel(9), &panel}, {kel(9), &screen}, {kel(9), root}, {kel(7), &button}}},
        {2, 4, {{kel(6), &button}}},
        {3, 3, {}},
    };
    for (const Case &c : cases) {
        button.state = c.from;
        heardMessages.clear();
        button.setState(c.to);
        EXPECT_EQ(button.getState(), c.to);
        // Messages about the root have no handler above them.
        std::vector<std::pair<uint32_t, KUIElement *>> expected;
        for (const auto &entry : c.expected)
            if (entry.second != root) expected.push_back(entry);
        EXPECT_EQ(codes(), expected) << c.from << " -> " << c.to;
    }
}

TEST_F(ElementMessagesTest, AScriptAttachedTwiceHearsTwiceAndLosesTwoReferences) {
    RecordingScript script;
    {
        KUIElement element(KUIElement::s_root);
        element.addScript(&script);
        element.addScript(&script);
        EXPECT_EQ(script.referenceCount, 2);
        element.setState(2);
        EXPECT_EQ(script.lines, (std::vector<std::string>{"onMouseOver", "onMouseOver"}));
        element.removeScript(&script);
        EXPECT_EQ(script.referenceCount, 0);
        EXPECT_EQ(element.scripts.count, 0);
        element.addScript(&script);
    }
    EXPECT_EQ(script.referenceCount, 0); // the destroyed element let go of it
}

TEST_F(ElementMessagesTest, BaseHooksNameThemselvesToScripts) {
    RecordingScript script;
    KUIElement element(KUIElement::s_root);
    KUIElement unnamed(KUIElement::s_root);
    KUIElement other(KUIElement::s_root);
    other.setName("other");
    element.addScript(&script);
    element.onCurrentlyDown();
    element.onDoneAnimating();
    element.onCollisionWith(&unnamed); // no name: no message
    element.onCollisionWith(&other);
    element.setState(4);
    element.setState(1);
    EXPECT_TRUE(element.onHit(3, 4));
    script.refuseHit = true;
    EXPECT_FALSE(element.onHit(5, 6));
    script.handles = false;
    EXPECT_TRUE(element.onHit(7, 8)); // unhandled: the base answer
    EXPECT_EQ(script.lines, (std::vector<std::string>{
                                "onCurrentlyDown", "onDoneAnimating", "onCollisionWith other", "onSelected",
                                "onMouseLeave", "onDeselected", "onHit 3,4", "onHit 5,6", "onHit 7,8"}));
}

TEST_F(ElementMessagesTest, AHookThatDeletesItsElementEndsTheStateChange) {
    class SelfDeleting : public KUIElement {
    public:
        using KUIElement::KUIElement;
        void onMouseLeave() override { delete this; }
    };
    KUIElement screen(KUIElement::s_root);
    screen.setMessageCallback(buttonCallback);
    auto *element = new SelfDeleting(&screen);
    element->state = 3;
    element->setState(1);
    EXPECT_TRUE(heardMessages.empty()); // neither 'kel' 2, the roll-outs nor 'kel' 5
    EXPECT_EQ(screen.children.count, 0);
}

} // namespace
