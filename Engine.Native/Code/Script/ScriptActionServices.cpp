// The services every action body shares: the per-thing road with its argument guards, the verbose
// call log, the script assertion and the small conversions of script-given values.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <strings.h>

#include <lua.h>

namespace vel
{

// The latest formatted log line. LogCall also lends it as the position for calls without a thing
// id.
std::string ScriptAction::sCallLogLine;
// For each thing id, the "[file, Ln n]" text of the last call logged with that id; filled only
// while verbose script logging is on.
std::unordered_map<int32_t, std::string> ScriptAction::sSpawnCallSites;

namespace
{

// Where script assertions say they come from.
constexpr const char* kScriptActionSourceFile = "Engine.Native/Code/Script/ScriptAction";
constexpr uint32_t kCallLogCategory = 4;
// Counts the terminating zero, so a message keeps at most 255 characters.
constexpr size_t kLuaAssertMessageSize = 256;
// Scripts write their own call depth; a runaway value must not build a huge indent.
constexpr int32_t kMaxCallLogDepth = 32;

// A script number as a thing id: numbers beyond the 32-bit range (and NaN) name no thing.
bool ScriptNumberToThingId(double number, int32_t& id)
{
    // The bounds lie one past the int32 limits because the cast drops the fraction: 2147483647.5
    // passes and becomes 2147483647, while 2147483648 is refused. The test is written as a negated
    // range so that NaN, which fails every comparison, is refused too. Casting such numbers would
    // be undefined behaviour.
    if (!(number > static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 &&
          number < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0))
        return false;
    id = static_cast<int32_t>(number);
    return true;
}

// A missing world, an unusable number or an id without a thing makes this a silent no-op. The
// thing itself carries out the action, with the same args object for each target.
void SetThingPropertyById(World* world, double number, ScriptActionType action, ScriptActionArgs& args)
{
    int32_t id = 0;
    if (world == nullptr || !ScriptNumberToThingId(number, id))
        return;
    if (Thing* thing = world->GetThing(id))
        thing->SetProperty(action, args);
}

bool IsEffectNameAction(ScriptActionType action)
{
    // Relies on the order of the enumeration: an action placed between ClearEffect and
    // ModifyEffect is accepted as taking effect names.
    return action >= ScriptActionType::ClearEffect && action <= ScriptActionType::ModifyEffect;
}

}  // namespace

float ScriptAction::GetInterval(const ScriptActionArgs& args)
{
    // A positive MaxInterval gives a random value from MinInterval up to it, drawn anew on each
    // call. Otherwise the larger of MinInterval and Interval counts: 0.2 and 0.5 give 0.5, and
    // with none given the result is exactly 0.
    const float maxInterval = args.GetFloat("MaxInterval", 0.0f);
    if (maxInterval > 0.0f)
        return RandomFloatRange(args.GetFloat("MinInterval", 0.0f), maxInterval);
    return std::max(args.GetFloat("MinInterval", 0.0f), args.GetFloat("Interval", 0.0f));
}

void ScriptAction::RunOnThings(ScriptActionType action, ScriptActionArgs& args)
{
    const char* name = GetName(action);
    // These checks only report; the action still runs on its targets afterwards. The exact
    // comparison with 0 works because absent intervals come back as the literal default.
    LuaAssert(args, GetInterval(args) == 0.0f, "Interval not supported by ScriptAction::%s", name);
    LuaAssert(args, args.GetNames().empty() || IsEffectNameAction(action), "Names not supported by ScriptAction::%s",
              name);
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args, !args.GetIds().empty() || !args.GetNames().empty(), "Empty ScriptAction Call!");

    World* world = World::Instance();
    double number = 0.0;
    // Ids are read as doubles so that ScriptNumberToThingId can refuse one out of range. A number
    // in "Id" rules out "Ids", whether or not it names a thing.
    if (args.mTable.TryGetDouble("Id", number))
    {
        SetThingPropertyById(world, number, action, args);
        return;
    }
    LuaTable ids;
    if (!args.mTable.TryGetTable("Ids", ids))
        return;
    // Only an entry that is no number ends the walk; a number that names no thing is passed over
    // and the next one is tried.
    for (int32_t index = 1; index < std::numeric_limits<int32_t>::max() && ids.TryGetDoubleAt(index, number); ++index)
        SetThingPropertyById(world, number, action, args);
}

void ScriptAction::LogCall(ScriptActionType action, const ScriptActionArgs& args, const std::string& resultText,
                           int32_t thingId)
{
    // The two debug actions are kept out of the log even when verbose logging is on.
    if (!ConfigOptions::VerboseScriptLogging || action == ScriptActionType::DebugMessage ||
        action == ScriptActionType::DebugException)
        return;
    // Ids from 1 up get an entry of their own, created on first use. Other calls pass the log line
    // itself as the position, so FormatCall must cope with both being one string.
    std::string& position = thingId >= 1 ? sSpawnCallSites[thingId] : sCallLogLine;
    FormatCall(action, args, resultText, sCallLogLine, position);
    DebugPrintf(kCallLogCategory, "%s", sCallLogLine.c_str());
}

void ScriptAction::FormatCall(ScriptActionType action, const ScriptActionArgs& args, const std::string& resultText,
                              std::string& line, std::string& position)
{
    const char* fileName = nullptr;
    int32_t lineNumber = 0;
    int32_t depth = 0;
    ScriptManager::GetCurrentLine(fileName, lineNumber, depth);
    // A null file name becomes an empty text, since a std::string must not be built from null.
    std::string file = fileName != nullptr ? fileName : "";
    // Keeps what follows the last slash, so "Scripts/Combat.lua" is logged as "Combat.lua".
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos)
        file.erase(0, slash + 1);

    std::string positionText = "[" + file + ", Ln " + std::to_string(lineNumber) + "]";
    depth = std::clamp(depth, 0, kMaxCallLogDepth);
    // Four spaces for each level beyond the first: depth 1 gives none, depth 3 gives 8, the cap of
    // 32 gives 124. Depth 0 needs its own case, because -4 cast to size_t would ask for a gigantic
    // string.
    std::string text(depth != 0 ? static_cast<size_t>(depth * 4 - 4) : 0, ' ');
    text += GetName(action);
    text += args.ToString();
    if (!resultText.empty())
    {
        text += " -> ";
        text += resultText;
    }
    text += " ";
    text += positionText;
    // `line` and `position` may be the same string (the call log's own line).
    position = std::move(positionText);
    // Assigned last, so that when both references name one string the full line survives and not
    // just the bracketed position.
    line = std::move(text);
}

float ScriptAction::ConsumeFloat(Value value)
{
    // The number has to be taken out before Clear empties the value.
    const float result = value.ToFloat();
    value.Clear();
    return result;
}

void ScriptAction::SetNotifyResult(const ScriptActionArgs& args, const std::string& text)
{
    SetNotifyResult(args, text.c_str());
}

// The text is stored in the script manager's notify table under the name in "Notify", so a later
// result with the same name replaces it.
void ScriptAction::SetNotifyResult(const ScriptActionArgs& args, const char* text)
{
    const std::string notify = args.GetString("Notify", "");
    ScriptManager::GetNotifyResultsTable().SetString(notify.c_str(), text);
}

// Hands the condition back, so the caller decides what a failure means: AdjustColorGrading
// returns, RunOnThings carries on. The format arguments are evaluated even when the condition
// holds.
bool LuaAssert(const ScriptActionArgs& args, bool condition, const char* format, ...)
{
    if (condition)
        return true;
    // The calling thread's state is preferred because its stack holds the script function to be
    // named; the shared state is the fallback.
    lua_State* state = args.mCallingState != nullptr ? args.mCallingState : ScriptManager::LuaInterface.GetState();

    char message[kLuaAssertMessageSize] = {};
    va_list values;
    va_start(values, format);
    const int written = vsnprintf(message, sizeof(message), format, values);
    va_end(values);
    // A negative count means an encoding error. A text that is merely too long gives a large
    // positive count and is cut without a report.
    if (written < 0)
        VEL_REPORT_AT(kScriptActionSourceFile, __LINE__, "vsnprintf( messageStr, sizeof( messageStr ), message, args ) >= 0",
                      nullptr, "Encoding error in LuaAssert");

    lua_Debug caller = {};
    // Level 0 is the running function and level 1 the one that called it. The order matters:
    // lua_getinfo may only use a record that lua_getstack has filled. If either fails, the message
    // is reported without a location.
    if (state != nullptr && lua_getstack(state, 1, &caller) != 0 && lua_getinfo(state, "Sln", &caller) != 0)
    {
        const char* chunk = caller.source != nullptr ? caller.source : "";
        // Lua puts '@' before a chunk name that is a file and '=' before a custom one; the mark is
        // dropped so that the path reads cleanly.
        if (*chunk == '@' || *chunk == '=')
            ++chunk;
        const std::string owner = args.GetString("Owner", "");
        const std::string scripts = FileSystem::GetResourceDirectory(kResourceScripts);
        VEL_REPORT_AT(kScriptActionSourceFile, __LINE__, "condition", owner.c_str(), "%s at %s in %s\\%s.lua:%d",
                      message, caller.name != nullptr ? caller.name : "?", scripts.c_str(), chunk,
                      caller.currentline);
    }
    else
    {
        VEL_REPORT_AT(kScriptActionSourceFile, __LINE__, "condition", nullptr, "%s", message);
    }
    return false;
}

Vector2 OffsetByAngle(Vector2 origin, float angle, float distance)
{
    // The angle is in radians, and y is subtracted, so a positive angle turns towards smaller y:
    // from (10, 10) with angle pi/2 and distance 5 the result is about (10, 5).
    return Vector2(origin.x + distance * std::cos(angle), origin.y - distance * std::sin(angle));
}

bool IsFinite(float value)
{
    return std::isfinite(value);
}

bool IsFinite(Vector2 value)
{
    return IsFinite(value.x) && IsFinite(value.y);
}

bool Contains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

namespace
{

struct BlendModeName
{
    const char* name;
    int32_t value;
};

// Since -1 is a real entry, it cannot also mean "not found"; that is why BlendModeFromName answers
// a bool and passes the value through out.
constexpr BlendModeName kBlendModeNames[] = {
    {"undefined", -1},          {"alpha", 0},        {"opaque", 1},
    {"additive", 2},            {"multiplicative2x", 3}, {"screen", 4},
    {"additivemerge", 5},       {"multiplicative2xmerge", 6}, {"screenmerge", 7},
    {"colorburn", 8},           {"overlay", 9},      {"darkercolor", 10},
    {"lightercolor", 11},       {"displacement", 12}, {"displacementmerge", 13},
    {"multiplicative", 14},
};

}  // namespace

bool BlendModeFromName(const char* name, int32_t& out)
{
    // The name must not be null. Case does not matter, so "Additive" yields 2; on failure out
    // keeps its former value.
    const uint32_t hash = HashStringFnv1aUpper(name);
    for (const BlendModeName& entry : kBlendModeNames)
    {
        // The hash picks the candidate; the compare keeps a colliding text from matching.
        if (HashStringFnv1aUpper(entry.name) == hash && strcasecmp(name, entry.name) == 0)
        {
            out = entry.value;
            return true;
        }
    }
    return false;
}

const char* ScreenTypeToName(uint32_t screenType)
{
    // The whole value is compared, not single bits: 0x4003 contains all bits of 0x3, yet is
    // LoadScreen and not MenuScreen. An unlisted value gives an empty text, never null.
    switch (screenType)
    {
    case 0x1: return "GameScreen";
    case 0x3: return "MenuScreen";
    case 0x7: return "IngameuiScreen";
    case 0x2B: return "AnnouncementScreen";
    case 0x43: return "DebugKeyScreen";
    case 0x101: return "GameplayScreen";
    case 0x2003: return "LaunchScreen";
    case 0x4003: return "LoadScreen";
    case 0x8003: return "LoadMapScreen";
    case 0x10003: return "LoadSaveScreen";
    case 0x20003: return "MainMenuScreen";
    case 0x100003: return "PauseScreen";
    case 0x20000B: return "ProfileScreen";
    default: return "";
    }
}

bool IsNullText(Value value)
{
    const char* text = nullptr;
    // The type and null tests come first because strcasecmp needs a real string. A value of type
    // None therefore answers false, while "NULL" and "null" both answer true.
    const bool isNull = value.GetType() != TypeId::None && value.TryGetCString(text) && text != nullptr &&
                        strcasecmp(text, "null") == 0;
    // The text may belong to the value, so the comparison has to be finished before this.
    value.Clear();
    return isNull;
}

}  // namespace vel
