#include "game/ui/panels/InterfaceInvest.h"

#include <algorithm>
#include <map>

#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSortButton.h"
#include "game/ui/panels/GuiInvestmentStatus.h"

namespace {

constexpr const char *kLineTemplate = "TEMPLATE_STOCK_INFO";

// The order in which lines were made: the tie-break of equal names, so that
// the comparisons stay a strict order whatever the names are.
std::map<const GuiInvestmentStatus *, uint64_t> lineOrder;
uint64_t nextLineNumber = 0;

uint64_t LineNumber(const GuiInvestmentStatus *line) {
    auto found = lineOrder.find(line);
    return found != lineOrder.end() ? found->second : 0;
}

} // namespace

InterfaceInvest::InterfaceInvest(KUIElement *parentElement)
    : Interface(parentElement, "bldg_bank", "invest") {
    sortId.clear();
    lines.clear();
    Init();
}

InterfaceInvest::~InterfaceInvest() {
    for (const GuiInvestmentStatus *line : lines)
        lineOrder.erase(line);
    lines.clear();
}

void InterfaceInvest::Init() {
    scrollBox = dynamic_cast<GuiScrollbox *>(element("main", "INVEST"));
    grid = dynamic_cast<GuiGridArea *>(element("main", "invest_gridarea"));
    if (scrollBox) {
        scrollBox->content = grid;
        if (grid) scrollBox->ScrollToTop();
    }
    sortId = "SORT_ID_NAME";
    sortDirection = 1;
    if (grid) {
        grid->Clear(true);
        auto found = templates.find(kLineTemplate);
        XMLData *lineTemplate = found != templates.end() ? found->second : nullptr;
        if (!lineTemplate) DebugPrint(kChannelError, "InterfaceInvest: no template '%s'\n", kLineTemplate);
        if (g_bankManager && lineTemplate) {
            for (const auto &[id, investment] : g_bankManager->investments) {
                Datum *record = database ? database->GetDatum(id) : nullptr;
                if (!record) {
                    DebugPrint(kChannelError, "InterfaceInvest: no record for the investment '%s'\n", id.c_str());
                    continue;
                }
                auto *line = new GuiInvestmentStatus(scrollBox, lineTemplate);
                lineOrder[line] = ++nextLineNumber;
                line->SetInvestment(record->GetName(), investment.price,
                                    player ? player->GetInvestmentShares(record->id) : 0, record->id);
                grid->AddItem(line);
                grid->UpdateLayout();
                lines.push_back(line);
            }
        }
    }
    ApplySort();
    MarkOpeningSort();
    EventHandler::appendMemberCallback("EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK", this,
                                       &InterfaceInvest::OnBuyAmountChosen);
    EventHandler::appendMemberCallback("EVENT_INVEST_AMOUNT_CHOSEN_SELL_STOCK", this,
                                       &InterfaceInvest::OnSellAmountChosen);
    EventHandler::appendMemberCallback("EVENT_SORTGROUP", this, &InterfaceInvest::OnSortGroup);
}

void InterfaceInvest::MarkOpeningSort() {
    // The header row tells the order the list opens in (by name, Z to A):
    // that column lit with its descending arrow, the others plain. The
    // buttons keep their own direction for the clicks.
    KUIElement *row = scrollBox ? scrollBox->getParent() : nullptr;
    if (!row) return;
    for (auto *child = static_cast<KUIElement *>(row->children.head); child;
         child = static_cast<KUIElement *>(child->next)) {
        auto *group = dynamic_cast<GuiSortGroup *>(child);
        if (!group) continue;
        for (GuiSortButton *button : group->buttons) {
            if (button->sortID != sortId) continue;
            const int32_t own = button->direction;
            button->direction = sortDirection;
            group->ShowActiveButton(button);
            button->direction = own;
        }
    }
}

void InterfaceInvest::OnBuyAmountChosen(EEvent *event) {
    Trade(event, true);
}

void InterfaceInvest::OnSellAmountChosen(EEvent *event) {
    Trade(event, false);
}

void InterfaceInvest::Trade(EEvent *event, bool buying) {
    auto *chosen = dynamic_cast<EEventStringFloat *>(event);
    const int32_t count = chosen ? TessalyExtensions::TruncateToInt32(double(chosen->value)) : 0;
    if (count > 0 && player && g_bankManager) {
        const std::string id = chosen->GetString();
        const int32_t price = g_bankManager->getInvestment(id).price;
        const float sum = float(double(price) * double(count));
        player->AdjustMoneyWithStats("onhand", buying ? -sum : sum, true, false);
        if (buying) {
            player->AddInvestmentShares(id, count);
        } else {
            player->RemoveInvestmentShares(id, count);
        }
        RefreshShares();
    }
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
}

void InterfaceInvest::RefreshShares() {
    for (GuiInvestmentStatus *line : lines)
        line->SetShares(player ? player->GetInvestmentShares(line->GetInvestmentID()) : 0);
    ApplySort();
}

void InterfaceInvest::OnSortGroup(EEvent *event) {
    auto *sort = dynamic_cast<EEventSortGroup *>(event);
    if (!sort) return;
    sortId = sort->text;
    sortDirection = sort->value;
    ApplySort();
}

void InterfaceInvest::ApplySort() {
    bool (InterfaceInvest::*compare)(const GuiInvestmentStatus *, const GuiInvestmentStatus *) const = nullptr;
    if (sortId == "SORT_ID_AMOUNT") {
        compare = &InterfaceInvest::CompareAmount;
    } else if (sortId == "SORT_ID_COST") {
        compare = &InterfaceInvest::CompareCost;
    } else if (sortId == "SORT_ID_NAME") {
        compare = &InterfaceInvest::CompareName;
    } else {
        return;
    }
    std::sort(lines.begin(), lines.end(), [this, compare](const GuiInvestmentStatus *a, const GuiInvestmentStatus *b) {
        return (this->*compare)(a, b);
    });
    if (!grid) return;
    grid->Clear(false);
    for (GuiInvestmentStatus *line : lines) {
        grid->AddItem(line);
        grid->UpdateLayout();
    }
}

bool InterfaceInvest::CompareName(const GuiInvestmentStatus *a, const GuiInvestmentStatus *b) const {
    const std::string &nameA = a->displayName;
    const std::string &nameB = b->displayName;
    if (nameA != nameB) return sortDirection == 0 ? nameA < nameB : nameB < nameA;
    return LineNumber(a) < LineNumber(b);
}

bool InterfaceInvest::CompareCost(const GuiInvestmentStatus *a, const GuiInvestmentStatus *b) const {
    if (a->price != b->price) return sortDirection == 0 ? a->price < b->price : a->price > b->price;
    return CompareName(a, b);
}

bool InterfaceInvest::CompareAmount(const GuiInvestmentStatus *a, const GuiInvestmentStatus *b) const {
    if (a->shares != b->shares)
        return sortDirection == 0 ? a->shares > b->shares : a->shares < b->shares;
    return CompareName(a, b);
}
