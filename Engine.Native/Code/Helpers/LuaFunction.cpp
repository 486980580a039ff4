/*
 * Gives a Lua function reference a fixed text for printing.
 */
#include "Code/Helpers/LuaFunction.h"

namespace vel
{

std::string LuaFunction::ToString() const
{
    return IsValid() ? "function" : "invalid function";
}

}  // namespace vel
