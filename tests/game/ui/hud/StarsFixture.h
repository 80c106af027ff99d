// The fixture of the effect tests: the UI toolkit on a headless window that
// steps 33.333 ms a frame, a game layer with the star pool on it, the bonus
// samples and a four-frame star template in the data folder, and the
// generator seeded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/KUIElement.h"
#include "game/ui/screens/View.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiStars.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/SoundTestEnvironment.h"
#include "tests/support/UITestSupport.h"

namespace hudtest {

class StarsTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        setFrameTime(33.333);
        SoundSystem::ResetState();
        SoundSystem::Init();
        TessalyExtensions::SeedRandom(7);
        for (const char *name : {"sfxBonusExplGeneric", "sfxBonusExplTime", "sfxBonusExplMoney"})
            ASSERT_TRUE(sound.writeSample(std::string("sounds/sfx/") + name + ".wav"));
        for (int i = 0; i < 4; i++)
            ASSERT_TRUE(guitest::WritePng(sound.dataFile("images/fx/star" + std::to_string(i) + ".png"), 4, 4,
                                          0xffffffffu));
        const std::string text = "<sprite name=\"star\"><file>images/fx/star0.png</file>"
                                 "<file>images/fx/star1.png</file><file>images/fx/star2.png</file>"
                                 "<file>images/fx/star3.png</file></sprite>";
        ASSERT_TRUE(starTemplate.LoadFromMemory(text.data(), text.size(), false, "stars"));
        layer = new KUIElement(KUIElement::s_root);
        layer->setName("layerOV2");
        View::gameLayer = layer;
        GuiStars::Init();
    }
    void TearDown() override {
        GuiStars::Release();
        PendingGarbage::Flush();
        View::gameLayer = nullptr;
        UITest::TearDown();
        Draw::ReleaseAll();
        SoundSystem::ResetState();
    }

    // One frame: the UI update, then the deletions after presenting.
    static void Frame() {
        KUIElement::updateAll();
        PendingGarbage::Flush();
    }
    static int ChildrenNamed(KUIElement *parent, const char *name) {
        int found = 0;
        for (KUIElement *child = parent->children.head; child; child = static_cast<KUIElement *>(child->next))
            if (std::string(child->getName()) == name) found++;
        return found;
    }

    testsupport::SoundTestEnvironment sound;
    XMLData starTemplate;
    KUIElement *layer = nullptr;
};

} // namespace hudtest
