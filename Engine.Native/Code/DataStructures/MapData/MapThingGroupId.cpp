/*
 * Reads a group reference, an object with "Id" and "Name" entries, and keeps only the name. Other
 * keys are passed over silently.
 */
#include "Code/DataStructures/MapData/MapThingGroupId.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

#include <cstring>

namespace vel
{

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThingGroupId& group)
{
    if (ConfigData::Type(context.pData, location) != ConfigDataType::Object)
    {
        VEL_ASSERT_FAIL_MSG("Couldn't Parse MapThingGroupId");
        // The group keeps the name it had before the call.
        return;
    }
    int count = ConfigData::ObjectSize(context.pData, location);
    for (int i = 0; i < count; ++i)
    {
        // Set before the key check and the value readers, so that the current line is already this
        // entry's when they run.
        VBF_SetCurrentLine(ConfigData::ObjectLine(context.pData, location, i));
        const char* key = ConfigData::ObjectKey(context.pData, location, i);
        int32_t value = ConfigData::ObjectValue(context.pData, location, i);
        // Tested first because strcmp must not be given null; the loop then goes on with the next
        // entry.
        if (key == nullptr)
        {
            VEL_LOG(kLogError, "Invalid property found");
            VEL_ASSERT_FAIL_MSG("Invalid property found");
        }
        else if (strcmp(key, "Id") == 0)
        {
            int32_t id = 0;
            VBF_Deserialize(context, value, id);
        }
        else if (strcmp(key, "Name") == 0)
        {
            VBF_DeserializeHashGuidOrNull(context, value, group.mName);
        }
    }
}

}  // namespace vel
