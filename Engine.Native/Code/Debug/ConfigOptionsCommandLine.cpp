#include "Code/Debug/ConfigOptionsCommandLine.h"

namespace vel
{

OptionSet ConfigOptions::sCommandLineOptions;
std::vector<const char*> ConfigOptions::sCommandLineArguments;

}  // namespace vel
