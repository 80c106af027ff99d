// SourceScan: the names the game's code looks up by a literal, found in its
// sources, so that the lint can hold them against the names registry.
//   - a literal passed to a lookup call: a record (GetDatum, AddTrophy,
//     HasItem, ApplyDatumByID), a localised string (FontSystem::GetString,
//     GuiNotification::Notify), a tutorial tip (View::TriggerTutorial,
//     isShown), a palette (GetPaletteColor), a key of "init.dat"
//     (getString, StringOr), or an event the code listens to
//     (appendCallback, appendMemberCallback, appendStaticCallback,
//     AddListener);
//   - the second argument of a popup raiser (EEventPopup,
//     EEventPopupCharacter) when its first is a literal: a popup style;
//   - a literal data path under "images/", "sounds/" or "movies/": a file;
//   - a literal "EVENT_..." in the initialiser of a table whose name ends
//     in "ListenedEvents": an event the code listens to through the table
//     (kind "heard");
//   - a literal "EVENT_..." that is the first argument of an event's
//     constructor ("new EEvent(", "EEventBool direct("), of a call that
//     raises (its name holds "Raise" or "Trigger") or of a setter of the
//     event a widget raises later (its name ends in "Event"): an event the
//     code raises (kind "raised"). Any other mention of an event's name, a
//     comparison with it above all, is neither heard nor raised.
// The last two are not lookups: they are not held against the registry.
// A literal that ends in "_" or "/", or a path without an extension, is the
// start of a name built at run time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentlint {

struct CodeLookup {
    std::string file; // relative to the scanned root
    int line = 0;
    std::string kind; // record, string, tip, palette, init, event, popup, file, heard or raised
    std::string name;
    bool prefix = false;
};

// Scans the C++ sources under root/game and root/engine; comments are
// skipped.
std::vector<CodeLookup> scanSources(const std::filesystem::path &root);

} // namespace contentlint
