#pragma once
// The code version of this build. Both answers are constants, valid from static initialisation on
// (the option definitions build a default from the text before the process entry runs).
#include <cstdint>

namespace vel
{

// Decimal digits, the same text on every call, valid for the whole run.
const char* GetCodeVersionString();
uint32_t GetCodeVersion();

}  // namespace vel
