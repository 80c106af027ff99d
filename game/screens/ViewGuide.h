// ViewGuide: the strategy guide screen. For now it holds only the guide's
// data, taken from the merged data document once the data files are read;
// the milestone and information screens build the screen itself.
#pragma once

#include "game/app/View.h"

class XMLData;

class ViewGuide : public View {
public:
    ViewGuide() : View("ViewGuide") {}

    // Keeps the merged document's "guide" node (null when there is none).
    static void LoadGuideData();
    // Forgets the node; called when the merged document is deleted.
    static void ReleaseGuideData();
    static XMLData *GetGuideData() { return guideData; }

private:
    // Not owned: a node of the merged data document.
    static XMLData *guideData;
};
