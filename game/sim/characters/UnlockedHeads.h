// UnlockedHeads: the NPC heads the player has unlocked for the avatar
// creator, one list for every profile of this computer account. The list
// lives for the whole process and in "npcheads.xml" in the state folder (an
// XML document without checksum: the root "UnlockedHeads" with one "VECTOR"
// child per head id), rewritten at each new unlock. It is not part of any
// saved game. Main thread only.
#pragma once

#include <string>
#include <vector>

class UnlockedHeads {
public:
    // Reads the list from statePath + "/npcheads.xml": the text of every child
    // of the root, whatever its name. A missing file gives an empty list; one
    // that does not load (unreadable, cut short, ...) is moved aside as
    // damaged (StateFile::Load), its backup used when good.
    static void Load(const std::string &statePath);
    // Exact, case-sensitive comparison with each entry.
    static bool IsUnlocked(const std::string &headID);
    // A new head is appended, "NOTIFY_HEAD_UNLOCKED" posted and the file
    // rewritten at once; a known head changes nothing.
    static void Unlock(const std::string &headID);
    // Rewrites the file from the list; a write that fails is told as a
    // failed save is (NotifySaveFailed), and the head stays unlocked for the
    // run. Before Load has named the file there is nowhere to write, and
    // nothing is written.
    static void Save();

    static const std::vector<std::string> &GetHeads() { return heads; }
    static const std::string &GetPath() { return path; }
    // Forgets the list and the path, so a test starts clean.
    static void Reset();

private:
    static std::vector<std::string> heads;
    static std::string path;
};
