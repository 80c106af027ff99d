// The program entry: the engine's system set-up, then the application object
// and the entry's sequence.
#include "engine/core/KMiscTools.h"
#include "game/app/Orvanta2.h"

int main() {
    KMiscTools::initSystem();
    return Orvanta2::Entry(new Orvanta2());
}
