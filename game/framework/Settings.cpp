#include "game/framework/Settings.h"

#include <algorithm>
#include <cmath>

#include "game/framework/Debug.h"
#include "game/framework/XMLData.h"

Settings *Settings::current = nullptr;
Settings *Settings::building = nullptr;
void (*Settings::applyDisplay)(bool fullscreen, bool customCursor) = nullptr;

Settings::Settings(XMLData *node) {
    Read(node);
    Settings *outer = building;
    building = this;
    if (applyDisplay) applyDisplay(fullscreen, customCursor);
    building = outer;
    DebugSetDetailFromSettings(logDetail);
}

Settings::~Settings() {
    if (current == this) current = nullptr;
    if (building == this) building = nullptr;
}

void Settings::Read(XMLData *node) {
    ReadSavedFields(node, *this);
}

void Settings::save(XMLData *parent) {
    if (!parent) return;
    XMLData node;
    node.SetName("settings");
    WriteSavedFields(&node, *this);
    parent->AppendCopy(&node);
}
