// Character history: appending dated entries, stamped with the city's day
// and the character's energy. Plain text entries and the sleep values come
// with the rest of the history rules.
#include "game/characters/Character.h"
#include "game/city/CityWorld.h"
#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int kChannelHistory = 1002;
} // namespace

void Character::AddHistory(int32_t type, const std::string &stringID, const std::string &assetID,
                           const std::vector<std::string> &values) {
    HistoryEntry entry(stringID, assetID);
    entry.date = g_currentDay;
    entry.timeLeft = TessalyExtensions::TruncateToInt32(traits["energy"]);
    entry.timeMax = TessalyExtensions::TruncateToInt32(traits["energymax"]);
    entry.type = type;
    entry.values = values;
    history.push_back(entry);
    DebugPrint(kChannelHistory, "Character::AddHistory()  Appended '%s' to type '%i'\n", stringID.c_str(),
               type);
}

void Character::AddHistoryFormatted(int32_t type, const std::string &stringID, const std::string &value1,
                                    const std::string &value2, const std::string &value3,
                                    const std::string &assetID) {
    AddHistory(type, stringID, assetID, {value1, value2, value3});
}
