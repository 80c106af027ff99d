#include "game/city/Tutorial.h"

Tutorial *g_tutorial = nullptr;

TutorialTip &Tutorial::Tip(const std::string &id) {
    auto [entry, added] = tips.try_emplace(id);
    if (added) entry->second.id = id;
    return entry->second;
}

bool Tutorial::isShown(const std::string &id) {
    return Tip(id).shown;
}

void Tutorial::setShown(const std::string &id, bool shown, bool) {
    Tip(id).shown = shown;
}

TutorialTip Tutorial::getTip(const std::string &id) {
    return Tip(id);
}
