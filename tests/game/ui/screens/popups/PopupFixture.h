// The fixture of the popup tests: the item fixture (widgets, generic
// factory, a database), views made under the root, the frame pictures of
// the popup (30 x 30 corners, 20 x 20 sides, 10 x 53 heading pieces), a
// string table, the settings with effects on, and the merged data with the
// popup templates the test gives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/game/ui/panels/ItemFixture.h"

namespace popuptest {

class PopupTest : public itemtest::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        g_widescreen = false;
        View::viewParent = KUIElement::s_root;
        GuiAvatar::RegisterFactoryRow();
        writeImage("images/popup/popupBackground.jpg", 8, 8);
        for (int i = 0; i < 4; i++) {
            writeImage("images/popup/popupFrameCorner" + std::to_string(i) + ".png", 30, 30);
            writeImage("images/popup/popupFrameSide" + std::to_string(i) + ".png", 20, 20);
        }
        for (int i = 0; i < 3; i++)
            writeImage("images/popup/popupHeading" + std::to_string(i) + ".png", 10, 53);
        const std::string text = R"(<strings>)"
                                 R"(<string name="TITLE">Title {0}</string>)"
                                 R"(<string name="BODY">Body {0} {1}</string>)"
                                 R"(<string name="OTHER">Other {1}</string>)"
                                 R"(<string name="PLAIN">Plain</string>)"
                                 R"(<string name="ALERT_NEWJOB1_SINGULAR">a new job</string>)"
                                 R"(<string name="ALERT_NEWJOB1_PLURAL">new jobs</string>)"
                                 R"(<string name="CONGRATS">Congrats: {0}</string>)"
                                 R"(<string name="JOB">{0}</string>)"
                                 R"(<string name="WHERE">{0} / {1}</string>)"
                                 R"(<string name="STATUS">is {0}</string>)"
                                 R"(<string name="RELATIONSHIP_STATUS_NOT_FRIENDS">strangers</string>)"
                                 R"(</strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
        Settings::current = new Settings(nullptr);
        Settings::current->effects = true;
        // The view below every popup.
        base = new View("ViewMain");
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        delete Settings::current;
        Settings::current = nullptr;
        g_gameData = nullptr;
        g_viewMap = nullptr;
        g_alertBar = nullptr;
        g_widescreen = false;
        FontSystem::Release();
        FontSystem::Init(nullptr);
        View::viewParent = nullptr;
        ItemTest::TearDown();
    }

    // The merged data with the "popup" nodes given.
    void Popups(const std::string &popups) {
        const std::string text = "<data><popups>" + popups + "</popups></data>";
        data = std::make_unique<XMLData>();
        ASSERT_TRUE(data->LoadFromMemory(text.data(), text.size(), false, "popups.dat"));
        g_gameData = data.get();
    }
    static std::string Text(const std::string &name, const std::string &id, int x = 0, int y = 0, int w = 100,
                            int h = 20) {
        return "<text name=\"" + name + "\" stringID=\"" + id + "\" offsetX=\"" + std::to_string(x) +
               "\" offsetY=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
               std::to_string(h) + "\"/>";
    }

    // One frame: the UI update, then the step of the view stack.
    static void Frame() {
        KUIElement::updateAll();
        View::UpdateViewStack();
    }
    // Frames until the popup has grown and closing events are heard.
    template <class T> static void Open(T *popup) {
        for (int frame = 0; frame < 100 && !popup->IsOpeningOver(); frame++)
            Frame();
        ASSERT_TRUE(popup->IsOpeningOver());
    }
    static void Raise(const char *name) { EventHandler::TriggerEvents(new EEvent(name)); }
    static std::string Shown(KUIElement *element) {
        auto *text = dynamic_cast<KUIText *>(element);
        return text && text->getText() ? text->getText() : "";
    }

    XMLData strings;
    std::unique_ptr<XMLData> data;
    View *base = nullptr;
};

} // namespace popuptest
