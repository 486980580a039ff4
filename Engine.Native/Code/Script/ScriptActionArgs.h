#pragma once
// ScriptActionArgs: the argument table of one script action call, with readers by field name. The
// call bridge and the table readers are not built; until they are, the readers are stand-ins
// (ScriptActionArgsLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

namespace vel
{

class ScriptActionArgs
{
public:
    ScriptActionArgs() = default;

    // True while the arguments hold a table.
    bool IsValid() const;
    float GetFloat(HashGuid key, float defaultValue) const;
    const char* GetString(HashGuid key, const char* defaultValue) const;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
