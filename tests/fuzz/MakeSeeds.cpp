// Writes the seed corpora of the fuzz targets: small valid files of each kind,
// built the way the tests build their fixtures (the archive helpers are the
// tests' own). Run from the fuzz build:
//   make_fuzz_seeds tests/fuzz/corpus
// The output is committed; run it again only when a seed should change.
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/KArchivePassword.h"
#include "engine/core/KImage.h"
#include "engine/core/KTextEncoding.h"
#include "game/framework/XMLData.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/engine/core/KResourceFixtures.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"

namespace {

std::string corpusRoot;
bool failed = false;

void seed(const std::string &target, const std::string &name, const std::string &bytes) {
    std::filesystem::path folder = std::filesystem::path(corpusRoot) / target;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!testsupport::writeFile((folder / name).string(), bytes)) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).string().c_str());
        failed = true;
    }
}

// [SECTION] Strings table

std::string encoded(const std::u32string &text, int encoding) {
    std::string out;
    if (encoding == K_TEXT_UTF8) out = "\xEF\xBB\xBF";
    if (encoding == K_TEXT_UTF16LE) out = "\xFF\xFE";
    if (encoding == K_TEXT_UTF16BE) out = "\xFE\xFF";
    int unitSize = encoding >= K_TEXT_UTF16 ? 2 : 1;
    for (char32_t c : text) {
        unsigned char buffer[8];
        int64_t units = 0;
        encodeTextChar(c, encoding, units, buffer);
        out.append(reinterpret_cast<char *>(buffer), static_cast<size_t>(units * unitSize));
    }
    return out;
}

void stringTableSeeds() {
    const std::u32string table = U"GAME_TITLE\t\"Orvanta \"\"Two\"\"\"\r\n"
                                 U"MULTI \"line one\r\nline two\"\r\n"
                                 U"\r\n"
                                 U"PLAIN\t \tplain \"text\"  \r\n"
                                 U"ACCENT\tcaf\u00e9 \u20ac \U0001F600\r\n"
                                 U"DUP\tfirst\r\n"
                                 U"DUP\tsecond\r\n";
    seed("string_table", "ansi.dat",
         "GAME_TITLE\t\"Orvanta \"\"Two\"\"\"\r\nMULTI \"line one\r\nline two\"\r\n\r\n"
         "PLAIN\t \tplain \"text\"  \r\nACCENT\tcaf\xE9\r\nDUP\tfirst\r\nDUP\tsecond\r\n");
    seed("string_table", "utf8.dat", encoded(table, K_TEXT_UTF8));
    seed("string_table", "utf16le.dat", encoded(table, K_TEXT_UTF16LE));
    seed("string_table", "utf16be.dat", encoded(table, K_TEXT_UTF16BE));
}

// [SECTION] Record table

std::string line(const std::string &keyword, const std::string &id, const std::string &extra) {
    return keyword + "\t" + id + "\t1\t" + id + " name\t\t0\t0\t0\t0\t0\t0\t0\t" + extra + "\n";
}

void databaseSeeds() {
    seed("database", "records.txt",
         "# type\tid\tflag\tname\tdescription\n" + line("building", "bldg_bank", "4\t2.5\tA note\tWP_BANK") +
             line("activity", "act_a", "0\t1.5") + line("univ", "univ_a", "COURSE_X&course_y\t300\t25") +
             line("investment", "inv_a", "Furniture\t100\t-3\t2.5\t-8\t50\t0.75") +
             line("job", "job_a", "BLDG_Diner\tJOB_X&JOB_Y\tbldg_mall|bldg_bank\t1.5\t1,2,3\tA&B,C") +
             line("research", "res_a", "RES_X&RES_Y\t40") + line("upgrade", "upg_a", "3") +
             line("vehicle", "car_a", "2.5\t0.5") + line("train", "trip_a", "4") +
             line("mshirt", "shirt_a", "bldg_mall") + line("anyitem", "any_a", "2\tITEM_A|ITEM_B") +
             line("anytype", "any_t", "1\tcouch|tv"));
    seed("database", "categories.txt",
         "category\tCAT_FURN\t1\tFurniture\t\t0\t0\t0\t0\t0\t0\t0\tCouch,LAMP,bogus\tFurnishings\r\n"
         "category\tCAT_DECOR\t1\tDecor\t\t0\t0\t0\t0\t0\t0\t0\tlamp,rug\tDecor\r\n"
         "couch\tCOUCH_A\t1\tSofa\t\t-100\t0\t0\t0\t0\t0\t1\r\n"
         "lamp\tLAMP_A\t1\tLamp\t\t-100\t0\t0\t0\t0\t0\t1\r\n"
         "item\tbadnum\t1\tB\t\tabc\t12abc\t99999999999\r\n"
         "BUILDING\tBLDG_NONE\t1\tNone\n");
}

// [SECTION] XML documents

const char *const kDocuments[][2] = {
    {"tree.xml", "<root alpha=\"a b\" mid=\"\" zeta=\"1\">\n"
                 "   <empty k=\"v\"/>\n"
                 "   <text>hello world</text>\n"
                 "   <both>\n"
                 "      <inner>v</inner>\n"
                 "      <deep>\n"
                 "         <leaf/>\n"
                 "      </deep>\n"
                 "   </both>\n"
                 "</root>\n"},
    {"save.xml", "<save>\n"
                 "   <a empty=\"\" odd=\"x <y> = /z\nline\ttab\"/>\n"
                 "   <list>\n"
                 "      <VECTOR>one</VECTOR>\n"
                 "      <VECTOR/>\n"
                 "   </list>\n"
                 "   <map>\n"
                 "      <MAP KEY=\"a\">7</MAP>\n"
                 "      <MAP KEY=\"b\">-2</MAP>\n"
                 "   </map>\n"
                 "   <type type=\"0a000000\">1.500000</type>\n"
                 "</save>\n"},
    {"loose.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<r><a k=v flag n=\"1\"/><b>t</b ><c>x</d></r><after/>"},
};

void xmlSeeds() {
    for (const auto &document : kDocuments) {
        std::string body = document[1];
        seed("xmldata", document[0], body);
        uint32_t sum = XMLData::Checksum(body.data(), body.size());
        std::string sealed;
        for (int i = 0; i < 4; ++i)
            sealed += static_cast<char>((sum >> (8 * i)) & 0xFF);
        seed("xmldata_checksum", document[0], sealed + body);
    }
}

// [SECTION] Archives

void archiveSeeds() {
    testsupport::TempDir dir;
    std::string text = "Bank\tThe city bank\nMall\tShops\n";
    std::vector<resfix::ZipItem> items = {
        {"data/", "", nullptr, 0},
        {"data/strings.txt", text, nullptr, Z_DEFLATED},
        {"data/stored.txt", "stored as it is", nullptr, 0},
        {"Readme.TXT", text + text, nullptr, Z_DEFLATED},
    };
    if (!resfix::writeZip(dir.file("plain.zip"), items)) failed = true;
    seed("zip_archive", "plain.zip", testsupport::readFile(dir.file("plain.zip")));
    std::vector<resfix::ZipItem> secret = {
        {"secret/deflated.txt", text, kArchivePassword, Z_DEFLATED},
        {"secret/stored.txt", "stored and enciphered", kArchivePassword, 0},
        {"wrong.txt", "another password", "nope", Z_DEFLATED},
    };
    if (!resfix::writeZip(dir.file("enciphered.zip"), secret)) failed = true;
    seed("zip_archive", "enciphered.zip", testsupport::readFile(dir.file("enciphered.zip")));

    seed("tar_archive", "plain.tar",
         resfix::tarHeader("data/", 0, '5') + resfix::tarFile("data/strings.txt", text) +
             resfix::tarFile("name.txt", "under a ustar prefix", "prefix/folder") +
             resfix::tarLongFile(std::string(120, 'L') + ".txt", "a long name") + resfix::tarFile("empty.txt", "") +
             resfix::tarEnd());
    seed("tar_archive", "link.tar", resfix::tarHeader("link", 0, '2') + resfix::tarFile("after.txt", "x") +
                                        resfix::tarEnd());
}

// [SECTION] Pictures

using imagetest::Bytes;

std::string text(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

void put16(Bytes &out, uint32_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(Bytes &out, uint32_t value) {
    put16(out, value);
    put16(out, value >> 16);
}

// A small picture with a gradient, written by the engine's own encoder.
std::string encodedPicture(int32_t formatId, int width, int height, bool gray, bool alpha) {
    KImage picture;
    imagetest::makeImage(picture, width, height, gray, alpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int level = (x * 255) / width;
            imagetest::setPixel(picture, x, y, {level, gray ? level : (y * 40) & 255, gray ? level : 255 - level,
                                                alpha ? (x + y) * 20 & 255 : 255});
        }
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!picture.encodeImage(formatId, &data, &size)) {
        std::fprintf(stderr, "cannot encode a picture of format %d\n", formatId);
        failed = true;
        return "";
    }
    std::string out(reinterpret_cast<char *>(data), size);
    std::free(data);
    return out;
}

void appendChunk(Bytes &out, const char *type, const Bytes &data) {
    uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(length >> shift));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(crc >> shift));
}

// Apple's CgBI form of a PNG: a "CgBI" chunk first and the image data as one
// raw deflate stream (no zlib header).
Bytes toCgBI(const Bytes &png) {
    Bytes out(png.begin(), png.begin() + 8), before, after, idat;
    appendChunk(out, "CgBI", Bytes{0x50, 0x00, 0x20, 0x06});
    for (size_t pos = 8; pos + 12 <= png.size();) {
        uint32_t length = uint32_t(png[pos]) << 24 | uint32_t(png[pos + 1]) << 16 | uint32_t(png[pos + 2]) << 8 |
                          png[pos + 3];
        std::string type(reinterpret_cast<const char *>(&png[pos + 4]), 4);
        Bytes data(png.begin() + static_cast<long>(pos + 8), png.begin() + static_cast<long>(pos + 8 + length));
        if (type == "IDAT")
            idat.insert(idat.end(), data.begin(), data.end());
        else
            appendChunk(idat.empty() ? before : after, type.c_str(), data);
        pos += 12 + length;
    }
    Bytes plain(1 << 20);
    uLongf plainSize = plain.size();
    uncompress(plain.data(), &plainSize, idat.data(), idat.size());
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes raw(deflateBound(&stream, plainSize));
    stream.next_in = plain.data();
    stream.avail_in = static_cast<uInt>(plainSize);
    stream.next_out = raw.data();
    stream.avail_out = static_cast<uInt>(raw.size());
    deflate(&stream, Z_FINISH);
    raw.resize(stream.total_out);
    deflateEnd(&stream);
    out.insert(out.end(), before.begin(), before.end());
    appendChunk(out, "IDAT", raw);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

void pngSeeds() {
    std::string rgba = encodedPicture(3, 8, 6, false, true);
    seed("image_png", "rgba.png", rgba);
    seed("image_png", "cgbi.png", text(toCgBI(Bytes(rgba.begin(), rgba.end()))));
    imagetest::PngLayout gray;
    gray.width = 5;
    gray.height = 4;
    gray.bitDepth = 16;
    gray.colorType = PNG_COLOR_TYPE_GRAY;
    gray.interlaced = true;
    for (int y = 0; y < gray.height; ++y) {
        Bytes row;
        for (int x = 0; x < gray.width; ++x) put16(row, static_cast<uint32_t>((x * 13000 + y * 7) & 0xFFFF));
        gray.rows.push_back(row);
    }
    seed("image_png", "gray16-interlaced.png", text(imagetest::writePng(gray)));
    imagetest::PngLayout palette;
    palette.width = 6;
    palette.height = 3;
    palette.bitDepth = 4;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    palette.transparency = {0, 128};
    for (int y = 0; y < palette.height; ++y) palette.rows.push_back(Bytes{0x01, 0x23, static_cast<unsigned char>(y)});
    seed("image_png", "palette4.png", text(imagetest::writePng(palette)));
}

void jpegSeeds() {
    seed("image_jpeg", "color.jpg", encodedPicture(1, 16, 12, false, false));
    seed("image_jpeg", "gray.jpg", encodedPicture(1, 9, 7, true, false));
}

// A TGA header: image type, colour map (length, entry size), size, depth and
// descriptor (0x20: rows from the top).
Bytes tgaHeader(int type, int mapLength, int mapEntrySize, int width, int height, int depth, int descriptor) {
    Bytes out = {0, static_cast<unsigned char>(mapLength ? 1 : 0), static_cast<unsigned char>(type)};
    put16(out, 0);
    put16(out, static_cast<uint32_t>(mapLength));
    out.push_back(static_cast<unsigned char>(mapEntrySize));
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    out.push_back(static_cast<unsigned char>(depth));
    out.push_back(static_cast<unsigned char>(descriptor));
    return out;
}

void tgaSeeds() {
    seed("image_tga", "rgb.tga", encodedPicture(2, 7, 5, false, false));
    seed("image_tga", "rgba.tga", encodedPicture(2, 6, 4, false, true));
    // Run-length colour-mapped: a run of four, then four raw indices.
    Bytes mapped = tgaHeader(9, 2, 24, 4, 2, 8, 0x20);
    for (unsigned char b : {0x00, 0x00, 0xFF, 0xFF, 0x80, 0x00, 0x83, 0x00, 0x03, 0x01, 0x00, 0x01, 0x00})
        mapped.push_back(b);
    seed("image_tga", "rle-mapped.tga", text(mapped));
    // Run-length true colour, 16 bits, rows from the bottom.
    Bytes rle = tgaHeader(10, 0, 0, 3, 2, 16, 0);
    for (unsigned char b : {0x82, 0x1F, 0x7C, 0x02, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}) rle.push_back(b);
    seed("image_tga", "rle-16.tga", text(rle));
}

// LZW data that sends a clear code before every index, so the code width
// stays at its smallest: the GIF stays valid with no encoder.
Bytes gifCodes(const std::vector<int> &indices, int minimumSize) {
    int clear = 1 << minimumSize, width = minimumSize + 1;
    std::vector<int> codes;
    for (int index : indices) {
        codes.push_back(clear);
        codes.push_back(index);
    }
    codes.push_back(clear + 1);
    Bytes packed;
    uint32_t accumulator = 0;
    int bits = 0;
    for (int code : codes) {
        accumulator |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(static_cast<unsigned char>(accumulator));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    if (bits) packed.push_back(static_cast<unsigned char>(accumulator));
    Bytes out = {static_cast<unsigned char>(minimumSize), static_cast<unsigned char>(packed.size())};
    out.insert(out.end(), packed.begin(), packed.end());
    out.push_back(0);
    return out;
}

Bytes gif(int width, int height, bool interlaced, bool localTable) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    for (unsigned char b : {0x81, 0x01, 0x00}) out.push_back(b); // four global colours, background 1
    for (unsigned char b : {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}) out.push_back(b);
    for (unsigned char b : {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x02, 0x00}) out.push_back(b);
    out.push_back(0x2C);
    put16(out, 1);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(width - 1));
    put16(out, static_cast<uint32_t>(height));
    out.push_back(static_cast<unsigned char>((interlaced ? 0x40 : 0) | (localTable ? 0x81 : 0)));
    if (localTable)
        for (unsigned char b : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}) out.push_back(b);
    std::vector<int> indices;
    for (int i = 0; i < (width - 1) * height; ++i) indices.push_back(i % 4);
    Bytes codes = gifCodes(indices, 2);
    out.insert(out.end(), codes.begin(), codes.end());
    out.push_back(0x3B);
    return out;
}

void gifSeeds() {
    seed("image_gif", "plain.gif", text(gif(5, 3, false, false)));
    seed("image_gif", "interlaced-local.gif", text(gif(3, 9, true, true)));
}

// A bitmap with a 40-byte header and a four-colour palette.
Bytes bitmap(int width, int height, int bitCount, uint32_t compression, const Bytes &pixels) {
    Bytes out = {'B', 'M'};
    put32(out, static_cast<uint32_t>(14 + 40 + 16 + pixels.size()));
    put32(out, 0);
    put32(out, 14 + 40 + 16);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bitCount));
    put32(out, compression);
    for (int i = 0; i < 5; ++i) put32(out, 0);
    for (unsigned char b : {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}) out.push_back(b);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void bmpSeeds() {
    seed("image_bmp", "rgb.bmp", encodedPicture(0, 5, 3, false, false));
    seed("image_bmp", "rgba.bmp", encodedPicture(0, 4, 4, false, true));
    // RLE8: runs, an end of line, an absolute run, a move, the end.
    seed("image_bmp", "rle8.bmp",
         text(bitmap(4, 3, 8, 1, {0x02, 0x01, 0x02, 0x02, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x01,
                                  0x03, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x02, 0x01, 0x00, 0x01})));
    seed("image_bmp", "paletted4.bmp", text(bitmap(3, 2, 4, 0, {0x12, 0x30, 0, 0, 0x21, 0x00, 0, 0})));
}

// [SECTION] Sound samples

void soundSeeds() {
    Bytes pcm = soundtest::pcm16({0, 1000, -1000, 32767, -32768, 5, 6, 7});
    seed("sound_sample", "stereo16.wav", text(soundtest::simpleWav(2, 44100, 16, pcm)));
    seed("sound_sample", "mono8.wav", text(soundtest::simpleWav(1, 11025, 8, {0, 128, 255, 64})));
    seed("sound_sample", "data-first.wav",
         text(soundtest::wavFile({{"LIST", {1, 2, 3}}, {"data", pcm}, {"fmt ", soundtest::fmtData(1, 22050, 16)}})));
    seed("sound_sample", "short.ogg", text(soundtest::oggVorbis(1, 22050, 600)));
}

// [SECTION] Music streams

void streamSeeds() {
    seed("sound_stream", "stereo.ogg", text(soundtest::oggVorbis(2, 22050, 3000)));
    seed("sound_stream", "mono-8k.ogg", text(soundtest::oggVorbis(1, 8000, 200)));
}

// [SECTION] Movies

void appendPage(Bytes &out, const ogg_page &page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void flushPages(Bytes &out, ogg_stream_state &stream) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) appendPage(out, page);
}

// A 16 x 16 Theora movie of a few frames at 10 a second, each a grey of its
// own, with a mono Vorbis track when asked for.
Bytes tinyMovie(bool withSound, int frames, th_pixel_fmt format) {
    constexpr int kSide = 16, kRate = 8000;
    Bytes out;
    th_info info;
    th_info_init(&info);
    info.frame_width = info.pic_width = kSide;
    info.frame_height = info.pic_height = kSide;
    info.pixel_fmt = format;
    info.fps_numerator = 10;
    info.fps_denominator = 1;
    info.quality = 10;
    info.keyframe_granule_shift = 2;
    th_enc_ctx *encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) {
        failed = true;
        return out;
    }
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state video, audio;
    ogg_stream_init(&video, 1);
    ogg_stream_init(&audio, 2);
    ogg_packet packet;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_packet h1, h2, h3;
    if (withSound) {
        vorbis_info_init(&vi);
        vorbis_encode_init_vbr(&vi, 1, kRate, 0.0f);
        vorbis_comment_init(&vc);
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    }
    th_encode_flushheader(encoder, &comment, &packet);
    ogg_stream_packetin(&video, &packet);
    flushPages(out, video);
    if (withSound) {
        ogg_stream_packetin(&audio, &h1);
        flushPages(out, audio);
    }
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) ogg_stream_packetin(&video, &packet);
    flushPages(out, video);
    if (withSound) {
        ogg_stream_packetin(&audio, &h2);
        ogg_stream_packetin(&audio, &h3);
        flushPages(out, audio);
    }
    const int chromaWidth = format == TH_PF_444 ? kSide : kSide / 2;
    const int chromaHeight = format == TH_PF_420 ? kSide / 2 : kSide;
    Bytes luma(kSide * kSide), chroma(static_cast<size_t>(chromaWidth * chromaHeight), 128);
    for (int i = 0; i < frames; ++i) {
        std::fill(luma.begin(), luma.end(), static_cast<unsigned char>(40 + 50 * i));
        th_ycbcr_buffer planes = {{kSide, kSide, kSide, luma.data()},
                                  {chromaWidth, chromaHeight, chromaWidth, chroma.data()},
                                  {chromaWidth, chromaHeight, chromaWidth, chroma.data()}};
        th_encode_ycbcr_in(encoder, planes);
        while (th_encode_packetout(encoder, i == frames - 1, &packet) > 0) ogg_stream_packetin(&video, &packet);
        flushPages(out, video);
        if (withSound) {
            const int samples = kRate / 10;
            float **buffer = vorbis_analysis_buffer(&vd, samples);
            for (int n = 0; n < samples; ++n) buffer[0][n] = 0.25f * std::sin(float(i * samples + n) * 0.05f);
            vorbis_analysis_wrote(&vd, samples);
            if (i == frames - 1) vorbis_analysis_wrote(&vd, 0);
            while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                while (vorbis_bitrate_flushpacket(&vd, &packet)) ogg_stream_packetin(&audio, &packet);
            }
            flushPages(out, audio);
        }
    }
    th_encode_free(encoder);
    th_comment_clear(&comment);
    ogg_stream_clear(&video);
    ogg_stream_clear(&audio);
    if (withSound) {
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    return out;
}

void movieSeeds() {
    seed("theora_movie", "silent-420.ogv", text(tinyMovie(false, 3, TH_PF_420)));
    seed("theora_movie", "sound-444.ogv", text(tinyMovie(true, 2, TH_PF_444)));
}

// [SECTION] TrueType faces

void putBig16(Bytes &out, uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void putBig32(Bytes &out, uint32_t value) {
    putBig16(out, value >> 16);
    putBig16(out, value);
}

// The smallest TrueType font FreeType opens: an empty glyph 0 and one
// triangle (glyph 1) for every character from U+0020 to U+007E.
Bytes tinyFont() {
    Bytes glyph;
    putBig16(glyph, 1); // one contour
    for (uint32_t v : {0u, 0u, 500u, 700u}) putBig16(glyph, v);
    putBig16(glyph, 2); // its last point
    putBig16(glyph, 0); // no instructions
    for (int i = 0; i < 3; ++i) glyph.push_back(0x01); // on the curve, 16-bit deltas
    for (uint32_t dx : {0u, 500u, 0xFF06u}) putBig16(glyph, dx); // 0, +500, -250
    for (uint32_t dy : {0u, 0u, 700u}) putBig16(glyph, dy);
    if (glyph.size() % 2) glyph.push_back(0); // short "loca" offsets count words

    Bytes head;
    putBig32(head, 0x00010000);
    putBig32(head, 0x00010000);
    putBig32(head, 0);
    putBig32(head, 0x5F0F3CF5);
    putBig16(head, 0);
    putBig16(head, 1000); // units per em
    for (int i = 0; i < 4; ++i) putBig32(head, 0); // created, modified
    for (uint32_t v : {0u, 0u, 500u, 700u}) putBig16(head, v);
    putBig16(head, 0);
    putBig16(head, 8);
    putBig16(head, 2);
    putBig16(head, 0); // short offsets in "loca"
    putBig16(head, 0);

    Bytes hhea;
    putBig32(hhea, 0x00010000);
    putBig16(hhea, 800);
    putBig16(hhea, 0xFF38); // -200
    putBig16(hhea, 0);
    putBig16(hhea, 600);
    for (int i = 0; i < 3; ++i) putBig16(hhea, 0);
    putBig16(hhea, 1);
    for (int i = 0; i < 7; ++i) putBig16(hhea, 0);
    putBig16(hhea, 2); // metrics of both glyphs

    Bytes maxp;
    putBig32(maxp, 0x00010000);
    putBig16(maxp, 2); // glyphs
    for (uint32_t v : {3u, 1u, 0u, 0u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) putBig16(maxp, v);

    Bytes hmtx;
    for (uint32_t v : {500u, 0u, 600u, 0u}) putBig16(hmtx, v);

    Bytes cmap;
    putBig16(cmap, 0);
    putBig16(cmap, 1);
    putBig16(cmap, 3);
    putBig16(cmap, 1);
    putBig32(cmap, 12);
    putBig16(cmap, 4);
    putBig16(cmap, 32); // 14 + 2 segments * 8 + 2
    putBig16(cmap, 0);
    for (uint32_t v : {4u, 4u, 1u, 0u}) putBig16(cmap, v);
    for (uint32_t v : {0x7Eu, 0xFFFFu, 0u, 0x20u, 0xFFFFu, (1u - 0x20u) & 0xFFFFu, 1u, 0u, 0u}) putBig16(cmap, v);

    Bytes loca;
    for (uint32_t v : {0u, 0u, static_cast<uint32_t>(glyph.size() / 2)}) putBig16(loca, v);

    const std::vector<std::pair<const char *, Bytes *>> tables = {
        {"cmap", &cmap}, {"glyf", &glyph}, {"head", &head}, {"hhea", &hhea},
        {"hmtx", &hmtx}, {"loca", &loca},  {"maxp", &maxp}};
    Bytes out;
    putBig32(out, 0x00010000);
    putBig16(out, static_cast<uint32_t>(tables.size()));
    for (uint32_t v : {64u, 2u, 48u}) putBig16(out, v);
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
    for (const auto &[tag, table] : tables) {
        out.insert(out.end(), tag, tag + 4);
        putBig32(out, 0);
        putBig32(out, offset);
        putBig32(out, static_cast<uint32_t>(table->size()));
        offset += static_cast<uint32_t>((table->size() + 3) & ~size_t(3));
    }
    for (const auto &entry : tables) {
        Bytes padded = *entry.second;
        padded.resize((padded.size() + 3) & ~size_t(3), 0);
        out.insert(out.end(), padded.begin(), padded.end());
    }
    return out;
}

void fontSeeds() { seed("truetype_face", "triangle.ttf", text(tinyFont())); }

// [SECTION] Saved games

void savedGameSeeds() { seed("saved_game", "new-game.xml", fuzzentry::newGameText()); }

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    corpusRoot = argv[1];
    stringTableSeeds();
    databaseSeeds();
    xmlSeeds();
    archiveSeeds();
    pngSeeds();
    jpegSeeds();
    tgaSeeds();
    gifSeeds();
    bmpSeeds();
    soundSeeds();
    streamSeeds();
    movieSeeds();
    fontSeeds();
    savedGameSeeds();
    return failed ? 1 : 0;
}
