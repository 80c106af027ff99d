// XMLData: the game's tree of named elements, and its text files.
// One class is both a document (a root node) and every element in it.
//
//  [SECTION] Files      load (with an optional checksum word), merge into a
//                       tree that is not empty, save atomically, backups
//  [SECTION] Text form  the writer (3 blanks per level, keys in ascending
//                       order, "/>" for empty elements, nothing escaped) and
//                       the byte-at-a-time reader with its tolerant rules
//  [SECTION] Children   the shared cursor, lookups by entry name, insertion,
//                       replacement and copies
//  [SECTION] Values     properties as text, the typed forms ("%i", "%f",
//                       "TRUE"/"FALSE", other types as hexadecimal bytes),
//                       lists as "VECTOR" children, maps as "MAP" children
//                       with a "KEY"
//
// The text form is deliberately simple: no declarations, comments, escapes or
// entities. A file may start with a 4-byte little-endian checksum of the
// bytes that follow (each taken as a signed byte); the caller decides at each
// load and save whether the file has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class KResource;

class XMLData {
public:
    // One child: the name it had when it was added (lookups compare against
    // this copy, not the child's current name), the child, the next entry.
    struct ChildEntry {
        std::string name;
        XMLData *node = nullptr;
        ChildEntry *next = nullptr;
    };

    // How ParseValues reads a text.
    enum ValueType { kTypeText, kTypeBool, kTypeInt, kTypeFloat, kTypeDouble, kTypeOther };

    // An empty node under the parent (not owned). With a source, the element
    // at the source's position is parsed into it.
    explicit XMLData(XMLData *parent = nullptr, KResource *source = nullptr);
    ~XMLData();
    XMLData(const XMLData &) = delete;
    XMLData &operator=(const XMLData &) = delete;

    // The deepest nesting of elements a document may have below the node it
    // is read into. The reader, writer, copies and destructor recurse once
    // per level, so a deeper document (damaged or hostile) is refused rather
    // than allowed to exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // [SECTION] Files
    // Reads the file (through KResource) into this node. False, with a log
    // line, when it cannot be opened, its checksum does not match or it is
    // nested deeper than kMaxDepth; the node is then unchanged.
    bool Load(const char *path, bool checksum);
    // The same over bytes in memory; the name only appears in log lines.
    // With whole, a document whose outermost element never ends (a file cut
    // short) is refused too, with a log line, and the node left unchanged.
    bool LoadFromMemory(const void *data, size_t size, bool checksum, const char *name, bool whole = false);
    // Writes this subtree to the file, replacing it atomically. False, with
    // a log line and errno telling why, when it cannot be written; the file
    // is then as it was. A file larger than a state file may be
    // (StateFile::kMaxBytes) is not written at all (errno EFBIG): it could
    // never be read back.
    bool Save(const char *path, bool checksum);
    // Optionally copies the file byte for byte to path + "_BACKUP", then
    // deletes the file. When the copy was asked for and could not be made,
    // the file stays (logged as not erased): it would be the only copy.
    // True when nothing lies at the path: a file not written yet.
    static bool NeverWritten(const std::string &path);
    static void BackupAndErase(const char *path, bool makeBackup);
    // Copies the file byte for byte to path + "_BACKUP" and leaves it in
    // place; the file is read as every state file is (StateFile::Read: no
    // link followed, no wait on a FIFO, at most StateFile::kMaxBytes).
    // False, with a log line, when the file cannot be read (no backup is
    // written then; unreadable, when given, is set) or the copy cannot be
    // written; the process goes on.
    static bool Backup(const char *path, bool *unreadable = nullptr);
    static void EraseBackup(const char *path);
    // Set for the rest of the run by the first checksum mismatch.
    static bool CorruptionDetected();
    // Clears the corruption flag, so a test starts clean.
    static void ResetCorruptionFlag();

    static uint32_t Checksum(const void *data, size_t size);
    // The checksum of the bytes from the current position to the end.
    static uint32_t ChecksumResource(KResource *source);
    static uint32_t ChecksumFile(FILE *file);

    // [SECTION] Text form
    // The subtree as text. Values and property texts are escaped ("&lt;",
    // "&gt;", "&amp;", "&quot;", a value's leading blank as "&#32;") and
    // names or keys holding blanks, "/" or ">" are quoted, so what is written
    // loads back the same.
    std::string Write(int depth);
    static std::string Indent(const std::string &text, int depth);
    // Reads the element at the source's position into this node; parsing
    // stops at the nesting limit (kMaxDepth).
    void Parse(KResource *source);
    // Reads one tag after its "<". With stopAfterName, stops once the name is
    // done; with rewind, then moves the source back onto the "<".
    std::string ReadTag(KResource *source, bool stopAfterName, bool rewind);
    // A listing of the subtree on the diagnostic channel (which prints nothing).
    void DebugDump(int depth);
    // Set when the element's opening tag ended with "/".
    bool IsClosed() const { return closed; }

    // [SECTION] Name, value and properties
    std::string GetName() const { return name; }
    void SetName(const char *newName);
    // Compared with both lower-cased.
    bool HasName(const char *text) const;
    std::string GetValue() const { return value; }
    void SetValueString(const std::string &text) { value = text; }

    bool HasProperty(const char *key) const;
    // False when the key is absent; else compared with both lower-cased.
    bool PropertyEquals(const char *key, const char *text) const;
    std::map<std::string, std::string> &GetProperties() { return properties; }
    int GetPropertyCount() const { return static_cast<int>(properties.size()); }
    void RemoveProperty(const char *key);
    static void CopyProperties(XMLData *source, XMLData *destination);

    // The property's text; an absent key is added with an empty text.
    std::string GetProperty(const char *key);
    void SetProperty(const char *key, const char *text);
    void SetPropertyString(const char *key, const std::string &text);
    void SetPropertyInt(const char *key, int32_t number);
    void SetPropertyFloat(const char *key, float number);
    void SetPropertyBool(const char *key, bool flag);
    // These read through GetProperty (absent keys are added) and always
    // overwrite the destination.
    void GetPropertyInt(const char *key, int32_t &destination);
    void GetPropertyFloat(const char *key, float &destination);
    void GetPropertyBool(const char *key, bool &destination);

    // Any type by the conversion rules below: enumerations are read from
    // their hexadecimal form, and an absent or empty property leaves the
    // destination as it was.
    template <typename T> void GetPropertyValue(const char *key, T &destination);
    template <typename T> void SetPropertyValue(const char *key, const T &number) {
        SetPropertyString(key, ToString(number));
    }
    // Sets "type" to the hexadecimal form of a four-byte enumeration.
    template <typename E> static void SetTypeProperty(XMLData *node, E type) {
        static_assert(sizeof(E) == 4 && std::is_trivially_copyable_v<E>, "a four-byte enumeration");
        node->SetPropertyString("type", HexString(&type, sizeof type));
    }

    // Conversions to text: text unchanged, bool "TRUE"/"FALSE", 32-bit int
    // "%i", float and double "%f", any other type (enumerations, and also
    // unsigned or 64-bit numbers) as the hexadecimal digits of its bytes.
    static std::string ToString(const std::string &text) { return text; }
    static std::string ToString(const char *text) { return text ? text : ""; }
    static std::string ToString(char *text) { return ToString(static_cast<const char *>(text)); }
    static std::string ToString(bool flag);
    static std::string ToString(int32_t number);
    static std::string ToString(float number);
    static std::string ToString(double number);
    template <typename T> static std::string ToString(const T &other) {
        static_assert(std::is_trivially_copyable_v<T>, "no text form for this type");
        return HexString(&other, sizeof other);
    }
    static std::string HexString(const void *bytes, size_t size);
    // The bytes of the value read from the text (see the .cpp for the rules).
    static std::vector<unsigned char> ParseValues(const std::string &text, ValueType type, size_t size,
                                                  bool hex);
    template <typename T> static constexpr ValueType TypeOf();

    // [SECTION] Children
    // The operations that return a child return null when there is none;
    // most move the cursor shared by all of them.
    int GetChildCount() const { return childCount; }
    XMLData *FirstChild();
    XMLData *NextChild();
    XMLData *CurrentChild();
    XMLData *ChildAt(int index);
    XMLData *GetChild(const char *childName);
    XMLData *NextChildNamed(const char *childName);
    // Every examined child of that name that lacks the key gains it empty.
    XMLData *GetChildWithProperty(const char *childName, const char *key, const char *text);
    XMLData *NextChildWithProperty(const char *childName, const char *key, const char *text);
    XMLData *AddChild(const char *childName);
    void AddCopyOf(XMLData *source);
    // The replacement goes to the end of the list.
    XMLData *ReplaceChild(const char *childName);
    void ReplaceChildWithCopy(XMLData *source);
    void RemoveCurrentChild();
    static XMLData *CopyFrom(XMLData *source, XMLData *destination);
    void AppendCopy(XMLData *source);

    // [SECTION] Lists and maps. Writers append to the node's children; the
    // readers take every child whatever its name, give an empty collection
    // for a null node, and put the node's cursor back.
    static void AddStringVector(XMLData *node, const std::vector<std::string> &list);
    static void AddIntVector(XMLData *node, const std::vector<int32_t> &list);
    static std::vector<std::string> GetStringVector(XMLData *node);
    static std::vector<int32_t> GetIntVector(XMLData *node);
    static void AddBoolMap(XMLData *node, const std::map<std::string, bool> &map);
    static void AddIntMap(XMLData *node, const std::map<std::string, int32_t> &map);
    static void AddFloatMap(XMLData *node, const std::map<std::string, float> &map);
    static void AddStringMap(XMLData *node, const std::map<std::string, std::string> &map);
    static std::map<std::string, bool> GetBoolMap(XMLData *node);
    static std::map<std::string, int32_t> GetIntMap(XMLData *node);
    static std::map<std::string, float> GetFloatMap(XMLData *node);
    static std::map<std::string, std::string> GetStringMap(XMLData *node);

    class Source; // a byte stream the parser reads (a resource or memory)

private:
    XMLData(XMLData *parent, Source &source);
    void ParseFrom(Source &source);
    void WriteTo(std::string &out, int depth);
    std::string ReadTagFrom(Source &source, bool stopAfterName, bool rewind);
    void AppendEntry(const std::string &entryName, XMLData *child);
    XMLData *FindFrom(ChildEntry *start, const char *childName);
    XMLData *FindWithPropertyFrom(ChildEntry *start, const char *childName, const char *key,
                                  const char *text);
    XMLData *MakeCopyOf(XMLData *source);
    template <typename T> static T ValueAs(const std::string &text);
    template <typename T> static std::map<std::string, T> ReadMap(XMLData *node);

    bool closed = false;
    std::string name;
    std::string value;
    [[maybe_unused]] XMLData *parent = nullptr; // recorded for the tree, not read yet
    ChildEntry *firstChild = nullptr;
    ChildEntry *lastChild = nullptr; // where new children go
    std::map<std::string, std::string> properties;
    int32_t childCount = 0;
    ChildEntry *cursor = nullptr;
};

template <typename T> constexpr XMLData::ValueType XMLData::TypeOf() {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const char *> ||
                  std::is_same_v<T, char *>)
        return kTypeText;
    else if constexpr (std::is_same_v<T, bool>)
        return kTypeBool;
    else if constexpr (std::is_same_v<T, int32_t>)
        return kTypeInt;
    else if constexpr (std::is_same_v<T, float>)
        return kTypeFloat;
    else if constexpr (std::is_same_v<T, double>)
        return kTypeDouble;
    else
        return kTypeOther;
}

template <typename T> T XMLData::ValueAs(const std::string &text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else {
        T result{};
        std::vector<unsigned char> bytes = ParseValues(text, TypeOf<T>(), sizeof(T), false);
        if (!bytes.empty())
            std::memcpy(&result, bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
        return result;
    }
}

template <typename T> void XMLData::GetPropertyValue(const char *key, T &destination) {
    std::string text = GetProperty(key);
    if constexpr (std::is_same_v<T, std::string>) {
        destination = text;
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "no text form for this type");
        std::vector<unsigned char> bytes = ParseValues(text, TypeOf<T>(), sizeof(T), false);
        if (!bytes.empty())
            std::memcpy(&destination, bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
    }
}
