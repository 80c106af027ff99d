// The record table's sprite preloading with the screens' image cache: each
// file of an asset is loaded once and keeps one reference.
#include <gtest/gtest.h>

#include <cstring>

#include "game/framework/Database.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "tests/game/framework/DatabaseFixture.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/TestSupport.h"

namespace {

using DatabaseSpritesTest = DatabaseFixture;

TEST_F(DatabaseSpritesTest, SpritePreloadingTakesOneReferencePerFile) {
    guitest::CacheWindow window;
    ASSERT_TRUE(window.opened);
    for (const char *file : {"images/a.png", "images/b.png", "images/c.png"})
        ASSERT_TRUE(guitest::WritePng(dir.file(file), 2, 2, KImage::packPixel(9, 8, 7, 255)));
    Database &db = load("");
    XMLData data;
    ASSERT_TRUE(data.LoadFromMemory(kAssets, std::strlen(kAssets), false, "assets.dat"));
    db.LoadAssets(data.GetChild("assets"));

    Database::CacheSprites("BLDG_BANK");
    Database::CacheSprites("WALL_PAINT");
    Database::CacheSprites("MISSING");
    for (const char *file : {"images/a.png", "images/b.png", "images/c.png"}) {
        Draw::ImageData *image = Draw::FindData(file);
        ASSERT_NE(image, nullptr) << file;
        EXPECT_NE(image->graphic, nullptr) << file;
        EXPECT_EQ(image->refCount, 1) << file;
    }
    // Names that would leave the data are refused, never looked up.
    Database::CacheSprites("ESCAPING");
    for (const char *file : {"/etc/passwd", "images/../../secret.png", "C:\\x.png"})
        EXPECT_EQ(Draw::FindData(file), nullptr) << file;
    EXPECT_EQ(Draw::FindData(""), nullptr);
    Draw::ReleaseAll();
}

} // namespace
