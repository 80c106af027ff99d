// The program entry: the stop signals first (a session ending during the
// start-up still ends the game its own way), the engine's system set-up,
// then the application object and the entry's sequence, whose status the
// process ends with.
#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KProcessStop.h"
#include "game/app/Orvanta2.h"

int main() {
    KProcessStop::watch();
    KMiscTools::initSystem();
    return Orvanta2::Entry(new Orvanta2());
}
