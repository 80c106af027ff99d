// Character profile element: the part of the saved "player" and "npc"
// elements that every character shares. The writer and the reader go through
// the same children in the same order:
//   identity, traits, money, appearance, clothing, vehicles, jobs, courses,
//   rides, assets, notifyItems, home, navigation, investments, health,
//   maintenance, score, research, history.
// A saved game is outside input: a child the element lacks leaves the fields
// it would fill as they are, and an id that names no record of the right kind
// is never followed (the current job falls back to "JOB_NONE", other entries
// are skipped, the speed stays).
#include <cmath>
#include <string>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/XMLData.h"

namespace {

// How far the map's buildings sit further right in the wide layout.
constexpr float kWideLayoutShift = 170.0f;

void WriteProgress(XMLData *node, const std::string &progressID, const Progress &progress) {
    node->SetPropertyString("id", progressID);
    progress.WriteXML(node);
}

void WriteProgressMap(XMLData *node, const char *childName, const std::map<std::string, Progress> &map) {
    for (const auto &[progressID, progress] : map)
        WriteProgress(node->AddChild(childName), progressID, progress);
}

// Reads every child of the node, whatever its name, as a Progress keyed by
// its "id"; `thresholdsOf` gives the thresholds of the record the id names,
// or false when it names no record of the kind, and the child is skipped.
template <typename Lookup>
void ReadProgressMap(XMLData *node, std::map<std::string, Progress> &map, Lookup thresholdsOf) {
    for (XMLData *child = node->FirstChild(); child; child = node->NextChild()) {
        const std::string progressID = child->GetProperty("id");
        Progress progress;
        if (!thresholdsOf(progressID, progress.thresholds)) {
            DebugPrint(kChannelError, "Character::InitWithProfileXML(): no record for '%s'\n",
                       progressID.c_str());
            continue;
        }
        progress.InitWithXML(child);
        map[progressID] = progress;
    }
}

void WritePosition(XMLData *node, const std::string &buildingID, float x, float y,
                   const std::string &waypoint) {
    node->SetPropertyString("buildingID", buildingID);
    node->SetPropertyFloat("x", x);
    node->SetPropertyFloat("y", y);
    node->SetPropertyString("waypoint", waypoint);
}

void ReadPosition(XMLData *node, std::string &buildingID, float &x, float &y, std::string &waypoint) {
    buildingID = node->GetProperty("buildingID");
    node->GetPropertyFloat("x", x);
    node->GetPropertyFloat("y", y);
    waypoint = node->GetProperty("waypoint");
}

} // namespace

void Character::SaveProfileXML(XMLData *element) {
    if (!element) return;
    element->SetPropertyString("id", id);
    element->SetPropertyString("name", name);

    XMLData *traitsNode = element->AddChild("traits");
    XMLData::AddFloatMap(traitsNode, traits);
    traitsNode->SetPropertyInt("happinessBonus", happinessBonus);
    XMLData::AddFloatMap(element->AddChild("money"), money);

    XMLData *appearance = element->AddChild("appearance");
    XMLData *bodyNode = appearance->AddChild("body");
    bodyNode->SetPropertyBool("male", male);
    bodyNode->SetPropertyString("head", head);
    bodyNode->SetPropertyString("body", body);
    bodyNode->SetPropertyInt("arms", arms);
    RGB4::WriteToXML(skin, appearance->AddChild("skin"));
    appearance->AddChild("politics")->SetPropertyString("rgb0", RGB::ToHexString(politics));

    XMLData *clothing = element->AddChild("clothing");
    Outfit(shirt, pants, shoes).WriteXML(clothing->AddChild("current"));
    for (const Outfit &outfit : outfits)
        outfit.WriteXML(clothing->AddChild("outfit"));

    vehicle.WriteXML(element->AddChild("vehicles"));

    XMLData *jobsNode = element->AddChild("jobs");
    jobsNode->SetPropertyString("current", currentJob ? currentJob->id : std::string());
    WriteProgressMap(jobsNode, "job", jobs);
    WriteProgressMap(element->AddChild("courses"), "course", courses);

    XMLData::AddIntMap(element->AddChild("rides"), rides);

    XMLData *assets = element->AddChild("assets");
    assets->SetPropertyInt("keycount", keycount);
    for (const auto &[key, type] : itemTypeByKey) {
        auto ofType = itemsByType.find(type);
        if (ofType == itemsByType.end()) continue;
        auto item = ofType->second.find(key);
        if (item == ofType->second.end()) continue;
        XMLData *asset = assets->AddChild("asset");
        asset->SetPropertyInt("key", key);
        item->second.WriteXML(asset);
    }

    XMLData::AddBoolMap(element->AddChild("notifyItems"), notifyItems);

    XMLData *homeNode = element->AddChild("home");
    homeNode->SetPropertyString("current", home);
    homeNode->SetPropertyBool("renting", renting);
    homeNode->SetPropertyBool("hasHadFreeRent", hasHadFreeRent);
    homeNode->SetPropertyInt("rentDay", rentDay);
    homeNode->SetPropertyInt("overdueRentAmount", overdueRentAmount);
    homeNode->SetPropertyBool("rentPaidThisMonth", rentPaidThisMonth);
    WriteProgressMap(homeNode->AddChild("upgrades"), "upgrade", upgrades);
    XMLData *livingRoom = homeNode->AddChild("livingroom");
    RGB4::WriteToXML(walls, livingRoom->AddChild("walls"));
    RGB4::WriteToXML(ceiling, livingRoom->AddChild("ceiling"));
    XMLData::AddIntVector(livingRoom->AddChild("decorate"), decorate);

    XMLData *navigation = element->AddChild("navigation");
    navigation->SetPropertyBool("widescreen", g_widescreen);
    WritePosition(navigation->AddChild("current"), currentBuildingID, currentX, currentY, currentWaypoint);
    XMLData *destination = navigation->AddChild("destination");
    WritePosition(destination, destinationBuildingID, destinationX, destinationY, destinationWaypoint);
    XMLData::AddStringVector(destination, route);

    XMLData::AddIntMap(element->AddChild("investments"), investments);

    XMLData *health = element->AddChild("health");
    health->SetPropertyInt("fluShotDays", fluShotDays);
    health->SetPropertyInt("sickness", sickness);

    XMLData *maintenance = element->AddChild("maintenance");
    maintenance->SetPropertyBool("hasEaten", hasEaten);
    maintenance->SetPropertyBool("isEndDay", isEndDay);
    maintenance->SetPropertyBool("hasWoKnobelPrize", hasWoKnobelPrize);

    element->AddChild("score")->SetPropertyInt("current", score);
    research.WriteXML(element->AddChild("research"));

    XMLData *historyNode = element->AddChild("history");
    for (const HistoryEntry &entry : history)
        entry.WriteXML(historyNode->AddChild("entry"));
}

void Character::InitWithProfileXML(XMLData *element) {
    if (!element) return;
    id = element->GetProperty("id");
    name = element->GetProperty("name");

    if (XMLData *node = element->GetChild("traits")) {
        traits = XMLData::GetFloatMap(node);
        node->GetPropertyInt("happinessBonus", happinessBonus);
    }
    if (XMLData *node = element->GetChild("money")) {
        money = XMLData::GetFloatMap(node);
        // Sums that are not numbers (an edited or damaged file) count as none
        // rather than spreading through every price and score.
        for (auto &[kind, amount] : money)
            if (!std::isfinite(amount)) amount = 0.0f;
    }

    if (XMLData *appearance = element->GetChild("appearance")) {
        if (XMLData *node = appearance->GetChild("body")) {
            body = node->GetProperty("body");
            head = node->GetProperty("head");
            node->GetPropertyInt("arms", arms);
            node->GetPropertyBool("male", male);
        }
        if (XMLData *node = appearance->GetChild("skin")) skin = RGB4::ReadFromXML(node);
        if (XMLData *node = appearance->GetChild("politics")) politics = RGB::ReadFromXML(node);
    }

    if (XMLData *clothing = element->GetChild("clothing")) {
        // One working outfit carries over from child to child, so a piece a
        // child lacks keeps the piece read before it.
        Outfit working;
        if (XMLData *current = clothing->GetChild("current")) {
            working.shirt.InitWithXML(current->GetChild("shirt"));
            working.pants.InitWithXML(current->GetChild("pants"));
            working.shoes.InitWithXML(current->GetChild("shoes"));
        }
        shirt = working.shirt;
        pants = working.pants;
        shoes = working.shoes;
        size_t index = 0;
        for (XMLData *child = clothing->GetChild("outfit"); child && index < 3;
             child = clothing->NextChild()) {
            working.shirt.InitWithXML(child->GetChild("shirt"));
            working.pants.InitWithXML(child->GetChild("pants"));
            working.shoes.InitWithXML(child->GetChild("shoes"));
            if (outfits.size() <= index) outfits.resize(index + 1);
            outfits[index++] = working;
        }
    }

    if (XMLData *node = element->GetChild("vehicles")) {
        vehicle.InitWithXML(node);
        if (!vehicle.id.empty()) {
            auto *record = dynamic_cast<DatumVehicle *>(database ? database->GetDatum(vehicle.id) : nullptr);
            if (record)
                speed = record->speed;
            else
                DebugPrint(kChannelError, "Character::InitWithProfileXML(): no vehicle record '%s'\n",
                           vehicle.id.c_str());
        }
    }

    if (XMLData *node = element->GetChild("jobs")) {
        jobs.clear();
        Datum *job = database ? database->GetDatum(node->GetProperty("current")) : nullptr;
        if (!job && database) job = database->GetDatum(kNoJob);
        currentJob = job;
        ReadProgressMap(node, jobs, [this](const std::string &jobID, std::vector<int32_t> &thresholds) {
            auto *record = dynamic_cast<DatumJob *>(database ? database->GetDatum(jobID) : nullptr);
            if (record) thresholds = record->thresholds;
            return record != nullptr;
        });
    }

    if (XMLData *node = element->GetChild("courses")) {
        courses.clear();
        ReadProgressMap(node, courses, [this](const std::string &courseID, std::vector<int32_t> &thresholds) {
            auto *record = dynamic_cast<DatumCourse *>(database ? database->GetDatum(courseID) : nullptr);
            if (record) thresholds = {record->amount};
            return record != nullptr;
        });
    }

    if (XMLData *node = element->GetChild("rides")) rides = XMLData::GetIntMap(node);

    if (XMLData *assets = element->GetChild("assets")) {
        itemsByType.clear();
        itemTypeByKey.clear();
        itemsByID.clear();
        // Taken as read: a key beyond it stays as saved.
        assets->GetPropertyInt("keycount", keycount);
        for (XMLData *child = assets->FirstChild(); child; child = assets->NextChild()) {
            int32_t key = 0;
            child->GetPropertyInt("key", key);
            Item item;
            item.InitWithXML(child);
            if (item.id.empty()) {
                DebugPrint(kChannelError,
                           "Character::InitWithProfileXML(): bad item data found for character %s, key=%i\n",
                           name.c_str(), key);
                continue;
            }
            Datum *record = database ? database->GetDatum(item.id) : nullptr;
            if (!record) {
                DebugPrint(kChannelError,
                           "Character::InitWithProfileXML(): no record for item '%s', key=%i\n",
                           item.id.c_str(), key);
                continue;
            }
            itemsByType[record->type][key] = item;
            itemTypeByKey[key] = record->type;
            itemsByID[item.id].push_back(item);
        }
    }

    if (XMLData *node = element->GetChild("notifyItems")) notifyItems = XMLData::GetBoolMap(node);

    if (XMLData *homeNode = element->GetChild("home")) {
        home = homeNode->GetProperty("current");
        homeNode->GetPropertyBool("renting", renting);
        homeNode->GetPropertyBool("hasHadFreeRent", hasHadFreeRent);
        homeNode->GetPropertyBool("rentPaidThisMonth", rentPaidThisMonth);
        homeNode->GetPropertyInt("rentDay", rentDay);
        homeNode->GetPropertyInt("overdueRentAmount", overdueRentAmount);
        if (XMLData *node = homeNode->GetChild("upgrades")) {
            upgrades.clear();
            ReadProgressMap(
                node, upgrades, [this](const std::string &upgradeID, std::vector<int32_t> &thresholds) {
                    auto *record =
                        dynamic_cast<DatumUpgrade *>(database ? database->GetDatum(upgradeID) : nullptr);
                    if (record) thresholds = {record->amount};
                    return record != nullptr;
                });
        }
        if (XMLData *livingRoom = homeNode->GetChild("livingroom")) {
            if (XMLData *node = livingRoom->GetChild("walls")) walls = RGB4::ReadFromXML(node);
            if (XMLData *node = livingRoom->GetChild("ceiling")) ceiling = RGB4::ReadFromXML(node);
            if (XMLData *node = livingRoom->GetChild("decorate")) decorate = XMLData::GetIntVector(node);
        }
    }

    if (XMLData *navigation = element->GetChild("navigation")) {
        bool savedWide = false;
        navigation->GetPropertyBool("widescreen", savedWide);
        if (XMLData *node = navigation->GetChild("current"))
            ReadPosition(node, currentBuildingID, currentX, currentY, currentWaypoint);
        if (XMLData *node = navigation->GetChild("destination")) {
            ReadPosition(node, destinationBuildingID, destinationX, destinationY, destinationWaypoint);
            route = XMLData::GetStringVector(node);
        }
        // The wide map has the same buildings further right; y is the same
        // in both layouts.
        if (savedWide != g_widescreen) {
            const float shift = g_widescreen ? kWideLayoutShift : -kWideLayoutShift;
            currentX += shift;
            destinationX += shift;
        }
    }

    if (XMLData *node = element->GetChild("investments")) investments = XMLData::GetIntMap(node);

    if (XMLData *node = element->GetChild("health")) {
        node->GetPropertyInt("fluShotDays", fluShotDays);
        node->GetPropertyInt("sickness", sickness);
    }
    if (XMLData *node = element->GetChild("maintenance")) {
        node->GetPropertyBool("hasEaten", hasEaten);
        node->GetPropertyBool("isEndDay", isEndDay);
        node->GetPropertyBool("hasWoKnobelPrize", hasWoKnobelPrize);
    }
    if (XMLData *node = element->GetChild("score")) node->GetPropertyInt("current", score);

    if (XMLData *node = element->GetChild("research")) {
        research = Progress(g_researchThreshold);
        research.InitWithXML(node);
    }

    if (XMLData *historyNode = element->GetChild("history")) {
        history.clear();
        // One working entry carries over from child to child, as the type
        // of an entry that lacks one stays the one read before.
        HistoryEntry working;
        for (XMLData *child = historyNode->FirstChild(); child; child = historyNode->NextChild()) {
            working.InitWithXML(child);
            history.push_back(working);
        }
    }
}
