#pragma once
// GameDataMap: the registry's map of one kind of record, from the record's name to the record.
// The map owns its records (see GameDataManager).
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <unordered_map>

namespace vel
{

template <typename T>
using GameDataMap = std::unordered_map<HashGuid, T*, HashGuidHash>;

}  // namespace vel
