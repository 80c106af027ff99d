#include "game/ui/hud/GuiScreenShow.h"

#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr int32_t kHitFrame = 1;
constexpr int32_t kFollowUpFrame = 4;

KSound *LoadAt100(const char *file) {
    return SoundSystem::LoadSample(file, 100, false, 1);
}

} // namespace

GuiScreenShow::GuiScreenShow(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    InitWithXML(node);
    setSize(1.0f, 1.0f);
}

GuiScreenShow::~GuiScreenShow() {
    ReleaseSounds();
}

KUIElement *GuiScreenShow::Construct(KUIElement *parent, XMLData *node) {
    return new GuiScreenShow(parent, node);
}

void GuiScreenShow::RegisterFactoryRow() {
    GuiFactory::Register("screen_show", Construct);
}

void GuiScreenShow::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    onScreenX = IntProperty(node, "offsetX", 0);
    onScreenY = IntProperty(node, "offsetY", 0);
    offScreenX = IntProperty(node, "offscreenX", 0);
    offScreenY = IntProperty(node, "offscreenY", 0);
    durationAnimation = IntProperty(node, "durationAnimation", 1000);
    setPosition(static_cast<float>(offScreenX), static_cast<float>(offScreenY));
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        KUIElement *built = GuiFactory::Create(child, this, nullptr);
        if (!built || !child->HasProperty("name")) continue;
        const std::string childName = child->GetProperty("name");
        GuiSprite **slot = childName == "gameWin" ? &winSprite : childName == "gameLoss" ? &lossSprite : nullptr;
        if (!slot) continue;
        *slot = dynamic_cast<GuiSprite *>(built);
        if (!*slot) continue;
        (*slot)->setVisible(false, false);
        (*slot)->Rewind();
    }
    if (!winSprite || !lossSprite)
        KMiscTools::logLine("GuiScreenShow: template without the sprite \"%s\"; that result shows nothing",
                            winSprite ? "gameLoss" : "gameWin");
}

void GuiScreenShow::SlideIn() {
    slidIn = true;
    setVisible(true, false);
    animatePosition(getX(), getY(), static_cast<float>(onScreenX), static_cast<float>(onScreenY), 0.0,
                    durationAnimation, kEaseIn);
}

void GuiScreenShow::SlideOut() {
    slidIn = false;
    animatePosition(getX(), getY(), static_cast<float>(offScreenX), static_cast<float>(offScreenY), 0.0,
                    durationAnimation, kEaseIn);
}

void GuiScreenShow::ReleaseSounds() {
    for (KSound **sound : {&firstSound, &secondSound, &crowdSound}) {
        SoundSystem::ReleaseSample(*sound);
        *sound = nullptr;
    }
}

void GuiScreenShow::PlayResultSound(bool gameWon) {
    won = gameWon;
    ReleaseSounds();
    crowdSound = LoadAt100("sounds/sfx/sfxHockyGameLose_Crowd.ogg");
    if (crowdSound) crowdSound->playSample();
    if (won) {
        firstSound = LoadAt100("sounds/sfx/sfxHockyGameWin_Hit.ogg");
        secondSound = LoadAt100("sounds/sfx/sfxHockyGameWin_Net.ogg");
        resultSprite = winSprite;
    } else {
        firstSound = LoadAt100("sounds/sfx/sfxHockyGameLose_Hit.ogg");
        secondSound = LoadAt100("sounds/sfx/sfxHockyGameLose_Post.ogg");
        resultSprite = lossSprite;
    }
}

void GuiScreenShow::onDoneAnimating() {
    if (!slidIn) {
        EventHandler::TriggerEvents(new EEventElement("EVENT_ANIM_SCREEN_UP_DONE", this));
        return;
    }
    EventHandler::TriggerEvents(new EEventElement("EVENT_ANIM_SCREEN_DOWN_DONE", this));
    if (!resultSprite) return;
    resultSprite->setVisible(true, false);
    resultSprite->animateScale(0.0f, 1.0f, 0.0, 1.0, kEaseInOut);
    resultSprite->Rewind();
    resultSprite->Play();
}

void GuiScreenShow::update() {
    if (!slidIn || !resultSprite) return;
    const int32_t frame = resultSprite->GetFrame();
    if (frame == lastFrameSeen) return;
    lastFrameSeen = frame;
    if (frame == kHitFrame && firstSound) firstSound->playSample();
    if (frame == kFollowUpFrame && secondSound) secondSound->playSample();
}
