// The table of localised strings, the part of FontSystem that needs no
// fonts: the simulation and the framework look texts up through it, the
// screens through FontSystem.h, which includes it. The strings come from the
// "strings" element of the merged XML data; a text's "\n" pairs become line
// breaks and its "{0}", "{1}", ... placeholders take the caller's values.
// A count's noun agrees with it through "{0|shift|shifts}": the first word
// when value 0 is 1 (or -1), the second otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class XMLData;

namespace FontSystem {

// Empties the table and fills it from the node's "string" children (the id
// is the "name" property; the first definition of an id wins). Null leaves
// the table empty.
void Init(XMLData *strings);
// Empties the table: its nodes belong to a data tree about to go.
void ClearStrings();
// The node of an id, or null.
XMLData *GetStringNode(const std::string &id);
// The same for a text that shows the id: a missing id is a failed lookup
// (an empty id names no string).
XMLData *GetShownStringNode(const std::string &id);
// The text of the id with line breaks and no substitution; an id that the
// table lacks gives the id itself.
std::string GetString(const std::string &id);
// The same with placeholder i filled by values[i], and the plural forms of
// slot i chosen by it.
std::string GetString(const std::string &id, const std::vector<std::string> &values);
// Replaces each "{slot|one|other}" of the text by the form the value takes.
void ChoosePluralForms(std::string &text, size_t slot, const std::string &value);

} // namespace FontSystem
