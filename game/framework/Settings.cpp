#include "game/framework/Settings.h"

#include <algorithm>
#include <cmath>

#include "game/framework/Debug.h"
#include "game/framework/XMLData.h"

Settings *Settings::current = nullptr;
Settings *Settings::building = nullptr;
void (*Settings::applyDisplay)(bool fullscreen, bool customCursor) = nullptr;

Settings::Settings(XMLData *node) {
    Read(node);
    Settings *outer = building;
    building = this;
    if (applyDisplay) applyDisplay(fullscreen, customCursor);
    building = outer;
    DebugSetDetailFromSettings(logDetail);
}

Settings::~Settings() {
    if (current == this) current = nullptr;
    if (building == this) building = nullptr;
}

void Settings::Read(XMLData *node) {
    XMLData *data = node ? node->GetChild("settingsData") : nullptr;
    if (!data) return;
    struct Flag {
        const char *key;
        bool &field;
    };
    for (Flag flag : {Flag{"fullscreen", fullscreen}, Flag{"widescreen", widescreen},
                      Flag{"customCursor", customCursor}, Flag{"effects", effects}, Flag{"voiceover", voiceover}})
        if (data->HasProperty(flag.key)) data->GetPropertyBool(flag.key, flag.field);
    if (data->PropertyEquals("logLevel", kDebugLevelDetail)) logDetail = true;
    if (data->PropertyEquals("logLevel", kDebugLevelNormal)) logDetail = false;
    // The volumes go from 0 to 1; a saved one outside is brought inside and
    // one that is no number (NaN, infinite) keeps its value, as the master
    // volumes are whole percentages made from them.
    struct Volume {
        const char *key;
        float &field;
    };
    for (Volume volume : {Volume{"soundVolume", soundVolume}, Volume{"musicVolume", musicVolume}}) {
        if (!data->HasProperty(volume.key)) continue;
        float saved = volume.field;
        data->GetPropertyFloat(volume.key, saved);
        if (std::isfinite(saved)) volume.field = std::clamp(saved, 0.0f, 1.0f);
    }
}

void Settings::save(XMLData *parent) {
    if (!parent) return;
    XMLData node;
    node.SetName("settings");
    XMLData *data = node.AddChild("settingsData");
    data->SetPropertyBool("fullscreen", fullscreen);
    data->SetPropertyBool("widescreen", widescreen);
    data->SetPropertyBool("customCursor", customCursor);
    data->SetPropertyBool("effects", effects);
    data->SetPropertyBool("voiceover", voiceover);
    data->SetPropertyFloat("soundVolume", soundVolume);
    data->SetPropertyFloat("musicVolume", musicVolume);
    if (logDetail) data->SetPropertyString("logLevel", kDebugLevelDetail);
    parent->AppendCopy(&node);
}
