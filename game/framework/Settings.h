// Settings: the player's options, stored in the saved game as "settings" >
// "settingsData". One record at a time, held in Settings::current.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "game/framework/Debug.h"
#include "game/framework/ISaveable.h"
#include "game/framework/SavedFields.h"
#include "game/framework/TessalyExtensions.h"

class XMLData;

class Settings : public ISaveable {
public:
    // node: a "settings" element, or null for every default. Applies the
    // full-screen and cursor choices (nothing happens before the window) and
    // the log's level.
    explicit Settings(XMLData *node);
    ~Settings() override;
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // The values present in the node's "settingsData" replace the fields.
    void Read(XMLData *node);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Child("settingsData", [&](auto &data) {
            data.Value("fullscreen", self.fullscreen);
            data.Value("widescreen", self.widescreen);
            data.Value("customCursor", self.customCursor);
            data.Value("effects", self.effects);
            data.Value("voiceover", self.voiceover);
            // The volumes go from 0 to 1; a saved one outside is brought
            // inside and one that is no number (NaN, infinite) keeps its
            // value, as the master volumes are whole percentages made from
            // them.
            auto volume = [&](const char *key, auto &field) {
                if constexpr (Io::kWriting) {
                    data.Value(key, field);
                } else {
                    float saved = field;
                    data.Value(key, saved);
                    if (std::isfinite(saved)) field = std::clamp(saved, 0.0f, 1.0f);
                }
            };
            volume("soundVolume", self.soundVolume);
            volume("musicVolume", self.musicVolume);
            // Written only when set: "normal" is its absence.
            std::string level = self.logDetail ? kDebugLevelDetail : "";
            if (!Io::kWriting || self.logDetail) data.Value("logLevel", level);
            if constexpr (!Io::kWriting) {
                if (TessalyExtensions::ToLower(level) == kDebugLevelDetail) self.logDetail = true;
                if (TessalyExtensions::ToLower(level) == kDebugLevelNormal) self.logDetail = false;
            }
        });
    }

    float musicVolume = 0.6f;
    float soundVolume = 1.0f;
    bool fullscreen = true;
    bool widescreen = true;
    bool customCursor = true;
    bool effects = true;
    bool voiceover = true;
    // "logLevel" = "detail": the log holds the game's details as well as its
    // failures (Debug.h). Written only when set, so "normal" is its absence.
    bool logDetail = false;

    // The settings record of the run, or null.
    static Settings *current;
    // The record whose constructor is running, or null: full-screen changes
    // made meanwhile belong to it.
    static Settings *building;
    // Applies the full-screen and cursor choices to the window: the
    // application installs it when its code is linked in; without it the
    // choices are only kept.
    static void (*applyDisplay)(bool fullscreen, bool customCursor);
};
