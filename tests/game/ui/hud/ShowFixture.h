// The fixture of the stadium, tutorial pop-up, victory, info box, sleep line
// and outro tests: the UI toolkit on a headless window stepping 33.333 ms a
// frame with the fake clock, the sound layer over a temporary data folder,
// a string table, the generic widget factory and this folder's factory
// rows, a settings record, the tween easings and a seeded generator. Every
// piece of process-wide state is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiAnimationCompleter.h"
#include "game/ui/hud/GuiScreenShow.h"
#include "game/ui/hud/GuiSleepInfo.h"
#include "game/ui/hud/GuiStadiumTimer.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/SoundTestEnvironment.h"
#include "tests/support/UITestSupport.h"

namespace hudtest {

// The events of the names while it lives, each as its name and, for events
// that carry an element or a number, that payload.
class EventLog {
public:
    explicit EventLog(const std::vector<std::string> &heard) {
        for (const std::string &name : heard)
            EventHandler::appendMemberCallback(name, this, &EventLog::Keep);
    }
    ~EventLog() { EventHandler::RemoveEventsRelatedTo(this); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    void Keep(EEvent *event);
    int Count(const std::string &name) const {
        int found = 0;
        for (const std::string &seen : names)
            if (seen == name) found++;
        return found;
    }

    std::vector<std::string> names;
    std::vector<KUIElement *> elements;
    std::vector<int32_t> numbers;
};

class ShowTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        setFrameTime(33.333);
        g_widescreen = false;
        EventHandler::reset();
        SoundSystem::ResetState();
        SoundSystem::Init();
        BasicAnimation::CreateBiases();
        TessalyExtensions::SeedRandom(11);
        GuiGenericFactory::RegisterWithFactory();
        GuiScreenShow::RegisterFactoryRow();
        GuiStadiumTimer::RegisterFactoryRow();
        GuiAnimatedInfoBackground::RegisterFactoryRow();
        GuiAnimationCompleter::RegisterFactoryRow();
        GuiSleepInfo::RegisterFactoryRow();
        const std::string strings = R"(<strings>)"
                                    R"(<string name="STADIUM_TIMER_FORMAT">{0}|{1}</string>)"
                                    R"(<string name="TUTORIAL_BODY">{0}</string>)"
                                    R"(</strings>)";
        ASSERT_TRUE(stringData.LoadFromMemory(strings.data(), strings.size(), false, "strings.xml"));
        FontSystem::Init(&stringData);
        settings = new Settings(nullptr);
        Settings::current = settings;
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        PendingGarbage::Flush();
        BasicAnimation::ReleaseAnimations();
        delete settings;
        Settings::current = nullptr;
        GuiFactory::TemplateTable.clear();
        for (const char *tag : {"screen_show", "stadium_timer", "animatedinfoboxbg", "completer", "sleep_info"})
            GuiFactory::Register(tag, nullptr);
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        EventHandler::reset();
        UITest::TearDown();
        Draw::ReleaseAll();
        SoundSystem::ResetState();
        FontSystem::Release();
        FontSystem::Init(nullptr);
        g_widescreen = false;
    }

    void writeImage(const std::string &name, int32_t w, int32_t h) {
        ASSERT_TRUE(guitest::WritePng(sound.dataFile(name), w, h, 0xffffffffu)) << name;
    }
    void writeSound(const std::string &name) {
        static const soundtest::Bytes bytes = soundtest::oggVorbis(1, 44100, 4000);
        ASSERT_TRUE(soundtest::writeBytes(sound.dataFile(name), bytes)) << name;
    }
    // Reads one element of XML text into the node and returns it.
    static XMLData *parse(XMLData &node, const std::string &text) {
        EXPECT_TRUE(node.LoadFromMemory(text.data(), text.size(), false, "test.xml")) << text;
        return &node;
    }
    // A new node of the text, kept until the test ends.
    XMLData *Node(const std::string &text) {
        nodes.push_back(std::make_unique<XMLData>());
        return parse(*nodes.back(), text);
    }
    // One frame: the tweens, then the UI update (element animations and the
    // widgets' own updates).
    static void Frame() {
        BasicAnimation::UpdateAnimations();
        KUIElement::updateAll();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; i++) Frame();
    }

    testsupport::SoundTestEnvironment sound;
    std::vector<std::unique_ptr<XMLData>> nodes;
    XMLData stringData;
    Settings *settings = nullptr;
};

} // namespace hudtest
