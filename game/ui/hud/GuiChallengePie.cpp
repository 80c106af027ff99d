#include "game/ui/hud/GuiChallengePie.h"

#include "engine/core/KMiscTools.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/hud/GuiPieButton.h"
#include "game/ui/hud/GuiPieWedge.h"

namespace {

constexpr const char *kCategoryKeys[GuiChallengePie::kCategoryCount] = {
    "MEDICINE", "WELLNESS", "ATHLETICS", "ACADEMICS", "RELATIONSHIP", "PRACTICALITY",
    "STARTING", "TOYS",     "CRIME",     "POPULARITY", "LEISURE",     "FINANCE",
};

constexpr const char *kTipName = "TIP_CHALLENGE";

} // namespace

GuiChallengePie::GuiChallengePie(KUIElement *parentElement, XMLData *node) : GuiSprite(parentElement, node) {
    addClassTag("GuiChallengePie");
    noSliceOverlay = node && node->PropertyEquals("noSliceOverlay", "true");
    Init();
}

GuiChallengePie::~GuiChallengePie() {
    // The children go with the element tree, the tooltip with its new parent.
    elements.clear();
}

KUIElement *GuiChallengePie::Construct(KUIElement *parent, XMLData *node) {
    return new GuiChallengePie(parent, node);
}

void GuiChallengePie::RegisterFactoryRow() {
    GuiFactory::Register("pie", Construct);
}

// [SECTION] Names

const char *GuiChallengePie::CategoryKey(int32_t category) {
    return category >= 1 && category <= kCategoryCount ? kCategoryKeys[category - 1] : "";
}

std::string GuiChallengePie::ChallengeID(int32_t category, int32_t step) {
    return std::string("CHALLENGE_") + CategoryKey(category) + "_" + std::to_string(step);
}

std::string GuiChallengePie::OverlayName(int32_t category) {
    return "cWedge_" + std::to_string(category);
}

std::string GuiChallengePie::ButtonName(int32_t category, int32_t step) {
    return "BTN_" + std::to_string(category) + "_" + std::to_string(step);
}

KUIElement *GuiChallengePie::GetElement(const std::string &childName) const {
    auto found = elements.find(childName);
    return found != elements.end() ? found->second : nullptr;
}

KUIElement *GuiChallengePie::Required(const std::string &childName) const {
    KUIElement *element = GetElement(childName);
    if (!element) KMiscTools::logLine("GuiChallengePie: no child '%s' in CHALLENGE_PIE", childName.c_str());
    return element;
}

GuiPieButton *GuiChallengePie::Button(int32_t category, int32_t step) const {
    KUIElement *element = Required(ButtonName(category, step));
    if (!element) return nullptr;
    if (!element->hasClassTag("GuiPieButton")) {
        KMiscTools::logLine("GuiChallengePie: '%s' is not a pie button", element->getName());
        return nullptr;
    }
    return static_cast<GuiPieButton *>(element);
}

// [SECTION] Building

void GuiChallengePie::Init() {
    setSize(1.0f, 1.0f);
    XMLData *pieTemplate = GuiFactory::GetTemplate("CHALLENGE_PIE");
    if (!pieTemplate) {
        KMiscTools::logLine("GuiChallengePie: no template CHALLENGE_PIE; the pie stays empty");
        return;
    }
    // Indexed rather than through the node's cursor: the children's
    // constructors walk the cursors of their own nodes.
    for (int i = 0; i < pieTemplate->GetChildCount(); ++i) {
        XMLData *child = pieTemplate->ChildAt(i);
        if (!child) continue;
        KUIElement *element = GuiFactory::Create(child, this, nullptr);
        if (!element) continue;
        const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
        if (!childName.empty()) elements[childName] = element;
        if (element->hasClassTag("GuiPieButton")) static_cast<GuiPieButton *>(element)->SetTip(GetElement(kTipName));
    }
    if (KUIElement *tip = Required(kTipName)) {
        if (getParent()) tip->setParent(getParent());
    }
    SetupWedges(noSliceOverlay);
}

// [SECTION] Operations

bool GuiChallengePie::IsCategoryComplete(int32_t category) const {
    for (int32_t step = 0; step < kStepCount; ++step) {
        const std::string id = ChallengeID(category, step);
        Challenge *challenge = g_orvantaManager ? g_orvantaManager->getChallenge(id) : nullptr;
        if (!challenge) {
            KMiscTools::logLine("GuiChallengePie: no challenge '%s'", id.c_str());
            return false;
        }
        if (!challenge->isComplete()) return false;
    }
    return true;
}

void GuiChallengePie::SetupWedges(bool hideAll) {
    for (int32_t category = 1; category <= kCategoryCount; ++category) {
        KUIElement *overlay = Required(OverlayName(category));
        if (!overlay) continue;
        overlay->setVisible(!hideAll && IsCategoryComplete(category), false);
    }
    for (int32_t category = 1; category <= kCategoryCount; ++category) {
        KUIElement *overlay = GetElement(OverlayName(category));
        if (!overlay || !overlay->visible) continue;
        for (int32_t step = 1; step <= kStepCount; ++step)
            if (GuiPieButton *button = Button(category, step)) button->ShowCovered();
    }
}

void GuiChallengePie::SetupButtons(Challenge *challenge) {
    if (!challenge) return;
    const std::string id = challenge->getID();
    for (int32_t category = 1; category <= kCategoryCount; ++category) {
        bool inCategory = false;
        for (int32_t step = 0; step < kStepCount; ++step)
            inCategory = inCategory || ChallengeID(category, step) == id;
        if (!inCategory) continue;
        if (KUIElement *overlay = Required(OverlayName(category))) overlay->setVisible(false, false);
        for (int32_t step = 1; step <= kStepCount; ++step)
            if (GuiPieButton *button = Button(category, step)) button->ShowComplete();
    }
}

void GuiChallengePie::UpdateButton() {
    for (int32_t category = 1; category <= kCategoryCount; ++category) {
        for (int32_t step = 1; step <= kStepCount; ++step)
            if (GuiPieButton *button = Button(category, step)) button->SetGuideMode();
        KUIElement *wedge = Required("Wedge_" + std::to_string(category));
        if (wedge && wedge->hasClassTag("GuiPieWedge")) static_cast<GuiPieWedge *>(wedge)->SetGuideMode(true);
    }
}
