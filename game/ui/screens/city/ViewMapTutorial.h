// Copies of the map's heads-up display for tutorial popups: a step that
// talks about a button or meter of the map lays a live copy of it over the
// popup, built from the "MAP" view template of the merged data document so
// that it matches the element on the map and stands out above the popup's
// dimmer.
// A node the template lacks builds nothing (debug line). Main thread only.
#pragma once

#include <string>

class GuiButton;
class KUIElement;
class XMLData;

namespace maptutorial {

// views / view "MAP" / group ("sidebar" or "menubar") / tag of that name;
// null with a debug line when any level is missing.
XMLData *MapHudNode(const char *group, const char *tag, const std::string &name);

// A button built from the map template's node as a child of the parent at
// (x, y); null when the node is missing.
GuiButton *CopyMapButton(KUIElement *parent, const char *group, const std::string &name, float x, float y);

// A copy of the sidebar's hunger button laid over that button wherever the
// sidebar stands and at its scale, its alert playing in a loop; null without
// the sidebar's button or the template's node.
GuiButton *CopyHungerButton(KUIElement *popup);

} // namespace maptutorial
