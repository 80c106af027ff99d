// The data loading of the application: the merged data document and what is
// built from it.
#include <string>

#include "engine/core/KMiscTools.h"
#include "game/app/Orvanta2.h"
#include "game/framework/Database.h"
#include "game/framework/GameData.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"
#include "game/gui/FontSystem.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiFactory.h"
#include "game/gui/GuiGenericFactory.h"
#include "game/gui/GuiGridArea.h"
#include "game/gui/GuiPalette.h"
#include "game/gui/GuiQuantitySelector.h"
#include "game/gui/GuiScrollbar.h"
#include "game/gui/GuiScrollbox.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiSortButton.h"
#include "game/gui/GuiTextExtendedMultiline.h"
#include "game/gui/GuiTextbox.h"
#include "game/gui/GuiVideo.h"

namespace {

struct DataFile {
    const char *wide;
    const char *narrow;
};

constexpr DataFile kDataFiles[] = {
    {"router.dat", "router_nonWide.dat"},
    {"scenes.dat", "scenes_nonWide.dat"},
    {"interfaces.dat", "interfaces_nonWide.dat"},
    {"templates.dat", "templates_nonWide.dat"},
    {"strings.dat", "strings.dat"},
    {"assets.dat", "assets.dat"},
    {"npcs.dat", "npcs.dat"},
    {"popups.dat", "popups.dat"},
    {"tooltips.dat", "tooltips.dat"},
    {"avatars.dat", "avatars.dat"},
    {"vacations.dat", "vacations.dat"},
    {"challenges.dat", "challenges.dat"},
    {"mayor.dat", "mayor.dat"},
    {"guide.dat", "guide.dat"},
};

// Every widget class the templates name must have its factory row before
// a screen is built from them.
void RegisterWidgetRows() {
    GuiGenericFactory::RegisterWithFactory();
    GuiTextbox::RegisterFactoryRow();
    GuiVideo::RegisterFactoryRow();
    GuiPalette::RegisterFactoryRow();
    GuiSlider::RegisterFactoryRow();
    GuiTextExtendedMultiline::RegisterFactoryRow();
    GuiSortGroup::RegisterFactoryRows();
    GuiQuantitySelector::RegisterFactoryRow();
    GuiScrollbar::RegisterFactoryRow();
    GuiScrollbox::RegisterFactoryRow();
    GuiGridArea::RegisterFactoryRow();
    GuiButton::SetElementFactory(GuiFactory::Create);
}

} // namespace

void Orvanta2::LoadDataFiles() {
    if (!g_gameData) g_gameData = new XMLData();
    for (const DataFile &file : kDataFiles) {
        std::string path = KMiscTools::resolveDataPath(g_widescreen ? file.wide : file.narrow);
        g_gameData->Load(path.c_str(), false);
    }
    FontSystem::Init(g_gameData->GetChild("strings"));
    if (g_database) g_database->LoadAssets(g_gameData->GetChild("assets"));
    RegisterWidgetRows();
    GuiFactory::LoadTemplates();
    SubscribeDisableSaves();
}
