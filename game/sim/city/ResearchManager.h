// ResearchManager: the university's research and its prize, the Knobel
// Prize. While the university is open, researchers from outside the city
// finish a piece of research every 6 to 8 days (each in a special newspaper
// edition); characters who finish a research course add their own entries;
// every 20 days (days 19, 39, ...) one of the entries collected since the
// last prize wins and is announced. A win by the player brings a trophy, a
// phone alert and 20000 points. Saved as "manager" with type "research".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/city/ICityManager.h"

class XMLData;

// One piece of finished research.
struct ResearchRecord {
    // A character id for local research, else the researcher's display name.
    std::string name;
    // The text key "NEWS_RESEARCH_<0..9>".
    std::string topic;
    bool local = false;

    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("name", self.name);
        io.Value("topic", self.topic);
        io.Value("local", self.local);
    }
};

class ResearchManager : public ICityManager {
public:
    // The new-game values (drawing the days to the first outside research),
    // then the saved element when one is given.
    explicit ResearchManager(XMLData *element = nullptr);
    ~ResearchManager() override;

    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("daysUntilNominations", self.daysUntilNominations);
        io.Value("daysUntilNextResearch", self.daysUntilNextResearch);
        io.Child("candidates", [&](auto &list) { RecordList(list, "candidate", self.candidates); });
        io.Child("winners", [&](auto &list) { RecordList(list, "winner", self.winners); });
    }
    // Follows the nomination countdown to the day; while the university is
    // open, also the outside research and, on a prize day, the prize.
    void advanceDay() override;

    // Appends a local candidate.
    void addCandidate(const std::string &name, const std::string &topic);
    // The local candidates whose name is exactly the given one.
    int32_t countLocalCandidates(const std::string &name) const;
    // The local winners whose name is exactly the given one.
    int32_t countLocalWins(const std::string &name) const;
    // "NEWS_RESEARCH_<r mod 10>" with r the generator's next value.
    static std::string getRandomResearchNews();
    // The localised text of "NEWS_RESEARCHER_<r mod 10>": a researcher's
    // display name.
    static std::string getRandomResearcherNews();

    // 0 on a prize day.
    int32_t daysUntilNominations = 19;
    int32_t daysUntilNextResearch = 0;
    // The entries for the next prize, in order of arrival.
    std::vector<ResearchRecord> candidates;
    // Every winner so far, oldest first.
    std::vector<ResearchRecord> winners;

private:
    // Each record a child of the list; reading takes every child whatever
    // its name.
    template <class Io, class Records> static void RecordList(Io &io, const char *childName, Records &records) {
        XMLData *list = io.Element();
        if constexpr (Io::kWriting) {
            for (const ResearchRecord &record : records) WriteSavedFields(list->AddChild(childName), record);
        } else {
            records.clear();
            for (XMLData *child = list->FirstChild(); child; child = list->NextChild())
                ReadSavedFields(child, records.emplace_back());
        }
    }
    // Draws the winner among the candidates and announces it.
    void awardPrize();
};

// The city's research manager; null while no city exists.
extern ResearchManager *g_researchManager;
