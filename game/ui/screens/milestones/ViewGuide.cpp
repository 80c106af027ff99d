#include "game/ui/screens/milestones/ViewGuide.h"

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/framework/StringTable.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/ui/hud/GuiChallengePie.h"

namespace {

// A page's property, or "" without adding it to the shared document.
std::string PageProperty(XMLData *page, const char *key) {
    return page && page->HasProperty(key) ? page->GetProperty(key) : std::string();
}

} // namespace

XMLData *ViewGuide::guideData = nullptr;

ViewGuide::ViewGuide() : MilestoneScreen("ViewGuide", "GUIDE", "EVENT_GUIDE_CONTINUE") {
    AddListener("EVENT_GUIDE_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    pie = ElementAs<GuiChallengePie>("PIE_TOC", "GuiChallengePie");
    if (pie) pie->UpdateButton();
    AddListener("EVENT_SG_PIE_BUTTON_CLICKED", this, &ViewGuide::OnPieButtonClicked);
    // A saved page the guide no longer has opens the contents instead.
    if (!g_player || !ShowPage(g_player->guidePage)) ShowPage(0);
}

void ViewGuide::OnPieButtonClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventChallenge *>(event);
    if (!active || !clicked || !clicked->challenge) return;
    if (const int32_t page = FindPage(clicked->challenge->getID()); page > 0) ShowPage(page);
}

bool ViewGuide::ShowPage(int32_t page) {
    if (page < 0 || page > CountPages()) return false;
    if (page == 0) {
        SetText("TXT_PAGE_TITLE", "GUIDE_CONTENTS_TITLE", {});
        SetText("TXT_PAGE_BODY", "GUIDE_CONTENTS_BODY", {});
        SetShown("TXT_PAGE_NUMBER", false);
    } else {
        XMLData *node = PageNode(page);
        // The title key is the challenge's own name, shown in the page's style.
        SetText("TXT_PAGE_TITLE", "GUIDE_PAGE_TITLE", {FontSystem::GetString(PageProperty(node, "title"))});
        SetText("TXT_PAGE_BODY", PageProperty(node, "text"), {});
        SetText("TXT_PAGE_NUMBER", "GUIDE_PAGE_NUMBER", {std::to_string(page), std::to_string(CountPages())});
        SetShown("TXT_PAGE_NUMBER", true);
    }
    shownPage = page;
    if (g_player) g_player->guidePage = page;
    return true;
}

void ViewGuide::LoadGuideData() {
    guideData = g_gameData ? g_gameData->GetChild("guide") : nullptr;
}

void ViewGuide::ReleaseGuideData() {
    guideData = nullptr;
}

int32_t ViewGuide::CountPages() {
    if (!guideData) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < guideData->GetChildCount(); ++i)
        if (guideData->ChildAt(i)->HasName("page")) ++count;
    return count;
}

XMLData *ViewGuide::PageNode(int32_t page) {
    if (!guideData || page <= 0) return nullptr;
    int32_t count = 0;
    for (int32_t i = 0; i < guideData->GetChildCount(); ++i) {
        XMLData *child = guideData->ChildAt(i);
        if (child->HasName("page") && ++count == page) return child;
    }
    return nullptr;
}

int32_t ViewGuide::FindPage(const std::string &challengeID) {
    if (!guideData || challengeID.empty()) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < guideData->GetChildCount(); ++i) {
        XMLData *child = guideData->ChildAt(i);
        if (!child->HasName("page")) continue;
        ++count;
        if (PageProperty(child, "challengeID") == challengeID) return count;
    }
    return 0;
}
