#include "game/ui/screens/popups/ViewPopup.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvent.h"
#include "game/framework/GameData.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr float kTitleHeight = 53.0f;
// How far the title banner's middle reaches under each of its ends.
constexpr float kHeadingOverlap = 1.0f;
constexpr float kOvershootScale = 1.07f;
constexpr double kGrowMs = 200.0;
constexpr double kFadeInMs = 100.0;
constexpr int32_t kFanfareBalloons = 20;
constexpr int32_t kFireworksBursts = 3;
constexpr int32_t kFireworksIntervalFrames = 20;

// The whole number that the text begins with; 0 when it does not begin with
// one. Values beyond 32 bits are held at the nearest limit.
int32_t LeadingInt(const std::string &text) {
    errno = 0;
    char *end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    if (number > INT32_MAX) return INT32_MAX;
    if (number < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(number);
}

bool StartsWith(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

GuiSprite *FramePiece(KUIElement *parent, const std::string &file) {
    auto *sprite = new GuiSprite(parent, 0, false);
    sprite->AddFrame(file.c_str(), 1, false, 0);
    return sprite;
}

} // namespace

// [SECTION] Build

ViewPopup::ViewPopup(std::string popupStyle, std::string title, std::string body, std::string soundName,
                     std::vector<std::string> popupValues)
    : View("ViewPopup"), style(std::move(popupStyle)), titleID(std::move(title)), bodyID(std::move(body)),
      values(std::move(popupValues)) {
    setVisible(false, false);
    // Most popups name no sound: nothing to load then.
    if (!soundName.empty()) sound = SoundSystem::LoadSample(soundName, 100, false, 1);
    if (sound) sound->playSample();
    ViewPopup::BuildPopup();
}

ViewPopup::~ViewPopup() {
    // A bar left in the popup would die with it while g_alertBar still
    // names it.
    ReturnAlertBar();
    SoundSystem::ReleaseSample(sound);
    sound = nullptr;
    // The frame, the heading and the template's widgets go with the view's
    // container; the fanfare and the fireworks with the popup itself.
}

void ViewPopup::BuildPopup() {
    const float screenWidth = static_cast<float>(ScreenGeometry::LogicalWidth());
    const float screenHeight = static_cast<float>(ScreenGeometry::kLogicalHeight);

    subContainer = new KUIElement(container);
    subContainer->setName("popup_subContainer");
    subContainer->setSize(screenWidth, screenHeight);
    subContainer->setAlpha(0.0f);

    window = new KUIElement(subContainer);
    window->setName("popup_window");
    window->setSize(screenWidth, screenHeight);

    background = FramePiece(window, "images/popup/popupBackground.jpg");
    for (int i = 0; i < 4; i++) {
        corners[i] = FramePiece(window, "images/popup/popupFrameCorner" + std::to_string(i) + ".png");
        sides[i] = FramePiece(window, "images/popup/popupFrameSide" + std::to_string(i) + ".png");
    }
    // Back to front: background, corner 0, side 0, corner 1, side 3, side 1,
    // corner 3, side 2, corner 2.
    for (GuiSprite *piece : {sides[0], corners[1], sides[3], sides[1], corners[3], sides[2], corners[2]})
        piece->bringToFront();

    header = new KUIElement(window);
    header->setName("popup_header");
    header->setSize(screenWidth, screenHeight);
    for (int i = 0; i < 3; i++)
        headings[i] = FramePiece(header, "images/popup/popupHeading" + std::to_string(i) + ".png");
    headings[1]->setPosition(headings[0]->getWidth(), 0.0f);

    EventHandler::appendMemberCallback("EVENT_POPUP_ACCEPT", this, &ViewPopup::Close);
    EventHandler::appendMemberCallback("EVENT_POPUP_CANCEL", this, &ViewPopup::Close);
    EventHandler::appendMemberCallback("EVENT_FORCE_SET_EDICTS", this, &ViewPopup::Close);
    EventHandler::appendMemberCallback("EVENT_ALERT_CLICKED", this, &ViewPopup::Close);
    EventHandler::appendMemberCallback("EVENT_GAME_COMPLETED_POPUP_EXIT", this,
                                       &ViewPopup::OnGameCompletedPopupExit);

    openingPhase = 1;
    subContainer->animateScale(0.0f, kOvershootScale, 0.0, kGrowMs, kEaseOut);

    XMLData *popupTemplate = FindTemplate();
    std::string templateTitle;
    if (popupTemplate) {
        setSize(static_cast<float>(LeadingInt(popupTemplate->GetProperty("width"))),
                static_cast<float>(LeadingInt(popupTemplate->GetProperty("height"))));
        CreateAllFromXML(&namedElements, &localTemplates, popupTemplate, subContainer, &textElements, nullptr,
                         nullptr);
        templateTitle = popupTemplate->GetProperty("titleID");
    } else {
        setSize(0.0f, 0.0f);
    }

    Celebrate();
    SetTitle(templateTitle);

    if (!bodyID.empty()) {
        KUIElement *message = Named("TXT_MESSAGE");
        if (message && message->hasClassTag("GuiText")) static_cast<GuiText *>(message)->SetStringID(bodyID);
    }
    if (!values.empty()) {
        for (KUIElement *text : textElements)
            if (text && text->hasClassTag("GuiText")) static_cast<GuiText *>(text)->SetStringValues(values);
    }

    if (StartsWith(style, "ALERT_") || StartsWith(style, "EXPERT_REACHED") ||
        StartsWith(style, "UNLOCK_BLDG_"))
        AdoptAlertBar();

    subContainer->animateAlphaTo(1.0f, 0.0, kFadeInMs, kEaseOut);
    window->sendToBack();
    setVisible(true, false);
}

XMLData *ViewPopup::FindTemplate() const {
    XMLData *popups = g_gameData ? g_gameData->GetChild("popups") : nullptr;
    if (!popups) {
        KMiscTools::logLine("ViewPopup: no \"popups\" data; \"%s\" shows an empty panel", style.c_str());
        return nullptr;
    }
    if (XMLData *found = popups->GetChildWithProperty("popup", "name", style.c_str())) return found;
    NameRegistry::NoteFailedLookup("popup", style);
    XMLData *standard = popups->GetChildWithProperty("popup", "name", "STANDARD");
    if (standard)
        KMiscTools::logLine("ViewPopup: no template \"%s\"; \"STANDARD\" is shown instead", style.c_str());
    else
        KMiscTools::logLine("ViewPopup: no template \"%s\" nor \"STANDARD\"; an empty panel is shown",
                            style.c_str());
    return standard;
}

KUIElement *ViewPopup::Named(const std::string &wantedName) const {
    auto found = namedElements.find(wantedName);
    return found == namedElements.end() ? nullptr : found->second;
}

KUIElement *ViewPopup::Required(const std::string &wantedName, const char *classTag) const {
    KUIElement *element = Named(wantedName);
    if (element && element->hasClassTag(classTag)) return element;
    KMiscTools::logLine("ViewPopup: \"%s\" has no %s \"%s\"; that part is skipped", style.c_str(), classTag,
                        wantedName.c_str());
    return nullptr;
}

void ViewPopup::Celebrate() {
    if (!EffectsOn()) return;
    const bool expert = style == "EXPERT_REACHED";
    if (!expert && style != "ALERT_SALE" && bodyID != "ALERT_PHONE_SALE") return;
    // Placed at the negated popup position so that both cover the screen
    // from its origin.
    const int32_t atX = static_cast<int32_t>(getX());
    const int32_t atY = static_cast<int32_t>(getY());
    fanfare = new GuiFanfare(this, kFanfareBalloons, 0, -atX, -atY);
    // The balloons rise behind the popup's panel: over it they would hide
    // its message and its buttons.
    fanfare->moveBehind(container);
    fanfare->Start();
    if (!expert) return;
    const int32_t right = g_widescreen ? 1300 : 900;
    fireworks =
        new GuiFireworks(this, FireworksSize::Large, kFireworksBursts, 300 - atX, 200 - atY, right - atX,
                         400 - atY, kFireworksIntervalFrames, FireworksStart::AfterInterval);
}

void ViewPopup::SetTitle(const std::string &templateTitle) {
    if (titleID.empty()) titleID = templateTitle;
    if (titleID.empty()) {
        titleText = nullptr;
        header->setVisible(false, false);
        return;
    }
    titleText = new GuiText(subContainer);
    titleText->setPosition(0.0f, 0.0f);
    titleText->setSize(getWidth(), kTitleHeight);
    titleText->setAlignment(2);
    titleText->setVerticalAlignment(2);
    titleText->SetStringID(titleID, values);

    const char *shown = titleText->getText();
    const float m = std::round(titleText->measureTextWidth(shown ? shown : "") - 20.0f);
    // The stretched middle reaches a pixel under each end: a scaled screen
    // blends a stretched picture's edge with what lies below it, which
    // beside an end showed the page through as a thin line.
    const float left = headings[0]->getWidth();
    headings[1]->setPosition(left - kHeadingOverlap, 0.0f);
    headings[1]->setSize(m + 2.0f * kHeadingOverlap, headings[1]->getHeight());
    headings[2]->setPosition(left + m, 0.0f);
    header->setPosition(std::trunc((getWidth() - (headings[2]->getWidth() + left + m)) * 0.5f), 0.0f);
}

void ViewPopup::setSize(float w, float h) {
    // The View base sizes the element before the frame exists.
    if (!background) {
        View::setSize(w, h);
        return;
    }
    const float cw = std::trunc(corners[2]->getWidth());
    const float ch = std::trunc(corners[3]->getHeight());

    background->setPosition(25.0f, 30.0f);
    background->setSize(w - 50.0f, h - 60.0f);
    corners[1]->setPosition(w - cw - 1.0f, 0.0f);
    corners[2]->setPosition(w - cw - 1.0f, h - ch - 1.0f);
    corners[3]->setPosition(0.0f, h - ch - 1.0f);
    sides[0]->setPosition(cw - 1.0f, 0.0f);
    sides[0]->setSize(w - 2.0f * cw, sides[0]->getHeight());
    sides[1]->setPosition(w - sides[1]->getWidth() - 1.0f, ch - 1.0f);
    sides[1]->setSize(sides[1]->getWidth(), h - 2.0f * ch);
    sides[2]->setPosition(cw - 1.0f, h - sides[2]->getHeight() - 1.0f);
    sides[2]->setSize(w - 2.0f * cw, sides[2]->getHeight());
    sides[3]->setPosition(0.0f, ch - 1.0f);
    sides[3]->setSize(sides[3]->getWidth(), h - 2.0f * ch);

    setCenter(w * 0.5f, h * 0.5f);
    setPosition((static_cast<float>(ScreenGeometry::LogicalWidth()) - w) * 0.5f,
                (static_cast<float>(ScreenGeometry::kLogicalHeight) - h) * 0.5f);
    if (adoptedAlertBar) adoptedAlertBar->setPosition(-getX(), -getY());
    View::setSize(w, h);
}

// [SECTION] Alert bar

void ViewPopup::AdoptAlertBar() {
    if (!g_alertBar) return;
    adoptedAlertBar = g_alertBar;
    adoptedAlertBar->setParent(this);
    adoptedAlertBar->setPosition(-getX(), -getY());
}

void ViewPopup::ReturnAlertBar() {
    GuiAlertBar *bar = adoptedAlertBar;
    adoptedAlertBar = nullptr;
    // A bar whose map is gone has no home to go back to.
    if (bar && bar == g_alertBar) bar->ReturnHome();
}

// [SECTION] Closing

void ViewPopup::Update() {
    if (openingPhase != 1 || subContainer->isAnimating()) return;
    subContainer->animateScaleTo(1.0f, 0.0, kGrowMs, kEaseOut);
    openingPhase = 0;
}

void ViewPopup::OnKey(int32_t keyCode, bool released) {
    if (IsOpeningOver()) ClickSoleButtonForKey(keyCode, released);
}

void ViewPopup::Close(EEvent *) {
    if (openingPhase != 0) return;
    const bool toMap = style == "JUST_ELECTED" || style == "GAME_ENDING";
    // The city map, when it is on the stack.
    View *map = nullptr;
    for (View *view : GetViewStack())
        if (view && view->IsCityMap()) map = view;
    if (toMap && map) {
        ShutdownToView(map);
    } else {
        closeCount = 1;
        active = false;
    }
    ReturnAlertBar();
}

void ViewPopup::OnGameCompletedPopupExit(EEvent *) {
    isPopup = false;
    EventHandler::TriggerEvents(new EEvent("EVENT_GAME_COMPLETED"));
}

void ViewPopup::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t stepX,
                                  int32_t stepY, int32_t popupWidth, int32_t popupHeight,
                                  int32_t guidePicture) {
    if (id == "RENT_DUE_2") {
        if (KUIElement *pay = Named("BTN_PAY_RENT")) pay->setVisible(false, false);
    }
    View::ShowTutorialPopup(id, text, stepX, stepY, popupWidth, popupHeight, guidePicture);
}
