#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "engine/core/KResource.h"
#include "engine/core/KResourceArchive.h"
#include "tests/engine/core/KResourceFixtures.h"

namespace {

using resfix::ResourceTest;
using resfix::tarEnd;
using resfix::tarFile;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

TEST_F(ResourceTest, LooseFilesMatchNamesIgnoringCase) {
    ASSERT_EQ(mkdir(path("Images").c_str(), 0700), 0);
    ASSERT_TRUE(write("Images/Photo.png", "photo"));
    ASSERT_TRUE(write("Same.txt", "upper"));
    ASSERT_TRUE(write("same.txt", "lower"));

    EXPECT_EQ(load(path("Images/Photo.png")), "photo");
    EXPECT_EQ(load(path("images/PHOTO.PNG")), "photo");
    EXPECT_EQ(readAll(dir.path() + "\\IMAGES\\photo.png"), "photo");
    // The exact name first; among case variants the same one every time.
    EXPECT_EQ(load(path("same.txt")), "lower");
    EXPECT_EQ(load(path("SAME.TXT")), "upper");
    EXPECT_EQ(load(path("images/missing.png")), "<none>");
    // A folder is not a file.
    KResource resource;
    EXPECT_EQ(resource.openResource(path("images").c_str()), K_RES_CANNOT_OPEN);
    EXPECT_EQ(load(path("images")), "<none>");

    KResourceArchiveDirect disk;
    KResourceFileInfo info;
    ASSERT_TRUE(disk.getFileInfo(path("IMAGES").c_str(), &info));
    EXPECT_EQ(info.isDirectory, 1);
    ASSERT_TRUE(disk.getFileInfo(path("images/photo.png").c_str(), &info));
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.inArchive, 0);
    EXPECT_EQ(disk.open(path("Same.txt").c_str(), 0, nullptr), K_RES_NOT_OPEN);
}

TEST_F(ResourceTest, NamesOutsideTheProgramFolderMatchOnlyExactly) {
    testsupport::TempDir state;
    ASSERT_TRUE(testsupport::writeFile(state.file("v43_ann.xml"), "ann"));
    EXPECT_EQ(load(state.file("v43_ann.xml")), "ann");
    EXPECT_EQ(load(state.file("v43_Ann.xml")), "<none>");
    // The program folder's own case-insensitive matching still applies.
    ASSERT_TRUE(write("data.txt", "data"));
    EXPECT_EQ(load(path("DATA.txt")), "data");
}

TEST_F(ResourceTest, ArchiveNamesDropTheProgramFolder) {
    ASSERT_TRUE(write("resources.pak", tarFile("images/a.png", "from archive") + tarEnd()));
    ASSERT_EQ(KResource::registerArchive(path("resources.pak").c_str()), K_RES_OK);

    const std::string served[] = {
        dir.path() + "\\images\\a.png", dir.path() + "/images/a.png", upper(dir.path()) + "/images/a.png",
        dir.path() + ":images/a.png",   "images/a.png",                 "images\\a.png",
        "IMAGES/A.PNG",
    };
    for (const std::string &name : served) {
        EXPECT_EQ(load(name), "from archive") << name;
        EXPECT_EQ(readAll(name), "from archive") << name;
    }
    // A name that only begins like the program folder is not under it.
    EXPECT_EQ(load(dir.path() + "x/images/a.png"), "<none>");
    EXPECT_EQ(load(dir.path() + "/images/a.png/"), "<none>");
}

TEST_F(ResourceTest, ArchivesInMountingOrderThenTheDisk) {
    ASSERT_TRUE(write("first.pak", tarFile("both.txt", "first") + tarEnd()));
    ASSERT_TRUE(write("second.pak", tarFile("both.txt", "second") + tarFile("only.txt", "second only") + tarEnd()));
    ASSERT_TRUE(write("both.txt", "disk"));
    ASSERT_TRUE(write("disk.txt", "disk only"));
    ASSERT_EQ(KResource::registerArchive(path("first.pak").c_str()), K_RES_OK);
    ASSERT_EQ(KResource::registerArchive(path("second.pak").c_str()), K_RES_OK);

    EXPECT_EQ(load(path("both.txt")), "first");
    EXPECT_EQ(load(path("only.txt")), "second only");
    EXPECT_EQ(readAll(path("disk.txt")), "disk only");
    EXPECT_EQ(load(path("nowhere.txt")), "<none>");

    // The reset between tests: afterwards only the disk serves names.
    KResource::removeAllArchives();
    EXPECT_EQ(load(path("both.txt")), "disk");
    EXPECT_EQ(load(path("only.txt")), "<none>");
}

TEST_F(ResourceTest, AnArchiveOpensThroughTheArchivesMountedBefore) {
    ASSERT_TRUE(resfix::writeZip(path("inner.zip"), {{"deep.txt", "inside the inner zip", nullptr, Z_DEFLATED}}));
    std::string zipBytes = testsupport::readFile(path("inner.zip"));
    std::remove(path("inner.zip").c_str());
    // The filler keeps the zip's end record out of the stretch at the end of
    // the tar where minizip looks for one, so the tar is not taken for a zip.
    ASSERT_TRUE(write("outer.tar", tarFile("inner.zip", zipBytes) + tarFile("filler", std::string(70000, 'f')) +
                                       tarEnd()));
    ASSERT_EQ(KResource::registerArchive(path("outer.tar").c_str()), K_RES_OK);
    ASSERT_EQ(KResource::registerArchive(path("inner.zip").c_str()), K_RES_OK);
    EXPECT_EQ(load("deep.txt"), "inside the inner zip");
}

TEST_F(ResourceTest, ModesMissingArchivesAndShortReads) {
    ASSERT_TRUE(write("a.txt", "abc"));
    KResource resource;
    char buffer[8];
    EXPECT_EQ(resource.seek(0, 0), K_RES_NOT_OPEN);
    EXPECT_EQ(resource.read(buffer, 1), K_RES_NOT_OPEN);
    EXPECT_EQ(resource.readSome(buffer, 1), 0u);
    int32_t where = 0;
    EXPECT_EQ(resource.tell(&where), K_RES_NOT_OPEN);

    ASSERT_EQ(resource.openResource(path("a.txt").c_str()), K_RES_OK);
    EXPECT_EQ(resource.readSome(buffer, 8), 3u);
    EXPECT_EQ(resource.readSome(buffer, 8), 0u);
    EXPECT_EQ(resource.read(buffer, 1), K_RES_READ_ERROR);
    // Another mode closes what was open.
    EXPECT_EQ(resource.openResource(path("a.txt").c_str(), 1001), K_RES_BAD_MODE);
    EXPECT_EQ(resource.tell(&where), K_RES_NOT_OPEN);

    std::string missing = path("missing.pak");
    EXPECT_EQ(KResource::registerArchive(missing.c_str()), K_RES_CANNOT_MOUNT);
    EXPECT_NE(log().find("Resource: missing archive '" + missing + "'"), std::string::npos) << log();
}

} // namespace
