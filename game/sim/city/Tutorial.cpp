#include "game/sim/city/Tutorial.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/ICityManager.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

Tutorial *g_tutorial = nullptr;

namespace {

using Columns = std::vector<std::string>;

// The whole file through the resource layer; false when it cannot be opened.
bool ReadTable(const char *fileName, std::string &bytes) {
    KResource resource;
    if (resource.openResource(KMiscTools::resolveDataPath(fileName), K_RES_READ) != K_RES_OK) {
        DebugError(false, "Tutorial()  Cannot load file '%s'", fileName);
        return false;
    }
    char block[65536];
    size_t count;
    while ((count = resource.readSome(block, sizeof block)) > 0)
        bytes.append(block, count);
    resource.close();
    return true;
}

// Calls the handler with the fields of every line that ends with a line
// break and holds no "#".
void ForEachLine(const std::string &bytes, const std::function<void(const Columns &)> &handler) {
    Columns fields(1);
    bool comment = false;
    for (char byte : bytes) {
        if (byte == '\n' || byte == '\r') {
            if (!comment) handler(fields);
            fields.assign(1, std::string());
            comment = false;
        } else if (byte == '#') {
            comment = true;
        } else if (byte == '\t') {
            fields.emplace_back();
        } else {
            fields.back().push_back(byte);
        }
    }
}

// The tables are data files written with '.' as the decimal point.
float ParseFloatC(const std::string &text) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return TessalyExtensions::NarrowToFloat(strtod_l(text.c_str(), nullptr, c));
}

// Field i when present and not empty.
const std::string *Field(const Columns &fields, size_t i) {
    return i < fields.size() && !fields[i].empty() ? &fields[i] : nullptr;
}

void SetText(const Columns &fields, size_t i, std::string &field) {
    if (const std::string *text = Field(fields, i)) field = *text;
}

void SetInt(const Columns &fields, size_t i, int32_t &field) {
    if (const std::string *text = Field(fields, i)) field = TessalyExtensions::ParseInt(*text);
}

void SetFloat(const Columns &fields, size_t i, float &field) {
    if (const std::string *text = Field(fields, i)) field = ParseFloatC(*text);
}

void SetFlag(const Columns &fields, size_t i, bool &field) {
    if (const std::string *text = Field(fields, i)) field = TessalyExtensions::ParseInt(*text) != 0;
}

} // namespace

Tutorial::Tutorial() {
    load();
}

Tutorial::~Tutorial() = default;

bool Tutorial::ReadTips(const char *fileName) {
    std::string bytes;
    if (!ReadTable(fileName, bytes)) return false;
    ForEachLine(bytes, [this](const Columns &fields) {
        TutorialTip tip;
        tip.wideX = tip.wideY = tip.x = tip.y = tip.width = tip.height = tip.guidePose = -1;
        SetText(fields, 1, tip.id);
        SetInt(fields, 2, tip.wideX);
        SetInt(fields, 3, tip.wideY);
        SetInt(fields, 4, tip.x);
        SetInt(fields, 5, tip.y);
        SetInt(fields, 6, tip.width);
        SetInt(fields, 7, tip.height);
        SetText(fields, 8, tip.text);
        SetFlag(fields, 9, tip.always);
        SetFlag(fields, 10, tip.repeatable);
        SetFlag(fields, 11, tip.mapOnly);
        SetInt(fields, 12, tip.guidePose);
        if (tip.id.empty() || tip.text.empty() || tip.wideX == -1 || tip.wideY == -1) return;
        tips[tip.id] = tip;
    });
    return true;
}

bool Tutorial::ReadCircles(const char *fileName) {
    std::string bytes;
    if (!ReadTable(fileName, bytes)) return false;
    ForEachLine(bytes, [this](const Columns &fields) {
        TutorialCircle circle;
        circle.wideX = circle.wideY = circle.x = circle.y = -1;
        circle.scale = circle.spare = -1.0f;
        SetText(fields, 1, circle.id);
        SetText(fields, 2, circle.image);
        SetInt(fields, 3, circle.wideX);
        SetInt(fields, 4, circle.wideY);
        SetInt(fields, 5, circle.x);
        SetInt(fields, 6, circle.y);
        SetFloat(fields, 7, circle.scale);
        SetFloat(fields, 8, circle.spare);
        SetFloat(fields, 9, circle.rotation);
        if (circle.id.empty() || circle.image.empty() || circle.wideX == -1 || circle.wideY == -1) return;
        circles[circle.id] = circle;
    });
    return true;
}

void Tutorial::load() {
    enabled = true;
    if (!ReadTips("tutorial.txt")) return;
    if (!ReadCircles("tutorialCircles.txt")) return;
    loadProgress(nullptr);
}

void Tutorial::loadProgress(XMLData *root) {
    for (auto &entry : tips)
        entry.second.shown = false;

    XMLData saved;
    XMLData *progress = nullptr;
    if (root) {
        progress = root->GetChild("tutorial");
    } else if (Profile *profile = ProfileManager::GetCurrentProfile()) {
        if (profile->GetData("tutorial", &saved, true, "GAME")) progress = saved.GetChild("tutorial");
    }
    ReadSavedFields(progress, *this);
}

void Tutorial::save(XMLData *root) {
    if (root) WriteSavedFields(root->AddChild("tutorial"), *this);
}

void Tutorial::saveShownTips(XMLData *element) const {
    for (const auto &[id, tip] : tips)
        if (tip.shown) element->AddChild("shownTutorial")->SetPropertyString("id", id);
}

void Tutorial::loadShownTips(XMLData *element) {
    bool started = false;
    for (XMLData *child = element->FirstChild(); child; child = element->NextChild()) {
        started = started || child->GetName() == "shownTutorial";
        if (!started) continue;
        std::string id;
        ReadSavedProperty(child, "id", id);
        Tip(id).shown = true;
    }
}

TutorialTip &Tutorial::Tip(const std::string &id) {
    auto [entry, added] = tips.try_emplace(id);
    if (added) entry->second.id = id;
    return entry->second;
}

bool Tutorial::isShown(const std::string &id) {
    return Tip(id).shown;
}

void Tutorial::setShown(const std::string &id, bool shown, bool quiet) {
    Tip(id).shown = shown;
    if (id == "GET_JOB_1")
        RaiseUnlockLevel(-2, quiet);
    else if (id == "CHALLENGE_COMPLETE_4")
        RaiseUnlockLevel(0, quiet);
}

void Tutorial::RaiseUnlockLevel(int32_t level, bool quiet) {
    // Between a profile's tear-down and the next build there is no city to
    // unlock anything in.
    if (!g_player || !g_buildingManager) return;
    // The level only rises: a step that comes after a completed challenge
    // has ended the tutorial's levels must not lower the saved level, which
    // would close buildings at the next load.
    g_player->negativeUnlockLevel = std::max(g_player->negativeUnlockLevel, level);
    g_buildingManager->unlockBuildingsUpTo(level);
    if (!quiet) EventHandler::TriggerEvents(new EEvent("EVENT_START_UNLOCK_ANIMATION"));
}

TutorialTip Tutorial::getTip(const std::string &id) {
    return Tip(id);
}

TutorialCircle Tutorial::getCircle(const std::string &id) {
    auto [entry, added] = circles.try_emplace(id);
    if (added) entry->second.id = id;
    return entry->second;
}

bool Tutorial::isAlertBarTipPending() {
    return g_tutorial && g_tutorial->enabled && !g_tutorial->isShown("ALERT_BAR");
}

bool Tutorial::isEnabled() {
    return g_tutorial && g_tutorial->enabled;
}
