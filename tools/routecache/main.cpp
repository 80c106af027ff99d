// routecache: writes the route cache into the staged router files.
//
//   routecache FOLDER
//
// Loads the staged record table and each layout's router file
// ("router.dat", "router_nonWide.dat") with the game's readers, asks the
// game's Router for the cache of every pair of building records (the shops
// inside the mall included) and puts it into the file as its "router"
// element's last child, in place of any cache the file held. Fails, naming
// the pair, when a building cannot be reached from another. A file whose
// bytes are unchanged is not written again.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Router.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

// The building's waypoint as the search uses it.
std::string waypointOf(const std::string &id) {
    Datum *datum = g_database->GetDatum(id);
    if (!datum || datum->type != DATUM_TYPE_BUILDING) return TessalyExtensions::ToLower(id);
    return TessalyExtensions::ToLower(static_cast<DatumBuilding *>(datum)->GetWaypointName());
}

// Every pair that needs a walk must have one: an unreachable pair's cost is
// the search's infinity.
bool allReachable(XMLData *cache, const std::string &file) {
    bool ok = true;
    for (XMLData *group = cache->FirstChild(); group; group = cache->NextChild()) {
        const std::string start = group->GetProperty("start");
        for (XMLData *entry = group->FirstChild(); entry; entry = group->NextChild()) {
            const std::string end = entry->GetProperty("end");
            if (TessalyExtensions::ParseInt(entry->GetProperty("distance")) < Router::kInfinity) continue;
            if (waypointOf(start) == waypointOf(end)) continue;
            std::fprintf(stderr, "%s: error: no route between '%s' and '%s'\n", file.c_str(), start.c_str(),
                         end.c_str());
            ok = false;
        }
    }
    return ok;
}

// The file's text without its "cache" elements, and the offset of its
// "</router>", or npos when it has none.
size_t withoutCache(std::string &text) {
    for (size_t at = text.find("<cache"); at != std::string::npos; at = text.find("<cache", at)) {
        const char next = at + 6 < text.size() ? text[at + 6] : '\0';
        if (next != '>' && next != '/' && next != ' ' && next != '\t' && next != '\r' && next != '\n') {
            at += 6;
            continue;
        }
        size_t end = text.find('>', at);
        if (end == std::string::npos) return std::string::npos;
        if (text[end - 1] != '/') {
            end = text.find("</cache>", at);
            if (end == std::string::npos) return std::string::npos;
            end += 7;
        }
        ++end;
        if (end < text.size() && text[end] == '\n') ++end;
        text.erase(at, end - at);
    }
    return text.rfind("</router>");
}

bool cacheFile(const fs::path &path, const std::vector<std::string> &buildings) {
    const std::string name = path.filename().string();
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "%s: error: cannot be read\n", path.string().c_str());
        return false;
    }
    XMLData document;
    XMLData *element = nullptr;
    if (!document.Load(path.string().c_str(), false) || !(element = document.GetChild("router"))) {
        std::fprintf(stderr, "%s: error: the game's reader finds no router element\n", path.string().c_str());
        return false;
    }
    Router router(element);
    XMLData cache;
    router.MakeCache(buildings, &cache);
    if (!allReachable(&cache, name)) return false;

    std::string staged = text;
    const size_t close = withoutCache(staged);
    if (close == std::string::npos) {
        std::fprintf(stderr, "%s: error: no closing </router> (or an unclosed cache)\n", path.string().c_str());
        return false;
    }
    staged.insert(close, cache.Write(0));
    if (staged == text) return true;
    if (!writeFile(path, staged)) {
        std::fprintf(stderr, "%s: error: cannot be written\n", path.string().c_str());
        return false;
    }
    std::printf("routecache: %s: %zu buildings\n", name.c_str(), buildings.size());
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: routecache FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    KMiscTools::setDataPath(folder.string().c_str());
    Database database;
    g_database = &database;
    std::vector<std::string> buildings;
    for (Datum *record : database.recordsByType[DATUM_TYPE_BUILDING]) buildings.push_back(record->id);

    bool ok = true;
    int files = 0;
    for (const char *name : {"router.dat", "router_nonWide.dat"}) {
        if (!fs::exists(folder / name)) continue;
        ++files;
        ok = cacheFile(folder / name, buildings) && ok;
    }
    g_database = nullptr;
    if (files == 0) {
        std::fprintf(stderr, "%s: error: no router file to cache\n", folder.string().c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
