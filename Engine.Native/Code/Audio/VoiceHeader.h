#pragma once
// The text header beside a voice bank: one "#define NAME INDEX" line per sub-sound, indices 0, 1,
// 2, ... in file order. Lines end at '\n' or '\r'; text after the last line break is not read;
// lines with fewer than two spaces are skipped. A line name becomes the key "/VO/" + name, folded
// to the cue names' case ("/VO/TESSALYFIELD_0134" -> "/VO/TessalyField_0134"); the first line of a
// key wins. A key whose number runs past four digits (TessalyField_01342) is a variation of the key
// cut four digits after its '_': each base key's bag holds its variations and the base line itself,
// shuffled. Faults (a line that is no "#define", an empty name or index, an index out of sequence)
// are reported and the line is used as read.
#include "Code/Audio/ShuffleBag.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vel
{

struct VoiceHeader
{
    std::unordered_map<HashGuid, int32_t, HashGuidHash> mLines;
    std::unordered_map<HashGuid, ShuffleBag, HashGuidHash> mVariations;
};

// `headerPath` only names the file in the reports.
VoiceHeader ParseVoiceHeader(std::string_view bytes, const char* headerPath);

// The line key of a header name: "/VO/" + name, lower case from the name's second character up to
// its first '_', then "Field" and "Keepsake" capitalised.
std::string FoldVoiceLineKey(std::string_view name);

}  // namespace vel
