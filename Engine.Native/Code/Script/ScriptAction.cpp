/*
 * Turns an action number and its arguments into a call to the body of that action. A table indexed
 * by the number gives the name and return kind, and there is one Run function for each kind of
 * result. Each of them opens a profile zone, picks the body in a switch, logs the call and
 * releases the argument table, in that order since the log reads the arguments. Run itself can
 * first postpone an action. The order of ScriptActionType matters twice: for the table rows and
 * for the range of Notify actions that keep their arguments.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vel
{

namespace
{

// Used by AdjustSimulationSpeed when its call gives no "Duration"; FadeIn, AdjustFrame and the
// shared screen effects ask GetDuration instead.
constexpr float kDefaultSimulationSpeedDuration = 4.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;

// What is known of an action apart from its body. The Run switches do not consult the row, so the
// two have to agree by hand: PlaySound is marked Number, and its case stands in RunNumber.
struct ScriptActionRow
{
    // Points at a string literal, so it stays valid for the whole run and is not to be freed.
    const char* mName;
    // Says which Run function handles the action; None stands for RunNoResult.
    ScriptActionReturnKind mKind;
};

// Indexed by ScriptActionType.
constexpr ScriptActionRow kScriptActionRows[] = {
    {"Activate", ScriptActionReturnKind::None},
    {"Destroy", ScriptActionReturnKind::None},
    {"SwapWeapon", ScriptActionReturnKind::None},
    {"ResetWeapon", ScriptActionReturnKind::None},
    {"EquipWeapon", ScriptActionReturnKind::None},
    {"UnequipWeapon", ScriptActionReturnKind::None},
    {"AddWeaponControl", ScriptActionReturnKind::None},
    {"SwitchAllegiance", ScriptActionReturnKind::None},
    {"PauseGame", ScriptActionReturnKind::None},
    {"ResumeGame", ScriptActionReturnKind::None},
    {"PlaySound", ScriptActionReturnKind::Number},
    {"StopSound", ScriptActionReturnKind::None},
    {"SetVolume", ScriptActionReturnKind::None},
    {"SetPitch", ScriptActionReturnKind::None},
    {"SetSoundPosition", ScriptActionReturnKind::None},
    {"SetSoundSource", ScriptActionReturnKind::None},
    {"PlaySpeech", ScriptActionReturnKind::Number},
    {"PlaySpeechNow", ScriptActionReturnKind::Number},
    {"PauseSpeech", ScriptActionReturnKind::None},
    {"ResumeSpeech", ScriptActionReturnKind::None},
    {"StopSpeech", ScriptActionReturnKind::None},
    {"SetAudioListener", ScriptActionReturnKind::None},
    {"ClearAudioListener", ScriptActionReturnKind::None},
    {"SetAudioEffectState", ScriptActionReturnKind::None},
    {"StopAmbientSound", ScriptActionReturnKind::None},
    {"PlayAmbientSound", ScriptActionReturnKind::None},
    {"FadeOut", ScriptActionReturnKind::None},
    {"FadeIn", ScriptActionReturnKind::None},
    {"SetSoundCueValue", ScriptActionReturnKind::None},
    {"PauseSound", ScriptActionReturnKind::None},
    {"ResumeSound", ScriptActionReturnKind::None},
    {"KeyOffSoundCue", ScriptActionReturnKind::None},
    {"SwapSound", ScriptActionReturnKind::None},
    {"SwapAnimation", ScriptActionReturnKind::None},
    {"SetMetering", ScriptActionReturnKind::None},
    {"CreateMeteringEntry", ScriptActionReturnKind::None},
    {"DestroyMeteringEntry", ScriptActionReturnKind::None},
    {"AdjustBrightness", ScriptActionReturnKind::None},
    {"AdjustFullscreenBloom", ScriptActionReturnKind::None},
    {"AdjustRadialBlurStrength", ScriptActionReturnKind::None},
    {"AdjustRadialBlurDistance", ScriptActionReturnKind::None},
    {"AdjustColorGrading", ScriptActionReturnKind::None},
    {"PanCamera", ScriptActionReturnKind::None},
    {"FocusCamera", ScriptActionReturnKind::None},
    {"AdjustZoom", ScriptActionReturnKind::None},
    {"LockCamera", ScriptActionReturnKind::None},
    {"UnlockCamera", ScriptActionReturnKind::None},
    {"SetCameraZoomWeight", ScriptActionReturnKind::None},
    {"SetCameraClamp", ScriptActionReturnKind::None},
    {"ClearCameraClamp", ScriptActionReturnKind::None},
    {"HaltCamera", ScriptActionReturnKind::None},
    {"ShakeScreen", ScriptActionReturnKind::None},
    {"ClearUseTarget", ScriptActionReturnKind::None},
    {"AddInputBlock", ScriptActionReturnKind::None},
    {"RemoveInputBlock", ScriptActionReturnKind::None},
    {"TeleportCursor", ScriptActionReturnKind::None},
    {"CursorSelectInDirection", ScriptActionReturnKind::None},
    {"ToggleMove", ScriptActionReturnKind::None},
    {"Rumble", ScriptActionReturnKind::None},
    {"SetLightBarColor", ScriptActionReturnKind::None},
    {"SetAnimation", ScriptActionReturnKind::None},
    {"SetAnimationSpeedMultiplier", ScriptActionReturnKind::None},
    {"CreateAnimation", ScriptActionReturnKind::Number},
    {"CreateAnimations", ScriptActionReturnKind::None},
    {"PlayPropertyAnimation", ScriptActionReturnKind::None},
    {"StopAnimation", ScriptActionReturnKind::None},
    {"SetAnimationFrameTarget", ScriptActionReturnKind::None},
    {"BlockVfx", ScriptActionReturnKind::None},
    {"UnblockVfx", ScriptActionReturnKind::None},
    {"StopLoopingAnimation", ScriptActionReturnKind::None},
    {"ColorAnimation", ScriptActionReturnKind::None},
    {"StopUnattachedAnimations", ScriptActionReturnKind::None},
    {"CreateAnimationsBetween", ScriptActionReturnKind::None},
    {"DrawScreenRelative", ScriptActionReturnKind::None},
    {"DrawWorldRelative", ScriptActionReturnKind::None},
    {"SetGroupVisibility", ScriptActionReturnKind::Bool},
    {"InsertGroupBehind", ScriptActionReturnKind::None},
    {"InsertGroupInFront", ScriptActionReturnKind::None},
    {"CreateGroup", ScriptActionReturnKind::None},
    {"HasGroup", ScriptActionReturnKind::Bool},
    {"Teleport", ScriptActionReturnKind::None},
    {"IgnoreGravity", ScriptActionReturnKind::None},
    {"ObeyGravity", ScriptActionReturnKind::None},
    {"PutDownGently", ScriptActionReturnKind::None},
    {"Move", ScriptActionReturnKind::None},
    {"Shift", ScriptActionReturnKind::None},
    {"Track", ScriptActionReturnKind::None},
    {"Stop", ScriptActionReturnKind::None},
    {"Halt", ScriptActionReturnKind::None},
    {"Attach", ScriptActionReturnKind::None},
    {"Unattach", ScriptActionReturnKind::None},
    {"UpdateSortScore", ScriptActionReturnKind::None},
    {"AddChild", ScriptActionReturnKind::None},
    {"AdjustZLocation", ScriptActionReturnKind::None},
    {"SetParallax", ScriptActionReturnKind::None},
    {"SetInvulnerable", ScriptActionReturnKind::None},
    {"SetVulnerable", ScriptActionReturnKind::None},
    {"SetRed", ScriptActionReturnKind::None},
    {"SetGreen", ScriptActionReturnKind::None},
    {"SetBlue", ScriptActionReturnKind::None},
    {"SetAlpha", ScriptActionReturnKind::None},
    {"SetRGB", ScriptActionReturnKind::None},
    {"SetColor", ScriptActionReturnKind::None},
    {"SetHSV", ScriptActionReturnKind::None},
    {"SetScale", ScriptActionReturnKind::None},
    {"SetScaleX", ScriptActionReturnKind::None},
    {"SetScaleY", ScriptActionReturnKind::None},
    {"MultiplyScale", ScriptActionReturnKind::None},
    {"SetAngle", ScriptActionReturnKind::None},
    {"SetGoalAngle", ScriptActionReturnKind::None},
    {"AngleTowardTarget", ScriptActionReturnKind::None},
    {"FlipHorizontal", ScriptActionReturnKind::None},
    {"FlipVertical", ScriptActionReturnKind::None},
    {"SetTargetable", ScriptActionReturnKind::None},
    {"SetUntargetable", ScriptActionReturnKind::None},
    {"Flash", ScriptActionReturnKind::None},
    {"StopFlashing", ScriptActionReturnKind::None},
    {"Shake", ScriptActionReturnKind::None},
    {"AddOutline", ScriptActionReturnKind::None},
    {"RemoveOutline", ScriptActionReturnKind::None},
    {"CreateTextBox", ScriptActionReturnKind::None},
    {"ModifyTextBox", ScriptActionReturnKind::None},
    {"CreateFormatContainer", ScriptActionReturnKind::None},
    {"ModifyFormatContainer", ScriptActionReturnKind::None},
    {"ModifySubtitles", ScriptActionReturnKind::None},
    {"DestroyTextBox", ScriptActionReturnKind::None},
    {"HideTopMenuScreenTooltips", ScriptActionReturnKind::None},
    {"FadeObstacleIn", ScriptActionReturnKind::None},
    {"HideObstacle", ScriptActionReturnKind::None},
    {"AdjustContrast", ScriptActionReturnKind::None},
    {"AdjustSaturation", ScriptActionReturnKind::None},
    {"FireWeaponFromUnit", ScriptActionReturnKind::None},
    {"CreateProjectileFromUnit", ScriptActionReturnKind::Number},
    {"OverrideWeaponFire", ScriptActionReturnKind::None},
    {"ProjectileExists", ScriptActionReturnKind::Bool},
    {"BlockProjectileSpawns", ScriptActionReturnKind::None},
    {"ExpireProjectiles", ScriptActionReturnKind::None},
    {"DetachProjectiles", ScriptActionReturnKind::None},
    {"ArmAndDetonateProjectiles", ScriptActionReturnKind::None},
    {"AttachProjectiles", ScriptActionReturnKind::None},
    {"SetDamageRadiusMultiplier", ScriptActionReturnKind::None},
    {"SetDamageMultiplier", ScriptActionReturnKind::None},
    {"RefreshProjectile", ScriptActionReturnKind::None},
    {"SetProjectileScale", ScriptActionReturnKind::None},
    {"UpdateAttackTarget", ScriptActionReturnKind::None},
    {"CancelWeaponFireRequests", ScriptActionReturnKind::None},
    {"EndRamWeapons", ScriptActionReturnKind::None},
    {"EndBlinkWeapons", ScriptActionReturnKind::None},
    {"HasEffect", ScriptActionReturnKind::Bool},
    {"ClearEffect", ScriptActionReturnKind::None},
    {"AddEffectBlock", ScriptActionReturnKind::None},
    {"RemoveEffectBlock", ScriptActionReturnKind::None},
    {"ModifyEffect", ScriptActionReturnKind::None},
    {"LoadMap", ScriptActionReturnKind::None},
    {"Use", ScriptActionReturnKind::None},
    {"UseableOn", ScriptActionReturnKind::None},
    {"UseableOff", ScriptActionReturnKind::None},
    {"ToggleUseable", ScriptActionReturnKind::None},
    {"ApplyForce", ScriptActionReturnKind::None},
    {"ApplyUpwardForce", ScriptActionReturnKind::None},
    {"ApplyEffectFromWeapon", ScriptActionReturnKind::None},
    {"ApplyEffect", ScriptActionReturnKind::None},
    {"AddToGroup", ScriptActionReturnKind::None},
    {"RemoveFromGroup", ScriptActionReturnKind::None},
    {"ClearGroup", ScriptActionReturnKind::None},
    {"AttachLua", ScriptActionReturnKind::None},
    {"AdjustFrame", ScriptActionReturnKind::None},
    {"SwitchActiveUnit", ScriptActionReturnKind::None},
    {"GetEffectTimeRemaining", ScriptActionReturnKind::Number},
    {"GetWeaponEffectiveRange", ScriptActionReturnKind::Number},
    {"GetUnitDataValue", ScriptActionReturnKind::Value},
    {"GetThingDataValue", ScriptActionReturnKind::Value},
    {"GetInteractDataValue", ScriptActionReturnKind::Value},
    {"GetLifeDataValue", ScriptActionReturnKind::Value},
    {"GetWeaponDataValue", ScriptActionReturnKind::Value},
    {"GetProjectileDataValue", ScriptActionReturnKind::Value},
    {"GetEffectDataValue", ScriptActionReturnKind::Value},
    {"GetBaseDataValue", ScriptActionReturnKind::Value},
    {"GetUnitProperty", ScriptActionReturnKind::Value},
    {"GetWeaponProperty", ScriptActionReturnKind::Value},
    {"GetProjectileProperty", ScriptActionReturnKind::Value},
    {"SetThingProperty", ScriptActionReturnKind::None},
    {"SetLifeProperty", ScriptActionReturnKind::None},
    {"SetObstacleProperty", ScriptActionReturnKind::None},
    {"SetInteractProperty", ScriptActionReturnKind::None},
    {"SetUnitProperty", ScriptActionReturnKind::None},
    {"SetWeaponProperty", ScriptActionReturnKind::None},
    {"SetProjectileProperty", ScriptActionReturnKind::None},
    {"SetEffectProperty", ScriptActionReturnKind::None},
    {"RunThingMethod", ScriptActionReturnKind::Value},
    {"RunPhysicsMethod", ScriptActionReturnKind::Value},
    {"RunInteractMethod", ScriptActionReturnKind::Value},
    {"RunWeaponMethod", ScriptActionReturnKind::Value},
    {"RunDebugFunction", ScriptActionReturnKind::None},
    {"DisableComponent", ScriptActionReturnKind::None},
    {"EnableComponent", ScriptActionReturnKind::None},
    {"UnlockAchievement", ScriptActionReturnKind::None},
    {"SetRichPresence", ScriptActionReturnKind::None},
    {"OpenMenu", ScriptActionReturnKind::None},
    {"ExitMenu", ScriptActionReturnKind::None},
    {"SetMenuOptions", ScriptActionReturnKind::None},
    {"AdjustSimulationSpeed", ScriptActionReturnKind::None},
    {"AddAutoLockTarget", ScriptActionReturnKind::None},
    {"RemoveAutoLockTarget", ScriptActionReturnKind::None},
    {"ClearAutoLock", ScriptActionReturnKind::None},
    {"ToggleControl", ScriptActionReturnKind::None},
    {"CreateCameraWalls", ScriptActionReturnKind::None},
    {"DestroyCameraWalls", ScriptActionReturnKind::None},
    {"SaveCheckpoint", ScriptActionReturnKind::None},
    {"LoadCheckpoint", ScriptActionReturnKind::None},
    {"HasSaveFile", ScriptActionReturnKind::Bool},
    {"SaveProfile", ScriptActionReturnKind::None},
    {"ValidateCheckpoint", ScriptActionReturnKind::None},
    {"SetConfigOption", ScriptActionReturnKind::None},
    {"LoadPackages", ScriptActionReturnKind::None},
    {"UnloadPackages", ScriptActionReturnKind::None},
    {"LoadVoiceBank", ScriptActionReturnKind::None},
    {"UnloadVoiceBanks", ScriptActionReturnKind::None},
    {"PreLoadBinks", ScriptActionReturnKind::None},
    {"DebugMessage", ScriptActionReturnKind::None},
    {"DebugPrint", ScriptActionReturnKind::None},
    {"DebugAssert", ScriptActionReturnKind::None},
    {"DebugException", ScriptActionReturnKind::None},
    {"PerfStartCapture", ScriptActionReturnKind::None},
    {"PerfStopCapture", ScriptActionReturnKind::None},
    {"IsAlive", ScriptActionReturnKind::Bool},
    {"IsInvulnerable", ScriptActionReturnKind::Bool},
    {"IsUntargetable", ScriptActionReturnKind::Bool},
    {"IsMoving", ScriptActionReturnKind::Bool},
    {"IsImpulsing", ScriptActionReturnKind::Bool},
    {"IsLocationBlocked", ScriptActionReturnKind::Bool},
    {"IsLocationValid", ScriptActionReturnKind::Bool},
    {"IsHorizontallyFlipped", ScriptActionReturnKind::Bool},
    {"IsIdle", ScriptActionReturnKind::Bool},
    {"IsUseable", ScriptActionReturnKind::Bool},
    {"IsInputAllowed", ScriptActionReturnKind::Bool},
    {"IsControlDown", ScriptActionReturnKind::Bool},
    {"IdExists", ScriptActionReturnKind::Bool},
    {"CanAttack", ScriptActionReturnKind::Bool},
    {"CanMove", ScriptActionReturnKind::Bool},
    {"IsCharmed", ScriptActionReturnKind::Bool},
    {"GetCharmDuration", ScriptActionReturnKind::Number},
    {"NumAlive", ScriptActionReturnKind::Number},
    {"GetClosest", ScriptActionReturnKind::Number},
    {"GetFarthest", ScriptActionReturnKind::Number},
    {"GetClosestInactiveId", ScriptActionReturnKind::Number},
    {"GetUseTargetId", ScriptActionReturnKind::Number},
    {"GetDistance", ScriptActionReturnKind::Number},
    {"IsWithinDistance", ScriptActionReturnKind::Bool},
    {"IsHeadedToward", ScriptActionReturnKind::Bool},
    {"GetScrollOffsetFraction", ScriptActionReturnKind::Number},
    {"NotifyOnStopped", ScriptActionReturnKind::None},
    {"NotifyOnRotationComplete", ScriptActionReturnKind::None},
    {"NotifyWithinDistance", ScriptActionReturnKind::None},
    {"NotifyWithinDistanceAny", ScriptActionReturnKind::None},
    {"NotifyOutsideDistance", ScriptActionReturnKind::None},
    {"NotifyOutsideDistanceAll", ScriptActionReturnKind::None},
    {"NotifyOnCollide", ScriptActionReturnKind::None},
    {"NotifyNotColliding", ScriptActionReturnKind::None},
    {"NotifyOnAllDead", ScriptActionReturnKind::None},
    {"NotifyOnProjectilesDead", ScriptActionReturnKind::None},
    {"NotifyOnPlayerInput", ScriptActionReturnKind::None},
    {"NotifyOnInputAllowed", ScriptActionReturnKind::None},
    {"NotifyOnControlPressed", ScriptActionReturnKind::None},
    {"NotifyOnControlReleased", ScriptActionReturnKind::None},
    {"NotifyOnInteract", ScriptActionReturnKind::None},
    {"NotifyOnAnimationTimeRemaining", ScriptActionReturnKind::None},
    {"NotifyOnFramePassed", ScriptActionReturnKind::None},
    {"NotifyOnEffectExpired", ScriptActionReturnKind::None},
    {"NotifyOnCanAttack", ScriptActionReturnKind::None},
    {"NotifyOnWeaponCharge", ScriptActionReturnKind::None},
    {"GetClosestUnitOfType", ScriptActionReturnKind::Number},
    {"GetIds", ScriptActionReturnKind::IdTable},
    {"GetClosestIds", ScriptActionReturnKind::IdTable},
    {"GetInProjectilesBlast", ScriptActionReturnKind::IdTable},
    {"GetIntersectingIds", ScriptActionReturnKind::IdTable},
    {"GetIdsWithSubGroups", ScriptActionReturnKind::IdTable},
    {"GetGroupWithSubGroups", ScriptActionReturnKind::IdTable},
    {"GetAttachedIds", ScriptActionReturnKind::IdTable},
    {"GetIdsByType", ScriptActionReturnKind::IdTable},
    {"GetInactiveIds", ScriptActionReturnKind::IdTable},
    {"GetInactiveIdsByType", ScriptActionReturnKind::IdTable},
    {"GetMapThings", ScriptActionReturnKind::IdTable},
    {"GetMapThingsByType", ScriptActionReturnKind::IdTable},
    {"GetActiveUnitId", ScriptActionReturnKind::Number},
    {"GetAttachedToId", ScriptActionReturnKind::Number},
    {"GetSpawnedById", ScriptActionReturnKind::Number},
    {"IsPS4", ScriptActionReturnKind::Bool},
    {"GetConfigOptionValue", ScriptActionReturnKind::Value},
    {"GetLanguage", ScriptActionReturnKind::String},
    {"GetUsername", ScriptActionReturnKind::String},
    {"GetTime", ScriptActionReturnKind::Number},
    {"GetNumConnectedControllers", ScriptActionReturnKind::Number},
    {"GetName", ScriptActionReturnKind::String},
    {"GetGroupName", ScriptActionReturnKind::String},
    {"GetAnimationName", ScriptActionReturnKind::String},
    {"GetCurrentTargetId", ScriptActionReturnKind::Number},
    {"GetCursorWorldLocation", ScriptActionReturnKind::IdTable},
    {"GetAutoLockId", ScriptActionReturnKind::Number},
    {"GetBloomSettingName", ScriptActionReturnKind::String},
    {"GetAmbientLightColor", ScriptActionReturnKind::IdTable},
    {"GetCameraZoom", ScriptActionReturnKind::Number},
    {"GetLocation", ScriptActionReturnKind::IdTable},
    {"GetZLocation", ScriptActionReturnKind::Number},
    {"GetVelocity", ScriptActionReturnKind::Number},
    {"GetAngle", ScriptActionReturnKind::Number},
    {"GetAngleBetween", ScriptActionReturnKind::Number},
    {"HasLineOfSight", ScriptActionReturnKind::Bool},
    {"SpawnUnit", ScriptActionReturnKind::Number},
    {"InitUnit", ScriptActionReturnKind::Number},
    {"SpawnObstacle", ScriptActionReturnKind::Number},
    {"InitObstacle", ScriptActionReturnKind::Number},
    {"GetMixingId", ScriptActionReturnKind::Number},
    {"GetSoundCueValue", ScriptActionReturnKind::Number},
    {"HasDisplayName", ScriptActionReturnKind::Bool},
    {"GetDisplayName", ScriptActionReturnKind::String},
    {"GetWeaponChargeFraction", ScriptActionReturnKind::Number},
    {"GetAvgFps", ScriptActionReturnKind::Number},
    {"ProfileZoneStart", ScriptActionReturnKind::None},
    {"ProfileZoneEnd", ScriptActionReturnKind::None},
    {"SendSaveFileEmail", ScriptActionReturnKind::None},
};

// Compares the counts, not the order. Two swapped rows still compile, and from then on GetName and
// GetReturnKind answer for the wrong action, so a new enumerator and its row have to go in at the
// same position.
static_assert(sizeof(kScriptActionRows) / sizeof(kScriptActionRows[0]) == kScriptActionCount);

// Guards the array lookups below. An enumeration variable can hold a number that has no
// enumerator, so both ends are tested: -1 and kScriptActionCount are refused, 0 and
// kScriptActionCount - 1 are accepted.
bool IsScriptActionInTable(ScriptActionType action)
{
    const int32_t index = static_cast<int32_t>(action);
    return index >= 0 && index < kScriptActionCount;
}

}  // namespace

// Never null: a number outside the table gives "", so the result can go straight to a "%s" or a
// profile zone. The text is a literal and needs no freeing.
const char* ScriptAction::GetName(ScriptActionType action)
{
    return IsScriptActionInTable(action) ? kScriptActionRows[static_cast<int32_t>(action)].mName : "";
}

// None has two meanings here, an action without a result and a number outside the table; a caller
// that must tell them apart can look for an empty GetName.
ScriptActionReturnKind ScriptAction::GetReturnKind(ScriptActionType action)
{
    return IsScriptActionInTable(action) ? kScriptActionRows[static_cast<int32_t>(action)].mKind
                                         : ScriptActionReturnKind::None;
}

namespace
{

// Script assertion of a "Delay" on an action that waits its turn with wait() instead.
constexpr const char* kIllegalDelayText = "Illegal use of Delay.  Please use wait()";
// Bit 0 of the profiler's mask: a capture records the zones.
constexpr uint32_t kProfilerCaptureBit = 1;

// The script's own profiling and debug-print actions would only time themselves.
bool HasOwnProfileZone(ScriptActionType action)
{
    // A list of exceptions: an action that is not named here gets a zone, so new actions are timed
    // without further work.
    return action != ScriptActionType::DebugMessage && action != ScriptActionType::DebugPrint &&
           action != ScriptActionType::ProfileZoneStart && action != ScriptActionType::ProfileZoneEnd;
}

// The caller declares the zone and passes it in, because one declared here would end with this
// function. In the caller it lives until the return and so covers the body, the log and the
// release. For the excluded actions it stays as constructed.
void BeginActionZone(ProfileZone& zone, ScriptActionType action)
{
    // File and line are those of this one BeginScript call whatever the action, so the name alone
    // tells the zones apart.
    if (HasOwnProfileZone(action))
        ProfileZone::BeginScript(zone, ScriptAction::GetName(action), __FILE__, __LINE__);
}

// The Notify bodies keep the arguments in a world event until its condition holds.
bool KeepsArguments(ScriptActionType action)
{
    // Needs the twenty Notify actions to stay contiguous, from NotifyOnStopped to
    // NotifyOnWeaponCharge. One added outside these bounds would have its table released while the
    // world event still needs it; any other action placed between them would keep its table after
    // the call.
    return action >= ScriptActionType::NotifyOnStopped && action <= ScriptActionType::NotifyOnWeaponCharge;
}

// Building a std::string from a null pointer is undefined behaviour, so a null text becomes an
// empty one before it gets there.
const char* TextOrNone(const char* text)
{
    return text != nullptr ? text : "";
}

void SetAudioEffectStates(ScriptActionArgs& args)
{
    // Read once and applied to every named effect; 0 when the call has no "Value". A call without
    // names changes nothing.
    const float value = args.GetFloat("Value", 0.0f);
    for (const std::string& name : args.GetNames())
        AudioManager::SetEffectState(name.c_str(), value);
}

void SetSimulationSpeedTarget(ScriptActionArgs& args)
{
    // All three reads come before the test for a world, so the arguments are examined alike with
    // or without one; without a world the values are dropped.
    const float fraction = args.GetFraction();
    const float lerpTime = args.GetFloat("LerpTime", 0.0f);
    const float duration = args.GetFloat("Duration", kDefaultSimulationSpeedDuration);
    if (World* world = World::Instance())
        world->SetSpeedModifier(fraction, lerpTime, duration);
}

void AdjustCameraFrame(ScriptActionArgs& args)
{
    // C++ does not fix the order in which the arguments of one call are evaluated. The two locals
    // do: fraction first, then duration, and the colour last in the call itself.
    const float fraction = args.GetFraction();
    const float duration = args.GetDuration();
    Camera::Instance().AdjustFrame(fraction, duration, args.GetColor());
}

void StartProfilerCapture()
{
    // The capture is opened before the bit is set, so that code which sees the bit finds a capture
    // already open. StopProfilerCapture does the two steps in reverse.
    Profiler::OpenCapture();
    // Changes this one bit in a single step: other bits of the mask keep their values, and setting
    // it twice leaves the mask as it was.
    sProfilerMask.fetch_or(kProfilerCaptureBit);
}

void StopProfilerCapture()
{
    // The complement has all bits but the lowest set, so a mask of 5 becomes 4. The bit goes
    // first, so a zone that tests the mask from here on leaves the closing capture alone.
    sProfilerMask.fetch_and(~kProfilerCaptureBit);
    Profiler::CloseCapture();
}

bool ThingIdExists(int32_t id)
{
    const World* world = World::Instance();
    // The null test has to come first: it keeps GetThing from being called without a world, and an
    // id asked for then simply does not exist.
    return world != nullptr && world->GetThing(id) != nullptr;
}

// Starts every named cue with the same arguments and answers with the channel of the last. Three
// cues on channels 5, 6 and 7 give 7; the first two numbers are not returned. A call without names
// gives 0.
float PlaySpeechCues(ScriptActionArgs& args)
{
    int32_t channel = 0;
    for (const std::string& cueName : args.GetNames())
        channel = ScriptAction::PlaySpeech(cueName, args);
    return static_cast<float>(channel);
}

}  // namespace

// Runs the action now or puts it in the host's queue of delayed actions. It has no result to hand
// back, and a postponed body has not run yet when this returns.
void ScriptAction::Run(ScriptActionType action, ScriptActionArgs& args)
{
    // Arguments without a table carry no delay and are not asked for one; the action then runs at
    // once.
    const float delay = args.IsValid() ? args.GetDelay() : 0.0f;
    // Written as a negated comparison, so that NaN, which fails every ordering test, runs the
    // action at once, as zero and negative delays do. With delay <= 0 a NaN would go on to the
    // queue.
    if (!(delay > 0.0f))
    {
        RunNoResult(action, args);
        return;
    }
    // Warned about, yet still postponed: the script means the call to happen.
    LuaAssert(args, action == ScriptActionType::PlaySound || action == ScriptActionType::ModifyTextBox, "%s",
              kIllegalDelayText);
    // Without a world the clock counts as 0, so the due time is the delay itself. At world time
    // 12.5 a delay of 0.5 falls due at 13.
    const World* world = World::Instance();
    DelayedScriptAction delayed;
    delayed.action = action;
    // The queued record needs the arguments until it runs, which is why this path, unlike
    // RunNoResult, does not release the table.
    delayed.args = args;
    delayed.dueTime = (world != nullptr ? world->mWorldTime : 0.0f) + delay;
    // Written when the script asks for the action, not when it falls due. There is no result text
    // and no thing id, hence the empty string and the 0.
    LogCall(action, args, std::string(), 0);
    ScriptManager::QueueDelayedAction(delayed);
}

// Picks the body of an action that answers nothing. Some cases share one body and pass the action
// on, a few read the arguments right here, and the rest have a body to themselves. Cases leave the
// switch with break and not with return, since the log and the release after it still have to be
// reached.
void ScriptAction::RunNoResult(ScriptActionType action, ScriptActionArgs& args)
{
    ProfileZone zone;
    BeginActionZone(zone, action);
    switch (action)
    {
    // These labels fall through to one call. RunOnThings gets the action along with the arguments,
    // since nothing else would tell it which of them it is serving; a label added here needs its
    // counterpart there.
    case ScriptActionType::Destroy:
    case ScriptActionType::SwitchAllegiance:
    case ScriptActionType::DrawScreenRelative:
    case ScriptActionType::DrawWorldRelative:
    case ScriptActionType::PutDownGently:
    case ScriptActionType::Stop:
    case ScriptActionType::Halt:
    case ScriptActionType::Unattach:
    case ScriptActionType::UpdateSortScore:
    case ScriptActionType::SetInvulnerable:
    case ScriptActionType::SetVulnerable:
    case ScriptActionType::SetRed:
    case ScriptActionType::SetGreen:
    case ScriptActionType::SetBlue:
    case ScriptActionType::SetAlpha:
    case ScriptActionType::SetRGB:
    case ScriptActionType::SetColor:
    case ScriptActionType::SetHSV:
    case ScriptActionType::SetScale:
    case ScriptActionType::SetScaleX:
    case ScriptActionType::SetScaleY:
    case ScriptActionType::MultiplyScale:
    case ScriptActionType::AngleTowardTarget:
    case ScriptActionType::SetTargetable:
    case ScriptActionType::SetUntargetable:
    case ScriptActionType::StopFlashing:
    case ScriptActionType::OverrideWeaponFire:
    case ScriptActionType::ClearEffect:
    case ScriptActionType::AddEffectBlock:
    case ScriptActionType::RemoveEffectBlock:
    case ScriptActionType::ModifyEffect:
    case ScriptActionType::Use:
    case ScriptActionType::UseableOn:
    case ScriptActionType::UseableOff:
    case ScriptActionType::ToggleUseable:
    case ScriptActionType::AttachLua:
    case ScriptActionType::AddAutoLockTarget:
    case ScriptActionType::RemoveAutoLockTarget:
        RunOnThings(action, args);
        break;
    case ScriptActionType::SetAudioEffectState: SetAudioEffectStates(args); break;
    // Only the duration is read for a fade in, whereas FadeOut further down receives all the
    // arguments.
    case ScriptActionType::FadeIn: FadeIn(args.GetDuration()); break;
    case ScriptActionType::AdjustBrightness:
    case ScriptActionType::AdjustRadialBlurStrength:
    case ScriptActionType::AdjustRadialBlurDistance:
    {
        // The braces are needed: without them the labels below would jump past the initialisation
        // of this local into its scope, which C++ does not allow. The local also makes sure that
        // the fraction is read before the duration.
        const float fraction = args.GetFraction();
        // The action passed on tells the three effects apart; AdjustFullscreenBloom and
        // AdjustColorGrading have bodies of their own below.
        AdjustScreenEffect(action, fraction, args.GetDuration());
        break;
    }
    // Nothing is read from the arguments; they still reach the log.
    case ScriptActionType::HaltCamera: Camera::Instance().Halt(); break;
    case ScriptActionType::AdjustFrame: AdjustCameraFrame(args); break;
    case ScriptActionType::AdjustSimulationSpeed: SetSimulationSpeedTarget(args); break;
    case ScriptActionType::DestroyCameraWalls: Camera::Instance().DestroyWalls(); break;
    // The package functions take the whole list of names in one call, while voice banks are loaded
    // one at a time below.
    case ScriptActionType::LoadPackages: LoadPackages(args.GetNames()); break;
    case ScriptActionType::UnloadPackages: UnloadPackages(args.GetNames()); break;
    case ScriptActionType::LoadVoiceBank:
        for (const std::string& name : args.GetNames())
            LoadVoiceBank(name);
        break;
    // Takes no names, so naming banks in the call does not narrow what is unloaded.
    case ScriptActionType::UnloadVoiceBanks: UnloadVoiceBanks(); break;
    // The two capture actions form a pair for the script to balance; neither reads its arguments.
    case ScriptActionType::PerfStartCapture: StartProfilerCapture(); break;
    case ScriptActionType::PerfStopCapture: StopProfilerCapture(); break;
    // Accepted and logged; they change nothing.
    case ScriptActionType::SetMetering:
    case ScriptActionType::CreateMeteringEntry:
    case ScriptActionType::DestroyMeteringEntry:
    case ScriptActionType::AdjustContrast:
    case ScriptActionType::AdjustSaturation:
    case ScriptActionType::ClearGroup:
        // A break, so these calls are logged and their tables released like those of the actions
        // that do something.
        break;
    // From here on each action has its own body, which gets the arguments unread and looks up the
    // fields it needs. The body has to leave them usable, as they are handed to LogCall after the
    // switch.
    case ScriptActionType::Activate: Activate(args); break;
    case ScriptActionType::SwapWeapon: SwapWeapon(args); break;
    case ScriptActionType::ResetWeapon: ResetWeapon(args); break;
    case ScriptActionType::EquipWeapon: EquipWeapon(args); break;
    case ScriptActionType::UnequipWeapon: UnequipWeapon(args); break;
    case ScriptActionType::AddWeaponControl: AddWeaponControl(args); break;
    case ScriptActionType::PauseGame: PauseGame(args); break;
    case ScriptActionType::ResumeGame: ResumeGame(args); break;
    // PlaySound is missing from this group because it returns a number; its case is in RunNumber.
    case ScriptActionType::StopSound: StopSound(args); break;
    case ScriptActionType::SetVolume: SetVolume(args); break;
    case ScriptActionType::SetPitch: SetPitch(args); break;
    case ScriptActionType::SetSoundPosition: SetSoundPosition(args); break;
    case ScriptActionType::SetSoundSource: SetSoundSource(args); break;
    // PlaySpeech and PlaySpeechNow are in RunNumber for the same reason.
    case ScriptActionType::PauseSpeech: PauseSpeech(args); break;
    case ScriptActionType::ResumeSpeech: ResumeSpeech(args); break;
    case ScriptActionType::StopSpeech: StopSpeech(args); break;
    case ScriptActionType::SetAudioListener: SetAudioListener(args); break;
    case ScriptActionType::ClearAudioListener: ClearAudioListener(args); break;
    case ScriptActionType::StopAmbientSound: StopAmbientSound(args); break;
    case ScriptActionType::PlayAmbientSound: PlayAmbientSound(args); break;
    case ScriptActionType::FadeOut: FadeOut(args); break;
    case ScriptActionType::SetSoundCueValue: SetSoundCueValue(args); break;
    case ScriptActionType::PauseSound: PauseSound(args); break;
    case ScriptActionType::ResumeSound: ResumeSound(args); break;
    case ScriptActionType::KeyOffSoundCue: KeyOffSoundCue(args); break;
    case ScriptActionType::SwapSound: SwapSound(args); break;
    case ScriptActionType::SwapAnimation: SwapAnimation(args); break;
    case ScriptActionType::AdjustFullscreenBloom: AdjustFullscreenBloom(args); break;
    case ScriptActionType::AdjustColorGrading: AdjustColorGrading(args); break;
    case ScriptActionType::PanCamera: PanCamera(args); break;
    case ScriptActionType::FocusCamera: FocusCamera(args); break;
    case ScriptActionType::AdjustZoom: AdjustZoom(args); break;
    case ScriptActionType::LockCamera: LockCamera(args); break;
    case ScriptActionType::UnlockCamera: UnlockCamera(args); break;
    case ScriptActionType::SetCameraZoomWeight: SetCameraZoomWeight(args); break;
    case ScriptActionType::SetCameraClamp: SetCameraClamp(args); break;
    case ScriptActionType::ClearCameraClamp: ClearCameraClamp(args); break;
    case ScriptActionType::ShakeScreen: ShakeScreen(args); break;
    case ScriptActionType::ClearUseTarget: ClearUseTarget(args); break;
    case ScriptActionType::AddInputBlock: AddInputBlock(args); break;
    case ScriptActionType::RemoveInputBlock: RemoveInputBlock(args); break;
    case ScriptActionType::TeleportCursor: TeleportCursor(args); break;
    case ScriptActionType::CursorSelectInDirection: CursorSelectInDirection(args); break;
    case ScriptActionType::ToggleMove: ToggleMove(args); break;
    case ScriptActionType::Rumble: Rumble(args); break;
    case ScriptActionType::SetLightBarColor: SetLightBarColor(args); break;
    case ScriptActionType::SetAnimation: SetAnimation(args); break;
    case ScriptActionType::SetAnimationSpeedMultiplier: SetAnimationSpeedMultiplier(args); break;
    // The singular CreateAnimation returns a number and is handled by RunNumber; this one and
    // CreateAnimationsBetween return nothing.
    case ScriptActionType::CreateAnimations: CreateAnimations(args); break;
    case ScriptActionType::PlayPropertyAnimation: PlayPropertyAnimation(args); break;
    case ScriptActionType::StopAnimation: StopAnimation(args); break;
    case ScriptActionType::SetAnimationFrameTarget: SetAnimationFrameTarget(args); break;
    case ScriptActionType::BlockVfx: BlockVfx(args); break;
    case ScriptActionType::UnblockVfx: UnblockVfx(args); break;
    case ScriptActionType::StopLoopingAnimation: StopLoopingAnimation(args); break;
    case ScriptActionType::ColorAnimation: ColorAnimation(args); break;
    case ScriptActionType::StopUnattachedAnimations: StopUnattachedAnimations(args); break;
    case ScriptActionType::CreateAnimationsBetween: CreateAnimationsBetween(args); break;
    // Two other group actions, SetGroupVisibility and HasGroup, give a boolean and are found in
    // RunBool.
    case ScriptActionType::InsertGroupBehind: InsertGroupBehind(args); break;
    case ScriptActionType::InsertGroupInFront: InsertGroupInFront(args); break;
    case ScriptActionType::CreateGroup: CreateGroup(args); break;
    case ScriptActionType::Teleport: Teleport(args); break;
    case ScriptActionType::IgnoreGravity: IgnoreGravity(args); break;
    case ScriptActionType::ObeyGravity: ObeyGravity(args); break;
    // Move, Shift and Track have bodies here, while Stop and Halt are among the RunOnThings labels
    // at the top.
    case ScriptActionType::Move: Move(args); break;
    case ScriptActionType::Shift: Shift(args); break;
    case ScriptActionType::Track: Track(args); break;
    // Its opposite, Unattach, goes through RunOnThings.
    case ScriptActionType::Attach: Attach(args); break;
    case ScriptActionType::AddChild: AddChild(args); break;
    case ScriptActionType::AdjustZLocation: AdjustZLocation(args); break;
    case ScriptActionType::SetParallax: SetParallax(args); break;
    case ScriptActionType::SetAngle: SetAngle(args); break;
    case ScriptActionType::SetGoalAngle: SetGoalAngle(args); break;
    case ScriptActionType::FlipHorizontal: FlipHorizontal(args); break;
    case ScriptActionType::FlipVertical: FlipVertical(args); break;
    // StopFlashing is handled by RunOnThings, so a change to how flashing works may touch both
    // places.
    case ScriptActionType::Flash: Flash(args); break;
    case ScriptActionType::Shake: Shake(args); break;
    case ScriptActionType::AddOutline: AddOutline(args); break;
    case ScriptActionType::RemoveOutline: RemoveOutline(args); break;
    case ScriptActionType::CreateTextBox: CreateTextBox(args); break;
    // With PlaySound, one of the two actions whose delay Run accepts without the script assertion.
    case ScriptActionType::ModifyTextBox: ModifyTextBox(args); break;
    case ScriptActionType::CreateFormatContainer: CreateFormatContainer(args); break;
    case ScriptActionType::ModifyFormatContainer: ModifyFormatContainer(args); break;
    case ScriptActionType::ModifySubtitles: ModifySubtitles(args); break;
    case ScriptActionType::DestroyTextBox: DestroyTextBox(args); break;
    case ScriptActionType::HideTopMenuScreenTooltips: HideTopMenuScreenTooltips(args); break;
    case ScriptActionType::FadeObstacleIn: FadeObstacleIn(args); break;
    case ScriptActionType::HideObstacle: HideObstacle(args); break;
    // Gives no answer; CreateProjectileFromUnit, which gives a number, is in RunNumber.
    case ScriptActionType::FireWeaponFromUnit: FireWeaponFromUnit(args); break;
    case ScriptActionType::BlockProjectileSpawns: BlockProjectileSpawns(args); break;
    case ScriptActionType::ExpireProjectiles: ExpireProjectiles(args); break;
    case ScriptActionType::DetachProjectiles: DetachProjectiles(args); break;
    case ScriptActionType::ArmAndDetonateProjectiles: ArmAndDetonateProjectiles(args); break;
    case ScriptActionType::AttachProjectiles: AttachProjectiles(args); break;
    case ScriptActionType::SetDamageRadiusMultiplier: SetDamageRadiusMultiplier(args); break;
    case ScriptActionType::SetDamageMultiplier: SetDamageMultiplier(args); break;
    case ScriptActionType::RefreshProjectile: RefreshProjectile(args); break;
    case ScriptActionType::SetProjectileScale: SetProjectileScale(args); break;
    case ScriptActionType::UpdateAttackTarget: UpdateAttackTarget(args); break;
    case ScriptActionType::CancelWeaponFireRequests: CancelWeaponFireRequests(args); break;
    case ScriptActionType::EndRamWeapons: EndRamWeapons(args); break;
    case ScriptActionType::EndBlinkWeapons: EndBlinkWeapons(args); break;
    case ScriptActionType::LoadMap: LoadMap(args); break;
    case ScriptActionType::ApplyForce: ApplyForce(args); break;
    case ScriptActionType::ApplyUpwardForce: ApplyUpwardForce(args); break;
    case ScriptActionType::ApplyEffectFromWeapon: ApplyEffectFromWeapon(args); break;
    // ClearEffect, ModifyEffect and the two effect block actions are RunOnThings labels; HasEffect
    // is in RunBool.
    case ScriptActionType::ApplyEffect: ApplyEffect(args); break;
    case ScriptActionType::AddToGroup: AddToGroup(args); break;
    // ClearGroup, the third of this family, is in the block above that changes nothing.
    case ScriptActionType::RemoveFromGroup: RemoveFromGroup(args); break;
    case ScriptActionType::SwitchActiveUnit: SwitchActiveUnit(args); break;
    // GetUnitProperty, GetWeaponProperty and GetProjectileProperty return a Value and are in
    // RunValue. The other five setters in this group have no getter of that form.
    case ScriptActionType::SetThingProperty: SetThingProperty(args); break;
    case ScriptActionType::SetLifeProperty: SetLifeProperty(args); break;
    case ScriptActionType::SetObstacleProperty: SetObstacleProperty(args); break;
    case ScriptActionType::SetInteractProperty: SetInteractProperty(args); break;
    case ScriptActionType::SetUnitProperty: SetUnitProperty(args); break;
    case ScriptActionType::SetWeaponProperty: SetWeaponProperty(args); break;
    case ScriptActionType::SetProjectileProperty: SetProjectileProperty(args); break;
    case ScriptActionType::SetEffectProperty: SetEffectProperty(args); break;
    case ScriptActionType::RunDebugFunction: RunDebugFunction(args); break;
    case ScriptActionType::DisableComponent: DisableComponent(args); break;
    case ScriptActionType::EnableComponent: EnableComponent(args); break;
    case ScriptActionType::UnlockAchievement: UnlockAchievement(args); break;
    case ScriptActionType::SetRichPresence: SetRichPresence(args); break;
    case ScriptActionType::OpenMenu: OpenMenu(args); break;
    case ScriptActionType::ExitMenu: ExitMenu(args); break;
    case ScriptActionType::SetMenuOptions: SetMenuOptions(args); break;
    // Clearing has a body of its own, while adding and removing a target run through RunOnThings.
    case ScriptActionType::ClearAutoLock: ClearAutoLock(args); break;
    case ScriptActionType::ToggleControl: ToggleControl(args); break;
    // DestroyCameraWalls needs no arguments and calls the camera directly above.
    case ScriptActionType::CreateCameraWalls: CreateCameraWalls(args); break;
    case ScriptActionType::SaveCheckpoint: SaveCheckpoint(args); break;
    case ScriptActionType::LoadCheckpoint: LoadCheckpoint(args); break;
    case ScriptActionType::SaveProfile: SaveProfile(args); break;
    case ScriptActionType::ValidateCheckpoint: ValidateCheckpoint(args); break;
    case ScriptActionType::SetConfigOption: SetConfigOption(args); break;
    case ScriptActionType::PreLoadBinks: PreLoadBinks(args); break;
    // DebugMessage and DebugPrint are among the four actions that BeginActionZone leaves without a
    // zone; DebugAssert and DebugException do get one.
    case ScriptActionType::DebugMessage: DebugMessage(args); break;
    case ScriptActionType::DebugPrint: DebugPrint(args); break;
    case ScriptActionType::DebugAssert: DebugAssert(args); break;
    case ScriptActionType::DebugException: DebugException(args); break;
    // First of the twenty actions in the range tested by KeepsArguments. Their tables outlive this
    // call, so a new Notify case also needs its enumerator inside that range.
    case ScriptActionType::NotifyOnStopped: NotifyOnStopped(args); break;
    case ScriptActionType::NotifyOnRotationComplete: NotifyOnRotationComplete(args); break;
    case ScriptActionType::NotifyWithinDistance: NotifyWithinDistance(args); break;
    case ScriptActionType::NotifyWithinDistanceAny: NotifyWithinDistanceAny(args); break;
    case ScriptActionType::NotifyOutsideDistance: NotifyOutsideDistance(args); break;
    case ScriptActionType::NotifyOutsideDistanceAll: NotifyOutsideDistanceAll(args); break;
    case ScriptActionType::NotifyOnCollide: NotifyOnCollide(args); break;
    case ScriptActionType::NotifyNotColliding: NotifyNotColliding(args); break;
    case ScriptActionType::NotifyOnAllDead: NotifyOnAllDead(args); break;
    case ScriptActionType::NotifyOnProjectilesDead: NotifyOnProjectilesDead(args); break;
    case ScriptActionType::NotifyOnPlayerInput: NotifyOnPlayerInput(args); break;
    case ScriptActionType::NotifyOnInputAllowed: NotifyOnInputAllowed(args); break;
    case ScriptActionType::NotifyOnControlPressed: NotifyOnControlPressed(args); break;
    case ScriptActionType::NotifyOnControlReleased: NotifyOnControlReleased(args); break;
    case ScriptActionType::NotifyOnInteract: NotifyOnInteract(args); break;
    case ScriptActionType::NotifyOnAnimationTimeRemaining: NotifyOnAnimationTimeRemaining(args); break;
    case ScriptActionType::NotifyOnFramePassed: NotifyOnFramePassed(args); break;
    case ScriptActionType::NotifyOnEffectExpired: NotifyOnEffectExpired(args); break;
    case ScriptActionType::NotifyOnCanAttack: NotifyOnCanAttack(args); break;
    case ScriptActionType::NotifyOnWeaponCharge: NotifyOnWeaponCharge(args); break;
    // Neither this action nor the next has a zone begun for it above, so zones named after them do
    // not appear among those the script opens.
    case ScriptActionType::ProfileZoneStart: ProfileZoneStart(args); break;
    case ScriptActionType::ProfileZoneEnd: ProfileZoneEnd(args); break;
    case ScriptActionType::SendSaveFileEmail: SendSaveFileEmail(args); break;
    // An action whose result kind is not None, such as GetDistance, ends up here: its body is not
    // called, but the call is logged and its table released.
    default: break;
    }
    LogCall(action, args, std::string(), 0);
    // For the Notify actions the reference stays with the arguments that the world event holds;
    // everything else gives up its table here, and the caller must not count on reading it
    // afterwards.
    if (!KeepsArguments(action))
        args.mTable.Release();
}

// For actions that answer yes or no. The result is kept in a local and returned last, so that the
// log can show it and the table can be released in between.
bool ScriptAction::RunBool(ScriptActionType action, ScriptActionArgs& args)
{
    ProfileZone zone;
    BeginActionZone(zone, action);
    // Also the answer for an action without a case here.
    bool result = false;
    switch (action)
    {
    // A call without an "Id" asks for id 0, and so gets false unless a thing carries that id.
    case ScriptActionType::IdExists: result = ThingIdExists(args.GetInt("Id", 0)); break;
    // A fixed answer on this platform; the arguments are not looked at.
    case ScriptActionType::IsPS4: result = false; break;
    // Filed by its return kind, Bool, and not by being a question like its neighbours.
    case ScriptActionType::SetGroupVisibility: result = SetGroupVisibility(args); break;
    case ScriptActionType::HasGroup: result = HasGroup(args); break;
    case ScriptActionType::ProjectileExists: result = ProjectileExists(args); break;
    case ScriptActionType::HasEffect: result = HasEffect(args); break;
    case ScriptActionType::HasSaveFile: result = HasSaveFile(args); break;
    case ScriptActionType::IsAlive: result = IsAlive(args); break;
    case ScriptActionType::IsInvulnerable: result = IsInvulnerable(args); break;
    case ScriptActionType::IsUntargetable: result = IsUntargetable(args); break;
    case ScriptActionType::IsMoving: result = IsMoving(args); break;
    case ScriptActionType::IsImpulsing: result = IsImpulsing(args); break;
    case ScriptActionType::IsLocationBlocked: result = IsLocationBlocked(args); break;
    case ScriptActionType::IsLocationValid: result = IsLocationValid(args); break;
    case ScriptActionType::IsHorizontallyFlipped: result = IsHorizontallyFlipped(args); break;
    case ScriptActionType::IsIdle: result = IsIdle(args); break;
    case ScriptActionType::IsUseable: result = IsUseable(args); break;
    case ScriptActionType::IsInputAllowed: result = IsInputAllowed(args); break;
    case ScriptActionType::IsControlDown: result = IsControlDown(args); break;
    case ScriptActionType::CanAttack: result = CanAttack(args); break;
    case ScriptActionType::CanMove: result = CanMove(args); break;
    case ScriptActionType::IsCharmed: result = IsCharmed(args); break;
    case ScriptActionType::IsWithinDistance: result = IsWithinDistance(args); break;
    case ScriptActionType::IsHeadedToward: result = IsHeadedToward(args); break;
    case ScriptActionType::HasLineOfSight: result = HasLineOfSight(args); break;
    case ScriptActionType::HasDisplayName: result = HasDisplayName(args); break;
    // Reached by an action of another kind; it is logged as "false" without a body having run.
    default: break;
    }
    // The word is for the log only; the caller gets the bool itself.
    LogCall(action, args, result ? "true" : "false", 0);
    // Unconditional, unlike in RunNoResult: the range that KeepsArguments names holds no action
    // with a boolean result.
    args.mTable.Release();
    return result;
}

// The answer is copied into a std::string of its own, so it does not depend on the argument table,
// which is released before the return.
std::string ScriptAction::RunString(ScriptActionType action, ScriptActionArgs& args)
{
    ProfileZone zone;
    BeginActionZone(zone, action);
    std::string result;
    switch (action)
    {
    case ScriptActionType::GetLanguage: result = GetLanguage(args); break;
    case ScriptActionType::GetUsername: result = GetUsername(args); break;
    // Goes by GetThingName because GetName is already the lookup of an action's own name. The text
    // is copied within this statement, while the object returned by the call still exists.
    case ScriptActionType::GetName: result = GetThingName(args).c_str(); break;
    // The only case that goes through TextOrNone: a null group name becomes "" instead of reaching
    // std::string.
    case ScriptActionType::GetGroupName: result = TextOrNone(GetGroupName(args)); break;
    case ScriptActionType::GetAnimationName: result = GetAnimationName(args).c_str(); break;
    case ScriptActionType::GetBloomSettingName: result = GetBloomSettingName(args); break;
    case ScriptActionType::GetDisplayName: result = GetDisplayName(args); break;
    // An action of another kind gives the empty text.
    default: break;
    }
    LogCall(action, args, result, 0);
    args.mTable.Release();
    return result;
}

// Returns whatever type the property or method has, packed in a Value, and turns it into text only
// for the log.
Value ScriptAction::RunValue(ScriptActionType action, ScriptActionArgs& args)
{
    ProfileZone zone;
    BeginActionZone(zone, action);
    // Starts as a null text, which is also what an action without a case returns. The cast spells
    // out the pointer type, so that the const char* constructor is chosen and no other that
    // nullptr could fit.
    Value result(static_cast<const char*>(nullptr));
    switch (action)
    {
    case ScriptActionType::GetUnitDataValue: result = GetUnitDataValue(args); break;
    case ScriptActionType::GetThingDataValue: result = GetThingDataValue(args); break;
    case ScriptActionType::GetInteractDataValue: result = GetInteractDataValue(args); break;
    case ScriptActionType::GetLifeDataValue: result = GetLifeDataValue(args); break;
    case ScriptActionType::GetWeaponDataValue: result = GetWeaponDataValue(args); break;
    case ScriptActionType::GetProjectileDataValue: result = GetProjectileDataValue(args); break;
    case ScriptActionType::GetEffectDataValue: result = GetEffectDataValue(args); break;
    case ScriptActionType::GetBaseDataValue: result = GetBaseDataValue(args); break;
    case ScriptActionType::GetUnitProperty: result = GetUnitProperty(args); break;
    case ScriptActionType::GetWeaponProperty: result = GetWeaponProperty(args); break;
    case ScriptActionType::GetProjectileProperty: result = GetProjectileProperty(args); break;
    // The four method actions are here for the Value they return; one whose answer the script
    // ignores takes this route all the same.
    case ScriptActionType::RunThingMethod: result = RunThingMethod(args); break;
    case ScriptActionType::RunPhysicsMethod: result = RunPhysicsMethod(args); break;
    case ScriptActionType::RunInteractMethod: result = RunInteractMethod(args); break;
    case ScriptActionType::RunWeaponMethod: result = RunWeaponMethod(args); break;
    case ScriptActionType::GetConfigOptionValue: result = GetConfigOptionValue(args); break;
    default: break;
    }
    std::string text;
    // Done whether or not logging is on, so a value of a kind that has no text is reported in
    // either case. The report is about the log text only: the value itself is what the function
    // returns.
    if (!result.TryToDisplayString(text))
        VEL_REPORT("false", nullptr, "Type Unknown");
    LogCall(action, args, text, 0);
    args.mTable.Release();
    return result;
}

LuaTable ScriptAction::RunIdTable(ScriptActionType action, ScriptActionArgs& args)
{
    ProfileZone zone;
    BeginActionZone(zone, action);
    // An empty reference, which is what an action without a case returns and what the log writes
    // as "null".
    LuaTable result;
    switch (action)
    {
    case ScriptActionType::GetIds: result = GetIds(args); break;
    case ScriptActionType::GetClosestIds: result = GetClosestIds(args); break;
    case ScriptActionType::GetInProjectilesBlast: result = GetInProjectilesBlast(args); break;
    case ScriptActionType::GetIntersectingIds: result = GetIntersectingIds(args); break;
    case ScriptActionType::GetIdsWithSubGroups: result = GetIdsWithSubGroups(args); break;
    case ScriptActionType::GetGroupWithSubGroups: result = GetGroupWithSubGroups(args); break;
    case ScriptActionType::GetAttachedIds: result = GetAttachedIds(args); break;
    case ScriptActionType::GetIdsByType: result = GetIdsByType(args); break;
    case ScriptActionType::GetInactiveIds: result = GetInactiveIds(args); break;
    case ScriptActionType::GetInactiveIdsByType: result = GetInactiveIdsByType(args); break;
    case ScriptActionType::GetMapThings: result = GetMapThings(args); break;
    case ScriptActionType::GetMapThingsByType: result = GetMapThingsByType(args); break;
    // The IdTable kind promises a Lua table and not a list of ids: this action,
    // GetAmbientLightColor and GetLocation share it with the id lists.
    case ScriptActionType::GetCursorWorldLocation: result = GetCursorWorldLocation(args); break;
    case ScriptActionType::GetAmbientLightColor: result = GetAmbientLightColor(args); break;
    case ScriptActionType::GetLocation: result = GetLocation(args); break;
    default: break;
    }
    // The table's text walks it: only worth building for the log.
    if (ConfigOptions::VerboseScriptLogging)
        LogCall(action, args, result.IsValid() ? result.ToString() : std::string("null"), 0);
    // Outside the logging test, as the arguments have to be given up on every call.
    args.mTable.Release();
    return result;
}

// All numbers leave as 32-bit floats, counts and ids included. Whole numbers stay exact up to
// 16,777,216; 16,777,217 would come back as 16,777,216.
float ScriptAction::RunNumber(ScriptActionType action, ScriptActionArgs& args)
{
    ProfileZone zone;
    BeginActionZone(zone, action);
    // 0 is returned for an action without a case, the same value that PlaySpeech gives without
    // names.
    float result = 0.0f;
    switch (action)
    {
    // PlaySpeech may name several cues, so it goes through the loop above; PlaySpeechNow has a
    // body that takes the arguments as they are.
    case ScriptActionType::PlaySpeech: result = PlaySpeechCues(args); break;
    case ScriptActionType::GetTime: result = GetSecondsSinceStart(); break;
    case ScriptActionType::GetNumConnectedControllers:
        result = static_cast<float>(InputHandler::GetNumConnectedControllers());
        break;
    case ScriptActionType::GetAvgFps: result = PerfDash::GetAverageFrameTime() * kMillisecondsPerSecond; break;
    // Each body picks its own return type, integer or float, and the cast brings it to the common
    // result type.
    case ScriptActionType::PlaySound: result = static_cast<float>(PlaySound(args)); break;
    case ScriptActionType::PlaySpeechNow: result = static_cast<float>(PlaySpeechNow(args)); break;
    case ScriptActionType::CreateAnimation: result = static_cast<float>(CreateAnimation(args)); break;
    // One of the three actions whose number is also passed to the log as a thing id;
    // GetLoggedThingId picks them out.
    case ScriptActionType::CreateProjectileFromUnit: result = static_cast<float>(CreateProjectileFromUnit(args)); break;
    case ScriptActionType::GetEffectTimeRemaining: result = static_cast<float>(GetEffectTimeRemaining(args)); break;
    case ScriptActionType::GetWeaponEffectiveRange: result = static_cast<float>(GetWeaponEffectiveRange(args)); break;
    case ScriptActionType::GetCharmDuration: result = static_cast<float>(GetCharmDuration(args)); break;
    case ScriptActionType::NumAlive: result = static_cast<float>(NumAlive(args)); break;
    case ScriptActionType::GetClosest: result = static_cast<float>(GetClosest(args)); break;
    case ScriptActionType::GetFarthest: result = static_cast<float>(GetFarthest(args)); break;
    case ScriptActionType::GetClosestInactiveId: result = static_cast<float>(GetClosestInactiveId(args)); break;
    case ScriptActionType::GetUseTargetId: result = static_cast<float>(GetUseTargetId(args)); break;
    case ScriptActionType::GetDistance: result = static_cast<float>(GetDistance(args)); break;
    case ScriptActionType::GetScrollOffsetFraction: result = static_cast<float>(GetScrollOffsetFraction(args)); break;
    case ScriptActionType::GetClosestUnitOfType: result = static_cast<float>(GetClosestUnitOfType(args)); break;
    case ScriptActionType::GetActiveUnitId: result = static_cast<float>(GetActiveUnitId(args)); break;
    case ScriptActionType::GetAttachedToId: result = static_cast<float>(GetAttachedToId(args)); break;
    case ScriptActionType::GetSpawnedById: result = static_cast<float>(GetSpawnedById(args)); break;
    case ScriptActionType::GetCurrentTargetId: result = static_cast<float>(GetCurrentTargetId(args)); break;
    case ScriptActionType::GetAutoLockId: result = static_cast<float>(GetAutoLockId(args)); break;
    case ScriptActionType::GetCameraZoom: result = static_cast<float>(GetCameraZoom(args)); break;
    case ScriptActionType::GetZLocation: result = static_cast<float>(GetZLocation(args)); break;
    case ScriptActionType::GetVelocity: result = static_cast<float>(GetVelocity(args)); break;
    case ScriptActionType::GetAngle: result = static_cast<float>(GetAngle(args)); break;
    case ScriptActionType::GetAngleBetween: result = static_cast<float>(GetAngleBetween(args)); break;
    // SpawnUnit and SpawnObstacle count as creating a thing for the log, InitUnit and InitObstacle
    // do not.
    case ScriptActionType::SpawnUnit: result = static_cast<float>(SpawnUnit(args)); break;
    case ScriptActionType::InitUnit: result = static_cast<float>(InitUnit(args)); break;
    case ScriptActionType::SpawnObstacle: result = static_cast<float>(SpawnObstacle(args)); break;
    case ScriptActionType::InitObstacle: result = static_cast<float>(InitObstacle(args)); break;
    case ScriptActionType::GetMixingId: result = static_cast<float>(GetMixingId(args)); break;
    case ScriptActionType::GetSoundCueValue: result = static_cast<float>(GetSoundCueValue(args)); break;
    case ScriptActionType::GetWeaponChargeFraction: result = static_cast<float>(GetWeaponChargeFraction(args)); break;
    default: break;
    }
    // Both the text and the thing id serve the log alone, so neither is worked out while it is
    // off.
    if (ConfigOptions::VerboseScriptLogging)
        LogCall(action, args, FormatNumberResult(result), GetLoggedThingId(action, result));
    args.mTable.Release();
    return result;
}

std::string ScriptAction::FormatNumberResult(float value)
{
    // Room enough for the longest case: the largest float has 39 digits before the point, plus a
    // sign. Zeroed, so a failing snprintf would leave an empty text.
    char text[64] = {};
    // Widening is exact, and it matters for the range test: 2147483647 exists as a double but as a
    // float would round up to 2147483648.
    const double number = static_cast<double>(value);
    // NaN differs from itself and takes this branch, printing as a form of "nan". Infinity equals
    // its own trunc, fails the range test and is printed by the last branch, so neither reaches
    // the integer cast, whose result would be undefined.
    if (std::trunc(number) != number)
        std::snprintf(text, sizeof(text), "%f", number);
    else if (number >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
             number <= static_cast<double>(std::numeric_limits<int32_t>::max()))
        std::snprintf(text, sizeof(text), "%d", static_cast<int32_t>(number));
    else
        std::snprintf(text, sizeof(text), "%.0f", number);
    return text;
}

// The thing id to note beside a logged call, or 0 for none. SpawnUnit answering 41 gives 41;
// GetClosest answering 41 gives 0, because it is not one of the three creating actions; SpawnUnit
// answering 0 gives 0.
int32_t ScriptAction::GetLoggedThingId(ScriptActionType action, float result)
{
    const bool spawns = action == ScriptActionType::CreateProjectileFromUnit || action == ScriptActionType::SpawnUnit ||
                        action == ScriptActionType::SpawnObstacle;
    // As a double, so that the upper limit is compared exactly; 2147483648 is refused and cannot
    // overflow the cast below.
    const double number = static_cast<double>(result);
    // The range stands inside a negation so that NaN, failing both comparisons, also gives 0. Zero
    // and negative numbers are not taken for ids.
    if (!spawns || !(number >= 1.0 && number <= static_cast<double>(std::numeric_limits<int32_t>::max())))
        return 0;
    return static_cast<int32_t>(number);
}

// Gives back the storage of the two containers. Both stay usable as empty objects, so a later call
// can fill them again and calling this twice does no harm.
void ScriptAction::Shutdown()
{
    // clear() would empty the map and could keep its buckets; after the swap the old contents die
    // with the temporary. The type has to be repeated exactly, since swap takes only the same kind
    // of map.
    std::unordered_map<int32_t, std::string>().swap(sSpawnCallSites);
    std::string().swap(sCallLogLine);
}

}  // namespace vel
