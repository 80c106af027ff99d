#include "game/framework/HighScoreTable.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "game/framework/Profile.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/StateFile.h"
#include "game/framework/XMLData.h"

namespace {

std::string filePath;
std::unique_ptr<XMLData> document;
std::vector<HighScoreEntry> entries;

std::unique_ptr<XMLData> CreateEmptyDocument() {
    auto root = std::make_unique<XMLData>();
    root->SetName("highscores");
    root->AddChild("profiles");
    return root;
}

// The leading integer of the "score" child's "current"; 0 when either is
// missing or holds no number.
int32_t ScoreOf(XMLData *player) {
    XMLData *score = player ? player->GetChild("score") : nullptr;
    if (!score || !score->HasProperty("current")) return 0;
    return static_cast<int32_t>(std::strtol(score->GetProperty("current").c_str(), nullptr, 10));
}

// The "profiles" children, in order; collected first because walking a
// node moves its child cursor. One walk along the children, so a long
// table loads in time proportional to its length.
std::vector<XMLData *> ProfilesOf(XMLData *root) {
    std::vector<XMLData *> list;
    XMLData *profiles = root ? root->GetChild("profiles") : nullptr;
    if (!profiles) return list;
    list.reserve(static_cast<size_t>(profiles->GetChildCount()));
    for (XMLData *child = profiles->FirstChild(); child; child = profiles->NextChild())
        list.push_back(child);
    return list;
}

} // namespace

void HighScoreTable::Init(const std::string &stateFolder) {
    filePath = stateFolder + "/highscores.xml";
    document.reset();
    entries.clear();
}

void HighScoreTable::Load() {
    // The old table goes first, so a long one is not held twice.
    document.reset();
    entries.clear();
    // Before the first finished game there is no table yet, which is no
    // fault to report. A table that does not load is moved aside (its
    // backup used when good) before an empty one takes its place.
    document.reset(StateFile::Load(filePath, false, "highscores"));
    if (!document) {
        document = CreateEmptyDocument();
        if (XMLData::NeverWritten(filePath)) document->Save(filePath.c_str(), false);
    }
    for (XMLData *child : ProfilesOf(document.get()))
        entries.push_back({child->GetProperty("name"), ScoreOf(child)});
}

std::vector<HighScoreEntry> HighScoreTable::GetEntries() {
    return entries;
}

XMLData *HighScoreTable::GetDocument() {
    return document.get();
}

int32_t HighScoreTable::AddScore(Profile *profile) {
    if (!document) Load();
    XMLData saved;
    XMLData *player = nullptr;
    if (profile && profile->GetData("player", &saved, true, "GAME")) player = saved.GetChild("player");
    // Without a player there is nothing to place; the file stays as it is.
    if (!player) return -1;
    int32_t newScore = ScoreOf(player);

    std::unique_ptr<XMLData> updated = CreateEmptyDocument();
    XMLData *target = updated->GetChild("profiles");
    int32_t place = -1;
    int n = 0;
    bool inserted = false;
    std::vector<XMLData *> old = ProfilesOf(document.get());
    for (size_t i = 0; i < old.size() && n < kMaxEntries;) {
        if (!inserted && ScoreOf(old[i]) < newScore) {
            target->AppendCopy(player);
            place = ++n;
            inserted = true;
            continue;
        }
        target->AppendCopy(old[i]);
        ++n;
        ++i;
    }
    if (!inserted && n < kMaxEntries) {
        target->AppendCopy(player);
        place = ++n;
    }
    if (!updated->Save(filePath.c_str(), false)) NotifySaveFailed(errno, filePath);
    document.reset();
    return place;
}

void HighScoreTable::Reset() {
    entries.clear();
    if (!CreateEmptyDocument()->Save(filePath.c_str(), false)) NotifySaveFailed(errno, filePath);
    document.reset();
}

void HighScoreTable::Shutdown() {
    filePath.clear();
    document.reset();
    entries.clear();
}
