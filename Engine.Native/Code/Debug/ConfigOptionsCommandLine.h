#pragma once
// The command line as the configuration options keep it: a copy of the start-up option set (with
// its aliases) and the arguments its parse did not consume. The start-up function fills both once
// on the main thread; they are then only read (every profile load applies the arguments again)
// until ConfigOptions::CleanUp empties them. The argument texts point into the process's argv.
#include "Code/Debug/OptionSet.h"

#include <vector>

namespace vel
{

namespace ConfigOptions
{
extern OptionSet sCommandLineOptions;
extern std::vector<const char*> sCommandLineArguments;
}  // namespace ConfigOptions

}  // namespace vel
