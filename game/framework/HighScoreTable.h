// HighScoreTable: the five best finished games of every player on this
// computer, kept in "highscores.xml" in the state folder, best first. Each
// entry is a full copy of the player's saved "player" element; the table
// reads only its "name" and its "score" child's "current". Process-wide;
// main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Profile;
class XMLData;

struct HighScoreEntry {
    std::string name;
    int32_t score = 0;
};

class HighScoreTable {
public:
    static constexpr int kMaxEntries = 5;

    // Sets the file to the state folder's "highscores.xml"; the table is
    // not loaded.
    static void Init(const std::string &stateFolder);
    // Re-reads the file, in time proportional to its length. A missing one
    // is replaced at once by an empty table; one that does not load is
    // moved aside first (StateFile::Load), its backup used when good.
    static void Load();
    static std::vector<HighScoreEntry> GetEntries();
    // The document the entries were read from (root "highscores"); null
    // until the next Load after a write.
    static XMLData *GetDocument();
    // Places the profile's finished game: 1 to 5, or -1 when it does not
    // enter the table (or the saved game has no player). Writes the file;
    // the next operation reads it again. A write that fails is told as a
    // failed save is (NotifySaveFailed), and the file stays as it was.
    static int32_t AddScore(Profile *profile);
    // Empties the table and writes an empty file (a failed write told so).
    static void Reset();
    // Forgets the file, the document and the entries (for tests).
    static void Shutdown();
};
