#include "game/hud/GuiTutorialPopup.h"

#include <algorithm>
#include <iterator>

#include "engine/platform/KSound.h"
#include "game/app/Orvanta2.h"
#include "game/app/Settings.h"
#include "game/app/View.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiText.h"
#include "game/gui/SoundSystem.h"

namespace {

constexpr int32_t kDefaultCentreY = 450;
constexpr float kTextX = 170.0f;
constexpr float kTextY = 40.0f;
constexpr float kTextMarginWidth = 210.0f;
constexpr float kTextMarginHeight = 80.0f;
constexpr float kGuideX = -30.0f;
// Half the gap between the two buttons of a pair.
constexpr float kPairHalfGap = 40.0f;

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
    button->AddText("label", button->getWidth(), button->getHeight(), 0.0f, 0.0f, label, 2, 2);
    button->SetClickEvent(new EEvent(eventName));
    return button;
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
    : GuiSprite(parentElement, 0, false), tutorialID(tipID) {
    setName("TutorialPopup");
    const float w = static_cast<float>(popupWidth);
    const float h = static_cast<float>(popupHeight);
    setSize(w, h);

    if (panelX == 0 && panelY == 0) {
        panelX = Orvanta2::LogicalWidth() / 2;
        panelY = kDefaultCentreY;
    }
    frameContainer = new KUIElement(this);
    frameContainer->setSize(w, h);
    frameContainer->setPosition(static_cast<float>(panelX - popupWidth / 2),
                                static_cast<float>(panelY - popupHeight / 2));

    auto *guide = new GuiSprite(frameContainer, 0, false);
    guide->AddFrame(GuidePicture(guidePicture), 1, false, 0);
    guide->setPosition(kGuideX, static_cast<float>(popupHeight / 2) - guide->getHeight() * 0.5f);

    bodyText = new GuiText(frameContainer);
    bodyText->SetStringID("TUTORIAL_BODY");
    std::string shown = text;
    TessalyExtensions::ReplaceAll(shown, "\\n", "\n");
    bodyText->SetText(shown);
    bodyText->setSize(w - kTextMarginWidth, h - kTextMarginHeight);
    bodyText->setPosition(kTextX, kTextY);

    const float centre = static_cast<float>(popupWidth / 2);
    if (tutorialID == "WELCOME_5") {
        firstButton = MakeButton(frameContainer, "NO", "EVENT_TUTORIAL_NO");
        secondButton = MakeButton(frameContainer, "YES", "EVENT_TUTORIAL_YES");
    } else if (tutorialID == "AVATAR_CREATOR_2") {
        firstButton = MakeButton(frameContainer, "MAKE_CHANGES", "EVENT_POPUP_AVATARCREATOR_CANCEL");
        secondButton = MakeButton(frameContainer, "CONTINUE", "EVENT_POPUP_AVATARCREATOR_ACCEPT");
    } else if (HasOKButton(tutorialID)) {
        firstButton = MakeButton(frameContainer, "OK_BIG", "EVENT_CLOSE_TUTORIAL");
        firstButton->setPosition(centre - firstButton->getWidth() * 0.5f,
                                 h - firstButton->getHeight() * 0.5f);
    }
    if (secondButton) {
        firstButton->setPosition(centre - kPairHalfGap - firstButton->getWidth(),
                                 h - firstButton->getHeight() * 0.5f);
        secondButton->setPosition(centre + kPairHalfGap, h - secondButton->getHeight() * 0.5f);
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

GuiTutorialPopup::~GuiTutorialPopup() {
    EventHandler::RemoveEventsRelatedTo(this);
    SoundSystem::ReleaseSample(voice);
    voice = nullptr;
    delete frameContainer;
    frameContainer = nullptr;
    bodyText = nullptr;
    firstButton = nullptr;
    secondButton = nullptr;
}

void GuiTutorialPopup::OnClose(EEvent *) {
    setVisible(false, false);
    if (voice) voice->stopSample();
    if (tutorialID != "TIME_UP_1" && tutorialID != "TIME_UP_2") GuiButton::SetAllActive(true);
    if (View *top = View::GetTopView()) top->HideTutorialArrow();
}

void GuiTutorialPopup::AddListener(const std::string &eventName, GuiTutorialPopup *object,
                                   void (GuiTutorialPopup::*method)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiTutorialPopup>(object, method));
}
