// NPC: a person of the city, a Character built from one "npc" template of
// the data (the "npcs" element of the merged data document) and, in a saved
// game, from its saved "npc" node.
//
//  NPC.cpp           construction and the template reader, the parameter
//                    defaults, the registry (create, delete, find), colours
//  NPCDaily.cpp      the saved "npc" node, the daily advance, campaigning
//  NPCPlacement.cpp  placing every NPC in its building, the criminal choice
//
// The registry g_npcs owns the NPCs; every walk over all of them goes in the
// ascending byte order of their ids. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/framework/RGB.h"

class Datum;
class GuiNPC;
class XMLData;

// One place in an NPC's day: the building where it stands while the player's
// energy e satisfies end < e <= start.
struct ScheduleEntry {
    std::string location;
    int32_t start = 0;
    int32_t end = 0;
};

// A building and the parameter that holds the chat gain there.
struct BuildingChatParameter {
    const char *buildingID;
    const char *parameter;
};

class NPC : public Character {
public:
    // The building chat parameters in the order they are resolved.
    static constexpr int kBuildingChatCount = 23;
    static const BuildingChatParameter kBuildingChatParameters[kBuildingChatCount];

    // Builds the NPC from the template (null reads as an empty one), enters
    // it in g_characters and g_npcs under its id, then reads the saved node
    // when one is given. Made with new; g_npcs owns it.
    NPC(XMLData *templateNode, XMLData *savedNode);
    // Leaves g_npcs (its own entry only), then the Character part.
    ~NPC() override;

    // [SECTION] Virtual operations (slots of Character)
    // Appends the "npc" node to the saved-game root.
    void save(XMLData *root) override;
    // The common element, then "chattedToday" and "relationships".
    void InitWithProfileXML(XMLData *element) override;
    // The NPC's own part of the node, which save and InitWithProfileXML walk
    // (SavedFields.h); a node without "relationships" keeps the template's.
    template <class Io, class Self> static void NPCFields(Io &io, Self &self) {
        io.Value("chattedToday", self.chattedToday);
        io.Child("relationships", [&](auto &relationships) {
            relationships.Value("value", self.relationship);
            relationships.Child("bestDate", [&](auto &dates) { dates.Map(self.bestDate); });
            relationships.Child("worstDate", [&](auto &dates) { dates.Map(self.worstDate); });
        });
    }
    // One walk step, which costs energy.
    void Update() override;
    // The partner's love loss, home, full energy, the day's flags and
    // schedule, campaigning, then the common daily step.
    void AdvanceDay() override;

    // [SECTION] Registry
    // The NPC of the id, or null; the registry is not changed.
    static NPC *FindByID(const std::string &id);
    // The first NPC in key order whose name is exactly the text, or null.
    static NPC *FindByName(const std::string &name);
    // Builds one NPC per "npc" template of the data, in document order; with
    // a saved-game root each finds its saved node by the template's "id".
    // A template whose id is taken already is skipped.
    static void CreateAll(XMLData *root);
    // Deletes every NPC of g_npcs in key order, empties it and sets the
    // criminality total to 0.
    static void DeleteAll();

    // [SECTION] Parameters
    // The parameter's value; an absent one is entered with 0.
    int32_t GetParameter(const std::string &parameter);
    int32_t GetMayorality() { return GetParameter("mayorality"); }

    // [SECTION] The day
    // Campaign visits of one day: "mayorality" of them, over the building
    // records in table order.
    void Campaign();
    // Clears every flag of bestDate and worstDate, keeping the keys.
    void ResetDateFlags();

    // [SECTION] Placement and the criminal choice
    // Puts every NPC at once where it is to be found now: the prisoner at the
    // police, `excluded` (may be null) where it stands, the others by today's
    // schedule (from the third completed challenge), else at home (the
    // married partner at the player's home).
    static void PlaceAll(NPC *excluded);
    // The NPC to arrest, drawn by criminality; null when the total is 0.
    static NPC *PickCriminal();

    // [SECTION] Relationships and dates (NPCRelationship.cpp)
    // Adds the change within 0..2000, lets the player take up new friends,
    // unlocks the head from "headUnlock" on and shows the love fly-away.
    void AdjustRelationship(int32_t change);
    // The relationship has reached the template's threshold.
    bool CanPhone();
    bool CanDate();
    bool CanMarry();
    // The threshold of the next child: "canParent" and kidCount + 1.
    bool CanParent(int32_t kidCount);
    bool AcceptsRing(int32_t ringValue);
    // The localised status of the NPC as the player sees it.
    std::string GetRelationshipStatus();
    // Places everybody, then walks to the building of the activity.
    void GoToActivity(const std::string &buildingID);
    // The suggested activity, drawn once among the activity records that
    // the NPC likes and that are neither a best nor a worst date; null when
    // no record qualifies.
    Datum *PickDateActivity();
    // The id is among the best dates, done or not.
    bool IsBestDateActivity(const std::string &activityID) const;
    int32_t GetCharismaDateBonus();
    // The outcome of an activity done with the player: the change of the
    // relationship, the player's energy, the date events and the response.
    std::string ApplyActivity(const std::string &activityID, int32_t extra);

    // [SECTION] Chat (NPCChat.cpp)
    // The chat parameter of the building where the NPC stands, 0 without one.
    int32_t GetChatBonusAtBuilding();
    int32_t GetCharismaChatBonus();
    // Recomputes `mood` for the building where the NPC stands.
    void UpdateMood();
    // One chat at the NPC's building; empty in a building without a chat
    // parameter. Marks the day's chat in every case.
    std::string Chat();
    // The chat with the gain of the parameter; only the day's first changes
    // anything.
    std::string ChatWithKey(const std::string &key);
    // A random response of the type; empty when the template has none.
    std::string PickResponse(const std::string &type);

    // [SECTION] Fields
    std::map<std::string, std::vector<std::string>> responses;
    std::map<std::string, int32_t> parameters;
    // Day 1 and day 2; scheduleIndex picks today's.
    std::vector<ScheduleEntry> schedules[2];
    std::map<std::string, float> activityBonus;
    // Activity ids; the flag is set once that date has happened.
    std::map<std::string, bool> bestDate;
    std::map<std::string, bool> worstDate;
    // With the player, 0 to 2000 (the partner's daily loss may take it lower).
    int32_t relationship = 0;
    // The activity record the NPC proposes; not owned.
    Datum *suggestedActivity = nullptr;
    bool chattedToday = false;
    bool activityToday = false;
    uint8_t scheduleIndex = 0;
    int32_t mood = 0;
    // The person's figure in the open building scene; cleared by the scene
    // that made it when the scene goes. Not owned.
    GuiNPC *figure = nullptr;

private:
    // The id a template gives: its "id" when present, else "NPC" and the
    // number of registered characters.
    static std::string TemplateID(XMLData *templateNode);
    void ReadTemplate(XMLData *templateNode);
    void ReadAppearances(XMLData *node);
    void ReadWear(XMLData *node);
    void ReadProperties(XMLData *node);
    void ReadParameters(XMLData *node);
    void ReadSchedules(XMLData *node);
    void ReadActivities(XMLData *node);
    // The defaults of absent parameters and the building chat values.
    void ApplyParameterDefaults();
};

// Gives each of the four colours random components: per colour three draws
// of the game's generator, each modulo 255, for blue, green, then red.
void RandomizeColors(RGB4 &colours);

// Every live NPC by id, in byte order of the ids; owns them.
extern std::map<std::string, NPC *> &g_npcs;
// The sum of the "criminality" parameters of the NPCs made since the last
// DeleteAll.
extern int32_t &g_totalCriminality;
