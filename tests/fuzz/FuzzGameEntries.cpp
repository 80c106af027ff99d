// Fuzzing entry points of the game's readers.
//  [SECTION] Record table: "database.txt" read by the Database.
//  [SECTION] XML documents: loaded from memory with and without a checksum,
//            written out and copied; what is written loads back the same.
//  [SECTION] State files: the profile list, a player file and a saved game
//            read at start-up; nothing unreadable is lost.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/StateFile.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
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

} // namespace

bool stateFiles(const uint8_t *data, size_t size) {
    static const char *const kFiles[] = {"v43_ProfileManager.xml", "v43_Ann.xml", "v43_Ann__GAME.xml"};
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

            ProfileManager::Init(folder + "/v43_");
            Profile *profile = ProfileManager::GetCurrentProfile();
            if (!profile || !ProfileManager::IsValidProfileName(profile->GetName())) ok = false;
            for (const std::string &name : ProfileManager::GetProfileNames())
                if (!ProfileManager::IsValidProfileName(name)) ok = false;
            if (profile) delete profile->LoadSubFile("GAME");
            if (!folderHolds(folder, bytes)) ok = false;

            ProfileManager::Reset();
            StateFile::Reset();
            XMLData::ResetCorruptionFlag();
        }
    }
    return ok;
}

} // namespace fuzzentry
