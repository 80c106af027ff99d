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
// four bytes in hexadecimal. Reading keeps the element's rules: a missing
// number or flag leaves the field as it is, a missing text reads as "".
// A Child is written as a new child element; it is read only when the
// element has a child of that name, so a missing child leaves its fields as
// they are. Lists and maps take every child of the element (XMLData's list
// and map forms). Custom(write, read) keeps a field's own code (records
// looked up by id, nested lists) inside the description: the writer calls
// write(element), the reader read(element).
// A description names each value once in its element: a second one would be
// read back from the first (K_ASSERT in the writer, which otherwise keeps
// the first and leaves the second out).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/KAssert.h"
#include "game/framework/XMLData.h"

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

    template <class Describe> void Child(const char *childName, Describe &&describe) {
        SavedFieldWriter child(node->AddChild(childName));
        describe(child);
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

    void Value(const char *key, int32_t &number) { node->GetPropertyInt(key, number); }
    void Value(const char *key, float &number) { node->GetPropertyFloat(key, number); }
    void Value(const char *key, bool &flag) { node->GetPropertyBool(key, flag); }
    void Value(const char *key, std::string &text) { text = node->GetProperty(key); }
    void Value(const char *key, SavedEnumBytes number) {
        enum class Bytes : int32_t {};
        auto bytes = static_cast<Bytes>(number.value);
        node->GetPropertyValue(key, bytes);
        number.value = static_cast<int32_t>(bytes);
    }

    void List(std::vector<std::string> &list) { list = XMLData::GetStringVector(node); }
    void List(std::vector<int32_t> &list) { list = XMLData::GetIntVector(node); }
    void Map(std::map<std::string, bool> &map) { map = XMLData::GetBoolMap(node); }
    void Map(std::map<std::string, int32_t> &map) { map = XMLData::GetIntMap(node); }
    void Map(std::map<std::string, float> &map) { map = XMLData::GetFloatMap(node); }

    template <class Describe> void Child(const char *childName, Describe &&describe) {
        if (XMLData *element = node->GetChild(childName)) {
            SavedFieldReader child(element);
            describe(child);
        }
    }
    template <class Write, class Read> void Custom(Write &&, Read &&read) { read(node); }

private:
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
