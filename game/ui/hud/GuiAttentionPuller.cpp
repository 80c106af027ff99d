#include "game/ui/hud/GuiAttentionPuller.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/hud/GuiTrail.h"
#include "game/ui/widgets/GameUtilities.h"

GuiAttentionPuller::GuiAttentionPuller(XMLData *templateNode, KUIElement *parentElement, int32_t startX,
                                       int32_t startY, int32_t theTargetX, int32_t theTargetY, int32_t delay,
                                       int32_t theDuration)
    : KUIElement(parentElement), duration(theDuration),
      creationTime(static_cast<uint32_t>(KMiscTools::readClockMs())), targetX(theTargetX),
      targetY(theTargetY) {
    addClassTag("GuiAttentionPuller");
    setPosition(0.0f, 0.0f);
    setSize(1.0f, 1.0f);
    if (templateNode && templateNode->HasProperty("name")) setName(templateNode->GetProperty("name").c_str());

    sprite = new GuiSprite(this, 0, false);
    if (templateNode)
        if (XMLData *moving = templateNode->GetChildWithProperty("sprite", "name", "SPR_FOR_MOVING"))
            sprite->InitWithXML(moving);
    sprite->setPosition(static_cast<float>(startX), static_cast<float>(startY));
    sprite->animatePosition(static_cast<float>(startX), static_cast<float>(startY),
                            static_cast<float>(targetX), static_cast<float>(targetY), delay, duration,
                            kEaseIn);

    if (templateNode) {
        endNode = templateNode->GetChildWithProperty("sprite", "name", "SPR_FOR_END");
        starType = TessalyExtensions::ParseInt(templateNode->GetProperty("type"));
    }

    flySound = SoundSystem::LoadSample(kFlySound, 100, false, 1);
    if (flySound) flySound->playSample();

    if (EffectsOn()) {
        XMLData *sparkle =
            templateNode ? templateNode->GetChildWithProperty("sprite", "name", "SPR_SPARKLE") : nullptr;
        trail = new GuiTrail(this, sparkle, 0, 0, 0, 5, 10, 2, true, false, false);
        trail->setPosition(static_cast<float>(startX), static_cast<float>(startY));
        trail->spawnLeft = trail->spawnRight = trail->spawnUp = trail->spawnDown = 15.0f;
        trail->vxMin = trail->vyMin = -5.0f;
        trail->vxMax = trail->vyMax = 5.0f;
        if (trail->countdown < 0) trail->countdown = 0;
    }
}

GuiAttentionPuller::~GuiAttentionPuller() {
    SoundSystem::ReleaseSample(flySound);
}

void GuiAttentionPuller::Update() {
    if (!flying) return;
    if (trail) trail->setPosition(sprite->getX(), sprite->getY());
    const uint32_t elapsed = static_cast<uint32_t>(KMiscTools::readClockMs()) - creationTime;
    if (elapsed > static_cast<uint32_t>(duration)) Arrive();
}

void GuiAttentionPuller::Arrive() {
    flying = false;
    float windowX = 0.0f;
    float windowY = 0.0f;
    localToWindow(static_cast<float>(targetX), static_cast<float>(targetY), &windowX, &windowY);
    const int32_t gameX = ScreenGeometry::ScreenToGameX(TessalyExtensions::TruncateToInt32(windowX));
    const int32_t gameY = ScreenGeometry::ScreenToGameY(TessalyExtensions::TruncateToInt32(windowY));
    if (EffectsOn()) GuiStars::Burst(starType, endNode, gameX, gameY, 0, true);
    sprite->setVisible(false, false);
    if (trail) trail->countdown = -1;
}
