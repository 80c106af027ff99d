#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "tests/game/framework/SaveTestFixture.h"

namespace {

using SavedItem = savetest::Item;

class ISaveableTest : public savetest::SaveFixture {
protected:
    // The element names of the saved game, in file order.
    std::vector<std::string> savedOrder() {
        std::vector<std::string> names;
        auto game = loadChecked(path("DEFAULT_PLAYER__GAME.xml"));
        if (!game) return names;
        EXPECT_EQ(game->GetName(), "GAME");
        for (XMLData *child = game->FirstChild(); child; child = game->NextChild())
            names.push_back(child->GetName());
        return names;
    }
    void saveAll() { ISaveable::SaveAll(ProfileManager::GetCurrentProfile(), &g_saveRequest); }
};

TEST_F(ISaveableTest, ObjectsAreSavedInRegistrationOrder) {
    start();
    SavedItem a("a");
    auto b = std::make_unique<SavedItem>("b");
    SavedItem c("c");
    EXPECT_EQ(ISaveable::GetRegistered(), (std::vector<ISaveable *>{&a, b.get(), &c}));
    saveAll();
    EXPECT_EQ(savedOrder(), (std::vector<std::string>{"a", "b", "c"}));

    b.reset();
    SavedItem d("d");
    saveAll();
    EXPECT_EQ(savedOrder(), (std::vector<std::string>{"a", "c", "d"}));

    // A copy is an object of its own: it registers at the end and leaves
    // the entry of the object it was copied from alone when it goes.
    {
        SavedItem copy(a);
        EXPECT_EQ(ISaveable::GetRegistered().back(), &copy);
        EXPECT_EQ(ISaveable::GetRegistered().size(), 4u);
    }
    EXPECT_EQ(ISaveable::GetRegistered(), (std::vector<ISaveable *>{&a, &c, &d}));
}

TEST_F(ISaveableTest, EmptyRegistryStillHandsARootToTheProfile) {
    start();
    saveAll();
    auto game = loadChecked(path("DEFAULT_PLAYER__GAME.xml"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetName(), "GAME");
    EXPECT_EQ(game->GetChildCount(), 0);
    // The part is listed in the player's document.
    XMLData *entry =
        ProfileManager::GetCurrentProfile()->GetDocument()->GetChild("SUBFILES")->GetChild("GAME");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetProperty("ERASE_ON_SAVE"), "TRUE");
}

TEST_F(ISaveableTest, SaveAllWithoutProfileOrRequestDoesNothing) {
    start();
    SavedItem a("a");
    ISaveable::SaveAll(nullptr, &g_saveRequest);
    ISaveable::SaveAll(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(a.saves, 0);
    EXPECT_TRUE(snapshot(state).empty());
}

TEST_F(ISaveableTest, TheGameRequest) {
    SaveRequest request(true, false, "PART", false);
    EXPECT_TRUE(request.GetReplace());
    EXPECT_FALSE(request.GetOwnFile());
    EXPECT_EQ(request.GetName(), "PART");
    EXPECT_FALSE(request.GetEraseOnSave());
    request.SetReplace(false);
    request.SetOwnFile(true);
    request.SetName("OTHER");
    request.SetEraseOnSave(true);
    EXPECT_FALSE(request.GetReplace());
    EXPECT_TRUE(request.GetOwnFile());
    EXPECT_EQ(request.GetName(), "OTHER");
    EXPECT_TRUE(request.GetEraseOnSave());

    // At program start, then as the run slot sets it.
    EXPECT_FALSE(g_saveRequest.GetReplace());
    EXPECT_FALSE(g_saveRequest.GetOwnFile());
    EXPECT_EQ(g_saveRequest.GetName(), "");
    EXPECT_TRUE(g_saveRequest.GetEraseOnSave());
    InitGameSaveRequest();
    EXPECT_FALSE(g_saveRequest.GetReplace());
    EXPECT_TRUE(g_saveRequest.GetOwnFile());
    EXPECT_EQ(g_saveRequest.GetName(), "GAME");
    EXPECT_TRUE(g_saveRequest.GetEraseOnSave());
}

TEST_F(ISaveableTest, SavePointWritesOnlyWhileSavesAreEnabled) {
    start();
    SavedItem a("a");
    SubscribeDisableSaves();
    EXPECT_TRUE(g_savesEnabled);
    EXPECT_TRUE(SaveGameIfEnabled());
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->GetSaveRequest(), &g_saveRequest);
    auto first = snapshot(dir.path());
    EXPECT_TRUE(SaveGameIfEnabled());
    auto second = snapshot(dir.path());
    ASSERT_NE(first, second); // each save writes a new count

    EventHandler::TriggerEvents(new EEvent("EVENT_DISABLE_SAVES"));
    EXPECT_FALSE(g_savesEnabled);
    ProfileManager::AddProfile("Ann");
    EXPECT_FALSE(SaveGameIfEnabled());
    EXPECT_EQ(snapshot(dir.path()), second);
    EXPECT_EQ(a.saves, 2);
}

// A save point's outcome is in the log: a save, and a failed save with why
// and where.
TEST_F(ISaveableTest, EachSaveAndFailedSaveIsLogged) {
    start();
    SavedItem a("a");
    ASSERT_TRUE(SaveGameIfEnabled());
    EXPECT_TRUE(logged("Save: the game of 'DEFAULT_PLAYER' is saved"));
    KAtomicFile::setWriteFunction([](int, const void *, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    EXPECT_FALSE(SaveGameIfEnabled());
    KAtomicFile::setWriteFunction(nullptr);
    EXPECT_TRUE(logged("Save: the game of 'DEFAULT_PLAYER' could not be saved in " + state +
                       " (No space left on device); the last saved game stays"));
}

} // namespace
