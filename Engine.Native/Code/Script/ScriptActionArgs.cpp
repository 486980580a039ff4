#include "Code/Script/ScriptActionArgs.h"

#include <string>

namespace vel
{

namespace
{
constexpr const char* kOwner = "ScriptActionArgs";
}

LeastFormCallRecorder ScriptActionArgs::sCallRecorder;

float ScriptActionArgs::GetFloat(HashGuid key, float defaultValue) const
{
    ReportLeastFormCall(sCallRecorder, kOwner, std::string("GetFloat ") + key.c_str());
    return defaultValue;
}

const char* ScriptActionArgs::GetString(HashGuid key, const char* defaultValue) const
{
    ReportLeastFormCall(sCallRecorder, kOwner, std::string("GetString ") + key.c_str());
    return defaultValue;
}

}  // namespace vel
