#include "game/characters/Player.h"

Player *g_player = nullptr;

Player::Player(XMLData *element, bool theIsScoreboardCopy) : isScoreboardCopy(theIsScoreboardCopy) {
    SetDefaults();
    if (element) InitWithProfileXML(element);
}

Player::~Player() = default;

void Player::save(XMLData *) {}

void Player::SetDefaults() {
    isPlayer = true;
    id = "PLAYER";
    if (!isScoreboardCopy) AddToRegistry();
    settingEdicts = false;
}
