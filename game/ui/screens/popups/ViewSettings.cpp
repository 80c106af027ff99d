#include "game/ui/screens/popups/ViewSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/ApplicationListener.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/StandardPopup.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/SoundSystem.h"

namespace {

constexpr float kDefaultMusicVolume = 0.6f;
constexpr float kDefaultSoundVolume = 1.0f;
constexpr int32_t kMaxLevel = 10;

} // namespace

ViewSettings::ViewSettings() : View("ViewSettings") {}

int32_t ViewSettings::LevelOf(float volume, float fallback) {
    if (std::isnan(volume)) volume = fallback;
    const float scaled = std::clamp(volume * 10.0f, 0.0f, static_cast<float>(kMaxLevel));
    return static_cast<int32_t>(std::lround(scaled));
}

void ViewSettings::init() {
    LoadTemplate("SETTINGS");
    // The button is looked up in the engine's table of element names; the
    // newest element of the name wins.
    if (auto *exit = static_cast<KUIElement *>(KUIElement::s_nameTable.find("BTN_EXIT_TO_MAIN_MENU")))
        exit->setVisible(mode > 1, false);

    Settings *settings = Settings::current;
    soundLevel = LevelOf(settings ? settings->soundVolume : kDefaultSoundVolume, kDefaultSoundVolume);
    musicLevel = LevelOf(settings ? settings->musicVolume : kDefaultMusicVolume, kDefaultMusicVolume);
    ApplyMusicVolume();
    ApplySoundVolume();
    ShowVolumesOrTheirNote();

    AddListener("EVENT_SOUND_VOLUME_DOWN", this, &ViewSettings::OnSoundVolumeDown);
    AddListener("EVENT_SOUND_VOLUME_UP", this, &ViewSettings::OnSoundVolumeUp);
    AddListener("EVENT_MUSIC_VOLUME_DOWN", this, &ViewSettings::OnMusicVolumeDown);
    AddListener("EVENT_MUSIC_VOLUME_UP", this, &ViewSettings::OnMusicVolumeUp);
    AddListener("EVENT_TO_MAIN_MENU", this, &ViewSettings::OnToMainMenu);

    // Each flag starts opposite to its setting so that one toggle shows the
    // setting and writes it back unchanged.
    if (settings) {
        fullscreen = !settings->fullscreen;
        widescreen = !settings->widescreen;
        customCursor = !settings->customCursor;
        effects = !settings->effects;
        voiceover = !settings->voiceover;
    }
    tutorial = !(g_tutorial && g_tutorial->enabled);
    ToggleFullscreen(Trigger::kInit);
    ToggleWidescreen(Trigger::kInit);
    ToggleEffects();
    ToggleCustomCursor();
    ToggleVoiceover();
    ToggleTutorial();

    AddListener("EVENT_FULLSCREEN", this, &ViewSettings::OnFullscreen);
    AddListener("EVENT_WIDESCREEN", this, &ViewSettings::OnWidescreen);
    AddListener("EVENT_CUSTOM_CURSOR", this, &ViewSettings::OnCustomCursor);
    AddListener("EVENT_SPECIAL_EFFECTS", this, &ViewSettings::OnSpecialEffects);
    AddListener("EVENT_VOICEOVER", this, &ViewSettings::OnVoiceover);
    AddListener("EVENT_TUTORIAL", this, &ViewSettings::OnTutorial);
}

void ViewSettings::ApplyMusicVolume() {
    if (auto *meter = dynamic_cast<GuiMeter *>(namedElements["MTR_MUSIC_VOLUME"]))
        meter->SetValue(static_cast<float>(musicLevel) / 10.0f, true, false);
    if (Settings::current) Settings::current->musicVolume = static_cast<float>(musicLevel) / 10.0f;
    SoundSystem::SetVolumes(musicLevel * 10, soundLevel * 10);
}

void ViewSettings::ShowVolumesOrTheirNote() {
    // Without a sound device the volumes would change nothing: their rows
    // give way to a note that says why they are not there.
    const bool sound = SoundSystem::HasDevice();
    for (const char *row : {"TXT_MUSIC_VOLUME", "BTN_MUSIC_VOLUME_DOWN", "MTR_MUSIC_VOLUME", "BTN_MUSIC_VOLUME_UP",
                             "TXT_SOUND_VOLUME", "BTN_SOUND_VOLUME_DOWN", "MTR_SOUND_VOLUME", "BTN_SOUND_VOLUME_UP"})
        if (KUIElement *element = namedElements[row]) element->setVisible(sound, false);
    if (KUIElement *note = namedElements["TXT_NO_SOUND"]) note->setVisible(!sound, false);
}

void ViewSettings::ApplySoundVolume() {
    if (auto *meter = dynamic_cast<GuiMeter *>(namedElements["MTR_SOUND_VOLUME"]))
        meter->SetValue(static_cast<float>(soundLevel) / 10.0f, true, false);
    if (Settings::current) Settings::current->soundVolume = static_cast<float>(soundLevel) / 10.0f;
    SoundSystem::SetVolumes(musicLevel * 10, soundLevel * 10);
}

void ViewSettings::OnMusicVolumeUp(EEvent *) {
    musicLevel = std::min(musicLevel + 1, kMaxLevel);
    ApplyMusicVolume();
}

void ViewSettings::OnMusicVolumeDown(EEvent *) {
    musicLevel = std::max(musicLevel - 1, 0);
    ApplyMusicVolume();
}

void ViewSettings::OnSoundVolumeUp(EEvent *) {
    soundLevel = std::min(soundLevel + 1, kMaxLevel);
    ApplySoundVolume();
}

void ViewSettings::OnSoundVolumeDown(EEvent *) {
    soundLevel = std::max(soundLevel - 1, 0);
    ApplySoundVolume();
}

void ViewSettings::OnFullscreen(EEvent *) {
    ToggleFullscreen(Trigger::kClick);
}

void ViewSettings::OnWidescreen(EEvent *) {
    ToggleWidescreen(Trigger::kClick);
}

void ViewSettings::OnCustomCursor(EEvent *) {
    ToggleCustomCursor();
}

void ViewSettings::OnSpecialEffects(EEvent *) {
    ToggleEffects();
}

void ViewSettings::OnVoiceover(EEvent *) {
    ToggleVoiceover();
}

void ViewSettings::OnTutorial(EEvent *) {
    ToggleTutorial();
}

void ViewSettings::OnToMainMenu(EEvent *) {
    closeCount = mode;
    active = false;
}

void ViewSettings::ToggleFullscreen(Trigger trigger) {
    Toggle(fullscreen, "BTN_CHECKBOX_FULLSCREEN");
    if (Settings::current) Settings::current->fullscreen = fullscreen;
    if (trigger == Trigger::kInit) return;
    ApplicationListener::SetFullscreen(fullscreen);
    if (!fullscreen && !ApplicationListener::CanRunWindowed()) {
        fullscreen = true;
        ShowTick("BTN_CHECKBOX_FULLSCREEN", true);
        if (Settings::current) Settings::current->fullscreen = true;
        RaiseStandardPopup("SETTINGS_FULLSCREEN_TITLE", "SETTINGS_FULLSCREEN_BODY");
    }
}

void ViewSettings::ToggleWidescreen(Trigger trigger) {
    Toggle(widescreen, "BTN_CHECKBOX_WIDESCREEN");
    if (Settings::current) Settings::current->widescreen = widescreen;
    if (trigger == Trigger::kClick) RaiseStandardPopup("SETTINGS_WIDESCREEN_TITLE", "SETTINGS_WIDESCREEN_BODY");
}

void ViewSettings::ToggleCustomCursor() {
    Toggle(customCursor, "BTN_CHECKBOX_CURSOR");
    if (Settings::current) Settings::current->customCursor = customCursor;
    ApplicationListener::SetCustomCursor(customCursor);
}

void ViewSettings::ToggleEffects() {
    Toggle(effects, "BTN_CHECKBOX_EFFECTS");
    if (Settings::current) Settings::current->effects = effects;
}

void ViewSettings::ToggleVoiceover() {
    Toggle(voiceover, "BTN_CHECKBOX_VOICEOVER");
    if (Settings::current) Settings::current->voiceover = voiceover;
}

void ViewSettings::ToggleTutorial() {
    Toggle(tutorial, "BTN_CHECKBOX_TUTORIAL");
    if (g_tutorial) g_tutorial->enabled = tutorial;
}

void ViewSettings::Toggle(bool &flag, const char *boxName) {
    flag = !flag;
    ShowTick(boxName, flag);
}

void ViewSettings::ShowTick(const char *boxName, bool on) {
    auto found = namedElements.find(boxName);
    auto *box = found == namedElements.end() ? nullptr : dynamic_cast<GuiButton *>(found->second);
    if (KUIElement *check = box ? box->GetElement("check") : nullptr) check->setVisible(on, false);
}
