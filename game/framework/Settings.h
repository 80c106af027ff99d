// Settings: the player's options, stored in the saved game as "settings" >
// "settingsData". One record at a time, held in Settings::current.
#pragma once

#include "game/framework/ISaveable.h"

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
