// ViewGuide: the strategy guide, opened from the main menu or the map's help
// button. Its table of contents is a challenge pie ("PIE_TOC") put into
// guide mode, so that every challenge and quest wedge on it raises
// "EVENT_SG_PIE_BUTTON_CLICKED"; the guide answers with the page the guide
// data holds for that challenge, beside the pie.
//  - The guide data is the merged document's "guide" node, kept when the
//    data files are read: one "page" child per challenge, in order, with the
//    challenge's id ("challengeID") and the string keys of its title
//    ("title", the challenge's name) and text ("text").
//  - Pages count from 1 in that order; page 0 is the contents (how to use
//    the guide). The player's `guidePage` remembers the last page read, and
//    the guide opens on it again.
//  - A challenge without a page leaves the page shown as it is.
// The continue button, Escape or Return closes it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class GuiChallengePie;
class XMLData;

class ViewGuide : public MilestoneScreen {
public:
    ViewGuide();

    // "EVENT_SG_PIE_BUTTON_CLICKED" (`EEventChallenge`): the challenge's page.
    void OnPieButtonClicked(EEvent *event);
    // Shows the page (0 the contents) and remembers it as the player's;
    // false, with nothing changed, for a page the guide does not have.
    bool ShowPage(int32_t page);

    // Keeps the merged document's "guide" node (null when there is none).
    static void LoadGuideData();
    // Forgets the node; called when the merged document is deleted.
    static void ReleaseGuideData();
    static XMLData *GetGuideData() { return guideData; }
    // The number of pages, and the page of a challenge (0 when it has none).
    static int32_t CountPages();
    static int32_t FindPage(const std::string &challengeID);
    // The page's node, or null (page 0 and pages past the last have none).
    static XMLData *PageNode(int32_t page);

    GuiChallengePie *pie = nullptr;
    int32_t shownPage = 0;

private:
    // Not owned: a node of the merged data document.
    static XMLData *guideData;
};
