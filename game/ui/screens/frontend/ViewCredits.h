// ViewCredits: the credits, six pages that two buttons turn both ways
// ("EVENT_PAGE_NEXT", "EVENT_PAGE_LAST"). The view template "CREDITS" holds
// the frame and the page number "TXT_PAGE"; each page is the view template
// "TEMPLATE_PAGE0" ... "TEMPLATE_PAGE5" with one title text per role, and the
// screen lays the credit lines it holds itself out under those titles, in
// rows of one or more columns centred on the title; a title that would fall
// among the rows above it moves down below them. It runs no per-frame
// work, so no pending tutorial tip shows over it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"

class EEvent;

class ViewCredits : public View {
public:
    static constexpr int32_t kPageCount = 6;

    ViewCredits();
    ~ViewCredits() override;

    // Builds the frame, shows the first page and subscribes the page events.
    void init();
    void Update() override {}
    // "EVENT_PAGE_NEXT" turns forward, any other event back.
    void OnPageEvent(EEvent *event);
    // Replaces the page by the next one (or the previous one), cycling
    // through the six.
    void ShowPage(bool forward);
    // The texts that are not empty, in order, through LayOutNames.
    float AddCreditLines(KUIElement *role, const std::string &text0, const std::string &text1,
                         const std::string &text2, int32_t columns, int32_t columnWidth, int32_t offset);
    // One centred title-font text per line in the page container, in rows
    // 30 pixels apart from offset below the role's top, the rows centred on
    // the role's width and a short last row centred on its own. Without a
    // role the texts are made but neither sized nor placed.
    // Returns the bottom of the last row (0 without a role).
    float LayOutNames(KUIElement *role, const std::vector<std::string> &lines, int32_t columns,
                      int32_t columnWidth, int32_t offset);

    // Everything of the page shown; a child of the container.
    KUIElement *pageContainer = nullptr;
    // 0..5 once a page shows.
    int32_t pageIndex = -1;
    // The named elements of the page shown.
    std::map<std::string, KUIElement *> pageElements;
};
