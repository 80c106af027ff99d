// FontSystem: the font instances and the table of localised strings. One
// KTrueText per font file and pixel size, made on first use and shared by
// every text that asks for the pair. The strings come from the "strings"
// element of the merged XML data; a text's "\n" pairs become line breaks and
// its "{0}", "{1}", ... placeholders take the caller's values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KTrueText;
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
// The same with placeholder i filled by values[i].
std::string GetString(const std::string &id, const std::vector<std::string> &values);

// The shared face of the data file at the pixel size. A file that cannot
// be opened (or a name outside the data folder) still gives an instance,
// which draws nothing.
KTrueText *GetFontWithSize(const std::string &fileName, int32_t size);
// Deletes every font instance; the next request makes a new one.
void Release();

// Moves sizes that the fonts draw badly to a near one: 28-32 to 27, 40-41
// to 39, 48 to 47; others stay.
void DEBUG_correctFontSize(int32_t &size);

} // namespace FontSystem
