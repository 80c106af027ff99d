#include "game/ui/screens/frontend/ViewScoreboard.h"

#include "game/framework/HighScoreTable.h"
#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/screens/milestones/ViewStats.h"

ViewScoreboard::ViewScoreboard() : View("ViewScoreboard") {
    init();
}

ViewScoreboard::~ViewScoreboard() {
    EventHandler::RemoveEventsRelatedTo(this);
}

void ViewScoreboard::init() {
    LoadTemplate("SCOREBOARD");
    Refresh();
    AddListener("EVENT_RESET_HIGH_SCORES", this, &ViewScoreboard::OnResetHighScores);
    AddListener("EVENT_SCOREBOARD_ITEM_CLICKED", this, &ViewScoreboard::OnItemClicked);
}

void ViewScoreboard::Refresh() {
    HighScoreTable::Load();
    BuildGrid(HighScoreTable::GetEntries());
}

void ViewScoreboard::BuildGrid(const std::vector<HighScoreEntry> &entries) {
    auto found = namedElements.find("GRID_SCOREBOARD");
    auto *grid = found == namedElements.end() ? nullptr : dynamic_cast<GuiGridArea *>(found->second);
    if (!grid) return;
    // A grid clips its rows to its mask picture; a board given none would
    // show nothing at all.
    if (grid->frameCount == 0) grid->setClipping(false, 0.0f, false);
    grid->Clear(true);
    auto rowTemplate = localTemplates.find("TEMPLATE_SCOREBOARD_ROW");
    XMLData *rowNode = rowTemplate == localTemplates.end() ? nullptr : rowTemplate->second;
    // The headings stand over their columns in a row of the rows' own
    // shape, which nothing can click.
    auto *headings = new GuiButton(this, rowNode);
    headings->SetStringID("TXT_NAME", "SCOREBOARD_HEADER_NAME", std::vector<std::string>{});
    headings->SetStringID("TXT_SCORE", "SCOREBOARD_HEADER_SCORE", std::vector<std::string>{});
    headings->setInteractive(false);
    grid->AddItem(headings);
    grid->UpdateLayout();
    // An empty board says how a score gets onto it.
    if (auto note = namedElements.find("TXT_EMPTY"); note != namedElements.end() && note->second)
        note->second->setVisible(entries.empty(), false);
    int32_t rows = 0;
    for (size_t i = 0; rows < grid->GetNumVisibleRows() && i < entries.size(); ++i) {
        auto *row = new GuiButton(this, rowNode);
        row->SetStringID("TXT_NAME", "SCOREBOARD_NAME", std::vector<std::string>{entries[i].name});
        row->SetStringID("TXT_SCORE", "SCOREBOARD_SCORE",
                         std::vector<std::string>{FormatWithThousandsSeparator(entries[i].score)});
        row->SetClickEvent(new EEventInt("EVENT_SCOREBOARD_ITEM_CLICKED", static_cast<int32_t>(i)));
        grid->AddItem(row);
        grid->UpdateLayout();
        ++rows;
    }
}

void ViewScoreboard::OnResetHighScores(EEvent *) {
    HighScoreTable::Reset();
    Refresh();
}

XMLData *ViewScoreboard::FindStoredPlayer(int32_t index) {
    XMLData *document = HighScoreTable::GetDocument();
    // The file carries no checksum: its shape is checked, not trusted.
    XMLData *profiles = document ? document->GetChild("profiles") : nullptr;
    if (!profiles || index < 0 || index >= profiles->GetChildCount()) return nullptr;
    XMLData *player = profiles->ChildAt(index);
    return player && player->HasName("player") ? player : nullptr;
}

void ViewScoreboard::OnItemClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventInt *>(event);
    XMLData *stored = clicked ? FindStoredPlayer(clicked->GetInt()) : nullptr;
    if (!stored) return;
    // The snapshot joins no registry. The statistics screen owns it and a
    // copy of its entry, and frees both when it is deleted after closing.
    auto *entry = new XMLData();
    entry->SetName(stored->GetName().c_str());
    XMLData::CopyFrom(stored, entry);
    auto *stats = new ViewStats(new Player(stored, true), entry);
    AnimateDimmer(0.8f, 250.0);
    View::PushView(stats, false);
}
