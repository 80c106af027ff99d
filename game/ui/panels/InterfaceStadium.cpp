#include "game/ui/panels/InterfaceStadium.h"

#include <algorithm>
#include <limits>

#include "game/sim/city/SportsManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"

namespace {

// A record's cost is a negative money change; the price shown is positive.
int32_t PriceOf(const Datum *record) {
    if (!record) return 0;
    const int64_t price = -static_cast<int64_t>(record->money);
    return static_cast<int32_t>(std::min<int64_t>(price, std::numeric_limits<int32_t>::max()));
}

} // namespace

InterfaceStadium::InterfaceStadium(KUIElement *parentElement)
    : Interface(parentElement, "bldg_stadium", "stadium") {
    init();
}

InterfaceStadium::~InterfaceStadium() = default;

GuiText *InterfaceStadium::Text(const char *containerName, const char *textName) {
    return dynamic_cast<GuiText *>(element(containerName, textName));
}

void InterfaceStadium::init() {
    Refresh();
    for (const char *textName : {"TXT_CHAMPIONSHIP_WON", "TXT_CHAMPIONSHIP_LOST"})
        if (KUIElement *text = element("stats", textName)) text->setVisible(false, false);
    auto *button = dynamic_cast<GuiButton *>(element("watch", "BTN_WATCH"));
    auto *label = button ? dynamic_cast<GuiText *>(button->GetElement("label")) : nullptr;
    if (label) label->SetStringValues(PriceOf(database ? database->GetDatum("GAME_WON") : nullptr), 0, 0);
}

void InterfaceStadium::Refresh() {
    if (!g_sportsManager) return;
    const SportsManager &sports = *g_sportsManager;
    if (GuiText *record = Text("stats", "TXT_RECORD"))
        record->SetStringValues(sports.numGamesWon, sports.game - sports.numGamesWon, 0);
    if (GuiText *seasons = Text("stats", "TXT_SEASONS")) seasons->SetStringValues(sports.numSeasonsWon, 0, 0);
    if (GuiText *superfan = Text("stats", "TXT_SUPERFAN")) {
        const int32_t toGo = SportsManager::kSuperFanGames - sports.gamesWatchedThisSeason;
        if (toGo > 1)
            superfan->SetStringValues(toGo, 0, 0);
        else if (toGo == 1)
            superfan->SetStringID("STADIUM_SUPERFAN_SINGULAR", 1, 0, 0);
        else
            superfan->SetStringID("STADIUM_ACTUAL_SUPERFAN");
    }
    if (GuiText *games = Text("stats", "TXT_GAME"))
        games->SetStringValues(SportsManager::kGamesPerSeason - sports.game, 0, 0);
    KUIElement *button = element("watch", "BTN_WATCH");
    if (button) button->setVisible(!sports.gamePlayedToday, false);
    if (GuiText *watch = Text("watch", "TXT_WATCH"))
        watch->SetStringID(sports.gamePlayedToday ? "STADIUM_GAME_ALREADY_PLAYED" : "STADIUM_WATCH");
}

void InterfaceStadium::ShowSkip() {
    // The skip button, hidden until the first game, stands in the panel's
    // bottom corner, below the result board, while a game plays.
    if (KUIElement *skip = container("skip")) skip->setVisible(true, false);
    animateContainer("watch", "ANIM_WATCH_HIDE");
    animateContainer("skip", "ANIM_SKIP_SHOW");
}

void InterfaceStadium::ShowWatch() {
    animateContainer("watch", "ANIM_WATCH_SHOW");
    animateContainer("skip", "ANIM_SKIP_HIDE");
}

void InterfaceStadium::ShowGameResult(bool won) {
    for (const char *textName : {"TXT_RECORD", "TXT_GAME"})
        if (KUIElement *text = element("stats", textName)) text->setVisible(false, false);
    if (KUIElement *outcome = element("stats", won ? "TXT_CHAMPIONSHIP_WON" : "TXT_CHAMPIONSHIP_LOST"))
        outcome->setVisible(true, false);
}
