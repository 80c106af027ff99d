// contentgen: builds the game's data folder from the sources in content/.
//
//   contentgen CONTENT OUT TITLE_FONT BODY_FONT FONT_LICENCE
//
// Copies "init.dat", joins db/*.tsv into "database.txt", stages the XML data
// files (and the narrow-screen layouts), draws the pictures of art/ (the
// records' own pictures, listed in art/items.txt, go with their assets into
// "assets.dat"; the SVG ones of art/svg rendered with librsvg), makes the
// sounds of audio/, the tutorial's voice (espeak-ng) and the movie of
// movie/, copies the two fonts with their licence, and lets a file under overrides/ stand in for its generated
// twin. Every output is a pure function of the sources: fixed seeds and
// serial numbers, no time stamps; a file whose bytes are unchanged is not
// written again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Items.h"
#include "tools/contentgen/Movie.h"
#include "tools/contentgen/Output.h"
#include "tools/contentgen/PictureKinds.h"
#include "tools/contentgen/Sound.h"
#include "tools/contentgen/Svg.h"
#include "tools/contentgen/Voice.h"
#include "tools/contentgen/XmlStage.h"

namespace fs = std::filesystem;
using namespace contentgen;

namespace {

// The data files that exist in a wide and a narrow layout.
const std::set<std::string> kLayoutFiles = {"views", "router", "scenes", "interfaces", "templates"};

struct Generator {
    std::string content;
    Output out;
    Font titleFont, bodyFont;
    std::map<std::string, Bytes> overrides;
    std::vector<Record> records;
    ItemArt items;
    std::vector<SvgJob> svgJobs;
    std::string stringsBody;
    bool failed = false;

    Generator(std::string contentDir, std::string outDir, const std::string &title, const std::string &body)
        : content(std::move(contentDir)), out(std::move(outDir)), titleFont(title), bodyFont(body) {}

    void fail(const std::string &where, const std::string &what) {
        std::fprintf(stderr, "%s: error: %s\n", where.c_str(), what.c_str());
        failed = true;
    }

    void emit(const std::string &name, const Bytes &data) {
        auto found = overrides.find(name);
        if (!out.write(name, found != overrides.end() ? found->second : data)) failed = true;
        if (found != overrides.end()) overrides.erase(found);
    }
    void emit(const std::string &name, const std::string &text) { emit(name, Bytes(text.begin(), text.end())); }

    std::vector<fs::path> sorted(const fs::path &folder, const std::string &extension) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    void readOverrides() {
        fs::path root = fs::path(content) / "overrides";
        std::error_code ec;
        if (!fs::is_directory(root, ec)) return;
        for (const auto &entry : fs::recursive_directory_iterator(root, ec)) {
            if (!entry.is_regular_file()) continue;
            std::string name = fs::relative(entry.path(), root).generic_string();
            if (name == "README.md") continue;
            Bytes data;
            if (!readFile(entry.path().string(), data)) fail(entry.path().string(), "cannot read");
            overrides[name] = std::move(data);
        }
    }

    void copyFile(const std::string &from, const std::string &name) {
        Bytes data;
        if (!readFile(from, data)) return fail(from, "cannot read");
        emit(name, data);
    }

    void database() {
        std::string joined;
        for (const fs::path &file : sorted(fs::path(content) / "db", ".tsv")) {
            std::string text;
            if (!readText(file.string(), text)) return fail(file.string(), "cannot read");
            joined += text;
            if (!joined.empty() && joined.back() != '\n') joined += '\n';
        }
        records = parseRecords(joined);
        emit("database.txt", joined);
    }

    void xmlFiles() {
        std::vector<fs::path> folders;
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(fs::path(content) / "xml", ec))
            if (entry.is_directory()) folders.push_back(entry.path());
        std::sort(folders.begin(), folders.end());
        for (const fs::path &folder : folders) {
            std::string name = folder.filename().string(), body;
            for (const fs::path &file : sorted(folder, ".xml")) {
                std::string text, plain, expanded, error;
                if (!readText(file.string(), text)) return fail(file.string(), "cannot read");
                if (!stripComments(text, plain, error) || !expandFamilies(plain, expanded, error))
                    return fail(file.string(), error);
                body += expanded;
                if (!body.empty() && body.back() != '\n') body += '\n';
            }
            if (name == "strings") stringsBody = body;
            if (name == "assets")
                body = items.build(
                    records, body, [&](const std::string &file, const Canvas &canvas) { picture(file, canvas); },
                    [&](const std::string &where, const std::string &what) { fail(where, what); });
            std::string wide, narrow, error;
            if (!applyAnchors(body, false, wide, error)) return fail(folder.string(), error);
            emit(name + ".dat", wrapDataFile(name, wide));
            if (kLayoutFiles.count(name)) {
                if (!applyAnchors(body, true, narrow, error)) return fail(folder.string(), error);
                emit(name + "_nonWide.dat", wrapDataFile(name, narrow));
            }
        }
    }

    // [SECTION] Manifests

    // One manifest line split into words; "quoted words" and NAME="quoted
    // values" keep their blanks.
    static std::vector<std::string> words(const std::string &line) {
        std::vector<std::string> out;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i >= line.size()) break;
            std::string word;
            if (line[i] == '"') {
                size_t end = line.find('"', i + 1);
                if (end == std::string::npos) end = line.size();
                word = line.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                // A quoted part inside a word (NAME="a value") keeps its blanks too.
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                    if (line[i] != '"') {
                        word += line[i++];
                        continue;
                    }
                    size_t end = line.find('"', i + 1);
                    if (end == std::string::npos) end = line.size();
                    word += line.substr(i + 1, end - i - 1);
                    i = std::min(end + 1, line.size());
                }
            }
            out.push_back(word);
        }
        return out;
    }

    template <typename Handle> void manifest(const std::string &relative, Handle handle) {
        std::string path = (fs::path(content) / relative).string(), text;
        if (!readText(path, text)) return fail(path, "cannot read");
        int number = 0;
        size_t at = 0;
        while (at <= text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> w = words(line);
            if (w.empty() || w[0][0] == '#') continue;
            std::string where = path + ":" + std::to_string(number);
            if (!handle(w, where)) fail(where, "cannot read the line");
        }
    }

    static bool number(const std::string &text, int &out) {
        char *end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || v < -100000 || v > 100000) return false;
        out = static_cast<int>(v);
        return true;
    }

    static bool size(const std::vector<std::string> &w, size_t at, int &width, int &height) {
        return w.size() > at + 1 && number(w[at], width) && number(w[at + 1], height) && width > 0 &&
               height > 0 && width <= 4096 && height <= 4096;
    }

    void picture(const std::string &name, const Canvas &canvas) {
        bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        Bytes data = jpeg ? canvas.encodeJpeg(90) : canvas.encodePng();
        if (data.empty()) return fail(name, "cannot encode");
        emit(name, data);
    }

    bool art(const std::vector<std::string> &w, const std::string &where) {
        const std::string &kind = w[0];
        int width = 0, height = 0;
        Colour colour{90, 110, 160, 255}, second{250, 250, 250, 255};
        auto colourAt = [&](size_t i, Colour &c) { return w.size() <= i || parseColour(w[i], c); };
        if (kind == "frames") { // a stand-in sequence: refused, naming the picture
            const std::string why = refusedPicture(w);
            if (why.empty()) return false;
            fail(where, why);
            return true;
        }
        if (kind == "fill") { // fill PATH W H [#colour] [plain]
            // "plain" marks a colour the layout uses as a colour (the lint
            // accepts no other fill).
            const size_t words = w.size() > 4 && w.back() == "plain" ? w.size() - 1 : w.size();
            if (!size(w, 2, width, height) || words > 5 || (words == 5 && !colourAt(4, colour))) return false;
            picture(w[1], Canvas(width, height, colour));
        } else if (kind == "button") { // button PATH W H "LABEL" [#colour]
            if (!size(w, 2, width, height) || w.size() < 5 || !colourAt(5, colour)) return false;
            Canvas c(width, height);
            int r = std::min(width, height) / 4;
            c.roundedRect(0, 0, width, height, r, mix(colour, {0, 0, 0, 255}, 80));
            c.roundedRect(2, 2, width - 4, height - 4, r, colour);
            if (!w[4].empty()) c.fitText(titleFont, std::max(8, height / 2), width * 17 / 20, w[4], width / 2, height / 2, second);
            picture(w[1], c);
        } else if (kind == "svg") { // svg PATH W H SOURCE [NAME=VALUE ...]
            if (!size(w, 2, width, height) || w.size() < 5) return false;
            std::map<std::string, std::string> params;
            for (size_t i = 5; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) return false;
                params[w[i].substr(0, eq)] = w[i].substr(eq + 1);
            }
            params["W"] = std::to_string(width);
            params["H"] = std::to_string(height);
            SvgJob job;
            job.name = w[1];
            // A label is written over the picture in the title font: centred
            // on (labelx, labely), at most labelw wide and labelsize high, in
            // labelcolour (the middle, 85 % of the width, half the height,
            // white when not given).
            if (auto label = params.find("label"); label != params.end() && !label->second.empty()) {
                const std::string keys[] = {"labelx", "labely", "labelw", "labelsize", "labelcolour"};
                const std::string defaults[] = {std::to_string(width / 2), std::to_string(height / 2),
                                                std::to_string(width * 17 / 20), std::to_string(std::max(8, height / 2)),
                                                "#ffffff"};
                job.overlay = label->second;
                for (int k = 0; k < 5; ++k) {
                    auto given = params.find(keys[k]);
                    const std::string &value = given != params.end() ? given->second : defaults[k];
                    int unused = 0;
                    Colour unusedColour;
                    if (k < 4 ? !number(value, unused) || unused < 0 : !parseColour(value, unusedColour))
                        return false;
                    job.overlay += "\n" + value;
                }
            }
            job.width = width;
            job.height = height;
            std::string error;
            if (!fillTemplate((fs::path(content) / "art" / "svg").string(), w[4], params, job.source, error))
                fail(where, error);
            else
                svgJobs.push_back(std::move(job));
        } else if (kind == "svgmask") { // svgmask PATH W H SOURCE PART=PARAM... [NAME=VALUE ...]
            // A colour mask of the template's regions in the colours the
            // named parameters give: PART is r, g or b (the set's colours 0 to
            // 2). Each pixel weighs how much of the parameter's colour shows
            // there, found by drawing the picture with that colour black and
            // white: what lies over it (a window, a stain) keeps it out.
            if (!size(w, 2, width, height) || w.size() < 6) return false;
            std::map<std::string, std::string> params;
            std::vector<std::pair<int, std::string>> parts;
            for (size_t i = 5; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) return false;
                const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
                if (key == "r" || key == "g" || key == "b")
                    parts.emplace_back(key == "r" ? 0 : key == "g" ? 1 : 2, value);
                else
                    params[key] = value;
            }
            if (parts.empty()) return false;
            params["W"] = std::to_string(width);
            params["H"] = std::to_string(height);
            Canvas mask(width, height, {0, 0, 0, 255});
            for (const auto &[channel, param] : parts) {
                Canvas drawn[2] = {Canvas(width, height), Canvas(width, height)};
                for (int shade = 0; shade < 2; ++shade) {
                    std::map<std::string, std::string> filled = params;
                    filled[param] = shade ? "#ffffff" : "#000000";
                    std::string source, error;
                    if (!fillTemplate((fs::path(content) / "art" / "svg").string(), w[4], filled, source, error) ||
                        !renderSvg(source, drawn[shade], error)) {
                        fail(where, error);
                        return true;
                    }
                }
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const Colour dark = drawn[0].get(x, y), light = drawn[1].get(x, y);
                        const int weight = std::clamp(std::max({light.r - dark.r, light.g - dark.g, light.b - dark.b}), 0, 255);
                        Colour p = mask.get(x, y);
                        (channel == 0 ? p.r : channel == 1 ? p.g : p.b) = static_cast<uint8_t>(weight);
                        mask.set(x, y, p);
                    }
            }
            picture(w[1], mask);
        } else if (kind == "piece") { // piece PATH W H EDGES [#fill] [#edge]
            if (!size(w, 2, width, height) || w.size() < 5 || !colourAt(5, colour) || !colourAt(6, second))
                return false;
            Canvas c(width, height, colour);
            if (w[4] != "-") c.edges(w[4], 2, second);
            picture(w[1], c);
        } else if (kind == "mask") { // mask PATH W H
            if (!size(w, 2, width, height)) return false;
            // Opaque black is empty; red, green, blue and 255 - alpha weigh the
            // set's colours 0 to 3. Four bands, each fading in from the left.
            Canvas c(width, height, {0, 0, 0, 255});
            for (int y = 1; y < height - 1; ++y)
                for (int x = 1; x < width - 1; ++x) {
                    int band = (y - 1) * 4 / std::max(1, height - 2);
                    auto weight = static_cast<uint8_t>(std::min(255, 64 + 191 * x / std::max(1, width - 1)));
                    Colour p{0, 0, 0, 255};
                    if (band == 0) p.r = weight;
                    else if (band == 1)
                        p.g = weight;
                    else if (band == 2)
                        p.b = weight;
                    else
                        p.a = static_cast<uint8_t>(255 - weight);
                    c.set(x, y, p);
                }
            picture(w[1], c);
        } else if (kind == "digits") { // digits PATH CELL_W CELL_H
            if (!size(w, 2, width, height)) return false;
            Canvas c(width, height * 12);
            for (int k = 0; k < 12; ++k)
                c.fitText(bodyFont, height * 3 / 4, width, std::to_string(k % 10), width / 2, k * height + height / 2,
                          second);
            picture(w[1], c);
        } else if (kind == "gradient") { // gradient PATH W H: hue across, lightness down
            if (!size(w, 2, width, height)) return false;
            Canvas c(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    double h = 6.0 * x / width, l = 1.0 - (y + 0.5) / height;
                    double f = h - std::floor(h);
                    double rgb[3];
                    switch (static_cast<int>(h)) {
                    case 0: rgb[0] = 1, rgb[1] = f, rgb[2] = 0; break;
                    case 1: rgb[0] = 1 - f, rgb[1] = 1, rgb[2] = 0; break;
                    case 2: rgb[0] = 0, rgb[1] = 1, rgb[2] = f; break;
                    case 3: rgb[0] = 0, rgb[1] = 1 - f, rgb[2] = 1; break;
                    case 4: rgb[0] = f, rgb[1] = 0, rgb[2] = 1; break;
                    default: rgb[0] = 1, rgb[1] = 0, rgb[2] = 1 - f; break;
                    }
                    uint8_t v[3];
                    for (int k = 0; k < 3; ++k) {
                        double s = l < 0.5 ? rgb[k] * l * 2 : rgb[k] + (1 - rgb[k]) * (l - 0.5) * 2;
                        v[k] = static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
                    }
                    c.set(x, y, {v[0], v[1], v[2], 255});
                }
            picture(w[1], c);
        } else {
            fail(where, "unknown picture kind '" + kind + "'");
        }
        return true;
    }

    // Renders the SVG pictures gathered from the manifest, then stages them
    // in the manifest's order.
    void renderSvgPictures() {
        // The overlay holds the label and its place, one a line (see art()).
        auto label = [this](const SvgJob &job, Canvas &canvas) {
            std::vector<std::string> parts;
            size_t at = 0;
            for (size_t end; (end = job.overlay.find('\n', at)) != std::string::npos; at = end + 1)
                parts.push_back(job.overlay.substr(at, end - at));
            parts.push_back(job.overlay.substr(at));
            int x = 0, y = 0, maxWidth = 0, pixels = 0;
            Colour colour{255, 255, 255, 255};
            if (parts.size() != 6 || !number(parts[1], x) || !number(parts[2], y) || !number(parts[3], maxWidth) ||
                !number(parts[4], pixels) || pixels <= 0 || !parseColour(parts[5], colour))
                return;
            canvas.fitText(titleFont, pixels, maxWidth, parts[0], x, y, colour);
        };
        renderJobs(svgJobs, (fs::path(out.root()) / ".contentgen-cache" / "svg").string(),
                   std::max(1u, std::min(6u, std::thread::hardware_concurrency())), label);
        for (const SvgJob &job : svgJobs) {
            if (!job.error.empty()) fail(job.name, job.error);
            else emit(job.name, job.encoded);
        }
        svgJobs.clear();
    }

    // The tutorial's voice: every tip of the tip table spoken from its text.
    void tutorialVoice() {
        const std::string tablePath = (fs::path(content) / "overrides" / "tutorial.txt").string();
        std::string table;
        if (!readText(tablePath, table)) return fail(tablePath, "cannot read");
        std::vector<std::string> missing;
        std::vector<VoiceJob> jobs = voiceJobs(table, readStrings(stringsBody), missing);
        for (const std::string &key : missing) fail(tablePath, "no text for the tip text '" + key + "'");
        speakJobs(jobs, (fs::path(out.root()) / ".contentgen-cache" / "voice").string(),
                  std::max(1u, std::min(6u, std::thread::hardware_concurrency())));
        for (const VoiceJob &job : jobs) {
            if (!job.error.empty()) fail(job.name, job.error);
            else emit(job.name, job.encoded);
        }
    }

    bool audio(const std::vector<std::string> &w, const std::string &where) {
        if (w[0] == "effect") { // effect PATH KIND HZ MS
            int hz = 0, ms = 0;
            if (w.size() < 5 || !number(w[3], hz) || !number(w[4], ms) || hz <= 0 || ms <= 0 || ms > 10000)
                return false;
            Bytes data = encodeOgg(makeEffect(w[2], hz, ms), oggSerialOf(w[1]));
            if (data.empty()) fail(where, "cannot encode");
            emit(w[1], data);
        } else if (w[0] == "music") { // music PATH SECONDS ROOT_HZ VARIANT
            int seconds = 0, hz = 0, variant = 0;
            if (w.size() < 5 || !number(w[2], seconds) || !number(w[3], hz) || !number(w[4], variant) ||
                seconds <= 0 || seconds > 60 || hz <= 0)
                return false;
            Bytes data = encodeOgg(makeMusic(hz, seconds, variant), oggSerialOf(w[1]));
            if (data.empty()) fail(where, "cannot encode");
            emit(w[1], data);
        } else {
            fail(where, "unknown sound kind '" + w[0] + "'");
        }
        return true;
    }

    void movies() {
        std::string name;
        MovieSpec spec;
        bool ok = true;
        manifest("movie/manifest.txt", [&](const std::vector<std::string> &w, const std::string &where) {
            if (w[0] == "movie") { // movie PATH W H FPS
                if (w.size() < 5 || !number(w[2], spec.width) || !number(w[3], spec.height) ||
                    !number(w[4], spec.fps) || spec.width <= 0 || spec.height <= 0 || spec.width > 1920 ||
                    spec.height > 1080 || spec.fps <= 0 || spec.fps > 60)
                    return false;
                name = w[1];
            } else if (w[0] == "card") { // card MILLISECONDS "TITLE" ["SUBTITLE"]
                int ms = 0;
                if (w.size() < 3 || !number(w[1], ms) || ms <= 0 || ms > 10000) return false;
                spec.cards.push_back({ms / 1000.0, w[2], w.size() > 3 ? w[3] : ""});
            } else {
                fail(where, "unknown movie line '" + w[0] + "'");
                ok = false;
            }
            return true;
        });
        if (!ok || name.empty() || spec.cards.empty()) return;
        Bytes data = makeMovie(spec, titleFont, bodyFont);
        if (data.empty()) return fail(name, "cannot encode");
        emit(name, data);
    }
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: contentgen CONTENT OUT TITLE_FONT BODY_FONT FONT_LICENCE\n");
        return 2;
    }
    Generator gen(argv[1], argv[2], argv[3], argv[4]);
    if (!gen.titleFont.ok() || !gen.bodyFont.ok()) return 1;
    gen.readOverrides();

    gen.copyFile((fs::path(argv[1]) / "init.dat").string(), "init.dat");
    gen.database();
    gen.items.setSvgFolder((fs::path(argv[1]) / "art" / "svg").string());
    gen.manifest("art/items.txt", [&](const std::vector<std::string> &w, const std::string &) {
        return gen.items.line(w);
    });
    gen.xmlFiles();
    gen.manifest("art/manifest.txt", [&](const std::vector<std::string> &w, const std::string &where) {
        return gen.art(w, where);
    });
    gen.renderSvgPictures();
    gen.manifest("audio/manifest.txt", [&](const std::vector<std::string> &w, const std::string &where) {
        return gen.audio(w, where);
    });
    gen.tutorialVoice();
    gen.movies();
    gen.copyFile(argv[3], "font_title.ttf");
    gen.copyFile(argv[4], "font_body.ttf");
    gen.copyFile(argv[5], "font_licence.txt");
    // Overrides that replace nothing generated are data of their own.
    for (const auto &[name, data] : std::map<std::string, Bytes>(gen.overrides)) gen.emit(name, data);

    std::string list;
    for (const std::string &name : gen.out.names()) list += name + "\n";
    if (!gen.out.write("contentgen.list", list)) gen.failed = true;
    std::printf("contentgen: %zu files staged, %d written\n", gen.out.names().size(), gen.out.changed());
    return gen.failed ? 1 : 0;
}
