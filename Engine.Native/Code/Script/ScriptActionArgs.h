#pragma once
// ScriptActionArgs: the argument table of one script action call, with readers by field name.
//
// Least form: the call bridge and the table readers are not built yet, so the arguments hold no
// table and every reader answers its default (each read is reported through sCallRecorder as
// "GetFloat <key>" or "GetString <key>").
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

namespace vel
{

class ScriptActionArgs
{
public:
    ScriptActionArgs() = default;

    bool IsValid() const { return false; }
    float GetFloat(HashGuid key, float defaultValue) const;
    const char* GetString(HashGuid key, const char* defaultValue) const;

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
