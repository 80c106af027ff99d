// Router: a graph of named waypoints joined by weighted paths, along which
// people walk.
//   - read from a "router" element: the depth-scaling bounds of a scene's
//     walkers, the waypoints with their positions, the paths, and a cache of
//     precomputed building-to-building route lengths and stop counts
//   - the shortest walk between two waypoints (FindRoute), returned
//     destination first and start last, so walkers consume it from the back
//   - the cache itself, written from those searches (MakeCache) by the
//     build's route-cache program
//   - the number of walkers standing at each waypoint, and a random free one
// The city map has one router, g_router; each scene whose description holds a
// "router" element owns another. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class XMLData;

// One path: joins its two waypoints in both directions at the given cost.
struct RouterPath {
    std::string start;
    std::string end;
    int32_t cost = 0;
};

// A waypoint's position, read from whole numbers.
struct RouterPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class Router {
public:
    // The distance of a waypoint the search has not reached.
    static constexpr int32_t kInfinity = 2147483646;

    // Defaults and empty tables; with an element, reads it with init.
    explicit Router(XMLData *element = nullptr);
    ~Router();
    Router(const Router &) = delete;
    Router &operator=(const Router &) = delete;

    // Reads the bounds, then the "waypoint", "path" and "cache" children in
    // document order (a path only finds the waypoints before it).
    void init(XMLData *element);
    // Adds a path whose cost is the straight-line length times the weight;
    // a path naming an unknown waypoint is skipped.
    void addPath(const std::string &start, const std::string &end, float weight);
    // Reads the precomputed route lengths and stop counts.
    void loadCache(XMLData *cache);

    // The shortest walk: the destination first, then each predecessor back
    // to the start, which is last. Only the destination when it cannot be
    // reached. With namesAreBuildingIds, a name that is the id of a building
    // record is first replaced by that building's waypoint, lower-cased.
    std::vector<std::string> FindRoute(const std::string &from, const std::string &to, bool namesAreBuildingIds);
    // One step of the search: the unvisited waypoint of least distance (the
    // greatest name among equals), added to visited.
    std::string _getNextVertex(std::set<std::string> &visited, std::map<std::string, int32_t> &distances);

    // Fills `cache` with the "cache" element that loadCache reads: for each
    // place (building ids, or waypoint names), in order, a "route" group
    // with an entry for the place itself and every later one, holding the
    // route's search cost ("distance"), its number of waypoints
    // ("waypoints", the start included) and the waypoints, destination
    // first. A place to itself, or to a place at the same waypoint, is no
    // walk: 0 waypoints, so the player's travel energy to where they stand
    // is 0. Names are lower-cased; a pair that cannot be reached gets the
    // distance kInfinity.
    void MakeCache(const std::vector<std::string> &places, XMLData *cache);

    // Cached values for a pair of places (any case); 0 for a pair the cache
    // does not hold.
    int32_t getRouteDistance(const std::string &from, const std::string &to);
    int32_t getRouteStops(const std::string &from, const std::string &to);

    // Walker counts by exact waypoint name; no lower bound.
    void setWaypointOccupied(const std::string &name, bool occupied);
    int32_t getWaypointOccupancy(const std::string &name);
    // A waypoint nobody stands at, drawn on the game's generator; "" when
    // there is none.
    std::string getRandomFreeWaypoint();
    // How far across the waypoint stands from the nearest waypoint someone
    // stands at or walks to, the waypoint itself and `own` (the asker's)
    // aside; the largest float when nobody else holds one.
    float clearanceAcross(const std::string &name, const std::string &own);
    // A free waypoint, drawn on the game's generator, with at least `gap`
    // of clearance across, so that people at rest do not stand over one
    // another; "" when there is none.
    std::string getRandomFreeWaypointApart(float gap, const std::string &own);
    // The largest clearance across of any free waypoint; 0 when none is
    // free.
    float bestFreeClearance(const std::string &own);

    // Positions by name. Walkers read it with operator[], so a name that is
    // not in it reads as (0, 0) and is added.
    std::map<std::string, RouterPoint> waypoints;
    // The names in document order; a name given twice is listed twice.
    std::vector<std::string> waypointNames;
    std::vector<RouterPath> paths;
    std::map<std::string, int32_t> occupancy;
    std::map<std::string, std::map<std::string, int32_t>> cachedDistances;
    std::map<std::string, std::map<std::string, int32_t>> cachedStops;
    // Kept as read; nothing returns them.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> cachedWaypoints;

    // Depth scaling of a scene's walkers, which copy these when made.
    float minScale = 0.5f;
    float maxScale = 1.0f;
    int32_t minY = 0;
    int32_t maxY = 900;

private:
    // FindRoute's search; also gives the cost of the walk found.
    std::vector<std::string> search(const std::string &from, const std::string &to, bool namesAreBuildingIds,
                                    int32_t &cost);
};

// The city map's router; null until the data files are loaded.
extern Router *g_router;
// Deletes g_router and sets it to null, so a test starts clean.
void ResetRouter();
