// The map's ambience (clouds, siren, birds, airplane, balloon, mall sign),
// its developer controls and its teardown. The timers count frames of the
// map's update, so a covered map freezes its ambience.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/sim/city/BuildingManager.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr int32_t kBirdsFlightMs = 12000;
constexpr int32_t kAirplaneFlightMs = 10000;
constexpr float kBirdsOffscreenX = -150.0f;
constexpr float kAirplaneOffscreenX = -100.0f;
constexpr float kBalloonStartX = -100.0f;
constexpr float kBalloonDrift = 1.4f;
constexpr float kBalloonBob = 15.0f;

// Open when there is no building manager to say otherwise.
bool Unlocked(const char *buildingID) {
    return !g_buildingManager || !g_buildingManager->isLocked(buildingID);
}

float ScreenWidth() {
    return static_cast<float>(ScreenGeometry::LogicalWidth());
}

} // namespace

void ViewMap::SpawnCloud(bool scatter) {
    static const char *const kPictures[] = {"images/fx/map_cloud_01.png", "images/fx/map_cloud_02.png",
                                            "images/fx/map_cloud_03.png"};
    const int32_t picture = std::clamp(TessalyExtensions::RandomInt(1, 3), 1, 3);
    auto *sprite = new GuiSprite(container, 0, false);
    if (KUIElement *airplane = GetElement("A_AIRPLANE")) sprite->moveBehind(airplane);
    sprite->AddFrame(kPictures[picture - 1], 1, false, 0);

    const auto row = static_cast<float>(TessalyExtensions::RandomInt(-10, 70));
    // Lower clouds are nearer: larger and faster, the nearest at most 1.21
    // times its picture.
    const float depth = row / 200.0f + 0.7f;
    sprite->setCenter(0.0f, 0.0f);
    sprite->setScale(TessalyExtensions::RandomFloat(0.6f, 1.15f) * depth);
    const float left = scatter
                           ? static_cast<float>(TessalyExtensions::RandomInt(0, ScreenWidth() - sprite->getWidth()))
                           : -sprite->getWidth();
    sprite->setPosition(left, row);
    const float speed = TessalyExtensions::RandomFloat(0.8f, 1.6f) * depth;
    clouds.push_back(MapCloud{left, speed, sprite});
}

void ViewMap::UpdateAmbientAnimations() {
    --cloudTimer;
    --sirenTimer;
    --birdTimer;
    --airplaneTimer;
    --balloonTimer;
    const bool effects = EffectsOnUnlessTurnedOff();
    const float screenWidth = ScreenWidth();

    // Clouds; a cloud that has left the screen ends this frame's drift.
    if (effects && cloudTimer < 1) {
        SpawnCloud(false);
        cloudTimer = TessalyExtensions::RandomInt(150, 900);
    }
    for (auto cloud = clouds.begin(); cloud != clouds.end(); ++cloud) {
        cloud->x += cloud->speed;
        cloud->sprite->setPosition(cloud->x, cloud->sprite->getY());
        if (cloud->x > screenWidth) {
            delete cloud->sprite;
            clouds.erase(cloud);
            break;
        }
    }

    // The siren: a visible siren is switched off at its next expiry.
    if (sirenTimer < 1) {
        if (GuiSprite *siren = Sprite("A_SIREN")) {
            if (effects && Unlocked("bldg_police") && !siren->visible) {
                siren->setVisible(true, false);
                siren->Play();
                sirenTimer = TessalyExtensions::RandomInt(150, 180);
            } else {
                siren->Stop();
                siren->setVisible(false, false);
                sirenTimer = TessalyExtensions::RandomInt(1200, 1800);
            }
        }
    }

    // Birds and the airplane cross the sky one way or the other.
    auto crossSky = [screenWidth](GuiSprite *sprite, float offscreenX, int32_t durationMs) {
        const auto row = static_cast<float>(TessalyExtensions::RandomInt(0, 50));
        const bool leftwards = TessalyExtensions::RandomInt(0, 1) == 0;
        const float fromX = leftwards ? screenWidth : offscreenX;
        const float toX = leftwards ? offscreenX : screenWidth;
        sprite->setPosition(fromX, row);
        sprite->setFrameFlip(0, leftwards, false);
        BasicAnimation::AddAnimation(new AnimationPosition(sprite, durationMs, static_cast<int32_t>(toX),
                                                           static_cast<int32_t>(row)));
    };
    if (effects && birdTimer < 1) {
        if (GuiSprite *birds = Sprite("A_BIRDS")) {
            birds->setVisible(true, false);
            birds->Play();
            crossSky(birds, kBirdsOffscreenX, kBirdsFlightMs);
        }
        birdTimer = TessalyExtensions::RandomInt(1200, 1800);
    }

    // The mall's sign is lit while the mall is open.
    if (KUIElement *sign = GetElement("A_MALL_SIGN")) sign->setVisible(Unlocked("bldg_mall"), false);

    if (effects && airplaneTimer < 1) {
        if (GuiSprite *airplane = Sprite("A_AIRPLANE")) {
            airplane->setVisible(true, false);
            crossSky(airplane, kAirplaneOffscreenX, kAirplaneFlightMs);
        }
        airplaneTimer = TessalyExtensions::RandomInt(1500, 2400);
    }

    // The balloon rises behind the fairgrounds and bobs while it
    // drifts right.
    GuiSprite *balloon = Sprite("A_HOTAIRBALLOON");
    if (effects && balloonTimer < 1) {
        if (balloon) {
            balloon->setVisible(true, false);
            KUIElement *fairgrounds = GetElement("bldg_fairgrounds");
            if (fairgrounds && fairgrounds->getParent() == balloon->getParent()) balloon->moveBehind(fairgrounds);
        }
        balloonBaseY = TessalyExtensions::RandomInt(10, 50);
        if (balloon) balloon->setPosition(kBalloonStartX, static_cast<float>(balloonBaseY));
        balloonTimer = TessalyExtensions::RandomInt(1500, 3000);
    }
    if (balloon) {
        const double phase = static_cast<double>(balloonTimer) * std::numbers::pi / 100.0;
        balloon->setPosition(balloon->getX() + kBalloonDrift,
                             static_cast<float>(balloonBaseY + kBalloonBob * std::sin(phase)));
    }
}

void ViewMap::Teardown() {
    for (const char *music : {"game1", "game2", "game3", "game4"})
        SoundSystem::StopMusic(music);
    GuiBuilding::ClearSelected();

    for (GuiMarker *marker : markers)
        delete marker;
    markers.clear();
    playerMarker = nullptr;

    if (unlockAnimation) BasicAnimation::StopAnimationsOfElement(unlockAnimation);
    BasicAnimation::StopAnimationsOfElement(this);
    for (const char *flier : {"A_BIRDS", "A_AIRPLANE"})
        if (KUIElement *element = GetElement(flier)) BasicAnimation::StopAnimationsOfElement(element);

    SoundSystem::ReleaseSample(unlockSample);
    unlockSample = nullptr;

    if (sidebar && g_sidebar == sidebar) {
        delete sidebar;
        g_sidebar = nullptr;
    }
    sidebar = nullptr;
    if (alertBar && g_alertBar == alertBar) {
        delete alertBar;
        g_alertBar = nullptr;
    }
    alertBar = nullptr;

    SoundSystem::ReleaseSample(drumRollSample);
    drumRollSample = nullptr;
}

void ViewMap::ToggleDebugPanel() {
    static const char *const kControls[] = {
        "BTN_DEBUG_ENERGYDOWN",       "BTN_DEBUG_ENERGYUP",       "BTN_DEBUG_ENERGYMAXDOWN",
        "BTN_DEBUG_ENERGYMAXUP",      "BTN_DEBUG_HAPPINESSDOWN",  "BTN_DEBUG_HAPPINESSUP",
        "BTN_DEBUG_INTELLIGENCEDOWN", "BTN_DEBUG_INTELLIGENCEUP", "BTN_DEBUG_CHARISMADOWN",
        "BTN_DEBUG_CHARISMAUP",       "BTN_DEBUG_PRACTICALITYDOWN", "BTN_DEBUG_PRACTICALITYUP",
        "BTN_DEBUG_MONEYDOWN",        "BTN_DEBUG_MONEYUP",        "TXT_DEBUG_ENERGY",
        "TXT_DEBUG_ENERGYMAX",        "TXT_DEBUG_HAPPINESS",      "TXT_DEBUG_INTELLIGENCE",
        "TXT_DEBUG_CHARISMA",         "TXT_DEBUG_PRACTICALITY",   "TXT_DEBUG_MONEY",
        "BTN_VACATION",               "BTN_ADVANCEDAY"};
    debugPanelShown = !debugPanelShown;
    for (const char *controlName : kControls)
        if (KUIElement *control = GetElement(controlName)) control->setVisible(debugPanelShown, false);
}
