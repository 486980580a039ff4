// Stand-ins of the action bodies whose families are not built yet: each answers its kind's default
// (nothing, false, "", a name id or text of none, a text Value without text, an empty table
// reference, 0) and reports through ScriptAction::sCallRecorder as its action's name, followed by
// the values a dispatcher passes in where it passes more than the arguments.
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"

#include <string>
#include <vector>

namespace vel
{

LeastFormCallRecorder ScriptAction::sCallRecorder;

namespace
{

constexpr const char* kScriptActionBodiesOwner = "The script action bodies";

void ReportBody(const std::string& call)
{
    ReportLeastFormCall(ScriptAction::sCallRecorder, kScriptActionBodiesOwner, call);
}

std::string JoinBodyNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

}  // namespace

void ScriptAction::Activate(ScriptActionArgs&)
{
    ReportBody("Activate");
}

void ScriptAction::SwapWeapon(ScriptActionArgs&)
{
    ReportBody("SwapWeapon");
}

void ScriptAction::ResetWeapon(ScriptActionArgs&)
{
    ReportBody("ResetWeapon");
}

void ScriptAction::EquipWeapon(ScriptActionArgs&)
{
    ReportBody("EquipWeapon");
}

void ScriptAction::UnequipWeapon(ScriptActionArgs&)
{
    ReportBody("UnequipWeapon");
}

void ScriptAction::AddWeaponControl(ScriptActionArgs&)
{
    ReportBody("AddWeaponControl");
}

void ScriptAction::PauseGame(ScriptActionArgs&)
{
    ReportBody("PauseGame");
}

void ScriptAction::ResumeGame(ScriptActionArgs&)
{
    ReportBody("ResumeGame");
}

void ScriptAction::StopSound(ScriptActionArgs&)
{
    ReportBody("StopSound");
}

void ScriptAction::SetVolume(ScriptActionArgs&)
{
    ReportBody("SetVolume");
}

void ScriptAction::SetPitch(ScriptActionArgs&)
{
    ReportBody("SetPitch");
}

void ScriptAction::SetSoundPosition(ScriptActionArgs&)
{
    ReportBody("SetSoundPosition");
}

void ScriptAction::SetSoundSource(ScriptActionArgs&)
{
    ReportBody("SetSoundSource");
}

void ScriptAction::PauseSpeech(ScriptActionArgs&)
{
    ReportBody("PauseSpeech");
}

void ScriptAction::ResumeSpeech(ScriptActionArgs&)
{
    ReportBody("ResumeSpeech");
}

void ScriptAction::StopSpeech(ScriptActionArgs&)
{
    ReportBody("StopSpeech");
}

void ScriptAction::SetAudioListener(ScriptActionArgs&)
{
    ReportBody("SetAudioListener");
}

void ScriptAction::ClearAudioListener(ScriptActionArgs&)
{
    ReportBody("ClearAudioListener");
}

void ScriptAction::StopAmbientSound(ScriptActionArgs&)
{
    ReportBody("StopAmbientSound");
}

void ScriptAction::PlayAmbientSound(ScriptActionArgs&)
{
    ReportBody("PlayAmbientSound");
}

void ScriptAction::FadeOut(ScriptActionArgs&)
{
    ReportBody("FadeOut");
}

void ScriptAction::SetSoundCueValue(ScriptActionArgs&)
{
    ReportBody("SetSoundCueValue");
}

void ScriptAction::PauseSound(ScriptActionArgs&)
{
    ReportBody("PauseSound");
}

void ScriptAction::ResumeSound(ScriptActionArgs&)
{
    ReportBody("ResumeSound");
}

void ScriptAction::KeyOffSoundCue(ScriptActionArgs&)
{
    ReportBody("KeyOffSoundCue");
}

void ScriptAction::SwapSound(ScriptActionArgs&)
{
    ReportBody("SwapSound");
}

void ScriptAction::SwapAnimation(ScriptActionArgs&)
{
    ReportBody("SwapAnimation");
}

void ScriptAction::AdjustFullscreenBloom(ScriptActionArgs&)
{
    ReportBody("AdjustFullscreenBloom");
}

void ScriptAction::AdjustColorGrading(ScriptActionArgs&)
{
    ReportBody("AdjustColorGrading");
}

void ScriptAction::PanCamera(ScriptActionArgs&)
{
    ReportBody("PanCamera");
}

void ScriptAction::FocusCamera(ScriptActionArgs&)
{
    ReportBody("FocusCamera");
}

void ScriptAction::AdjustZoom(ScriptActionArgs&)
{
    ReportBody("AdjustZoom");
}

void ScriptAction::LockCamera(ScriptActionArgs&)
{
    ReportBody("LockCamera");
}

void ScriptAction::UnlockCamera(ScriptActionArgs&)
{
    ReportBody("UnlockCamera");
}

void ScriptAction::SetCameraZoomWeight(ScriptActionArgs&)
{
    ReportBody("SetCameraZoomWeight");
}

void ScriptAction::SetCameraClamp(ScriptActionArgs&)
{
    ReportBody("SetCameraClamp");
}

void ScriptAction::ClearCameraClamp(ScriptActionArgs&)
{
    ReportBody("ClearCameraClamp");
}

void ScriptAction::ShakeScreen(ScriptActionArgs&)
{
    ReportBody("ShakeScreen");
}

void ScriptAction::ClearUseTarget(ScriptActionArgs&)
{
    ReportBody("ClearUseTarget");
}

void ScriptAction::AddInputBlock(ScriptActionArgs&)
{
    ReportBody("AddInputBlock");
}

void ScriptAction::RemoveInputBlock(ScriptActionArgs&)
{
    ReportBody("RemoveInputBlock");
}

void ScriptAction::TeleportCursor(ScriptActionArgs&)
{
    ReportBody("TeleportCursor");
}

void ScriptAction::CursorSelectInDirection(ScriptActionArgs&)
{
    ReportBody("CursorSelectInDirection");
}

void ScriptAction::ToggleMove(ScriptActionArgs&)
{
    ReportBody("ToggleMove");
}

void ScriptAction::Rumble(ScriptActionArgs&)
{
    ReportBody("Rumble");
}

void ScriptAction::SetLightBarColor(ScriptActionArgs&)
{
    ReportBody("SetLightBarColor");
}

void ScriptAction::SetAnimation(ScriptActionArgs&)
{
    ReportBody("SetAnimation");
}

void ScriptAction::SetAnimationSpeedMultiplier(ScriptActionArgs&)
{
    ReportBody("SetAnimationSpeedMultiplier");
}

void ScriptAction::CreateAnimations(ScriptActionArgs&)
{
    ReportBody("CreateAnimations");
}

void ScriptAction::PlayPropertyAnimation(ScriptActionArgs&)
{
    ReportBody("PlayPropertyAnimation");
}

void ScriptAction::StopAnimation(ScriptActionArgs&)
{
    ReportBody("StopAnimation");
}

void ScriptAction::SetAnimationFrameTarget(ScriptActionArgs&)
{
    ReportBody("SetAnimationFrameTarget");
}

void ScriptAction::BlockVfx(ScriptActionArgs&)
{
    ReportBody("BlockVfx");
}

void ScriptAction::UnblockVfx(ScriptActionArgs&)
{
    ReportBody("UnblockVfx");
}

void ScriptAction::StopLoopingAnimation(ScriptActionArgs&)
{
    ReportBody("StopLoopingAnimation");
}

void ScriptAction::ColorAnimation(ScriptActionArgs&)
{
    ReportBody("ColorAnimation");
}

void ScriptAction::StopUnattachedAnimations(ScriptActionArgs&)
{
    ReportBody("StopUnattachedAnimations");
}

void ScriptAction::CreateAnimationsBetween(ScriptActionArgs&)
{
    ReportBody("CreateAnimationsBetween");
}

void ScriptAction::InsertGroupBehind(ScriptActionArgs&)
{
    ReportBody("InsertGroupBehind");
}

void ScriptAction::InsertGroupInFront(ScriptActionArgs&)
{
    ReportBody("InsertGroupInFront");
}

void ScriptAction::CreateGroup(ScriptActionArgs&)
{
    ReportBody("CreateGroup");
}

void ScriptAction::Teleport(ScriptActionArgs&)
{
    ReportBody("Teleport");
}

void ScriptAction::IgnoreGravity(ScriptActionArgs&)
{
    ReportBody("IgnoreGravity");
}

void ScriptAction::ObeyGravity(ScriptActionArgs&)
{
    ReportBody("ObeyGravity");
}

void ScriptAction::Move(ScriptActionArgs&)
{
    ReportBody("Move");
}

void ScriptAction::Shift(ScriptActionArgs&)
{
    ReportBody("Shift");
}

void ScriptAction::Track(ScriptActionArgs&)
{
    ReportBody("Track");
}

void ScriptAction::Attach(ScriptActionArgs&)
{
    ReportBody("Attach");
}

void ScriptAction::AddChild(ScriptActionArgs&)
{
    ReportBody("AddChild");
}

void ScriptAction::AdjustZLocation(ScriptActionArgs&)
{
    ReportBody("AdjustZLocation");
}

void ScriptAction::SetParallax(ScriptActionArgs&)
{
    ReportBody("SetParallax");
}

void ScriptAction::SetAngle(ScriptActionArgs&)
{
    ReportBody("SetAngle");
}

void ScriptAction::SetGoalAngle(ScriptActionArgs&)
{
    ReportBody("SetGoalAngle");
}

void ScriptAction::FlipHorizontal(ScriptActionArgs&)
{
    ReportBody("FlipHorizontal");
}

void ScriptAction::FlipVertical(ScriptActionArgs&)
{
    ReportBody("FlipVertical");
}

void ScriptAction::Flash(ScriptActionArgs&)
{
    ReportBody("Flash");
}

void ScriptAction::Shake(ScriptActionArgs&)
{
    ReportBody("Shake");
}

void ScriptAction::AddOutline(ScriptActionArgs&)
{
    ReportBody("AddOutline");
}

void ScriptAction::RemoveOutline(ScriptActionArgs&)
{
    ReportBody("RemoveOutline");
}

void ScriptAction::CreateTextBox(ScriptActionArgs&)
{
    ReportBody("CreateTextBox");
}

void ScriptAction::ModifyTextBox(ScriptActionArgs&)
{
    ReportBody("ModifyTextBox");
}

void ScriptAction::CreateFormatContainer(ScriptActionArgs&)
{
    ReportBody("CreateFormatContainer");
}

void ScriptAction::ModifyFormatContainer(ScriptActionArgs&)
{
    ReportBody("ModifyFormatContainer");
}

void ScriptAction::ModifySubtitles(ScriptActionArgs&)
{
    ReportBody("ModifySubtitles");
}

void ScriptAction::DestroyTextBox(ScriptActionArgs&)
{
    ReportBody("DestroyTextBox");
}

void ScriptAction::HideTopMenuScreenTooltips(ScriptActionArgs&)
{
    ReportBody("HideTopMenuScreenTooltips");
}

void ScriptAction::FadeObstacleIn(ScriptActionArgs&)
{
    ReportBody("FadeObstacleIn");
}

void ScriptAction::HideObstacle(ScriptActionArgs&)
{
    ReportBody("HideObstacle");
}

void ScriptAction::FireWeaponFromUnit(ScriptActionArgs&)
{
    ReportBody("FireWeaponFromUnit");
}

void ScriptAction::BlockProjectileSpawns(ScriptActionArgs&)
{
    ReportBody("BlockProjectileSpawns");
}

void ScriptAction::ExpireProjectiles(ScriptActionArgs&)
{
    ReportBody("ExpireProjectiles");
}

void ScriptAction::DetachProjectiles(ScriptActionArgs&)
{
    ReportBody("DetachProjectiles");
}

void ScriptAction::ArmAndDetonateProjectiles(ScriptActionArgs&)
{
    ReportBody("ArmAndDetonateProjectiles");
}

void ScriptAction::AttachProjectiles(ScriptActionArgs&)
{
    ReportBody("AttachProjectiles");
}

void ScriptAction::SetDamageRadiusMultiplier(ScriptActionArgs&)
{
    ReportBody("SetDamageRadiusMultiplier");
}

void ScriptAction::SetDamageMultiplier(ScriptActionArgs&)
{
    ReportBody("SetDamageMultiplier");
}

void ScriptAction::RefreshProjectile(ScriptActionArgs&)
{
    ReportBody("RefreshProjectile");
}

void ScriptAction::SetProjectileScale(ScriptActionArgs&)
{
    ReportBody("SetProjectileScale");
}

void ScriptAction::UpdateAttackTarget(ScriptActionArgs&)
{
    ReportBody("UpdateAttackTarget");
}

void ScriptAction::CancelWeaponFireRequests(ScriptActionArgs&)
{
    ReportBody("CancelWeaponFireRequests");
}

void ScriptAction::EndRamWeapons(ScriptActionArgs&)
{
    ReportBody("EndRamWeapons");
}

void ScriptAction::EndBlinkWeapons(ScriptActionArgs&)
{
    ReportBody("EndBlinkWeapons");
}

void ScriptAction::LoadMap(ScriptActionArgs&)
{
    ReportBody("LoadMap");
}

void ScriptAction::ApplyForce(ScriptActionArgs&)
{
    ReportBody("ApplyForce");
}

void ScriptAction::ApplyUpwardForce(ScriptActionArgs&)
{
    ReportBody("ApplyUpwardForce");
}

void ScriptAction::ApplyEffectFromWeapon(ScriptActionArgs&)
{
    ReportBody("ApplyEffectFromWeapon");
}

void ScriptAction::ApplyEffect(ScriptActionArgs&)
{
    ReportBody("ApplyEffect");
}

void ScriptAction::AddToGroup(ScriptActionArgs&)
{
    ReportBody("AddToGroup");
}

void ScriptAction::RemoveFromGroup(ScriptActionArgs&)
{
    ReportBody("RemoveFromGroup");
}

void ScriptAction::SwitchActiveUnit(ScriptActionArgs&)
{
    ReportBody("SwitchActiveUnit");
}

void ScriptAction::SetThingProperty(ScriptActionArgs&)
{
    ReportBody("SetThingProperty");
}

void ScriptAction::SetLifeProperty(ScriptActionArgs&)
{
    ReportBody("SetLifeProperty");
}

void ScriptAction::SetObstacleProperty(ScriptActionArgs&)
{
    ReportBody("SetObstacleProperty");
}

void ScriptAction::SetInteractProperty(ScriptActionArgs&)
{
    ReportBody("SetInteractProperty");
}

void ScriptAction::SetUnitProperty(ScriptActionArgs&)
{
    ReportBody("SetUnitProperty");
}

void ScriptAction::SetWeaponProperty(ScriptActionArgs&)
{
    ReportBody("SetWeaponProperty");
}

void ScriptAction::SetProjectileProperty(ScriptActionArgs&)
{
    ReportBody("SetProjectileProperty");
}

void ScriptAction::SetEffectProperty(ScriptActionArgs&)
{
    ReportBody("SetEffectProperty");
}

void ScriptAction::RunDebugFunction(ScriptActionArgs&)
{
    ReportBody("RunDebugFunction");
}

void ScriptAction::DisableComponent(ScriptActionArgs&)
{
    ReportBody("DisableComponent");
}

void ScriptAction::EnableComponent(ScriptActionArgs&)
{
    ReportBody("EnableComponent");
}

void ScriptAction::UnlockAchievement(ScriptActionArgs&)
{
    ReportBody("UnlockAchievement");
}

void ScriptAction::SetRichPresence(ScriptActionArgs&)
{
    ReportBody("SetRichPresence");
}

void ScriptAction::OpenMenu(ScriptActionArgs&)
{
    ReportBody("OpenMenu");
}

void ScriptAction::ExitMenu(ScriptActionArgs&)
{
    ReportBody("ExitMenu");
}

void ScriptAction::SetMenuOptions(ScriptActionArgs&)
{
    ReportBody("SetMenuOptions");
}

void ScriptAction::ClearAutoLock(ScriptActionArgs&)
{
    ReportBody("ClearAutoLock");
}

void ScriptAction::ToggleControl(ScriptActionArgs&)
{
    ReportBody("ToggleControl");
}

void ScriptAction::CreateCameraWalls(ScriptActionArgs&)
{
    ReportBody("CreateCameraWalls");
}

void ScriptAction::SaveCheckpoint(ScriptActionArgs&)
{
    ReportBody("SaveCheckpoint");
}

void ScriptAction::LoadCheckpoint(ScriptActionArgs&)
{
    ReportBody("LoadCheckpoint");
}

void ScriptAction::SaveProfile(ScriptActionArgs&)
{
    ReportBody("SaveProfile");
}

void ScriptAction::ValidateCheckpoint(ScriptActionArgs&)
{
    ReportBody("ValidateCheckpoint");
}

void ScriptAction::SetConfigOption(ScriptActionArgs&)
{
    ReportBody("SetConfigOption");
}

void ScriptAction::PreLoadBinks(ScriptActionArgs&)
{
    ReportBody("PreLoadBinks");
}

void ScriptAction::DebugMessage(ScriptActionArgs&)
{
    ReportBody("DebugMessage");
}

void ScriptAction::DebugPrint(ScriptActionArgs&)
{
    ReportBody("DebugPrint");
}

void ScriptAction::DebugAssert(ScriptActionArgs&)
{
    ReportBody("DebugAssert");
}

void ScriptAction::DebugException(ScriptActionArgs&)
{
    ReportBody("DebugException");
}

void ScriptAction::NotifyOnStopped(ScriptActionArgs&)
{
    ReportBody("NotifyOnStopped");
}

void ScriptAction::NotifyOnRotationComplete(ScriptActionArgs&)
{
    ReportBody("NotifyOnRotationComplete");
}

void ScriptAction::NotifyWithinDistance(ScriptActionArgs&)
{
    ReportBody("NotifyWithinDistance");
}

void ScriptAction::NotifyWithinDistanceAny(ScriptActionArgs&)
{
    ReportBody("NotifyWithinDistanceAny");
}

void ScriptAction::NotifyOutsideDistance(ScriptActionArgs&)
{
    ReportBody("NotifyOutsideDistance");
}

void ScriptAction::NotifyOutsideDistanceAll(ScriptActionArgs&)
{
    ReportBody("NotifyOutsideDistanceAll");
}

void ScriptAction::NotifyOnCollide(ScriptActionArgs&)
{
    ReportBody("NotifyOnCollide");
}

void ScriptAction::NotifyNotColliding(ScriptActionArgs&)
{
    ReportBody("NotifyNotColliding");
}

void ScriptAction::NotifyOnAllDead(ScriptActionArgs&)
{
    ReportBody("NotifyOnAllDead");
}

void ScriptAction::NotifyOnProjectilesDead(ScriptActionArgs&)
{
    ReportBody("NotifyOnProjectilesDead");
}

void ScriptAction::NotifyOnPlayerInput(ScriptActionArgs&)
{
    ReportBody("NotifyOnPlayerInput");
}

void ScriptAction::NotifyOnInputAllowed(ScriptActionArgs&)
{
    ReportBody("NotifyOnInputAllowed");
}

void ScriptAction::NotifyOnControlPressed(ScriptActionArgs&)
{
    ReportBody("NotifyOnControlPressed");
}

void ScriptAction::NotifyOnControlReleased(ScriptActionArgs&)
{
    ReportBody("NotifyOnControlReleased");
}

void ScriptAction::NotifyOnInteract(ScriptActionArgs&)
{
    ReportBody("NotifyOnInteract");
}

void ScriptAction::NotifyOnAnimationTimeRemaining(ScriptActionArgs&)
{
    ReportBody("NotifyOnAnimationTimeRemaining");
}

void ScriptAction::NotifyOnFramePassed(ScriptActionArgs&)
{
    ReportBody("NotifyOnFramePassed");
}

void ScriptAction::NotifyOnEffectExpired(ScriptActionArgs&)
{
    ReportBody("NotifyOnEffectExpired");
}

void ScriptAction::NotifyOnCanAttack(ScriptActionArgs&)
{
    ReportBody("NotifyOnCanAttack");
}

void ScriptAction::NotifyOnWeaponCharge(ScriptActionArgs&)
{
    ReportBody("NotifyOnWeaponCharge");
}

void ScriptAction::ProfileZoneStart(ScriptActionArgs&)
{
    ReportBody("ProfileZoneStart");
}

void ScriptAction::ProfileZoneEnd(ScriptActionArgs&)
{
    ReportBody("ProfileZoneEnd");
}

void ScriptAction::SendSaveFileEmail(ScriptActionArgs&)
{
    ReportBody("SendSaveFileEmail");
}

bool ScriptAction::SetGroupVisibility(ScriptActionArgs&)
{
    ReportBody("SetGroupVisibility");
    return false;
}

bool ScriptAction::HasGroup(ScriptActionArgs&)
{
    ReportBody("HasGroup");
    return false;
}

bool ScriptAction::ProjectileExists(ScriptActionArgs&)
{
    ReportBody("ProjectileExists");
    return false;
}

bool ScriptAction::HasEffect(ScriptActionArgs&)
{
    ReportBody("HasEffect");
    return false;
}

bool ScriptAction::HasSaveFile(ScriptActionArgs&)
{
    ReportBody("HasSaveFile");
    return false;
}

bool ScriptAction::IsAlive(ScriptActionArgs&)
{
    ReportBody("IsAlive");
    return false;
}

bool ScriptAction::IsInvulnerable(ScriptActionArgs&)
{
    ReportBody("IsInvulnerable");
    return false;
}

bool ScriptAction::IsUntargetable(ScriptActionArgs&)
{
    ReportBody("IsUntargetable");
    return false;
}

bool ScriptAction::IsMoving(ScriptActionArgs&)
{
    ReportBody("IsMoving");
    return false;
}

bool ScriptAction::IsImpulsing(ScriptActionArgs&)
{
    ReportBody("IsImpulsing");
    return false;
}

bool ScriptAction::IsLocationBlocked(ScriptActionArgs&)
{
    ReportBody("IsLocationBlocked");
    return false;
}

bool ScriptAction::IsLocationValid(ScriptActionArgs&)
{
    ReportBody("IsLocationValid");
    return false;
}

bool ScriptAction::IsHorizontallyFlipped(ScriptActionArgs&)
{
    ReportBody("IsHorizontallyFlipped");
    return false;
}

bool ScriptAction::IsIdle(ScriptActionArgs&)
{
    ReportBody("IsIdle");
    return false;
}

bool ScriptAction::IsUseable(ScriptActionArgs&)
{
    ReportBody("IsUseable");
    return false;
}

bool ScriptAction::IsInputAllowed(ScriptActionArgs&)
{
    ReportBody("IsInputAllowed");
    return false;
}

bool ScriptAction::IsControlDown(ScriptActionArgs&)
{
    ReportBody("IsControlDown");
    return false;
}

bool ScriptAction::CanAttack(ScriptActionArgs&)
{
    ReportBody("CanAttack");
    return false;
}

bool ScriptAction::CanMove(ScriptActionArgs&)
{
    ReportBody("CanMove");
    return false;
}

bool ScriptAction::IsCharmed(ScriptActionArgs&)
{
    ReportBody("IsCharmed");
    return false;
}

bool ScriptAction::IsWithinDistance(ScriptActionArgs&)
{
    ReportBody("IsWithinDistance");
    return false;
}

bool ScriptAction::IsHeadedToward(ScriptActionArgs&)
{
    ReportBody("IsHeadedToward");
    return false;
}

bool ScriptAction::HasLineOfSight(ScriptActionArgs&)
{
    ReportBody("HasLineOfSight");
    return false;
}

bool ScriptAction::HasDisplayName(ScriptActionArgs&)
{
    ReportBody("HasDisplayName");
    return false;
}

std::string ScriptAction::GetLanguage(ScriptActionArgs&)
{
    ReportBody("GetLanguage");
    return std::string();
}

std::string ScriptAction::GetUsername(ScriptActionArgs&)
{
    ReportBody("GetUsername");
    return std::string();
}

HashGuid ScriptAction::GetName(ScriptActionArgs&)
{
    ReportBody("GetName");
    return HashGuid();
}

const char* ScriptAction::GetGroupName(ScriptActionArgs&)
{
    ReportBody("GetGroupName");
    return nullptr;
}

HashGuid ScriptAction::GetAnimationName(ScriptActionArgs&)
{
    ReportBody("GetAnimationName");
    return HashGuid();
}

std::string ScriptAction::GetBloomSettingName(ScriptActionArgs&)
{
    ReportBody("GetBloomSettingName");
    return std::string();
}

std::string ScriptAction::GetDisplayName(ScriptActionArgs&)
{
    ReportBody("GetDisplayName");
    return std::string();
}

Value ScriptAction::GetUnitDataValue(ScriptActionArgs&)
{
    ReportBody("GetUnitDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetThingDataValue(ScriptActionArgs&)
{
    ReportBody("GetThingDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetInteractDataValue(ScriptActionArgs&)
{
    ReportBody("GetInteractDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetLifeDataValue(ScriptActionArgs&)
{
    ReportBody("GetLifeDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetWeaponDataValue(ScriptActionArgs&)
{
    ReportBody("GetWeaponDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetProjectileDataValue(ScriptActionArgs&)
{
    ReportBody("GetProjectileDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetEffectDataValue(ScriptActionArgs&)
{
    ReportBody("GetEffectDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetBaseDataValue(ScriptActionArgs&)
{
    ReportBody("GetBaseDataValue");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetUnitProperty(ScriptActionArgs&)
{
    ReportBody("GetUnitProperty");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetWeaponProperty(ScriptActionArgs&)
{
    ReportBody("GetWeaponProperty");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetProjectileProperty(ScriptActionArgs&)
{
    ReportBody("GetProjectileProperty");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::RunThingMethod(ScriptActionArgs&)
{
    ReportBody("RunThingMethod");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::RunPhysicsMethod(ScriptActionArgs&)
{
    ReportBody("RunPhysicsMethod");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::RunInteractMethod(ScriptActionArgs&)
{
    ReportBody("RunInteractMethod");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::RunWeaponMethod(ScriptActionArgs&)
{
    ReportBody("RunWeaponMethod");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::GetConfigOptionValue(ScriptActionArgs&)
{
    ReportBody("GetConfigOptionValue");
    return Value(static_cast<const char*>(nullptr));
}

LuaTable ScriptAction::GetIds(ScriptActionArgs&)
{
    ReportBody("GetIds");
    return LuaTable();
}

LuaTable ScriptAction::GetClosestIds(ScriptActionArgs&)
{
    ReportBody("GetClosestIds");
    return LuaTable();
}

LuaTable ScriptAction::GetInProjectilesBlast(ScriptActionArgs&)
{
    ReportBody("GetInProjectilesBlast");
    return LuaTable();
}

LuaTable ScriptAction::GetIntersectingIds(ScriptActionArgs&)
{
    ReportBody("GetIntersectingIds");
    return LuaTable();
}

LuaTable ScriptAction::GetIdsWithSubGroups(ScriptActionArgs&)
{
    ReportBody("GetIdsWithSubGroups");
    return LuaTable();
}

LuaTable ScriptAction::GetGroupWithSubGroups(ScriptActionArgs&)
{
    ReportBody("GetGroupWithSubGroups");
    return LuaTable();
}

LuaTable ScriptAction::GetAttachedIds(ScriptActionArgs&)
{
    ReportBody("GetAttachedIds");
    return LuaTable();
}

LuaTable ScriptAction::GetIdsByType(ScriptActionArgs&)
{
    ReportBody("GetIdsByType");
    return LuaTable();
}

LuaTable ScriptAction::GetInactiveIds(ScriptActionArgs&)
{
    ReportBody("GetInactiveIds");
    return LuaTable();
}

LuaTable ScriptAction::GetInactiveIdsByType(ScriptActionArgs&)
{
    ReportBody("GetInactiveIdsByType");
    return LuaTable();
}

LuaTable ScriptAction::GetMapThings(ScriptActionArgs&)
{
    ReportBody("GetMapThings");
    return LuaTable();
}

LuaTable ScriptAction::GetMapThingsByType(ScriptActionArgs&)
{
    ReportBody("GetMapThingsByType");
    return LuaTable();
}

LuaTable ScriptAction::GetCursorWorldLocation(ScriptActionArgs&)
{
    ReportBody("GetCursorWorldLocation");
    return LuaTable();
}

LuaTable ScriptAction::GetAmbientLightColor(ScriptActionArgs&)
{
    ReportBody("GetAmbientLightColor");
    return LuaTable();
}

LuaTable ScriptAction::GetLocation(ScriptActionArgs&)
{
    ReportBody("GetLocation");
    return LuaTable();
}

int32_t ScriptAction::PlaySound(ScriptActionArgs&)
{
    ReportBody("PlaySound");
    return 0;
}

int32_t ScriptAction::PlaySpeechNow(ScriptActionArgs&)
{
    ReportBody("PlaySpeechNow");
    return 0;
}

int32_t ScriptAction::CreateAnimation(ScriptActionArgs&)
{
    ReportBody("CreateAnimation");
    return 0;
}

int32_t ScriptAction::CreateProjectileFromUnit(ScriptActionArgs&)
{
    ReportBody("CreateProjectileFromUnit");
    return 0;
}

float ScriptAction::GetEffectTimeRemaining(ScriptActionArgs&)
{
    ReportBody("GetEffectTimeRemaining");
    return 0.0f;
}

float ScriptAction::GetWeaponEffectiveRange(ScriptActionArgs&)
{
    ReportBody("GetWeaponEffectiveRange");
    return 0.0f;
}

float ScriptAction::GetCharmDuration(ScriptActionArgs&)
{
    ReportBody("GetCharmDuration");
    return 0.0f;
}

int32_t ScriptAction::NumAlive(ScriptActionArgs&)
{
    ReportBody("NumAlive");
    return 0;
}

int32_t ScriptAction::GetClosest(ScriptActionArgs&)
{
    ReportBody("GetClosest");
    return 0;
}

int32_t ScriptAction::GetFarthest(ScriptActionArgs&)
{
    ReportBody("GetFarthest");
    return 0;
}

int32_t ScriptAction::GetClosestInactiveId(ScriptActionArgs&)
{
    ReportBody("GetClosestInactiveId");
    return 0;
}

int32_t ScriptAction::GetUseTargetId(ScriptActionArgs&)
{
    ReportBody("GetUseTargetId");
    return 0;
}

float ScriptAction::GetDistance(ScriptActionArgs&)
{
    ReportBody("GetDistance");
    return 0.0f;
}

float ScriptAction::GetScrollOffsetFraction(ScriptActionArgs&)
{
    ReportBody("GetScrollOffsetFraction");
    return 0.0f;
}

int32_t ScriptAction::GetClosestUnitOfType(ScriptActionArgs&)
{
    ReportBody("GetClosestUnitOfType");
    return 0;
}

int32_t ScriptAction::GetActiveUnitId(ScriptActionArgs&)
{
    ReportBody("GetActiveUnitId");
    return 0;
}

int32_t ScriptAction::GetAttachedToId(ScriptActionArgs&)
{
    ReportBody("GetAttachedToId");
    return 0;
}

int32_t ScriptAction::GetSpawnedById(ScriptActionArgs&)
{
    ReportBody("GetSpawnedById");
    return 0;
}

int32_t ScriptAction::GetCurrentTargetId(ScriptActionArgs&)
{
    ReportBody("GetCurrentTargetId");
    return 0;
}

int32_t ScriptAction::GetAutoLockId(ScriptActionArgs&)
{
    ReportBody("GetAutoLockId");
    return 0;
}

float ScriptAction::GetCameraZoom(ScriptActionArgs&)
{
    ReportBody("GetCameraZoom");
    return 0.0f;
}

float ScriptAction::GetZLocation(ScriptActionArgs&)
{
    ReportBody("GetZLocation");
    return 0.0f;
}

float ScriptAction::GetVelocity(ScriptActionArgs&)
{
    ReportBody("GetVelocity");
    return 0.0f;
}

float ScriptAction::GetAngle(ScriptActionArgs&)
{
    ReportBody("GetAngle");
    return 0.0f;
}

float ScriptAction::GetAngleBetween(ScriptActionArgs&)
{
    ReportBody("GetAngleBetween");
    return 0.0f;
}

int32_t ScriptAction::SpawnUnit(ScriptActionArgs&)
{
    ReportBody("SpawnUnit");
    return 0;
}

int32_t ScriptAction::InitUnit(ScriptActionArgs&)
{
    ReportBody("InitUnit");
    return 0;
}

int32_t ScriptAction::SpawnObstacle(ScriptActionArgs&)
{
    ReportBody("SpawnObstacle");
    return 0;
}

int32_t ScriptAction::InitObstacle(ScriptActionArgs&)
{
    ReportBody("InitObstacle");
    return 0;
}

int32_t ScriptAction::GetMixingId(ScriptActionArgs&)
{
    ReportBody("GetMixingId");
    return 0;
}

float ScriptAction::GetSoundCueValue(ScriptActionArgs&)
{
    ReportBody("GetSoundCueValue");
    return 0.0f;
}

float ScriptAction::GetWeaponChargeFraction(ScriptActionArgs&)
{
    ReportBody("GetWeaponChargeFraction");
    return 0.0f;
}

void ScriptAction::FadeIn(float duration)
{
    ReportBody("FadeIn " + std::to_string(duration));
}

void ScriptAction::AdjustScreenEffect(ScriptActionType action, float fraction, float duration)
{
    ReportBody(std::string("AdjustScreenEffect ") + GetName(action) + " " + std::to_string(fraction) + " " +
               std::to_string(duration));
}

int32_t ScriptAction::PlaySpeech(const std::string& cueName, ScriptActionArgs&)
{
    ReportBody("PlaySpeech " + cueName);
    return 0;
}

void ScriptAction::LoadPackages(const std::vector<std::string>& names)
{
    ReportBody("LoadPackages" + JoinBodyNames(names));
}

void ScriptAction::UnloadPackages(const std::vector<std::string>& names)
{
    ReportBody("UnloadPackages" + JoinBodyNames(names));
}

void ScriptAction::LoadVoiceBank(const std::string& name)
{
    ReportBody("LoadVoiceBank " + name);
}

void ScriptAction::UnloadVoiceBanks()
{
    ReportBody("UnloadVoiceBanks");
}

}  // namespace vel
