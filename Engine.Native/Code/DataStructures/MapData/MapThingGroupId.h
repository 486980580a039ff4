#pragma once
// MapThingGroupId: the older object form of a map-thing-group name in map and data files,
// { Id = <number> Name = "<group>" }. Only the name counts; the id is read and dropped.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Serialization/FieldReaders.h"

namespace vel
{

struct MapThingGroupId
{
    HashGuid mName;
};

// Reads an OBJECT: "Id" is read as an integer and dropped, "Name" gives mName (the text "null"
// gives the empty id); an object without "Name" leaves mName. Other keys are skipped; a key
// without text and a value that is not an OBJECT are reported. Each entry sets the current line.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThingGroupId& group);

}  // namespace vel
