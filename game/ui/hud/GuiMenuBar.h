// GuiMenuBar: the map's row of six buttons (stats, progress, friends,
// trophies, politics, game menu) and the hint line that tells the player
// what to do next: eat when hungry, else the next open detail of the active
// challenge, alternating with its more explicit hint.
//  - Built by the widget factory from the tag "menubar"; the sidebar reads
//    its own node with the same InitWithXML rules.
//  - A named child the template lacks is skipped with one log line.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/KUIElement.h"

class Challenge;
class ChallengeDetail;
class EEvent;
class GuiText;
class XMLData;

class GuiMenuBar : public KUIElement {
public:
    GuiMenuBar(KUIElement *parentElement, XMLData *node);
    // Removes the listeners; clears g_menuBar when it names this menu bar.
    ~GuiMenuBar() override;
    GuiMenuBar(const GuiMenuBar &) = delete;
    GuiMenuBar &operator=(const GuiMenuBar &) = delete;

    // Files the factory row "menubar".
    static void RegisterFactoryRow();

    // Reads name, offsets and the children of the node into the element
    // under the elements table: a child is filed by its "name", one without
    // under "", one whose "name" is empty not at all. The element is then
    // fitted to its children and they are re-stacked by "order". Nothing
    // happens without a node.
    static void InitWithXML(KUIElement *element, std::map<std::string, KUIElement *> &table, XMLData *node);

    KUIElement *GetStatsButton() const { return Find("BTN_STATS"); }
    KUIElement *GetProgressButton() const { return Find("BTN_PROGRESS"); }
    KUIElement *GetFriendsButton() const { return Find("BTN_FRIENDS"); }
    KUIElement *GetTrophiesButton() const { return Find("BTN_TROPHIES"); }
    KUIElement *GetPoliticsButton() const { return Find("BTN_POLITICS"); }

    // Enables or disables the six buttons; the hint keeps running.
    void SetButtonsEnabled(bool on);
    // The per-frame hint step.
    void UpdateHint();
    // Restarts the hint cycle; the event is not read.
    void RefreshHint(EEvent *event);

    std::map<std::string, KUIElement *> elements;
    GuiText *hintText = nullptr;
    int32_t hintCounter = 0;
    bool showExtraHint = false;
    // The challenge the hint named last between challenges.
    const Challenge *shownNext = nullptr;

private:
    void InitButtons();
    // The element filed under the name, or null.
    KUIElement *Find(const std::string &key) const;
    void FadeHint();
    // The first open detail of the active challenge, or null.
    static ChallengeDetail *HintSubject();
    // The string key of the detail's longer hint for the player as they are.
    static std::string HintKey(const ChallengeDetail &subject);
    // Low on energy and not eaten today.
    static bool PlayerIsHungry();
};

// The map's menu bar; null while there is none.
extern GuiMenuBar *g_menuBar;
