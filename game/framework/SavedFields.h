// Saved fields: one description of a saved record's fields that both its
// save and its load walk, so that the two cannot drift apart. A record
// describes its fields once, as a template over the direction:
//
//   template <class Io, class Self> static void Fields(Io &io, Self &self) {
//       io.Value("age", self.age);
//       io.Child("health", [&](auto &health) { health.Value("sickness", self.sickness); });
//   }
//
// and its save runs Fields(writer, *this) with a SavedFieldWriter over the
// element, its load Fields(reader, *this) with a SavedFieldReader. Self is
// the record, const where its save is const.
//
// Values are properties of the element: int32_t ("%i"), float, bool and
// text in XMLData's own forms, and SavedEnumBytes for a number kept as its
// four bytes in hexadecimal. Reading follows ReadSavedProperty below: a
// property that is missing, or does not hold a value of the field's form,
// leaves the field at what it was (its default in a fresh record), so a save
// written before a field existed still loads.
// A Child is written as a new child element; it is read only when the
// element has a child of that name, so a missing child leaves its fields as
// they are. Lists and maps take every child of the element (XMLData's list
// and map forms). Entries and Records keep a keyed map or a list of records
// as one child element each. Custom(write, read) keeps a field's own code
// (records looked up by id or built from their data) inside the
// description: the writer calls write(element), the reader read(element).
// A description names each value once in its element: a second one would be
// read back from the first (K_ASSERT in the writer, which otherwise keeps
// the first and leaves the second out).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/KAssert.h"
#include "game/framework/XMLData.h"

// [SECTION] Reading one property
// Each overload changes the field only when the element holds the key with a
// text of the field's form, and reports whether it did:
//   int    a leading integer as atoi reads it, held to the int32 range;
//   float  a leading number as atof reads it in the C locale ('.' decimal);
//   bool   any non-empty text: true for "TRUE", "true", "True" or a leading
//          integer above 0, else false;
//   text   the text, an empty one included;
//   enum   exactly eight hexadecimal digits, the four bytes in memory order
//          as XMLData::SetTypeProperty writes them.
// A missing key, or a null element, changes nothing; nothing is added to the
// element.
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

// A number saved as its four bytes in memory order, eight hexadecimal digits
// (XMLData::SetTypeProperty's form).
struct SavedEnumBytes {
    int32_t &value;
};
struct SavedEnumBytesConst {
    const int32_t &value;
};
inline SavedEnumBytes AsEnumBytes(int32_t &value) {
    return {value};
}
inline SavedEnumBytesConst AsEnumBytes(const int32_t &value) {
    return {value};
}

// [SECTION] The two walks

class SavedFieldWriter {
public:
    static constexpr bool kWriting = true;
    explicit SavedFieldWriter(XMLData *element) : node(element) {}
    XMLData *Element() const { return node; }

    void Value(const char *key, int32_t number) {
        if (Fresh(key)) node->SetPropertyInt(key, number);
    }
    void Value(const char *key, float number) {
        if (Fresh(key)) node->SetPropertyFloat(key, number);
    }
    void Value(const char *key, bool flag) {
        if (Fresh(key)) node->SetPropertyBool(key, flag);
    }
    void Value(const char *key, const std::string &text) {
        if (Fresh(key)) node->SetPropertyString(key, text);
    }
    void Value(const char *key, SavedEnumBytesConst number) {
        if (Fresh(key)) node->SetPropertyString(key, XMLData::HexString(&number.value, sizeof number.value));
    }

    void List(const std::vector<std::string> &list) { XMLData::AddStringVector(node, list); }
    void List(const std::vector<int32_t> &list) { XMLData::AddIntVector(node, list); }
    void Map(const std::map<std::string, bool> &map) { XMLData::AddBoolMap(node, map); }
    void Map(const std::map<std::string, int32_t> &map) { XMLData::AddIntMap(node, map); }
    void Map(const std::map<std::string, float> &map) { XMLData::AddFloatMap(node, map); }
    void Map(const std::map<std::string, std::string> &map) { XMLData::AddStringMap(node, map); }

    template <class Describe> void Child(const char *childName, Describe &&describe) {
        SavedFieldWriter child(node->AddChild(childName));
        describe(child);
    }
    // One child element named childName per entry of the map, its key saved
    // under keyName and its value described by describe(child, value).
    template <class Key, class Mapped, class Describe>
    void Entries(const char *childName, const char *keyName, const std::map<Key, Mapped> &map, Describe &&describe) {
        for (const auto &[key, value] : map) {
            SavedFieldWriter child(node->AddChild(childName));
            child.Value(keyName, key);
            describe(child, value);
        }
    }
    // One child element named childName per record of the list, in order.
    template <class Record, class Describe>
    void Records(const char *childName, const std::vector<Record> &list, Describe &&describe) {
        for (const Record &record : list) {
            SavedFieldWriter child(node->AddChild(childName));
            describe(child, record);
        }
    }
    template <class Write, class Read> void Custom(Write &&write, Read &&) { write(node); }

private:
    // The key is not yet written in this element.
    bool Fresh(const char *key) const { return K_ASSERT(!node->HasProperty(key)); }

    XMLData *node;
};

class SavedFieldReader {
public:
    static constexpr bool kWriting = false;
    explicit SavedFieldReader(XMLData *element) : node(element) {}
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
    void Map(std::map<std::string, float> &map) { map = XMLData::GetFloatMap(node); }
    void Map(std::map<std::string, std::string> &map) { map = XMLData::GetStringMap(node); }

    template <class Describe> void Child(const char *childName, Describe &&describe) {
        if (XMLData *element = node->GetChild(childName)) {
            SavedFieldReader child(element);
            describe(child);
        }
    }
    // Every child element named childName: its key, then a fresh value read
    // from it, which takes the key's place in the map. Entries under keys
    // the element does not hold stay.
    template <class Key, class Mapped, class Describe>
    void Entries(const char *childName, const char *keyName, std::map<Key, Mapped> &map, Describe &&describe) {
        for (XMLData *element : Children(childName)) {
            SavedFieldReader child(element);
            Key key{};
            child.Value(keyName, key);
            Mapped value{};
            describe(child, value);
            map[key] = std::move(value);
        }
    }
    // The list becomes one fresh record per child element named childName,
    // in order.
    template <class Record, class Describe>
    void Records(const char *childName, std::vector<Record> &list, Describe &&describe) {
        list.clear();
        for (XMLData *element : Children(childName)) {
            SavedFieldReader child(element);
            describe(child, list.emplace_back());
        }
    }
    template <class Write, class Read> void Custom(Write &&, Read &&read) { read(node); }

private:
    // Gathered first: a description may walk the children's own children.
    std::vector<XMLData *> Children(const char *childName) const {
        std::vector<XMLData *> children;
        for (XMLData *element = node->GetChild(childName); element; element = node->NextChildNamed(childName))
            children.push_back(element);
        return children;
    }

    XMLData *node;
};

// Writes the record's described fields to the element; nothing for null.
template <class Record> void WriteSavedFields(XMLData *element, const Record &record) {
    if (!element) return;
    SavedFieldWriter writer(element);
    Record::Fields(writer, record);
}

// Reads the record's described fields from the element; nothing for null.
template <class Record> void ReadSavedFields(XMLData *element, Record &record) {
    if (!element) return;
    SavedFieldReader reader(element);
    Record::Fields(reader, record);
}
