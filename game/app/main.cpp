// The program entry: the stop signals first (a session ending during the
// start-up still ends the game its own way), the engine's system set-up,
// then the application object and the entry's sequence, whose status the
// process ends with.
#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KProcessStop.h"
#include "game/app/Orvanta2.h"

#ifdef ORVANTA_CHECKED_GAME
// The test build of the program makes its application object here, with the
// checks of what is drawn; the shipped program is built without it.
Orvanta2 *NewCheckedGame();
#endif

int main() {
    KProcessStop::watch();
    KMiscTools::initSystem();
#ifdef ORVANTA_CHECKED_GAME
    return Orvanta2::Entry(NewCheckedGame());
#else
    return Orvanta2::Entry(new Orvanta2());
#endif
}
