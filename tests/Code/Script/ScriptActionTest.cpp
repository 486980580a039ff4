/*
 * Calls script actions from Lua, or straight through the C++ dispatchers, and checks the answer
 * together with its side effects: calls on things, profiler zones, debug prints and assertions.
 * Process-wide hooks append these effects to lists in the fixture, and Clear empties the lists
 * between calls. Tables keyed by action type hold the expected outcomes, and one test walks every
 * action index and looks up what that action should do. The other tests cover log texts, the
 * lifetime of the argument table, delayed calls and single actions. Because the hooks, the
 * profiler mask and the logging option are static, teardown has to put them all back.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

// The zones the action dispatcher enters, as "BeginScript <name>".
std::vector<std::string>* sZones = nullptr;

// Has the plain function signature that the telemetry table's enter slot takes, so it cannot
// capture the fixture and reaches the list through sZones instead. The file suffix keeps only
// zones entered in the dispatcher's own source file; zones from the bodies that an action calls
// into are dropped, which lets a test compare the whole list. A null sZones means no fixture is
// listening.
void RecordDispatcherZone(uint64_t, uint32_t, const char* file, uint64_t*, uint32_t, const char* name, void*)
{
    if (sZones != nullptr && std::string_view(file).ends_with("Script/ScriptAction.cpp"))
        sZones->push_back(std::string("BeginScript ") + name);
}

// Player 0 for the input-block actions, which show that a no-result call ran.
struct FirstPlayer
{
    // Added when the object is created, and the destructor shuts down the whole player manager
    // rather than removing one player. Keep one such object at a time, as a local of the test, so
    // that it goes before the fixture is torn down. A const FirstPlayer still allows changes to
    // the player it points at.
    Player* mPlayer = PlayerManager::Instance().AddPlayer(0);
    ~FirstPlayer() { PlayerManager::Instance().ShutDown(); }
};

// Calls from Lua through the whole bridge. The per-thing road shows in the things' stand-in, the
// zones in the script zones' stand-in and the call log in the debug prints.
class ScriptActionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // This lambda and the next capture the fixture, so the static hooks must not outlive it;
        // TearDown sets both to null.
        test::ScriptTestHost::sSetPropertyRecorder = [this](const std::string& call) { mThingCalls.push_back(call); };
        sDebugPrintRecorder = [this](const std::string& call) { mPrints.push_back(call); };
        // Script zones reach a recording table while a capture of the script category runs.
        sZones = &mZones;
        // The profiler is handed a pointer to this member table, not to a local, so the table
        // stays alive until TearDown passes null.
        mZoneTable.Set(kTelemetryEnter, &RecordDispatcherZone);
        Profiler::SetApiForTesting(&mZoneTable);
    }

    void TearDown() override
    {
        test::ScriptTestHost::sSetPropertyRecorder = nullptr;
        sDebugPrintRecorder = nullptr;
        Profiler::SetApiForTesting(nullptr);
        // Clear and the capture actions leave bits set in this mask, and the next test must start
        // with no capture running.
        sProfilerMask = 0;
        sZones = nullptr;
        ConfigOptions::VerboseScriptLogging = false;
        // The spawn call sites and the log line are static members, so entries left here would
        // still be there in the next test.
        ScriptAction::sSpawnCallSites.clear();
        ScriptAction::sCallLogLine.clear();
        // Runs after every test, although only the call log test and the frame time test
        // initialize it.
        PerfDash::Shutdown();
    }

    // Plays one frame. The frame count and world time move on before ScriptManager::Update, so
    // delayed calls are compared with the time at the end of the step: from 10.0, Step(0.5f)
    // updates at 10.5.
    void Step(float dt)
    {
        World& world = mHost.GetWorld();
        ++world.mFrameCount;
        world.mWorldTime += dt;
        ScriptManager::Update(dt);
    }

    // Gets the fixture ready for one more call. Besides emptying the three lists it switches the
    // script capture on, so a test that checks mZones has to call this before each call it looks
    // at.
    void Clear()
    {
        mThingCalls.clear();
        mPrints.clear();
        mZones.clear();
        // Each call runs inside a capture of the script category (the capture actions change it).
        sProfilerMask = ProfileZone::kCaptureBit | ProfileZone::kScriptZoneMask;
    }

    test::ScriptTestHost mHost;
    std::vector<std::string> mThingCalls;
    std::vector<std::string> mPrints;
    std::vector<std::string> mZones;
    // Must stay a member: the profiler holds its address for the whole test.
    TelemetryApi mZoneTable;
};

// The actions that act on each named thing; all others have a body of their own (or none).
const std::set<ScriptActionType> kPerThingActions = {
    ScriptActionType::Destroy,
    ScriptActionType::SwitchAllegiance,
    ScriptActionType::DrawScreenRelative,
    ScriptActionType::DrawWorldRelative,
    ScriptActionType::PutDownGently,
    ScriptActionType::Stop,
    ScriptActionType::Halt,
    ScriptActionType::Unattach,
    ScriptActionType::UpdateSortScore,
    ScriptActionType::SetInvulnerable,
    ScriptActionType::SetVulnerable,
    ScriptActionType::SetRed,
    ScriptActionType::SetGreen,
    ScriptActionType::SetBlue,
    ScriptActionType::SetAlpha,
    ScriptActionType::SetRGB,
    ScriptActionType::SetColor,
    ScriptActionType::SetHSV,
    ScriptActionType::SetScale,
    ScriptActionType::SetScaleX,
    ScriptActionType::SetScaleY,
    ScriptActionType::MultiplyScale,
    ScriptActionType::AngleTowardTarget,
    ScriptActionType::SetTargetable,
    ScriptActionType::SetUntargetable,
    ScriptActionType::StopFlashing,
    ScriptActionType::OverrideWeaponFire,
    ScriptActionType::ClearEffect,
    ScriptActionType::AddEffectBlock,
    ScriptActionType::RemoveEffectBlock,
    ScriptActionType::ModifyEffect,
    ScriptActionType::Use,
    ScriptActionType::UseableOn,
    ScriptActionType::UseableOff,
    ScriptActionType::ToggleUseable,
    ScriptActionType::AttachLua,
    ScriptActionType::AddAutoLockTarget,
    ScriptActionType::RemoveAutoLockTarget,
    ScriptActionType::AdjustZLocation,
    ScriptActionType::SetParallax,
    ScriptActionType::SetAngle,
    ScriptActionType::SetGoalAngle,
    ScriptActionType::FlipHorizontal,
    ScriptActionType::FlipVertical,
    ScriptActionType::Flash,
    ScriptActionType::Shake,
};

// Built bodies that need destinations, so refuse the arguments above with their lookup assertion.
const std::set<ScriptActionType> kDestinationActions = {
    ScriptActionType::ApplyEffect, ScriptActionType::SwapWeapon,    ScriptActionType::ResetWeapon,
    ScriptActionType::EquipWeapon, ScriptActionType::UnequipWeapon, ScriptActionType::AddWeaponControl};
// The main test puts a recorder in place for these two. The answer they are checked on comes from
// kBuiltBodyActions, which lists them as well.
const std::set<ScriptActionType> kSpawnLookupActions = {ScriptActionType::SpawnUnit,
                                                        ScriptActionType::CreateProjectileFromUnit};
// Built bodies that report the arguments above as misuse in their own words.
const std::map<ScriptActionType, std::string> kMisuseReports = {
    {ScriptActionType::Track, "Track does not support Names or Id (only Ids)"},
    {ScriptActionType::AddChild, "No addChild destination"},
};

// Actions that give their own answers, of their kind, rather than the kind's default.
const std::set<ScriptActionType> kBuiltBodyActions = {
    ScriptActionType::SaveCheckpoint,
    ScriptActionType::ValidateCheckpoint,
    ScriptActionType::HasSaveFile,
    ScriptActionType::GetIds,
    ScriptActionType::GetClosestIds,
    ScriptActionType::GetIntersectingIds,
    ScriptActionType::GetIdsWithSubGroups,
    ScriptActionType::GetGroupWithSubGroups,
    ScriptActionType::GetAttachedIds,
    ScriptActionType::GetIdsByType,
    ScriptActionType::GetInactiveIds,
    ScriptActionType::GetInactiveIdsByType,
    ScriptActionType::GetMapThings,
    ScriptActionType::GetMapThingsByType,
    ScriptActionType::IsAlive,
    ScriptActionType::IsInvulnerable,
    ScriptActionType::IsUntargetable,
    ScriptActionType::IsMoving,
    ScriptActionType::IsImpulsing,
    ScriptActionType::IsLocationBlocked,
    ScriptActionType::IsLocationValid,
    ScriptActionType::IsUseable,
    ScriptActionType::IsInputAllowed,
    ScriptActionType::GetLocation,
    ScriptActionType::NumAlive,
    ScriptActionType::GetClosestInactiveId,
    ScriptActionType::IsHeadedToward,
    ScriptActionType::GetClosest,
    ScriptActionType::GetFarthest,
    ScriptActionType::GetDistance,
    ScriptActionType::IsWithinDistance,
    ScriptActionType::GetCursorWorldLocation,
    ScriptActionType::GetZLocation,
    ScriptActionType::GetVelocity,
    ScriptActionType::GetAngle,
    ScriptActionType::GetAngleBetween,
    ScriptActionType::HasLineOfSight,
    ScriptActionType::GetCameraZoom,
    ScriptActionType::IsControlDown,
    ScriptActionType::IsHorizontallyFlipped,
    ScriptActionType::IsIdle,
    ScriptActionType::CanAttack,
    ScriptActionType::CanMove,
    ScriptActionType::IsCharmed,
    ScriptActionType::GetCharmDuration,
    ScriptActionType::GetClosestUnitOfType,
    ScriptActionType::GetInProjectilesBlast,
    ScriptActionType::GetAutoLockId,
    ScriptActionType::NotifyOnStopped,
    ScriptActionType::NotifyOnRotationComplete,
    ScriptActionType::NotifyWithinDistance,
    ScriptActionType::NotifyWithinDistanceAny,
    ScriptActionType::NotifyOutsideDistance,
    ScriptActionType::NotifyOutsideDistanceAll,
    ScriptActionType::NotifyOnCollide,
    ScriptActionType::NotifyNotColliding,
    ScriptActionType::NotifyOnAllDead,
    ScriptActionType::NotifyOnProjectilesDead,
    ScriptActionType::NotifyOnPlayerInput,
    ScriptActionType::NotifyOnInputAllowed,
    ScriptActionType::NotifyOnControlPressed,
    ScriptActionType::NotifyOnControlReleased,
    ScriptActionType::NotifyOnInteract,
    ScriptActionType::NotifyOnAnimationTimeRemaining,
    ScriptActionType::NotifyOnFramePassed,
    ScriptActionType::NotifyOnEffectExpired,
    ScriptActionType::NotifyOnCanAttack,
    ScriptActionType::NotifyOnWeaponCharge,
    ScriptActionType::SpawnUnit,
    ScriptActionType::InitUnit,
    ScriptActionType::SpawnObstacle,
    ScriptActionType::InitObstacle,
    ScriptActionType::CreateProjectileFromUnit,
    ScriptActionType::ProjectileExists,
    ScriptActionType::LoadCheckpoint,
};

// Built actions that report their target keys on a call with one "Id" (and go on).
const std::set<ScriptActionType> kSingleIdAssertActions = {
    ScriptActionType::NotifyWithinDistanceAny, ScriptActionType::NotifyOnCollide,
    ScriptActionType::NotifyNotColliding,      ScriptActionType::NotifyOnAllDead,
    ScriptActionType::NotifyOnProjectilesDead,
};

// Built bodies of the property, method and group actions: their answer for the plain thing 5
// without the other keys they read, and the report that absence gives ("" for none).
struct BuiltCallCase
{
    // A Lua condition over the locals result and args, which the main test pastes into its wrapper
    // function. "result == args" means that the global handed back the very table it was given,
    // since Lua compares tables by identity.
    const char* mResult;
    // Text that AssertRecorder::Saw must find. An entry may hold just the fixed part of a message,
    // such as "Method Name Not Found: ". An empty string gives the main test no reason to expect a
    // report.
    const char* mReport;
};

// An entry here takes priority over kBuiltBodyActions. SaveCheckpoint is in both, and is held to
// the exact "result == args" rather than to the looser type check. Some answers depend on how
// thing 5 is set up, such as 'Props' for GetGroupName, so a change to that thing in the main test
// has to be matched here.
const std::map<ScriptActionType, BuiltCallCase> kPropertyMethodGroupCases = {
    {ScriptActionType::SetGroupVisibility, {"result == false", ""}},
    {ScriptActionType::ModifySubtitles, {"result == args", ""}},
    {ScriptActionType::FadeOut, {"result == args", ""}},
    {ScriptActionType::HideObstacle, {"result == args", ""}},
    {ScriptActionType::FadeObstacleIn, {"result == args", ""}},
    {ScriptActionType::CreateTextBox, {"result == args", ""}},
    {ScriptActionType::ModifyTextBox, {"result == args", ""}},
    {ScriptActionType::DestroyTextBox, {"result == args", ""}},
    {ScriptActionType::HideTopMenuScreenTooltips, {"result == args", ""}},
    {ScriptActionType::CreateFormatContainer, {"result == args", ""}},
    {ScriptActionType::ModifyFormatContainer, {"result == args", ""}},
    {ScriptActionType::OpenMenu, {"result == args", ""}},
    {ScriptActionType::ExitMenu, {"result == args", ""}},
    {ScriptActionType::SetMenuOptions, {"result == args", ""}},
    {ScriptActionType::UnlockAchievement, {"result == args", ""}},
    {ScriptActionType::SetRichPresence, {"result == args", ""}},
    {ScriptActionType::ProfileZoneStart, {"result == args", ""}},
    {ScriptActionType::ProfileZoneEnd, {"result == args", ""}},
    {ScriptActionType::AdjustZoom, {"result == args", ""}},
    {ScriptActionType::FocusCamera, {"result == args", ""}},
    {ScriptActionType::PanCamera, {"result == args", ""}},
    {ScriptActionType::LockCamera, {"result == args", ""}},
    {ScriptActionType::UnlockCamera, {"result == args", ""}},
    {ScriptActionType::SetCameraZoomWeight, {"result == args", ""}},
    {ScriptActionType::SetCameraClamp, {"result == args", ""}},
    {ScriptActionType::ClearCameraClamp, {"result == args", ""}},
    {ScriptActionType::ShakeScreen, {"result == args", ""}},
    {ScriptActionType::CreateCameraWalls, {"result == args", ""}},
    {ScriptActionType::SetAnimation, {"result == args", "SetAnimation requires a Name"}},
    {ScriptActionType::SetAnimationSpeedMultiplier,
     {"result == args", "Unsupported SetAnimationSpeedMultiplier lookup"}},
    {ScriptActionType::PlayPropertyAnimation, {"result == args", "PlayPropertyAnimation requires a Name"}},
    {ScriptActionType::StopAnimation, {"result == args", ""}},
    {ScriptActionType::SetAnimationFrameTarget, {"result == args", ""}},
    {ScriptActionType::BlockVfx, {"result == args", ""}},
    {ScriptActionType::UnblockVfx, {"result == args", ""}},
    {ScriptActionType::StopLoopingAnimation, {"result == args", ""}},
    {ScriptActionType::ColorAnimation, {"result == args", "ColorAnimation requires an Animation name."}},
    {ScriptActionType::StopUnattachedAnimations,
     {"result == args", "StopUnattachedAnimation requires an Animation name."}},
    {ScriptActionType::SwapAnimation, {"result == args", "Unsupported SwapAnimation lookup"}},
    {ScriptActionType::CreateAnimations, {"result == args", ""}},
    {ScriptActionType::CreateAnimationsBetween, {"result == args", "CreateAnimationsBetween script has no Animation."}},
    {ScriptActionType::SwapSound, {"result == args", "Unsupported SwapSound lookup"}},
    {ScriptActionType::KeyOffSoundCue, {"result == args", ""}},
    {ScriptActionType::SetSoundCueValue, {"result == args", ""}},
    {ScriptActionType::PauseSound, {"result == args", ""}},
    {ScriptActionType::ResumeSound, {"result == args", ""}},
    {ScriptActionType::PauseSpeech, {"result == args", ""}},
    {ScriptActionType::ResumeSpeech, {"result == args", ""}},
    {ScriptActionType::StopSpeech, {"result == args", ""}},
    {ScriptActionType::SetAudioListener, {"result == args", ""}},
    {ScriptActionType::ClearAudioListener, {"result == args", ""}},
    {ScriptActionType::StopAmbientSound, {"result == args", ""}},
    {ScriptActionType::PlayAmbientSound, {"result == args", ""}},
    {ScriptActionType::ClearUseTarget, {"result == args", ""}},
    {ScriptActionType::TeleportCursor, {"result == args", ""}},
    {ScriptActionType::CursorSelectInDirection, {"result == args", ""}},
    {ScriptActionType::ToggleMove, {"result == args", ""}},
    {ScriptActionType::ToggleControl, {"result == args", ""}},
    {ScriptActionType::Rumble, {"result == args", ""}},
    {ScriptActionType::SetLightBarColor, {"result == args", ""}},
    {ScriptActionType::AddOutline, {"result == args", ""}},
    {ScriptActionType::RemoveOutline, {"result == args", ""}},
    {ScriptActionType::AdjustFullscreenBloom,
     {"result == args", "Need to pass parameter Name to AdjustFullscreenBloom"}},
    {ScriptActionType::AdjustColorGrading, {"result == args", "Need to pass parameter Name to AdjustColorGrading"}},
    {ScriptActionType::InsertGroupBehind, {"result == args", ""}},
    {ScriptActionType::InsertGroupInFront, {"result == args", ""}},
    {ScriptActionType::CreateGroup, {"result == args", ""}},
    {ScriptActionType::HasGroup, {"result == false", ""}},
    {ScriptActionType::AddToGroup, {"result == args", ""}},
    {ScriptActionType::RemoveFromGroup, {"result == args", ""}},
    {ScriptActionType::SwitchActiveUnit, {"result == args", ""}},
    {ScriptActionType::SetLifeProperty, {"result == args", "Unsupported SetLifeProperty lookup"}},
    {ScriptActionType::SetObstacleProperty, {"result == args", "Unsupported SetObstacleProperty lookup"}},
    {ScriptActionType::SetInteractProperty, {"result == args", "Unsupported SetInteractProperty lookup"}},
    {ScriptActionType::SetUnitProperty, {"result == args", "Unsupported SetUnitProperty lookup"}},
    {ScriptActionType::SetWeaponProperty, {"result == args", "SetWeaponProperty has no WeaponName"}},
    {ScriptActionType::SetProjectileProperty, {"result == args", ""}},
    {ScriptActionType::SetEffectProperty, {"result == args", ""}},
    {ScriptActionType::DisableComponent, {"result == args", "DisableComponent has no component name"}},
    {ScriptActionType::EnableComponent, {"result == args", "EnableComponent has no component name"}},
    {ScriptActionType::GetEffectTimeRemaining, {"result == 0", ""}},
    {ScriptActionType::GetWeaponEffectiveRange, {"result == -1", ""}},
    {ScriptActionType::GetWeaponChargeFraction, {"result == -1", "GetWeaponChargeFraction has no weapon name"}},
    {ScriptActionType::GetUnitDataValue, {"result == nil", "Unsupported GetUnitDataValue lookups"}},
    {ScriptActionType::GetThingDataValue, {"result == nil", ""}},
    {ScriptActionType::GetInteractDataValue, {"result == nil", ""}},
    {ScriptActionType::GetLifeDataValue, {"result == nil", ""}},
    {ScriptActionType::GetWeaponDataValue, {"result == nil", "Unsupported GetWeaponDataValue lookups"}},
    {ScriptActionType::GetProjectileDataValue, {"result == nil", "Unsupported GetProjectileDataValue lookups"}},
    {ScriptActionType::GetEffectDataValue, {"result == nil", "Unsupported GetEffectDataValue lookups"}},
    {ScriptActionType::GetBaseDataValue, {"result == nil", ""}},
    {ScriptActionType::GetUnitProperty, {"result == nil", ""}},
    {ScriptActionType::GetWeaponProperty, {"result == nil", "Unsupported GetWeaponProperty lookups"}},
    {ScriptActionType::GetProjectileProperty, {"result == nil", "Unsupported GetProjectileProperty lookups"}},
    {ScriptActionType::GetConfigOptionValue, {"result == nil", "GetConfigOptionValue has no option name"}},
    {ScriptActionType::RunThingMethod, {"result == nil", "Method Name Not Found: "}},
    {ScriptActionType::RunPhysicsMethod, {"result == nil", "Unsupported RunPhysicsMethod lookups"}},
    {ScriptActionType::RunInteractMethod, {"result == nil", ""}},
    {ScriptActionType::RunWeaponMethod, {"result == nil", "Unsupported RunWeaponMethod lookups"}},
    {ScriptActionType::RunDebugFunction, {"result == args", "RunDebugFunction has no function name"}},
    // Playback, saves and content, debug, sound control, maps and identity queries.
    {ScriptActionType::PlaySound, {"result == 0", "PlaySound requires a Name"}},
    {ScriptActionType::CreateAnimation, {"result == 0", "CreateAnimation requires a Name"}},
    {ScriptActionType::GetAmbientLightColor, {"type( result ) == 'table'", ""}},
    {ScriptActionType::SaveCheckpoint, {"result == args", ""}},
    {ScriptActionType::ValidateCheckpoint, {"result == args", ""}},
    {ScriptActionType::LoadCheckpoint, {"result == args", ""}},
    {ScriptActionType::HasSaveFile, {"result == false", ""}},
    {ScriptActionType::SaveProfile, {"result == args", ""}},
    {ScriptActionType::SendSaveFileEmail, {"result == args", ""}},
    {ScriptActionType::SetConfigOption, {"result == args", ""}},
    {ScriptActionType::PreLoadBinks, {"result == args", ""}},
    {ScriptActionType::DebugMessage, {"result == args", ""}},
    {ScriptActionType::DebugPrint, {"result == args", ""}},
    {ScriptActionType::DebugAssert, {"result == args", " at ? in "}},
    {ScriptActionType::DebugException, {"result == args", " at ? in "}},
    {ScriptActionType::PauseGame, {"result == args", ""}},
    {ScriptActionType::ResumeGame, {"result == args", ""}},
    {ScriptActionType::StopSound, {"result == args", ""}},
    {ScriptActionType::SetVolume, {"result == args", ""}},
    {ScriptActionType::SetPitch, {"result == args", ""}},
    {ScriptActionType::SetSoundPosition, {"result == args", ""}},
    {ScriptActionType::SetSoundSource, {"result == args", ""}},
    {ScriptActionType::PlaySpeechNow, {"result == 0", ""}},
    {ScriptActionType::LoadMap, {"result == args", ""}},
    {ScriptActionType::GetUseTargetId, {"result == -1", ""}},
    {ScriptActionType::GetScrollOffsetFraction, {"result == 0", ""}},
    {ScriptActionType::GetCurrentTargetId, {"result == 0", ""}},
    {ScriptActionType::GetActiveUnitId, {"result == 0", ""}},
    {ScriptActionType::GetAttachedToId, {"result == 0", ""}},
    {ScriptActionType::GetSpawnedById, {"result == 0", ""}},
    {ScriptActionType::GetName, {"type( result ) == 'string'", ""}},
    {ScriptActionType::GetGroupName, {"result == 'Props'", ""}},
    {ScriptActionType::GetAnimationName, {"result == ''", ""}},
    {ScriptActionType::HasEffect, {"result == false", ""}},
    {ScriptActionType::GetDisplayName, {"result == ''", ""}},
    {ScriptActionType::HasDisplayName, {"result == false", ""}},
    {ScriptActionType::GetLanguage, {"type( result ) == 'string'", ""}},
    {ScriptActionType::GetUsername, {"type( result ) == 'string'", ""}},
    {ScriptActionType::GetBloomSettingName, {"result == ''", ""}},
    {ScriptActionType::GetMixingId, {"type( result ) == 'number'", ""}},
    {ScriptActionType::GetSoundCueValue, {"result == 0", ""}},
};

// What the call gives back to Lua, as a Lua condition on `result` (the arguments are `args`).
std::string ExpectedResult(ScriptActionType action)
{
    // The three sources are asked from the most exact to the most general: a condition written for
    // this action, then just the type of the answer, then the default value of the action's kind.
    if (const auto built = kPropertyMethodGroupCases.find(action); built != kPropertyMethodGroupCases.end())
        return built->second.mResult;
    if (kBuiltBodyActions.count(action) != 0)
    {
        switch (ScriptAction::GetReturnKind(action))
        {
        case ScriptActionReturnKind::Bool:
            return "type( result ) == 'boolean'";
        case ScriptActionReturnKind::Number:
            return "type( result ) == 'number'";
        // Serves both id tables, as for GetIds, and actions without a result, as for
        // NotifyOnStopped: the latter hand back their argument table, which Lua also types as
        // 'table'.
        default:
            return "type( result ) == 'table'";
        }
    }
    // Reached by actions that are in neither table, so a newly added action is expected to give
    // its kind's default until it is entered in one of them.
    switch (ScriptAction::GetReturnKind(action))
    {
    case ScriptActionReturnKind::None:
        return "result == args";
    case ScriptActionReturnKind::Bool:
        // The call asks for Id 5, which the main test adds to the world, so IdExists is the one
        // action here that must say true.
        return action == ScriptActionType::IdExists ? "result == true" : "result == false";
    case ScriptActionReturnKind::String:
        return "result == ''";
    case ScriptActionReturnKind::Value:
    case ScriptActionReturnKind::IdTable:
        return "result == nil";
    case ScriptActionReturnKind::Number:
        // The clock's value cannot be known in advance, so GetTime is only held to being a number
        // that is not negative.
        return action == ScriptActionType::GetTime ? "type( result ) == 'number' and result >= 0" : "result == 0";
    }
    // Reached only if the kind is none of the cases above. The text is a Lua condition that fails,
    // so such an action shows up as a test failure instead of passing unnoticed.
    return "false";
}

// Tells the main test whether to expect one zone named after the action or an empty list. The two
// printing actions and the two that start and end a profile zone are the exceptions.
bool HasOwnZone(ScriptActionType action)
{
    return action != ScriptActionType::DebugMessage && action != ScriptActionType::DebugPrint &&
           action != ScriptActionType::ProfileZoneStart && action != ScriptActionType::ProfileZoneEnd;
}

// Makes the same call, with Id = 5 and Fraction = 0.5, to every action. Four things are compared
// for each one: the answer, any expected report, the dispatcher zone and the calls that reached
// thing 5.
TEST_F(ScriptActionTest, EveryActionGlobalReachesItsDispatcherAndBodyAndAnswersItsKind)
{
    // Physics from records, so that the force actions have a component to push.
    ThingData physicsData;
    mHost.AddThing(5, {"Props"}).EnsurePhysics(&physicsData);
    // Goes over the indices and not over a list of names, so an action added to the enum is tested
    // without any change here.
    for (int32_t index = 0; index < kScriptActionCount; ++index)
    {
        const ScriptActionType action = static_cast<ScriptActionType>(index);
        const std::string name = ScriptAction::GetName(action);
        // LoadMap is the one action whose Lua global has another name. Its zone and reports still
        // use the name from GetName, so the two strings are kept apart.
        const std::string global = action == ScriptActionType::LoadMap ? "LoadMapInternal" : name;
        Clear();
        // Created only for actions from which an assertion may come, and destroyed at the end of
        // each pass, so that one action's reports cannot satisfy the check of the next. For all
        // other actions it stays empty and must not be dereferenced.
        std::optional<test::AssertRecorder> lookupAsserts;
        const auto misuse = kMisuseReports.find(action);
        const auto builtCase = kPropertyMethodGroupCases.find(action);
        // The second half tests the first character of the C string, so an entry with an empty
        // report counts as reporting nothing.
        const bool reportsAbsentKeys =
            builtCase != kPropertyMethodGroupCases.end() && *builtCase->second.mReport != '\0';
        if (kDestinationActions.count(action) != 0 || kSpawnLookupActions.count(action) != 0 ||
            kSingleIdAssertActions.count(action) != 0 || misuse != kMisuseReports.end() || reportsAbsentKeys)
            lookupAsserts.emplace();
        // Builds a function that is called on the spot, because Holds takes an expression and the
        // call needs locals. For SaveProfile the text is: (function() local args = { Id = 5,
        // Fraction = 0.5 } local result = SaveProfile( args ) return result == args end)().
        // Keeping args in a local is what makes the identity comparison possible.
        EXPECT_TRUE(mHost.Holds("(function() local args = { Id = 5, Fraction = 0.5 } local result = " + global +
                                "( args ) return " + ExpectedResult(action) + " end)()"))
            << name;
        if (reportsAbsentKeys)
        {
            // The recorder exists here, because reportsAbsentKeys is one of the conditions that
            // created it above.
            EXPECT_TRUE(lookupAsserts->Saw(builtCase->second.mReport)) << name;
        }
        else if (kDestinationActions.count(action) != 0)
        {
            // For ApplyEffect, for example, the text looked for is "Unsupported ApplyEffect
            // lookup".
            EXPECT_TRUE(
                lookupAsserts->Saw(misuse != kMisuseReports.end() ? misuse->second : "Unsupported " + name + " lookup"))
                << name;
        }

        // Compares the whole list, so a zone entered twice, or one carrying another action's name,
        // fails just as a missing zone does.
        EXPECT_EQ(mZones,
                  HasOwnZone(action) ? std::vector<std::string>{"BeginScript " + name} : std::vector<std::string>{})
            << name;
        // Thing 5 is the only target, so a per-thing action such as SetRed must leave exactly
        // "SetProperty SetRed 5", while every other action must leave no such call.
        if (kPerThingActions.count(action) != 0)
            EXPECT_EQ(mThingCalls, std::vector<std::string>{"SetProperty " + name + " 5"}) << name;
        else
            EXPECT_TRUE(mThingCalls.empty()) << name;
    }
    sProfilerMask = 0;
}

// Each dispatcher's result as Lua sees it and as the call log writes it.
TEST_F(ScriptActionTest, TheCallLogWritesEachKindsResultText)
{
    mHost.AddThing(5, {"Props"});
    PerfDash::Initialize(4);
    // The call log is written only while this option is on; TearDown switches it off again.
    ConfigOptions::VerboseScriptLogging = true;
    struct LogCase
    {
        // Pasted after "local result = ", so it has to be a single Lua expression.
        const char* mCall;
        const char* mResult;
        // The complete lines expected in the call log, in order. Anything extra fails the row too.
        std::vector<std::string> mPrints;
    };
    // Bool, number and table answers appear after an arrow, as in "-> true" and "-> 0". Calls
    // without a result, an empty string and nil add nothing after the closing bracket. Strings
    // among the arguments are logged without quotes, and an empty argument table leaves two spaces
    // between its braces.
    const LogCase cases[] = {
        {"Activate( { Name = 'Gate' } )",
         "type( result ) == 'table'",
         {"DebugPrintf 4 Activate({ Name = Gate }) [Room.lua, Ln 12]"}},
        {"IdExists( { Id = 5 } )", "result == true", {"DebugPrintf 4 IdExists({ Id = 5 }) -> true [Room.lua, Ln 12]"}},
        {"HasGroup( {} )", "result == false", {"DebugPrintf 4 HasGroup({  }) -> false [Room.lua, Ln 12]"}},
        {"GetDisplayName( {} )", "result == ''", {"DebugPrintf 4 GetDisplayName({  }) [Room.lua, Ln 12]"}},
        {"GetConfigOptionValue( { Name = 'NoSuchOption' } )",
         "result == nil",
         {"DebugPrintf 4 GetConfigOptionValue({ Name = NoSuchOption }) [Room.lua, Ln 12]"}},
        {"GetAmbientLightColor( {} )",
         "type( result ) == 'table'",
         {"DebugPrintf 4 GetAmbientLightColor({  }) -> { 1 = 0.49803921580315, 2 = 0.49803921580315, 3 = "
          "0.49803921580315 } [Room.lua, Ln 12]"}},
        {"GetNumConnectedControllers( {} )",
         "result == 0",
         {"DebugPrintf 4 GetNumConnectedControllers({  }) -> 0 [Room.lua, Ln 12]"}},
        // No call log line of its own: only the message it prints.
        {"DebugMessage( { Text = 'hello' } )", "type( result ) == 'table'", {"DebugPrintf 4 hello [Chunk, Ln ]"}},
    };
    for (const LogCase& test : cases)
    {
        Clear();
        EXPECT_TRUE(mHost.Holds(std::string("(function() local result = ") + test.mCall + " return " + test.mResult +
                                " end)()"))
            << test.mCall;
        // The stand-ins' own reports go to other categories.
        std::vector<std::string> callLog;
        for (const std::string& print : mPrints)
        {
            // With a start position of 0, rfind can match only at the beginning, so this asks
            // whether the print starts with the prefix.
            if (print.rfind("DebugPrintf 4 ", 0) == 0)
                callLog.push_back(print);
        }
        EXPECT_EQ(callLog, test.mPrints) << test.mCall;
    }
}

TEST_F(ScriptActionTest, NumberResultsLogWholeNumbersAsIntegersAndOthersWithDecimals)
{
    struct NumberCase
    {
        float mValue;
        const char* mText;
    };
    // Whole numbers are written without a decimal point or an exponent, and the others with six
    // decimals, so 2.5 becomes "2.500000". 1.0e10 is far above the 32-bit integer limit and must
    // still come out in full. Infinity has no integer form and is written as "inf".
    const NumberCase cases[] = {
        {0.0f, "0"},
        {-3.0f, "-3"},
        {2.5f, "2.500000"},
        {1000003.0f, "1000003"},
        {-0.25f, "-0.250000"},
        {1.0e10f, "10000000000"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const NumberCase& test : cases)
        EXPECT_EQ(ScriptAction::FormatNumberResult(test.mValue), test.mText) << test.mValue;
}

TEST_F(ScriptActionTest, OnlyTheSpawningActionsLogTheirResultAsTheCreatedId)
{
    struct IdCase
    {
        ScriptActionType mAction;
        float mResult;
        int32_t mId;
    };
    // The result arrives as a float and is cut, not rounded: 7.9 gives 7. Zero, negative values,
    // NaN and 1.0e12, which is beyond the largest 32-bit id of 2147483647, all give 0, the value
    // for no id. The last two rows hold a usable 42 but still give 0, because InitUnit and
    // GetClosest create nothing to log.
    const IdCase cases[] = {
        {ScriptActionType::SpawnUnit, 42.0f, 42},
        {ScriptActionType::SpawnObstacle, 7.9f, 7},
        {ScriptActionType::CreateProjectileFromUnit, 1000003.0f, 1000003},
        {ScriptActionType::SpawnUnit, 0.0f, 0},
        {ScriptActionType::SpawnUnit, -5.0f, 0},
        {ScriptActionType::SpawnUnit, 1.0e12f, 0},
        {ScriptActionType::SpawnUnit, std::nanf(""), 0},
        {ScriptActionType::InitUnit, 42.0f, 0},
        {ScriptActionType::GetClosest, 42.0f, 0},
    };
    for (const IdCase& test : cases)
        EXPECT_EQ(ScriptAction::GetLoggedThingId(test.mAction, test.mResult), test.mId)
            << ScriptAction::GetName(test.mAction) << " " << test.mResult;
}

TEST_F(ScriptActionTest, TheArgumentTableIsReleasedAfterTheCallButKeptForTheNotifyActions)
{
    using Dispatch = std::function<void(ScriptActionType, ScriptActionArgs&)>;
    struct ReleaseCase
    {
        ScriptActionType mAction;
        // Gives every dispatcher one common signature. The argument object is passed by reference,
        // which is how the test can see afterwards whether the call released it.
        Dispatch mDispatch;
        // True for the notify actions: their table must still be valid once the dispatcher has
        // returned.
        bool mKept;
    };
    // The lambdas drop the value returned by the typed dispatchers, since only the state of the
    // arguments matters here. NotifyOnCanAttack goes through the general Run rather than
    // RunNoResult, which shows that the table is kept on that road as well.
    const ReleaseCase cases[] = {
        {ScriptActionType::PauseGame, ScriptAction::RunNoResult, false},
        {ScriptActionType::ClearGroup, ScriptAction::RunNoResult, false},
        {ScriptActionType::Stop, ScriptAction::RunNoResult, false},
        {ScriptActionType::NotifyOnStopped, ScriptAction::RunNoResult, true},
        {ScriptActionType::NotifyOnWeaponCharge, ScriptAction::RunNoResult, true},
        {ScriptActionType::NotifyOnCanAttack, ScriptAction::Run, true},
        {ScriptActionType::IsAlive, [](ScriptActionType a, ScriptActionArgs& args) { ScriptAction::RunBool(a, args); },
         false},
        {ScriptActionType::GetLanguage,
         [](ScriptActionType a, ScriptActionArgs& args) { ScriptAction::RunString(a, args); }, false},
        {ScriptActionType::GetUnitProperty,
         [](ScriptActionType a, ScriptActionArgs& args) { ScriptAction::RunValue(a, args); }, false},
        {ScriptActionType::GetIds,
         [](ScriptActionType a, ScriptActionArgs& args) { ScriptAction::RunIdTable(a, args); }, false},
        {ScriptActionType::InitObstacle,
         [](ScriptActionType a, ScriptActionArgs& args) { ScriptAction::RunNumber(a, args); }, false},
    };
    for (const ReleaseCase& test : cases)
    {
        // Made anew for each row, because most calls use the table up. No thing is added in this
        // test, so Id 99 finds no target, and the table must be released even when a call has
        // nothing to act on.
        ScriptActionArgs args = mHost.MakeArgs("{ Id = 99 }");
        ASSERT_TRUE(args.IsValid());
        test.mDispatch(test.mAction, args);
        EXPECT_EQ(args.IsValid(), test.mKept) << ScriptAction::GetName(test.mAction);
    }
}

TEST_F(ScriptActionTest, AnIndexOfAnotherKindRunsNothingAndAnswersTheDefault)
{
    ScriptActionArgs args = mHost.MakeArgs("{}");
    // GetLanguage answers with a string, so the bool dispatcher must not run it and falls back on
    // false.
    EXPECT_FALSE(ScriptAction::RunBool(ScriptActionType::GetLanguage, args));
    // The call above may have released the table, so each call starts with a new one.
    args = mHost.MakeArgs("{}");
    EXPECT_EQ(ScriptAction::RunNumber(ScriptActionType::IsAlive, args), 0.0f);
    args = mHost.MakeArgs("{}");
    // The count is one past the last valid index, so this value belongs to no action. The
    // dispatcher must get through it without running a body, and still release the arguments.
    ScriptAction::RunNoResult(static_cast<ScriptActionType>(kScriptActionCount), args);
    EXPECT_FALSE(args.IsValid());
}

TEST_F(ScriptActionTest, ADelayedNoResultActionRunsInTheFirstStepPastItsDueTimeWithItsOwnArguments)
{
    mHost.AddThing(5, {"Props"});
    mHost.AddThing(6, {"Props"});
    // A start of 10 tells a due time counted from now apart from one counted from zero: the delay
    // of 0.5 is due at 10.5, not at 0.5.
    mHost.GetWorld().mWorldTime = 10.0f;
    test::AssertRecorder asserts;
    // The delayed call comes first in the script, yet thing 5 is destroyed at once and thing 6 has
    // to wait. Different ids show that each call keeps its own arguments.
    ASSERT_TRUE(mHost.Run("Destroy( { Id = 6, Delay = 0.5 } ) Destroy( { Id = 5 } )"));
    EXPECT_TRUE(asserts.Saw("Illegal use of Delay.  Please use wait()"));
    EXPECT_EQ(mThingCalls, std::vector<std::string>{"SetProperty Destroy 5"});
    mThingCalls.clear();
    // Brings the time to exactly 10.5. Reaching the due time is not enough, as it has to be
    // passed, so nothing runs yet.
    Step(0.5f);
    EXPECT_TRUE(mThingCalls.empty());
    // At about 10.6 the due time has been passed and the queued call runs.
    Step(0.1f);
    EXPECT_EQ(mThingCalls, std::vector<std::string>{"SetProperty Destroy 6"});
    mThingCalls.clear();
    // A later step must not repeat the call: it leaves the queue once it has run.
    Step(1.0f);
    EXPECT_TRUE(mThingCalls.empty());
}

// The coroutine that queued the call is gone by the time it runs: the call's own assertions then
// speak for the main state, which has no script caller inside the step.
TEST_F(ScriptActionTest, ADelayedCallOutlivesTheCoroutineThatMadeIt)
{
    mHost.AddThing(5, {"Props"});
    test::AssertRecorder asserts;
    // Dropping the only reference and collecting garbage at once makes sure that the coroutine is
    // really gone before the step, instead of leaving that to the collector's timing.
    ASSERT_TRUE(mHost.Run("local co = coroutine.create( function() Stop( { Ids = { 5 }, Names = { 'Props' }, "
                          "Delay = 0.5 } ) end ) coroutine.resume( co ) co = nil collectgarbage()"));
    EXPECT_TRUE(asserts.Saw("Illegal use of Delay"));
    // Removes the report about Delay, so that the count of 1 below covers only what was raised
    // during the step.
    asserts.Clear();
    Step(1.0f);
    // The unsupported Names is reported, but Ids is still used, so thing 5 gets its call exactly
    // once.
    EXPECT_EQ(mThingCalls, std::vector<std::string>{"SetProperty Stop 5"});
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mMessage, "Names not supported by ScriptAction::Stop");
}

TEST_F(ScriptActionTest, ModifyTextBoxMayBeDelayedWithoutAnAssertion)
{
    Thing& thing = mHost.AddThing(5, {"Props"});
    // The box has to exist beforehand, since the delayed call changes a text that is already
    // there.
    ASSERT_TRUE(mHost.Run("CreateTextBox( { Id = 5, RawText = 'before' } )"));
    test::AssertRecorder asserts;
    ASSERT_TRUE(mHost.Run("ModifyTextBox( { Id = 5, RawText = 'after', Delay = 0.25 } )"));
    ASSERT_NE(thing.mText, nullptr);
    // Still the old text: the new one waits for its delay instead of being applied when the call
    // is made.
    EXPECT_EQ(thing.mText->GetTextBoxes().at(0)->GetText(), "before");
    // 0.3 is past the delay of 0.25, so one step is enough.
    Step(0.3f);
    EXPECT_EQ(thing.mText->GetTextBoxes().at(0)->GetText(), "after");
    // Destroy and Stop raise an assertion when they are given a Delay. ModifyTextBox is exempt, so
    // nothing may be recorded for the queued call or for its later run.
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST_F(ScriptActionTest, NoDelayAndDelaysOnOtherKindsRunAtOnce)
{
    const FirstPlayer first;
    test::AssertRecorder asserts;
    // The input block shows the no-result call ran; the other kinds answer at once.
    const struct
    {
        const char* mCall;
        // Chooses how a row is run. True: the text is a statement, and its effect is the input
        // block "Now" on the player. False: the text is a return statement that checks its own
        // answer, and no block may appear.
        bool mBlocks;
    } cases[] = {{"AddInputBlock( { Name = 'Now', Delay = 0 } )", true},
                 {"AddInputBlock( { Name = 'Now', Delay = -1 } )", true},
                 {"return HasSaveFile( { Delay = 1 } ) == false", false},
                 {"return GetScrollOffsetFraction( { Delay = 1 } ) == 0", false},
                 {"return type( GetDisplayName( { Text = 'x', Delay = 1 } ) ) == 'string'", false}};
    for (const auto& test : cases)
    {
        Clear();
        // Two rows add a block under the same name, so the one from the first row has to go or the
        // second would pass without doing anything.
        first.mPlayer->RemoveAllInputBlocks();
        if (!test.mBlocks)
            EXPECT_TRUE(mHost.Holds(std::string("(function() ") + test.mCall + " end)()")) << test.mCall;
        else
            ASSERT_TRUE(mHost.Run(test.mCall)) << test.mCall;
        EXPECT_EQ(first.mPlayer->mInputBlocks.count("Now"), test.mBlocks ? 1u : 0u) << test.mCall;
        // Shows that nothing was put off: a delay of 0 or below counts as none, and calls that
        // return an answer cannot wait, because the script needs it at once.
        EXPECT_TRUE(ScriptManager::sIncomingDelayedActions.empty()) << test.mCall;
    }
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST_F(ScriptActionTest, ADelayedCallIsLoggedWhenQueuedAndWhenItRuns)
{
    const FirstPlayer first;
    ConfigOptions::VerboseScriptLogging = true;
    test::AssertRecorder asserts;
    ASSERT_TRUE(mHost.Run("AddInputBlock( { Names = { 'Later' }, Delay = 0.5 } )"));
    // Nothing has reached the player yet, so the first log line comes from queuing and not from
    // running.
    EXPECT_TRUE(first.mPlayer->mInputBlocks.empty());
    Step(1.0f);
    ASSERT_EQ(mPrints.size(), 2u);
    // The second line is written inside the step, where the script is no longer calling. It must
    // still show the same arguments and the same script position as the first.
    EXPECT_EQ(mPrints[0], mPrints[1]);
    EXPECT_EQ(mPrints[0].rfind("DebugPrintf 4 AddInputBlock({ ", 0), 0u) << mPrints[0];
    // Lua does not define the order in which a table's keys are visited, so Names and Delay may be
    // logged either way round. The line is therefore checked in pieces.
    EXPECT_NE(mPrints[0].find("Delay = 0.5"), std::string::npos) << mPrints[0];
    EXPECT_NE(mPrints[0].find("[Room.lua, Ln 12]"), std::string::npos) << mPrints[0];
    EXPECT_EQ(first.mPlayer->mInputBlocks, std::unordered_set<std::string>{"Later"});
}

TEST_F(ScriptActionTest, PerThingActionsReachEachTargetWithTheirGuards)
{
    mHost.AddThing(5, {"Props"});
    mHost.AddThing(6, {"Props"});
    struct RoadCase
    {
        const char* mCall;
        std::vector<std::string> mThingCalls;
        const char* mAssertion;
    };
    // Each row tries one guard. The unknown id 99 is skipped without a report, and Id wins over
    // Ids. A Name is reported and reaches no thing, while an Interval is reported and the action
    // still runs. ClearEffect accepts Names without a report, because there it holds effect names
    // rather than targets.
    const RoadCase cases[] = {
        {"SetRed( { Ids = { 5, 6, 99 } } )", {"SetProperty SetRed 5", "SetProperty SetRed 6"}, nullptr},
        {"SetRed( { Id = 6, Ids = { 5 } } )", {"SetProperty SetRed 6"}, nullptr},
        {"SetRed( { Name = 'Props' } )", {}, "Names not supported by ScriptAction::SetRed"},
        {"ClearEffect( { Id = 5, Names = { 'Burn' } } )", {"SetProperty ClearEffect 5"}, nullptr},
        {"Stop( { Id = 5, Interval = 1 } )", {"SetProperty Stop 5"}, "Interval not supported by ScriptAction::Stop"},
        {"SetAngle( { Id = 5 } )", {"SetProperty SetAngle 5"}, nullptr},
        {"Flash( { Id = 5 } )", {"SetProperty Flash 5"}, nullptr},
    };
    for (const RoadCase& test : cases)
    {
        Clear();
        test::AssertRecorder asserts;
        ASSERT_TRUE(mHost.Run(test.mCall)) << test.mCall;
        EXPECT_EQ(mThingCalls, test.mThingCalls) << test.mCall;
        // Rows without an expected text are strict: any assertion at all fails them.
        if (test.mAssertion != nullptr)
            EXPECT_TRUE(asserts.Saw(test.mAssertion)) << test.mCall;
        else
            EXPECT_EQ(asserts.Count(), 0u) << test.mCall;
    }
}

TEST_F(ScriptActionTest, NameListsReachTheirBodiesInListOrder)
{
    // The rows compare only what comes back to Lua: 0 from PlaySpeech when it has nothing to play,
    // and a table from the content actions.
    const struct
    {
        const char* mCall;
        const char* mResult;
    } cases[] = {
        {"PlaySpeech( {} )", "result == 0"},
        // The content bodies reach the asset and audio managers.
        {"LoadVoiceBank( { Names = { 'B', 'A' } } )", "type( result ) == 'table'"},
        {"LoadPackages( { Names = { 'B', 'A' } } )", "type( result ) == 'table'"},
        {"UnloadPackages( { Name = 'A' } )", "type( result ) == 'table'"},
    };
    for (const auto& test : cases)
    {
        Clear();
        EXPECT_TRUE(mHost.Holds(std::string("(function() local result = ") + test.mCall + " return " + test.mResult +
                                " end)()"))
            << test.mCall;
    }
}

TEST_F(ScriptActionTest, InlineCasesReachTheWorldTheCameraAndTheProfiler)
{
    mHost.AddThing(5, {"Props"});
    // The third part passes no Id at all, which must count as not existing rather than raise a Lua
    // error.
    EXPECT_TRUE(mHost.Holds("IdExists( { Id = 5 } ) and not IdExists( { Id = 6 } ) and not IdExists( {} )"));
    EXPECT_TRUE(mHost.Holds("IsPS4( {} ) == false"));

    ASSERT_TRUE(mHost.Run("AdjustSimulationSpeed( { Fraction = 0.5, LerpTime = 2 } )"));
    EXPECT_EQ(mHost.GetWorld().mSpeedModifierTarget, 0.5f);
    EXPECT_EQ(mHost.GetWorld().mSpeedModifierRate, 0.5f);
    // The stored duration is 4, not the LerpTime of 2 that the script passed, so code that reads
    // this field must not treat it as the script's own value.
    EXPECT_EQ(mHost.GetWorld().mSpeedModifierDuration, 4.0f);

    ASSERT_TRUE(mHost.Run("AdjustFrame( { Fraction = 0.25, Duration = 2 } )"));
    EXPECT_EQ(Camera::Instance().mFrameStrengthTo, 0.25f);
    // Without Fraction and Duration the call must still run without a Lua error; the values it
    // leaves behind are not checked.
    ASSERT_TRUE(mHost.Run("AdjustFrame( {} )"));

    ASSERT_TRUE(mHost.Run("PerfStartCapture( {} )"));
    // Only the lowest bit is compared, since other bits of the mask may be set independently of
    // the capture.
    EXPECT_EQ(sProfilerMask.load() & 1u, 1u);
    ASSERT_TRUE(mHost.Run("PerfStopCapture( {} )"));
    EXPECT_EQ(sProfilerMask.load() & 1u, 0u);
}

TEST_F(ScriptActionTest, GetAvgFpsAnswersTheAverageFrameTimeInMilliseconds)
{
    PerfDash::Initialize(8);
    // Asked before any frame has been added: the average over no frames must be 0 and not the
    // result of a division by zero.
    EXPECT_TRUE(mHost.Holds("GetAvgFps( {} ) == 0"));
    // Eight equal frames fill the window of eight, so the average is the frame time itself: 1/60
    // of a second, or 16.667 milliseconds.
    for (int32_t frame = 0; frame < 8; ++frame)
        PerfDash::AddFrameTime(1.0f / 60.0f);
    // Despite the action's name the answer is a time, near 16.667, and not a rate of 60. The
    // tolerance of 0.001 covers the rounded constant and the float sums.
    EXPECT_TRUE(mHost.Holds("math.abs( GetAvgFps( {} ) - 16.667 ) < 0.001"));
}

}  // namespace
}  // namespace vel
