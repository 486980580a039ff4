#pragma once
// GameDataMap: the registry's map of one kind of record, from the record's name to the record.
// TextDataMap: the text records by their Id text (a copy the map owns, compared by content).
// The maps own their records (see GameDataManager).
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <string>
#include <unordered_map>

namespace vel
{

class TextData;

template <typename T>
using GameDataMap = std::unordered_map<HashGuid, T*, HashGuidHash>;
using TextDataMap = std::unordered_map<std::string, TextData*>;

}  // namespace vel
