#include "game/ui/hud/GuiFanfare.h"

#include <string>

#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiSidebar.h"

namespace {

// A looping sprite of the frames base + letter + i + ".png", i = 0 .. lastFrame.
GuiSprite *MakePiece(KUIElement *parent, const char *base, char letter, int32_t lastFrame) {
    const std::string prefix = base + std::string(1, letter);
    auto *sprite = new GuiSprite(parent, 2, true);
    sprite->AddFramesByPattern(prefix.c_str(), 0, lastFrame, ".png", 1, false, 0);
    sprite->Play();
    return sprite;
}

// One step of the pieces of one kind; true when any of them was visible.
bool StepPieces(std::vector<GuiSprite *> &sprites, std::vector<std::pair<float, float>> &positions,
                const std::vector<int32_t> &speeds, int32_t inPlay, bool rising) {
    bool seen = false;
    for (size_t i = 0; i < sprites.size() && i < static_cast<size_t>(inPlay); i++) {
        GuiSprite *sprite = sprites[i];
        if (!sprite->visible) continue;
        seen = true;
        positions[i].second += static_cast<float>(speeds[i]);
        sprite->setPosition(positions[i].first, positions[i].second);
        const float row = positions[i].second;
        if (rising ? row < GuiFanfare::kBalloonGoneAbove : row > GuiFanfare::kConfettiGoneBelow)
            sprite->setVisible(false, false);
    }
    return seen;
}

} // namespace

GuiFanfare::GuiFanfare(KUIElement *parentElement, int32_t balloonsWanted, int32_t confettiWanted, int32_t atX,
                       int32_t atY)
    : KUIElement(parentElement) {
    using TessalyExtensions::Rand;
    using TessalyExtensions::RandomInt;
    addClassTag("GuiFanfare");
    for (int32_t i = 0; i < balloonsWanted; i++) {
        const char letter = static_cast<char>('A' + RandomInt(0.0f, 4.0f));
        balloons.push_back(MakePiece(this, "images/fx/balloon", letter, 7));
        balloonPositions.emplace_back(0.0f, 0.0f);
        balloonSpeeds.push_back(-12);
    }
    balloonCount = static_cast<int32_t>(balloons.size());
    for (int32_t i = 0; i < confettiWanted; i++) {
        const char letter = static_cast<char>('A' + RandomInt(0.0f, 5.0f));
        confetti.push_back(MakePiece(this, "images/fx/confetti", letter, 6));
        confettiPositions.emplace_back(0.0f, 0.0f);
        confettiSpeeds.push_back(5);
    }
    confettiCount = static_cast<int32_t>(confetti.size());

    const int32_t range = BalloonRange();
    for (size_t i = 0; i < balloons.size(); i++) {
        balloonPositions[i].first = static_cast<float>(Rand() % range);
        balloonPositions[i].second = static_cast<float>(900 + Rand() % 1330);
        balloonSpeeds[i] = Rand() % 4 - 12;
        balloons[i]->setVisible(true, false);
        balloons[i]->setPosition(balloonPositions[i].first, balloonPositions[i].second);
    }
    for (size_t i = 0; i < confetti.size(); i++) {
        confettiPositions[i].first = static_cast<float>(Rand() % (range + 80));
        confettiPositions[i].second = static_cast<float>(-(Rand() % 1240));
        confettiSpeeds[i] = Rand() % 4 + 5;
        confetti[i]->setVisible(true, false);
        confetti[i]->setPosition(confettiPositions[i].first, confettiPositions[i].second);
    }
    // The pieces rise and fall in their columns: one whose column crosses
    // the player's portrait takes the column just past it, so that the
    // celebration keeps off the face.
    float faceX0 = 0.0f, faceY0 = 0.0f, faceX1 = 0.0f, faceY1 = 0.0f;
    if (GuiSidebar::PortraitArea(parentElement, faceX0, faceY0, faceX1, faceY1)) {
        const float left = faceX0 - static_cast<float>(atX), right = faceX1 - static_cast<float>(atX);
        const auto keepOff = [left, right](std::vector<GuiSprite *> &pieces,
                                           std::vector<std::pair<float, float>> &places) {
            for (size_t i = 0; i < pieces.size(); i++) {
                float &column = places[i].first;
                if (column < right && left < column + pieces[i]->getWidth()) column = right;
                pieces[i]->setPosition(column, places[i].second);
            }
        };
        keepOff(balloons, balloonPositions);
        keepOff(confetti, confettiPositions);
    }
    done = balloonCount == 0 && confettiCount == 0;
    setPosition(static_cast<float>(atX), static_cast<float>(atY));
    setSize(1.0f, 1.0f);
}

int32_t GuiFanfare::BalloonRange() {
    return ScreenGeometry::LogicalWidth() - 115;
}

void GuiFanfare::Start() {
    if (!done) return;
    for (GuiSprite *sprite : balloons)
        sprite->setVisible(false, false);
    for (GuiSprite *sprite : confetti)
        sprite->setVisible(false, false);
    done = false;
}

void GuiFanfare::update() {
    if (done) return;
    const bool balloonSeen = StepPieces(balloons, balloonPositions, balloonSpeeds, balloonCount, true);
    const bool confettiSeen = StepPieces(confetti, confettiPositions, confettiSpeeds, confettiCount, false);
    if (!balloonSeen && !confettiSeen) done = true;
}
