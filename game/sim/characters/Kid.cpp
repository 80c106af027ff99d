#include "game/sim/characters/Kid.h"

#include <utility>

#include "game/framework/TessalyExtensions.h"
#include "game/framework/SavedFields.h"

namespace {
constexpr int kBabyLooks = 4;
} // namespace

Kid::Kid(std::string kidName, bool isMale, RGB4 skinColours)
    : name(std::move(kidName)), male(isMale), age(0), colours(skinColours) {
    itemID = "BABY_" + TessalyExtensions::FormatNumber(TessalyExtensions::Rand() % kBabyLooks, false);
}

void Kid::WriteXML(XMLData *node) const {
    WriteSavedFields(node, *this);
}

void Kid::InitWithXML(XMLData *node) {
    // What the node leaves out reads as an empty record's.
    if (!node) return;
    *this = Kid();
    ReadSavedFields(node, *this);
}
