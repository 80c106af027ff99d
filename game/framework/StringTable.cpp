#include "game/framework/StringTable.h"

#include <map>

#include "game/framework/Debug.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {
// The nodes belong to the merged data tree, which outlives the table.
std::map<std::string, XMLData *> stringNodes;
} // namespace

void FontSystem::Init(XMLData *strings) {
    stringNodes.clear();
    if (!strings) {
        DebugPrint(kChannelError, "FontSystem::Init()  XMLData for strings does not exist\n");
        return;
    }
    for (XMLData *node = strings->GetChild("string"); node; node = strings->NextChildNamed("string")) {
        std::string id = node->GetProperty("name");
        if (!stringNodes.emplace(id, node).second)
            DebugPrint(kChannelError, "String '%s' has already been defined\n", id.c_str());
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
    for (size_t i = 0; i < values.size(); ++i) {
        ChoosePluralForms(text, i, values[i]);
        TessalyExtensions::ReplaceAll(text, "{" + std::to_string(i) + "}", values[i]);
    }
    return text;
}

void FontSystem::ChoosePluralForms(std::string &text, size_t slot, const std::string &value) {
    const std::string open = "{" + std::to_string(slot) + "|";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t bar = text.find('|', at + open.size());
        const size_t close = text.find('}', at + open.size());
        // A form without its second word or its brace is left as written.
        if (bar == std::string::npos || close == std::string::npos || close < bar) {
            at += open.size();
            continue;
        }
        const bool one = value == "1" || value == "-1";
        const std::string form = one ? text.substr(at + open.size(), bar - at - open.size())
                                     : text.substr(bar + 1, close - bar - 1);
        text.replace(at, close + 1 - at, form);
        at += form.size();
    }
}
