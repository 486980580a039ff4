#pragma once
// Puts every configuration option back to its default, so that a test that changes options leaves
// none changed for the next one, nor any recorded as given by the command line or chosen by the
// player.
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"

namespace vel::test
{

inline void RestoreEveryOptionDefault()
{
    for (const char* name : ConfigOptions::sOptionNames)
        ConfigOptions::RestoreDefaultByName(name);
    ConfigOptions::ForgetCommandLineChanges();
    ConfigOptions::ForgetPlayerChoices();
}

}  // namespace vel::test
