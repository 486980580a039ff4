#include "Code/DataStructures/EnumInfo.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/StringHash.h"

namespace vel
{

uint32_t ParseEnum(const EnumInfo& info, const char* text)
{
    uint32_t hash = HashStringFnv1aUpper(text);
    for (uint32_t value = 0; value < info.mCount; ++value)
    {
        const char* name = info.mNames[value];
        if (HashStringFnv1aUpper(name) == hash && EqualsNoCaseAscii(text, name))
            return value;
    }
    VEL_ASSERT_FAIL_MSG("Unknown %s enum value: %s", info.mOwner, text);
    return 0;
}

}  // namespace vel
