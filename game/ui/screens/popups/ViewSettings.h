// ViewSettings: the options screen ("SETTINGS"), also the pause screen. Two
// volume controls, six check boxes and, during play, a button back to the
// main menu. Every change goes into the player's Settings record at once;
// volumes, the cursor and full screen also take effect at once. The screen
// saves nothing itself: the record travels with the saved game.
// The creator sets mode before init: 1 from the main menu, 2 as the pause
// screen over the map, 3 as the pause screen over another screen.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;
class KUIElement;

class ViewSettings : public View {
public:
    ViewSettings();

    // Builds the screen, applies the stored volumes and shows each box's
    // setting; mode must be set first. Switches no display mode and raises
    // no popup.
    void init();

    // Meter target level / 10, Settings level / 10, master volumes
    // (music × 10, sound × 10) percent.
    void ApplyMusicVolume();
    void ApplySoundVolume();
    // The volume rows with a sound device, else the note that there is none.
    void ShowVolumesOrTheirNote();

    void OnMusicVolumeUp(EEvent *event);
    void OnMusicVolumeDown(EEvent *event);
    void OnSoundVolumeUp(EEvent *event);
    void OnSoundVolumeDown(EEvent *event);
    // A click switches the display; a window that does not fit the desktop
    // is refused, the box ticked again and "SETTINGS_FULLSCREEN" shown.
    void OnFullscreen(EEvent *event);
    // Recorded only; a click also explains that it takes effect at the next
    // start.
    void OnWidescreen(EEvent *event);
    void OnCustomCursor(EEvent *event);
    void OnSpecialEffects(EEvent *event);
    void OnVoiceover(EEvent *event);
    // Sets the tutorial's enabled flag.
    void OnTutorial(EEvent *event);
    // Closes this screen and the mode - 1 views below it.
    void OnToMainMenu(EEvent *event);

    // The stored volume v as a level 0..10: the nearest integer to v × 10,
    // clamped; a value that is not a number gives the fallback's level.
    static int32_t LevelOf(float volume, float fallback);

    int32_t soundLevel = 0;
    int32_t musicLevel = 0;
    bool fullscreen = false;
    bool widescreen = false;
    bool customCursor = false;
    bool effects = false;
    bool voiceover = false;
    bool tutorial = false;
    // 1, 2 or 3; set by the creator before init.
    int32_t mode = 1;

private:
    // Init runs each toggle once to show the stored state; the steps that
    // answer a player's click run only for kClick.
    enum class Trigger { kInit, kClick };

    void ToggleFullscreen(Trigger trigger);
    void ToggleWidescreen(Trigger trigger);
    void ToggleCustomCursor();
    void ToggleEffects();
    void ToggleVoiceover();
    void ToggleTutorial();
    // Inverts the flag and shows the box's tick by it.
    void Toggle(bool &flag, const char *boxName);
    void ShowTick(const char *boxName, bool on);
};
