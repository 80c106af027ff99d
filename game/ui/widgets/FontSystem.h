// FontSystem: the font instances and the table of localised strings. One
// KTrueText per font file and pixel size, made on first use and shared by
// every text that asks for the pair. The string table is the framework's
// (StringTable.h), in the same namespace, so that the simulation looks texts
// up without the fonts.
#pragma once

#include <cstdint>
#include <string>

#include "game/framework/StringTable.h"

class KTrueText;

namespace FontSystem {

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
