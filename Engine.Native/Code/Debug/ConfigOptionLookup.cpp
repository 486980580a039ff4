// The lookup is a switch over the FNV-1a hashes of the option names, expanded from the option
// table: two names with one hash would be two equal case labels, which does not compile, so the
// names' hashes are distinct by construction.
#include "Code/Debug/ConfigOptionLookup.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/StringHash.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr const char* kOptionNames[] = {
#define VEL_CONFIG_OPTION(type, name, flags, defaultValue, minimum, maximum) #name,
#include "Code/Debug/ConfigOptionTable.inl"
#undef VEL_CONFIG_OPTION
};

PropertyInfo Found(TypeId type, void* address)
{
    PropertyInfo info;
    info.mType = type;
    info.mAddress = address;
    return info;
}
}  // namespace

PropertyInfo ConfigOptions::GetPropertyInfo(const char* name)
{
    switch (HashStringFnv1a(name))
    {
#define VEL_CONFIG_OPTION(type, option, flags, defaultValue, minimum, maximum) \
    case HashStringFnv1a(#option):                                             \
        if (std::strcmp(name, #option) == 0)                                   \
            return Found(TypeId::type, &option);                               \
        break;
#include "Code/Debug/ConfigOptionTable.inl"
#undef VEL_CONFIG_OPTION
    default:
        break;
    }
    return PropertyInfo();
}

void ConfigOptions::GetPropertyNames(std::vector<const char*>& names)
{
    names.insert(names.end(), std::begin(kOptionNames), std::end(kOptionNames));
}

}  // namespace vel
