#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/KResource.h"
#include "engine/core/KResourceArchiveTar.h"
#include "tests/engine/core/KResourceFixtures.h"

namespace {

using resfix::ResourceTest;
using resfix::tarEnd;
using resfix::tarFile;
using resfix::tarHeader;

class TarTest : public ResourceTest {
protected:
    // Mounts `contents` as "resources.pak" in the program folder.
    void mount(const std::string &contents) {
        ASSERT_TRUE(write("resources.pak", contents));
        ASSERT_EQ(KResource::registerArchive(path("resources.pak").c_str()), K_RES_OK);
    }
    std::string addedLine(int count) const {
        return "Resource: added archive '" + path("resources.pak") + "' with " + std::to_string(count) +
               (count == 1 ? " entry" : " entries");
    }
    std::string warningLine() const {
        return "Resource: archive '" + path("resources.pak") + "' seems to be invalid, WARNING";
    }
};

TEST_F(TarTest, ReadsEveryKindOfNameAndSkipsOtherHeaders) {
    std::string longName = "deep/" + std::string(140, 'n') + "/long.txt";
    std::string pax = "30 path=ignored/by/this/reader\n";
    std::string tar = tarFile("plain.txt", "plain data") + tarHeader("dir/", 0, '5') +
                      tarHeader("PaxHeaders/x", pax.size(), 'x') + resfix::padded(pax) +
                      resfix::tarLongFile(longName, "long data") +
                      tarFile("a.png", "prefixed data", "images/sub") + tarHeader("link", 0, '2') +
                      tarFile("next.txt", std::string(1500, 'q'));
    mount(tar + tarEnd());

    EXPECT_EQ(load("plain.txt"), "plain data");
    EXPECT_EQ(load(longName), "long data");
    EXPECT_EQ(load("images/sub/a.png"), "prefixed data");
    EXPECT_EQ(readAll("next.txt"), std::string(1500, 'q'));
    // The header's own short name of the long entry is not a name of its own.
    EXPECT_EQ(load(longName.substr(0, 99)), "<none>");
    EXPECT_EQ(load("link"), "<none>");
    EXPECT_NE(log().find(addedLine(5)), std::string::npos) << log();

    // A folder is known but cannot be opened as a file.
    KResource resource;
    EXPECT_EQ(resource.openResource("dir/"), K_RES_CANNOT_OPEN);
    EXPECT_EQ(load("dir/"), "<none>");
    KResourceArchiveTar archive;
    ASSERT_EQ(archive.open(path("resources.pak").c_str(), 0, nullptr), K_RES_OK);
    KResourceFileInfo info;
    ASSERT_TRUE(archive.getFileInfo("DIR/", &info));
    EXPECT_EQ(info.isDirectory, 1);
    EXPECT_EQ(info.inArchive, 1);
    ASSERT_TRUE(archive.getFileInfo("Plain.TXT", &info));
    EXPECT_EQ(info.isDirectory, 0);
    EXPECT_EQ(info.size, 10u);
    EXPECT_EQ(info.modificationTime, 1600000000);
}

TEST_F(TarTest, TwoZeroHeadersEndTheArchiveButOneDoesNot) {
    std::string oneZero(512, '\0');
    mount(tarFile("first.txt", "1") + oneZero + tarFile("second.txt", "2") + tarEnd() +
          tarFile("garbage.txt", "3") + "trailing bytes");
    EXPECT_EQ(load("first.txt"), "1");
    EXPECT_EQ(load("second.txt"), "2");
    EXPECT_EQ(load("garbage.txt"), "<none>");
    EXPECT_NE(log().find(addedLine(2)), std::string::npos) << log();
}

TEST_F(TarTest, NegativeSizeWarnsAndKeepsTheEntriesBefore) {
    mount(tarFile("good.txt", "good") + tarHeader("bad.txt", 0, '0', "", "-1") + tarFile("after.txt", "after") +
          tarEnd());
    EXPECT_EQ(load("good.txt"), "good");
    EXPECT_EQ(load("bad.txt"), "<none>");
    EXPECT_EQ(load("after.txt"), "<none>");
    std::string text = log();
    EXPECT_NE(text.find(warningLine()), std::string::npos) << text;
    EXPECT_NE(text.find(addedLine(1)), std::string::npos) << text;
}

TEST_F(TarTest, EntryRunningPastTheEndOfTheFileIsRefused) {
    // "cut.txt" claims 5000 bytes; the file ends 100 bytes into its data.
    mount(tarFile("good.txt", "good") + tarHeader("cut.txt", 5000, '0') + std::string(100, 'c'));
    EXPECT_EQ(load("good.txt"), "good");
    EXPECT_EQ(load("cut.txt"), "<none>");
    EXPECT_EQ(readAll("cut.txt"), "<none>");
    std::string text = log();
    EXPECT_NE(text.find(warningLine()), std::string::npos) << text;
    EXPECT_NE(text.find(addedLine(1)), std::string::npos) << text;
}

TEST_F(TarTest, AnyReadableFileMountsAsAnEmptyTar) {
    // Random bytes from the 15-bit generator, with no header typed as a file
    // or a folder, and no readable file at all.
    std::string noise(4096, '\0');
    uint32_t x = 12345;
    for (char &c : noise) {
        x = x * 214013 + 2531011;
        c = static_cast<char>((x >> 16) & 0xFF);
    }
    for (size_t at = 156; at < noise.size(); at += 512)
        if (noise[at] == '0' || noise[at] == '\0' || noise[at] == '5') noise[at] = 'Z';
    for (const std::string &contents : {noise, std::string()}) {
        KResource::removeAllArchives();
        mount(contents);
    }
    EXPECT_EQ(log().find(addedLine(1)), std::string::npos) << log();
    size_t first = log().find(addedLine(0));
    ASSERT_NE(first, std::string::npos) << log();
    EXPECT_NE(log().find(addedLine(0), first + 1), std::string::npos) << log();
}

TEST_F(TarTest, TwoOpenFilesReadIndependently) {
    mount(tarFile("a.txt", "AAAAAAAAAA") + tarFile("b.txt", "0123456789") + tarEnd());
    KResource a;
    KResource b;
    ASSERT_EQ(a.openResource("a.txt"), K_RES_OK);
    ASSERT_EQ(b.openResource("b.txt"), K_RES_OK);
    char text[4] = {};
    ASSERT_EQ(a.read(text, 3), K_RES_OK);
    EXPECT_EQ(std::string(text, 3), "AAA");
    ASSERT_EQ(b.seek(0, 5), K_RES_OK);
    ASSERT_EQ(b.read(text, 3), K_RES_OK);
    EXPECT_EQ(std::string(text, 3), "567");
    ASSERT_EQ(a.read(text, 3), K_RES_OK);
    EXPECT_EQ(std::string(text, 3), "AAA");
    int32_t where = 0;
    ASSERT_EQ(a.tell(&where), K_RES_OK);
    EXPECT_EQ(where, 6);
    ASSERT_EQ(b.tell(&where), K_RES_OK);
    EXPECT_EQ(where, 8);
}

TEST_F(TarTest, ReadsAroundTheEntry) {
    mount(tarFile("d.txt", "0123456789") + tarFile("next.txt", "NEXT") + tarEnd());
    KResource file;
    ASSERT_EQ(file.openResource("d.txt"), K_RES_OK);
    char buffer[8];

    // Before the data: zeros, and only the bytes of the entry count.
    ASSERT_EQ(file.seek(0, -3), K_RES_OK);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(file.readSome(buffer, 5), 2u);
    EXPECT_EQ(std::string(buffer, 5), std::string("\0\0\0" "01", 5));
    int32_t where = 0;
    ASSERT_EQ(file.tell(&where), K_RES_OK);
    EXPECT_EQ(where, 2);

    // At the end: nothing of the next entry leaks in.
    ASSERT_EQ(file.seek(2, -2), K_RES_OK);
    EXPECT_EQ(file.readSome(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.readSome(buffer, 4), 0u);
    EXPECT_EQ(file.read(buffer, 1), K_RES_READ_ERROR);

    // A position that would leave the int32 range is refused.
    ASSERT_EQ(file.seek(0, INT32_MAX), K_RES_OK);
    EXPECT_EQ(file.seek(1, 1), K_RES_READ_ERROR);
    EXPECT_EQ(file.seek(2, INT32_MAX), K_RES_READ_ERROR);
    ASSERT_EQ(file.tell(&where), K_RES_OK);
    EXPECT_EQ(where, INT32_MAX);
}

} // namespace
