// Player: the character that the user plays, reached through g_player and
// registered as "PLAYER". For now it holds what the character model needs:
// the player flag and id, its registration, the scoreboard-copy flag and the
// edicts flag that speeds its walk. The player's own rules (the day's clock,
// friends, dating, children, the saved "player" element, its versions of the
// virtual operations) complete it.
#pragma once

#include "game/characters/Character.h"

class XMLData;

class Player : public Character {
public:
    // A scoreboard copy is detached: it does not enter the registry.
    explicit Player(XMLData *element = nullptr, bool isScoreboardCopy = false);
    ~Player() override;

    // Writes nothing yet: the saved "player" element comes with the player's
    // own rules.
    void save(XMLData *root) override;

    // isPlayer, the id "PLAYER" and, unless a scoreboard copy, the registry
    // entry, then the player's own defaults.
    void SetDefaults();

    bool isScoreboardCopy = false;
    // Sent to the city hall to set the mayor's edicts: walks at the fast
    // speed. Not saved.
    bool settingEdicts = false;
};

// The one full player of a running game; null before a game starts.
extern Player *g_player;
