#include "game/ui/hud/GuiBuilding.h"

#include <vector>

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/HospitalManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/widgets/GameUtilities.h"

GuiBuilding *GuiBuilding::s_selected = nullptr;

namespace {

const char *const kSickElements[] = {"SICK_1", "SICK_2", "SICK_3", "SICK_CLOUD"};

constexpr int32_t kWobbleMs = 6000;

// The building id, or a mall whose shop it is.
bool NamesThisBuilding(const std::string &named, const std::string &buildingID) {
    return named == buildingID || (buildingID == "bldg_mall" && BuildingManager::isMallShop(named));
}

KUIElement *ConstructBuilding(KUIElement *parent, XMLData *node) {
    return new GuiBuilding(node, parent);
}

} // namespace

// Sits on the moved "CLICK" as its message listener: the element deletes its
// listener when it dies, which tells the building that its new parent has
// deleted it. Messages go on to the handler they would have reached.
class GuiBuilding::MaskWatch : public KUIMessageListener {
public:
    MaskWatch(GuiBuilding *theOwner, KUIElement *theMask) : owner(theOwner), mask(theMask) {}
    ~MaskWatch() override {
        if (owner) owner->OnHitMaskDeleted();
    }
    MaskWatch(const MaskWatch &) = delete;
    MaskWatch &operator=(const MaskWatch &) = delete;

    void onMessage(KUIMessage *message) override {
        for (KUIElement *handler = mask->getParent(); handler; handler = handler->getParent()) {
            if (handler->messageCallback) {
                handler->messageCallback(message);
                return;
            }
            if (handler->messageListener) {
                handler->messageListener->onMessage(message);
                return;
            }
        }
    }

    GuiBuilding *owner;
    KUIElement *mask;
};

// [SECTION] Building

GuiBuilding::GuiBuilding(XMLData *node, KUIElement *parentElement) : GuiButton(parentElement, nullptr) {
    addClassTag("GuiBuilding");
    pressMovement = false;
    InitWithXML(node);

    const struct {
        const char *name;
        float x, y;
    } centres[] = {{"SICK_1", 40, 40}, {"SICK_2", 40, 39}, {"SICK_3", 45, 47}, {"SICK_CLOUD", 173, 77}};
    for (const auto &centre : centres)
        if (KUIElement *element = Required(centre.name)) element->setCenter(centre.x, centre.y);

    MoveHitMask();
    if (XMLData *stars = GuiFactory::GetTemplate("STARS_LARGE")) starSpriteNode = stars->GetChild("sprite");
    if (KUIElement *marker = Required("UNLOCK_ANIMATION")) marker->setVisible(false, false);
    SetSelected(false);

    // The first refresh shows the lock as it is, never as an unlock.
    if (g_buildingManager) g_buildingManager->animateLockChanges = false;
    UpdateLock(false);
    if (g_buildingManager) g_buildingManager->animateLockChanges = true;

    OnShowHome(nullptr);
    OnShowWork(nullptr);
    OnShowSale(nullptr);
    OnShowSick(nullptr);

    AddListener("EVENT_BUILDING_UPDATE_LOCKS", &GuiBuilding::OnUpdateLocks);
    AddListener("EVENT_BUILDING_SHOW_SALE", &GuiBuilding::OnShowSale);
    AddListener("EVENT_BUILDING_SHOW_WORK", &GuiBuilding::OnShowWork);
    AddListener("EVENT_BUILDING_SHOW_HOME", &GuiBuilding::OnShowHome);
    AddListener("EVENT_BUILDING_SHOW_SICK", &GuiBuilding::OnShowSick);
}

GuiBuilding::~GuiBuilding() {
    StopSickAnimations();
    // The button's teardown deletes the mask with the other children.
    if (hitMaskWatch) hitMaskWatch->owner = nullptr;
    // No later click may reach a deleted building.
    if (s_selected == this) s_selected = nullptr;
}

void GuiBuilding::RegisterFactoryRow() {
    GuiFactory::Register("building", ConstructBuilding);
}

void GuiBuilding::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) {
        buildingID = node->GetProperty("name");
        setName(buildingID.c_str());
    }
    setPosition(static_cast<float>(IntProperty(node, "offsetX")),
                static_cast<float>(IntProperty(node, "offsetY")));
    zVal = IntProperty(node, "zVal");

    // By index: a child widget reading its own node may move this node's
    // shared child cursor.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child) continue;
        KUIElement *element = GuiFactory::Create(child, this, nullptr);
        if (!element) continue;
        // The building takes the pointer, not its parts.
        element->setInteractive(false);
        const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
        AddElement(childName, element);
        childNames.push_back(childName);
    }
}

KUIElement *GuiBuilding::Required(const char *childName) const {
    if (KUIElement *element = GetElement(childName)) return element;
    if (missingNoted.insert(childName).second)
        DebugError(false, "GuiBuilding()  Building '%s' has no child '%s'", buildingID.c_str(), childName);
    return nullptr;
}

GuiSprite *GuiBuilding::SpriteOf(KUIElement *element) const {
    return element && element->hasClassTag("GuiSprite") ? static_cast<GuiSprite *>(element) : nullptr;
}

void GuiBuilding::SetBuildingFrame() {
    if (GuiSprite *picture = SpriteOf(Required("BUILDING"))) picture->GotoFrame(0);
}

float GuiBuilding::GetUnlockAnimationX() const {
    KUIElement *marker = Required("UNLOCK_ANIMATION");
    return marker ? marker->getX() : 0.0f;
}

float GuiBuilding::GetUnlockAnimationY() const {
    KUIElement *marker = Required("UNLOCK_ANIMATION");
    return marker ? marker->getY() : 0.0f;
}

bool GuiBuilding::IsHomeBuilding() const {
    return buildingID == "bldg_apartment" || buildingID == "bldg_condo" || buildingID == "bldg_house";
}

void GuiBuilding::AddListener(const std::string &eventName, void (GuiBuilding::*handler)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, this, handler);
}

// [SECTION] Clicks

void GuiBuilding::MoveHitMask() {
    hitMask = Required("CLICK");
    if (!hitMask) return;
    // The watch needs the mask's message slot; a mask that handles its own
    // messages stays inside the building, where the building owns it alone.
    if (hitMask->messageCallback || hitMask->messageListener) {
        DebugError(false, "GuiBuilding()  Building '%s': 'CLICK' handles its own messages and stays in place",
                   buildingID.c_str());
        return;
    }
    hitMask->setPosition(x + hitMask->getX(), y + hitMask->getY());
    hitMask->setParent(getParent() ? getParent()->getParent() : nullptr);
    hitMask->sendToBack();
    hitMaskWatch = new MaskWatch(this, hitMask);
    hitMask->setMessageListener(hitMaskWatch);
}

void GuiBuilding::OnHitMaskDeleted() {
    hitMask = nullptr;
    hitMaskWatch = nullptr;
    AddElement("CLICK", nullptr);
}

bool GuiBuilding::onHit(float localX, float localY) {
    if (!hitMask) return false;
    float windowX = 0.0f, windowY = 0.0f, maskX = 0.0f, maskY = 0.0f;
    localToWindow(localX, localY, &windowX, &windowY);
    hitMask->windowToLocal(windowX, windowY, &maskX, &maskY);
    // The engine asks an element only within its rectangle; so does this.
    if (!(maskX >= 0.0f && maskX < hitMask->getWidth() && maskY >= 0.0f && maskY < hitMask->getHeight()))
        return false;
    // A locked building answers anywhere in its ground, its lock and the
    // gaps of its greyed picture included, so that a player who points at
    // it learns what it is and what opens it.
    if (locked) return true;
    return hitMask->onHit(maskX, maskY);
}

bool GuiBuilding::IsUnder(float windowX, float windowY) {
    if (!visible) return false;
    float localX = 0.0f, localY = 0.0f;
    windowToLocal(windowX, windowY, &localX, &localY);
    return onHit(localX, localY);
}

void GuiBuilding::ClickHeld() {
    if (IsActive())
        Click();
    else
        EventHandler::TriggerEvents(new EEventGuiBuilding("EVENT_HELD_BUILDING_CLICKED", this));
}

void GuiBuilding::setState(int32_t newState) {
    if (IsActive() && newState == 2 && state == 3) {
        Click();
        // A listener may have deleted the building.
        if (isDead(this)) return;
        GuiButton::setState(2);
    } else if (IsActive() && newState == 3) {
        for (const std::string &childName : childNames)
            if (GuiSprite *sprite = SpriteOf(GetElement(childName))) sprite->PlayBackwards();
        GuiButton::setState(3);
    } else if (IsActive() && newState == 2) {
        // The selected building kept its look while the pointer was away:
        // the pointer coming back is told as on any building, so that its
        // tip shows again.
        if (state == 2 && s_rolloverElement != this && !TellPointer(true)) return;
        GuiButton::setState(2);
    } else if (!IsActive() && newState == 2 && state == 3) {
        // A click on a building held back (by a tutorial tip) is told to
        // the map, which says why nothing opens.
        GuiButton::setState(2);
        EventHandler::TriggerEvents(new EEventGuiBuilding("EVENT_HELD_BUILDING_CLICKED", this));
    } else {
        if (newState == 1 && IsSelected()) {
            // The selected building keeps its look, but the pointer's
            // leaving is told: its tip hides.
            if (state == 2 && s_rolloverElement == this) TellPointer(false);
            return;
        }
        GuiButton::setState(newState);
    }
}

bool GuiBuilding::TellPointer(bool over) {
    if (over)
        onMouseOver();
    else
        onMouseLeave();
    if (isDead(this)) return false;
    sendMessageCode(this, KUIMessage::kel(over ? 1 : 2), 0, 0, 0, 0, 0, 0);
    return !isDead(this);
}

void GuiBuilding::Click() {
    // A building open in the city whose announcement has not come round yet
    // opens at the click, not with a locked notice.
    if (locked && g_buildingManager && !g_buildingManager->isLocked(buildingID)) {
        UpdateLock(true);
        if (isDead(this)) return;
    }
    Datum *record = g_database ? g_database->GetDatum(buildingID) : nullptr;
    if (locked) {
        std::vector<std::string> values;
        std::string style;
        std::string body;
        if (record) {
            style = "LOCKED_" + record->GetID();
            values = {record->GetName(), record->GetDescription()};
            auto *building = dynamic_cast<DatumBuilding *>(record);
            int32_t challengesLeft = 0;
            const LockReason reason = building ? OpenedBy(*building, challengesLeft) : LockReason::kChallenges;
            if (reason == LockReason::kFirstChallengeStart) {
                body = "LOCKED_BUILDING_BODY_FIRST_CHALLENGE_START";
            } else if (reason == LockReason::kFirstJob) {
                body = "LOCKED_BUILDING_BODY_FIRST_JOB";
            } else {
                body = "LOCKED_BUILDING_BODY";
                TessalyExtensions::AddValueInt(challengesLeft, values);
            }
        } else {
            // Without its record the reason is unknown: the popup names the
            // building only.
            style = "LOCKED_" + TessalyExtensions::ToUpper(buildingID);
            values = {buildingID};
        }
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", style, "LOCKED_BUILDING_TITLE", body, values, ""));
        return;
    }
    ScreenStack::HideTutorialArrow();
    EventHandler::TriggerEvents(new EEventGuiBuilding("EVENT_GO_TO_BUILDING", this));
    if (isDead(this)) return;
    SetSelected(true);
}

// [SECTION] Selection

void GuiBuilding::SetSelected(bool selected) {
    if (selected && s_selected != this) {
        GuiBuilding *previous = s_selected;
        if (previous) previous->SetSelected(false);
        s_selected = this;
        if (previous) previous->setState(1);
    }
    KUIElement *selection = GetElement("SELECTION");
    if (!selection) return;
    selection->setVisible(selected, false);
    if (selected)
        if (GuiSprite *picture = SpriteOf(Required("BUILDING"))) picture->Play();
}

// [SECTION] Lock

GuiBuilding::LockReason GuiBuilding::OpenedBy(const DatumBuilding &record, int32_t &challengesLeft) {
    challengesLeft = 0;
    if (record.unlockNumber == -1) return LockReason::kFirstChallengeStart;
    if (record.unlockNumber == -2) return LockReason::kFirstJob;
    const int32_t completed = g_orvantaManager ? g_orvantaManager->getNumCompletedChallenges() : 0;
    challengesLeft = record.unlockNumber - completed;
    return LockReason::kChallenges;
}

void GuiBuilding::SetLocked(bool isLocked) {
    locked = isLocked;
    if (KUIElement *disabled = Required("DISABLED")) disabled->setVisible(isLocked, false);
    if (KUIElement *picture = Required("BUILDING")) picture->setVisible(!isLocked, false);
    if (KUIElement *lock = Required("LOCK")) lock->setVisible(isLocked, false);
}

void GuiBuilding::UpdateLock(bool withStars) {
    const bool wasLocked = locked;
    const bool nowLocked = g_buildingManager && g_buildingManager->isLocked(buildingID);
    SetLocked(nowLocked);
    if (g_buildingManager && g_buildingManager->animateLockChanges &&
        ((wasLocked && !nowLocked) || buildingID == "bldg_mall")) {
        EventHandler::TriggerEvents(new EEventElement("EVENT_PLAY_BUILDING_UNLOCK_ANIMATION", this));
        if (isDead(this)) return;
    }
    const bool effects = !Settings::current || Settings::current->effects;
    // The stars go off on the map only while the map is seen: over a
    // building's screen they would land on its panel.
    KUIElement *top = ScreenStack::TopView();
    bool seen = !top;
    for (KUIElement *up = this; up && !seen; up = up->getParent())
        seen = up == top;
    if (withStars && effects && seen)
        GuiStars::Burst(7, starSpriteNode, TessalyExtensions::TruncateToInt32(x),
                        TessalyExtensions::TruncateToInt32(y), 0, false);
}

void GuiBuilding::OnUpdateLocks(EEvent *) {
    UpdateLock(true);
}

// [SECTION] Overlays

void GuiBuilding::OnShowWork(EEvent *) {
    bool show = false;
    if (g_player && g_player->HasJob()) show = NamesThisBuilding(g_player->GetJobBuildingID(), buildingID);
    if (buildingID == "bldg_cityhall") show = false;
    if (IsHomeBuilding()) return;
    if (KUIElement *badge = GetElement("ICON")) badge->setVisible(show, false);
}

void GuiBuilding::OnShowHome(EEvent *) {
    if (!IsHomeBuilding()) return;
    if (KUIElement *badge = GetElement("ICON"))
        badge->setVisible(g_player && g_player->GetHome() == buildingID, false);
}

void GuiBuilding::OnShowSale(EEvent *) {
    bool show = false;
    if (g_saleManager) {
        const std::string onSale = g_saleManager->getCurrentSale().building;
        if (!onSale.empty()) show = NamesThisBuilding(onSale, buildingID);
    }
    KUIElement *sale = GetElement("SALE");
    if (!sale) return;
    // Its word is drawn into the picture: the effects keep clear of it.
    if (!sale->hasClassTag("Words")) sale->addClassTag("Words");
    sale->setVisible(show, false);
    if (GuiSprite *sprite = SpriteOf(sale)) sprite->Play();
}

void GuiBuilding::StopSickAnimations() {
    for (const char *childName : kSickElements)
        if (KUIElement *element = GetElement(childName)) BasicAnimation::StopAnimationsOfElement(element);
}

void GuiBuilding::OnShowSick(EEvent *) {
    bool sick = false;
    if (g_hospitalManager && g_hospitalManager->isOutbreak)
        sick = NamesThisBuilding(g_hospitalManager->getOutbreakBuilding(), buildingID);
    if (!Required("SICK_1")) return;
    StopSickAnimations();
    KUIElement *germs[3] = {Required("SICK_1"), Required("SICK_2"), Required("SICK_3")};
    KUIElement *cloud = Required("SICK_CLOUD");
    if (sick) {
        BasicBias *easing = BasicAnimation::s_biasIn;
        for (KUIElement *germ : germs)
            if (germ)
                BasicAnimation::AddAnimation(
                    new AnimationScaleFluctuating(germ, kWobbleMs, 0.3f, 1.25f, 0.005f, easing, true, true));
        if (cloud)
            BasicAnimation::AddAnimation(
                new AnimationScaleFluctuating(cloud, kWobbleMs, 0.3f, 1.0f, 0.0025f, easing, true, true));
        for (KUIElement *germ : germs)
            if (germ)
                BasicAnimation::AddAnimation(
                    new AnimationRotateFluctuating(germ, kWobbleMs, -30.0f, 60.0f, 0.5f, easing, true));
        if (cloud)
            BasicAnimation::AddAnimation(
                new AnimationSkewFluctuating(cloud, kWobbleMs, -3.0f, 3.0f, 0.02f, easing, true));
    }
    for (KUIElement *germ : germs)
        if (germ) germ->setVisible(sick, false);
    if (cloud) cloud->setVisible(sick, false);
}
