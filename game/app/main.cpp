// The program entry: the application object, the resource archive, the
// strings table, the sound probe and the single-instance check, then the
// engine's main sequence.
#include <cstdio>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/platform/KSound.h"
#include "game/app/Orvanta2.h"

int main() {
    auto *game = new Orvanta2();

    // Without the archive every data name is read as a loose file.
    std::string archive = KMiscTools::resolveDataPath("resources.pak");
    if (FILE *file = std::fopen(archive.c_str(), "rb")) {
        std::fclose(file);
        KResource::registerArchive(archive.c_str());
    }

    game->loadStringTable("init.dat");

    // The first KSound starts the sound output; without a device the game
    // runs silent after telling the player.
    delete new KSound();
    if (!KSound::directSound) {
        const char *title = game->getString("NO_SOUND_DEVICE_TITLE");
        const char *text = game->getString("NO_SOUND_DEVICE_TEXT");
        KMiscTools::messageBox(title ? title : "NO_SOUND_DEVICE_TITLE", text ? text : "NO_SOUND_DEVICE_TEXT");
    }

    if (!KMiscTools::activateRunningInstance(game->getName())) game->main();

    delete game;
    return 0;
}
