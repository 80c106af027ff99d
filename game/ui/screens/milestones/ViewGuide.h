// ViewGuide: the strategy guide screen. For now it holds the guide's data,
// taken from the merged data document once the data files are read, builds
// its "GUIDE" template and closes on Escape or a click, returning to the
// screen under it; the milestone and information screens build the pages.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class XMLData;

class ViewGuide : public View {
public:
    ViewGuide();

    void OnKey(int32_t keyCode, bool released) override;
    void OnMouseButton(int32_t button, bool released) override;

    // Keeps the merged document's "guide" node (null when there is none).
    static void LoadGuideData();
    // Forgets the node; called when the merged document is deleted.
    static void ReleaseGuideData();
    static XMLData *GetGuideData() { return guideData; }

private:
    // Not owned: a node of the merged data document.
    static XMLData *guideData;
};
