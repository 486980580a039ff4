/*
 * Holds the build's code version as text and as number.
 */
#include "Code/CodeVersion.h"

namespace vel
{

const char* GetCodeVersionString()
{
    return "90279";
}

uint32_t GetCodeVersion()
{
    return 90279;
}

}  // namespace vel
