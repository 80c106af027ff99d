// The data loading of the application: the merged data document and what is
// built from it, the loading step and the reload of a chosen player's
// settings.
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KProcessStop.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/GameData.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/RGB.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiPalette.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSlider.h"
#include "game/ui/widgets/GuiSortButton.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiTextExtendedMultiline.h"
#include "game/ui/widgets/GuiTextbox.h"
#include "game/ui/widgets/GuiTicker.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiVideo.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAnimatedInfoBackground.h"
#include "game/ui/hud/GuiAnimationCompleter.h"
#include "game/ui/hud/GuiAntic.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiBuilding.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiPieButton.h"
#include "game/ui/hud/GuiPieWedge.h"
#include "game/ui/hud/GuiProprietor.h"
#include "game/ui/hud/GuiScreenShow.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiSleepInfo.h"
#include "game/ui/hud/GuiStadiumTimer.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/panels/GuiInfoBoxJobs.h"
#include "game/ui/panels/GuiInvestmentStatus.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/GuiItemSwatch.h"
#include "game/ui/screens/milestones/ViewCompletedOrvanta.h"
#include "game/ui/screens/milestones/ViewGuide.h"

GuiNotification *Orvanta2::notification = nullptr;
std::map<std::array<int32_t, 3>, GradientPosition> Orvanta2::gradientColorMap;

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
    GuiTip::RegisterFactoryRow();
    GuiItem::RegisterFactoryRow();
    GuiAvatar::RegisterFactoryRow();
    GuiItemButton::RegisterFactoryRow();
    GuiItemSwatch::RegisterFactoryRow();
    GuiTabBar::RegisterFactoryRow();
    GuiTicker::RegisterFactoryRow();
    GuiBuilding::RegisterFactoryRow();
    GuiAntic::RegisterFactoryRow();
    GuiProprietor::RegisterFactoryRow();
    GuiMenuBar::RegisterFactoryRow();
    GuiSidebar::RegisterFactoryRow();
    GuiChallengePie::RegisterFactoryRow();
    GuiPieButton::RegisterFactoryRow();
    GuiPieWedge::RegisterFactoryRow();
    GuiInfoBoxJobs::RegisterFactoryRow();
    GuiScreenShow::RegisterFactoryRow();
    GuiStadiumTimer::RegisterFactoryRow();
    GuiAnimatedInfoBackground::RegisterFactoryRow();
    GuiAnimationCompleter::RegisterFactoryRow();
    GuiSleepInfo::RegisterFactoryRow();
    GuiInvestmentStatus::RegisterFactoryRow();
    GuiButton::SetElementFactory(GuiFactory::Create);
}

struct MusicFile {
    const char *name;
    const char *file;
};

constexpr MusicFile kMusic[] = {
    {"mainmenu_loop", "sounds/music/mainmenu.ogg"}, {"game1", "sounds/music/game_track1.ogg"},
    {"game2", "sounds/music/game_track2.ogg"},      {"game3", "sounds/music/game_track3.ogg"},
    {"game4", "sounds/music/game_track4.ogg"},      {"outro", "sounds/music/outro.ogg"},
};

// Pictures used on most screens, kept in the image cache for the whole run.
constexpr const char *kPreloadedImages[] = {
    "images/icons/icons_intelligence.png", "images/icons/icons_practicality.png",
    "images/icons/icons_charisma.png",     "images/icons/icons_x.png",
    "images/interfaces/checkboxCheck.png", "images/fx/starLargeB16.png",
    "images/fx/map_cloud_01.png",          "images/fx/map_cloud_02.png",
    "images/fx/map_cloud_03.png",
};

constexpr int32_t kGradientStep = 8;
constexpr int32_t kGradientFirstRow = 4;
constexpr int32_t kGradientFarthest = 900;

} // namespace

void Orvanta2::LoadDataFiles() {
    if (!g_gameData) g_gameData = new XMLData();
    for (const DataFile &file : kDataFiles) {
        std::string path = KMiscTools::resolveDataPath(g_widescreen ? file.wide : file.narrow);
        g_gameData->Load(path.c_str(), false);
    }
    FontSystem::Init(g_gameData->GetChild("strings"));
    // Numbers take their grouping separator from the loaded strings; a
    // missing separator string leaves them ungrouped (never the string's id).
    UtilsFormat::SetStringSource([](const char *id) {
        XMLData *node = FontSystem::GetStringNode(id);
        return node ? node->GetValue() : std::string();
    });
    if (g_database) g_database->LoadAssets(g_gameData->GetChild("assets"));
    RegisterWidgetRows();
    GuiFactory::LoadTemplates();
    ViewGuide::LoadGuideData();
    SubscribeDisableSaves();
    // The last quest completed opens the goal-completion screen.
    ViewCompletedOrvanta::Subscribe();
}

void Orvanta2::LoadingStep() {
    TessalyExtensions::SeedRandom(fixedSeed ? fixedSeed : static_cast<uint32_t>(std::time(nullptr)));
    BasicAnimation::CreateBiases();

    if (g_database) g_database->Clear();
    delete g_database;
    g_database = new Database();

    // A stop request from outside ends the load between its parts: the run
    // ends at the next frame and its shut-down takes what was made.
    for (void (*part)() : {LoadDataFiles, CreateTutorial, PreloadImages, LoadRouter, LoadSavedGame,
                           InitMusicTable, GuiStars::Init, BuildGradientColorMap}) {
        if (KProcessStop::requested()) return;
        part();
    }
    GuiButton::SetElementFactory(GuiFactory::Create);

    notification = new GuiNotification(View::gameLayer);
    notification->Init();
    notification->setName("GuiNotification");

    View::CreatePauseOverlay();
}

void Orvanta2::CreateTutorial() {
    delete g_tutorial;
    g_tutorial = new Tutorial();
}

void Orvanta2::LoadRouter() {
    delete g_router;
    g_router = new Router(g_gameData ? g_gameData->GetChild("router") : nullptr);
}

void Orvanta2::LoadSavedGame() {
    Profile *profile = ProfileManager::GetCurrentProfile();
    XMLData *saved = profile ? profile->LoadSubFile("GAME") : nullptr;
    // The world is built only while none exists.
    DestroyCityWorld();
    CreateCityWorld(saved);
    delete saved;
}

void Orvanta2::PreloadImages() {
    if (g_database) {
        for (Datum *record : g_database->recordsByType[DATUM_TYPE_BUILDING])
            Database::CacheSprites(record->GetID());
    }
    for (const char *name : kPreloadedImages)
        Draw::GetImage(name, false, nullptr, false);
}

void Orvanta2::InitMusicTable() {
    SoundSystem::Init();
    for (const MusicFile &music : kMusic)
        SoundSystem::LoadMusic(music.name, music.file);
    // The settings record exists from start-up on.
    if (const Settings *settings = Settings::current)
        SoundSystem::SetVolumes(static_cast<int32_t>(settings->musicVolume * 100.0f),
                                static_cast<int32_t>(settings->soundVolume * 100.0f));
}

void Orvanta2::BuildGradientColorMap() {
    KImage picture;
    Draw::LoadImageData(&picture, "images/interfaces/gradient2.png");
    const int64_t width = picture.getWidth();
    const int64_t height = picture.getHeight();
    const uint32_t *pixels = picture.getPixels();
    if (!pixels || width <= 0) return;
    const int64_t count = width * height;
    for (int64_t row = kGradientFirstRow; row < height; row += kGradientStep) {
        for (int64_t column = 0; column < width && row * width + column < count; column += kGradientStep) {
            const uint32_t pixel = pixels[row * width + column];
            const std::array<int32_t, 3> key = {static_cast<int32_t>(pixel & 0xFFu),
                                                static_cast<int32_t>((pixel >> 8) & 0xFFu),
                                                static_cast<int32_t>((pixel >> 16) & 0xFFu)};
            gradientColorMap[key] = {static_cast<float>(column), static_cast<float>(row)};
        }
    }
}

GradientPosition Orvanta2::FindNearestGradientColor(const RGB &colour) {
    auto found = gradientColorMap.find({colour.r, colour.g, colour.b});
    if (found != gradientColorMap.end()) return found->second;
    int32_t best = kGradientFarthest;
    GradientPosition result;
    for (const auto &[key, position] : gradientColorMap) {
        const int32_t distance =
            std::abs(key[2] - colour.b) + std::abs(key[1] - colour.g) + std::abs(key[0] - colour.r);
        if (distance < best) {
            best = distance;
            result = position;
        }
    }
    return result;
}

void Orvanta2::LoadProfileSettings(XMLData *gameData) {
    if (XMLData *node = gameData ? gameData->GetChild("settings") : nullptr) {
        delete Settings::current;
        Settings::current = nullptr;
        Settings::current = new Settings(node);
    }
    if (g_tutorial) g_tutorial->loadProgress(gameData);
}
