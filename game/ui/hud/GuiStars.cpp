#include "game/ui/hud/GuiStars.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/SoundSystem.h"

namespace {

std::array<std::vector<GuiStars *>, GuiStars::kTypeCount> starPool;
// Keyed by burst type; -1 holds the generic bang that other effects share.
std::map<int32_t, KSound *> starSounds;
XMLData *burstTemplate = nullptr;

// The tutorial tips the screen on top shows, whole: their frame and the
// guide standing out of it, in the space of `into`.
void AddTutorialTips(KUIElement *into, std::vector<ScreenTextArea> &areas) {
    KUIElement *screen = ScreenStack::TopView();
    if (!screen || !into) return;
    for (KUIElement *child = screen->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        auto *tip = dynamic_cast<GuiTutorialPopup *>(child);
        if (!tip || !tip->visible) continue;
        for (KUIElement *part : {static_cast<KUIElement *>(tip->frameContainer), static_cast<KUIElement *>(tip->guide)})
            if (part && part->visible) areas.push_back(ElementAreaInto(part, into));
    }
}

struct SoundEntry {
    int32_t key;
    const char *file;
};
constexpr SoundEntry kSoundTable[] = {
    {-1, "sounds/sfx/sfxBonusExplGeneric.ogg"},
    {1, "sounds/sfx/sfxBonusExplTime.ogg"},
    {2, "sounds/sfx/sfxBonusExplMoney.ogg"},
};

struct Tuning {
    int32_t count;
    int32_t fadeMs;
    float spreadSide;
    float spreadUp;
    float spreadDown;
    float minDistance;
    float speedDivisor;
    float gravity;
};

Tuning TuningOf(int32_t burstType) {
    switch (burstType) {
    case 7:
        return {8, 1000, 5.0f, 10.0f, 2.0f, 0.25f, 1.5f, 0.3f};
    case 8:
    case 10:
    case 12:
        return {15, 1000, 5.0f, 10.0f, 2.0f, 1.0f, 1.25f, 0.2f};
    case 9:
    case 11:
        return {25, 2000, 30.0f, 20.0f, 20.0f, 5.0f, 1.8f, 0.2f};
    default:
        return {30, 1000, 21.0f, 25.0f, 10.0f, 3.0f, 1.5f, 0.3f};
    }
}

const std::vector<GuiStars *> kNoInstances;

} // namespace

GuiStars::GuiStars(KUIElement *parentElement, int32_t starCount, int32_t burstType, int32_t fadeMs)
    : KUIElement(parentElement), count(starCount), type(burstType), fadeDuration(fadeMs) {
    setPosition(2048.0f, 1536.0f);
    // A point of size, so that the draw pass comes to the burst's centre
    // (before the stars, which are made after it under the same parent).
    setSize(1.0f, 1.0f);
}

GuiStars::~GuiStars() {
    for (Star &star : stars)
        delete star.sprite;
    // A widget deleted with the game layer leaves the pool, so Release never
    // sees it again.
    if (type >= 0 && type < kTypeCount) std::erase(starPool[static_cast<size_t>(type)], this);
}

// [SECTION] Pool

void GuiStars::Init() {
    for (const SoundEntry &entry : kSoundTable)
        starSounds[entry.key] = SoundSystem::LoadSample(entry.file, 100, false, 1);
    for (int32_t burstType = 0; burstType < kTypeCount; burstType++) {
        const Tuning tuning = TuningOf(burstType);
        for (int32_t i = 0; i < kInstancesPerType; i++) {
            auto *instance = new GuiStars(ScreenStack::GameLayer(), tuning.count, burstType, tuning.fadeMs);
            instance->spreadLeft = tuning.spreadSide;
            instance->spreadRight = tuning.spreadSide;
            instance->spreadUp = tuning.spreadUp;
            instance->spreadDown = tuning.spreadDown;
            instance->minDistance = tuning.minDistance;
            instance->speedDivisorX = tuning.speedDivisor;
            instance->speedDivisorY = tuning.speedDivisor;
            instance->gravity = tuning.gravity;
            instance->setName("GuiStars");
            starPool[static_cast<size_t>(burstType)].push_back(instance);
        }
    }
}

void GuiStars::Release() {
    for (std::vector<GuiStars *> &instances : starPool) {
        std::vector<GuiStars *> deleting;
        deleting.swap(instances);
        for (GuiStars *instance : deleting)
            delete instance;
    }
    for (auto &entry : starSounds)
        SoundSystem::ReleaseSample(entry.second);
    starSounds.clear();
    burstTemplate = nullptr;
}

const std::vector<GuiStars *> &GuiStars::GetPool(int32_t burstType) {
    if (burstType < 0 || burstType >= kTypeCount) return kNoInstances;
    return starPool[static_cast<size_t>(burstType)];
}

void GuiStars::Burst(int32_t burstType, XMLData *starTemplate, int32_t x, int32_t y, int32_t delayFrames,
                     bool withSound) {
    // Both the type and the template come from data.
    if (burstType < 0 || burstType >= kTypeCount) {
        KMiscTools::logLine("GuiStars: no burst of unknown type %d", burstType);
        return;
    }
    if (!starTemplate) {
        KMiscTools::logLine("GuiStars: no burst of type %d without a star template", burstType);
        return;
    }
    const std::vector<GuiStars *> &instances = starPool[static_cast<size_t>(burstType)];
    if (instances.empty()) {
        KMiscTools::logLine("GuiStars: no burst of type %d before the pool is made", burstType);
        return;
    }
    int32_t index = 0;
    for (size_t i = 0; i < instances.size(); i++) {
        if (instances[i]->done) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    StartInstance(starTemplate, index, burstType, x, y, delayFrames, withSound);
}

void GuiStars::StartInstance(XMLData *starTemplate, int32_t index, int32_t burstType, int32_t x, int32_t y,
                             int32_t delayFrames, bool withSound) {
    if (burstType < 0 || burstType >= kTypeCount) return;
    const std::vector<GuiStars *> &instances = starPool[static_cast<size_t>(burstType)];
    if (instances.empty()) return;
    burstTemplate = starTemplate;
    const auto slot =
        static_cast<size_t>(((index % kInstancesPerType) + kInstancesPerType) % kInstancesPerType);
    if (slot >= instances.size()) return;
    GuiStars *instance = instances[slot];
    instance->setPosition(static_cast<float>(x), static_cast<float>(y));
    instance->Start(delayFrames, withSound);
}

// [SECTION] One burst

void GuiStars::Start(int32_t delayFrames, bool withSound) {
    playSound = withSound;
    screenKey = ScreenStack::TopViewKey();
    std::vector<Star> kept;
    kept.swap(stars);
    const float originX = getX();
    const float originY = getY();
    for (int32_t i = 0; i < count; i++) {
        Star star;
        // Start points keep apart; a later draw is tried again until it does.
        for (;;) {
            star.x = TessalyExtensions::RandomFloat(originX - spreadLeft, originX + spreadRight);
            star.y = TessalyExtensions::RandomFloat(originY - spreadUp, originY + spreadDown);
            bool tooClose = false;
            for (const Star &placed : stars) {
                const float distance =
                    std::trunc(TessalyExtensions::Distance(star.x, star.y, placed.x, placed.y));
                if (distance < minDistance) {
                    tooClose = true;
                    break;
                }
            }
            if (!tooClose) break;
        }
        star.vx = (star.x - originX) / speedDivisorX;
        star.vy = (star.y - originY) / speedDivisorY;
        const auto keptIndex = static_cast<size_t>(i);
        if (keptIndex < kept.size()) {
            star.sprite = kept[keptIndex].sprite;
            kept[keptIndex].sprite = nullptr;
        } else {
            star.sprite = new GuiSprite(getParent(), burstTemplate);
        }
        star.sprite->setAlpha(1.0f);
        star.sprite->animateAlphaTo(0.0f, 0.0, static_cast<double>(fadeDuration), 1);
        star.sprite->setPosition(std::trunc(star.x), std::trunc(star.y));
        const int32_t frames = star.sprite->GetFrameCount();
        star.sprite->GotoFrame(frames > 0 ? TessalyExtensions::RandomInt(0.0f, static_cast<float>(frames - 1))
                                          : 0);
        stars.push_back(star);
    }
    for (Star &star : kept) {
        if (star.sprite) PendingGarbage::Add(0, star.sprite);
    }
    delay = delayFrames;
    done = false;
    OutOverTexts();
}

void GuiStars::OutOverTexts() {
    // A star that reaches a text of the screen on top, or a tutorial tip
    // there, goes out: the bursts fly over the scene, never over what the
    // player reads.
    if (stars.empty()) return;
    // A screen opened over the one the burst celebrates covers it, as it
    // covers everything of that screen.
    const bool covered = ScreenStack::IsViewCovered(screenKey);
    std::vector<ScreenTextArea> texts;
    if (!covered) {
        texts = ScreenTextAreas(getParent());
        AddTutorialTips(getParent(), texts);
        ScreenTextArea face{};
        if (GuiSidebar::PortraitArea(getParent(), face.x0, face.y0, face.x1, face.y1)) texts.push_back(face);
    }
    // The words of a notice up stay readable: no burst crosses them, the
    // notice's own (which goes off under them) and one going off where the
    // notice stands (a building unlocked under it) alike.
    ScreenTextArea words{}, band{};
    if (ShownNoticeAreas(getParent(), getParent(), words, band)) texts.push_back(words);
    for (Star &star : stars) {
        GuiSprite *sprite = star.sprite;
        if (!sprite || sprite->alpha == 0.0f) continue;
        if (covered) {
            sprite->animateAlphaTo(0.0f, 0.0, 0.0, 0);
            sprite->setAlpha(0.0f);
            continue;
        }
        const float reachX = sprite->getWidth(), reachY = sprite->getHeight();
        for (const ScreenTextArea &text : texts)
            if (star.x - reachX < text.x1 && text.x0 < star.x + reachX && star.y - reachY < text.y1 &&
                text.y0 < star.y + reachY) {
                sprite->animateAlphaTo(0.0f, 0.0, 0.0, 0);
                sprite->setAlpha(0.0f);
                break;
            }
    }
}

void GuiStars::draw(float, const KMatrix4x4 *) {
    // The screens are stepped after the stars: one pushed or popped in that
    // step, or a panel come in, shows its texts in this very frame.
    if (!done) OutOverTexts();
}

void GuiStars::update() {
    if (done) return;
    if (delay > 0) {
        delay--;
        return;
    }
    if (delay == 0) {
        for (Star &star : stars)
            star.sprite->setVisible(true, false);
        if (playSound) {
            auto found = starSounds.find(type);
            if (found != starSounds.end() && found->second) found->second->playSample();
        }
        delay = -1;
    }
    bool moved = false;
    for (Star &star : stars) {
        GuiSprite *sprite = star.sprite;
        if (!sprite->visible || sprite->alpha == 0.0f) continue;
        if (sprite->GetFrame() < 10) {
            star.vx *= dampingX;
            star.vy *= dampingY;
        }
        star.vy += gravity;
        star.x += star.vx;
        star.y += star.vy;
        sprite->setPosition(std::trunc(star.x), std::trunc(star.y));
        moved = true;
    }
    OutOverTexts();
    if (!moved) {
        done = true;
        for (Star &star : stars)
            PendingGarbage::Add(0, star.sprite);
        stars.clear();
    }
}
