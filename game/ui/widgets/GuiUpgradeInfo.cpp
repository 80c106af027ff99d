#include "game/ui/widgets/GuiUpgradeInfo.h"

#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

// 15 frames at 30 a second.
constexpr int32_t kFadeMs = 500;

// The overlay alphas of one state and whether the card takes input.
struct StateLook {
    float locked;
    float toUnlock;
    float complete;
    bool input;
};

bool LookOf(int32_t state, StateLook &look) {
    switch (state) {
    case 1:
        look = {0.0f, 0.0f, 0.0f, true};
        return true;
    case 2:
        look = {1.0f, 1.0f, 0.0f, false};
        return true;
    case 3:
        look = {0.0f, 0.0f, 1.0f, false};
        return true;
    default:
        return false;
    }
}

bool Present(const void *part, const char *partName, const char *operation) {
    if (part) return true;
    DebugPrint(kChannelDebug, "GuiUpgradeInfo::%s()  the card has no '%s'\n", operation, partName);
    return false;
}

} // namespace

GuiUpgradeInfo::GuiUpgradeInfo(KUIElement *parentElement, XMLData *node)
    : GuiSprite(parentElement, static_cast<XMLData *>(nullptr)) {
    EventHandler::appendMemberCallback("EVENT_METER_COMPLETED", this, &GuiUpgradeInfo::OnMeterCompleted);
    InitWithXML(node);
}

GuiUpgradeInfo::~GuiUpgradeInfo() {
    EventHandler::RemoveEventsRelatedTo(this);
}

void GuiUpgradeInfo::InitWithXML(XMLData *node) {
    if (!node) return;
    setSize(static_cast<float>(IntProperty(node, "width", 1)),
            static_cast<float>(IntProperty(node, "height", 1)));
    GuiOrderTable order;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        KUIElement *part = GuiFactory::Create(child, this, &order);
        if (!child || !child->HasProperty("name")) continue;
        const std::string partName = child->GetProperty("name");
        // A part of the wrong kind is treated as missing.
        if (partName == "TXT_UPGRADE_NAME")
            nameText = part && part->hasClassTag("GuiText") ? static_cast<GuiText *>(part) : nullptr;
        else if (partName == "BTN_UPGRADE_DIY")
            diyButton = part && part->hasClassTag("GuiButton") ? static_cast<GuiButton *>(part) : nullptr;
        else if (partName == "MTR_PROGRESS")
            progressMeter = part && part->hasClassTag("GuiMeter") ? static_cast<GuiMeter *>(part) : nullptr;
        else if (partName == "SPR_LOCKED")
            lockedSprite = part;
        else if (partName == "SPR_COMPLETE")
            completeSprite = part;
        else if (partName == "TIP_ITEM")
            tipItem = part;
        else if (partName == "TXT_TO_UNLOCK")
            toUnlockText = part;
    }
    GuiGenericFactory::ApplyOrder(&order);
}

void GuiUpgradeInfo::SetUpgradeName(const std::string &upgradeName) {
    if (Present(nameText, "TXT_UPGRADE_NAME", "SetUpgradeName"))
        nameText->SetStringID("UPGRADE_NAME", upgradeName, "", "");
}

void GuiUpgradeInfo::SetDIYEvent(const std::string &upgradeId) {
    if (!Present(diyButton, "BTN_UPGRADE_DIY", "SetDIYEvent")) return;
    // Without a meter the click still names the upgrade.
    Present(progressMeter, "MTR_PROGRESS", "SetDIYEvent");
    diyButton->SetClickEvent(new EEventElementString("EVENT_UPGRADE_DIY", progressMeter, upgradeId));
}

void GuiUpgradeInfo::SetState(int32_t newState) {
    StateLook look;
    if (!LookOf(newState, look)) return;
    if (Present(lockedSprite, "SPR_LOCKED", "SetState")) lockedSprite->setAlpha(look.locked);
    if (Present(toUnlockText, "TXT_TO_UNLOCK", "SetState")) toUnlockText->setAlpha(look.toUnlock);
    if (Present(completeSprite, "SPR_COMPLETE", "SetState")) completeSprite->setAlpha(look.complete);
    setEnabled(look.input);
}

void GuiUpgradeInfo::FadeIn(int32_t newState) {
    StateLook look;
    if (!LookOf(newState, look)) return;
    const struct {
        KUIElement *part;
        const char *partName;
        float alpha;
    } fades[] = {{lockedSprite, "SPR_LOCKED", look.locked},
                 {toUnlockText, "TXT_TO_UNLOCK", look.toUnlock},
                 {completeSprite, "SPR_COMPLETE", look.complete}};
    for (const auto &fade : fades) {
        if (!Present(fade.part, fade.partName, "FadeIn")) continue;
        BasicAnimation::StopAnimationsOfElement(fade.part);
        BasicAnimation::AddAnimation(new AnimationAlpha(fade.part, kFadeMs, fade.alpha, nullptr, false));
    }
}

void GuiUpgradeInfo::OnMeterCompleted(EEvent *event) {
    auto *completed = dynamic_cast<EEventElement *>(event);
    if (!completed || !progressMeter || completed->GetElement() != progressMeter) return;
    SetState(state);
}
