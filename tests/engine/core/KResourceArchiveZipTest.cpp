#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/KArchivePassword.h"
#include "engine/core/KResource.h"
#include "engine/core/KResourceArchiveZip.h"
#include "tests/engine/core/KResourceFixtures.h"

namespace {

using resfix::ResourceTest;
using resfix::ZipItem;

std::string pattern(size_t length) {
    std::string text(length, '\0');
    for (size_t i = 0; i < length; i++) text[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return text;
}

void putLittle32(std::string &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class ZipTest : public ResourceTest {
protected:
    std::string makeZip(const std::string &name, const std::vector<ZipItem> &items) {
        std::string file = path(name);
        EXPECT_TRUE(resfix::writeZip(file, items));
        return file;
    }
};

TEST_F(ZipTest, EncipheredEntriesOpenWithThePassword) {
    std::string big = pattern(70000);
    std::string pak = makeZip("resources.pak", {
                                                   {"images/a.png", big, kArchivePassword, Z_DEFLATED},
                                                   {"text/stored.txt", "stored text", kArchivePassword, 0},
                                                   {"plain.txt", "plain text", nullptr, Z_DEFLATED},
                                                   {"empty.txt", "", kArchivePassword, Z_DEFLATED},
                                               });
    ASSERT_EQ(KResource::registerArchive(pak.c_str()), K_RES_OK);

    struct Case {
        const char *name;
        std::string data;
    } cases[] = {
        {"images/a.png", big}, {"text/stored.txt", "stored text"}, {"plain.txt", "plain text"}, {"empty.txt", ""}};
    for (const Case &c : cases) {
        EXPECT_TRUE(load(c.name) == c.data) << c.name;
        EXPECT_TRUE(readAll(c.name) == c.data) << c.name;
    }

    KResource file;
    ASSERT_EQ(file.openResource("images/a.png"), K_RES_OK);
    ASSERT_EQ(file.seek(0, 60000), K_RES_OK);
    char buffer[16];
    ASSERT_EQ(file.read(buffer, sizeof buffer), K_RES_OK);
    EXPECT_EQ(std::string(buffer, sizeof buffer), big.substr(60000, 16));
    ASSERT_EQ(file.seek(1, -100), K_RES_OK);
    int32_t where = 0;
    ASSERT_EQ(file.tell(&where), K_RES_OK);
    EXPECT_EQ(where, 59916);

    std::string text = log();
    EXPECT_NE(text.find("Resource: added archive '" + pak + "' with 4 entries"), std::string::npos) << text;
    EXPECT_EQ(text.find(kArchivePassword), std::string::npos);
}

TEST_F(ZipTest, FailedEntriesGoOnToTheNextArchiveThenTheDisk) {
    std::string first = makeZip("first.pak", {
                                                 {"wrong.txt", pattern(3000), "not the password", Z_DEFLATED},
                                                 {"damaged.txt", pattern(3000), kArchivePassword, Z_DEFLATED},
                                                 {"stored.txt", pattern(300), kArchivePassword, 0},
                                                 {"plain.txt", pattern(300), nullptr, 0},
                                             });
    // Damage the data of three entries past their cipher headers.
    std::string bytes = testsupport::readFile(first);
    for (const char *name : {"damaged.txt", "stored.txt", "plain.txt"}) {
        size_t at = resfix::localHeaderOf(bytes, name);
        ASSERT_NE(at, std::string::npos);
        size_t data = at + 30 + std::strlen(name) + (static_cast<uint8_t>(bytes[at + 28]) | bytes[at + 29] << 8);
        bytes[data + 40] ^= 0x55;
        bytes[data + 41] ^= 0x0F;
    }
    ASSERT_TRUE(testsupport::writeFile(first, bytes));
    std::string second = makeZip("second.pak", {{"wrong.txt", "from second", nullptr, Z_DEFLATED}});
    ASSERT_TRUE(write("damaged.txt", "from disk"));
    ASSERT_TRUE(write("stored.txt", "stored from disk"));
    ASSERT_TRUE(write("plain.txt", "plain from disk"));
    ASSERT_EQ(KResource::registerArchive(first.c_str()), K_RES_OK);
    ASSERT_EQ(KResource::registerArchive(second.c_str()), K_RES_OK);

    EXPECT_EQ(load(path("wrong.txt")), "from second");
    EXPECT_EQ(readAll(path("wrong.txt")), "from second");
    EXPECT_EQ(load(path("damaged.txt")), "from disk");
    EXPECT_EQ(readAll(path("damaged.txt")), "from disk");
    EXPECT_EQ(load(path("stored.txt")), "stored from disk");
    EXPECT_EQ(load(path("plain.txt")), "plain from disk");
}

TEST_F(ZipTest, ImplausibleSizesAreFailedLookups) {
    std::string pak = makeZip("resources.pak", {
                                                   {"huge.txt", pattern(100), nullptr, Z_DEFLATED},
                                                   {"ratio.txt", pattern(100), kArchivePassword, Z_DEFLATED},
                                                   {"stored.txt", pattern(100), nullptr, 0},
                                               });
    std::string bytes = testsupport::readFile(pak);
    // New uncompressed sizes in the central directory, which minizip trusts.
    struct Patch {
        const char *name;
        uint32_t size;
    } patches[] = {{"huge.txt", 0x7FFFFFF0u}, {"ratio.txt", 5000000u}, {"stored.txt", 101u}};
    std::string signature("PK\x01\x02", 4);
    for (const Patch &patch : patches) {
        size_t at = bytes.find(signature);
        while (at != std::string::npos && bytes.compare(at + 46, std::strlen(patch.name), patch.name) != 0)
            at = bytes.find(signature, at + 1);
        ASSERT_NE(at, std::string::npos) << patch.name;
        putLittle32(bytes, at + 24, patch.size);
    }
    ASSERT_TRUE(testsupport::writeFile(pak, bytes));
    ASSERT_TRUE(write("stored.txt", "disk"));
    ASSERT_EQ(KResource::registerArchive(pak.c_str()), K_RES_OK);

    EXPECT_EQ(load("huge.txt"), "<none>");
    EXPECT_EQ(readAll("huge.txt"), "<none>");
    EXPECT_EQ(load("ratio.txt"), "<none>");
    EXPECT_EQ(load(path("stored.txt")), "disk");
}

TEST_F(ZipTest, NamesIgnoreCaseAtTheSameLength) {
    std::string pak = makeZip("resources.pak", {
                                                   {"Images/", "", nullptr, 0},
                                                   {"Images/A.png", "picture", nullptr, Z_DEFLATED},
                                                   {"Images/sub/b.png", "deeper", nullptr, Z_DEFLATED},
                                               });
    ASSERT_EQ(KResource::registerArchive(pak.c_str()), K_RES_OK);
    EXPECT_EQ(load("images/a.png"), "picture");
    EXPECT_EQ(load("IMAGES/A.PNG"), "picture");
    EXPECT_EQ(load("images/a.pn"), "<none>");
    EXPECT_EQ(load("images/a.png2"), "<none>");
    // A folder entry is no file.
    KResource resource;
    EXPECT_EQ(resource.openResource("images/"), K_RES_CANNOT_OPEN);

    KResourceArchiveZip zip;
    ASSERT_EQ(zip.open(pak.c_str(), 0, kArchivePassword), K_RES_OK);
    KResourceFileInfo info;
    ASSERT_TRUE(zip.getFileInfo("images/", &info));
    EXPECT_EQ(info.isDirectory, 1);
    ASSERT_TRUE(zip.getFileInfo("images/a.PNG", &info));
    EXPECT_EQ(info.isDirectory, 0);
    EXPECT_EQ(info.inArchive, 1);
    EXPECT_EQ(info.size, 7u);
    tm when{};
    when.tm_year = 120;
    when.tm_mon = 5;
    when.tm_mday = 15;
    when.tm_hour = 12;
    when.tm_min = 30;
    when.tm_isdst = -1;
    EXPECT_EQ(info.modificationTime, static_cast<int64_t>(mktime(&when)));

    std::vector<std::string> seen;
    auto collect = [](const char *name, bool, void *user) {
        static_cast<std::vector<std::string> *>(user)->push_back(name);
        return true;
    };
    EXPECT_TRUE(zip.enumerate("images", collect, &seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"A.png"}));
}

TEST_F(ZipTest, ReadsAroundTheEntry) {
    std::string pak = makeZip("resources.pak", {{"d.txt", "0123456789", nullptr, Z_DEFLATED}});
    ASSERT_EQ(KResource::registerArchive(pak.c_str()), K_RES_OK);
    KResource file;
    ASSERT_EQ(file.openResource("d.txt"), K_RES_OK);
    char buffer[8];
    int32_t where = 0;

    ASSERT_EQ(file.seek(2, -2), K_RES_OK);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(file.readSome(buffer, 5), 2u);
    EXPECT_EQ(std::string(buffer, 5), std::string("89\0\0\0", 5));
    EXPECT_EQ(file.readSome(buffer, 4), 0u);
    EXPECT_EQ(file.read(buffer, 1), K_RES_READ_ERROR);
    ASSERT_EQ(file.tell(&where), K_RES_OK);
    EXPECT_EQ(where, 18);

    // Before the data: zeros, and the position moves by the whole request.
    ASSERT_EQ(file.seek(0, -3), K_RES_OK);
    EXPECT_EQ(file.readSome(buffer, 5), 2u);
    EXPECT_EQ(std::string(buffer, 5), std::string("\0\0\0" "01", 5));
    ASSERT_EQ(file.seek(0, -10), K_RES_OK);
    EXPECT_EQ(file.readSome(buffer, 4), 0u);
    ASSERT_EQ(file.tell(&where), K_RES_OK);
    EXPECT_EQ(where, -6);
    EXPECT_EQ(file.readSome(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 8), std::string("\0\0\0\0\0\0" "01", 8));
}

TEST_F(ZipTest, FileFunctionsReportFailures) {
    ASSERT_TRUE(write("data.bin", "0123456789"));
    zlib_filefunc_def functions;
    KResourceArchiveZip::fillFileFunctions(&functions);
    void *opaque = functions.opaque;
    EXPECT_EQ(functions.zopen_file(opaque, path("data.bin").c_str(), ZLIB_FILEFUNC_MODE_CREATE | ZLIB_FILEFUNC_MODE_WRITE),
              nullptr);
    EXPECT_EQ(functions.zopen_file(opaque, path("missing.bin").c_str(), ZLIB_FILEFUNC_MODE_READ), nullptr);
    void *stream =
        functions.zopen_file(opaque, path("data.bin").c_str(), ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(stream, nullptr);

    EXPECT_EQ(functions.zseek_file(opaque, stream, 4, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(functions.ztell_file(opaque, stream), 4);
    char buffer[4];
    EXPECT_EQ(functions.zread_file(opaque, stream, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "4567");
    EXPECT_EQ(functions.zread_file(opaque, stream, buffer, 4), 0u);
    EXPECT_EQ(functions.zseek_file(opaque, stream, 0x80000000ul, ZLIB_FILEFUNC_SEEK_SET), -1);
    EXPECT_EQ(functions.zseek_file(opaque, stream, 0, 7), -1);
    EXPECT_EQ(functions.zwrite_file(opaque, stream, buffer, 4), 0u);
    EXPECT_EQ(functions.zclose_file(opaque, stream), 0);
}

} // namespace
