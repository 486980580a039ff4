// Stand-ins of the argument readers until the table readers are built: every reader answers its
// default. Each read is reported through ScriptActionArgs::sCallRecorder as "GetFloat <key>" or
// "GetString <key>".
#include "Code/Script/ScriptActionArgs.h"

#include <string>

namespace vel
{

namespace
{
constexpr const char* kArgsOwner = "ScriptActionArgs";
}

LeastFormCallRecorder ScriptActionArgs::sCallRecorder;

float ScriptActionArgs::GetFloat(HashGuid key, float defaultValue) const
{
    ReportLeastFormCall(sCallRecorder, kArgsOwner, std::string("GetFloat ") + key.c_str());
    return defaultValue;
}

const char* ScriptActionArgs::GetString(HashGuid key, const char* defaultValue) const
{
    ReportLeastFormCall(sCallRecorder, kArgsOwner, std::string("GetString ") + key.c_str());
    return defaultValue;
}

}  // namespace vel
