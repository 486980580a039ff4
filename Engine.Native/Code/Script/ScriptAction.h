#pragma once
// The script actions: the engine operations that scripts call as global functions named after them,
// each with a fixed kind of result. The enumerator names are the names scripts see (one action is
// registered under another name, see ScriptManager::Initialize).
//
// Every call goes through the dispatcher of its kind: one profiler zone, one switch on the index to
// the action's body, the verbose call log and the release of the argument table. Main thread only,
// inside script execution.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/ScriptActionArgs.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{

class Animation;
class AnimationManager;
class CachedScriptActionArgs;
class ComponentData;
class EffectData;
class GameScreen;
class GUIComponentTextBox;
class Interact;
class LuaTable;
class Thing;
class Value;
class Weapon;

enum class ScriptActionType : int32_t
{
    Activate = 0,
    Destroy = 1,
    SwapWeapon = 2,
    ResetWeapon = 3,
    EquipWeapon = 4,
    UnequipWeapon = 5,
    AddWeaponControl = 6,
    SwitchAllegiance = 7,
    PauseGame = 8,
    ResumeGame = 9,
    PlaySound = 10,
    StopSound = 11,
    SetVolume = 12,
    SetPitch = 13,
    SetSoundPosition = 14,
    SetSoundSource = 15,
    PlaySpeech = 16,
    PlaySpeechNow = 17,
    PauseSpeech = 18,
    ResumeSpeech = 19,
    StopSpeech = 20,
    SetAudioListener = 21,
    ClearAudioListener = 22,
    SetAudioEffectState = 23,
    StopAmbientSound = 24,
    PlayAmbientSound = 25,
    FadeOut = 26,
    FadeIn = 27,
    SetSoundCueValue = 28,
    PauseSound = 29,
    ResumeSound = 30,
    KeyOffSoundCue = 31,
    SwapSound = 32,
    SwapAnimation = 33,
    SetMetering = 34,
    CreateMeteringEntry = 35,
    DestroyMeteringEntry = 36,
    AdjustBrightness = 37,
    AdjustFullscreenBloom = 38,
    AdjustRadialBlurStrength = 39,
    AdjustRadialBlurDistance = 40,
    AdjustColorGrading = 41,
    PanCamera = 42,
    FocusCamera = 43,
    AdjustZoom = 44,
    LockCamera = 45,
    UnlockCamera = 46,
    SetCameraZoomWeight = 47,
    SetCameraClamp = 48,
    ClearCameraClamp = 49,
    HaltCamera = 50,
    ShakeScreen = 51,
    ClearUseTarget = 52,
    AddInputBlock = 53,
    RemoveInputBlock = 54,
    TeleportCursor = 55,
    CursorSelectInDirection = 56,
    ToggleMove = 57,
    Rumble = 58,
    SetLightBarColor = 59,
    SetAnimation = 60,
    SetAnimationSpeedMultiplier = 61,
    CreateAnimation = 62,
    CreateAnimations = 63,
    PlayPropertyAnimation = 64,
    StopAnimation = 65,
    SetAnimationFrameTarget = 66,
    BlockVfx = 67,
    UnblockVfx = 68,
    StopLoopingAnimation = 69,
    ColorAnimation = 70,
    StopUnattachedAnimations = 71,
    CreateAnimationsBetween = 72,
    DrawScreenRelative = 73,
    DrawWorldRelative = 74,
    SetGroupVisibility = 75,
    InsertGroupBehind = 76,
    InsertGroupInFront = 77,
    CreateGroup = 78,
    HasGroup = 79,
    Teleport = 80,
    IgnoreGravity = 81,
    ObeyGravity = 82,
    PutDownGently = 83,
    Move = 84,
    Shift = 85,
    Track = 86,
    Stop = 87,
    Halt = 88,
    Attach = 89,
    Unattach = 90,
    UpdateSortScore = 91,
    AddChild = 92,
    AdjustZLocation = 93,
    SetParallax = 94,
    SetInvulnerable = 95,
    SetVulnerable = 96,
    SetRed = 97,
    SetGreen = 98,
    SetBlue = 99,
    SetAlpha = 100,
    SetRGB = 101,
    SetColor = 102,
    SetHSV = 103,
    SetScale = 104,
    SetScaleX = 105,
    SetScaleY = 106,
    MultiplyScale = 107,
    SetAngle = 108,
    SetGoalAngle = 109,
    AngleTowardTarget = 110,
    FlipHorizontal = 111,
    FlipVertical = 112,
    SetTargetable = 113,
    SetUntargetable = 114,
    Flash = 115,
    StopFlashing = 116,
    Shake = 117,
    AddOutline = 118,
    RemoveOutline = 119,
    CreateTextBox = 120,
    ModifyTextBox = 121,
    CreateFormatContainer = 122,
    ModifyFormatContainer = 123,
    ModifySubtitles = 124,
    DestroyTextBox = 125,
    HideTopMenuScreenTooltips = 126,
    FadeObstacleIn = 127,
    HideObstacle = 128,
    AdjustContrast = 129,
    AdjustSaturation = 130,
    FireWeaponFromUnit = 131,
    CreateProjectileFromUnit = 132,
    OverrideWeaponFire = 133,
    ProjectileExists = 134,
    BlockProjectileSpawns = 135,
    ExpireProjectiles = 136,
    DetachProjectiles = 137,
    ArmAndDetonateProjectiles = 138,
    AttachProjectiles = 139,
    SetDamageRadiusMultiplier = 140,
    SetDamageMultiplier = 141,
    RefreshProjectile = 142,
    SetProjectileScale = 143,
    UpdateAttackTarget = 144,
    CancelWeaponFireRequests = 145,
    EndRamWeapons = 146,
    EndBlinkWeapons = 147,
    HasEffect = 148,
    ClearEffect = 149,
    AddEffectBlock = 150,
    RemoveEffectBlock = 151,
    ModifyEffect = 152,
    LoadMap = 153,
    Use = 154,
    UseableOn = 155,
    UseableOff = 156,
    ToggleUseable = 157,
    ApplyForce = 158,
    ApplyUpwardForce = 159,
    ApplyEffectFromWeapon = 160,
    ApplyEffect = 161,
    AddToGroup = 162,
    RemoveFromGroup = 163,
    ClearGroup = 164,
    AttachLua = 165,
    AdjustFrame = 166,
    SwitchActiveUnit = 167,
    GetEffectTimeRemaining = 168,
    GetWeaponEffectiveRange = 169,
    GetUnitDataValue = 170,
    GetThingDataValue = 171,
    GetInteractDataValue = 172,
    GetLifeDataValue = 173,
    GetWeaponDataValue = 174,
    GetProjectileDataValue = 175,
    GetEffectDataValue = 176,
    GetBaseDataValue = 177,
    GetUnitProperty = 178,
    GetWeaponProperty = 179,
    GetProjectileProperty = 180,
    SetThingProperty = 181,
    SetLifeProperty = 182,
    SetObstacleProperty = 183,
    SetInteractProperty = 184,
    SetUnitProperty = 185,
    SetWeaponProperty = 186,
    SetProjectileProperty = 187,
    SetEffectProperty = 188,
    RunThingMethod = 189,
    RunPhysicsMethod = 190,
    RunInteractMethod = 191,
    RunWeaponMethod = 192,
    RunDebugFunction = 193,
    DisableComponent = 194,
    EnableComponent = 195,
    UnlockAchievement = 196,
    SetRichPresence = 197,
    OpenMenu = 198,
    ExitMenu = 199,
    SetMenuOptions = 200,
    AdjustSimulationSpeed = 201,
    AddAutoLockTarget = 202,
    RemoveAutoLockTarget = 203,
    ClearAutoLock = 204,
    ToggleControl = 205,
    CreateCameraWalls = 206,
    DestroyCameraWalls = 207,
    SaveCheckpoint = 208,
    LoadCheckpoint = 209,
    HasSaveFile = 210,
    SaveProfile = 211,
    ValidateCheckpoint = 212,
    SetConfigOption = 213,
    LoadPackages = 214,
    UnloadPackages = 215,
    LoadVoiceBank = 216,
    UnloadVoiceBanks = 217,
    PreLoadBinks = 218,
    DebugMessage = 219,
    DebugPrint = 220,
    DebugAssert = 221,
    DebugException = 222,
    PerfStartCapture = 223,
    PerfStopCapture = 224,
    IsAlive = 225,
    IsInvulnerable = 226,
    IsUntargetable = 227,
    IsMoving = 228,
    IsImpulsing = 229,
    IsLocationBlocked = 230,
    IsLocationValid = 231,
    IsHorizontallyFlipped = 232,
    IsIdle = 233,
    IsUseable = 234,
    IsInputAllowed = 235,
    IsControlDown = 236,
    IdExists = 237,
    CanAttack = 238,
    CanMove = 239,
    IsCharmed = 240,
    GetCharmDuration = 241,
    NumAlive = 242,
    GetClosest = 243,
    GetFarthest = 244,
    GetClosestInactiveId = 245,
    GetUseTargetId = 246,
    GetDistance = 247,
    IsWithinDistance = 248,
    IsHeadedToward = 249,
    GetScrollOffsetFraction = 250,
    NotifyOnStopped = 251,
    NotifyOnRotationComplete = 252,
    NotifyWithinDistance = 253,
    NotifyWithinDistanceAny = 254,
    NotifyOutsideDistance = 255,
    NotifyOutsideDistanceAll = 256,
    NotifyOnCollide = 257,
    NotifyNotColliding = 258,
    NotifyOnAllDead = 259,
    NotifyOnProjectilesDead = 260,
    NotifyOnPlayerInput = 261,
    NotifyOnInputAllowed = 262,
    NotifyOnControlPressed = 263,
    NotifyOnControlReleased = 264,
    NotifyOnInteract = 265,
    NotifyOnAnimationTimeRemaining = 266,
    NotifyOnFramePassed = 267,
    NotifyOnEffectExpired = 268,
    NotifyOnCanAttack = 269,
    NotifyOnWeaponCharge = 270,
    GetClosestUnitOfType = 271,
    GetIds = 272,
    GetClosestIds = 273,
    GetInProjectilesBlast = 274,
    GetIntersectingIds = 275,
    GetIdsWithSubGroups = 276,
    GetGroupWithSubGroups = 277,
    GetAttachedIds = 278,
    GetIdsByType = 279,
    GetInactiveIds = 280,
    GetInactiveIdsByType = 281,
    GetMapThings = 282,
    GetMapThingsByType = 283,
    GetActiveUnitId = 284,
    GetAttachedToId = 285,
    GetSpawnedById = 286,
    IsPS4 = 287,
    GetConfigOptionValue = 288,
    GetLanguage = 289,
    GetUsername = 290,
    GetTime = 291,
    GetNumConnectedControllers = 292,
    GetName = 293,
    GetGroupName = 294,
    GetAnimationName = 295,
    GetCurrentTargetId = 296,
    GetCursorWorldLocation = 297,
    GetAutoLockId = 298,
    GetBloomSettingName = 299,
    GetAmbientLightColor = 300,
    GetCameraZoom = 301,
    GetLocation = 302,
    GetZLocation = 303,
    GetVelocity = 304,
    GetAngle = 305,
    GetAngleBetween = 306,
    HasLineOfSight = 307,
    SpawnUnit = 308,
    InitUnit = 309,
    SpawnObstacle = 310,
    InitObstacle = 311,
    GetMixingId = 312,
    GetSoundCueValue = 313,
    HasDisplayName = 314,
    GetDisplayName = 315,
    GetWeaponChargeFraction = 316,
    GetAvgFps = 317,
    ProfileZoneStart = 318,
    ProfileZoneEnd = 319,
    SendSaveFileEmail = 320,
};

constexpr int32_t kScriptActionCount = 321;

// What an action hands back to its Lua caller; each kind has its own dispatcher.
enum class ScriptActionReturnKind : int32_t
{
    None = 0,
    Bool = 1,
    String = 2,
    Value = 3,
    IdTable = 4,
    Number = 5,
};

// One postponed no-result action call, due once the world's scaled time is past `dueTime`.
struct DelayedScriptAction
{
    ScriptActionType action = ScriptActionType::Activate;
    ScriptActionArgs args;
    float dueTime = 0.0f;
};

class ScriptAction
{
public:
    // The action's script name; "" for any value outside the table.
    static const char* GetName(ScriptActionType action);

    // The action's result kind; None for any value outside the table.
    static ScriptActionReturnKind GetReturnKind(ScriptActionType action);

    // The entry of every no-result action. A positive "Delay" postpones the call to the first
    // world step whose scaled time is past now + delay (a script assertion unless the action is
    // ModifyTextBox or PlaySound, which may be delayed); otherwise the call runs at once.
    static void Run(ScriptActionType action, ScriptActionArgs& args);
    // The dispatchers, one per result kind: an index of another kind runs nothing and answers the
    // kind's default. Each releases the argument table after the body, but the no-result one keeps
    // it for the Notify actions, whose bodies hand the arguments on to a world event.
    static void RunNoResult(ScriptActionType action, ScriptActionArgs& args);
    static bool RunBool(ScriptActionType action, ScriptActionArgs& args);
    static std::string RunString(ScriptActionType action, ScriptActionArgs& args);
    static Value RunValue(ScriptActionType action, ScriptActionArgs& args);
    static LuaTable RunIdTable(ScriptActionType action, ScriptActionArgs& args);
    static float RunNumber(ScriptActionType action, ScriptActionArgs& args);

    // Frees the call log's line and its table of spawn positions, buckets included.
    static void Shutdown();
    // The call log's text of a number result: "%d" when it is whole, else "%f". A whole number
    // beyond the 32-bit range (or infinite) prints without decimals rather than overflow an int.
    static std::string FormatNumberResult(float value);
    // The id a number action's call is logged under: for the actions that create a thing
    // (CreateProjectileFromUnit, SpawnUnit, SpawnObstacle) the result as an id, else 0; a result
    // that no id can be (below 1, beyond the 32-bit range, NaN) is 0 too.
    static int32_t GetLoggedThingId(ScriptActionType action, float result);

    // The interval of a repeating action: "MinInterval" to "MaxInterval" when "MaxInterval" is
    // positive (a fresh random value each call), else the larger of "MinInterval" and "Interval".
    static float GetInterval(const ScriptActionArgs& args);
    // The road of the actions that act on each target thing: asserts that no interval and no
    // names were given (the effect actions read names of their own), then hands the action to the
    // thing of "Id" or, without one, to the things of "Ids" in list order.
    static void RunOnThings(ScriptActionType action, ScriptActionArgs& args);
    // The verbose call log (VerboseScriptLogging): one line per call with its arguments, result
    // and script position. `thingId` is the thing the call created (0 for none), whose creating
    // script position goes into sSpawnCallSites.
    static void LogCall(ScriptActionType action, const ScriptActionArgs& args, const std::string& resultText,
                        int32_t thingId);
    // "<indent><Name>(<args>)[ -> <result>] [<File>, Ln <N>]" into `line` and "[<File>, Ln <N>]"
    // into `position`; the indent is four blanks per script call level past the first.
    static void FormatCall(ScriptActionType action, const ScriptActionArgs& args, const std::string& resultText,
                           std::string& line, std::string& position);
    // Reads the value as a float and clears it.
    static float ConsumeFloat(Value value);
    // Sets the entry named by the arguments' "Notify" (default empty) in the scripts' table of
    // notification results.
    static void SetNotifyResult(const ScriptActionArgs& args, const std::string& text);
    static void SetNotifyResult(const ScriptActionArgs& args, const char* text);

    // The line every call-log line is formatted into.
    static std::string sCallLogLine;

    // The script position of the call that created each thing, by thing id.
    static std::unordered_map<int32_t, std::string> sSpawnCallSites;

    // The action bodies by family, each named after its action and called by its kind's dispatcher
    // with the call's arguments; a few take values the dispatcher reads itself. A number body
    // answers an id or a count as an integer, anything else as a float; GetThingName (the body of
    // GetName) and GetAnimationName answer a name id, GetGroupName a text that may be null. The
    // speech body plays one cue and answers its channel id (0 when nothing plays);
    // AdjustScreenEffect moves the brightness or the radial blur's strength or distance, as
    // `action` says.

    // Speech and lyrics.
    static void ModifySubtitles(ScriptActionArgs& args);
    static int32_t PlaySpeech(const std::string& cueName, ScriptActionArgs& args);

    // Groups.
    static bool SetGroupVisibility(ScriptActionArgs& args);
    static void InsertGroupBehind(ScriptActionArgs& args);
    static void InsertGroupInFront(ScriptActionArgs& args);
    static void CreateGroup(ScriptActionArgs& args);
    static bool HasGroup(ScriptActionArgs& args);
    static void AddToGroup(ScriptActionArgs& args);
    static void RemoveFromGroup(ScriptActionArgs& args);

    // Text boxes.
    static void ModifyTextBox(ScriptActionArgs& args);
    static void DestroyTextBox(ScriptActionArgs& args);
    static void HideTopMenuScreenTooltips(ScriptActionArgs& args);

    // Fades.
    static void FadeOut(ScriptActionArgs& args);
    static void FadeObstacleIn(ScriptActionArgs& args);
    static void HideObstacle(ScriptActionArgs& args);
    static void FadeIn(float duration);

    // Projectiles.
    static bool ProjectileExists(ScriptActionArgs& args);
    static void ExpireProjectiles(ScriptActionArgs& args);
    static void DetachProjectiles(ScriptActionArgs& args);
    static void ArmAndDetonateProjectiles(ScriptActionArgs& args);
    static void AttachProjectiles(ScriptActionArgs& args);
    static void SetDamageRadiusMultiplier(ScriptActionArgs& args);
    static void SetDamageMultiplier(ScriptActionArgs& args);
    static void RefreshProjectile(ScriptActionArgs& args);
    static void SetProjectileScale(ScriptActionArgs& args);

    // Weapon fire, aim and lock.
    static void FireWeaponFromUnit(ScriptActionArgs& args);
    static void BlockProjectileSpawns(ScriptActionArgs& args);
    static void UpdateAttackTarget(ScriptActionArgs& args);
    static void CancelWeaponFireRequests(ScriptActionArgs& args);
    static void EndRamWeapons(ScriptActionArgs& args);
    static void EndBlinkWeapons(ScriptActionArgs& args);
    static void ClearAutoLock(ScriptActionArgs& args);

    // Forces, gravity and effects.
    static void IgnoreGravity(ScriptActionArgs& args);
    static void ObeyGravity(ScriptActionArgs& args);
    static void ApplyForce(ScriptActionArgs& args);
    static void ApplyUpwardForce(ScriptActionArgs& args);
    static void ApplyEffectFromWeapon(ScriptActionArgs& args);
    static void ApplyEffect(ScriptActionArgs& args);

    // Menus, store and profiling.
    static void UnlockAchievement(ScriptActionArgs& args);
    static void SetRichPresence(ScriptActionArgs& args);
    static void OpenMenu(ScriptActionArgs& args);
    static void ExitMenu(ScriptActionArgs& args);
    static void SetMenuOptions(ScriptActionArgs& args);
    static void ProfileZoneStart(ScriptActionArgs& args);
    static void ProfileZoneEnd(ScriptActionArgs& args);

    // Unit weapon sets.
    static void SwapWeapon(ScriptActionArgs& args);
    static void ResetWeapon(ScriptActionArgs& args);
    static void EquipWeapon(ScriptActionArgs& args);
    static void UnequipWeapon(ScriptActionArgs& args);
    static void AddWeaponControl(ScriptActionArgs& args);

    // Camera.
    static void PanCamera(ScriptActionArgs& args);
    static void FocusCamera(ScriptActionArgs& args);
    static void AdjustZoom(ScriptActionArgs& args);
    static void LockCamera(ScriptActionArgs& args);
    static void UnlockCamera(ScriptActionArgs& args);
    static void SetCameraZoomWeight(ScriptActionArgs& args);
    static void SetCameraClamp(ScriptActionArgs& args);
    static void ClearCameraClamp(ScriptActionArgs& args);
    static void ShakeScreen(ScriptActionArgs& args);
    static void CreateCameraWalls(ScriptActionArgs& args);

    // Animations on things.
    static void SwapAnimation(ScriptActionArgs& args);
    static void SetAnimation(ScriptActionArgs& args);
    static void SetAnimationSpeedMultiplier(ScriptActionArgs& args);
    static void PlayPropertyAnimation(ScriptActionArgs& args);
    static void StopAnimation(ScriptActionArgs& args);
    static void SetAnimationFrameTarget(ScriptActionArgs& args);
    static void BlockVfx(ScriptActionArgs& args);
    static void UnblockVfx(ScriptActionArgs& args);
    static void StopLoopingAnimation(ScriptActionArgs& args);
    static void ColorAnimation(ScriptActionArgs& args);
    static void StopUnattachedAnimations(ScriptActionArgs& args);

    // Creating animations. SetupAnimation applies the per-animation keys of a call's table
    // ("Scale", "ScaleX", "ScaleY", "ScaleRadius", Duration, the offsets, "UseScreenLocation",
    // "Angle", "Color", "Group") to a new animation of `owner` (null for a free one).
    static void SetupAnimation(Animation* animation, Thing* owner, ScriptActionArgs& args);
    static void CreateAnimations(ScriptActionArgs& args);
    static void CreateAnimationsBetween(ScriptActionArgs& args);

    // Sound and speech.
    static void PauseSpeech(ScriptActionArgs& args);
    static void ResumeSpeech(ScriptActionArgs& args);
    static void StopSpeech(ScriptActionArgs& args);
    static void SetAudioListener(ScriptActionArgs& args);
    static void ClearAudioListener(ScriptActionArgs& args);
    static void StopAmbientSound(ScriptActionArgs& args);
    static void PlayAmbientSound(ScriptActionArgs& args);
    static void SetSoundCueValue(ScriptActionArgs& args);
    static void PauseSound(ScriptActionArgs& args);
    static void ResumeSound(ScriptActionArgs& args);
    static void KeyOffSoundCue(ScriptActionArgs& args);
    static void SwapSound(ScriptActionArgs& args);

    // Player input, cursor and controllers.
    static void ClearUseTarget(ScriptActionArgs& args);
    static void AddInputBlock(ScriptActionArgs& args);
    static void RemoveInputBlock(ScriptActionArgs& args);
    static void TeleportCursor(ScriptActionArgs& args);
    static void CursorSelectInDirection(ScriptActionArgs& args);
    static void ToggleMove(ScriptActionArgs& args);
    static void Rumble(ScriptActionArgs& args);
    static void SetLightBarColor(ScriptActionArgs& args);
    static void ToggleControl(ScriptActionArgs& args);

    // Placement, attachment and properties.
    static void Activate(ScriptActionArgs& args);
    static void Teleport(ScriptActionArgs& args);
    static void Attach(ScriptActionArgs& args);
    static void AddChild(ScriptActionArgs& args);
    static void AdjustZLocation(ScriptActionArgs& args);
    static void SetParallax(ScriptActionArgs& args);
    static void SetAngle(ScriptActionArgs& args);
    static void SetGoalAngle(ScriptActionArgs& args);
    static void FlipHorizontal(ScriptActionArgs& args);
    static void FlipVertical(ScriptActionArgs& args);
    static void Flash(ScriptActionArgs& args);
    static void Shake(ScriptActionArgs& args);

    // Outlines and screen effects.
    static void AdjustFullscreenBloom(ScriptActionArgs& args);
    static void AdjustColorGrading(ScriptActionArgs& args);
    static void AddOutline(ScriptActionArgs& args);
    static void RemoveOutline(ScriptActionArgs& args);
    static void AdjustScreenEffect(ScriptActionType action, float fraction, float duration);

    // Spawning.
    static int32_t CreateProjectileFromUnit(ScriptActionArgs& args);
    static int32_t SpawnUnit(ScriptActionArgs& args);
    static int32_t InitUnit(ScriptActionArgs& args);
    static int32_t SpawnObstacle(ScriptActionArgs& args);
    static int32_t InitObstacle(ScriptActionArgs& args);

    // Sounds, animations, time and ambient light.
    static int32_t PlaySound(ScriptActionArgs& args);
    static int32_t CreateAnimation(ScriptActionArgs& args);
    static LuaTable GetAmbientLightColor(ScriptActionArgs& args);

    // Saves, configuration and content loading.
    static void SaveCheckpoint(ScriptActionArgs& args);
    static void LoadCheckpoint(ScriptActionArgs& args);
    static bool HasSaveFile(ScriptActionArgs& args);
    static void SaveProfile(ScriptActionArgs& args);
    static void ValidateCheckpoint(ScriptActionArgs& args);
    static void SetConfigOption(ScriptActionArgs& args);
    static void PreLoadBinks(ScriptActionArgs& args);
    static void SendSaveFileEmail(ScriptActionArgs& args);
    static void LoadPackages(const std::vector<std::string>& names);
    static void UnloadPackages(const std::vector<std::string>& names);
    static void LoadVoiceBank(const std::string& name);
    static void UnloadVoiceBanks();

    // Debug and profiling.
    static void DebugMessage(ScriptActionArgs& args);
    static void DebugPrint(ScriptActionArgs& args);
    static void DebugAssert(ScriptActionArgs& args);
    static void DebugException(ScriptActionArgs& args);

    // Text boxes and format containers.
    static void CreateTextBox(ScriptActionArgs& args);
    static void CreateFormatContainer(ScriptActionArgs& args);
    static void ModifyFormatContainer(ScriptActionArgs& args);
    // Configures a box made by CreateTextBox (owned by `owner`, drawn in the world unless the owner
    // is null) or CreateFormatContainer (no owner, screen-relative) from the call's keys.
    static void InitTextBox(ScriptActionArgs& args, GUIComponentTextBox* box, Thing* owner);

    // Property setting.
    static void SwitchActiveUnit(ScriptActionArgs& args);
    static void SetThingProperty(ScriptActionArgs& args);
    static void SetLifeProperty(ScriptActionArgs& args);
    static void SetObstacleProperty(ScriptActionArgs& args);
    static void SetInteractProperty(ScriptActionArgs& args);
    static void SetUnitProperty(ScriptActionArgs& args);
    static void SetWeaponProperty(ScriptActionArgs& args);
    static void SetProjectileProperty(ScriptActionArgs& args);
    static void SetEffectProperty(ScriptActionArgs& args);
    static void DisableComponent(ScriptActionArgs& args);
    static void EnableComponent(ScriptActionArgs& args);

    // Movement.
    static void Move(ScriptActionArgs& args);
    static void Shift(ScriptActionArgs& args);
    static void Track(ScriptActionArgs& args);

    // Thing and input state queries.
    static bool IsAlive(ScriptActionArgs& args);
    static bool IsInvulnerable(ScriptActionArgs& args);
    static bool IsUntargetable(ScriptActionArgs& args);
    static bool IsMoving(ScriptActionArgs& args);
    static bool IsImpulsing(ScriptActionArgs& args);
    static bool IsLocationBlocked(ScriptActionArgs& args);
    static bool IsLocationValid(ScriptActionArgs& args);
    static bool IsHorizontallyFlipped(ScriptActionArgs& args);
    static bool IsIdle(ScriptActionArgs& args);
    static bool IsUseable(ScriptActionArgs& args);
    static bool IsInputAllowed(ScriptActionArgs& args);
    static bool IsControlDown(ScriptActionArgs& args);
    static bool CanAttack(ScriptActionArgs& args);
    static bool CanMove(ScriptActionArgs& args);
    static bool IsCharmed(ScriptActionArgs& args);
    static float GetCharmDuration(ScriptActionArgs& args);

    // Sound control, speech and game pause.
    static void PauseGame(ScriptActionArgs& args);
    static void ResumeGame(ScriptActionArgs& args);
    static void StopSound(ScriptActionArgs& args);
    static void SetVolume(ScriptActionArgs& args);
    static void SetPitch(ScriptActionArgs& args);
    static void SetSoundPosition(ScriptActionArgs& args);
    static void SetSoundSource(ScriptActionArgs& args);
    static int32_t PlaySpeechNow(ScriptActionArgs& args);

    // Spatial target queries.
    static int32_t NumAlive(ScriptActionArgs& args);
    static int32_t GetClosest(ScriptActionArgs& args);
    static int32_t GetFarthest(ScriptActionArgs& args);
    static int32_t GetClosestInactiveId(ScriptActionArgs& args);
    static float GetDistance(ScriptActionArgs& args);
    static bool IsWithinDistance(ScriptActionArgs& args);
    static bool IsHeadedToward(ScriptActionArgs& args);
    static int32_t GetClosestUnitOfType(ScriptActionArgs& args);
    static LuaTable GetInProjectilesBlast(ScriptActionArgs& args);

    // Wait registrations.
    static void NotifyOnStopped(ScriptActionArgs& args);
    static void NotifyOnRotationComplete(ScriptActionArgs& args);
    static void NotifyWithinDistance(ScriptActionArgs& args);
    static void NotifyWithinDistanceAny(ScriptActionArgs& args);
    static void NotifyOutsideDistance(ScriptActionArgs& args);
    static void NotifyOutsideDistanceAll(ScriptActionArgs& args);
    static void NotifyOnCollide(ScriptActionArgs& args);
    static void NotifyNotColliding(ScriptActionArgs& args);
    static void NotifyOnAllDead(ScriptActionArgs& args);
    static void NotifyOnProjectilesDead(ScriptActionArgs& args);
    static void NotifyOnPlayerInput(ScriptActionArgs& args);
    static void NotifyOnInputAllowed(ScriptActionArgs& args);
    static void NotifyOnControlPressed(ScriptActionArgs& args);
    static void NotifyOnControlReleased(ScriptActionArgs& args);
    static void NotifyOnInteract(ScriptActionArgs& args);
    static void NotifyOnAnimationTimeRemaining(ScriptActionArgs& args);
    static void NotifyOnFramePassed(ScriptActionArgs& args);
    static void NotifyOnEffectExpired(ScriptActionArgs& args);
    static void NotifyOnCanAttack(ScriptActionArgs& args);
    static void NotifyOnWeaponCharge(ScriptActionArgs& args);

    // Wait conditions, one per registration above: the world's wait tests its condition once per
    // step with its own copy of the arguments and the step's seconds; true ends the wait.
    static bool NotifyOnStoppedCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnRotationCompleteCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyWithinDistanceCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyWithinDistanceAnyCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOutsideDistanceCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOutsideDistanceAllCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnCollideCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyNotCollidingCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnAllDeadCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnProjectilesDeadCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnPlayerInputCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnInputAllowedCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnControlPressedCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnControlReleasedCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnInteractCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnAnimationTimeRemainingCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnFramePassedCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnEffectExpiredCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnCanAttackCondition(CachedScriptActionArgs& args, float dt);
    static bool NotifyOnWeaponChargeCondition(CachedScriptActionArgs& args, float dt);

    // Map loading, cursor and text queries.
    static void LoadMap(ScriptActionArgs& args);
    static int32_t GetUseTargetId(ScriptActionArgs& args);
    static float GetScrollOffsetFraction(ScriptActionArgs& args);

    // Property and data-value readers.
    static float GetEffectTimeRemaining(ScriptActionArgs& args);
    static float GetWeaponEffectiveRange(ScriptActionArgs& args);
    static Value GetUnitDataValue(ScriptActionArgs& args);
    static Value GetThingDataValue(ScriptActionArgs& args);
    static Value GetInteractDataValue(ScriptActionArgs& args);
    static Value GetLifeDataValue(ScriptActionArgs& args);
    static Value GetWeaponDataValue(ScriptActionArgs& args);
    static Value GetProjectileDataValue(ScriptActionArgs& args);
    static Value GetEffectDataValue(ScriptActionArgs& args);
    static Value GetBaseDataValue(ScriptActionArgs& args);
    static Value GetUnitProperty(ScriptActionArgs& args);
    static Value GetWeaponProperty(ScriptActionArgs& args);
    static Value GetProjectileProperty(ScriptActionArgs& args);
    static Value GetConfigOptionValue(ScriptActionArgs& args);
    static float GetWeaponChargeFraction(ScriptActionArgs& args);

    // Methods by name.
    static Value RunThingMethod(ScriptActionArgs& args);
    static Value RunPhysicsMethod(ScriptActionArgs& args);
    static Value RunInteractMethod(ScriptActionArgs& args);
    static Value RunWeaponMethod(ScriptActionArgs& args);
    static void RunDebugFunction(ScriptActionArgs& args);

    // Id-table queries.
    static LuaTable GetIds(ScriptActionArgs& args);
    static LuaTable GetClosestIds(ScriptActionArgs& args);
    static LuaTable GetIntersectingIds(ScriptActionArgs& args);
    static LuaTable GetIdsWithSubGroups(ScriptActionArgs& args);
    static LuaTable GetGroupWithSubGroups(ScriptActionArgs& args);
    static LuaTable GetAttachedIds(ScriptActionArgs& args);
    static LuaTable GetIdsByType(ScriptActionArgs& args);
    static LuaTable GetInactiveIds(ScriptActionArgs& args);
    static LuaTable GetInactiveIdsByType(ScriptActionArgs& args);
    static LuaTable GetMapThings(ScriptActionArgs& args);
    static LuaTable GetMapThingsByType(ScriptActionArgs& args);

    // Location, angle and sight queries.
    static LuaTable GetCursorWorldLocation(ScriptActionArgs& args);
    static int32_t GetAutoLockId(ScriptActionArgs& args);
    static float GetCameraZoom(ScriptActionArgs& args);
    static LuaTable GetLocation(ScriptActionArgs& args);
    static float GetZLocation(ScriptActionArgs& args);
    static float GetVelocity(ScriptActionArgs& args);
    static float GetAngle(ScriptActionArgs& args);
    static float GetAngleBetween(ScriptActionArgs& args);
    static bool HasLineOfSight(ScriptActionArgs& args);

    // Identity, name and text queries.
    static bool HasEffect(ScriptActionArgs& args);
    static int32_t GetActiveUnitId(ScriptActionArgs& args);
    static int32_t GetAttachedToId(ScriptActionArgs& args);
    static int32_t GetSpawnedById(ScriptActionArgs& args);
    static std::string GetLanguage(ScriptActionArgs& args);
    static std::string GetUsername(ScriptActionArgs& args);
    static HashGuid GetThingName(ScriptActionArgs& args);
    static const char* GetGroupName(ScriptActionArgs& args);
    static HashGuid GetAnimationName(ScriptActionArgs& args);
    static int32_t GetCurrentTargetId(ScriptActionArgs& args);
    static std::string GetBloomSettingName(ScriptActionArgs& args);
    static int32_t GetMixingId(ScriptActionArgs& args);
    static float GetSoundCueValue(ScriptActionArgs& args);
    static bool HasDisplayName(ScriptActionArgs& args);
    static std::string GetDisplayName(ScriptActionArgs& args);
};

// Raises a script assertion when `condition` is false and answers it. The message (cut to 255
// characters) names the script function, file and line that called the action when there is one
// on the Lua stack of the calling thread (the main state for copied arguments), with the
// arguments' "Owner" as the owner tag; without a script caller it is reported bare.
bool LuaAssert(const ScriptActionArgs& args, bool condition, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Sets the effect record's fields named by the string keys of a script's table to their values
// (enumerations by their text). A key that is no string, or is "Name" (the record keeps the name
// it was built with), is reported and skipped, as is a key the record does not offer.
void ApplyEffectDataProperties(const LuaTable& properties, EffectData& data, const char* effectName);
// Sets the fields of a GUI component's record named by the keys of a script's table (integer keys
// by their decimal text) to their values; names of no field are reported with `useAssert`
// ("Property does not exist: %s"), else ignored.
void ApplyComponentDataProperties(const LuaTable& properties, ComponentData& data, bool useAssert);

// The point `distance` away from `origin` at `angle` radians; y points down, so a quarter turn is up.
Vector2 OffsetByAngle(Vector2 origin, float angle, float distance);
// Neither NaN nor infinite.
bool IsFinite(float value);
bool IsFinite(Vector2 value);
bool Contains(const std::vector<int32_t>& values, int32_t value);
// The thing is shown mirrored left to right: its body is flipped or its main animation faces left.
// The X offsets the animation actions apply to such a thing are mirrored.
bool IsThingFlipped(const Thing& thing);
// A name that can be part of a path in the save folder: no folder separator, "..", ':' or control
// character, so it cannot lead out of that folder.
bool IsSafeSaveFileName(const std::string& name);
// The world layer's animation manager; null before the managers start.
AnimationManager* GetWorldAnimationManager();

// The methods scripts run on one object by name (exact text). A name the object's table lacks is
// reported ("Method Name Not Found: %s") and answers None, as does every method without a result.
// Things offer no method at all; interactions offer "HighlightOn"; weapons the methods of
// Weapon::RunScriptMethod, with `params` as their parameters. A screen offers its methods only
// when it is the in-game UI (type bits 0x7): "PulseExpiredBiomeTimeText" and
// "PulseElapsedBiomeTimeText".
Value CallThingMethod(Thing* thing, const char* method);
Value CallInteractMethod(Interact* interact, const char* method);
Value CallWeaponMethod(Weapon* weapon, const char* method, const std::vector<Value>& params);
Value CallInGameUIMethod(GameScreen* screen, const char* method);

// A script's blend-mode name ("alpha", "screenmerge", ... in any ASCII case) as its value; false,
// with `out` untouched, for any other text. `name` must not be null.
bool BlendModeFromName(const char* name, int32_t& out);
// The class name of a whole screen type value; "" for any other value. Only exact values match:
// the settings screens and dialogs carry further bits, so a screen whose type is not one of these
// values has no name here ("MenuScreen" is the name of the bare menu type, which no concrete menu
// screen has).
const char* ScreenTypeToName(uint32_t screenType);
// True when the value is a text equal to "null" in any ASCII case; the value is destroyed.
bool IsNullText(Value value);

}  // namespace vel
