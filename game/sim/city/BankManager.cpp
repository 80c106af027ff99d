#include "game/sim/city/BankManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

BankManager *g_bankManager = nullptr;

namespace {

// The most a share price may rise in one day, and the largest capital
// adjustment taken at once.
constexpr int32_t kMaxDailyRise = 798;
constexpr float kMaxAdjustment = 798.0f;

// Division by the share count relies on at least one share.
int32_t AtLeastOneShare(int32_t shares) {
    return std::max<int32_t>(shares, 1);
}

// capital / shares truncated toward zero and held to the int32 range, so a
// huge or not-a-number capital cannot make the conversion undefined.
int32_t PriceOf(float capital, int32_t shares) {
    return TessalyExtensions::TruncateToInt32(static_cast<double>(capital / static_cast<float>(shares)));
}

} // namespace

BankManager::BankManager(XMLData *element) {
    if (g_database) {
        auto records = g_database->recordsByType.find(DATUM_TYPE_INVESTMENT);
        if (records != g_database->recordsByType.end()) {
            for (Datum *record : records->second) {
                auto *company = dynamic_cast<DatumInvestment *>(record);
                if (!company) continue;
                Investment investment;
                investment.capital = static_cast<float>(company->capital);
                investment.change = company->change;
                investment.expenses = company->expenses;
                investment.shares = AtLeastOneShare(company->shares);
                investment.earningsFactor = company->earningsFactor;
                investment.volatility = company->volatility;
                investment.price = PriceOf(investment.capital, investment.shares);
                investments[company->id] = investment;
            }
        }
    }
    load(element);
    EventHandler::appendMemberCallback("EVENT_INVEST_ADJUST_BY_AMOUNT", this, &BankManager::onInvestAdjust);
    EventHandler::appendMemberCallback("EVENT_INVEST_ADJUST_BY_DATUM", this, &BankManager::onInvestAdjust);
}

BankManager::~BankManager() {
    EventHandler::RemoveEventsRelatedTo(this);
}

// [SECTION] Saved state

void BankManager::load(XMLData *element) {
    ReadSavedFields(element, *this);
}

void BankManager::save(XMLData *parent) {
    WriteSavedFields(AddManagerElement(parent, "bank"), *this);
}

// [SECTION] The day

void BankManager::advanceDay() {
    // The ids first: a listener of the interest event may change the
    // registry while it is walked.
    std::vector<std::string> ids;
    ids.reserve(g_characters.size());
    for (const auto &entry : g_characters)
        ids.push_back(entry.first);
    for (const std::string &id : ids) {
        Character *character = Character::Find(id);
        if (!character) continue;
        const float earned = nightsInterest(*character);
        if (earned == 0.0f) continue;
        character->AdjustMoney("inbank", earned, false);
        EventHandler::TriggerEvents(new EEventFloat("EVENT_EARNED_SOME_INTEREST", earned));
    }

    const int64_t before = g_player ? g_player->GetPortfolioValue() : 0;
    for (auto &[id, company] : investments) {
        const float swing = TessalyExtensions::RandomFloat(-company.volatility, company.volatility);
        company.capital = company.capital + static_cast<float>(company.expenses) + company.capital * swing;
        const auto shares = static_cast<float>(company.shares);
        // So the price never falls below 1.
        if (shares > company.capital) company.capital = shares;
        const int32_t old = company.price;
        // A price rises by at most 798 in a day; falls are not limited.
        if (static_cast<int64_t>(PriceOf(company.capital, company.shares)) - old > kMaxDailyRise)
            company.capital = static_cast<float>((static_cast<double>(old) + kMaxDailyRise) * company.shares);
        company.price = PriceOf(company.capital, company.shares);
        company.change = TessalyExtensions::ClampToInt32(static_cast<int64_t>(company.price) - old);
    }
    const int64_t after = g_player ? g_player->GetPortfolioValue() : 0;
    EventHandler::TriggerEvents(
        new EEventInt("EVENT_TODAYS_STOCK_CHANGE", TessalyExtensions::ClampToInt32(after - before)));
}

float BankManager::nightsInterest(Character &character) const {
    const float earned = character.GetMoney("inbank") * interest / 100.0f;
    // An empty or overdrawn account earns nothing.
    return earned > 0.0f ? earned : 0.0f;
}

// [SECTION] Companies

Investment BankManager::getInvestment(const std::string &id) {
    return investments[id];
}

void BankManager::adjustCapital(const std::string &id, float amount) {
    if (id.empty()) return;
    amount = std::min(amount, kMaxAdjustment);
    Investment &company = investments[id];
    company.capital += company.earningsFactor * amount;
}

void BankManager::onInvestAdjust(EEvent *event) {
    if (!event) return;
    std::string key;
    float amount = 0.0f;
    if (event->GetName() == "EVENT_INVEST_ADJUST_BY_DATUM") {
        auto *datumEvent = dynamic_cast<EEventDatum *>(event);
        if (!datumEvent || !datumEvent->datum || !g_database) return;
        key = g_database->GetCategoryOfDatum(datumEvent->datum->GetID());
        // Costs are negative money changes: the amount is what was paid.
        amount = -static_cast<float>(datumEvent->datum->money);
    } else {
        auto *amountEvent = dynamic_cast<EEventStringFloat *>(event);
        if (!amountEvent) return;
        key = TessalyExtensions::ToUpper(amountEvent->text);
        amount = amountEvent->value;
    }
    // A key without a company gives "", which changes nothing.
    adjustCapital(DatumInvestment::GetGlobalText(key), amount);
}
