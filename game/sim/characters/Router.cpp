// Router: reading the graph, the shortest-route search, the route cache and
// the walker counts.
//
//  [SECTION] Reading    the "router" element, paths and the cache
//  [SECTION] Search     FindRoute and its next-waypoint scan; the cache's
//                       making
//  [SECTION] Lookups    cached distances and stops, occupancy, free waypoints
#include "game/sim/characters/Router.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

Router *g_router = nullptr;

void ResetRouter() {
    delete g_router;
    g_router = nullptr;
}


namespace {

// Search distances start one above infinity, so a waypoint at infinity can
// still be taken.
constexpr int32_t kUnreached = 2147483647;

// Routes longer than this are taken to be a broken predecessor chain.
constexpr size_t kMaxRouteLength = 1000;

// A property's text without adding the key to the data document.
std::string Property(XMLData *node, const char *key) {
    return node->HasProperty(key) ? node->GetProperty(key) : std::string();
}

} // namespace

Router::Router(XMLData *element) {
    if (element) init(element);
}

Router::~Router() = default;

// [SECTION] Reading

void Router::init(XMLData *element) {
    DebugPrint(kChannelDebug, "Initializing Map Router...");
    if (!element) return;
    if (element->HasProperty("minY")) minY = TessalyExtensions::ParseInt(element->GetProperty("minY"));
    if (element->HasProperty("maxY")) maxY = TessalyExtensions::ParseInt(element->GetProperty("maxY"));
    if (element->HasProperty("minScale"))
        minScale = TessalyExtensions::ParseFloat(element->GetProperty("minScale"));
    if (element->HasProperty("maxScale"))
        maxScale = TessalyExtensions::ParseFloat(element->GetProperty("maxScale"));

    for (XMLData *child = element->FirstChild(); child; child = element->NextChild()) {
        const std::string kind = child->GetName();
        if (kind == "waypoint") {
            std::string name = Property(child, "name");
            RouterPoint &point = waypoints[name];
            point.x = static_cast<float>(TessalyExtensions::ParseInt(Property(child, "offsetX")));
            point.y = static_cast<float>(TessalyExtensions::ParseInt(Property(child, "offsetY")));
            waypointNames.push_back(name);
        } else if (kind == "path") {
            addPath(Property(child, "start"), Property(child, "end"),
                    static_cast<float>(TessalyExtensions::ParseInt(Property(child, "weight"))));
        } else if (kind == "cache") {
            loadCache(child);
        }
    }
}

void Router::addPath(const std::string &start, const std::string &end, float weight) {
    auto from = waypoints.find(start);
    if (from == waypoints.end()) {
        DebugPrint(kChannelError, "Path start point '%s' couldn't be found", start.c_str());
        return;
    }
    auto to = waypoints.find(end);
    if (to == waypoints.end()) {
        DebugPrint(kChannelError, "Path end point '%s' couldn't be found", end.c_str());
        return;
    }
    const float dx = from->second.x - to->second.x;
    const float dy = from->second.y - to->second.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float product = length * weight;

    // A negative cost would let the search lower a waypoint it has already
    // settled and chain predecessors into a loop, so it counts as free.
    // A cost past the 32-bit range makes the path as good as absent.
    int32_t cost = 0;
    if (product < 0.0f) {
        DebugPrint(kChannelWarning, "Path '%s' - '%s' has a negative weight; its cost is taken as 0", start.c_str(),
                   end.c_str());
    } else if (product >= 2147483648.0f) {
        cost = kInfinity;
    } else if (product > 0.0f) {
        cost = static_cast<int32_t>(product);
    }
    paths.push_back(RouterPath{start, end, cost});
}

void Router::loadCache(XMLData *cache) {
    if (!cache) return;
    // From the first "route" on, every child is a route group.
    for (XMLData *group = cache->GetChild("route"); group; group = cache->NextChild()) {
        const std::string start = TessalyExtensions::ToLower(Property(group, "start"));
        for (XMLData *entry = group->FirstChild(); entry; entry = group->NextChild()) {
            const std::string end = TessalyExtensions::ToLower(Property(entry, "end"));
            const int32_t distance = TessalyExtensions::ParseInt(Property(entry, "distance"));
            const int32_t stops = TessalyExtensions::ParseInt(Property(entry, "waypoints"));
            cachedDistances[start][end] = distance;
            cachedDistances[end][start] = distance;
            cachedStops[start][end] = stops;
            cachedStops[end][start] = stops;
            cachedWaypoints[start][end] = XMLData::GetStringVector(entry);
        }
    }
}

// [SECTION] Search

namespace {
// The waypoint a building record names (its id when it names none); "" when
// the id names no building record, and the name is then used as it is.
std::string buildingWaypoint(const std::string &id) {
    if (!g_database) return "";
    Datum *datum = g_database->FindDatum(id);
    if (!datum || datum->type != DATUM_TYPE_BUILDING) return "";
    return static_cast<DatumBuilding *>(datum)->GetWaypointName();
}
} // namespace

std::vector<std::string> Router::FindRoute(const std::string &from, const std::string &to,
                                           bool namesAreBuildingIds) {
    int32_t cost = 0;
    return search(from, to, namesAreBuildingIds, cost);
}

std::vector<std::string> Router::search(const std::string &from, const std::string &to, bool namesAreBuildingIds,
                                        int32_t &cost) {
    std::string start = from;
    std::string end = to;
    if (namesAreBuildingIds) {
        std::string waypoint = buildingWaypoint(start);
        if (!waypoint.empty()) start = TessalyExtensions::ToLower(waypoint);
        waypoint = buildingWaypoint(end);
        if (!waypoint.empty()) end = TessalyExtensions::ToLower(waypoint);
    }

    std::map<std::string, int32_t> distances;
    std::map<std::string, std::string> previous;
    for (const auto &[name, point] : waypoints) {
        distances[name] = kInfinity;
        previous[name].clear();
    }
    distances[start] = 0;

    std::set<std::string> visited;
    for (size_t step = 0, count = waypoints.size(); step < count; ++step) {
        const std::string current = _getNextVertex(visited, distances);
        auto found = distances.find(current);
        if (found == distances.end() || found->second == kInfinity) continue;
        const int64_t base = found->second;
        for (const RouterPath &path : paths) {
            const std::string *neighbour;
            if (current == path.start)
                neighbour = &path.end;
            else if (current == path.end)
                neighbour = &path.start;
            else
                continue;
            // Summed in 64 bits: a long walk plus a large cost must not wrap.
            const int64_t candidate = base + path.cost;
            int32_t &known = distances[*neighbour];
            if (candidate < known) {
                known = static_cast<int32_t>(candidate);
                previous[*neighbour] = current;
            }
        }
    }

    auto reached = distances.find(end);
    cost = reached == distances.end() ? kInfinity : reached->second;

    std::vector<std::string> route{end};
    for (;;) {
        auto link = previous.find(route.back());
        if (link == previous.end() || link->second.empty()) break;
        route.push_back(link->second);
        if (route.size() > kMaxRouteLength) {
            std::string chain;
            for (const std::string &name : route) chain += (chain.empty() ? "" : " <-- ") + name;
            DebugPrint(kChannelError,
                       "Router::FindRoute()  Routing problems for path between '%s' and '%s'; problem route: %s",
                       start.c_str(), end.c_str(), chain.c_str());
            break;
        }
    }
    return route;
}

std::string Router::_getNextVertex(std::set<std::string> &visited, std::map<std::string, int32_t> &distances) {
    int32_t best = kUnreached;
    std::string chosen;
    for (const auto &[name, point] : waypoints) {
        auto found = distances.find(name);
        const int32_t distance = found == distances.end() ? kInfinity : found->second;
        if (distance > best || visited.count(name)) continue;
        chosen = name;
        best = distance;
    }
    visited.insert(chosen);
    return chosen;
}

void Router::MakeCache(const std::vector<std::string> &places, XMLData *cache) {
    if (!cache) return;
    cache->SetName("cache");
    for (size_t i = 0; i < places.size(); ++i) {
        XMLData *group = cache->AddChild("route");
        group->SetPropertyString("start", TessalyExtensions::ToLower(places[i]));
        for (size_t j = i; j < places.size(); ++j) {
            int32_t cost = 0;
            const std::vector<std::string> route = search(places[i], places[j], true, cost);
            XMLData *entry = group->AddChild("to");
            entry->SetPropertyString("end", TessalyExtensions::ToLower(places[j]));
            entry->SetPropertyInt("distance", cost);
            // The destination alone at no cost: the player is already there.
            const bool noWalk = route.size() == 1 && cost == 0;
            entry->SetPropertyInt("waypoints", noWalk ? 0 : static_cast<int32_t>(route.size()));
            XMLData::AddStringVector(entry, route);
        }
    }
}

// [SECTION] Lookups

int32_t Router::getRouteDistance(const std::string &from, const std::string &to) {
    return cachedDistances[TessalyExtensions::ToLower(from)][TessalyExtensions::ToLower(to)];
}

int32_t Router::getRouteStops(const std::string &from, const std::string &to) {
    return cachedStops[TessalyExtensions::ToLower(from)][TessalyExtensions::ToLower(to)];
}

void Router::setWaypointOccupied(const std::string &name, bool occupied) {
    int32_t &count = occupancy[name];
    count += occupied ? 1 : -1;
}

int32_t Router::getWaypointOccupancy(const std::string &name) { return occupancy[name]; }

std::string Router::getRandomFreeWaypoint() { return getRandomFreeWaypointApart(0.0f, std::string()); }

float Router::clearanceAcross(const std::string &name, const std::string &own) {
    float nearest = std::numeric_limits<float>::max();
    const auto here = waypoints.find(name);
    if (here == waypoints.end()) return nearest;
    for (const auto &[other, walkers] : occupancy) {
        if (walkers <= 0 || other == own || other == name) continue;
        const auto there = waypoints.find(other);
        if (there != waypoints.end()) nearest = std::min(nearest, std::fabs(there->second.x - here->second.x));
    }
    return nearest;
}

float Router::bestFreeClearance(const std::string &own) {
    float best = 0.0f;
    for (const std::string &name : waypointNames)
        if (getWaypointOccupancy(name) <= 0) best = std::max(best, clearanceAcross(name, own));
    return best;
}

std::string Router::getRandomFreeWaypointApart(float gap, const std::string &own) {
    const auto crowded = [this, gap, &own](const std::string &name) {
        return getWaypointOccupancy(name) > 0 || (gap > 0.0f && clearanceAcross(name, own) < gap);
    };
    std::vector<std::string> candidates = waypointNames;
    while (!candidates.empty()) {
        const size_t index = static_cast<size_t>(TessalyExtensions::Rand()) % candidates.size();
        if (crowded(candidates[index])) {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        return candidates[index];
    }
    return std::string();
}
