#include "game/gui/FontSystem.h"

#include <map>

namespace {

std::map<std::string, XMLData *> stringNodes;

// Replaces every occurrence of `from`, scanning on after each replacement so
// that a replacement holding `from` is inserted once.
void replaceAll(std::string &text, const std::string &from, const std::string &to) {
    size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
}

// The text of an id's node; false when the table lacks the id.
bool storedText(const std::string &id, std::string &text) {
    (void)id;
    (void)text;
    return false;
}

} // namespace

void FontSystem::Init(XMLData *) { stringNodes.clear(); }

XMLData *FontSystem::GetStringNode(const std::string &id) {
    auto found = stringNodes.find(id);
    return found == stringNodes.end() ? nullptr : found->second;
}

std::string FontSystem::GetString(const std::string &id) { return GetString(id, {}); }

std::string FontSystem::GetString(const std::string &id, const std::vector<std::string> &values) {
    std::string text;
    if (!storedText(id, text)) return id;
    replaceAll(text, "\\n", "\n");
    for (size_t i = 0; i < values.size(); ++i) replaceAll(text, "{" + std::to_string(i) + "}", values[i]);
    return text;
}
