// The fixture of the notification, flyaway and alert-bar tests: the effect
// fixture (game layer, star pool, star template, sound) with a string table
// whose "FORMATTING_DELIMINATOR" is ",", the star and flyaway templates, the
// generic widget factory, a settings record with effects on and the pointer
// at (600, 450). Every piece of process-wide state is put back afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "tests/game/ui/hud/StarsFixture.h"

namespace hudtest {

class NotifyTest : public StarsTest {
protected:
    void SetUp() override {
        StarsTest::SetUp();
        EventHandler::reset();
        GuiFlyaway::ResetState();
        GuiGenericFactory::RegisterWithFactory();
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", sound.dataFile("font.ttf"),
                                   failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string strings =
            R"(<strings>)"
            R"(<string name="NOTIFY_TEMPLATE" font="font.ttf" size="20">Template</string>)"
            R"(<string name="ONE">One {0}</string>)"
            R"(<string name="TWO">Two</string>)"
            R"(<string name="VALUES">{0}|{1}|{2}</string>)"
            R"(<string name="AMOUNT" font="font.ttf" size="12">{0}</string>)"
            R"(<string name="FORMATTING_DELIMINATOR">,</string>)"
            R"(</strings>)";
        ASSERT_TRUE(stringData.LoadFromMemory(strings.data(), strings.size(), false, "strings.xml"));
        FontSystem::Init(&stringData);
        UtilsFormat::SetStringSource([](const char *id) { return FontSystem::GetString(id); });

        const std::string star = "<sprite name=\"star\"><file>images/fx/star0.png</file></sprite>";
        const std::string templates =
            "<templates><template name=\"STARS_LARGE\">" + star + "</template><template name=\"STARS_SMALL\">" +
            star +
            "</template><template name=\"FLYAWAY_POSITIVE_MONEY\" offsetX=\"3\">"
            "<text name=\"txt_Text\" stringID=\"AMOUNT\"/></template>"
            "<template name=\"FLYAWAY_NEGATIVE_MONEY\"><text name=\"TXT_TEXT\" stringID=\"AMOUNT\"/></template>"
            "<template name=\"FLYAWAY_POSITIVE_HAPPY\"><text name=\"OTHER\" stringID=\"AMOUNT\"/></template>"
            "</templates>";
        ASSERT_TRUE(templateData.LoadFromMemory(templates.data(), templates.size(), false, "templates.xml"));
        for (int i = 0; i < templateData.GetChildCount(); i++) {
            XMLData *node = templateData.ChildAt(i);
            GuiFactory::TemplateTable[node->GetProperty("name")] = node;
        }

        settings = new Settings(nullptr);
        Settings::current = settings;
        setMouse(600, 450);
    }
    void TearDown() override {
        PendingGarbage::Flush();
        delete settings;
        GuiFactory::TemplateTable.clear();
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        EventHandler::reset();
        StarsTest::TearDown();
        GuiFlyaway::ResetState();
        UtilsFormat::ResetStringSource();
        FontSystem::Release();
        FontSystem::Init(nullptr);
    }
    void SetEffects(bool on) { settings->effects = on; }

    XMLData stringData;
    XMLData templateData;
    Settings *settings = nullptr;
};

} // namespace hudtest
