// Items: the pictures of the records, drawn from the record table and the
// item list "art/items.txt", and their "asset" entries in "assets.dat".
//
// Every record of a listed type gets an asset of its id (the avatar parts
// that have sprites of their own keep them). A record with a palette in the
// asset sources, and every piece the code colours itself (worn clothes, the
// swatch), is drawn as a colour mask shared by its shape ("base", under
// images/masks/items/) with the shape's outline ("detail"); any other gets a
// picture of its own in the list's colour, a little lighter for each further
// record of its type, so that neighbours on a shelf differ.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/Canvas.h"

namespace contentgen {

struct Record {
    std::string type; // lower case
    std::string id;
};

// The records of the joined record table, in table order.
std::vector<Record> parseRecords(const std::string &table);

class ItemArt {
public:
    using Emit = std::function<void(const std::string &name, const Canvas &picture)>;
    using Fail = std::function<void(const std::string &where, const std::string &what)>;

    // Reads one line of the item list; false for a line it cannot read.
    bool line(const std::vector<std::string> &words);

    // Draws the pictures (through `emit`) and returns the assets body with
    // the sprites merged in: into the asset of the same name where the
    // sources have one, else as a new asset at the end.
    std::string build(const std::vector<Record> &records, const std::string &assetsBody, const Emit &emit,
                      const Fail &fail);

    // The shape names known to the drawing; a name ending in ".svg" is a
    // template under the SVG folder (see setSvgFolder).
    static bool knownShape(const std::string &shape);

    // The folder of the SVG templates that shapes may name.
    void setSvgFolder(std::string folder) { svgFolder_ = std::move(folder); }

private:
    struct Look {
        std::string shape;
        int width = 0, height = 0;
        Colour colour;
        // A template's own parameters (NAME=VALUE words after the colour).
        std::map<std::string, std::string> params;
    };
    struct Worn {
        std::string piece; // "BODY" stands for every body record
        Look look;
    };
    struct Companion {
        std::string suffix;
        Look look;
    };

    std::map<std::string, Look> byType_;
    Look fallback_;
    bool hasFallback_ = false;
    std::map<std::string, Look> byRecord_;
    std::vector<std::pair<std::string, Look>> icons_;
    std::vector<std::pair<std::string, Look>> maskIcons_;
    std::map<std::string, std::vector<Worn>> worn_;         // by record type
    std::map<std::string, std::vector<Worn>> wornByRecord_; // by record id, upper case
    std::map<std::string, std::vector<Companion>> companions_;
    std::vector<std::string> bodyTypes_;
    std::string svgFolder_;
};

} // namespace contentgen
