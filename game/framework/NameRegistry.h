// NameRegistry: the names the game's code looks up in its data (strings,
// records, files, templates, tutorial tips, palettes, init keys, views,
// tooltips) and the events it listens to, one a line in
// game/framework/CodeNames.txt, which the build compiles into the game.
//
// The lookups that can fail report here: a failed lookup of a listed
// optional name is expected and only noted; any other (a required name the
// data lacks, or a name nobody listed) is kept in the failed-lookup list,
// which a whole-game run expects to stay empty. The content lint checks the
// same table against the data and against the code's literal lookups.
//
// Line format:  KIND[?] NAME [FIRST LAST]
//   "?" marks an optional name; with FIRST and LAST, "%i" in NAME stands
//   for each number of the range; a NAME ending in "*" stands for every
//   name the code builds from that start; a NAME holding one "{SET}" is a
//   family (below). "#" starts a comment line.
#pragma once

#include <string>
#include <vector>

namespace NameRegistry {

struct Entry {
    std::string kind;
    std::string name; // ranges expanded; a pattern keeps its "*"
    bool optional = false;
    int line = 0;
};

// A family: the name with "{SET}" replaced by each member of SET, for the
// names the code builds by joining a text and a record id ("LOCKED_" and
// a building id). Sets: "building", every building record's id;
// "mapbuilding", the ids of the buildings that stand on the map (those that
// are their own waypoint). Ids are upper case, as the record table keeps
// them. The game counts any text in the place of "{SET}" as listed; the
// lint checks every member against the data.
struct Family {
    std::string prefix;
    std::string set;
    std::string suffix;
};
// Splits a family name; false when NAME holds no "{...}".
bool SplitFamily(const std::string &name, Family &family);

// The entries of a registry text, in order; lines without a kind and a
// name are skipped, and a range names at most 1000 numbers.
std::vector<Entry> Parse(const std::string &text);

// The registry compiled into the game.
const char *EmbeddedText();
const std::vector<Entry> &Entries();

// Whether the code lists KIND NAME, by name, by a "*" pattern or as a
// family member, and
// whether that listing is optional.
bool IsListed(const std::string &kind, const std::string &name);
bool IsOptional(const std::string &kind, const std::string &name);

// Called by a lookup that found nothing for NAME.
void NoteFailedLookup(const std::string &kind, const std::string &name);
// "KIND NAME" of each failed lookup that was not an optional name, once
// each, in the order they happened.
const std::vector<std::string> &FailedLookups();
void ClearFailedLookups();

} // namespace NameRegistry
