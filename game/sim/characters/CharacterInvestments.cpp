// Character investments, bail and research: the shares held in the bank's
// companies and what they are worth, paying bail at the police station, and
// turns of research whose completion names the character a candidate for
// the research prize.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/sim/characters/ScreenListener.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int32_t kResearchScore = 5000;
} // namespace

// [SECTION] Investments

void Character::AddInvestmentShares(const std::string &investmentID, int32_t number) {
    investments[investmentID] += number;
}

void Character::RemoveInvestmentShares(const std::string &investmentID, int32_t number) {
    investments[investmentID] -= number;
}

int32_t Character::GetInvestmentShares(const std::string &investmentID) const {
    auto found = investments.find(investmentID);
    return found == investments.end() ? 0 : found->second;
}

int32_t Character::GetPortfolioValue() {
    // Summed in 64 bits: a large holding at a high price passes the int
    // range, and the total is held at its ends rather than wrapping. Each
    // term is at most 2^62 in size, so a running sum kept within 2^61
    // cannot overflow, and short holdings still offset long ones.
    constexpr int64_t kRunningLimit = int64_t{1} << 61;
    int64_t total = 0;
    for (const auto &[investmentID, shares] : investments) {
        const int64_t price = CityServices::Get().InvestmentPrice(investmentID);
        total =
            std::clamp<int64_t>(total + static_cast<int64_t>(shares) * price, -kRunningLimit, kRunningLimit);
    }
    return TessalyExtensions::ClampToInt32(total);
}

// [SECTION] Bail

void Character::PayBail() {
    Datum *record = database ? database->GetDatum("POLICE_BAILOUT") : nullptr;
    if (!record) {
        DebugPrint(kChannelError, "Character::PayBail(): no record 'POLICE_BAILOUT'; nothing paid\n");
        return;
    }
    ApplyDatum(record, true);
    EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", record));
}

// [SECTION] Research

void Character::Research() {
    if (research.IsComplete()) {
        // A completed research waits for the daily advance to start anew.
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "RESEARCH_NEXTDAY_TITLE",
                                                    "RESEARCH_NEXTDAY_BODY", ""));
        return;
    }
    ApplyDatumByID("RESEARCH_GENERIC", true);
    research.Add(TessalyExtensions::TruncateToInt32(GetTrait("intelligence")));
    DebugPrint(kChannelCharacter, "Character::Research()  Progress = %i/%i = %0.2f\n", research.current,
               research.thresholds.empty() ? 0 : research.thresholds.front(),
               static_cast<double>(research.GetFraction()));
    if (!research.IsComplete()) return;

    CityServices::Get().AddResearchCandidate(id);
    if (isPlayer) Notification::Notify("NOTIFY_RESEARCH_COMPLETE", true);
    DebugPrint(kChannelCharacter, "Character::Research()   Research Completed (%i sessions)\n",
               research.turns);
    EventHandler::TriggerEvents(new EEvent("EVENT_ON_RESEARCH_COMPLETE"));
    score += kResearchScore;
    ScreenListener::PlaySample(unlockJobSample);
}
