#include "game/sim/characters/HistoryEntry.h"

#include "game/framework/XMLData.h"

namespace {
// The kind is saved like any enumeration: its bytes in hexadecimal. Reading
// through a four-byte enumeration takes that form rather than decimal.
enum class SavedType : int32_t {};
} // namespace

void HistoryEntry::WriteXML(XMLData *node) const {
    if (!node) return;
    node->SetPropertyInt("date", date);
    node->SetPropertyInt("timeLeft", timeLeft);
    node->SetPropertyInt("timeMax", timeMax);
    XMLData::SetTypeProperty(node, type);
    node->SetPropertyString("stringID", stringID);
    node->SetPropertyString("assetID", assetID);
    XMLData::AddStringVector(node, values);
}

void HistoryEntry::InitWithXML(XMLData *node) {
    if (!node) return;
    node->GetPropertyInt("date", date);
    node->GetPropertyInt("timeLeft", timeLeft);
    node->GetPropertyInt("timeMax", timeMax);
    SavedType saved = static_cast<SavedType>(type);
    node->GetPropertyValue("type", saved);
    type = static_cast<int32_t>(saved);
    stringID = node->GetProperty("stringID");
    assetID = node->GetProperty("assetID");
    values = XMLData::GetStringVector(node);
}
