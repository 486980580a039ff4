/*
 * Finds an enumerator's position by scanning the name list, either answering with a flag or
 * asserting when the text is unknown.
 */
#include "Code/DataStructures/EnumInfo.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/StringHash.h"

namespace vel
{

bool FindEnumValue(const EnumInfo& info, const char* text, uint32_t& value)
{
    uint32_t hash = HashStringFnv1aUpper(text);
    for (uint32_t candidate = 0; candidate < info.mCount; ++candidate)
    {
        const char* name = info.mNames[candidate];
        if (HashStringFnv1aUpper(name) == hash && EqualsNoCaseAscii(text, name))
        {
            // The first match wins, and value is written only here, so a failed search leaves the
            // caller's variable unchanged.
            value = candidate;
            return true;
        }
    }
    return false;
}

uint32_t ParseEnum(const EnumInfo& info, const char* text)
{
    uint32_t value = 0;
    if (FindEnumValue(info, text, value))
        return value;
    VEL_ASSERT_FAIL_MSG("Unknown %s enum value: %s", info.mOwner, text);
    return 0;
}

}  // namespace vel
