// NPC: construction from the template, the parameter defaults, the registry
// and the colour helper.
//
//  [SECTION] Registry
//  [SECTION] Construction
//  [SECTION] Template reader
//  [SECTION] Parameters
//  [SECTION] Colours
#include "game/sim/characters/NPC.h"

#include <utility>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/GameData.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"


namespace {

// The registry's storage. It is never destroyed, so that g_npcs stays valid
// in every phase of the run, static initialisation and exit included.
union NpcRegistryStorage {
    NpcRegistryStorage() : npcs() {}
    ~NpcRegistryStorage() {}
    std::map<std::string, NPC *> npcs;
};
NpcRegistryStorage npcRegistryStorage;
int32_t npcCriminalitySum = 0;

// Defaults of the parameters a template may leave out. The three chat values
// come first: the building chat values are resolved from them.
struct ParameterDefault {
    const char *name;
    int32_t value;
};
constexpr ParameterDefault kChatDefaults[] = {{"chatBase", 50}, {"chatGood", 100}, {"chatBad", 0}};
constexpr ParameterDefault kOtherDefaults[] = {
    {"canPhone", 100},   {"canDate", 200},    {"canMarry", 400},   {"canParent1", 500},  {"canParent2", 550},
    {"canParent3", 600}, {"canParent4", 650}, {"canParent5", 700}, {"dailyLoveloss", 5}, {"criminality", 0},
};

// The node's children of that name, in document order. A copy of the list,
// so the node's shared cursor is free for the caller's own lookups.
std::vector<XMLData *> ChildrenNamed(XMLData *node, const char *childName) {
    std::vector<XMLData *> found;
    if (!node) return found;
    for (XMLData *child = node->GetChild(childName); child; child = node->NextChildNamed(childName))
        found.push_back(child);
    return found;
}

// The property's text, without entering an absent key into the data.
std::string PropertyText(XMLData *node, const char *key) {
    return node->HasProperty(key) ? node->GetProperty(key) : std::string();
}

} // namespace

std::map<std::string, NPC *> &g_npcs = npcRegistryStorage.npcs;
int32_t &g_totalCriminality = npcCriminalitySum;

const BuildingChatParameter NPC::kBuildingChatParameters[NPC::kBuildingChatCount] = {
    {"bldg_college", "chatCollege"},
    {"bldg_gym", "chatGym"},
    {"bldg_university", "chatUniversity"},
    {"bldg_diner", "chatDiner"},
    {"bldg_restaurant", "chatRestaurant"},
    {"bldg_bank", "chatBank"},
    {"bldg_cars", "chatCars"},
    {"bldg_cityhall", "chatCityHall"},
    {"bldg_daycare", "chatDayCare"},
    {"bldg_fairgrounds", "chatFairgrounds"},
    {"bldg_hospital", "chatHospital"},
    {"bldg_pawnshop", "chatPawnShop"},
    {"bldg_police", "chatPolice"},
    {"bldg_selfhelp", "chatSelfHelp"},
    {"bldg_stadium", "chatStadium"},
    {"bldg_travel", "chatTravel"},
    {"bldg_clothes", "chatClothes"},
    {"bldg_electronics", "chatElectronics"},
    {"bldg_pets", "chatPets"},
    {"bldg_furniture", "chatFurniture"},
    {"bldg_general", "chatGeneral"},
    {"bldg_spa", "chatSpa"},
    {"bldg_mall", "chatMall"},
};

// [SECTION] Registry

NPC *NPC::FindByID(const std::string &npcID) {
    auto found = g_npcs.find(npcID);
    return found == g_npcs.end() ? nullptr : found->second;
}

NPC *NPC::FindByName(const std::string &text) {
    for (const auto &[key, npc] : g_npcs)
        if (npc->name == text) return npc;
    return nullptr;
}

std::string NPC::TemplateID(XMLData *templateNode) {
    if (templateNode && templateNode->HasProperty("id")) return templateNode->GetProperty("id");
    return "NPC" + TessalyExtensions::FormatNumber(static_cast<int32_t>(g_characters.size()), false);
}

void NPC::CreateAll(XMLData *root) {
    XMLData *npcs = g_gameData ? g_gameData->GetChild("npcs") : nullptr;
    for (XMLData *templateNode : ChildrenNamed(npcs, "npc")) {
        XMLData *saved = nullptr;
        // Reading "id" enters it (empty) into a template that lacks one, so
        // such an NPC takes the empty id in a saved game.
        if (root) saved = root->GetChildWithProperty("npc", "id", templateNode->GetProperty("id").c_str());

        // One NPC per id: a second one would take no registry entry, so
        // nobody would own or delete it, and its criminality would count
        // towards a total that no NPC walk can reach.
        const std::string npcID = TemplateID(templateNode);
        if (Character::Find(npcID) || FindByID(npcID)) {
            DebugPrint(kChannelWarning, "NPC::CreateAll()  Skipping a second NPC with the id '%s'\n",
                       npcID.c_str());
            continue;
        }
        new NPC(templateNode, saved);
    }
}

void NPC::DeleteAll() {
    // Taken out of the registry first, so each destructor finds nothing of
    // the registry to change and no walk runs over a changing map.
    std::map<std::string, NPC *> all = std::move(g_npcs);
    g_npcs.clear();
    for (auto &entry : all)
        delete entry.second;
    g_totalCriminality = 0;
}

// [SECTION] Construction

NPC::NPC(XMLData *templateNode, XMLData *savedNode) {
    id = TemplateID(nullptr);
    speed = kWalkingSpeed;
    chattedToday = false;
    activityToday = false;
    scheduleIndex = 0;
    suggestedActivity = nullptr;
    relationship = 0;
    RandomizeColors(skin);

    ReadTemplate(templateNode);
    ApplyParameterDefaults();

    AddToRegistry();
    g_npcs.emplace(id, this);
    DebugPrint(kChannelNPC, "Creating NPC '%s' (%s):\n", name.c_str(), id.c_str());

    if (savedNode) InitWithProfileXML(savedNode);
}

NPC::~NPC() {
    // By the NPC itself, not by its id: a saved element may have changed
    // the id since it registered.
    for (auto it = g_npcs.begin(); it != g_npcs.end(); ++it) {
        if (it->second != this) continue;
        g_npcs.erase(it);
        break;
    }
}

void NPC::Update() {
    UpdateMovement(true);
}

// [SECTION] Template reader

void NPC::ReadTemplate(XMLData *t) {
    if (!t) return;
    name = PropertyText(t, "name");
    if (t->HasProperty("id")) id = t->GetProperty("id");
    if (t->HasProperty("male")) t->GetPropertyBool("male", male);

    for (XMLData *response : ChildrenNamed(t->GetChild("responses"), "response"))
        responses[response->GetProperty("type")].push_back(response->GetValue());
    ReadAppearances(t->GetChild("appearances"));
    ReadWear(t->GetChild("wear"));
    ReadProperties(t->GetChild("properties"));
    if (XMLData *job = t->GetChild("job")) {
        if (Datum *record = database ? database->GetDatum(job->GetProperty("id")) : nullptr)
            currentJob = record;
    }
    ReadParameters(t->GetChild("parameters"));
    ReadSchedules(t->GetChild("schedules"));
    ReadActivities(t->GetChild("activities"));
}

void NPC::ReadAppearances(XMLData *node) {
    for (XMLData *appearance : ChildrenNamed(node, "appearance")) {
        const std::string type = PropertyText(appearance, "type");
        if (type == "head")
            head = appearance->GetProperty("id");
        else if (type == "body")
            body = appearance->GetProperty("id");
        else if (type == "skin")
            skin = RGB4::ReadFromXML(appearance);
        else if (type == "politics")
            politics = RGB::ReadFromXML(appearance);
    }
}

void NPC::ReadWear(XMLData *node) {
    for (XMLData *itemNode : ChildrenNamed(node, "item")) {
        Datum *record = database ? database->GetDatum(itemNode->GetProperty("id")) : nullptr;
        if (!dynamic_cast<DatumClothing *>(record)) continue;
        const Item item(record->id, RGB4::ReadFromXML(itemNode));
        switch (record->type) {
        case DATUM_TYPE_FPANTS:
        case DATUM_TYPE_MPANTS:
            pants = item;
            break;
        case DATUM_TYPE_FSHOES:
        case DATUM_TYPE_MSHOES:
            shoes = item;
            break;
        case DATUM_TYPE_FSHIRT:
        case DATUM_TYPE_FDRESS:
        case DATUM_TYPE_MSHIRT:
            shirt = item;
            break;
        default:
            break;
        }
    }
}

void NPC::ReadProperties(XMLData *node) {
    for (XMLData *property : ChildrenNamed(node, "property")) {
        const std::string type = PropertyText(property, "type");
        const float value = TessalyExtensions::ParseFloat(PropertyText(property, "value"));
        if (type == "trait")
            SetTrait(property->GetProperty("name"), value);
        else if (type == "money")
            SetMoney(property->GetProperty("name"), value);
    }
}

void NPC::ReadParameters(XMLData *node) {
    for (XMLData *parameter : ChildrenNamed(node, "parameter"))
        parameters[parameter->GetProperty("type")] =
            TessalyExtensions::ParseInt(PropertyText(parameter, "value"));
}

void NPC::ReadSchedules(XMLData *node) {
    for (XMLData *schedule : ChildrenNamed(node, "schedule")) {
        const int32_t day = TessalyExtensions::ParseInt(PropertyText(schedule, "day"));
        // Only days 1 and 2 exist; any other day has no list to fill.
        if (day != 1 && day != 2) continue;
        for (XMLData *location : ChildrenNamed(schedule, "location")) {
            ScheduleEntry entry;
            entry.location = location->GetProperty("id");
            entry.start = TessalyExtensions::ParseInt(PropertyText(location, "start"));
            entry.end = TessalyExtensions::ParseInt(PropertyText(location, "end"));
            schedules[day - 1].push_back(entry);
        }
    }
}

void NPC::ReadActivities(XMLData *node) {
    for (XMLData *activity : ChildrenNamed(node, "activity")) {
        const std::string activityID = activity->GetProperty("id");
        if (activity->HasProperty("bonus"))
            activityBonus[activityID] = TessalyExtensions::ParseFloat(activity->GetProperty("bonus"));
        if (PropertyText(activity, "bestDay") == "true")
            bestDate[activityID] = false;
        else if (PropertyText(activity, "worstDay") == "true")
            worstDate[activityID] = false;
    }
}

// [SECTION] Parameters

int32_t NPC::GetParameter(const std::string &parameter) {
    return parameters[parameter];
}

void NPC::ApplyParameterDefaults() {
    for (const ParameterDefault &entry : kChatDefaults)
        parameters.emplace(entry.name, entry.value);

    // Resolved from a copy, so a building value written by the loop cannot
    // be mistaken for a template's mark.
    const std::map<std::string, int32_t> marks = parameters;
    const int32_t base = parameters["chatBase"];
    const int32_t good = parameters["chatGood"];
    const int32_t bad = parameters["chatBad"];
    for (const BuildingChatParameter &entry : kBuildingChatParameters) {
        auto mark = marks.find(entry.parameter);
        int32_t value = base;
        if (mark != marks.end() && mark->second == 1)
            value = good;
        else if (mark != marks.end() && mark->second == -1)
            value = bad;
        parameters[entry.parameter] = value;
    }

    for (const ParameterDefault &entry : kOtherDefaults)
        parameters.emplace(entry.name, entry.value);
    g_totalCriminality =
        TessalyExtensions::ClampToInt32(static_cast<int64_t>(g_totalCriminality) + parameters["criminality"]);
}

// [SECTION] Colours

void RandomizeColors(RGB4 &colours) {
    for (RGB &colour : colours.rgb) {
        colour.b = TessalyExtensions::Rand() % 255;
        colour.g = TessalyExtensions::Rand() % 255;
        colour.r = TessalyExtensions::Rand() % 255;
    }
}
