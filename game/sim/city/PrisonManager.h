// PrisonManager: the police station's one cell. Once the station is
// unlocked the police patrol now and then from the fifth day on, arrest an
// NPC drawn by criminality, hold it for 5 to 10 days and release it; bail
// releases it early. Arrests and releases are announced as alerts.
#pragma once

#include <cstdint>

#include "game/sim/city/ICityManager.h"

class NPC;
class XMLData;

class PrisonManager : public ICityManager {
public:
    explicit PrisonManager(XMLData *element = nullptr);
    ~PrisonManager() override;

    // "daysUntilRelease", and the NPC that "prisonerID" names (none for a
    // missing id or one that names nobody). A null element changes nothing.
    void load(XMLData *element);
    // "daysUntilRelease", and "prisonerID" only with a prisoner.
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("daysUntilRelease", self.daysUntilRelease);
        // Saved only with a prisoner: its absence reads as none.
        std::string prisonerID = Io::kWriting ? self.prisonerID() : std::string();
        if (!Io::kWriting || !prisonerID.empty()) io.Value("prisonerID", prisonerID);
        if constexpr (!Io::kWriting) self.setPrisonerByID(prisonerID);
    }
    // Nothing while the police station is locked. A prisoner serves a day,
    // or is freed when none are left; a cell that was empty at the start of
    // the step is patrolled from day 5 with one chance in five.
    void advanceDay() override;

    // Jails the NPC for 5 to 10 days (replacing any prisoner without a
    // release alert) with alert 400; null does nothing.
    void arrest(NPC *npc);
    // Alert 401 and an empty cell; the days left are kept. Nothing without a
    // prisoner.
    void freePrisoner();

    // The NPC in jail; not owned. Null while the cell is empty.
    NPC *prisoner = nullptr;
    int32_t daysUntilRelease = 0;

private:
    // The prisoner's id, "" for none.
    std::string prisonerID() const;
    // The NPC of the id, none for "" or an id that names no NPC.
    void setPrisonerByID(const std::string &id);
};

// The city's prison manager; null while no city exists.
extern PrisonManager *g_prisonManager;
