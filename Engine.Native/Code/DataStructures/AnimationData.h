#pragma once
// AnimationData: the record of one animation the game can play (a sprite book, a slide show, a
// constant image, a bare texture or a 3D model pose), read from the animation data files at
// start-up. Its body, AnimationDef (mDef), holds every value the file gives: frames and timing,
// placement, scale, angle, colour and flashing, what it spawns, what it does to its owner, the
// model it plays, sounds and effects, and thirteen lists. Beside it the record keeps what
// finalisation builds: the texture name of every frame (mFrames) and a cache of their texture
// handles (mFramesCache).
//
// Lifetime: the registry (GameDataManager) owns records from load to Release; a record replaced by
// a later one of the same name is retired, not freed, so animations that point at it stay valid.
// After finalisation a record changes only in its frame cache: GetFrameTexture may fill entries
// from any thread (each entry is one 32-bit handle stored atomically, and two fills store the same
// handle); RefreshFramesCache and UpdateFramesCached run on the loading thread while no animation
// draws. Files are read on one thread at a time.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/AdditiveData.h"
#include "Code/DataStructures/AttachmentData.h"
#include "Code/DataStructures/BlendData.h"
#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/FrameData.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataMap.h"
#include "Code/DataStructures/MaskData.h"
#include "Code/DataStructures/SlideData.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

struct FieldTable;
struct VBF_ReadContext;

// The kind of animation a record makes. Finalisation infers it from what the record holds (Book,
// Slide, Constant, ConstantNoUpdate, Random, Model); only Graft is ever given ("Type"): it applies
// its values to the animation already playing. Dataless and Text animations are made by code.
enum class AnimationType : uint8_t
{
    Book = 0,
    Slide = 1,
    Constant = 2,
    ConstantNoUpdate = 3,
    Dataless = 4,
    Random = 5,
    Graft = 6,
    Text = 7,
    Model = 8,
};

// How a value of the owner thing is inherited (the seven "...FromOwner" keys).
enum class OwnerInheritMode : uint8_t
{
    Maintain = 0,
    Take = 1,
    Ignore = 2,
};

// The axis of the isometric skew ("IsometricSkew").
enum class SkewAxis : uint8_t
{
    None = 0,
    X = 1,
    Y = 2,
};

// Their texts; an unknown text is reported as "Unknown AnimationData enum value: %s".
template <>
struct EnumNames<AnimationType>
{
    static const EnumInfo kInfo;
};
template <>
struct EnumNames<OwnerInheritMode>
{
    static const EnumInfo kInfo;
};
template <>
struct EnumNames<SkewAxis>
{
    static const EnumInfo kInfo;
};

// The enumerator named by `text`: with `exact` the text must match byte for byte, else letter case
// is ignored (the form every reader uses). Any other text (and null) is reported and gives 0.
AnimationType AnimationTypeFromName(const char* text, bool exact);
OwnerInheritMode OwnerInheritModeFromName(const char* text, bool exact);
SkewAxis SkewAxisFromName(const char* text, bool exact);
// "Book" ... "Model"; "Unknown" for any other value.
const char* AnimationTypeToString(AnimationType type);
// A text value parsed by AnimationTypeFromName (letter case ignored); other values leave `type`.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, AnimationType& type);

// Every member of AnimationDef, in declaration order (see FieldTable.h for the columns): flags,
// modes, floats, integers, colours, sounds, names and paths, then the lists. Each data key is the
// member's name; a list also takes a second spelling ("Frames" for FrameData, "Slide" for Slides,
// ...), which the record's reader handles with the other keys of its own (Type, the model names,
// ModelCosmeticRotationSpeed, the lists). Angles marked Degrees are given in degrees and held in
// radians, and so is ModelCosmeticRotationSpeed. Eight members are not offered by name.
#define VEL_ANIMATION_DEF_FIELDS(X)                                                                                   \
    X(FlipHorizontal, "FlipHorizontal", bool, false, Bool, Bool, Count)                                               \
    X(RandomFlipHorizontal, "RandomFlipHorizontal", bool, false, Bool, Bool, Count)                                   \
    X(FlipWithMap, "FlipWithMap", bool, false, Bool, Bool, Count)                                                     \
    X(FlipVertical, "FlipVertical", bool, false, Bool, Bool, Count)                                                   \
    X(RandomFlipVertical, "RandomFlipVertical", bool, false, Bool, Bool, Count)                                       \
    X(UseAttachedSpriteEffects, "UseAttachedSpriteEffects", bool, true, Bool, Bool, Count)                            \
    X(UseAttachedFlasher, "UseAttachedFlasher", bool, true, Bool, Bool, Count)                                        \
    X(UseAttachedShake, "UseAttachedShake", bool, true, Bool, Bool, Count)                                            \
    X(UseAttachedTimeMultiplier, "UseAttachedTimeMultiplier", bool, false, Bool, Bool, Count)                         \
    X(UseAttachedAddColor, "UseAttachedAddColor", bool, false, Bool, Bool, Count)                                     \
    X(PingPongShiftOverDuration, "PingPongShiftOverDuration", bool, false, Bool, Bool, Count)                         \
    X(RequiresUnblocked, "RequiresUnblocked", bool, false, Bool, Bool, Count)                                         \
    X(UseBoundsFromOwner, "UseBoundsFromOwner", bool, false, Bool, Bool, Count)                                       \
    X(UseBoundsForSortDrawArea, "UseBoundsForSortDrawArea", bool, false, Bool, Bool, Count)                           \
    X(MaintainAlphaOnly, "MaintainAlphaOnly", bool, false, Bool, Bool, Count)                                         \
    X(PingPongAngle, "PingPongAngle", bool, false, Bool, Bool, Count)                                                 \
    X(ScaleXByObstacleCollision, "ScaleXByObstacleCollision", bool, false, Bool, Bool, Count)                         \
    X(UseOwnAngle, "UseOwnAngle", bool, true, Bool, Bool, Count)                                                      \
    X(UseFrameAngleFromOwner, "UseFrameAngleFromOwner", bool, false, Bool, Bool, Count)                               \
    X(UseVelocityAngleFromOwner, "UseVelocityAngleFromOwner", bool, false, Bool, Bool, Count)                         \
    X(VisualFxUse3DAngle, "VisualFxUse3DAngle", bool, false, Bool, Bool, Count)                                       \
    X(VisualFxUseLocationSincePrevSpawn, "VisualFxUseLocationSincePrevSpawn", bool, false, Bool, Bool, Count)         \
    X(Mirror, "Mirror", bool, false, Bool, Bool, Count)                                                               \
    X(MirrorInverted, "MirrorInverted", bool, false, Bool, Bool, Count)                                               \
    X(FlipOffset, "FlipOffset", bool, false, Bool, Bool, Count)                                                       \
    X(DrawBehindOwner, "DrawBehindOwner", bool, false, Bool, Bool, Count)                                             \
    X(ReRandomizeOnLoop, "ReRandomizeOnLoop", bool, true, Bool, Bool, Count)                                          \
    X(ReplaySoundOnLoop, "ReplaySoundOnLoop", bool, false, Bool, None, Count)                                         \
    X(Loop, "Loop", bool, false, Bool, Bool, Count)                                                                   \
    X(LoopFramesOnly, "LoopFramesOnly", bool, false, Bool, Bool, Count)                                               \
    X(HoldLastFrame, "HoldLastFrame", bool, false, Bool, Bool, Count)                                                 \
    X(PlayBackwards, "PlayBackwards", bool, false, Bool, Bool, Count)                                                 \
    X(PingPong, "PingPong", bool, false, Bool, Bool, Count)                                                           \
    X(TransferChildren, "TransferChildren", bool, false, Bool, Bool, Count)                                           \
    X(IgnoreIfMinConfigPreset, "IgnoreIfMinConfigPreset", bool, false, Bool, Bool, Count)                             \
    X(TransferFrameFromThis, "TransferFrameFromThis", bool, false, Bool, Bool, Count)                                 \
    X(TransferFrameToThis, "TransferFrameToThis", bool, false, Bool, Bool, Count)                                     \
    X(TransferDrawLayer, "TransferDrawLayer", bool, true, Bool, Bool, Count)                                          \
    X(TransferAngle, "TransferAngle", bool, false, Bool, Bool, Count)                                                 \
    X(TransferCopyBody, "TransferCopyBody", bool, true, Bool, None, Count)                                            \
    X(TransferPlaySpeedMultiplier, "TransferPlaySpeedMultiplier", bool, false, Bool, None, Count)                     \
    X(SetOwnerEndAngle, "SetOwnerEndAngle", bool, false, Bool, Bool, Count)                                           \
    X(SnapOwnerToCurrentAngle, "SnapOwnerToCurrentAngle", bool, false, Bool, Bool, Count)                             \
    X(SnapOwnerToAvailableAngle, "SnapOwnerToAvailableAngle", bool, false, Bool, Bool, Count)                         \
    X(DisableOwnerInput, "DisableOwnerInput", bool, false, Bool, Bool, Count)                                         \
    X(DisableOwnerWeapons, "DisableOwnerWeapons", bool, false, Bool, Bool, Count)                                     \
    X(DisableOwnerRotation, "DisableOwnerRotation", bool, false, Bool, Bool, Count)                                   \
    X(DisableOwnerInteract, "DisableOwnerInteract", bool, false, Bool, Bool, Count)                                   \
    X(DisableOwnerManualInteract, "DisableOwnerManualInteract", bool, false, Bool, Bool, Count)                       \
    X(OwnerUntargetable, "OwnerUntargetable", bool, false, Bool, Bool, Count)                                         \
    X(FrameTargetRequired, "FrameTargetRequired", bool, false, Bool, Bool, Count)                                     \
    X(OwnerInvulnerable, "OwnerInvulnerable", bool, false, Bool, Bool, Count)                                         \
    X(OwnerNoInvulnerableCoverage, "OwnerNoInvulnerableCoverage", bool, false, Bool, Bool, Count)                     \
    X(OwnerHasNoCollision, "OwnerHasNoCollision", bool, false, Bool, Bool, Count)                                     \
    X(OwnerHasNoUnitCollision, "OwnerHasNoUnitCollision", bool, false, Bool, None, Count)                             \
    X(OwnerImmobile, "OwnerImmobile", bool, false, Bool, Bool, Count)                                                 \
    X(UseChildZWobble, "UseChildZWobble", bool, false, Bool, Bool, Count)                                             \
    X(UseAttachedGroup, "UseAttachedGroup", bool, true, Bool, Bool, Count)                                            \
    X(CancelOnOwnerMove, "CancelOnOwnerMove", bool, false, Bool, Bool, Count)                                         \
    X(CancelWeaponCharges, "CancelWeaponCharges", bool, false, Bool, Bool, Count)                                     \
    X(PingPongScale, "PingPongScale", bool, false, Bool, Bool, Count)                                                 \
    X(UseAttachedTipLocation, "UseAttachedTipLocation", bool, false, Bool, Bool, Count)                               \
    X(UseIsometricAngle, "UseIsometricAngle", bool, true, Bool, Bool, Count)                                          \
    X(CancelAllAttached, "CancelAllAttached", bool, false, Bool, Bool, Count)                                         \
    X(SmoothStep, "SmoothStep", bool, false, Bool, Bool, Count)                                                       \
    X(ScaleUniform, "ScaleUniform", bool, false, Bool, Bool, Count)                                                   \
    X(RandomRotation, "RandomRotation", bool, false, Bool, Bool, Count)                                               \
    X(RotateWithGravity, "RotateWithGravity", bool, false, Bool, Bool, Count)                                         \
    X(OffsetFromParentZ, "OffsetFromParentZ", bool, false, Bool, Bool, Count)                                         \
    X(UseParentOffset, "UseParentOffset", bool, false, Bool, Bool, Count)                                             \
    X(RandomStartFrame, "RandomStartFrame", bool, false, Bool, Bool, Count)                                           \
    X(PingPongColor, "PingPongColor", bool, false, Bool, Bool, Count)                                                 \
    X(AddColor, "AddColor", bool, false, Bool, Bool, Count)                                                           \
    X(AllowRestart, "AllowRestart", bool, false, Bool, Bool, Count)                                                   \
    X(BlockNewOwnerAnims, "BlockNewOwnerAnims", bool, false, Bool, Bool, Count)                                       \
    X(DieWithOwner, "DieWithOwner", bool, false, Bool, Bool, Count)                                                   \
    X(CancelOverCap, "CancelOverCap", bool, false, Bool, Bool, Count)                                                 \
    X(OverlayVfx, "OverlayVfx", bool, false, Bool, Bool, Count)                                                       \
    X(OnlyWhenVisible, "OnlyWhenVisible", bool, false, Bool, Bool, Count)                                             \
    X(MultiplicativeScaleRadius, "MultiplicativeScaleRadius", bool, false, Bool, Bool, Count)                         \
    X(Enable3DShadow, "Enable3DShadow", bool, true, Bool, Bool, Count)                                                \
    X(LargeObstacle3DModel, "LargeObstacle3DModel", bool, false, Bool, Bool, Count)                                   \
    X(Transparent3DModel, "Transparent3DModel", bool, false, Bool, Bool, Count)                                       \
    X(Disable3DSpotlight, "Disable3DSpotlight", bool, false, Bool, Bool, Count)                                       \
    X(DeathFxReverse, "DeathFxReverse", bool, false, Bool, Bool, Count)                                               \
    X(CancelOnRestart, "CancelOnRestart", bool, false, Bool, Bool, Count)                                             \
    X(AllowTransitionBlend, "AllowTransitionBlend", bool, true, Bool, Bool, Count)                                    \
    X(GrannyDieWithOwnerAnimation, "GrannyDieWithOwnerAnimation", bool, true, Bool, Bool, Count)                      \
    X(VerticalMaskInModelSpace, "VerticalMaskInModelSpace", bool, false, Bool, Bool, Count)                           \
    X(Type, "Type", AnimationType, AnimationType::ConstantNoUpdate, Custom, Enum8, Count)                             \
    X(SortMode, "SortMode", SortMode, SortMode::Secondary, Enum, Enum8, Count)                                        \
    X(ColorFromOwner, "ColorFromOwner", OwnerInheritMode, OwnerInheritMode::Maintain, Enum, Enum8, Count)             \
    X(ScaleFromOwner, "ScaleFromOwner", OwnerInheritMode, OwnerInheritMode::Maintain, Enum, Enum8, Count)             \
    X(ScaleVectorFromOwner, "ScaleVectorFromOwner", OwnerInheritMode, OwnerInheritMode::Maintain, Enum, Enum8, Count) \
    X(AngleFromOwner, "AngleFromOwner", OwnerInheritMode, OwnerInheritMode::Maintain, Enum, Enum8, Count)             \
    X(SortFromOwner, "SortFromOwner", OwnerInheritMode, OwnerInheritMode::Ignore, Enum, Enum8, Count)                 \
    X(LocationFromOwner, "LocationFromOwner", OwnerInheritMode, OwnerInheritMode::Maintain, Enum, Enum8, Count)       \
    X(LocationZFromOwner, "LocationZFromOwner", OwnerInheritMode, OwnerInheritMode::Maintain, Enum, Enum8, Count)     \
    X(IsometricSkew, "IsometricSkew", SkewAxis, SkewAxis::None, Enum, Enum8, Count)                                   \
    X(Duration, "Duration", float, 0.0f, Float, Float, Count)                                                         \
    X(RandomDurationMin, "RandomDurationMin", float, 0.0f, Float, Float, Count)                                       \
    X(RandomDurationMax, "RandomDurationMax", float, 0.0f, Float, Float, Count)                                       \
    X(PlaySpeed, "PlaySpeed", float, 0.0f, Float, Float, Count)                                                       \
    X(RandomPlaySpeedMin, "RandomPlaySpeedMin", float, 0.0f, Float, Float, Count)                                     \
    X(RandomPlaySpeedMax, "RandomPlaySpeedMax", float, 0.0f, Float, Float, Count)                                     \
    X(CameraDistancePerFrame, "CameraDistancePerFrame", float, 0.0f, Float, Float, Count)                             \
    X(DistancePerFrame, "DistancePerFrame", float, 0.0f, Float, Float, Count)                                         \
    X(AngleNumAngleOffset, "AngleNumAngleOffset", float, 0.0f, Degrees, Float, Count)                                 \
    X(TimeModifierFraction, "TimeModifierFraction", float, -1.0f, Float, Float, Count)                                \
    X(AttachedTipLocationScaleY, "AttachedTipLocationScaleY", float, 0.0f, Float, Float, Count)                       \
    X(Angle, "Angle", float, 0.0f, Degrees, Float, Count)                                                             \
    X(AngleMin, "AngleMin", float, 0.0f, Degrees, Float, Count)                                                       \
    X(AngleMax, "AngleMax", float, 0.0f, Degrees, Float, Count)                                                       \
    X(StartAngle, "StartAngle", float, 0.0f, Degrees, Float, Count)                                                   \
    X(EndAngle, "EndAngle", float, 0.0f, Degrees, Float, Count)                                                       \
    X(AngleChangeSpeed, "AngleChangeSpeed", float, 0.0f, Degrees, Float, Count)                                       \
    X(AngleChangeSpeedMin, "AngleChangeSpeedMin", float, 0.0f, Degrees, Float, Count)                                 \
    X(AngleChangeSpeedMax, "AngleChangeSpeedMax", float, 0.0f, Degrees, Float, Count)                                 \
    X(AngleChangeAcceleration, "AngleChangeAcceleration", float, 0.0f, Degrees, Float, Count)                         \
    X(PhaseOffsetAngle, "PhaseOffsetAngle", float, 0.0f, Float, Float, Count)                                         \
    X(RandomOffsetX, "RandomOffsetX", float, 0.0f, Float, Float, Count)                                               \
    X(RandomOffsetY, "RandomOffsetY", float, 0.0f, Float, Float, Count)                                               \
    X(RandomOffsetScaleRadius, "RandomOffsetScaleRadius", float, 0.0f, Float, Float, Count)                           \
    X(RadialOffsetMin, "RadialOffsetMin", float, 0.0f, Float, Float, Count)                                           \
    X(RadialOffsetMax, "RadialOffsetMax", float, 0.0f, Float, Float, Count)                                           \
    X(RadialOffsetScaleY, "RadialOffsetScaleY", float, 1.0f, Float, Float, Count)                                     \
    X(RadialOffsetScaleRadius, "RadialOffsetScaleRadius", float, 0.0f, Float, Float, Count)                           \
    X(OriginX, "OriginX", float, 0.0f, Float, Float, Count)                                                           \
    X(OriginY, "OriginY", float, 0.0f, Float, Float, Count)                                                           \
    X(EaseIn, "EaseIn", float, 0.0f, Float, Float, Count)                                                             \
    X(EaseOut, "EaseOut", float, 0.0f, Float, Float, Count)                                                           \
    X(Scale, "Scale", float, 1.0f, Float, Float, Count)                                                               \
    X(ScaleMin, "ScaleMin", float, 0.0f, Float, Float, Count)                                                         \
    X(ScaleMax, "ScaleMax", float, 0.0f, Float, Float, Count)                                                         \
    X(StartScale, "StartScale", float, 1.0f, Float, Float, Count)                                                     \
    X(EndScale, "EndScale", float, 1.0f, Float, Float, Count)                                                         \
    X(PhaseOffsetScale, "PhaseOffsetScale", float, 0.0f, Float, Float, Count)                                         \
    X(AttachedTextScalarX, "AttachedTextScalarX", float, 0.0f, Float, Float, Count)                                   \
    X(AttachedTextScalarY, "AttachedTextScalarY", float, 0.0f, Float, Float, Count)                                   \
    X(ScaleRadius, "ScaleRadius", float, 0.0f, Float, Float, Count)                                                   \
    X(ScaleWidth, "ScaleWidth", float, 0.0f, Float, Float, Count)                                                     \
    X(ScaleLength, "ScaleLength", float, 0.0f, Float, Float, Count)                                                   \
    X(ScaleX, "ScaleX", float, 1.0f, Float, Float, Count)                                                             \
    X(StartScaleX, "StartScaleX", float, 1.0f, Float, Float, Count)                                                   \
    X(EndScaleX, "EndScaleX", float, 1.0f, Float, Float, Count)                                                       \
    X(ScaleY, "ScaleY", float, 1.0f, Float, Float, Count)                                                             \
    X(StartScaleY, "StartScaleY", float, 1.0f, Float, Float, Count)                                                   \
    X(EndScaleY, "EndScaleY", float, 1.0f, Float, Float, Count)                                                       \
    X(PostRotateScaleX, "PostRotateScaleX", float, 1.0f, Float, Float, Count)                                         \
    X(PostRotateScaleY, "PostRotateScaleY", float, 1.0f, Float, Float, Count)                                         \
    X(OffsetX, "OffsetX", float, 0.0f, Float, Float, Count)                                                           \
    X(OffsetY, "OffsetY", float, 0.0f, Float, Float, Count)                                                           \
    X(StartOffsetX, "StartOffsetX", float, 0.0f, Float, Float, Count)                                                 \
    X(EndOffsetX, "EndOffsetX", float, 0.0f, Float, Float, Count)                                                     \
    X(StartOffsetY, "StartOffsetY", float, 0.0f, Float, Float, Count)                                                 \
    X(EndOffsetY, "EndOffsetY", float, 0.0f, Float, Float, Count)                                                     \
    X(OffsetZ, "OffsetZ", float, 0.0f, Float, Float, Count)                                                           \
    X(StartOffsetZ, "StartOffsetZ", float, 0.0f, Float, Float, Count)                                                 \
    X(EndOffsetZ, "EndOffsetZ", float, 0.0f, Float, Float, Count)                                                     \
    X(RotationSpeed, "RotationSpeed", float, 0.0f, Degrees, Float, Count)                                             \
    X(RandomRotationSpeedMin, "RandomRotationSpeedMin", float, 0.0f, Degrees, Float, Count)                           \
    X(RandomRotationSpeedMax, "RandomRotationSpeedMax", float, 0.0f, Degrees, Float, Count)                           \
    X(Velocity, "Velocity", float, 0.0f, Float, Float, Count)                                                         \
    X(VelocityMin, "VelocityMin", float, 0.0f, Float, Float, Count)                                                   \
    X(VelocityMax, "VelocityMax", float, 0.0f, Float, Float, Count)                                                   \
    X(OwnerVelocityFraction, "OwnerVelocityFraction", float, 0.0f, Float, Float, Count)                               \
    X(UpwardVelocity, "UpwardVelocity", float, 0.0f, Float, Float, Count)                                             \
    X(UpwardVelocityMin, "UpwardVelocityMin", float, 0.0f, Float, Float, Count)                                       \
    X(UpwardVelocityMax, "UpwardVelocityMax", float, 0.0f, Float, Float, Count)                                       \
    X(Gravity, "Gravity", float, 0.0f, Float, Float, Count)                                                           \
    X(Acceleration, "Acceleration", float, 0.0f, Float, Float, Count)                                                 \
    X(RandomAccelerationMin, "RandomAccelerationMin", float, 0.0f, Float, Float, Count)                               \
    X(RandomAccelerationMax, "RandomAccelerationMax", float, 0.0f, Float, Float, Count)                               \
    X(PhaseOffsetShiftOverDuration, "PhaseOffsetShiftOverDuration", float, 0.0f, Float, Float, Count)                 \
    X(StartFraction, "StartFraction", float, 0.0f, Float, Float, Count)                                               \
    X(Alpha, "Alpha", float, 1.0f, Float, Float, Count)                                                               \
    X(AlphaMin, "AlphaMin", float, 0.0f, Float, Float, Count)                                                         \
    X(AlphaMax, "AlphaMax", float, 0.0f, Float, Float, Count)                                                         \
    X(Hue, "Hue", float, 0.0f, Float, Float, Count)                                                                   \
    X(Saturation, "Saturation", float, 0.0f, Float, Float, Count)                                                     \
    X(Value, "Value", float, 0.0f, Float, Float, Count)                                                               \
    X(StartRed, "StartRed", float, 0.0f, Float, Float, Count)                                                         \
    X(EndRed, "EndRed", float, 0.0f, Float, Float, Count)                                                             \
    X(StartGreen, "StartGreen", float, 0.0f, Float, Float, Count)                                                     \
    X(EndGreen, "EndGreen", float, 0.0f, Float, Float, Count)                                                         \
    X(StartBlue, "StartBlue", float, 0.0f, Float, Float, Count)                                                       \
    X(EndBlue, "EndBlue", float, 0.0f, Float, Float, Count)                                                           \
    X(StartAlpha, "StartAlpha", float, 0.0f, Float, Float, Count)                                                     \
    X(EndAlpha, "EndAlpha", float, 0.0f, Float, Float, Count)                                                         \
    X(PhaseOffsetColor, "PhaseOffsetColor", float, 0.0f, Float, Float, Count)                                         \
    X(FlashSpeed, "FlashSpeed", float, 0.0f, Float, Float, Count)                                                     \
    X(FlashMin, "FlashMin", float, 0.25f, Float, Float, Count)                                                        \
    X(FlashMax, "FlashMax", float, 0.65f, Float, Float, Count)                                                        \
    X(VisualFxIntervalMin, "VisualFxIntervalMin", float, 0.0f, Float, Float, Count)                                   \
    X(VisualFxIntervalMax, "VisualFxIntervalMax", float, 0.0f, Float, Float, Count)                                   \
    X(VisualFxDistanceMin, "VisualFxDistanceMin", float, 0.0f, Float, Float, Count)                                   \
    X(VisualFxDistanceMax, "VisualFxDistanceMax", float, 0.0f, Float, Float, Count)                                   \
    X(VisualFxDistanceMinChange, "VisualFxDistanceMinChange", float, 0.0f, Float, Float, Count)                       \
    X(VisualFxAngleOffset, "VisualFxAngleOffset", float, 0.0f, Float, Float, Count)                                   \
    X(VisualFxRadialOffsetLength, "VisualFxRadialOffsetLength", float, 0.0f, Float, Float, Count)                     \
    X(VisualFxRadialOffsetScaleY, "VisualFxRadialOffsetScaleY", float, 0.0f, Float, Float, Count)                     \
    X(VisualFxRadialOffsetStartAngle, "VisualFxRadialOffsetStartAngle", float, 0.0f, Float, Float, Count)             \
    X(VisualFxRadialOffsetIncrementAngle, "VisualFxRadialOffsetIncrementAngle", float, 0.0f, Float, Float, Count)     \
    X(VisualFxOffsetX, "VisualFxOffsetX", float, 0.0f, Float, Float, Count)                                           \
    X(VisualFxOffsetY, "VisualFxOffsetY", float, 0.0f, Float, Float, Count)                                           \
    X(NativeMoveSpeed, "NativeMoveSpeed", float, 0.0f, Float, Float, Count)                                           \
    X(ShakeSpeed, "ShakeSpeed", float, 0.0f, Float, Float, Count)                                                     \
    X(RandomShakeSpeedMin, "RandomShakeSpeedMin", float, 0.0f, Float, Float, Count)                                   \
    X(RandomShakeSpeedMax, "RandomShakeSpeedMax", float, 0.0f, Float, Float, Count)                                   \
    X(ShakeDistance, "ShakeDistance", float, 0.0f, Float, Float, Count)                                               \
    X(ShakeDuration, "ShakeDuration", float, 0.0f, Float, Float, Count)                                               \
    X(ShakeSpeedAcceleration, "ShakeSpeedAcceleration", float, 0.0f, Float, Float, Count)                             \
    X(ShakeDistanceAcceleration, "ShakeDistanceAcceleration", float, 0.0f, Float, Float, Count)                       \
    X(ShakeFalloffSpeed, "ShakeFalloffSpeed", float, 0.0f, Float, Float, Count)                                       \
    X(ZWobbleSpeed, "ZWobbleSpeed", float, 0.0f, Float, Float, Count)                                                 \
    X(ZWobbleDistance, "ZWobbleDistance", float, 0.0f, Float, Float, Count)                                           \
    X(StopSoundOnFinishFade, "StopSoundOnFinishFade", float, 0.0f, Float, Float, Count)                               \
    X(DangerDistance, "DangerDistance", float, 0.0f, Float, Float, Count)                                             \
    X(Ambient, "Ambient", float, -1.0f, Float, Float, Count)                                                          \
    X(Rumble, "Rumble", float, 0.0f, Float, Float, Count)                                                             \
    X(LeftRumble, "LeftRumble", float, 0.0f, Float, Float, Count)                                                     \
    X(RightRumble, "RightRumble", float, 0.0f, Float, Float, Count)                                                   \
    X(DeathFxThickness, "DeathFxThickness", float, 0.1f, Float, Float, Count)                                         \
    X(DeathFxEaseIn, "DeathFxEaseIn", float, 0.0f, Float, Float, Count)                                               \
    X(DeathFxEaseOut, "DeathFxEaseOut", float, 1.0f, Float, Float, Count)                                             \
    X(GrannyRotationX, "GrannyRotationX", float, 0.0f, Float, Float, Count)                                           \
    X(GrannyRotationY, "GrannyRotationY", float, 0.0f, Float, Float, Count)                                           \
    X(GrannyRotationZ, "GrannyRotationZ", float, 0.0f, Float, Float, Count)                                           \
    X(GrannyAnimationSpeed, "GrannyAnimationSpeed", float, 1.0f, Float, Float, Count)                                 \
    X(ModelCosmeticRotationSpeed, "ModelCosmeticRotationSpeed", float, 0.0f, Custom, Float, Count)                    \
    X(LocomotionWeight, "LocomotionWeight", float, 1.0f, Float, Float, Count)                                         \
    X(LeanStartBufferFrames, "LeanStartBufferFrames", float, 10.0f, Float, Float, Count)                              \
    X(LeanProgressionFrames, "LeanProgressionFrames", float, 30.0f, Float, Float, Count)                              \
    X(VisualFxManagerCap, "VisualFxManagerCap", int32_t, 500, Int32, Int32, Count)                                    \
    X(VisualFxManagerFrameCap, "VisualFxManagerFrameCap", int32_t, 20, Int32, Int32, Count)                           \
    X(VisualFxCap, "VisualFxCap", int32_t, 0, Int32, Int32, Count)                                                    \
    X(VisualFxCapMin, "VisualFxCapMin", int32_t, 0, Int32, Int32, Count)                                              \
    X(VisualFxCapMax, "VisualFxCapMax", int32_t, 0, Int32, Int32, Count)                                              \
    X(VisualFxFrameCap, "VisualFxFrameCap", int32_t, 0, Int32, Int32, Count)                                          \
    X(SoundAllowedAfterFrame, "SoundAllowedAfterFrame", int32_t, 2, Int32, Int32, Count)                              \
    X(SoundManagerCap, "SoundManagerCap", int32_t, 46, Int32, Int32, Count)                                           \
    X(NumFrames, "NumFrames", int32_t, 0, Int32, Int32, Count)                                                        \
    X(EditorFrame, "EditorFrame", int32_t, 1, Int32, Int32, Count)                                                    \
    X(DurationFrames, "DurationFrames", int32_t, 0, Int32, Int32, Count)                                              \
    X(NumAngles, "NumAngles", int32_t, 1, Int32, Int32, Count)                                                        \
    X(AngleNumOffset, "AngleNumOffset", int32_t, 0, Int32, Int32, Count)                                              \
    X(StartFrame, "StartFrame", int32_t, 1, Int32, Int32, Count)                                                      \
    X(EndFrame, "EndFrame", int32_t, 0, Int32, Int32, Count)                                                          \
    X(DeathFxFrameDuration, "DeathFxFrameDuration", int32_t, 0, Int32, Int32, Count)                                  \
    X(Color, "Color", Color, Color::FromPacked(0xFFFFFFFFu), Color, Color, Count)                                     \
    X(DeathFxColor, "DeathFxColor", Color, Color::FromPacked(0xFF000000u), Color, Color, Count)                       \
    X(EndSound, "EndSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                                 \
    X(Sound, "Sound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                                       \
    X(FootstepSound, "FootstepSound", SoundCue, SoundCue::kEmptyCue, SoundCue, None, Sound)                           \
    X(FilePath, "FilePath", HashGuid, HashGuid(), Path, StringId, Count)                                              \
    X(UseAttachedMarkerLocation, "UseAttachedMarkerLocation", HashGuid, HashGuid(), IdOrNull, StringId, Count)        \
    X(AttachedPointName, "AttachedPointName", HashGuid, HashGuid(), IdOrNull, None, Count)                            \
    X(GroupName, "GroupName", HashGuid, HashGuid(), IdOrNull, None, Count)                                            \
    X(DieWithoutOwnerAnimation, "DieWithoutOwnerAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Count)          \
    X(DieWithoutWeaponCharge, "DieWithoutWeaponCharge", HashGuid, HashGuid(), IdOrNull, StringId, Count)              \
    X(ChildAnimation, "ChildAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                          \
    X(VisualFx, "VisualFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                      \
    X(VisualFxGrannyAttachedMarkerLocation, "VisualFxGrannyAttachedMarkerLocation", HashGuid, HashGuid(), IdOrNull,   \
      StringId, Count)                                                                                                \
    X(CreateAnimation, "CreateAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                        \
    X(CancelAnimation, "CancelAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                        \
    X(ChainTo, "ChainTo", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                        \
    X(MoveAnimation, "MoveAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                            \
    X(StopAnimation, "StopAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                            \
    X(CreateAnimationOnEnd, "CreateAnimationOnEnd", HashGuid, HashGuid(), IdOrNull, StringId, Animation)              \
    X(FootstepFxL, "FootstepFxL", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                    \
    X(FootstepFxR, "FootstepFxR", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                    \
    X(Light, "Light", HashGuid, HashGuid(), Path, StringId, Animation)                                                \
    X(VideoTexture, "VideoTexture", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                  \
    X(DeathFxTexture, "DeathFxTexture", HashGuid, kDefaultDeathFxTexture, IdOrNull, StringId, Count)                  \
    X(GrannyModel, "GrannyModel", HashGuid, HashGuid(), Custom, StringId, Count)                                      \
    X(GrannyAnimation, "GrannyAnimation", HashGuid, HashGuid(), Custom, StringId, Count)                              \
    X(GrannyAttachedMarkerLocation, "GrannyAttachedMarkerLocation", HashGuid, HashGuid(), IdOrNull, StringId, Count)  \
    X(GrannyDrawBehindMarkerLocation, "GrannyDrawBehindMarkerLocation", HashGuid, HashGuid(), IdOrNull, StringId,     \
      Count)                                                                                                          \
    X(GrannyAttachedFiredByMarkerLocation, "GrannyAttachedFiredByMarkerLocation", HashGuid, HashGuid(), IdOrNull,     \
      StringId, Count)                                                                                                \
    X(LocomotionAnimation, "LocomotionAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Count)                    \
    X(LocomotionMask, "LocomotionMask", HashGuid, HashGuid(), IdOrNull, StringId, Count)                              \
    X(LocomotionType, "LocomotionType", HashGuid, HashGuid(), IdOrNull, StringId, Count)                              \
    X(DirectionChange180, "DirectionChange180", HashGuid, HashGuid(), IdOrNull, StringId, Count)                      \
    X(DirectionChange90L, "DirectionChange90L", HashGuid, HashGuid(), IdOrNull, StringId, Count)                      \
    X(DirectionChange90R, "DirectionChange90R", HashGuid, HashGuid(), IdOrNull, None, Count)                          \
    X(AdditiveData, "AdditiveData", std::vector<AdditiveData>, {}, Custom, None, Count)                               \
    X(Attachments, "Attachments", std::vector<AttachmentData>, {}, Custom, None, Count)                               \
    X(ForceInheritAttachments, "ForceInheritAttachments", std::vector<AttachmentData>, {}, Custom, None, Count)       \
    X(FrameData, "FrameData", std::vector<FrameData>, {}, Custom, None, Count)                                        \
    X(BlendData, "BlendData", std::vector<BlendData>, {}, Custom, None, Count)                                        \
    X(MaskData, "MaskData", std::vector<MaskData>, {}, Custom, None, Count)                                           \
    X(Slides, "Slides", std::vector<SlideData>, {}, Custom, None, Count)                                              \
    X(ExtraGrannyAnimations, "ExtraGrannyAnimations", std::vector<HashGuid>, {}, Custom, None, Count)                 \
    X(GrannyModelMaskTextures, "GrannyModelMaskTextures", std::vector<HashGuid>, {}, Custom, None, Count)             \
    X(Random, "Random", std::vector<HashGuid>, {}, Custom, None, Count)                                               \
    X(CreateAnimations, "CreateAnimations", std::vector<HashGuid>, {}, Custom, None, Count)                           \
    X(RequiredOwnerAnimations, "RequiredOwnerAnimations", std::vector<HashGuid>, {}, Custom, None, Count)             \
    X(BlockingOwnerAnimations, "BlockingOwnerAnimations", std::vector<HashGuid>, {}, Custom, None, Count)

struct AnimationDef
{
    // "EffectHelpers/DeathFx/DeathAlphaMaskBase": the mask of the death effect unless one is given.
    static const HashGuid kDefaultDeathFxTexture;

    VEL_ANIMATION_DEF_FIELDS(VEL_FIELD_MEMBER)

    // Sets the mode member offered under `key` from the enumerator name `value` (letter case
    // ignored; an unknown name is reported and stores 0) and answers true; false and no change for
    // any other key.
    bool SetEnumFieldFromString(const char* key, const char* value);
};

class AnimationData : public GameData
{
public:
    // The largest block of frames (angles times frames) a record builds names for: a frame name
    // ends in four digits, so no record has more distinct frames than that.
    static constexpr int64_t kMaxFrameEntries = 10000;
    // The longest FilePath that leaves room for four digits and the terminating NUL in a 512-byte
    // frame name.
    static constexpr size_t kMaxFilePathLength = 512 - 5 - 1;
    // What one animation file may add to the process-wide name table (its records' names and frame
    // names): far more than any file needs, and a small part of the table, so that no file can
    // fill it for the rest of the game.
    static constexpr uint32_t kFileNewNameLimit = 131072;
    static constexpr uint32_t kFileNewNameBytes = 3u << 20;

    AnimationData() = default;
    ~AnimationData() override = default;

    // "<name> AnimationData".
    std::string GetDebugName() const override;
    GameDataType GetType() const override { return GameDataType::Animation; }

    // The member of mDef offered under `key` (exact text, letter case counts): 277 of them. Name,
    // Organization and InheritFrom are not searched, nor the lists.
    PropertyInfo GetFieldByName(const char* key);
    // Appends the 287 names tools list, in their order: the offered members and eight names that
    // no member has.
    static void GetFieldNames(std::vector<const char*>& names);
    // AnimationDef::SetEnumFieldFromString of mDef.
    bool SetEnumFieldFromString(const char* key, const char* value);
    static const FieldTable& GetFieldTable();

    // Reads the animation file `path` of the resource folder `directory` into `map`. A file that
    // cannot be opened ("AnimationData %s Create Stream Had Errors.") or does not parse sets
    // ScriptManager::HasCrashed; one whose root does not start with an "Animations" array sets the
    // option InvalidData. Either way nothing of the file is read. Names a file would add past
    // kFileNewNameLimit or kFileNewNameBytes stay empty, and the file is reported.
    static void ReadFile(GameDataMap<AnimationData>& map, uint32_t directory, std::string_view path);
    // Reads one record object into `record`, a fresh record, and finalises it. The parent
    // ("InheritFrom", wherever it stands) must be a record of `map`; its body is copied first.
    // Keys are matched by their FNV-1a hash, then their text; an unknown key is reported ("Unknown
    // AnimationData attribute: %s in %s") and skipped.
    static void ReadRecord(const VBF_ReadContext& context, int32_t object, AnimationData& record, int32_t index,
                           GameDataMap<AnimationData>& map);
    // The parent's body, with the frame range cleared (NumFrames 0, StartFrame 1, EndFrame 0) so
    // that finalisation can tell whether the record gave one of its own.
    AnimationData& CopyFromParent(const AnimationData& parent);
    // Assigns the parent's body to this record's.
    void CopyDef(const AnimationData& parent);

    // Completes a record after reading, in order: the glyph of its texture, the parent's frame
    // range when it gave none (`parent` is the record it was copied from, or null), the frame
    // count from the range, the kind (loading its model and masks), the texture check, the frame
    // names, the force-inherited attachments and the CancelOverCap check. NumAngles below 1 is
    // reported and made 1.
    void Finalize(const AnimationData* parent);
    // With the option CheckNonExistingTextures: reports a first frame that has no ".png" under
    // "..\Assets\Textures" beside the content folder. A FilePath leading out of that folder
    // ("..", absolute) is reported and never looked up. Without that folder (a content folder
    // copied on its own) nothing is checked.
    void CheckTextureExists() const;
    // Names every frame ("<FilePath><4 digits>" for books and numbered slides) and sizes the cache
    // to match. A FilePath longer than kMaxFilePathLength, and a range of more than
    // kMaxFrameEntries entries (or of fewer than none), are reported and get no frames; frame
    // numbers outside 0-9999 are reported and their entries stay empty.
    void BuildFrames();

    // The index in mFrames of frame `frame` of angle block `angleIndex`.
    int32_t GetAngleFrameIndex(int32_t angleIndex, int32_t frame) const;
    // The angle block that a direction (radians) selects: 0 with one angle.
    int32_t GetAngleIndex(float angle) const;
    // The texture name of a frame; outside mFrames the missing texture's name, after the report
    // "Asking for non-existent frameNum" (TryGetFrameName: without it).
    HashGuid GetFrameName(int32_t frameIndex) const;
    HashGuid TryGetFrameName(int32_t frameIndex) const;
    // The frame's texture: the cached handle, else the asset manager's (cached unless it is a
    // placeholder). Outside the cache: reported, the missing texture's handle, nothing cached.
    TextureHandle GetFrameTexture(int32_t frameIndex);
    TextureHandle GetStartFrameTexture();
    // Refills the cache from the asset manager's current textures, recording no use and loading
    // nothing; a video record has none.
    void RefreshFramesCache();
    // True once every cache entry holds a valid handle (or the flag is set).
    bool CheckFramesCached() const;
    // Sets the flag when CheckFramesCached (it never clears); the flag.
    bool UpdateFramesCached();
    bool IsFramesCached() const { return mFramesCached; }

    bool HasPlaySpeed() const;
    bool HasDuration() const;
    Vector2 GetOffset() const;
    Vector2 GetOrigin() const;

    // Marks the model file `model` used as a model; a name no model file has is reported ("Missing
    // Granny file: %s at %s:%d"). The empty name does nothing.
    static void RegisterGrannyModel(HashGuid model);
    // Marks the model file `animation` used as an animation, the same way.
    static void RegisterGrannyAnimation(HashGuid animation);

    // The id of "null": the reserved name of no animation.
    static const HashGuid sNullAnimationName;

    AnimationDef mDef;
    std::vector<HashGuid> mFrames;
    std::vector<TextureHandle> mFramesCache;  // entries read and written atomically
    bool mFramesCached = false;

private:
    // The kind from what the record holds (a Graft record keeps its own); a model record loads its
    // model, its animation and its masks.
    void InferType();
};

// A record allocated with the tagged allocator (8-byte aligned, tagged with the caller's file,
// line and function), its storage zeroed, then constructed with the defaults.
AnimationData* NewAnimationData(const char* file, int line, const char* function);

// Writes `number` (0 to 9999) as exactly four digits at `buffer + position`, then a NUL.
void AppendFrameNumber(char* buffer, size_t position, int32_t number);
// True when the two names are equal after folding letters to lower case and space, '"', '\'',
// '\\' and the control characters to '-' (so "-" matches any of them).
bool PathNamesEqual(HashGuid a, HashGuid b);

// The file level: checks the root's "Animations" key and reads each record object of its array.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<AnimationData>& map);

}  // namespace vel
