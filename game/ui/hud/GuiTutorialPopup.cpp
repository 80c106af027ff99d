#include "game/ui/hud/GuiTutorialPopup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/widgets/SoundSystem.h"

namespace {

constexpr int32_t kDefaultCentreY = 450;
constexpr float kTextX = 170.0f;
constexpr float kTextY = 40.0f;
constexpr float kTextMarginWidth = 210.0f;
constexpr float kTextMarginHeight = 80.0f;
// The guide stands in the column left of the text, its picture centred on
// this line and kept this far inside the frame's top and bottom edges
// (clear of the frame's line): a box lower than the picture shrinks it.
constexpr float kGuideCentreX = 80.0f;
constexpr float kGuideInset = 5.0f;
// Half the gap between the two buttons of a pair.
constexpr float kPairHalfGap = 40.0f;
// From the buttons' lower edge up from the frame's, and from the text's
// lower edge up to the buttons.
constexpr float kButtonMargin = 16.0f;
// The small button picture's transparent rim around its face.
constexpr float kButtonRim = 5.0f;
constexpr float kTextButtonGap = 4.0f;
constexpr float kPopFromScale = 0.1f;
constexpr double kPopMs = 200.0;
// The gap between the menu bar and a tip that would reach under it.
constexpr float kBelowMenuBar = 4.0f;

// In the order of framePieces.
constexpr const char *kFrameImages[GuiTutorialPopup::kFramePieces] = {
    "images/tutorial/t_popupFrameCorner0.png", "images/tutorial/t_popupFrameSide0.png",
    "images/tutorial/t_popupFrameCorner1.png", "images/tutorial/t_popupFrameSide3.png",
    "images/tutorial/t_popupBackground.png",   "images/tutorial/t_popupFrameSide1.png",
    "images/tutorial/t_popupFrameCorner3.png", "images/tutorial/t_popupFrameSide2.png",
    "images/tutorial/t_popupFrameCorner2.png",
};

struct StepPicture {
    const char *id;
    const char *image;
    float rotation;
    float scale;
};

// The first row of the tip's id wins. The picture stands in a column of its
// own along the frame's right edge, which the text leaves free, level with
// the middle of the text's lines.
constexpr StepPicture kStepPictures[] = {
    {"GET_JOB_3", "images/map/icon_work.png", 0.0f, 1.0f},
    {"EAT_ICON", "images/sidebar/interface_Metersicon_Food_0.png", 0.0f, 1.0f},
    {"TIME_UP_2", "images/map/icon_home.png", 0.0f, 1.0f},
    {"RENT_DUE_1", "images/sidebar/meter_RentBG_8.png", 90.0f, 0.8f},
};
// The picture's column: this far inside the frame's right edge, the text
// this far left of it; a picture drawn larger than the column's width is
// made smaller, leaving the text room for its lines.
constexpr float kPictureInset = 14.0f;
constexpr float kPictureGap = 10.0f;
constexpr float kPictureMaxSide = 48.0f;

// Tips that show no OK button: they end when the player does what they ask,
// or carry their own pair of buttons.
constexpr const char *kTipsWithoutOK[] = {
    "WELCOME_1",
    "WELCOME_2",
    "WELCOME_3",
    "WELCOME_4",
    "WELCOME_5",
    "GET_JOB_1",
    "GET_JOB_2",
    "GET_JOB_3",
    "GET_JOB_4",
    "WORK_JOB_1",
    "WORK_JOB_2",
    "CHALLENGE_COMPLETE_1",
    "CHALLENGE_COMPLETE_2",
    "CHALLENGE_COMPLETE_3",
    "CHALLENGE_FREE_1",
    "CHALLENGE_FREE_2",
    "AVATAR_CREATOR_2",
    "CHALLENGE_COMPLETE_ONE_MORE",
    "QUEST_COMPLETE_2",
    "SALE",
    "EAT_BELL",
    "EAT_1",
    "DINER",
    "RENT_DUE_1",
    "GET_JOB_2_AND_A_HALF",
};

bool HasOKButton(const std::string &id) {
    return std::none_of(std::begin(kTipsWithoutOK), std::end(kTipsWithoutOK),
                        [&id](const char *other) { return id == other; });
}

GuiButton *MakeButton(KUIElement *parent, const char *label, const char *eventName) {
    auto *button = new GuiButton(parent);
    button->AddSprite("images/ui/buttonSmall", 0, 5, ".png");
    button->SetShadow("images/ui/buttonSmallShadow.png", 2.0f, 2.0f);
    // The label lies on the face, inside the picture's transparent rim.
    button->AddText("label", button->getWidth() - 2.0f * kButtonRim, button->getHeight() - 2.0f * kButtonRim,
                    kButtonRim, kButtonRim, label, 2, 2);
    button->SetClickEvent(new EEvent(eventName));
    return button;
}

// The menu bar's box on the logical screen, while it is shown on the same
// screen as `within`; false otherwise.
bool MenuBarOnScreen(const KUIElement *within, float &left, float &right, float &bottom) {
    if (!g_menuBar) return false;
    const KUIElement *screen = within;
    while (screen && !screen->hasClassTag("View"))
        screen = screen->getParent();
    float x = 0.0f, y = 0.0f;
    const KUIElement *barScreen = nullptr;
    for (const KUIElement *up = g_menuBar; up; up = up->getParent()) {
        if (!up->visible) return false;
        x += up->getX();
        y += up->getY();
        if (up->hasClassTag("View")) {
            barScreen = up;
            break;
        }
    }
    if (!screen || barScreen != screen) return false;
    left = x;
    right = x + g_menuBar->getWidth();
    bottom = y + g_menuBar->getHeight();
    return true;
}

const char *GuidePicture(int32_t pose) {
    if (pose == 0) return "images/popup/SHGuy_Neutral.png";
    if (pose == 1) return "images/popup/SHGuy_OpenArms.png";
    return "images/popup/SHGuy_thumbsUp.png";
}

} // namespace

GuiTutorialPopup::GuiTutorialPopup(KUIElement *parentElement, const std::string &tipID,
                                   const std::string &text, int32_t panelX, int32_t panelY,
                                   int32_t popupWidth, int32_t popupHeight, int32_t guidePicture)
    : GuiSprite(parentElement, 0, false), tutorialID(tipID), guidePose(guidePicture) {
    setName("TutorialPopup");
    const float w = static_cast<float>(popupWidth);
    const float h = static_cast<float>(popupHeight);

    frameContainer = new KUIElement(this);
    frameContainer->setSize(w, h);
    frameContainer->setScale(kPopFromScale);
    frameContainer->animateScale(kPopFromScale, 1.0f, 0.0, kPopMs, kEaseOut);
    setSize(w, h);

    if (panelX == 0 && panelY == 0) {
        panelX = ScreenGeometry::LogicalWidth() / 2;
        panelY = kDefaultCentreY;
    }
    // The place is given in the coordinates of the screen that shows the
    // tip, which a popup centres on the screen: the frame, with the guide
    // standing inside it, is kept wholly on the screen.
    float originX = 0.0f, originY = 0.0f;
    ScreenOrigin(originX, originY);
    const float frameX = static_cast<float>(panelX - popupWidth / 2);
    const float frameY = static_cast<float>(panelY - popupHeight / 2);
    const float screenW = static_cast<float>(ScreenGeometry::LogicalWidth());
    const float screenH = static_cast<float>(ScreenGeometry::kLogicalHeight);
    const float left = originX + frameX;
    const float right = originX + frameX + w, frameTop = originY + frameY, bottom = frameTop + h;
    const float shiftX = left < 0.0f ? -left : std::min(0.0f, screenW - right);
    float shiftY = frameTop < 0.0f ? -frameTop : std::min(0.0f, screenH - bottom);
    // Nor does it slide under the menu bar of its screen, which is drawn
    // over it: it stands just below the bar.
    float barLeft = 0.0f, barRight = 0.0f, barBottom = 0.0f;
    if (MenuBarOnScreen(parentElement, barLeft, barRight, barBottom) && left + shiftX < barRight &&
        right + shiftX > barLeft && frameTop + shiftY < barBottom + kBelowMenuBar)
        shiftY = barBottom + kBelowMenuBar - frameTop;
    frameContainer->setPosition(frameX + shiftX, frameY + shiftY);
    BuildFrame(popupWidth, popupHeight);

    bodyText = new GuiText(frameContainer);
    bodyText->SetStringID("TUTORIAL_BODY");
    // The tables name the text by its string key; a text that is no key
    // stands as it is.
    std::string shown = FontSystem::GetStringNode(text) ? FontSystem::GetString(text) : text;
    TessalyExtensions::ReplaceAll(shown, "\\n", "\n");
    bodyText->SetText(shown);
    bodyText->setSize(w - kTextMarginWidth, h - kTextMarginHeight);
    bodyText->setPosition(kTextX, kTextY);

    guide = new GuiSprite(frameContainer, 0, false);
    guide->AddFrame(GuidePicture(guidePicture), 1, false, 0);
    // Scaled about its middle, which stands at the middle of the box's height.
    const float guideHeight = guide->getHeight();
    if (guideHeight > 0.0f && guideHeight > h - 2.0f * kGuideInset)
        guide->setScale(std::max(0.0f, h - 2.0f * kGuideInset) / guideHeight);
    guide->setPosition(kGuideCentreX - guide->getWidth() * 0.5f, h * 0.5f - guideHeight * 0.5f);

    // The picture's size as drawn, turned and scaled about its middle.
    float pictureW = 0.0f, pictureH = 0.0f;
    for (const StepPicture &row : kStepPictures) {
        if (tutorialID != row.id) continue;
        stepPicture = new GuiSprite(frameContainer, 0, false);
        stepPicture->AddFrame(row.image, 1, false, 0);
        if (row.rotation != 0.0f) stepPicture->setRotation(row.rotation);
        const bool turned = std::fmod(std::fabs(row.rotation), 180.0f) == 90.0f;
        const float ownW = turned ? stepPicture->getHeight() : stepPicture->getWidth();
        const float ownH = turned ? stepPicture->getWidth() : stepPicture->getHeight();
        float scale = row.scale;
        if (std::max(ownW, ownH) * scale > kPictureMaxSide) scale = kPictureMaxSide / std::max(ownW, ownH);
        if (scale != 1.0f) stepPicture->setScale(scale);
        pictureW = ownW * scale;
        pictureH = ownH * scale;
        const float textRight = w - kPictureInset - pictureW - kPictureGap;
        bodyText->setSize(std::max(0.0f, std::min(bodyText->getWidth(), textRight - kTextX)), bodyText->getHeight());
        break;
    }

    // The buttons stand under the text, clear of the guide at the left.
    const float centre = kTextX + bodyText->getWidth() * 0.5f;
    if (tutorialID == "WELCOME_5") {
        firstButton = MakeButton(frameContainer, "NO", "EVENT_TUTORIAL_NO");
        secondButton = MakeButton(frameContainer, "YES", "EVENT_TUTORIAL_YES");
    } else if (tutorialID == "AVATAR_CREATOR_2") {
        firstButton = MakeButton(frameContainer, "MAKE_CHANGES", "EVENT_POPUP_AVATARCREATOR_CANCEL");
        secondButton = MakeButton(frameContainer, "CONTINUE", "EVENT_POPUP_AVATARCREATOR_ACCEPT");
    } else if (HasOKButton(tutorialID)) {
        firstButton = MakeButton(frameContainer, "OK_BIG", "EVENT_CLOSE_TUTORIAL");
    }
    // The buttons sit inside the frame along its lower edge, centred under
    // the text, which ends above them.
    if (firstButton) {
        const float top = h - kButtonMargin - firstButton->getHeight();
        if (secondButton) {
            firstButton->setPosition(centre - kPairHalfGap - firstButton->getWidth(), top);
            secondButton->setPosition(centre + kPairHalfGap, top);
        } else {
            firstButton->setPosition(centre - firstButton->getWidth() * 0.5f, top);
        }
        const float textBottom = top - kTextButtonGap;
        if (kTextY + bodyText->getHeight() > textBottom)
            bodyText->setSize(bodyText->getWidth(), std::max(0.0f, textBottom - kTextY));
    }

    if (stepPicture) {
        // Level with the middle of the lines, kept within the text's box,
        // so clear of the buttons below it.
        const float lines = std::min(bodyText->getTextHeight(), bodyText->getHeight());
        const float lowest = kTextY + std::max(0.0f, bodyText->getHeight() - pictureH);
        const float pictureTop = std::clamp(kTextY + (lines - pictureH) * 0.5f, kTextY, lowest);
        const float pictureLeft = w - kPictureInset - pictureW;
        // Placed by its own box, which the turn and the scale keep centred.
        stepPicture->setPosition(pictureLeft + (pictureW - stepPicture->getWidth()) * 0.5f,
                                 pictureTop + (pictureH - stepPicture->getHeight()) * 0.5f);
    }

    if (firstButton) {
        dimmer = new GuiSprite(this, 0, false);
        dimmer->AddFrame("images/black.jpg", 1, false, 0);
        dimmer->sendToBack();
        // Over the whole screen, wherever the screen showing the tip stands.
        dimmer->setPosition(-originX, -originY);
        dimmer->setAlpha(0.0f);
        dimmer->animateAlpha(0.0f, kDimmedAlpha, 0.0, kDimMs, 0);
    }

    if (Settings::current && Settings::current->voiceover) {
        voice = SoundSystem::LoadSample("sounds/tutorial/" + TessalyExtensions::ToLower(tutorialID) + ".ogg",
                                        100, false, 1);
        if (voice && voice != SoundSystem::GetFallbackSound()) voice->playSample();
    }

    AddListener("EVENT_CLOSE_TUTORIAL", this, &GuiTutorialPopup::OnClose);
    AddListener("EVENT_TUTORIAL_YES", this, &GuiTutorialPopup::OnClose);
    AddListener("EVENT_TUTORIAL_NO", this, &GuiTutorialPopup::OnClose);
}

// Corners at their own sizes, sides stretched between them, the background
// in the middle; a piece right of another in its row overlaps it by one
// pixel, rows do not overlap.
void GuiTutorialPopup::BuildFrame(int32_t popupWidth, int32_t popupHeight) {
    for (int32_t i = 0; i < kFramePieces; ++i) {
        framePieces[i] = new GuiSprite(frameContainer, 0, false);
        framePieces[i]->AddFrame(kFrameImages[i], 1, false, 0);
    }
    const float w = static_cast<float>(popupWidth);
    const float h = static_cast<float>(popupHeight);
    GuiSprite *c0 = framePieces[0], *s0 = framePieces[1], *c1 = framePieces[2];
    GuiSprite *s3 = framePieces[3], *background = framePieces[4], *s1 = framePieces[5];
    GuiSprite *c3 = framePieces[6], *s2 = framePieces[7], *c2 = framePieces[8];
    const float c0w = c0->getWidth(), c0h = c0->getHeight();
    const float c1w = c1->getWidth(), c1h = c1->getHeight();
    const float c2w = c2->getWidth(), c2h = c2->getHeight();
    const float c3w = c3->getWidth(), c3h = c3->getHeight();
    const float s0h = s0->getHeight(), s1w = s1->getWidth(), s2h = s2->getHeight(), s3w = s3->getWidth();

    c0->setPosition(0.0f, 0.0f);
    s0->setPosition(c0w - 1.0f, 0.0f);
    s0->setSize(w - c0w - c1w, s0h);
    c1->setPosition(w - c1w - 1.0f, 0.0f);
    s3->setPosition(0.0f, c0h);
    s3->setSize(s3w, h - c0h - c3h);
    background->setPosition(c0w - 1.0f, s0h);
    background->setSize(w - s3w - s1w, h - c0h - c3h);
    s1->setPosition(w - s1w - 1.0f, c1h);
    s1->setSize(s1w, h - c1h - c2h);
    c3->setPosition(0.0f, h - c3h);
    s2->setPosition(c3w - 1.0f, h - s2h);
    s2->setSize(w - c3w - c2w, s2h);
    c2->setPosition(w - c2w - 1.0f, h - c2h);
}

GuiTutorialPopup::~GuiTutorialPopup() {
    EventHandler::RemoveEventsRelatedTo(this);
    SoundSystem::ReleaseSample(voice);
    voice = nullptr;
    delete frameContainer;
    frameContainer = nullptr;
    guide = nullptr;
    stepPicture = nullptr;
    for (GuiSprite *&piece : framePieces)
        piece = nullptr;
    bodyText = nullptr;
    firstButton = nullptr;
    secondButton = nullptr;
}

void GuiTutorialPopup::OnClose(EEvent *) {
    setVisible(false, false);
    if (voice) voice->stopSample();
    if (tutorialID != "TIME_UP_1" && tutorialID != "TIME_UP_2") GuiButton::SetAllActive(true);
    ScreenStack::HideTutorialArrow();
}

void GuiTutorialPopup::AddListener(const std::string &eventName, GuiTutorialPopup *object,
                                   void (GuiTutorialPopup::*method)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiTutorialPopup>(object, method));
}

void GuiTutorialPopup::ScreenOrigin(float &originX, float &originY) const {
    originX = 0.0f;
    originY = 0.0f;
    // Up to the screen itself, which stands on the logical screen.
    for (const KUIElement *element = this; element; element = element->getParent()) {
        originX += element->getX();
        originY += element->getY();
        if (element->hasClassTag("View")) break;
    }
}
