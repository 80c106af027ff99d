// Character profile element: the part of the saved "player" and "npc"
// elements that every character shares. One description of its fields,
// ProfileFields, is walked by both the writer and the reader, child by child:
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
#include "game/framework/SavedFields.h"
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

// A position on the map: the building, the point and the waypoint.
template <class Io, class Text, class Number>
void PositionFields(Io &io, Text &buildingID, Number &x, Number &y, Text &waypoint) {
    io.Value("buildingID", buildingID);
    io.Value("x", x);
    io.Value("y", y);
    io.Value("waypoint", waypoint);
}

} // namespace

template <class Io, class Self> void Character::ProfileFields(Io &io, Self &self) {
    io.Value("id", self.id);
    io.Value("name", self.name);

    io.Child("traits", [&](auto &traitsNode) {
        traitsNode.Map(self.traits);
        traitsNode.Value("happinessBonus", self.happinessBonus);
    });
    io.Child("money", [&](auto &moneyNode) {
        moneyNode.Map(self.money);
        // Sums that are not numbers (an edited or damaged file) count as none
        // rather than spreading through every price and score.
        moneyNode.Custom([](auto *) {}, [&](auto *) {
            for (auto &[kind, amount] : self.money)
                if (!std::isfinite(amount)) amount = 0.0f;
        });
    });

    io.Child("appearance", [&](auto &appearance) {
        appearance.Child("body", [&](auto &bodyNode) {
            bodyNode.Value("male", self.male);
            bodyNode.Value("head", self.head);
            bodyNode.Value("body", self.body);
            bodyNode.Value("arms", self.arms);
        });
        appearance.Child("skin", [&](auto &skinNode) {
            skinNode.Custom([&](auto *node) { RGB4::WriteToXML(self.skin, node); },
                        [&](auto *node) { self.skin = RGB4::ReadFromXML(node); });
        });
        appearance.Child("politics", [&](auto &politicsNode) {
            politicsNode.Custom([&](auto *node) { node->SetPropertyString("rgb0", RGB::ToHexString(self.politics)); },
                            [&](auto *node) { self.politics = RGB::ReadFromXML(node); });
        });
    });

    io.Child("clothing", [&](auto &clothing) {
        clothing.Custom(
            [&](auto *node) {
                Outfit(self.shirt, self.pants, self.shoes).WriteXML(node->AddChild("current"));
                for (const Outfit &outfit : self.outfits)
                    outfit.WriteXML(node->AddChild("outfit"));
            },
            [&](auto *node) {
                // One working outfit carries over from child to child, so a
                // piece a child lacks keeps the piece read before it.
                Outfit working;
                ReadSavedFields(node->GetChild("current"), working);
                self.shirt = working.shirt;
                self.pants = working.pants;
                self.shoes = working.shoes;
                size_t index = 0;
                for (XMLData *child = node->GetChild("outfit"); child && index < 3; child = node->NextChild()) {
                    ReadSavedFields(child, working);
                    if (self.outfits.size() <= index) self.outfits.resize(index + 1);
                    self.outfits[index++] = working;
                }
            });
    });

    io.Child("vehicles", [&](auto &vehicles) {
        Item::Fields(vehicles, self.vehicle);
        vehicles.Custom([](auto *) {}, [&](auto *) { self.ApplySavedVehicleSpeed(); });
    });

    io.Child("jobs", [&](auto &jobsNode) {
        jobsNode.Custom(
            [&](auto *node) {
                node->SetPropertyString("current", self.currentJob ? self.currentJob->id : std::string());
                WriteProgressMap(node, "job", self.jobs);
            },
            [&](auto *node) {
                self.jobs.clear();
                Datum *job = self.database ? self.database->GetDatum(node->GetProperty("current")) : nullptr;
                if (!job && self.database) job = self.database->GetDatum(kNoJob);
                self.currentJob = job;
                ReadProgressMap(node, self.jobs, [&](const std::string &jobID, std::vector<int32_t> &thresholds) {
                    auto *record =
                        dynamic_cast<DatumJob *>(self.database ? self.database->GetDatum(jobID) : nullptr);
                    if (record) thresholds = record->thresholds;
                    return record != nullptr;
                });
            });
    });
    io.Child("courses", [&](auto &coursesNode) {
        coursesNode.Custom([&](auto *node) { WriteProgressMap(node, "course", self.courses); },
                       [&](auto *node) {
                           self.courses.clear();
                           ReadProgressMap(node, self.courses,
                                           [&](const std::string &courseID, std::vector<int32_t> &thresholds) {
                                               auto *record = dynamic_cast<DatumCourse *>(
                                                   self.database ? self.database->GetDatum(courseID) : nullptr);
                                               if (record) thresholds = {record->amount};
                                               return record != nullptr;
                                           });
                       });
    });

    io.Child("rides", [&](auto &ridesNode) { ridesNode.Map(self.rides); });

    io.Child("assets", [&](auto &assets) {
        assets.Custom([&](auto *node) { self.WriteAssets(node); }, [&](auto *node) { self.ReadAssets(node); });
    });

    io.Child("notifyItems", [&](auto &notifyItemsNode) { notifyItemsNode.Map(self.notifyItems); });

    io.Child("home", [&](auto &homeNode) {
        homeNode.Value("current", self.home);
        homeNode.Value("renting", self.renting);
        homeNode.Value("hasHadFreeRent", self.hasHadFreeRent);
        homeNode.Value("rentDay", self.rentDay);
        homeNode.Value("overdueRentAmount", self.overdueRentAmount);
        homeNode.Value("rentPaidThisMonth", self.rentPaidThisMonth);
        homeNode.Child("upgrades", [&](auto &upgradesNode) {
            upgradesNode.Custom([&](auto *node) { WriteProgressMap(node, "upgrade", self.upgrades); },
                            [&](auto *node) {
                                self.upgrades.clear();
                                ReadProgressMap(node, self.upgrades,
                                                [&](const std::string &upgradeID, std::vector<int32_t> &thresholds) {
                                                    auto *record = dynamic_cast<DatumUpgrade *>(
                                                        self.database ? self.database->GetDatum(upgradeID) : nullptr);
                                                    if (record) thresholds = {record->amount};
                                                    return record != nullptr;
                                                });
                            });
        });
        homeNode.Child("livingroom", [&](auto &livingRoom) {
            livingRoom.Child("walls", [&](auto &wallsNode) {
                wallsNode.Custom([&](auto *node) { RGB4::WriteToXML(self.walls, node); },
                             [&](auto *node) { self.walls = RGB4::ReadFromXML(node); });
            });
            livingRoom.Child("ceiling", [&](auto &ceilingNode) {
                ceilingNode.Custom([&](auto *node) { RGB4::WriteToXML(self.ceiling, node); },
                               [&](auto *node) { self.ceiling = RGB4::ReadFromXML(node); });
            });
            livingRoom.Child("decorate", [&](auto &decorateNode) { decorateNode.List(self.decorate); });
        });
    });

    io.Child("navigation", [&](auto &navigation) {
        // Positions are saved for the layout they were taken in; the wide
        // map has the same buildings further right, y is the same in both.
        bool savedWide = Io::kWriting ? g_widescreen : false;
        navigation.Value("widescreen", savedWide);
        navigation.Child("current", [&](auto &current) {
            PositionFields(current, self.currentBuildingID, self.currentX, self.currentY, self.currentWaypoint);
        });
        navigation.Child("destination", [&](auto &destination) {
            PositionFields(destination, self.destinationBuildingID, self.destinationX, self.destinationY,
                           self.destinationWaypoint);
            destination.List(self.route);
        });
        navigation.Custom([](auto *) {}, [&](auto *) {
            if (savedWide == g_widescreen) return;
            const float shift = g_widescreen ? kWideLayoutShift : -kWideLayoutShift;
            self.currentX += shift;
            self.destinationX += shift;
        });
    });

    io.Child("investments", [&](auto &investmentsNode) { investmentsNode.Map(self.investments); });

    io.Child("health", [&](auto &health) {
        health.Value("fluShotDays", self.fluShotDays);
        health.Value("sickness", self.sickness);
    });
    io.Child("maintenance", [&](auto &maintenance) {
        maintenance.Value("hasEaten", self.hasEaten);
        maintenance.Value("isEndDay", self.isEndDay);
        maintenance.Value("hasWoKnobelPrize", self.hasWoKnobelPrize);
    });
    io.Child("score", [&](auto &scoreNode) { scoreNode.Value("current", self.score); });

    io.Child("research", [&](auto &researchNode) {
        researchNode.Custom([&](auto *node) { self.research.WriteXML(node); },
                        [&](auto *node) {
                            self.research = Progress(g_researchThreshold);
                            self.research.InitWithXML(node);
                        });
    });

    io.Child("history", [&](auto &historyNode) {
        historyNode.Custom(
            [&](auto *node) {
                for (const HistoryEntry &entry : self.history)
                    entry.WriteXML(node->AddChild("entry"));
            },
            [&](auto *node) {
                self.history.clear();
                // One working entry carries over from child to child, as the
                // type of an entry that lacks one stays the one read before.
                HistoryEntry working;
                for (XMLData *child = node->FirstChild(); child; child = node->NextChild()) {
                    working.InitWithXML(child);
                    self.history.push_back(working);
                }
            });
    });
}

void Character::SaveProfileXML(XMLData *element) {
    if (!element) return;
    SavedFieldWriter writer(element);
    ProfileFields(writer, *this);
}

void Character::InitWithProfileXML(XMLData *element) {
    if (!element) return;
    SavedFieldReader reader(element);
    ProfileFields(reader, *this);
}

void Character::ApplySavedVehicleSpeed() {
    if (vehicle.id.empty()) return;
    auto *record = dynamic_cast<DatumVehicle *>(database ? database->GetDatum(vehicle.id) : nullptr);
    if (record)
        speed = record->speed;
    else
        DebugPrint(kChannelError, "Character::InitWithProfileXML(): no vehicle record '%s'\n", vehicle.id.c_str());
}

void Character::WriteAssets(XMLData *assets) const {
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
}

void Character::ReadAssets(XMLData *assets) {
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
            DebugPrint(kChannelError, "Character::InitWithProfileXML(): no record for item '%s', key=%i\n",
                       item.id.c_str(), key);
            continue;
        }
        itemsByType[record->type][key] = item;
        itemTypeByKey[key] = record->type;
        itemsByID[item.id].push_back(item);
    }
}
