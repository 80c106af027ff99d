#include "game/ui/hud/GuiICPAnimation.h"

#include <cmath>

#include "engine/platform/sound/KSound.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/IconFlight.h"

namespace {

struct TraitIcon {
    const char *trait;
    GuiButton *GuiSidebar::*button;
    const char *iconFile;
    const char *flightFile;
};
constexpr TraitIcon kIcons[] = {
    {"intelligence", &GuiSidebar::intelligenceButton, "images/icons/icons_intelligence.png",
     "images/icons/flight_intelligence.png"},
    {"charisma", &GuiSidebar::charmButton, "images/icons/icons_charisma.png", "images/icons/flight_charisma.png"},
    {"practicality", &GuiSidebar::practicalityButton, "images/icons/icons_practicality.png",
     "images/icons/flight_practicality.png"},
};

} // namespace

GuiICPAnimation::GuiICPAnimation(KUIElement *parentElement, const std::string &traitName)
    : KUIElement(parentElement) {
    addClassTag("GuiICPAnimation");
    icon = new GuiSprite(this, 0, false);
    const TraitIcon *row = nullptr;
    for (const TraitIcon &candidate : kIcons)
        if (traitName == candidate.trait) row = &candidate;
    GuiButton *button = row && g_sidebar ? g_sidebar->*(row->button) : nullptr;
    if (!button) return;
    const float base = IconFlight::LoadPicture(icon, row->flightFile, row->iconFile);

    trait = traitName;
    KUIElement *buttonParent = button->getParent();
    homeX = button->getX() + (buttonParent ? buttonParent->getX() : 0.0f);
    homeY = button->getY() + (buttonParent ? buttonParent->getY() : 0.0f);

    const float topX = std::trunc((ScreenGeometry::LogicalWidth() - icon->getWidth()) * 0.5f);
    const float topY = kTopY - IconFlight::Inset(icon->getHeight(), base);
    IconFlight::Start(icon, base, topX, topY, homeX, homeY, this, "EVENT_ICP_ANIM_ZOOMED", nullptr);
    AddListener("EVENT_ICP_ANIM_ZOOMED", &GuiICPAnimation::OnZoomed);
    sound = SoundSystem::LoadSample(kSound, 100, false, 1);
    if (sound) sound->playSample();

    setSize(icon->getWidth(), icon->getHeight());
}

GuiICPAnimation::~GuiICPAnimation() {
    BasicAnimation::StopAnimationsOfElement(icon);
    EventHandler::RemoveEventsRelatedTo(this);
    delete icon;
    icon = nullptr;
    if (sound) SoundSystem::ReleaseSample(sound);
}

void GuiICPAnimation::AddListener(const char *eventName, void (GuiICPAnimation::*handler)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiICPAnimation>(this, handler));
}

void GuiICPAnimation::OnZoomed(EEvent *event) {
    auto *zoomed = dynamic_cast<EEventElement *>(event);
    if (zoomed && zoomed->element == this && sound) sound->playSample();
}
