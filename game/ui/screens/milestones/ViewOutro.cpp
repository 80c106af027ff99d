#include "game/ui/screens/milestones/ViewOutro.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/GameData.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiOutro.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"

namespace {

constexpr int32_t kSpentOutro = 0;

int32_t NodeOffset(XMLData *node, const char *key) {
    return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : 0;
}

} // namespace

ViewOutro::ViewOutro() : View("ViewOutro") {
    LoadTemplate("OUTRO");
    XMLData *views = g_gameData ? g_gameData->GetChild("views") : nullptr;
    XMLData *node = views ? views->GetChildWithProperty("view", "name", "OUTRO") : nullptr;
    for (int32_t i = 0; node && i < node->GetChildCount(); ++i)
        if (node->ChildAt(i)->HasName("outro")) endings.push_back(node->ChildAt(i));

    // Drawn over the background and under the texts and the button.
    outroContainer = new KUIElement(container);
    outroContainer->sendToBack();
    auto background = namedElements.find("BACKGROUND");
    if (background != namedElements.end()) background->second->sendToBack();

    LeastScreen::ArmContinueButton(this, "EVENT_OUTRO_CONTINUE");
    AddListener("EVENT_OUTRO_CONTINUE", this, &ViewOutro::OnContinue);
    AddListener("EVENT_OUTRO_DONE", this, &ViewOutro::OnOutroDone);
    ShowDeedsAndScore();
    if (!endings.empty()) PlayFrom(0);
}

void ViewOutro::ShowDeedsAndScore() {
    auto text = [this](const char *textName) {
        auto found = namedElements.find(textName);
        return found != namedElements.end() ? dynamic_cast<GuiText *>(found->second) : nullptr;
    };
    if (GuiText *deeds = text("TXT_DEEDS")) deeds->SetStringID("OUTRO_DEEDS", {DeedsText(g_player)});
    if (GuiText *score = text("TXT_SCORE"))
        score->SetStringID("OUTRO_SCORE", {TessalyExtensions::FormatNumber(g_player ? g_player->score : 0, true)});
}

std::string ViewOutro::DeedsText(const Player *player) {
    std::vector<std::string> deeds;
    if (player) {
        if (player->married && player->partner)
            deeds.push_back(FontSystem::GetString("OUTRO_DEED_MARRIED", {player->partner->name}));
        if (!player->kids.empty())
            deeds.push_back(FontSystem::GetString(
                "OUTRO_DEED_CHILDREN", {TessalyExtensions::FormatNumber(player->GetKidCount(), false)}));
        const bool wasMayor = std::any_of(player->history.begin(), player->history.end(),
                                          [](const HistoryEntry &entry) { return entry.stringID == "HISTORY_MAYOR"; });
        if (wasMayor) deeds.push_back(FontSystem::GetString("OUTRO_DEED_MAYOR"));
    }
    if (deeds.empty()) return FontSystem::GetString("OUTRO_DEEDS_NONE");
    std::string joined;
    for (const std::string &deed : deeds)
        joined += (joined.empty() ? "" : " ") + deed;
    return joined;
}

bool ViewOutro::PlayFrom(size_t index) {
    for (ending = index; ending < endings.size(); ++ending) {
        XMLData *node = endings[ending];
        outroContainer->setPosition(static_cast<float>(NodeOffset(node, "offsetX")),
                                    static_cast<float>(NodeOffset(node, "offsetY")));
        // An ending with nothing to show reports itself done while it is
        // built; it is skipped.
        building = true;
        doneWhileBuilding = false;
        outro = new GuiOutro(outroContainer, node);
        building = false;
        if (doneWhileBuilding) {
            PendingGarbage::Add(kSpentOutro, outro);
            outro = nullptr;
            continue;
        }
        outroContainer->setSize(outro->getWidth(), outro->getHeight());
        auto found = namedElements.find("TXT_CAPTION");
        auto *caption = found != namedElements.end() ? dynamic_cast<GuiText *>(found->second) : nullptr;
        if (caption && !outro->GetCurrentName().empty()) caption->SetStringID(outro->GetCurrentName());
        return true;
    }
    allPlayed = true;
    return false;
}

void ViewOutro::OnOutroDone(EEvent *event) {
    auto *done = dynamic_cast<EEventElement *>(event);
    if (!done) return;
    if (building) {
        doneWhileBuilding = true;
        return;
    }
    if (!outro || done->GetElement() != outro) return;
    // The fade that raised the event still holds the outro: it goes at the
    // end of the frame.
    PendingGarbage::Add(kSpentOutro, outro);
    outro = nullptr;
    if (!PlayFrom(ending + 1) && active) OnContinue(nullptr);
}

void ViewOutro::Update() {
    View::Update();
    if (allPlayed && active) OnContinue(nullptr);
}

void ViewOutro::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsDismissKey(keyCode, released)) OnContinue(nullptr);
}

void ViewOutro::OnContinue(EEvent *) {
    if (!active || leaving) return;
    leaving = true;
    for (View *view : GetViewStack()) {
        if (view != this && view->hasClassTag("ViewMain")) {
            ShutdownToView(view);
            return;
        }
    }
    LeastScreen::Close(this);
}
