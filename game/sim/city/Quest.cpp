#include "game/sim/city/Quest.h"

#include "game/sim/city/Challenge.h"
#include "game/sim/city/ICityManager.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"

Quest::Quest(XMLData *templateElement, XMLData *savedElement) {
    loadTemplate(templateElement);
    if (savedElement) loadState(savedElement);
}

Quest::~Quest() {
    EventHandler::RemoveEventsRelatedTo(this);
    challenges.clear();
}

void Quest::loadTemplate(XMLData *element) {
    ReadSavedProperty(element, "unlockAtStart", unlockAtStart);
    ReadSavedProperty(element, "name", name);
    ReadSavedProperty(element, "template", templateName);
    ReadSavedProperty(element, "description", description);
    ReadSavedProperty(element, "id", id);
    ReadSavedProperty(element, "beforeText", beforeText);
    ReadSavedProperty(element, "afterText", afterText);
    locked = false;
    if (!element) return;
    std::vector<XMLData *> templates;
    for (XMLData *child = element->GetChild("challenge"); child; child = element->NextChildNamed("challenge"))
        templates.push_back(child);
    for (XMLData *child : templates) {
        challenges.push_back(std::make_unique<Challenge>(child, id));
        Challenge &challenge = *challenges.back();
        if (challenge.id == unlockAtStart) {
            challenge.locked = false;
            challenge.unlockAnimationDone = true;
        }
    }
}

bool Quest::isComplete() const {
    for (const auto &challenge : challenges)
        if (!challenge->isComplete()) return false;
    return true;
}

void Quest::saveState(XMLData *element) const {
    WriteSavedFields(element, *this);
}

void Quest::loadState(XMLData *element) {
    ReadSavedFields(element, *this);
}

void Quest::saveChallenges(XMLData *element) const {
    for (const auto &challenge : challenges) {
        XMLData *child = element->AddChild("Challenge");
        child->SetPropertyString("id", challenge->id);
        challenge->saveState(child);
    }
}

void Quest::loadChallenges(XMLData *element) {
    for (const auto &challenge : challenges)
        challenge->loadState(element->GetChildWithProperty("Challenge", "id", challenge->id.c_str()));
}
