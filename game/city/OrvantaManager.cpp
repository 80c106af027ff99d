#include "game/city/OrvantaManager.h"

#include "game/framework/XMLData.h"

OrvantaManager *g_orvantaManager = nullptr;

namespace {

// Challenge detail types in number order, from 1.
const char *const kChallengeDetailTypes[] = {
    "CHALLENGE_TYPE_TOTAL_MONEY",
    "CHALLENGE_TYPE_GAINED_MONEY",
    "CHALLENGE_TYPE_TRAIT",
    "CHALLENGE_TYPE_COURSE_START",
    "CHALLENGE_TYPE_COURSE_COMPLETE",
    "CHALLENGE_TYPE_GET_JOB",
    "CHALLENGE_TYPE_RIDE",
    "CHALLENGE_TYPE_HOME",
    "CHALLENGE_TYPE_FRIEND",
    "CHALLENGE_TYPE_BUY_ITEM",
    "CHALLENGE_TYPE_BANK",
    "CHALLENGE_TYPE_KNOBEL_PRIZE",
    "CHALLENGE_TYPE_MAYOR",
    "CHALLENGE_TYPE_GOTO",
    "CHALLENGE_TYPE_GOTO_OCCUPIED_JAIL",
    "CHALLENGE_TYPE_WORK_SHIFT",
    "CHALLENGE_TYPE_SEE_JOB_DETAILS",
    "CHALLENGE_TYPE_QUALIFY_FOR_JOB",
    "CHALLENGE_TYPE_TOTAL_ITEM_WORTH",
    "CHALLENGE_TYPE_COMPLETE_COURSES_ALL",
    "CHALLENGE_TYPE_COMPLETE_RESEARCH",
    "CHALLENGE_TYPE_UNLOCK",
    "CHALLENGE_TYPE_MONEY_INTEREST",
    "CHALLENGE_TYPE_STOCKS_CHANGE_ONE_DAY",
    "CHALLENGE_TYPE_FLUSHOT",
    "CHALLENGE_TYPE_EXPERT_JOB",
    "CHALLENGE_TYPE_BAIL",
    "CHALLENGE_TYPE_FRIEND_AT_DATE_LEVEL",
    "CHALLENGE_TYPE_DATE_FRIEND",
    "CHALLENGE_TYPE_FRIEND_AT_MARRIAGE_LEVEL",
    "CHALLENGE_TYPE_GET_MARRIED",
    "CHALLENGE_TYPE_MARRIED_DAYS",
    "CHALLENGE_TYPE_HAVE_CHILDREN",
    "CHALLENGE_TYPE_ALL_HOME_UPGRADES_YOURSELF",
    "CHALLENGE_TYPE_WATCH_GAME_WINS",
    "CHALLENGE_TYPE_RIDE_EVERY_RIDE",
    "CHALLENGE_TYPE_SUPERFAN_DURING_CHAMPIONSHIP",
    "CHALLENGE_TYPE_TAKE_EVERY_TRIP",
};

} // namespace

OrvantaManager::OrvantaManager(XMLData *) {}

OrvantaManager::~OrvantaManager() = default;

void OrvantaManager::save(XMLData *parent) {
    AddManagerElement(parent, "challenge");
}

void OrvantaManager::advanceDay() {}

void OrvantaManager::setupAfterLoad() {}

int32_t OrvantaManager::getChallengeDetailType(const std::string &typeText) {
    int32_t number = 0;
    for (const char *text : kChallengeDetailTypes) {
        ++number;
        if (typeText == text) return number;
    }
    return 0;
}
