// Character clothing: the three saved outfits, the default wardrobe of a new
// player, and the wage bonus of worn clothes that belong to the buildings of
// the current job.
#include <cmath>

#include "game/sim/characters/Character.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr size_t kOutfitCount = 3;

bool IsOutfitIndex(int32_t index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < kOutfitCount && static_cast<size_t>(index) < count;
}
} // namespace

Outfit Character::GetOutfit(int32_t index) const {
    return IsOutfitIndex(index, outfits.size()) ? outfits[static_cast<size_t>(index)] : Outfit();
}

void Character::SetOutfit(int32_t index, const Item &newShirt, const Item &newPants, const Item &newShoes) {
    if (!IsOutfitIndex(index, outfits.size())) return;
    DebugPrint(kChannelCharacter, "Outfit %i:  '%s', '%s', '%s'\n", index, newShirt.id.c_str(),
               newPants.id.c_str(), newShoes.id.c_str());
    outfits[static_cast<size_t>(index)] = Outfit(newShirt, newPants, newShoes);
}

void Character::SetOutfitFromKeys(int32_t index, int32_t shirtKey, int32_t pantsKey, int32_t shoesKey) {
    SetOutfit(index, GetItemWithKey(shirtKey), GetItemWithKey(pantsKey), GetItemWithKey(shoesKey));
}

void Character::DressDefault() {
    // Outfit 0 takes colour set 0, the other two two different sets of 1..7.
    std::vector<int> remaining{1, 2, 3, 4, 5, 6, 7};
    int picks[kOutfitCount] = {0, 0, 0};
    const size_t second = static_cast<size_t>(TessalyExtensions::Rand()) % remaining.size();
    picks[1] = remaining[second];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(second));
    picks[2] = remaining[static_cast<size_t>(TessalyExtensions::Rand()) % remaining.size()];

    const char *ids[3];
    if (male) {
        ids[0] = "MSHIRT_SUBCASUAL";
        ids[1] = "MPANTS_SUBCASUAL";
        ids[2] = "MSHOES_SUBCASUAL";
    } else {
        ids[0] = "FSHIRT_SUBCASUAL";
        ids[1] = "FPANTS_SUBCASUAL";
        ids[2] = "FSHOES_SUBCASUAL";
    }
    for (const char *recordID : ids) {
        if (!database || !database->GetDatum(recordID)) {
            DebugPrint(kChannelError, "Character::DressDefault(): no record for '%s'\n", recordID);
            return;
        }
    }

    for (size_t outfit = 0; outfit < kOutfitCount; ++outfit) {
        Item pieces[3];
        for (size_t piece = 0; piece < 3; ++piece) {
            pieces[piece] = Item(ids[piece], database->GetPaletteColor(ids[piece], picks[outfit]));
            AddItem(false, pieces[piece]);
        }
        if (outfit == 0) {
            shirt = pieces[0];
            pants = pieces[1];
            shoes = pieces[2];
        }
        SetOutfit(static_cast<int32_t>(outfit), pieces[0], pieces[1], pieces[2]);
    }
}

int32_t Character::CountWornItemsForBuilding(const std::string &buildingID) {
    int32_t count = 0;
    for (const Item *worn : {&shirt, &pants, &shoes}) {
        auto *record = dynamic_cast<DatumClothing *>(database ? database->GetDatum(worn->id) : nullptr);
        if (record && record->buildingID == buildingID) ++count;
    }
    return count;
}

float Character::GetClothingBonus(const std::vector<std::string> &buildingIDs) {
    int32_t count = 0;
    for (const std::string &buildingID : buildingIDs)
        count += CountWornItemsForBuilding(buildingID);
    return static_cast<float>(count) / 3.0f;
}

int32_t Character::GetClothingWageBonus() {
    auto *job = dynamic_cast<DatumJob *>(currentJob);
    if (!job) return 0;
    const float bonus = GetClothingBonus(job->clothingBuildings);
    const float factor = job->clothingFactor * bonus;
    const float base = static_cast<float>(GetWageAtLevel(job->id, 0));
    return TessalyExtensions::TruncateToInt32(std::ceil(base * factor));
}
