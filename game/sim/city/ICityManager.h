// ICityManager: the base of the thirteen city managers, and the list of live
// managers that the day advance walks.
//
// A manager registers in the save registry (ISaveable) and then at the end of
// g_cityManagers; its destructor takes it out of both. Each manager saves one
// "manager" element whose "type" names it.
//
// ReadSavedProperty is the one reader of typed values from a saved element
// (managers, challenges, the tutorial): a missing or empty property leaves
// the field at its default, and nothing is added to the element.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "game/framework/ISaveable.h"
#include "game/framework/SavedFields.h"

class XMLData;

class ICityManager : public ISaveable {
public:
    // Registers for saving, then appends itself to g_cityManagers.
    ICityManager();
    // Removes its first entry from g_cityManagers, keeping the others' order.
    ~ICityManager() override;
    ICityManager(const ICityManager &) = delete;
    ICityManager &operator=(const ICityManager &) = delete;

    // The manager's daily step; the base does nothing.
    virtual void advanceDay() {}

    // Appends an empty "manager" element with the type text to the parent
    // and returns it; every manager's save starts with it.
    static XMLData *AddManagerElement(XMLData *parent, const char *type);
};

// Every live manager in construction order.
extern std::vector<ICityManager *> g_cityManagers;

// [SECTION] Saved properties
// Each overload changes the field only when the element holds the key with a
// text of the field's form, and reports whether it did:
//   int    a leading integer as atoi reads it, held to the int32 range;
//   float  a leading number as atof reads it in the C locale ('.' decimal);
//   bool   any non-empty text: true for "TRUE", "true", "True" or a leading
//          integer above 0, else false;
//   text   the text; a missing property reads as "";
//   enum   exactly eight hexadecimal digits, the four bytes in memory order
//          as XMLData::SetTypeProperty writes them.
// A null element changes nothing.
bool ReadSavedProperty(XMLData *element, const char *key, int32_t &field);
bool ReadSavedProperty(XMLData *element, const char *key, float &field);
bool ReadSavedProperty(XMLData *element, const char *key, bool &field);
bool ReadSavedProperty(XMLData *element, const char *key, std::string &field);
// The four bytes of an eight-digit hexadecimal text; false for any other.
bool ReadSavedEnumBytes(XMLData *element, const char *key, unsigned char (&bytes)[4]);

template <typename E, typename = std::enable_if_t<std::is_enum_v<E> && sizeof(E) == 4>>
bool ReadSavedProperty(XMLData *element, const char *key, E &field) {
    unsigned char bytes[4];
    if (!ReadSavedEnumBytes(element, key, bytes)) return false;
    std::memcpy(&field, bytes, sizeof bytes);
    return true;
}

// The reading side of a saved-field description for the city's records: the
// same walk as SavedFieldReader, with ReadSavedProperty's rules for values,
// so a missing or empty property keeps the field's default. Writing uses
// SavedFieldWriter.
class SavedPropertyReader {
public:
    static constexpr bool kWriting = false;
    explicit SavedPropertyReader(XMLData *element) : node(element) {}
    XMLData *Element() const { return node; }

    template <class Field> void Value(const char *key, Field &field) { ReadSavedProperty(node, key, field); }
    void Value(const char *key, SavedEnumBytes number) {
        unsigned char bytes[4];
        if (ReadSavedEnumBytes(node, key, bytes)) std::memcpy(&number.value, bytes, sizeof bytes);
    }

    void List(std::vector<std::string> &list) { list = XMLData::GetStringVector(node); }
    void List(std::vector<int32_t> &list) { list = XMLData::GetIntVector(node); }
    void Map(std::map<std::string, bool> &map) { map = XMLData::GetBoolMap(node); }
    void Map(std::map<std::string, int32_t> &map) { map = XMLData::GetIntMap(node); }

    template <class Describe> void Child(const char *childName, Describe &&describe) {
        if (XMLData *element = node->GetChild(childName)) {
            SavedPropertyReader child(element);
            describe(child);
        }
    }
    template <class Write, class Read> void Custom(Write &&, Read &&read) { read(node); }

private:
    XMLData *node;
};

// Reads the record's described fields from the element with
// SavedPropertyReader; nothing for null.
template <class Record> void ReadSavedProperties(XMLData *element, Record &record) {
    if (!element) return;
    SavedPropertyReader reader(element);
    Record::Fields(reader, record);
}
