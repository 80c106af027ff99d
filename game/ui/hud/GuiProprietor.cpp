#include "game/ui/hud/GuiProprietor.h"

#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/city/BuildingManager.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"

namespace {

constexpr int32_t kBlinkMin = 30;
constexpr int32_t kBlinkMax = 70;
// The text's alignment code for lines centred in the box.
constexpr int32_t kCentred = 2;

} // namespace

GuiProprietor::GuiProprietor(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    // The building screen finds its shopkeeper by this tag.
    addClassTag("GuiProprietor");
    DrawBlinkCountdown();
    setInteractive(true);
    InitWithXML(node);
    if (bubble) {
        text = new GuiText(bubble);
        text->setVerticalAlignment(2);
        KeepOwnSize(text);
        text->setSize(BubbleWidth() - 2.0f * kTextMargin, BubbleHeight());
    }
    voiceover = Settings::current ? Settings::current->voiceover : true;
    if (bubble) toggle = dynamic_cast<GuiButton *>(GuiFactory::CreateFromTemplate("BTN_VO_TOGGLE", bubble, nullptr));
    if (toggle) KeepOwnSize(toggle);
    ShowCheck();
    EventHandler::appendMemberCallback("EVENT_VOICEOVER", this, &GuiProprietor::OnVoiceover);
    EventHandler::appendMemberCallback("EVENT_SPEECH_OFF", this, &GuiProprietor::OnSpeechOff);
}

GuiProprietor::~GuiProprietor() {
    delete avatar;
    delete blink;
    delete text;
    delete bubble;
    SoundSystem::ReleaseSample(sample);
    BasicAnimation::StopAnimationsOfElement(this);
    EventHandler::RemoveEventsRelatedTo(this);
}

KUIElement *GuiProprietor::Construct(KUIElement *parent, XMLData *node) {
    return new GuiProprietor(parent, node);
}

void GuiProprietor::RegisterFactoryRow() {
    GuiFactory::Register("proprietor", Construct);
}

void GuiProprietor::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    if (node->HasProperty("rotation")) setRotation(FloatProperty(node, "rotation", 0.0f));
    if (node->HasProperty("scaleX") || node->HasProperty("scaleY"))
        setScaleXY(FloatProperty(node, "scaleX", 1.0f), FloatProperty(node, "scaleY", 1.0f));
    setPosition(static_cast<float>(TessalyExtensions::ParseInt(node->GetProperty("offsetX"))),
                static_cast<float>(TessalyExtensions::ParseInt(node->GetProperty("offsetY"))));
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        KUIElement *built = GuiFactory::Create(node->ChildAt(i), this, nullptr);
        if (!built) continue;
        const std::string builtName = built->getName();
        if (builtName == "AVATAR") {
            avatar = built;
        } else if (builtName == "BLINK") {
            blink = dynamic_cast<GuiSprite *>(built);
            if (blink) blink->setVisible(false, false);
        } else if (builtName == "BUBBLE") {
            bubble = built;
            bubble->setVisible(false, false);
        }
    }
    FitSizeToChildren(this);
}

float GuiProprietor::BubbleScaleX() const {
    return bubble && bubble->scaleX > 0.0f ? bubble->scaleX : 1.0f;
}

float GuiProprietor::BubbleScaleY() const {
    return bubble && bubble->scaleY > 0.0f ? bubble->scaleY : 1.0f;
}

float GuiProprietor::BubbleWidth() const {
    return bubble ? bubble->getWidth() * BubbleScaleX() : 0.0f;
}

float GuiProprietor::BubbleHeight() const {
    return bubble ? bubble->getHeight() * BubbleScaleY() : 0.0f;
}

void GuiProprietor::KeepOwnSize(KUIElement *part) const {
    part->setCenter(0.0f, 0.0f);
    part->setScaleXY(1.0f / BubbleScaleX(), 1.0f / BubbleScaleY());
}

std::string GuiProprietor::VoicePath(const std::string &shopkeeper, int32_t line) {
    return "sounds/proprietors/" + shopkeeper + std::to_string(line) + ".ogg";
}

std::string GuiProprietor::TextID(const std::string &shopkeeper, int32_t line) {
    return "SHOPKEEPER_" + TessalyExtensions::ToUpper(shopkeeper) + "_" + std::to_string(line);
}

void GuiProprietor::Speak(bool repeat) {
    // Without a bubble there is nowhere to say a line.
    if (!bubble || bubble->visible) return;
    const std::string shopkeeper = getName();
    int32_t line = 0;
    if (g_buildingManager) {
        if (repeat) {
            auto found = g_buildingManager->voiceover.find(shopkeeper);
            line = found == g_buildingManager->voiceover.end() ? 0 : found->second;
        } else {
            line = g_buildingManager->nextVoiceover(shopkeeper);
        }
    }
    if (voiceover) {
        if (sample && sampleLine != line) {
            SoundSystem::ReleaseSample(sample);
            sample = nullptr;
        }
        if (!sample) {
            sample = SoundSystem::LoadSample(VoicePath(shopkeeper, line), 100, false, 1);
            sampleLine = line;
        }
        if (sample) sample->playSample();
    }
    text->SetStringID(TextID(shopkeeper, line));
    // Wrapped to the bubble's width and centred line by line.
    text->setAlignment(kCentred);
    text->setPosition(kTextMargin / BubbleScaleX(), 0.0f);
    bubble->setVisible(true, false);
    auto *timer = new BasicAnimation(false, this, kSpeechMs);
    timer->SetCompleteEvent(new EEvent("EVENT_SPEECH_OFF"));
    BasicAnimation::AddAnimation(timer);
}

void GuiProprietor::setState(int32_t newState) {
    if (newState == kStatePressed) {
        pressed = true;
        return;
    }
    if (pressed) Speak(true);
    pressed = false;
}

bool GuiProprietor::onHit(float localX, float localY) {
    if (!avatar) return false;
    float windowX = 0.0f;
    float windowY = 0.0f;
    localToWindow(localX, localY, &windowX, &windowY);
    // windowToLocal goes through the avatar's inverse world matrix, with y
    // negated on the way in and out since the world matrices point y up.
    avatar->refreshParentMatrices();
    float avatarX = 0.0f;
    float avatarY = 0.0f;
    avatar->windowToLocal(windowX, windowY, &avatarX, &avatarY);
    // The figure's own box spans its bubble and toggle as well; a picture
    // without a hit mask takes any point it is asked about, so only points
    // on the picture count (a person walking past beside the shopkeeper
    // stays clickable).
    if (avatarX < 0.0f || avatarY < 0.0f || avatarX >= avatar->getWidth() || avatarY >= avatar->getHeight())
        return false;
    return avatar->onHit(avatarX, avatarY);
}

void GuiProprietor::DrawBlinkCountdown() {
    blinkCountdown = TessalyExtensions::RandomInt(kBlinkMin, kBlinkMax);
    doubleBlink = TessalyExtensions::Rand() % 3 == 0;
}

void GuiProprietor::update() {
    if (blink) {
        if (blink->visible && blink->IsDone()) {
            blink->setVisible(false, false);
            if (doubleBlink) {
                blinkCountdown = 1;
                doubleBlink = false;
            } else {
                DrawBlinkCountdown();
            }
        } else if (!blink->visible && blinkCountdown <= 0) {
            blink->setVisible(true, false);
            blink->Rewind();
            blink->Play();
        } else if (!blink->visible) {
            --blinkCountdown;
        }
    }
    KUIElement *top = ScreenStack::TopView();
    if (!top || !top->hasClassTag("ViewBuilding")) {
        if (sample) sample->stopSample();
        if (bubble) {
            bubble->setVisible(false, false);
            BasicAnimation::StopAnimationsOfElement(this);
        }
    }
}

void GuiProprietor::ShowCheck() {
    KUIElement *check = toggle ? toggle->GetElement("check") : nullptr;
    if (check) check->setVisible(!voiceover, false);
}

void GuiProprietor::OnVoiceover(EEvent *) {
    voiceover = !voiceover;
    ShowCheck();
    if (Settings::current) Settings::current->voiceover = voiceover;
    if (!voiceover && sample) sample->stopSample();
}

void GuiProprietor::OnSpeechOff(EEvent *) {
    if (bubble) bubble->setVisible(false, false);
}
