#include "game/ui/screens/frontend/ViewAvatar.h"

#include "game/ui/widgets/LoadingIndicator.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiAvatarBox.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr int32_t kFemale = 0;
constexpr int32_t kMale = 1;
constexpr const char *kSpaPalettes[4] = {"SPASKIN", "SPAHAIR", "SPAEYES", "SPALIPS"};
constexpr const char *kDatumTypes[2][2] = {{"fhead", "fbody"}, {"mhead", "mbody"}};

// A template button's "background" shows when it is not the chosen one,
// "selected" when it is.
void MarkChosen(GuiButton *button, bool chosen) {
    if (!button) return;
    SetShown(button->GetElement("background"), !chosen);
    SetShown(button->GetElement("selected"), chosen);
}

GuiAvatar *AvatarOf(GuiButton *button) {
    KUIElement *child = button ? button->GetElement("AVATAR") : nullptr;
    return dynamic_cast<GuiAvatar *>(child);
}

std::vector<Datum *> RecordsOfType(const char *keyword) {
    if (!g_database) return {};
    auto found = g_database->recordsByType.find(Database::TypeFromKeyword(keyword));
    return found != g_database->recordsByType.end() ? found->second : std::vector<Datum *>();
}

} // namespace

ViewAvatar::ViewAvatar() : View("ViewAvatar") { init(); }

ViewAvatar::~ViewAvatar() {
    // The panel may sit in the view layer (colour mode); back under the view
    // it is deleted with it.
    if (colorPanel) colorPanel->setParent(this);
    LoadingIndicator::SetEnabled(true);
    // A creator left without finishing gives the setting back too.
    if (active) RestoreTutorialSetting();
    headButtons.clear();
    bodyButtons.clear();
    for (auto &list : headDatums)
        list.clear();
    for (auto &list : bodyDatums)
        list.clear();
}

void ViewAvatar::init() {
    LoadTemplate("AVATARCREATOR");
    RandomizeColors(colours);

    auto named = [this](const char *key) -> KUIElement * {
        auto found = namedElements.find(key);
        return found != namedElements.end() ? found->second : nullptr;
    };
    // A player who has made an avatar comes to edit it: the creator starts
    // from that look, so that Done without a change keeps it. A new avatar
    // starts from the defaults.
    editing = g_player && g_player->initializedAvatar;
    if (editing) sex = g_player->male ? kMale : kFemale;

    colorPanel = new InterfaceColor(this, "");
    if (sex == kMale) {
        colorPanel->numColors = 3;
        colorPanel->ShowColorPage();
    }
    colorPanel->SetupForAvatarPart();
    colorPanel->setPosition(kPanelX, kPanelY);

    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_COLOR", this, &ViewAvatar::OnOpenColors);
    EventHandler::appendMemberCallback("EVENT_ACCEPT_COLOR_FOR_ITEM", this, &ViewAvatar::OnAcceptColors);
    EventHandler::appendMemberCallback("EVENT_COLOR_CHANGE", this, &ViewAvatar::OnColorChange);
    EventHandler::appendMemberCallback("EVENT_CANCEL_COLOR_FOR_ITEM", this, &ViewAvatar::OnCancelColors);

    if (editing) {
        // The title says the avatar is being changed, not made anew.
        if (auto *title = dynamic_cast<GuiText *>(named("TXT_AVATAR_TITLE"))) title->SetStringID("AVATAR_EDIT");
        headIds[sex] = g_player->head;
        bodyIds[sex] = g_player->body;
        colours = g_player->GetSkin();
    } else if (g_player) {
        for (int32_t i = 0; i < 4; ++i)
            colours.rgb[i] = g_database ? g_database->GetPaletteColor(kSpaPalettes[i], 0).rgb[0] : RGB();
        g_player->skin = colours;
    }

    for (int32_t s = kFemale; s <= kMale; ++s) {
        headDatums[s] = RecordsOfType(kDatumTypes[s][0]);
        bodyDatums[s] = RecordsOfType(kDatumTypes[s][1]);
    }
    avatar = dynamic_cast<GuiAvatar *>(named("AVATAR"));
    background = named("SPR_BACKGROUND");
    spotlight = named("SPR_SPOTLIGHT");
    circle = named("SPR_CIRCLE");

    RebuildChoiceStrips();
    RefreshAvatar();
    // The player's own head glides into view. The bodies are left at rest:
    // a strip of four, as wide as its window, shows them all there, while a
    // glide leaves one of its places empty.
    if (editing && headStrips[sex]) headStrips[sex]->ScrollToHead(headIds[sex]);

    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_CLOSE", this, &ViewAvatar::OnClose);
    EventHandler::appendMemberCallback("EVENT_POPUP_AVATARCREATOR_ACCEPT", this, &ViewAvatar::OnPopupAccept);
    EventHandler::appendMemberCallback("EVENT_POPUP_AVATARCREATOR_CANCEL", this, &ViewAvatar::OnPopupCancel);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_HEAD", this, &ViewAvatar::OnPartChosen);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_BODY", this, &ViewAvatar::OnPartChosen);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_MALE", this, &ViewAvatar::OnSexChosen);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_FEMALE", this, &ViewAvatar::OnSexChosen);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_RANDOMIZE", this, &ViewAvatar::OnRandomize);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_HEADS_LEFT", this, &ViewAvatar::OnHeadsLeft);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_HEADS_RIGHT", this, &ViewAvatar::OnHeadsRight);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_BODIES_LEFT", this, &ViewAvatar::OnBodiesLeft);
    EventHandler::appendMemberCallback("EVENT_AVATARCREATOR_BODIES_RIGHT", this, &ViewAvatar::OnBodiesRight);

    // A player who switched tips off gets none here either.
    if (g_tutorial) tutorialWasEnabled = g_tutorial->enabled;
}

bool ViewAvatar::Offerable(const std::string &headId) {
    return headId.find("NPC") == std::string::npos || UnlockedHeads::IsUnlocked(headId);
}

int32_t ViewAvatar::ShirtFrames(GuiAvatar *of) {
    GuiItem *shirt = of ? of->GetPart(GuiAvatar::SHIRT) : nullptr;
    GuiSprite *sprite = shirt ? shirt->GetBase() : nullptr;
    return sprite ? sprite->GetFrameCount() : 0;
}

void ViewAvatar::DressCasual(GuiAvatar *target, bool male) {
    if (!target) return;
    const char *shirt = male ? "MSHIRT_SUBCASUAL" : "FSHIRT_SUBCASUAL";
    const char *pants = male ? "MPANTS_SUBCASUAL" : "FPANTS_SUBCASUAL";
    const char *shoes = male ? "MSHOES_SUBCASUAL" : "FSHOES_SUBCASUAL";
    auto pick0 = [](const char *id) { return g_database ? g_database->GetPaletteColor(id, 0) : RGB4(); };
    target->SetShirtItem(shirt, pick0(shirt));
    target->SetPantsItem(pants, pick0(pants));
    target->SetShoesItem(shoes, pick0(shoes));
}

// [SECTION] Strips

void ViewAvatar::RebuildChoiceStrips() {
    for (int32_t s = kFemale; s <= kMale; ++s) {
        delete headStrips[s];
        headStrips[s] = nullptr;
        delete bodyStrips[s];
        bodyStrips[s] = nullptr;
    }
    headButtons.clear();
    bodyButtons.clear();
    BuildChoiceStrips(kFemale);
    BuildChoiceStrips(kMale);
}

void ViewAvatar::BuildChoiceStrips(int32_t forSex) {
    if (forSex != kFemale && forSex != kMale) return;
    const bool male = forSex == kMale;
    auto localTemplate = [this](const char *key) -> XMLData * {
        auto found = localTemplates.find(key);
        return found != localTemplates.end() ? found->second : nullptr;
    };
    auto makeStrip = [&](const char *key) {
        auto *strip = new GuiAvatarBox(container, localTemplate(key));
        if (background) strip->moveInFrontOf(background);
        return strip;
    };
    auto makeButton = [&](GuiAvatarBox *strip, const char *key) {
        auto *button = new GuiButton(strip, localTemplate(key));
        strip->AddEntry(button);
        return button;
    };

    GuiAvatarBox *heads = headStrips[forSex] = makeStrip("TEMPLATE_BOX_HEADS");
    for (Datum *record : headDatums[forSex]) {
        const std::string id = record->GetID();
        if (!Offerable(id)) continue;
        GuiButton *button = makeButton(heads, "TEMPLATE_BTN_HEAD");
        MarkChosen(button, id == headIds[forSex]);
        button->SetClickEvent(new EEventString("EVENT_AVATARCREATOR_HEAD", id));
        if (GuiAvatar *small = AvatarOf(button)) {
            small->SetMale(male);
            // The bust stands on the sex's first body in the clothes the
            // figure wears, so that it matches the figure beside it.
            if (!bodyDatums[forSex].empty()) small->SetBody(bodyDatums[forSex].front()->GetID());
            small->SetHead(id);
            small->SetColors(colours);
            DressCasual(small, male);
        }
        headButtons.push_back(button);
    }
    SetShown(heads, forSex == sex);

    GuiAvatarBox *bodies = bodyStrips[forSex] = makeStrip("TEMPLATE_BOX_BODIES");
    for (Datum *record : bodyDatums[forSex]) {
        const std::string id = record->GetID();
        GuiButton *button = makeButton(bodies, "TEMPLATE_BTN_BODY");
        MarkChosen(button, id == bodyIds[forSex]);
        button->SetClickEvent(new EEventString("EVENT_AVATARCREATOR_BODY", id));
        if (GuiAvatar *small = AvatarOf(button)) {
            small->SetMale(male);
            small->SetBody(id);
            const int32_t frames = ShirtFrames(small);
            small->SetFrame(frames > 0 ? TessalyExtensions::RandomInt(0, static_cast<float>(frames - 1)) : 0);
            small->SetColors(colours);
            DressCasual(small, male);
        }
        bodyButtons.push_back(button);
    }
    SetShown(bodies, forSex == sex);
}

void ViewAvatar::RefreshAvatar() {
    const bool male = sex == kMale;
    if (avatar) {
        avatar->SetMale(male);
        avatar->SetHead(headIds[sex]);
        avatar->SetBody(bodyIds[sex]);
        avatar->SetColors(colours);
        avatar->SetFrame(pose[sex]);
        DressCasual(avatar, male);
    }
    pose[sex] = kPoseInterval;
    for (GuiButton *button : headButtons) {
        GuiAvatar *small = AvatarOf(button);
        MarkChosen(button, small && small->GetHeadID() == headIds[sex]);
    }
    for (GuiButton *button : bodyButtons) {
        GuiAvatar *small = AvatarOf(button);
        MarkChosen(button, small && small->GetBodyID() == bodyIds[sex]);
    }
    auto markSex = [this](const char *key, bool chosen) {
        auto found = namedElements.find(key);
        if (found == namedElements.end() || !found->second || !found->second->hasClassTag("GuiButton")) return;
        MarkChosen(static_cast<GuiButton *>(found->second), chosen);
    };
    markSex("BTN_MALE", male);
    markSex("BTN_FEMALE", !male);
}

// [SECTION] Per frame

void ViewAvatar::Update() {
    if (poseCountdown == 0) {
        StepPose();
        poseCountdown = kPoseInterval;
    } else if (poseCountdown > 0) {
        --poseCountdown;
    }
    if (!editing) TriggerTutorial("AVATAR_CREATOR");
}

void ViewAvatar::StepPose() {
    ++pose[sex];
    if (pose[sex] >= ShirtFrames(avatar)) pose[sex] = 0;
    if (avatar) avatar->SetFrame(pose[sex]);
}

// [SECTION] Choosing

void ViewAvatar::SetSex(bool male) {
    const int32_t newSex = male ? kMale : kFemale;
    if (newSex == sex) return;
    LoadingIndicator::Step();
    SetShown(headStrips[sex], false);
    SetShown(bodyStrips[sex], false);
    sex = newSex;
    SetShown(headStrips[sex], true);
    SetShown(bodyStrips[sex], true);
    RefreshAvatar();
    if (colorPanel) {
        colorPanel->numColors = male ? 3 : 4;
        colorPanel->ShowColorPage();
        colorPanel->SetupForAvatarPart();
    }
}

void ViewAvatar::OnSexChosen(EEvent *event) {
    if (event) SetSex(event->GetName() == "EVENT_AVATARCREATOR_MALE");
}

void ViewAvatar::OnPartChosen(EEvent *event) {
    auto *chosen = dynamic_cast<EEventString *>(event);
    if (chosen) {
        const std::string id = chosen->GetString();
        std::string &current =
            chosen->GetName() == "EVENT_AVATARCREATOR_BODY" ? bodyIds[sex] : headIds[sex];
        if (id != current) {
            current = id;
            RefreshAvatar();
        }
    }
    shapeChanged = true;
}

void ViewAvatar::OnRandomize(EEvent *) {
    // Only a different part qualifies (and never a locked head); with no
    // other candidate the current choice stays.
    auto draw = [](const std::vector<Datum *> &records, const std::string &current, bool heads) {
        std::vector<std::string> candidates;
        for (Datum *record : records) {
            const std::string id = record->GetID();
            if (id != current && (!heads || Offerable(id))) candidates.push_back(id);
        }
        if (candidates.empty()) return current;
        const int32_t last = static_cast<int32_t>(candidates.size()) - 1;
        int32_t index = TessalyExtensions::RandomInt(0, static_cast<float>(last));
        if (index < 0 || index > last) index = 0;
        return candidates[static_cast<size_t>(index)];
    };
    bodyIds[sex] = draw(bodyDatums[sex], bodyIds[sex], false);
    headIds[sex] = draw(headDatums[sex], headIds[sex], true);
    LoadingIndicator::Step();
    RefreshAvatar();
    if (headStrips[sex]) headStrips[sex]->ScrollToHead(headIds[sex]);
    if (bodyStrips[sex]) bodyStrips[sex]->ScrollToBody(bodyIds[sex]);
    shapeChanged = true;
}

void ViewAvatar::ScrollStrip(GuiAvatarBox *strip, int32_t delta) {
    if (strip) strip->SetTarget(strip->GetTarget() + static_cast<float>(delta));
    shapeChanged = true;
}

void ViewAvatar::OnHeadsLeft(EEvent *) { ScrollStrip(headStrips[sex], kEntrySpacing); }
void ViewAvatar::OnHeadsRight(EEvent *) { ScrollStrip(headStrips[sex], -kEntrySpacing); }
void ViewAvatar::OnBodiesLeft(EEvent *) { ScrollStrip(bodyStrips[sex], kEntrySpacing); }
void ViewAvatar::OnBodiesRight(EEvent *) { ScrollStrip(bodyStrips[sex], -kEntrySpacing); }

// [SECTION] Colour mode

void ViewAvatar::OnOpenColors(EEvent *) {
    if (!colorPanel) return;
    colorPanel->slideInFromRight();
    colorPanel->SetColors(colours);
    setEnabled(false);
    colorsOpened = true;
    if (viewParent) colorPanel->setParent(viewParent);
    for (KUIElement *lifted : {spotlight, circle, static_cast<KUIElement *>(avatar)})
        if (lifted) lifted->setParent(this);
    AnimateDimmer(0.7f, 250.0);
}

void ViewAvatar::OnColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventStringRGB4 *>(event);
    if (!change) return;
    LoadingIndicator::SetEnabled(false);
    colours = change->GetColors();
    if (!(colours == RGB4())) RefreshAvatar();
}

void ViewAvatar::OnAcceptColors(EEvent *) {
    if (g_player) g_player->skin = colours;
    LeaveColorMode();
    if (Settings::current && Settings::current->effects) RebuildChoiceStrips();
}

void ViewAvatar::OnCancelColors(EEvent *) {
    if (g_player) colours = g_player->GetSkin();
    LeaveColorMode();
    RefreshAvatar();
}

void ViewAvatar::LeaveColorMode() {
    LoadingIndicator::SetEnabled(true);
    LoadingIndicator::Step();
    // Out the way it came in.
    if (colorPanel) colorPanel->slideOutRight();
    setEnabled(true);
    AnimateDimmer(0.0f, 250.0);
    for (KUIElement *lowered : {static_cast<KUIElement *>(avatar), circle, spotlight}) {
        if (!lowered) continue;
        lowered->setParent(container);
        if (background) lowered->moveInFrontOf(background);
    }
}

// [SECTION] Finishing

void ViewAvatar::OnClose(EEvent *event) { Close(event); }

void ViewAvatar::Close(EEvent *) {
    if (!active) return;
    // Without tips Done needs no second word: the tip's question is what
    // asks whether the player is happy with the look. A player editing
    // their avatar from the main menu gets no first-avatar tips.
    if ((shapeChanged && colorsOpened) || !Tutorial::isEnabled() || editing) {
        Finish();
        return;
    }
    TriggerTutorial("AVATAR_CREATOR_2");
    shapeChanged = true;
    colorsOpened = true;
}

void ViewAvatar::Finish() {
    RestoreTutorialSetting();
    if (g_player) ApplyToPlayer(g_player);
    if (g_savesEnabled && ProfileManager::GetCurrentProfile()) ProfileManager::Save();
    closeCount = 1;
    active = false;
}

void ViewAvatar::RestoreTutorialSetting() {
    if (g_tutorial) g_tutorial->enabled = tutorialWasEnabled;
}

void ViewAvatar::OnPopupAccept(EEvent *) {
    View *top = GetTopView();
    if (top && top->tutorialPopup) top->tutorialPopup->OnClose(nullptr);
    Finish();
}

void ViewAvatar::OnPopupCancel(EEvent *) {
    View *top = GetTopView();
    if (top && top->tutorialPopup) top->tutorialPopup->OnClose(nullptr);
}

void ViewAvatar::ApplyToPlayer(Player *target) {
    if (!target) return;
    // The default wardrobe and floor are a new player's: an edited look
    // keeps what the player owns, unless the sex changed, since clothes are
    // cut for one sex.
    const bool newAvatar = !target->initializedAvatar;
    const bool sexChanged = target->male != (sex == kMale);
    target->male = sex == kMale;
    target->head = headIds[sex];
    target->body = bodyIds[sex];
    target->arms = pose[sex];
    target->skin = colours;
    target->initializedAvatar = true;
    if (newAvatar || sexChanged) target->DressDefault();
    if (newAvatar) target->AddDefaultFloor();
}
