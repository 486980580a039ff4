/*
 * Copies the variable's old value, or notes its absence, before changing it, and puts that state
 * back when the scope ends.
 */
#include "Support/ScopedEnv.h"

#include <cstdlib>

namespace vel::test
{

ScopedEnv::ScopedEnv(const char* name, const char* value) : mName(name)
{
    // Copied because setenv may invalidate getenv's pointer; an empty value still counts as set.
    if (const char* previous = getenv(name))
        mPrevious = previous;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (mPrevious)
        setenv(mName.c_str(), mPrevious->c_str(), 1);
    else
        unsetenv(mName.c_str());
}

}  // namespace vel::test
