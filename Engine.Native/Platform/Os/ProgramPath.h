#pragma once
// Where the running program lives, for the folders that sit beside it (the content tree).
#include <string>

namespace vel
{
namespace ProgramPath
{
// The absolute folder of the running executable without a trailing '/'; the working directory
// when the system does not say.
std::string GetProgramFolder();
}  // namespace ProgramPath
}  // namespace vel
