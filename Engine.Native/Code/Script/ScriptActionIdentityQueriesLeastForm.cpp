// Stand-ins of the action bodies of one family: identity, name and text queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

#include <string>

namespace vel
{

// ScriptActionIdentityQueries.cpp defines this member as well. A program may hold only one
// definition of it, so the two bodies cannot be linked together.
bool ScriptAction::HasEffect(ScriptActionArgs&)
{
    ReportScriptActionBody("HasEffect");
    return false;
}

int32_t ScriptAction::GetActiveUnitId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetActiveUnitId");
    return 0;
}

// The 0 is also what an unattached thing gives, so callers need no special case.
int32_t ScriptAction::GetAttachedToId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAttachedToId");
    return 0;
}

int32_t ScriptAction::GetSpawnedById(ScriptActionArgs&)
{
    ReportScriptActionBody("GetSpawnedById");
    return 0;
}

std::string ScriptAction::GetLanguage(ScriptActionArgs&)
{
    ReportScriptActionBody("GetLanguage");
    return std::string();
}

std::string ScriptAction::GetUsername(ScriptActionArgs&)
{
    ReportScriptActionBody("GetUsername");
    return std::string();
}

HashGuid ScriptAction::GetName(ScriptActionArgs&)
{
    ReportScriptActionBody("GetName");
    // An empty HashGuid is the "no name" value that the other name queries return too.
    return HashGuid();
}

const char* ScriptAction::GetGroupName(ScriptActionArgs&)
{
    ReportScriptActionBody("GetGroupName");
    // Null rather than an empty string, which matches the answer for ids that resolve to no thing.
    return nullptr;
}

HashGuid ScriptAction::GetAnimationName(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAnimationName");
    return HashGuid();
}

int32_t ScriptAction::GetCurrentTargetId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetCurrentTargetId");
    return 0;
}

std::string ScriptAction::GetBloomSettingName(ScriptActionArgs&)
{
    ReportScriptActionBody("GetBloomSettingName");
    // An empty name reads the same as default bloom settings.
    return std::string();
}

int32_t ScriptAction::GetMixingId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetMixingId");
    return 0;
}

float ScriptAction::GetSoundCueValue(ScriptActionArgs&)
{
    ReportScriptActionBody("GetSoundCueValue");
    return 0.0f;
}

bool ScriptAction::HasDisplayName(ScriptActionArgs&)
{
    ReportScriptActionBody("HasDisplayName");
    return false;
}

std::string ScriptAction::GetDisplayName(ScriptActionArgs&)
{
    ReportScriptActionBody("GetDisplayName");
    // The text stays empty: neither the key nor the parameters are read, so no placeholder is
    // filled in.
    return std::string();
}

}  // namespace vel
