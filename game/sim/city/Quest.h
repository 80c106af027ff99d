// Quest: one long-term goal, an ordered set of challenges read from an
// "orvanta" element of the game data, with its saved state on top. The quest
// manager owns the quests; a quest owns its challenges.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Challenge;
class XMLData;

class Quest {
public:
    // Reads the template, then the saved state when there is one.
    Quest(XMLData *templateElement, XMLData *savedElement);
    ~Quest();
    Quest(const Quest &) = delete;
    Quest &operator=(const Quest &) = delete;

    std::string getID() const { return id; }
    std::string getName() const { return name; }
    std::string getTemplate() const { return templateName; }
    std::string getAfterText() const { return afterText; }
    // Every challenge complete; true without challenges.
    bool isComplete() const;

    // Writes "locked", "lockAnimationDone" and one "Challenge" child per
    // challenge onto the quest's "Orvanta" element.
    void saveState(XMLData *element) const;
    // A challenge without a matching "Challenge" child keeps its template
    // state; a missing or empty property keeps its value.
    void loadState(XMLData *element);
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("locked", self.locked);
        io.Value("lockAnimationDone", self.lockAnimationDone);
        io.Custom([&](auto *element) { self.saveChallenges(element); },
                  [&](auto *element) { self.loadChallenges(element); });
    }

    std::string id;
    std::string name;
    // The view template of the quest's final goal screen.
    std::string templateName;
    std::string description;
    // The id of the challenge that is open from the start.
    std::string unlockAtStart;
    std::string beforeText;
    std::string afterText;
    std::vector<std::unique_ptr<Challenge>> challenges;
    bool locked = false;
    bool lockAnimationDone = false;

private:
    void loadTemplate(XMLData *element);
    void saveChallenges(XMLData *element) const;
    void loadChallenges(XMLData *element);
};
