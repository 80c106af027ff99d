// Every screen of the loaded game data built headless, one at a time: each
// view, each container of each building panel, each popup style (framed at
// the screen's centre), each tooltip and each tutorial tip as it stands once
// popped up. Each is built with the game's own widget factory under a fresh
// root of the screen's size at the window's origin and handed to a visitor
// with its name ("view MAP", "panel bank/main", "popup ...", "tooltip ...",
// "tip ...", "credits page 1"...). The layout check measures what it is handed; the gallery draws
// it.
#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/frontend/ViewCredits.h"
#include "game/ui/widgets/GuiFactory.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/support/TestSupport.h"

namespace screenwalk {

constexpr float kScreenHeight = 900.0f;

// A root of the screen's size at the window's origin.
inline std::unique_ptr<KUIElement> ScreenRoot(float width) {
    auto root = std::make_unique<KUIElement>(nullptr);
    root->setSize(width, kScreenHeight);
    return root;
}

inline void Build(XMLData *node, KUIElement *root) {
    std::map<std::string, KUIElement *> named;
    std::map<std::string, XMLData *> templates;
    std::vector<KUIElement *> texts;
    std::map<std::string, KUIElement *> antics;
    CreateAllFromXML(&named, &templates, node, root, &texts, &antics, nullptr);
}

// The tutorial's tips as the staged table lists them, one row of fields each.
inline std::vector<std::vector<std::string>> TutorialRows() {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/tutorial.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() >= 13) rows.push_back(fields);
    }
    return rows;
}

// `visit`(name, root, bounded): bounded is false for a tooltip, which
// follows the pointer rather than keeping inside the screen.
using Visitor = std::function<void(const std::string &name, KUIElement *root, bool bounded)>;

inline void ForEachScreen(bool wide, const Visitor &visit) {
    if (!g_gameData) return;
    const float width = wide ? 1600.0f : 1200.0f;
    if (XMLData *views = g_gameData->GetChild("views"))
        for (XMLData *view = views->FirstChild(); view; view = views->NextChild()) {
            if (view->GetName() != "view") continue;
            auto root = ScreenRoot(width);
            Build(view, root.get());
            visit("view " + view->GetProperty("name"), root.get(), true);
        }
    if (XMLData *interfaces = g_gameData->GetChild("interfaces"))
        for (XMLData *panel = interfaces->FirstChild(); panel; panel = interfaces->NextChild()) {
            if (panel->GetName() != "interface") continue;
            for (XMLData *container = panel->FirstChild(); container; container = panel->NextChild()) {
                if (container->GetName() != "container") continue;
                auto root = ScreenRoot(width);
                Build(container, root.get());
                visit("panel " + panel->GetProperty("name") + "/" + container->GetProperty("name"), root.get(),
                      true);
            }
        }
    if (XMLData *popups = g_gameData->GetChild("popups"))
        for (XMLData *popup = popups->FirstChild(); popup; popup = popups->NextChild()) {
            if (popup->GetName() != "popup") continue;
            int32_t w = 0, h = 0;
            popup->GetPropertyInt("width", w);
            popup->GetPropertyInt("height", h);
            auto root = ScreenRoot(width);
            auto *frame = new KUIElement(root.get());
            frame->setPosition((width - float(w)) / 2.0f, (kScreenHeight - float(h)) / 2.0f);
            frame->setSize(float(w), float(h));
            Build(popup, frame);
            visit("popup " + popup->GetProperty("name"), root.get(), true);
        }
    if (XMLData *tooltips = g_gameData->GetChild("tooltips"))
        for (XMLData *tip = tooltips->FirstChild(); tip; tip = tooltips->NextChild()) {
            if (tip->GetName() != "tooltip") continue;
            auto root = ScreenRoot(width);
            Build(tip, root.get());
            visit("tooltip " + tip->GetProperty("name"), root.get(), false);
        }
    // The credits' pages, whose lines the screen lays out itself under the
    // page templates' titles.
    if (g_gameData->GetChild("views")) {
        auto *credits = new ViewCredits();
        for (int32_t page = 1; page <= ViewCredits::kPageCount; ++page) {
            auto root = ScreenRoot(width);
            KUIElement *home = credits->container->getParent();
            credits->container->setParent(root.get());
            visit("credits page " + std::to_string(page), root.get(), true);
            credits->container->setParent(home);
            credits->ShowPage(true);
        }
        delete credits;
    }
    for (const std::vector<std::string> &row : TutorialRows()) {
        auto root = ScreenRoot(width);
        const int32_t x = std::atoi(row[wide ? 2 : 4].c_str()), y = std::atoi(row[wide ? 3 : 5].c_str());
        auto *tip = new GuiTutorialPopup(root.get(), row[1], row[8], x, y, std::atoi(row[6].c_str()),
                                         std::atoi(row[7].c_str()), std::atoi(row[12].c_str()));
        // As it stands once it has popped up: the pop's growth is ended,
        // else it would go on shrinking the tip while it is measured.
        if (tip->frameContainer) tip->frameContainer->animateScale(1.0f, 1.0f, 0.0, 0.0, KUIElement::kEaseLinear);
        visit("tip " + row[1], root.get(), true);
    }
}

} // namespace screenwalk
