// Fuzzing entry points of the game's readers.
//  [SECTION] Record table: "database.txt" read by the Database.
//  [SECTION] XML documents: loaded from memory with and without a checksum,
//            written out and copied; what is written loads back the same.
//  [SECTION] State files: the profile list, a player file, a saved game
//            with its settings, the high-score table and the unlocked heads
//            read at start-up; nothing unreadable is lost.
//  [SECTION] Tutorial tables: the tips and circles tables, then a saved
//            tutorial progress.
//  [SECTION] Saved-game restore: a saved game's root made into the city
//            world, played two days, saved and restored again.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ISaveable.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/framework/StateFile.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/HighScoreTable.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzzentry {

// [SECTION] Record table

bool database(const uint8_t *data, size_t size) {
    ScratchDataPath scope;
    writeScratchFile("database.txt", data, size);
    Datum::ResetGlobals();
    TessalyExtensions::SeedRandom(1);
    bool ok = true;
    {
        Database table;
        Database *saved = g_database;
        g_database = &table;
        for (auto &[id, record] : table.recordsById) {
            // Every record is found again under its own id.
            if (!record || record->id != id) ok = false;
            if (id != "BLDG_NONE" && table.GetDatum(id) != record) ok = false;
            table.GetCategoryOfDatum(id);
            record->GetName();
        }
        for (auto &[type, list] : table.recordsByType)
            table.GetCategoryOfType(type);
        // The germ factors of the table decide the draw.
        DatumBuilding::CheckGerms();
        g_database = saved;
    }
    Datum::ResetGlobals();
    return ok;
}

// [SECTION] XML documents

namespace {

// The document written out, and a copy of it, which must write the same.
bool writeAndCopy(XMLData &document) {
    std::string text = document.Write(0);
    XMLData holder;
    holder.AddCopyOf(&document);
    return holder.FirstChild()->Write(0) == text;
}

// What is written loads back into a tree that writes the same text again.
bool writesStably(XMLData &document) {
    std::string first = document.Write(0);
    XMLData again;
    if (!again.LoadFromMemory(first.data(), first.size(), false, "fuzz")) return false;
    return again.Write(0) == first;
}

// The input's bytes without control characters, as a value and as a property
// text, come back unchanged through write and load.
bool textSurvives(const uint8_t *data, size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i)
        if (data[i] >= 0x20 && data[i] != 0x7F) text += static_cast<char>(data[i]);
    XMLData root;
    root.SetName("root");
    XMLData *node = root.AddChild("node");
    node->SetValueString(text);
    node->SetProperty("text", text.c_str());
    std::string written = root.Write(0);
    XMLData back;
    if (!back.LoadFromMemory(written.data(), written.size(), false, "fuzz")) return false;
    XMLData *child = back.GetChild("node");
    return back.GetChildCount() == 1 && child && child->GetValue() == text &&
           child->GetProperty("text") == text;
}

} // namespace

bool xmlData(const uint8_t *data, size_t size) {
    bool ok = textSurvives(data, size);
    XMLData document;
    if (!document.LoadFromMemory(data, size, false, "fuzz")) return ok;
    return writeAndCopy(document) && writesStably(document) && ok;
}

bool xmlDataChecksum(const uint8_t *data, size_t size) {
    bool ok = true;
    {
        XMLData asGiven;
        if (asGiven.LoadFromMemory(data, size, true, "fuzz")) ok = writeAndCopy(asGiven);
    }
    // The same bytes behind their correct checksum load exactly as they do
    // without one.
    uint32_t sum = XMLData::Checksum(data, size);
    std::vector<uint8_t> sealed(4 + size);
    for (int i = 0; i < 4; ++i)
        sealed[static_cast<size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
    if (size) std::copy(data, data + size, sealed.begin() + 4);
    XMLData checked, plain;
    bool checkedLoaded = checked.LoadFromMemory(sealed.data(), sealed.size(), true, "fuzz");
    bool plainLoaded = plain.LoadFromMemory(data, size, false, "fuzz");
    if (checkedLoaded != plainLoaded) ok = false;
    if (checkedLoaded && plainLoaded && checked.Write(0) != plain.Write(0)) ok = false;
    XMLData::ResetCorruptionFlag();
    return ok;
}

// [SECTION] State files

namespace {

std::string sealedWithChecksum(const uint8_t *data, size_t size) {
    uint32_t sum = XMLData::Checksum(data, size);
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((sum >> (8 * i)) & 0xFF);
    return bytes + std::string(reinterpret_cast<const char *>(data), size);
}

bool folderHolds(const std::string &folder, const std::string &bytes) {
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || entry.file_size(error) != bytes.size()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes) return true;
    }
    return false;
}

// The settings the start-up reads from the saved game: volumes from 0 to 1.
bool settingsInRange(Profile *profile) {
    XMLData saved;
    if (!profile || !profile->GetData("settings", &saved, true, "GAME")) return true;
    Settings settings(saved.GetChild("settings"));
    for (float volume : {settings.musicVolume, settings.soundVolume})
        if (!(volume >= 0.0f && volume <= 1.0f)) return false;
    return true;
}

} // namespace

bool stateFiles(const uint8_t *data, size_t size) {
    static const char *const kFiles[] = {"v43_ProfileManager.xml", "v43_Ann.xml", "v43_Ann__GAME.xml",
                                         "highscores.xml", "npcheads.xml"};
    const std::string folder = scratchFolder() + "/state";
    bool ok = true;
    for (const char *file : kFiles) {
        for (bool sealed : {false, true}) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
            std::filesystem::create_directory(folder, error);
            const std::string bytes = sealed ? sealedWithChecksum(data, size)
                                             : std::string(reinterpret_cast<const char *>(data), size);
            std::ofstream(folder + "/" + file, std::ios::binary) << bytes;

            // The start-up's reads, in its order.
            ProfileManager::Init(folder + "/v43_");
            HighScoreTable::Init(folder);
            UnlockedHeads::Load(folder);
            Profile *profile = ProfileManager::GetCurrentProfile();
            if (!profile || !ProfileManager::IsValidProfileName(profile->GetName())) ok = false;
            for (const std::string &name : ProfileManager::GetProfileNames())
                if (!ProfileManager::IsValidProfileName(name)) ok = false;
            if (!settingsInRange(profile)) ok = false;
            if (profile) delete profile->LoadSubFile("GAME");
            // The scoreboard's read; a table is never longer than the file.
            HighScoreTable::Load();
            if (HighScoreTable::GetEntries().size() > size) ok = false;
            UnlockedHeads::IsUnlocked("FHEAD_NPC1");
            if (!folderHolds(folder, bytes)) ok = false;

            HighScoreTable::Shutdown();
            UnlockedHeads::Reset();
            ProfileManager::Reset();
            StateFile::Reset();
            XMLData::ResetCorruptionFlag();
        }
    }
    return ok;
}

// [SECTION] Tutorial tables

bool tutorialTables(const uint8_t *data, size_t size) {
    ScratchDataPath scope;
    // The input as the tips table beside a good circles table, then as the
    // circles table beside a good tips table.
    static const char kTips[] = "#\tid\twx\twy\tx\ty\tw\th\ttext\n"
                                "\tWELCOME\t10\t20\t30\t40\t200\t100\tTIP_WELCOME\t1\t0\t1\t2\n";
    static const char kCircles[] = "\tCIRCLE_BANK\tcircle.png\t5\t6\t7\t8\t1.5\t0\t90\n";
    bool ok = true;
    for (bool asTips : {true, false}) {
        writeScratchFile("tutorial.txt", asTips ? data : reinterpret_cast<const uint8_t *>(kTips),
                         asTips ? size : sizeof kTips - 1);
        writeScratchFile("tutorialCircles.txt", asTips ? reinterpret_cast<const uint8_t *>(kCircles) : data,
                         asTips ? sizeof kCircles - 1 : size);
        Tutorial tutorial;
        // Every entry kept has what it is shown with.
        for (const auto &[id, tip] : tutorial.tips)
            if (id.empty() || tip.id != id || tip.text.empty()) ok = false;
        for (const auto &[id, circle] : tutorial.circles)
            if (id.empty() || circle.id != id || circle.image.empty()) ok = false;
        // The progress as saved, then read back: the same tips are shown.
        XMLData progress;
        progress.LoadFromMemory(data, size, false, "fuzz");
        tutorial.loadProgress(&progress);
        XMLData saved;
        tutorial.save(&saved);
        Tutorial again;
        again.tips = tutorial.tips;
        again.loadProgress(&saved);
        for (const auto &[id, tip] : tutorial.tips)
            if (again.tips[id].shown != tip.shown) ok = false;
    }
    ProfileManager::Reset();
    return ok;
}

// [SECTION] Saved-game restore

namespace {

// The record table and data document the worlds are built on: the least
// the loading step needs.
void prepareWorld() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    ScratchDataPath scope;
    static const char kTable[] = "job\tJOB_NONE\t1\tJOB_NONE name\t\t0\t0\t0\t0\t0\t0\t0\t\n";
    writeScratchFile("database.txt", reinterpret_cast<const uint8_t *>(kTable), sizeof kTable - 1);
    g_database = new Database();
    g_gameData = new XMLData();
    g_gameData->SetName("data");
    FontSystem::Init(nullptr);
    ResetRouter();
    g_router = new Router(nullptr);
}

void tearDownWorld() {
    DestroyCityWorld();
    Character::ResetRegistry();
    ISaveable::ResetRegistry();
    ResetSaveRequests();
    EventHandler::reset();
    XMLData::ResetCorruptionFlag();
    g_currentDay = 0;
}

// Every registered part of the world saved under one root, as a save does.
std::string savedWorld() {
    XMLData root;
    root.SetName("GAME");
    for (ISaveable *saveable : ISaveable::GetRegistered())
        saveable->save(&root);
    return root.Write(0);
}

} // namespace

bool savedGame(const uint8_t *data, size_t size) {
    prepareWorld();
    TessalyExtensions::SeedRandom(1);
    XMLData root;
    if (!root.LoadFromMemory(data, size, false, "fuzz")) return true;
    bool ok = true;
    CreateCityWorld(&root);
    const int32_t day = g_currentDay;
    if (day < 0) ok = false;
    for (int i = 0; i < 2; ++i)
        AdvanceDay();
    if (g_currentDay < day) ok = false;
    // What the restored world saves restores again.
    const std::string first = savedWorld();
    tearDownWorld();
    XMLData again;
    if (!again.LoadFromMemory(first.data(), first.size(), false, "fuzz")) ok = false;
    TessalyExtensions::SeedRandom(1);
    CreateCityWorld(&again);
    tearDownWorld();
    return ok;
}

std::string newGameText() {
    prepareWorld();
    TessalyExtensions::SeedRandom(1);
    CreateCityWorld(nullptr);
    std::string text = savedWorld();
    tearDownWorld();
    return text;
}

} // namespace fuzzentry
