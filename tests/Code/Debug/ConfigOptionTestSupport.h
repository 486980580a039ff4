#pragma once
// Puts every configuration option back to its default, so that a test that changes options leaves
// none changed for the next one.
#include "Code/Debug/ConfigOptionRegistry.h"

namespace vel::test
{

inline void RestoreEveryOptionDefault()
{
    for (const char* name : ConfigOptions::sOptionNames)
        ConfigOptions::RestoreDefaultByName(name);
}

}  // namespace vel::test
