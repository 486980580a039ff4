#pragma once
// The texts of an enumeration whose values data files write by name. The value of an enumerator
// is its position in the list (every enumeration read this way counts up from 0). A record's field
// table finds the texts of an enum field's type through EnumNames<T>, which the enumeration's
// header specialises.
#include <cstddef>
#include <cstdint>

namespace vel
{

struct EnumInfo
{
    // The reader named in the report of an unknown text: "Unknown <mOwner> enum value: %s".
    const char* mOwner;
    const char* const* mNames;
    uint32_t mCount;
};

// The EnumInfo of the texts `names`, in value order.
template <size_t N>
constexpr EnumInfo MakeEnumInfo(const char* owner, const char* const (&names)[N])
{
    return EnumInfo{owner, names, static_cast<uint32_t>(N)};
}

// Specialised for each enumeration that a field table reads, with `static const EnumInfo kInfo`.
template <typename T>
struct EnumNames;

// The value whose text equals `text` regardless of ASCII letter case (the upper-case FNV-1a hash
// picks the candidate, a comparison confirms it); false when there is none.
bool FindEnumValue(const EnumInfo& info, const char* text, uint32_t& value);
// FindEnumValue, where any other text is reported as "Unknown <owner> enum value: %s" and gives 0,
// the first enumerator.
uint32_t ParseEnum(const EnumInfo& info, const char* text);

}  // namespace vel
