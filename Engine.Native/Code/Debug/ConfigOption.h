#pragma once
// One row of the option registry: the option's flags (ConfigOptionFlags.h), the address of its
// global variable, its default and an advisory range. The default's TypeId (Bool, Int32, Float,
// String or Enum32) fixes the option's type and what the variable is: a one-byte bool, a signed
// 32-bit integer, a 32-bit float, a std::string, or a 32-bit enumeration. Rows are built once by
// the definitions and never change until the registry is cleaned up.
#include "Code/Debug/ConfigOptionFlags.h"
#include "Code/Helpers/Value.h"

#include <cstdint>

namespace vel
{

struct ConfigOption
{
    uint32_t mFlags = 0;
    void* mVariable = nullptr;
    Value mDefault;
    // The range settings screens edit within; mMin = mMax = 0 means none. Nothing clamps to it.
    float mMin = 0.0f;
    float mMax = 0.0f;
};

}  // namespace vel
