#include "game/framework/XMLData.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/core/KAssert.h"
#include "engine/core/KAtomicFile.h"
#include "engine/core/KResource.h"
#include "game/framework/Debug.h"
#include "game/framework/StateFile.h"
#include "game/framework/TessalyExtensions.h"

// [SECTION] Byte sources

// The parser reads one byte at a time and sometimes steps back (to peek at
// the byte after a "<", and to return to the "<" of a child element).
class XMLData::Source {
public:
    virtual ~Source() = default;
    virtual bool next(unsigned char &byte) = 0;
    virtual void back(size_t count) = 0;

    // Levels of elements open below the node the parse started in, and
    // whether the document went deeper than kMaxDepth (the parse then stops).
    int depth = 0;
    bool tooDeep = false;
    // Set when the element the parse started in ended: its own closing tag,
    // or a tag closed with "/".
    bool ended = false;
};

namespace {

class ResourceSource : public XMLData::Source {
public:
    explicit ResourceSource(KResource *theResource) : resource(theResource) {}
    bool next(unsigned char &byte) override { return resource && resource->readSome(&byte, 1) == 1; }
    void back(size_t count) override {
        if (resource) resource->seek(1, -static_cast<int32_t>(count));
    }

private:
    KResource *resource;
};

class MemorySource : public XMLData::Source {
public:
    MemorySource(const unsigned char *theData, size_t theSize) : data(theData), size(theSize) {}
    bool next(unsigned char &byte) override {
        if (position >= size) return false;
        byte = data[position++];
        return true;
    }
    void back(size_t count) override { position = count > position ? 0 : position - count; }

private:
    const unsigned char *data;
    size_t size;
    size_t position = 0;
};

bool corruptionDetected = false;

std::string text(const char *string) {
    return string ? string : "";
}

std::string lowered(std::string string) {
    for (char &c : string)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return string;
}

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string result(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(result.data(), result.size() + 1, pattern, arguments);
    va_end(arguments);
    return result;
}

// [SECTION] Escapes
//
// Values and property texts are written with "&lt; &gt; &amp; &quot;" for the
// characters that would end them, and a value's leading blank as a character
// reference ("&#32;"), since the reader drops blanks before a value. The
// reader turns those back, with "&apos;" and the ASCII references "&#N;"; any
// other "&" stays as it stands, so files written before escaping read as
// they did.

void appendEscaped(std::string &out, const std::string &string, bool isValue) {
    for (size_t i = 0; i < string.size(); ++i) {
        char c = string[i];
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (isValue && i == 0 && isBlank(static_cast<unsigned char>(c)))
                out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            else
                out += c;
        }
    }
}

// The text from `from` on with its escapes turned back.
void decodeEscapes(std::string &string, size_t from) {
    static const struct {
        const char *entity;
        char c;
    } named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    if (string.find('&', from) == std::string::npos) return;
    std::string out = string.substr(0, from);
    for (size_t i = from; i < string.size();) {
        if (string[i] != '&') {
            out += string[i++];
            continue;
        }
        size_t used = 0;
        char c = 0;
        for (const auto &entry : named) {
            size_t length = std::strlen(entry.entity);
            if (string.compare(i, length, entry.entity) == 0) {
                used = length;
                c = entry.c;
                break;
            }
        }
        if (!used && string.compare(i, 2, "&#") == 0) {
            // Up to three decimal digits naming an ASCII character.
            size_t j = i + 2;
            int number = 0;
            while (j < string.size() && j < i + 5 && string[j] >= '0' && string[j] <= '9')
                number = number * 10 + (string[j++] - '0');
            if (j > i + 2 && j < string.size() && string[j] == ';' && number > 0 && number < 128) {
                used = j + 1 - i;
                c = static_cast<char>(number);
            }
        }
        if (used) {
            out += c;
            i += used;
        } else {
            out += string[i++];
        }
    }
    string = out;
}

// A tag name or property key is written in double quotes when it holds a
// character that would end it early (white space, "/", ">"); a name that
// begins with "/" would otherwise read as a closing tag.
void appendToken(std::string &out, const std::string &token) {
    bool quote = token.find_first_of(" \t\n\r/>") != std::string::npos;
    if (quote && token.find('"') == std::string::npos) {
        out += '"';
        out += token;
        out += '"';
    } else {
        out += token;
    }
}

template <typename T> void appendBytes(std::vector<unsigned char> &bytes, T number, size_t size) {
    bytes.assign(size, 0);
    std::memcpy(bytes.data(), &number, size < sizeof number ? size : sizeof number);
}

} // namespace

// [SECTION] Construction

XMLData::XMLData(XMLData *theParent, KResource *source) : parent(theParent) {
    if (source) Parse(source);
}

XMLData::XMLData(XMLData *theParent, Source &source) : parent(theParent) {
    ParseFrom(source);
}

XMLData::~XMLData() {
    ChildEntry *entry = firstChild;
    while (entry) {
        ChildEntry *following = entry->next;
        delete entry->node;
        delete entry;
        entry = following;
    }
}

// [SECTION] Files

bool XMLData::Load(const char *path, bool checksum) {
    KResource resource;
    if (!path || resource.openResource(path) != K_RES_OK) {
        DebugError(false, "XMLData()  Cannot load file '%s'", path ? path : "");
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    size_t got;
    while ((got = resource.readSome(block, sizeof block)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    resource.close();
    return LoadFromMemory(bytes.data(), bytes.size(), checksum, path);
}

bool XMLData::LoadFromMemory(const void *data, size_t size, bool checksum, const char *sourceName, bool whole) {
    const auto *bytes = static_cast<const unsigned char *>(data);
    if (!bytes) size = 0;
    size_t start = 0;
    if (checksum) {
        // Bytes that a short file does not have count as 0.
        uint32_t stored = 0;
        for (size_t i = 0; i < 4 && i < size; ++i)
            stored |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        start = size < 4 ? size : 4;
        if (stored != Checksum(bytes + start, size - start)) {
            corruptionDetected = true;
            DebugError(false, "XMLData()  Corruption in file '%s'", sourceName ? sourceName : "");
            return false;
        }
    }
    MemorySource source(bytes + start, size - start);
    // What the parse may change, so that a refused document leaves the node
    // as it was.
    bool savedClosed = closed;
    std::string savedName = name;
    std::string savedValue = value;
    std::map<std::string, std::string> savedProperties = properties;
    ChildEntry *savedLast = lastChild;
    ParseFrom(source);
    const bool cut = whole && !source.ended;
    if (!source.tooDeep && !cut) return true;

    if (source.tooDeep)
        DebugError(false, "XMLData()  File '%s' is nested deeper than %d levels", sourceName ? sourceName : "",
                   kMaxDepth);
    else
        DebugError(false, "XMLData()  File '%s' ends before its document does", sourceName ? sourceName : "");
    ChildEntry *added = savedLast ? savedLast->next : firstChild;
    while (added) {
        ChildEntry *following = added->next;
        delete added->node;
        delete added;
        --childCount;
        added = following;
    }
    if (savedLast)
        savedLast->next = nullptr;
    else
        firstChild = nullptr;
    lastChild = savedLast;
    closed = savedClosed;
    name = savedName;
    value = savedValue;
    properties = savedProperties;
    return false;
}

bool XMLData::Save(const char *path, bool checksum) {
    std::string body;
    WriteTo(body, 0);
    const size_t checksumBytes = checksum ? 4 : 0;
    if (body.size() > static_cast<size_t>(StateFile::kMaxBytes) - checksumBytes) {
        DebugError(false, "XMLData()  Cannot save file '%s': %zu bytes, more than %lld", path ? path : "",
                   body.size() + checksumBytes, static_cast<long long>(StateFile::kMaxBytes));
        errno = EFBIG;
        return false;
    }
    std::string bytes;
    if (checksum) {
        uint32_t sum = Checksum(body.data(), body.size());
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((sum >> (8 * i)) & 0xFF);
    }
    bytes += body;
    if (path && KAtomicFile::write(path, bytes.data(), bytes.size())) return true;
    // The file on disk is as it was; the caller tells the player, who plays
    // on, and the next save point tries again.
    int reason = path ? errno : EINVAL;
    DebugError(false, "XMLData()  Cannot save file '%s': %s", path ? path : "", std::strerror(reason));
    errno = reason;
    return false;
}

bool XMLData::NeverWritten(const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

void XMLData::BackupAndErase(const char *path, bool makeBackup) {
    std::string target = text(path);
    // A file that is not there (a part never saved, a profile's first
    // start) needs neither a backup nor erasing: that is no failure.
    if (NeverWritten(target)) return;
    bool erase = !makeBackup || Backup(target.c_str());
    if (!erase || (std::remove(target.c_str()) != 0 && errno != ENOENT))
        DebugError(false, "XMLData()  Cannot erase file '%s'", target.c_str());
}

bool XMLData::Backup(const char *path, bool *unreadable) {
    std::string target = text(path);
    if (unreadable) *unreadable = false;
    // A byte-for-byte copy: a checksummed file stays exactly as it was.
    // An unreadable file gets no backup: an empty one would stand in for it
    // and replace an earlier good copy.
    std::vector<unsigned char> bytes;
    if (!StateFile::Read(target, bytes)) {
        DebugError(false, "XMLData()  Cannot load file '%s'", target.c_str());
        if (unreadable) *unreadable = true;
        return false;
    }
    std::string backup = target + "_BACKUP";
    // The file itself is still intact, so a copy that cannot be written (a
    // full disk) is the caller's to handle, not the end of the game.
    if (!KAtomicFile::write(backup.c_str(), bytes.data(), bytes.size())) {
        DebugError(false, "XMLData()  Cannot save file '%s'", backup.c_str());
        return false;
    }
    return true;
}

void XMLData::EraseBackup(const char *path) {
    std::string backup = text(path) + "_BACKUP";
    // No backup to erase (nothing was backed up) is the usual case.
    if (std::remove(backup.c_str()) != 0 && errno != ENOENT)
        DebugError(false, "XMLData()  Cannot erase file '%s'", backup.c_str());
}

bool XMLData::CorruptionDetected() {
    return corruptionDetected;
}

void XMLData::ResetCorruptionFlag() {
    corruptionDetected = false;
}

// Each byte counts as a signed 8-bit number; the sum wraps in 32 bits.
uint32_t XMLData::Checksum(const void *data, size_t size) {
    const auto *bytes = static_cast<const unsigned char *>(data);
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[i])));
    return sum;
}

uint32_t XMLData::ChecksumResource(KResource *source) {
    uint32_t sum = 0;
    if (!source) return sum;
    unsigned char block[4096];
    size_t got;
    while ((got = source->readSome(block, sizeof block)) > 0)
        sum += Checksum(block, got);
    return sum;
}

uint32_t XMLData::ChecksumFile(FILE *file) {
    uint32_t sum = 0;
    if (!file) return sum;
    unsigned char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        sum += Checksum(block, got);
    return sum;
}

// [SECTION] Text form

std::string XMLData::Write(int depth) {
    std::string out;
    WriteTo(out, depth);
    return out;
}

void XMLData::WriteTo(std::string &out, int depth) {
    out.append(static_cast<size_t>(depth > 0 ? depth : 0) * 3, ' ');
    out += '<';
    appendToken(out, name);
    for (const auto &[key, text] : properties) {
        out += ' ';
        appendToken(out, key);
        out += "=\"";
        appendEscaped(out, text, false);
        out += '"';
    }
    if (!firstChild) {
        // "</>" would read back as a closing tag: a node without a name or
        // properties is written with one.
        if (value.empty() && (!name.empty() || !properties.empty())) {
            out += "/>\n";
        } else {
            out += '>';
            appendEscaped(out, value, true);
            out += "</";
            appendToken(out, name);
            out += ">\n";
        }
    } else {
        // A node with children loses its own value: the format has no place
        // for both.
        out += ">\n";
        for (ChildEntry *entry = firstChild; entry; entry = entry->next)
            entry->node->WriteTo(out, depth + 1);
        out.append(static_cast<size_t>(depth > 0 ? depth : 0) * 3, ' ');
        out += "</";
        appendToken(out, name);
        out += ">\n";
    }
    cursor = firstChild;
}

std::string XMLData::Indent(const std::string &text, int depth) {
    std::string out = text;
    if (depth > 0) out.append(static_cast<size_t>(depth) * 3, ' ');
    return out;
}

void XMLData::Parse(KResource *source) {
    ResourceSource bytes(source);
    ParseFrom(bytes);
}

std::string XMLData::ReadTag(KResource *source, bool stopAfterName, bool rewind) {
    ResourceSource bytes(source);
    return ReadTagFrom(bytes, stopAfterName, rewind);
}

// Parses one element into this node. New children go after those the node
// already has, so a second file merges into a loaded tree.
void XMLData::ParseFrom(Source &source) {
    // The escapes of what this parse adds to the value are turned back once
    // it is complete, whichever way the parse ends.
    struct DecodeOnExit {
        std::string &text;
        size_t from;
        ~DecodeOnExit() { decodeEscapes(text, from); }
    } decode{value, value.size()};
    unsigned char byte;
    if (!source.next(byte)) return;
    if (byte == '<') {
        bool wasClosed = closed;
        closed = false;
        name = ReadTagFrom(source, false, false);
        bool tagClosed = closed;
        closed = wasClosed || tagClosed;
        if (tagClosed) {
            if (source.depth == 0) source.ended = true;
            return;
        }
    }
    // Any other first byte is dropped; what follows up to the first "<" is
    // this node's value and the file's root element becomes its child.
    while (source.next(byte)) {
        if (byte == '<') {
            unsigned char following;
            if (!source.next(following)) return;
            source.back(1);
            if (following == '/') {
                std::string closing = ReadTagFrom(source, true, false);
                if (closing != "/" + name)
                    DebugPrint(kChannelWarning, "WARNING!  Terminating tag does not match ('/%s' != '%s')", name.c_str(),
                               closing.c_str());
                else if (source.depth == 0)
                    source.ended = true;
                return;
            }
            std::string childName = ReadTagFrom(source, true, true);
            if (source.depth >= kMaxDepth) {
                source.tooDeep = true;
                return;
            }
            ++source.depth;
            auto *child = new XMLData(this, source);
            --source.depth;
            AppendEntry(childName, child);
            if (source.tooDeep) return;
            continue;
        }
        if (value.empty() && isBlank(byte)) continue;
        value += static_cast<char>(byte);
    }
}

// Reads a tag after its "<" up to a ">" outside quotes or the end of the
// source. The name ends at white space, ">", a "/" after at least one
// character, or a closing quote; a closing tag's "/" is the first character
// of its name. Properties are key=value with optional quotes; a key without
// "=" is kept and runs into the next key.
std::string XMLData::ReadTagFrom(Source &source, bool stopAfterName, bool rewind) {
    std::string tagName, key, text;
    bool nameDone = false, afterEquals = false, inQuotes = false;
    size_t count = 0;
    auto append = [&](unsigned char c) {
        if (!nameDone)
            tagName += static_cast<char>(c);
        else if (!afterEquals)
            key += static_cast<char>(c);
        else
            text += static_cast<char>(c);
    };

    unsigned char c;
    while (source.next(c)) {
        ++count;
        bool endOfTag = false;
        if (c == '"') {
            inQuotes = !inQuotes;
            if (inQuotes) continue;
        } else if (inQuotes) {
            if (c == '=' && nameDone && !afterEquals)
                afterEquals = true;
            else
                append(c);
            continue;
        } else if (c == '>') {
            endOfTag = true;
        } else if (c == '/') {
            if (!nameDone && tagName.empty()) {
                tagName += '/';
                continue;
            }
            if (!nameDone) {
                nameDone = true;
                if (stopAfterName) break;
            }
            closed = true;
            continue;
        } else if (c == '=' && nameDone) {
            if (afterEquals)
                text += '=';
            else
                afterEquals = true;
            continue;
        } else if (!isBlank(c)) {
            append(c);
            continue;
        }

        // A terminator: white space, ">" or a closing quote.
        if (!nameDone) {
            if (!tagName.empty()) {
                nameDone = true;
                if (stopAfterName) break;
            }
        } else if (afterEquals) {
            decodeEscapes(text, 0);
            properties[key] = text;
            key.clear();
            text.clear();
            afterEquals = false;
        }
        if (endOfTag) break;
    }
    if (rewind) source.back(count + 1);
    return tagName;
}

void XMLData::DebugDump(int depth) {
    std::string indent = Indent("", depth);
    std::string line = indent + "<" + name + ">   [properties:";
    for (const auto &[key, text] : properties)
        line += format(" %s='%s'", key.c_str(), text.c_str());
    line += "]";
    if (!value.empty()) line += format("   [value: '%s']", value.c_str());
    DebugPrint(kChannelXML, "%s", line.c_str());
    for (ChildEntry *entry = firstChild; entry; entry = entry->next)
        entry->node->DebugDump(depth + 1);
    if (firstChild) DebugPrint(kChannelXML, "%s</%s>", indent.c_str(), name.c_str());
}

// [SECTION] Name, value and properties

void XMLData::SetName(const char *newName) {
    name = text(newName);
}

bool XMLData::HasName(const char *other) const {
    return lowered(name) == lowered(text(other));
}

bool XMLData::HasProperty(const char *key) const {
    return properties.count(text(key)) > 0;
}

bool XMLData::PropertyEquals(const char *key, const char *other) const {
    auto found = properties.find(text(key));
    return found != properties.end() && lowered(found->second) == lowered(text(other));
}

void XMLData::RemoveProperty(const char *key) {
    properties.erase(text(key));
}

void XMLData::CopyProperties(XMLData *source, XMLData *destination) {
    if (!source || !destination || source == destination) return;
    destination->properties = source->properties;
}

std::string XMLData::GetProperty(const char *key) {
    return properties[text(key)];
}

void XMLData::SetProperty(const char *key, const char *other) {
    properties[text(key)] = text(other);
}

void XMLData::SetPropertyString(const char *key, const std::string &other) {
    properties[text(key)] = other;
}

void XMLData::SetPropertyInt(const char *key, int32_t number) {
    SetPropertyString(key, ToString(number));
}

void XMLData::SetPropertyFloat(const char *key, float number) {
    SetPropertyString(key, ToString(number));
}

void XMLData::SetPropertyBool(const char *key, bool flag) {
    SetPropertyString(key, ToString(flag));
}

void XMLData::GetPropertyInt(const char *key, int32_t &destination) {
    destination = ValueAs<int32_t>(GetProperty(key));
}

void XMLData::GetPropertyFloat(const char *key, float &destination) {
    destination = ValueAs<float>(GetProperty(key));
}

void XMLData::GetPropertyBool(const char *key, bool &destination) {
    destination = ValueAs<bool>(GetProperty(key));
}

std::string XMLData::ToString(bool flag) {
    return flag ? "TRUE" : "FALSE";
}

std::string XMLData::ToString(int32_t number) {
    return format("%i", number);
}

std::string XMLData::ToString(float number) {
    return format("%f", static_cast<double>(number));
}

std::string XMLData::ToString(double number) {
    return format("%f", number);
}

std::string XMLData::HexString(const void *bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    const auto *data = static_cast<const unsigned char *>(bytes);
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

// Text types give the text's own bytes. Bool, int, float and double give
// exactly `size` bytes, even for an empty text: bool is true for "TRUE",
// "true", "True" or a leading integer above 0; numbers read as atoi and atof
// read them, held to the range of their type (TessalyExtensions::ParseInt and
// ParseFloat). Other types (or the hex flag) read the text two characters at a
// time, each pair as a hexadecimal byte; an empty text gives no bytes.
std::vector<unsigned char> XMLData::ParseValues(const std::string &string, ValueType type, size_t size,
                                                bool hex) {
    std::vector<unsigned char> bytes;
    if (hex || type == kTypeOther) {
        for (size_t i = 0; i < string.size(); i += 2) {
            std::string pair = "0x" + string.substr(i, 2);
            bytes.push_back(static_cast<unsigned char>(std::strtol(pair.c_str(), nullptr, 16) & 0xFF));
        }
        return bytes;
    }
    switch (type) {
    case kTypeText:
        bytes.assign(string.begin(), string.end());
        break;
    case kTypeBool:
        appendBytes(bytes,
                    string == "TRUE" || string == "true" || string == "True" ||
                        TessalyExtensions::ParseInt(string) > 0,
                    size);
        break;
    case kTypeInt:
        appendBytes(bytes, TessalyExtensions::ParseInt(string), size);
        break;
    case kTypeFloat:
        appendBytes(bytes, TessalyExtensions::ParseFloat(string), size);
        break;
    case kTypeDouble:
        appendBytes(bytes, std::strtod(string.c_str(), nullptr), size);
        break;
    case kTypeOther:
        break;
    }
    return bytes;
}

// [SECTION] Children

void XMLData::AppendEntry(const std::string &entryName, XMLData *child) {
    if (!K_ASSERT(child)) return;
    auto *entry = new ChildEntry{entryName, child, nullptr};
    if (lastChild)
        lastChild->next = entry;
    else
        firstChild = entry;
    lastChild = entry;
    ++childCount;
}

XMLData *XMLData::FirstChild() {
    cursor = firstChild;
    return cursor ? cursor->node : nullptr;
}

XMLData *XMLData::NextChild() {
    if (!cursor) return nullptr;
    cursor = cursor->next;
    return cursor ? cursor->node : nullptr;
}

XMLData *XMLData::CurrentChild() {
    return cursor ? cursor->node : nullptr;
}

XMLData *XMLData::ChildAt(int index) {
    if (index >= childCount) {
        cursor = nullptr;
        return nullptr;
    }
    cursor = firstChild;
    for (int i = 0; i < index && cursor; ++i)
        cursor = cursor->next;
    return cursor ? cursor->node : nullptr;
}

XMLData *XMLData::FindFrom(ChildEntry *start, const char *childName) {
    std::string wanted = text(childName);
    for (cursor = start; cursor; cursor = cursor->next)
        if (cursor->name == wanted) return cursor->node;
    return nullptr;
}

XMLData *XMLData::GetChild(const char *childName) {
    return FindFrom(firstChild, childName);
}

XMLData *XMLData::NextChildNamed(const char *childName) {
    if (!cursor) return nullptr;
    return FindFrom(cursor->next, childName);
}

XMLData *XMLData::FindWithPropertyFrom(ChildEntry *start, const char *childName, const char *key,
                                       const char *other) {
    std::string wanted = text(childName);
    std::string wantedText = text(other);
    for (cursor = start; cursor; cursor = cursor->next)
        if (cursor->name == wanted && cursor->node->GetProperty(key) == wantedText) return cursor->node;
    return nullptr;
}

XMLData *XMLData::GetChildWithProperty(const char *childName, const char *key, const char *other) {
    return FindWithPropertyFrom(firstChild, childName, key, other);
}

XMLData *XMLData::NextChildWithProperty(const char *childName, const char *key, const char *other) {
    if (!cursor) return nullptr;
    return FindWithPropertyFrom(cursor->next, childName, key, other);
}

XMLData *XMLData::AddChild(const char *childName) {
    auto *child = new XMLData(this);
    child->name = text(childName);
    AppendEntry(child->name, child);
    return child;
}

// The copy is complete before it is attached, so a node may be copied under
// itself or under one of its own descendants.
XMLData *XMLData::MakeCopyOf(XMLData *source) {
    auto *copy = new XMLData(this);
    copy->name = source->name;
    CopyFrom(source, copy);
    return copy;
}

void XMLData::AddCopyOf(XMLData *source) {
    if (!source) return;
    XMLData *copy = MakeCopyOf(source);
    AppendEntry(copy->name, copy);
}

XMLData *XMLData::ReplaceChild(const char *childName) {
    if (GetChild(childName)) RemoveCurrentChild();
    return AddChild(childName);
}

void XMLData::ReplaceChildWithCopy(XMLData *source) {
    if (!source) return;
    XMLData *copy = MakeCopyOf(source);
    if (GetChild(copy->name.c_str())) RemoveCurrentChild();
    AppendEntry(copy->name, copy);
}

void XMLData::RemoveCurrentChild() {
    if (!cursor) return;
    ChildEntry *previous = nullptr;
    for (ChildEntry *entry = firstChild; entry != cursor; entry = entry->next) {
        // The cursor always stands on one of this node's entries.
        if (!K_ASSERT(entry)) return;
        previous = entry;
    }
    ChildEntry *removed = cursor;
    if (previous)
        previous->next = removed->next;
    else
        firstChild = removed->next;
    if (lastChild == removed) lastChild = previous;
    cursor = removed->next;
    delete removed->node;
    delete removed;
    --childCount;
}

XMLData *XMLData::CopyFrom(XMLData *source, XMLData *destination) {
    if (!source || !destination) return destination;
    destination->value = source->value;
    CopyProperties(source, destination);
    // Only the children the source has now: copying a node into itself
    // must not copy what it appends. Each child is filled before it is
    // attached, so a destination inside the source never copies itself.
    ChildEntry *last = source->lastChild;
    for (ChildEntry *entry = source->firstChild; entry; entry = entry->next) {
        auto *child = new XMLData(destination);
        child->name = entry->node->name;
        CopyFrom(entry->node, child);
        destination->AppendEntry(child->name, child);
        if (entry == last) break;
    }
    return destination;
}

void XMLData::AppendCopy(XMLData *source) {
    if (!source) return;
    auto *copy = new XMLData(this);
    copy->name = source->name;
    copy->SetValueString(source->value);
    for (const auto &[key, text] : source->properties)
        copy->properties[key] = text;
    for (XMLData *child = source->FirstChild(); child; child = source->NextChild())
        copy->AppendCopy(child);
    AppendEntry(copy->name, copy);
}

// [SECTION] Lists and maps

namespace {

template <typename Map, typename Convert> void addMap(XMLData *node, const Map &map, Convert convert) {
    if (!node) return;
    node->SetValueString("");
    for (const auto &[key, entry] : map) {
        XMLData *child = node->AddChild("MAP");
        child->SetPropertyString("KEY", key);
        child->SetValueString(convert(entry));
    }
}

} // namespace

void XMLData::AddStringVector(XMLData *node, const std::vector<std::string> &list) {
    if (!node) return;
    node->SetValueString("");
    for (const std::string &element : list)
        node->AddChild("VECTOR")->SetValueString(element);
}

void XMLData::AddIntVector(XMLData *node, const std::vector<int32_t> &list) {
    if (!node) return;
    node->SetValueString("");
    for (int32_t element : list)
        node->AddChild("VECTOR")->SetValueString(ToString(element));
}

std::vector<std::string> XMLData::GetStringVector(XMLData *node) {
    std::vector<std::string> list;
    if (!node) return list;
    ChildEntry *saved = node->cursor;
    for (XMLData *child = node->FirstChild(); child; child = node->NextChild())
        list.push_back(child->value);
    node->cursor = saved;
    return list;
}

std::vector<int32_t> XMLData::GetIntVector(XMLData *node) {
    std::vector<int32_t> list;
    if (!node) return list;
    ChildEntry *saved = node->cursor;
    for (XMLData *child = node->FirstChild(); child; child = node->NextChild())
        list.push_back(ValueAs<int32_t>(child->value));
    node->cursor = saved;
    return list;
}

void XMLData::AddBoolMap(XMLData *node, const std::map<std::string, bool> &map) {
    addMap(node, map, [](bool flag) { return ToString(flag); });
}

void XMLData::AddIntMap(XMLData *node, const std::map<std::string, int32_t> &map) {
    addMap(node, map, [](int32_t number) { return ToString(number); });
}

void XMLData::AddFloatMap(XMLData *node, const std::map<std::string, float> &map) {
    addMap(node, map, [](float number) { return ToString(number); });
}

void XMLData::AddStringMap(XMLData *node, const std::map<std::string, std::string> &map) {
    addMap(node, map, [](const std::string &string) { return string; });
}

// Every child counts, whatever its name; a child without "KEY" gains an
// empty one. A later entry with the same key wins.
template <typename T> std::map<std::string, T> XMLData::ReadMap(XMLData *node) {
    std::map<std::string, T> map;
    if (!node) return map;
    ChildEntry *saved = node->cursor;
    for (XMLData *child = node->FirstChild(); child; child = node->NextChild())
        map[child->GetProperty("KEY")] = ValueAs<T>(child->value);
    node->cursor = saved;
    return map;
}

std::map<std::string, bool> XMLData::GetBoolMap(XMLData *node) {
    return ReadMap<bool>(node);
}

std::map<std::string, int32_t> XMLData::GetIntMap(XMLData *node) {
    return ReadMap<int32_t>(node);
}

std::map<std::string, float> XMLData::GetFloatMap(XMLData *node) {
    return ReadMap<float>(node);
}

std::map<std::string, std::string> XMLData::GetStringMap(XMLData *node) {
    return ReadMap<std::string>(node);
}
