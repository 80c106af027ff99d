// InterfaceResearch: the research panel of the university (tab 5), layout
// "research". A player who qualifies for "RESEARCH_GENERIC" sees "hasPHD":
// the tests still needed for the current research, the researches that won
// the prize, a progress meter, the days until the next nominations and the
// button that researches once ("EVENT_RESEARCH"). Anyone else sees "noPHD".
// The research listener is added only when the player qualifies at
// construction; the panel follows "EVENT_COURSE_COMPLETED" always.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;
struct Progress;

class InterfaceResearch : public Interface {
public:
    // Shown in place of 0 days until the nominations: a prize day starts
    // the next period of 20 days.
    static constexpr int32_t kNominationPeriod = 20;

    explicit InterfaceResearch(KUIElement *parentElement);
    ~InterfaceResearch() override;
    InterfaceResearch(const InterfaceResearch &) = delete;
    InterfaceResearch &operator=(const InterfaceResearch &) = delete;

    void init();
    void Refresh();
    // "EVENT_RESEARCH": one turn of research, refused out of energy.
    void OnResearch(EEvent *event);

    // Turns still needed at the intelligence: ceil((first threshold -
    // current) / intelligence), an intelligence below 1 counting as 1, never
    // below 0; 0 without a threshold.
    static int32_t TestsLeft(const Progress &progress, float intelligence);

private:
    void OnCourseCompleted(EEvent *event);
    bool Qualifies();
};
