#include "game/sim/characters/Kid.h"

#include <utility>

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {
constexpr int kBabyLooks = 4;
} // namespace

Kid::Kid(std::string kidName, bool isMale, RGB4 skinColours)
    : name(std::move(kidName)), male(isMale), age(0), colours(skinColours) {
    itemID = "BABY_" + TessalyExtensions::FormatNumber(TessalyExtensions::Rand() % kBabyLooks, false);
}

void Kid::WriteXML(XMLData *node) const {
    if (!node) return;
    node->SetPropertyString("name", name);
    node->SetPropertyBool("male", male);
    node->SetPropertyInt("age", age);
    node->SetPropertyString("itemID", itemID);
    RGB4::WriteToXML(colours, node);
}

void Kid::InitWithXML(XMLData *node) {
    if (!node) return;
    name = node->GetProperty("name");
    node->GetPropertyBool("male", male);
    node->GetPropertyInt("age", age);
    itemID = node->GetProperty("itemID");
    colours = RGB4::ReadFromXML(node);
}
