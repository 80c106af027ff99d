// Player: the character that the user plays, reached through g_player.
// For now it holds only what the record classes read: the player's name and
// whether the player won the prize of "EVENT_KNOBEL_PRIZE". The character
// model completes it.
#pragma once

#include <string>

class Player {
public:
    Player() = default;
    virtual ~Player() = default;
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    virtual std::string GetName() const { return name; }

    std::string name;
    bool hasWoKnobelPrize = false;
};

// The one full player of a running game; null before a game starts.
extern Player *g_player;
