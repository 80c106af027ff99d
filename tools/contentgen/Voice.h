// Voice: the tutorial's spoken tips. Each row of the tip table names a tip
// id and the key of its text; the text is spoken by espeak-ng at build time
// and encoded as Ogg Vorbis under "sounds/tutorial/<id in lower case>.ogg",
// the name the tutorial pop-up plays.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/Output.h"

namespace contentgen {

struct VoiceJob {
    std::string name; // "sounds/tutorial/<id>.ogg"
    std::string text;
    Bytes encoded;
    std::string error;
};

// The texts of `<string name="KEY">TEXT</string>` elements in an XML body.
std::map<std::string, std::string> readStrings(const std::string &xml);

// One job per row of the tip table (TAB separated: number, id, ..., text key
// in the ninth column) whose key has a text; a key without one is reported in
// `missing`.
std::vector<VoiceJob> voiceJobs(const std::string &table, const std::map<std::string, std::string> &strings,
                                std::vector<std::string> &missing);

// Speaks and encodes the jobs on up to `threads` threads, taking the bytes
// from the cache folder when the same text was spoken before.
void speakJobs(std::vector<VoiceJob> &jobs, const std::string &cacheFolder, unsigned threads);

} // namespace contentgen
