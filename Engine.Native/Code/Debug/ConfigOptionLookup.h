#pragma once
// Option lookup by exact name: the type and address of an option's variable, for generic code that
// reads or writes it through ReflectionHelper (debug keys, settings screens, script actions).
// Unlike the registry, the name must match exactly, letter case included. A lookup hashes the name
// once and compares at most one text; it allocates nothing and has no state, so any thread may
// call it. The addresses are those of process-lifetime globals.
#include "Code/Helpers/ReflectionHelper.h"

#include <vector>

namespace vel
{

namespace ConfigOptions
{
// The option's TypeId (Bool, Int32, Float, String or Enum32) and variable; mType None and a null
// address for any text that is not an option's exact name. `name` is never null.
PropertyInfo GetPropertyInfo(const char* name);
// Appends every option name, in registration order, without clearing `names` first.
void GetPropertyNames(std::vector<const char*>& names);
}  // namespace ConfigOptions

}  // namespace vel
