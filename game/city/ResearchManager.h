// ResearchManager: the university's research and its yearly prize. For now
// the fields with their saved element ("research") and the operations the
// characters call when they finish a research course; its own rules complete
// the daily step (outside research, the prize and its announcements).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/city/ICityManager.h"

class XMLData;

// One piece of finished research.
struct ResearchRecord {
    // A character id for local research, else the researcher's display name.
    std::string name;
    // The text key "NEWS_RESEARCH_<0..9>".
    std::string topic;
    bool local = false;
};

class ResearchManager : public ICityManager {
public:
    // The new-game values (drawing the days to the first outside research),
    // then the saved element when one is given.
    explicit ResearchManager(XMLData *element = nullptr);
    ~ResearchManager() override;

    void load(XMLData *element);
    void save(XMLData *parent) override;
    void advanceDay() override;

    // Appends a local candidate.
    void addCandidate(const std::string &name, const std::string &topic);
    // The local candidates whose name is exactly the given one.
    int32_t countLocalCandidates(const std::string &name) const;
    // "NEWS_RESEARCH_<r mod 10>" with r the generator's next value.
    static std::string getRandomResearchNews();

    // 0 on a prize day.
    int32_t daysUntilNominations = 19;
    int32_t daysUntilNextResearch = 0;
    // The entries for the next prize, in order of arrival.
    std::vector<ResearchRecord> candidates;
    // Every winner so far, oldest first.
    std::vector<ResearchRecord> winners;
};

// The city's research manager; null while no city exists.
extern ResearchManager *g_researchManager;
