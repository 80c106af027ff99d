#include "game/gui/FontSystem.h"

#include <map>

#include "engine/core/KMiscTools.h"
#include "engine/platform/KTrueText.h"
#include "game/framework/Debug.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {
// The nodes belong to the merged data tree, which outlives the table.
std::map<std::string, XMLData *> stringNodes;
// By "file_size", in key order. Plain pointers, deleted by Release only: a
// face deleted by the map's own destructor at exit would outlive FreeType.
std::map<std::string, KTrueText *> fonts;
} // namespace

void FontSystem::Init(XMLData *strings) {
    stringNodes.clear();
    if (!strings) {
        DebugPrint(2, "FontSystem::Init()  XMLData for strings does not exist\n");
        return;
    }
    for (XMLData *node = strings->GetChild("string"); node; node = strings->NextChildNamed("string")) {
        std::string id = node->GetProperty("name");
        if (!stringNodes.emplace(id, node).second)
            DebugPrint(2, "String '%s' has already been defined\n", id.c_str());
    }
}

void FontSystem::ClearStrings() {
    stringNodes.clear();
}

XMLData *FontSystem::GetStringNode(const std::string &id) {
    auto found = stringNodes.find(id);
    return found == stringNodes.end() ? nullptr : found->second;
}

XMLData *FontSystem::GetShownStringNode(const std::string &id) {
    XMLData *node = GetStringNode(id);
    if (!node && !id.empty()) NameRegistry::NoteFailedLookup("string", id);
    return node;
}

std::string FontSystem::GetString(const std::string &id) {
    return GetString(id, {});
}

std::string FontSystem::GetString(const std::string &id, const std::vector<std::string> &values) {
    XMLData *node = GetStringNode(id);
    if (!node) {
        NameRegistry::NoteFailedLookup("string", id);
        return id;
    }
    std::string text = node->GetValue();
    TessalyExtensions::ReplaceAll(text, "\\n", "\n");
    for (size_t i = 0; i < values.size(); ++i)
        TessalyExtensions::ReplaceAll(text, "{" + std::to_string(i) + "}", values[i]);
    return text;
}

void FontSystem::DEBUG_correctFontSize(int32_t &size) {
    int32_t corrected = size;
    if (size >= 28 && size <= 32)
        corrected = 27;
    else if (size == 40 || size == 41)
        corrected = 39;
    else if (size == 48)
        corrected = 47;
    if (corrected == size) return;
    DebugPrint(
        4, "***WARNING: DEBUG_correctFontSize has fixed a font size %i to %i... waiting for Tessaly fix!\n",
        size, corrected);
    size = corrected;
}

KTrueText *FontSystem::GetFontWithSize(const std::string &fileName, int32_t size) {
    KTrueText *&font = fonts[fileName + "_" + std::to_string(size)];
    if (!font) {
        DebugPrint(4, "FontSystem::GetFontWithSize()  Creating new font instance of %s with size %i\n",
                   fileName.c_str(), size);
        // A name from data that would leave the data folder resolves to the
        // empty text, which opens nothing.
        std::string path = KMiscTools::resolveDataName(fileName.c_str());
        font = new KTrueText(path.c_str());
    }
    font->setHeightPix(size);
    return font;
}

void FontSystem::Release() {
    DebugPrint(4, "FontSystem::Release()  Releasing memory for fonts\n");
    for (const auto &[key, font] : fonts) {
        DebugPrint(4, "   Releasing size %s\n", key.c_str());
        delete font;
    }
    fonts.clear();
}
