// contentlint: checks a staged data folder with the game's own readers.
//
//   contentlint FOLDER [--narrow] [--names FILE [--sources ROOT [--unraised LIST] [--unheard LIST]]] [--art MANIFEST]
//
// Reads "init.dat" (KGame::loadStringTable), the XML data files of the
// chosen layout (XMLData::Load, beside a scanner that knows lines),
// "database.txt" (Database::Load, beside a line scan), every picture (the
// KImage handlers), every sound (KSound) and movie (libtheora, and KVideo for
// the intro), recolours the colour masks (Draw::RecolorImage), then
// checks the cross-references: string ids, files, tooltips, the names that
// the code looks up (the --names registry; a family name is checked for
// every building of the record table) and the events the data raises
// (each must be one the registry lists as listened to). With --sources, the
// game's sources are scanned: every name they look up by a literal must be
// in the registry, every event the registry lists must have a listener
// there, every event they listen to must be raised by the code or the
// data, but for those the --unraised list names with their reasons, and
// every event they raise must have a listener there, but for those the
// --unheard list names with their reasons.
// Prints "file:line: error: ..." or "warning" per finding and fails when
// there is any error. Every text a player reads (strings, the engine's
// texts, the records' names and, with --art, the labels drawn into the
// generated pictures) must read as a text, not a placeholder, and hold only
// characters its font has. With --art, no picture may be a labelled box, nor
// a plain colour unless marked "plain", and no button with a label of its
// own may wear a face with a label drawn into it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/KGame.h"
#include "engine/core/KMiscTools.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "tools/contentlint/Masks.h"
#include "tools/contentlint/EventLinks.h"
#include "tools/contentlint/Media.h"
#include "tools/contentlint/Report.h"
#include "tools/contentlint/Schema.h"
#include "tools/contentlint/SourceScan.h"
#include "tools/contentlint/Texts.h"
#include "tools/contentlint/XmlScan.h"

namespace fs = std::filesystem;
using namespace contentlint;

namespace {

// The strings table needs a game object; this one only holds the table.
class LintGame : public KGame {
public:
    const char *getTitle() override { return "contentlint"; }
    const char *getName() override { return "contentlint"; }
    const char *getPublisher() override { return "Orvanta2"; }
    const char *getVersion() override { return "1.00"; }
    KWindowD3D9 *startUp() override { return nullptr; }
    void run() override {}
    void closeWindow(KWindowD3D9 *) override {}
};

// The XML data files in loading order; the first five have a narrow form.
const char *const kDataFiles[] = {"views",  "router",  "scenes",    "interfaces", "templates",
                                  "strings", "assets", "npcs",      "popups",     "tooltips",
                                  "avatars", "vacations", "challenges", "mayor",   "guide"};
constexpr int kLayoutFiles = 5;

struct Reference {
    std::string file;
    int line;
    std::string target;
};

bool readFile(const fs::path &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Lint {
    fs::path folder;
    bool narrow = false;
    Report report;
    std::unique_ptr<FontSet> fonts;

    std::set<std::string> files;          // data names of every file
    std::map<std::string, std::string> filesByLower;
    std::set<std::string> initKeys;
    std::map<std::string, int> strings;   // localised string ids, first line
    std::set<std::string> views, templates, tooltips, records, tips, palettes, interfaces, popups;
    // "VIEW/NAME" of every named widget of a view, at any depth.
    std::set<std::string> viewElements;
    // The members of the registry's family sets, from the record table.
    std::map<std::string, std::vector<std::string>> familySets;
    std::vector<Reference> fileRefs, stringRefs, tooltipRefs, recordRefs, eventRefs;
    // What a player reads (the strings, the records' names and
    // descriptions): where, which text and its words.
    struct ReadText {
        std::string file;
        int line;
        std::string what, text;
    };
    std::vector<ReadText> readTexts;
    // The buildings' names as their records give them.
    std::vector<std::string> buildingNames;
    // The registry's names by kind (patterns expanded).
    std::map<std::string, std::set<std::string>> registered;

    void listFiles() {
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file()) files.insert(entry.path().filename().string());
        for (const char *sub : {"images", "sounds", "movies"}) {
            if (!fs::is_directory(folder / sub, ec)) continue;
            for (const auto &entry : fs::recursive_directory_iterator(folder / sub, ec))
                if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
        }
        for (const std::string &name : files) filesByLower[lower(name)] = name;
    }

    // [SECTION] Strings table

    void stringsTable() {
        std::string bytes;
        if (!readFile(folder / "init.dat", bytes)) {
            report.error("init.dat", 1, "the strings table is missing");
            return;
        }
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0 && bytes.compare(0, 2, "\xFF\xFE") != 0)
            report.warning("init.dat", 1, "no byte-order mark: the table is read as ANSI");
        LintGame game;
        game.loadStringTable((folder / "init.dat").string().c_str());
        for (int32_t i = 0; i < game.stringsCount; ++i) {
            std::string key = game.stringKeys[i];
            if (key.empty()) report.warning("init.dat", 1, "an entry with an empty key (blanks after a text?)");
            else if (!initKeys.insert(key).second)
                report.warning("init.dat", 1, "key '" + key + "' is given twice; the first counts");
            // The engine draws its own texts in the title font.
            if (!key.empty() && game.stringsEncoding == 1 && game.stringValues && game.stringValues[i])
                checkText(*fonts, "font_title.ttf", "init.dat", 1, "string '" + key + "'", key, game.stringValues[i],
                          report);
        }
    }

    // [SECTION] XML data files

    void dataFiles() {
        for (int i = 0; i < static_cast<int>(std::size(kDataFiles)); ++i) {
            std::string base = kDataFiles[i];
            std::string wide = base + ".dat", thin = base + "_nonWide.dat";
            std::string name = i < kLayoutFiles && narrow ? thin : wide;
            if (!files.count(name)) {
                if (i < kLayoutFiles && files.count(narrow ? wide : thin))
                    report.error(name, 1, "missing, while the other layout has this file");
                continue;
            }
            dataFile(base, name);
        }
    }

    void dataFile(const std::string &base, const std::string &name) {
        std::string text;
        if (!readFile(folder / name, text)) return report.error(name, 1, "cannot be read");
        int before = report.errors();
        std::unique_ptr<ScanNode> root = scanXml(name, text, report);
        XMLData document;
        if (!document.Load((folder / name).string().c_str(), false)) {
            report.error(name, 1, "the game's reader cannot load the file");
            return;
        }
        if (!root) return;
        // The game's reader must see the same elements as the scan.
        if (report.errors() == before && countNodes(&document) != root->count())
            report.error(name, 1, "the game's reader reads this file differently (text outside the dialect)");
        if (root->tag != "data") report.warning(name, root->line, "the root element should be <data>");
        bool checked = Schema::get().checkedFiles.count(base) > 0;
        for (const auto &top : root->children) {
            if (top->tag != base)
                report.warning(name, top->line, "<" + top->tag + "> under <data>: the game looks for <" + base + ">");
            collect(base, name, *top);
            walk(name, *top, checked);
        }
    }

    static int countNodes(XMLData *node) {
        int n = 1;
        for (XMLData *child = node->FirstChild(); child; child = node->NextChild()) {
            n += countNodes(child);
        }
        return n;
    }

    // The names that other data refers to: strings, views, templates,
    // tooltip definitions.
    void collect(const std::string &base, const std::string &name, const ScanNode &top) {
        for (const auto &child : top.children) {
            const ScanAttribute *id = child->attribute("name");
            if (base == "strings" && child->tag == "string") {
                if (!id || id->value.empty()) {
                    report.error(name, child->line, "a string without a name");
                    continue;
                }
                if (!strings.emplace(id->value, child->line).second)
                    report.warning(name, child->line, "string '" + id->value + "' is defined again; the first counts");
                imagesInText(name, child->line, child->text);
                popupTextStyle(name, *child, id->value);
                darkInkOutline(name, *child, id->value);
                const ScanAttribute *font = child->attribute("font");
                checkText(*fonts, font ? font->value : "font_title.ttf", name, child->line,
                          "string '" + id->value + "'", id->value, child->text, report);
                readTexts.push_back({name, child->line, "string '" + id->value + "'", child->text});
            } else if (id && base == "views" && child->tag == "view") {
                views.insert(id->value);
                viewWidgets(id->value, *child);
                // A view's own templates: its screen looks them up by name.
                localTemplates(*child);
            } else if (id && base == "templates") {
                templates.insert(id->value);
            } else if (id && base == "interfaces" && child->tag == "interface") {
                interfaces.insert(id->value);
                localTemplates(*child);
            } else if (id && base == "tooltips" && child->tag == "tooltip") {
                tooltips.insert(id->value);
            } else if (id && base == "assets" && child->tag == "asset") {
                palettes.insert(id->value);
            } else if (id && base == "popups" && child->tag == "popup") {
                popups.insert(id->value);
                const ScanAttribute *title = child->attribute("titleID");
                if (!title || title->value.empty())
                    report.error(name, child->line,
                                 "popup '" + id->value + "' has no titleID: raised without a title, it shows none");
                else
                    stringRefs.push_back({name, title->line, title->value});
            }
        }
    }

    // A popup's body is drawn on light paper and its title on the dark
    // heading: a body without a colour is drawn white, and a title without a
    // font and size is drawn in the 14-pixel default.
    void popupTextStyle(const std::string &name, const ScanNode &node, const std::string &key) {
        auto endsWith = [&key](const char *suffix) {
            const size_t n = std::strlen(suffix);
            return key.size() > n && key.compare(key.size() - n, n, suffix) == 0;
        };
        if (endsWith("_BODY") && !node.attribute("color"))
            report.error(name, node.line,
                         "string '" + key + "' has no color: a popup's body is drawn white on its light paper");
        if ((endsWith("_TITLE") || endsWith("_HEADER")) && !node.attribute("font") && !node.attribute("size"))
            report.error(name, node.line,
                         "string '" + key + "' has no font nor size: a title is drawn in the 14-pixel default");
    }

    // Every text gets a one-pixel outline, black at 30 %, unless its string
    // says otherwise. Round dark ink that outline only smears the letters
    // into a bold blot, so a dark string must name its outline: a thickness
    // (0 for none) or a colour of its own.
    void darkInkOutline(const std::string &name, const ScanNode &node, const std::string &key) {
        const ScanAttribute *colour = node.attribute("color");
        if (!colour || node.attribute("outlineThickness") || node.attribute("outlineColor")) return;
        const std::string &hex = colour->value;
        if (hex.size() != 7 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return;
        auto channel = [&hex](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
        const double lightness = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
        if (lightness < 110.0)
            report.error(name, node.line,
                         "string '" + key + "' is dark ink under the default black outline, which smears it: "
                         "give it outlineThickness=\"0\" or an outlineColor");
    }

    void viewWidgets(const std::string &view, const ScanNode &node) {
        for (const auto &child : node.children) {
            if (const ScanAttribute *id = child->attribute("name")) viewElements.insert(view + "/" + id->value);
            viewWidgets(view, *child);
        }
    }

    // A panel's or a view's own templates, at any depth: they are looked up
    // by name as the shared ones are.
    void localTemplates(const ScanNode &node) {
        for (const auto &child : node.children) {
            const ScanAttribute *id = child->attribute("name");
            if (id && child->tag == "template") templates.insert(id->value);
            localTemplates(*child);
        }
    }

    // Pictures named by the [image]...[/image] mark-up.
    void imagesInText(const std::string &name, int line, const std::string &text) {
        for (size_t at = text.find("[image]"); at != std::string::npos; at = text.find("[image]", at + 7)) {
            size_t end = text.find("[/image]", at);
            if (end == std::string::npos) {
                report.error(name, line, "[image] without [/image]");
                return;
            }
            fileRefs.push_back({name, line, text.substr(at + 7, end - at - 7)});
        }
        if (text.find("[color:") != std::string::npos && text.find("[/color]") == std::string::npos)
            report.error(name, line, "[color:...] without [/color]");
    }

    void walk(const std::string &name, const ScanNode &node, bool checked) {
        const Schema &schema = Schema::get();
        auto tag = schema.tags.find(node.tag);
        if (checked && tag == schema.tags.end()) {
            std::string hint;
            for (const auto &[known, attributes] : schema.tags)
                if (lower(known) == lower(node.tag)) hint = " (tags are exact in case: <" + known + ">)";
            report.error(name, node.line, "unknown tag <" + node.tag + ">" + hint);
        }
        // The challenges' suggestion "order" is a list of ids, not a drawing order.
        const bool idList = node.tag == "orderSuggestion";
        for (const ScanAttribute &a : node.attributes) {
            if (checked && tag != schema.tags.end() && !tag->second.count(a.key))
                report.warning(name, a.line, "<" + node.tag + "> does not read the attribute '" + a.key + "'");
            if (!idList && schema.integers.count(a.key) && !isNumber(a.value, false))
                report.error(name, a.line, "'" + a.key + "' must be a decimal integer, not '" + a.value + "'");
            if (schema.numbers.count(a.key) && !isNumber(a.value, true))
                report.error(name, a.line, "'" + a.key + "' must be a decimal number, not '" + a.value + "'");
            if (a.key == "stringID" || a.key == "textID") stringRefs.push_back({name, a.line, a.value});
            if (a.key == "tipID") tooltipRefs.push_back({name, a.line, a.value});
            // "wrap" justifies and breaks between any two characters, as text
            // without spaces needs; words of a spaced text come apart there.
            if (a.key == "align" && node.tag == "text" && a.value == "wrap")
                report.error(name, a.line,
                             "align 'wrap' splits words across lines; a spaced text wraps at its spaces with "
                             "'left', 'right', 'center' or 'justified'");
            if (a.key == "event" && !a.value.empty()) eventRefs.push_back({name, a.line, a.value});
            if (a.key == "font" && node.tag == "string") fileRefs.push_back({name, a.line, a.value});
            if (a.key == "file" && (node.tag == "loop" || node.tag == "queue" || node.tag == "incidental"))
                fileRefs.push_back({name, a.line, a.value});
        }
        if (checked) requiredChildren(name, node);
        if (node.tag == "button") buttonFaces(name, node);
        if (node.tag == "file") {
            if (node.text.empty()) report.error(name, node.line, "<file> names no file");
            else
                fileRefs.push_back({name, node.line, node.text});
        }
        for (const auto &child : node.children) walk(name, *child, checked);
    }

    // A button that draws a text label of its own over its face picture:
    // the face is checked against the labels drawn into pictures (--art).
    void buttonFaces(const std::string &name, const ScanNode &button) {
        bool labelled = false;
        for (const auto &child : button.children)
            if (const ScanAttribute *id = child->attribute("name"); child->tag == "text" && id && id->value == "label")
                labelled = true;
        if (!labelled) return;
        for (const auto &child : button.children) {
            const ScanAttribute *id = child->attribute("name");
            if (child->tag != "sprite" || !id || id->value != "face") continue;
            for (const auto &file : child->children)
                if (file->tag == "file" && !file->text.empty()) labelledFaces.push_back({name, file->line, file->text});
        }
    }
    std::vector<Reference> labelledFaces;

    // A face with a label drawn into it under a button's own label shows two
    // words over each other.
    void facesWithLabels(const std::string &manifest) {
        const std::map<std::string, std::string> labels = pictureLabels(manifest, report);
        for (const Reference &face : labelledFaces)
            if (auto drawn = labels.find(face.target); drawn != labels.end())
                report.error(face.file, face.line,
                             "the button's face '" + face.target + "' has \"" + drawn->second +
                                 "\" drawn into it, under the button's own label: use a face without one");
    }

    // The named children that the widget's or the template's code looks up.
    void requiredChildren(const std::string &name, const ScanNode &node) {
        const Schema &schema = Schema::get();
        const ScanAttribute *id = node.attribute("name");
        const std::string label = "<" + node.tag + (id ? " name='" + id->value + "'" : std::string()) + ">";
        std::vector<const std::vector<std::string> *> lists;
        auto byTag = schema.requiredChildren.find(node.tag);
        if (byTag != schema.requiredChildren.end()) lists.push_back(&byTag->second);
        if (node.tag == "template" && id)
            for (const auto &[key, children] : schema.templateChildren) {
                const bool prefix = !key.empty() && key.back() == '*';
                if (prefix ? id->value.rfind(key.substr(0, key.size() - 1), 0) == 0 : id->value == key)
                    lists.push_back(&children);
            }
        if (lists.empty()) return;
        std::set<std::string> present;
        for (const auto &child : node.children)
            if (const ScanAttribute *childName = child->attribute("name")) present.insert(childName->value);
        for (const std::vector<std::string> *children : lists)
            for (const std::string &child : *children)
                if (!present.count(child)) report.error(name, node.line, label + " lacks its child '" + child + "'");
    }

    // [SECTION] Record table

    void recordTable() {
        std::string bytes;
        if (!readFile(folder / "database.txt", bytes)) {
            report.error("database.txt", 1, "the record table is missing");
            return;
        }
        std::map<std::string, int> ids;
        int line = 0;
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find_first_of("\r\n", at);
            if (end == std::string::npos) end = bytes.size();
            std::string text = bytes.substr(at, end - at);
            ++line;
            if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
                report.warning("database.txt", line, "a CR LF line end; write LF only");
                ++end;
            }
            at = end + 1;
            if (text.empty() || text[0] == '#') continue;
            std::vector<std::string> fields = TessalyExtensions::Split(text, "\t");
            size_t hash = text.find('#');
            if (hash != std::string::npos) {
                size_t column = static_cast<size_t>(std::count(text.begin(), text.begin() + hash, '\t'));
                report.error("database.txt", line,
                             column == 3 ? "'#' in the name of a record cuts the record there"
                                         : "'#' inside a record cuts it there (column " + std::to_string(column) + ")");
                fields = TessalyExtensions::Split(text.substr(0, hash), "\t");
                if (fields.empty()) fields.push_back("");
            }
            if (Database::TypeFromKeyword(fields[0]) == 0) {
                report.error("database.txt", line, "unknown record keyword '" + fields[0] + "'");
                continue;
            }
            if (fields.size() < 2 || fields[1].empty()) {
                report.error("database.txt", line, "a record without an id");
                continue;
            }
            if (fields.size() < 3) {
                report.error("database.txt", line, "no TAB after the id: the line makes no record");
                continue;
            }
            std::string id = TessalyExtensions::ToUpper(fields[1]);
            auto [found, added] = ids.emplace(id, line);
            if (!added)
                report.error("database.txt", line,
                             "record id '" + id + "' is already defined on line " + std::to_string(found->second));
            if (fields.size() < 12)
                report.warning("database.txt", line, "record '" + id + "' has fewer than the 12 common columns");
            for (size_t c = 5; c <= 10 && c < fields.size(); ++c)
                if (!fields[c].empty() && !isNumber(fields[c], false))
                    report.error("database.txt", line, "column " + std::to_string(c) + " must be an integer");
            records.insert(id);
            // The record's name and description are shown in the panels' body font.
            for (size_t c = 3; c <= 4 && c < fields.size(); ++c) {
                const std::string what =
                    std::string(c == 3 ? "the name" : "the description") + " of record '" + id + "'";
                checkText(*fonts, "font_body.ttf", "database.txt", line, what, {}, fields[c], report);
                readTexts.push_back({"database.txt", line, what, fields[c]});
            }
            // A garment names the building it counts for (column 12).
            int32_t type = Database::TypeFromKeyword(fields[0]);
            if (type == DATUM_TYPE_BUILDING && fields.size() > 3) buildingNames.push_back(fields[3]);
            if (type >= DATUM_TYPE_FSHIRT && type <= DATUM_TYPE_MSHOES && fields.size() > 12 && !fields[12].empty())
                recordRefs.push_back({"database.txt", line, fields[12]});
        }
        for (const Reference &ref : recordRefs)
            if (!records.count(TessalyExtensions::ToUpper(ref.target)))
                report.error(ref.file, ref.line, "missing record '" + ref.target + "'");
        KMiscTools::setDataPath(folder.string().c_str());
        Database database;
        std::vector<std::string> &buildings = familySets["building"];
        std::vector<std::string> &onMap = familySets["mapbuilding"];
        for (Datum *record : database.recordsByType[DATUM_TYPE_BUILDING]) {
            auto *building = dynamic_cast<DatumBuilding *>(record);
            if (!building) continue;
            buildings.push_back(building->GetID());
            if (TessalyExtensions::ToUpper(building->GetWaypointName()) == building->GetID())
                onMap.push_back(building->GetID());
        }
        if (database.recordsById.size() != ids.size())
            report.error("database.txt", 1, "the game's reader finds " + std::to_string(database.recordsById.size()) +
                                                " records, the scan " + std::to_string(ids.size()));
        buildingNameCasings();
    }

    // Each building is called by one name: the one its record gives, or
    // that name in lower case inside a sentence.
    void buildingNameCasings() {
        for (const ReadText &read : readTexts) {
            const std::string written = otherNameCasing(read.text, buildingNames);
            if (!written.empty())
                report.error(read.file, read.line,
                             read.what + " writes a building's name as '" + written +
                                 "': write it as the building's record does, or all in lower case in a sentence");
        }
    }

    // [SECTION] Tutorial table

    // The tip ids: the second column of each row of "tutorial.txt".
    void tutorialTable() {
        std::string bytes;
        if (!readFile(folder / "tutorial.txt", bytes)) return;
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find('\n', at);
            if (end == std::string::npos) end = bytes.size();
            std::string text = bytes.substr(at, end - at);
            at = end + 1;
            if (text.empty() || text[0] == '#') continue;
            std::vector<std::string> fields = TessalyExtensions::Split(text, "\t");
            if (fields.size() > 1) tips.insert(fields[1]);
        }
    }

    // [SECTION] Media

    void media() {
        startMediaEngine();
        for (const std::string &name : files) {
            std::string ext = lower(fs::path(name).extension().string());
            bool picture = ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tga" || ext == ".bmp" ||
                           ext == ".gif";
            if (!picture && ext != ".ogg" && ext != ".ogv") continue;
            std::string bytes;
            if (!readFile(folder / name, bytes)) {
                report.error(name, 1, "cannot be read");
                continue;
            }
            if (picture) checkPicture(name, bytes, report);
            else if (ext == ".ogg")
                checkSound(name, (folder / name).string(), bytes, report);
            else
                checkMovie(name, (folder / name).string(), bytes, name == "movies/intro.ogv", report);
        }
        stopMediaEngine();
        checkMasks(folder, files, report);
    }

    // [SECTION] Cross-references

    void fileExists(const Reference &ref, bool optional) {
        std::string target = ref.target;
        for (char &c : target)
            if (c == '\\') c = '/';
        if (files.count(target)) return;
        auto caseless = filesByLower.find(lower(target));
        if (caseless != filesByLower.end())
            report.warning(ref.file, ref.line, "'" + ref.target + "' matches '" + caseless->second +
                                                   "' only ignoring case; write it exactly");
        else if (optional)
            report.warning(ref.file, ref.line, "optional file '" + ref.target + "' is missing");
        else
            report.error(ref.file, ref.line, "missing file '" + ref.target + "'");
    }

    void references() {
        for (const Reference &ref : fileRefs) fileExists(ref, false);
        for (const Reference &ref : stringRefs)
            if (!strings.count(ref.target))
                report.error(ref.file, ref.line, "missing string '" + ref.target + "' (not in strings.dat)");
        for (const Reference &ref : tooltipRefs)
            if (!tooltips.count(ref.target))
                report.error(ref.file, ref.line, "missing tooltip definition '" + ref.target + "'");
    }

    // The names registry the game compiles in (NameRegistry), read with the
    // game's own parser: each name must be in the data, optional ones only
    // warn.
    void codeNames(const std::string &path) {
        std::string text;
        if (!readFile(path, text)) return report.error(path, 1, "cannot be read");
        for (const NameRegistry::Entry &entry : NameRegistry::Parse(text)) {
            NameRegistry::Family family;
            if (!NameRegistry::SplitFamily(entry.name, family)) {
                registered[entry.kind].insert(entry.name);
                codeName(path, entry.line, entry.kind, entry.name, entry.optional);
                continue;
            }
            // A family: every member is registered and must be in the data.
            auto set = familySets.find(lower(family.set));
            if (set == familySets.end()) {
                report.error(path, entry.line, "unknown family set '{" + family.set + "}'");
                continue;
            }
            for (const std::string &member : set->second) {
                const std::string name = family.prefix + member + family.suffix;
                registered[entry.kind].insert(name);
                codeName(path, entry.line, entry.kind, name, entry.optional);
            }
        }
    }

    void codeName(const std::string &path, int line, const std::string &kind, const std::string &name,
                  bool optional) {
        // "NAME*": names built at run time from this start; one must exist.
        if (!name.empty() && name.back() == '*') {
            const std::string start = name.substr(0, name.size() - 1);
            const std::set<std::string> *pool = kind == "file" ? &files : kind == "string" ? &stringIds() : nullptr;
            bool present = kind == "event";
            if (pool) {
                auto next = pool->lower_bound(start);
                present = next != pool->end() && next->compare(0, start.size(), start) == 0;
            } else if (kind != "event") {
                report.error(path, line, "a pattern '" + name + "' of kind " + kind + ", which takes none");
                return;
            }
            if (present) return;
            const std::string text = "the code builds " + kind + " names from '" + start + "', and the data has none";
            if (optional) report.warning(path, line, text);
            else
                report.error(path, line, text);
            return;
        }
        bool present = false;
        if (kind == "file") {
            present = files.count(name) > 0;
        } else if (kind == "init") {
            present = initKeys.count(name) > 0;
        } else if (kind == "string") {
            present = strings.count(name) > 0;
        } else if (kind == "view") {
            present = views.count(name) > 0;
        } else if (kind == "template") {
            present = templates.count(name) > 0;
        } else if (kind == "tooltip") {
            present = tooltips.count(name) > 0;
        } else if (kind == "interface") {
            present = interfaces.count(name) > 0;
        } else if (kind == "record") {
            present = records.count(TessalyExtensions::ToUpper(name)) > 0;
        } else if (kind == "tip") {
            present = tips.count(name) > 0;
        } else if (kind == "palette") {
            present = palettes.count(name) > 0;
        } else if (kind == "popup") {
            present = popups.count(name) > 0;
        } else if (kind == "element") {
            present = viewElements.count(name) > 0;
        } else if (kind == "event") {
            return;
        } else {
            report.error(path, line, "unknown kind '" + kind + "'");
            return;
        }
        if (present) return;
        std::string text = "the code looks up " + kind + " '" + name + "', which the data does not have";
        if (optional) report.warning(path, line, text);
        else
            report.error(path, line, text);
    }

    const std::set<std::string> &stringIds() {
        if (stringNames.empty())
            for (const auto &[id, first] : strings) stringNames.insert(id);
        return stringNames;
    }
    std::set<std::string> stringNames;

    // Every event the data raises must be one the code listens to.
    void events() {
        const std::set<std::string> &listened = registered["event"];
        for (const Reference &ref : eventRefs)
            if (!listened.count(ref.target))
                report.error(ref.file, ref.line, "event '" + ref.target + "' has no listener in the code");
    }

    // The code's literal lookups against the registry, and the registry's
    // events against the code's listeners.
    void sources(const fs::path &root, const std::string &registry) {
        std::vector<CodeLookup> lookups = scanSources(root);
        if (lookups.empty()) return report.error(root.string(), 1, "no lookups found in the game's sources");
        std::set<std::string> listeners;
        for (const CodeLookup &lookup : lookups) {
            if (lookup.kind == "event" || lookup.kind == "heard") listeners.insert(lookup.name);
            if (lookup.kind == "raised" || lookup.kind == "heard") continue;
            const std::set<std::string> &names = registered[lookup.kind];
            bool listed = names.count(lookup.name) > 0;
            if (lookup.prefix) {
                auto next = names.lower_bound(lookup.name);
                listed = next != names.end() && next->compare(0, lookup.name.size(), lookup.name) == 0;
            }
            if (!listed)
                report.error(lookup.file, lookup.line,
                             "the code looks up " + lookup.kind + " '" + lookup.name + (lookup.prefix ? "...'" : "'") +
                                 ", which the names registry (" + registry + ") does not list");
        }
        for (const std::string &event : registered["event"])
            if (!listeners.count(event))
                report.error(registry, 1, "event '" + event + "' is listed, but nothing in the code listens to it");
        std::set<std::string> dataRaised;
        for (const Reference &ref : eventRefs) dataRaised.insert(ref.target);
        std::vector<ExcusedEvent> unraised;
        if (!unraisedList.empty()) unraised = readExcusedEvents(unraisedList, report);
        checkHeardEvents(lookups, dataRaised, unraised, unraisedList, report);
        std::vector<ExcusedEvent> unheard;
        if (!unheardList.empty()) unheard = readExcusedEvents(unheardList, report);
        checkRaisedEvents(lookups, unheard, unheardList, report);
    }
    std::string unraisedList;
    std::string unheardList;
};

} // namespace

int main(int argc, char **argv) {
    Lint lint;
    std::string names, sources, art;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--narrow") == 0) lint.narrow = true;
        else if (std::strcmp(argv[i], "--names") == 0 && i + 1 < argc)
            names = argv[++i];
        else if (std::strcmp(argv[i], "--sources") == 0 && i + 1 < argc)
            sources = argv[++i];
        else if (std::strcmp(argv[i], "--art") == 0 && i + 1 < argc)
            art = argv[++i];
        else if (std::strcmp(argv[i], "--unraised") == 0 && i + 1 < argc)
            lint.unraisedList = argv[++i];
        else if (std::strcmp(argv[i], "--unheard") == 0 && i + 1 < argc)
            lint.unheardList = argv[++i];
        else if (lint.folder.empty())
            lint.folder = argv[i];
        else {
            std::fprintf(stderr, "usage: contentlint FOLDER [--narrow] [--names FILE [--sources ROOT [--unraised LIST] [--unheard LIST]]] [--art MANIFEST]\n");
            return 2;
        }
    }
    if (lint.folder.empty() || !fs::is_directory(lint.folder)) {
        std::fprintf(stderr, "usage: contentlint FOLDER [--narrow] [--names FILE [--sources ROOT [--unraised LIST] [--unheard LIST]]] [--art MANIFEST]\n");
        return 2;
    }
    lint.fonts = std::make_unique<FontSet>(lint.folder.string());
    lint.listFiles();
    lint.stringsTable();
    lint.dataFiles();
    lint.recordTable();
    lint.tutorialTable();
    lint.media();
    lint.references();
    if (!art.empty()) {
        checkPictureLabels(*lint.fonts, art, lint.report);
        checkPictureKinds(art, lint.report);
        lint.facesWithLabels(art);
    }
    if (!names.empty()) {
        lint.codeNames(names);
        lint.events();
        if (!sources.empty()) lint.sources(sources, names);
    }
    std::printf("contentlint: %s layout, %zu files, %d errors, %d warnings\n", lint.narrow ? "narrow" : "wide",
                lint.files.size(), lint.report.errors(), lint.report.warnings());
    return lint.report.errors() ? 1 : 0;
}
