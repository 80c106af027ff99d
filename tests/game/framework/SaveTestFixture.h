// The clean start every save and profile test needs: an empty state folder
// inside a temporary folder (so tests can watch what lies outside it), the
// log in the temporary folder, and the registry, the save flag, the game's
// request, the profile manager, the event table and the corruption flag put
// back to their start.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/KAtomicFile.h"
#include "engine/core/KMiscTools.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"
#include "tests/game/support/FreshSimulation.h"
#include "tests/support/TestSupport.h"

namespace savetest {

// Appends one element named after its tag; with a counter, each save writes
// a different "count", so a rewritten file differs from the old one.
class Item : public ISaveable {
public:
    explicit Item(std::string theTag) : tag(std::move(theTag)) {}
    void save(XMLData *root) override { root->AddChild(tag.c_str())->SetPropertyInt("count", ++saves); }
    std::string tag;
    int saves = 0;
};

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        state = dir.file("state");
        mkdir(state.c_str(), 0700);
        prefix = state + "/v43_";
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        KMiscTools::resetLog();
        gametest::ResetSimulation();
        KAtomicFile::setWriteFunction(nullptr);
    }

    // The game as the run slot sets it up.
    void start() {
        ProfileManager::Init(prefix);
        InitGameSaveRequest();
    }

    std::string path(const std::string &name) const { return prefix + name; }
    bool exists(const std::string &name) const { return testsupport::fileExists(path(name)); }
    bool logged(const std::string &line) const {
        return testsupport::readFile(dir.file("log.txt")).find(": " + line + "\n") != std::string::npos;
    }

    // Every file under the folder with its contents (the log left out).
    std::map<std::string, std::string> snapshot(const std::string &folder) const {
        std::map<std::string, std::string> files;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
            std::string file = entry.path().string();
            if (file == dir.file("log.txt")) continue;
            files[file] = entry.is_regular_file() ? testsupport::readFile(file) : "<folder>";
        }
        return files;
    }

    // The file read back with its checksum tested; null when that fails.
    static std::unique_ptr<XMLData> loadChecked(const std::string &file) {
        auto node = std::make_unique<XMLData>();
        if (!node->Load(file.c_str(), true)) return nullptr;
        return node;
    }

    testsupport::TempDir dir;
    std::string state;
    std::string prefix;
};

} // namespace savetest
