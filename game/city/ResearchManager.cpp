#include "game/city/ResearchManager.h"

#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

ResearchManager *g_researchManager = nullptr;

namespace {

std::vector<ResearchRecord> LoadRecords(XMLData *list) {
    std::vector<ResearchRecord> records;
    for (XMLData *child = list->FirstChild(); child; child = list->NextChild()) {
        ResearchRecord record;
        ReadSavedProperty(child, "name", record.name);
        ReadSavedProperty(child, "topic", record.topic);
        ReadSavedProperty(child, "local", record.local);
        records.push_back(record);
    }
    return records;
}

void SaveRecords(XMLData *list, const char *childName, const std::vector<ResearchRecord> &records) {
    for (const ResearchRecord &record : records) {
        XMLData *child = list->AddChild(childName);
        child->SetPropertyString("name", record.name);
        child->SetPropertyString("topic", record.topic);
        child->SetPropertyBool("local", record.local);
    }
}

} // namespace

ResearchManager::ResearchManager(XMLData *element)
    : daysUntilNextResearch(TessalyExtensions::RandomInt(5, 7)) {
    if (element) load(element);
}

ResearchManager::~ResearchManager() = default;

void ResearchManager::load(XMLData *element) {
    ReadSavedProperty(element, "daysUntilNominations", daysUntilNominations);
    ReadSavedProperty(element, "daysUntilNextResearch", daysUntilNextResearch);
    if (XMLData *list = element->GetChild("candidates")) candidates = LoadRecords(list);
    if (XMLData *list = element->GetChild("winners")) winners = LoadRecords(list);
}

void ResearchManager::save(XMLData *parent) {
    XMLData *element = AddManagerElement(parent, "research");
    if (!element) return;
    element->SetPropertyInt("daysUntilNominations", daysUntilNominations);
    element->SetPropertyInt("daysUntilNextResearch", daysUntilNextResearch);
    SaveRecords(element->AddChild("candidates"), "candidate", candidates);
    SaveRecords(element->AddChild("winners"), "winner", winners);
}

void ResearchManager::advanceDay() {}

void ResearchManager::addCandidate(const std::string &name, const std::string &topic) {
    candidates.push_back(ResearchRecord{name, topic, true});
}

int32_t ResearchManager::countLocalCandidates(const std::string &name) const {
    int32_t count = 0;
    for (const ResearchRecord &record : candidates)
        if (record.local && record.name == name) ++count;
    return count;
}

std::string ResearchManager::getRandomResearchNews() {
    return "NEWS_RESEARCH_" + std::to_string(TessalyExtensions::Rand() % 10);
}
