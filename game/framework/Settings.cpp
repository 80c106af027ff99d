#include "game/framework/Settings.h"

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
    if (data->HasProperty("soundVolume")) data->GetPropertyFloat("soundVolume", soundVolume);
    if (data->HasProperty("musicVolume")) data->GetPropertyFloat("musicVolume", musicVolume);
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
    parent->AppendCopy(&node);
}
