/*
 * Turns the objects of an animation data file into finished records. ReadFile hands the file to
 * the shared record reader, and ReadRecord gives that reader a callback for the keys that need
 * more than a plain store, with the field table serving the others. One AnimationReadState per
 * record remembers the colour parts and which inherited lists were already emptied. The colour is
 * applied once the keys are read, and finalisation comes last because it works on the completed
 * body. Enumerator names, lookup by field name and the tools' name list live here too and use the
 * same tables.
 */
#include "Code/DataStructures/AnimationData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/MaterialManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <new>

namespace vel
{

// The "[SyntaxError][AnimationData]" reports have two blanks before their text.
template <>
struct RecordFileTraits<AnimationData>
{
    static constexpr RecordFileLabels kLabels = {kResourceAnimations,
                                                 "Animations",
                                                 "AnimationData",
                                                 "AnimationData",
                                                 "[SyntaxError][AnimationData]  ",
                                                 "animationDataMap.count( animationData->mName ) == 0",
                                                 true};
    // A key whose hash matches another's must not set that field.
    static constexpr KeyMatch kKeyMatch = KeyMatch::Text;
    static constexpr bool kObjectsOnly = true;

    // The path is returned whole, so a stream error names the file with its folders.
    static std::string StreamErrorName(std::string_view path) { return std::string(path); }
    // Allocations made here carry this fixed function text as their tag, whatever function the
    // reader calls NewRecord from.
    static AnimationData* NewRecord() { return NewAnimationData(__FILE__, __LINE__, "vel::VBF_Deserialize"); }
    static void ReportMissingParent(const VBF_ReadContext& context, int32_t object, HashGuid parent);
};

namespace
{
using AnimationReader = RecordFileReader<AnimationData>;

// The table's rows come from the header's field list. A row marked Custom there is read by
// ReadAnimationKey, so a new one also needs an AnimationKey, an entry in kAnimationKeys and a case
// in the switch.
VEL_DEFINE_FIELD_TABLE(kAnimationTable, AnimationDef, VEL_ANIMATION_DEF_FIELDS)

// The keys the record's reader handles itself besides the table's Custom rows: they must not
// collide with a row (a list's second spelling included).
static_assert(KeysAreFree(kAnimationTableRows::kIndex,
                          {VEL_RECORD_BASE_KEYS, "SortById", "Material", "Red", "Green", "Blue", "ClearSlides",
                           "ClearRandom", "ClearCreateAnimations", "ClearRequiredOwnerAnimations", "Additives",
                           "Frames", "Blends", "Masks", "Slide", "Randoms", "RequiredOwnerAnimation"}),
              "a key the animation reader handles itself has the hash of a field");
// Pins the hash of this spelling at build time: a change to HashStringFnv1a or to the literal
// stops the build here.
static_assert(HashStringFnv1a("OwnerHasNoUnitCollision") == 0xF52C6FB3u,
              "the flag after OwnerHasNoCollision keeps the key data files give it");

// The position of each text is its enumerator's value, from "Book" at 0 to "Model" at 8.
// EnumFromName and AnimationTypeToString both rely on that, so a new type goes in at the same
// place here and in the enum.
constexpr const char* kAnimationTypeNames[] = {"Book",  "Slide", "Constant", "ConstantNoUpdate", "Dataless", "Random",
                                               "Graft", "Text",  "Model"};
// Indexed by OwnerInheritMode: "Maintain" is 0, "Take" 1, "Ignore" 2.
constexpr const char* kOwnerInheritModeNames[] = {"Maintain", "Take", "Ignore"};
// Indexed by SkewAxis. "None" must stay at 0, the value an unknown text gives.
constexpr const char* kSkewAxisNames[] = {"None", "X", "Y"};

// The names tools list for a record: the offered members and eight names no member has, in the
// order tools show them.
// clang-format off
constexpr const char* kAnimationFieldNames[] = {
    "Type", "FilePath", "RequiresUnblocked", "NumFrames", "EditorFrame", "Duration", "DurationFrames",
    "RandomDurationMin", "RandomDurationMax", "PlaySpeed", "RandomPlaySpeedMin", "RandomPlaySpeedMax",
    "CameraDistancePerFrame", "DistancePerFrame", "NumAngles", "AngleNumOffset", "UseIsometricAngle",
    "AngleNumAngleOffset", "TimeModifierFraction", "SortFromOwner", "SortMode", "UseBoundsForSortDrawArea",
    "LocationFromOwner", "LocationZFromOwner", "UseBoundsFromOwner", "UseAttachedMarkerLocation",
    "GrannyAttachedMarkerLocation", "GrannyDrawBehindMarkerLocation", "GrannyAttachedFiredByMarkerLocation",
    "UseAttachedTipLocation", "AttachedTipLocationScaleY", "CancelAllAttached", "Angle", "AngleMin", "AngleMax",
    "StartAngle", "EndAngle", "AngleChangeSpeed", "AngleChangeSpeedMin", "AngleChangeSpeedMax",
    "AngleChangeAcceleration", "PingPongAngle", "ScaleXByObstacleCollision", "PhaseOffsetAngle", "UseOwnAngle",
    "AngleFromOwner", "UseFrameAngleFromOwner", "UseVelocityAngleFromOwner", "RandomOffsetX", "RandomOffsetY",
    "RandomOffsetScaleRadius", "RadialOffsetMin", "RadialOffsetMax", "RadialOffsetScaleY", "RadialOffsetScaleRadius",
    "FlipHorizontal", "RandomFlipHorizontal", "FlipWithMap", "FlipVertical", "RandomFlipVertical",
    "UseAttachedSpriteEffects", "UseAttachedFlasher", "UseAttachedShake", "UseAttachedTimeMultiplier",
    "UseAttachedAddColor", "OriginX", "OriginY", "EaseIn", "EaseOut", "SmoothStep", "Scale", "ScaleMin", "ScaleMax",
    "StartScale", "EndScale", "PingPongScale", "PhaseOffsetScale", "ScaleFromOwner", "AttachedTextScalarX",
    "AttachedTextScalarY", "ScaleRadius", "ScaleWidth", "ScaleLength", "ScaleUniform", "ScaleX", "StartScaleX",
    "EndScaleX", "ScaleY", "StartScaleY", "EndScaleY", "ScaleVectorFromOwner", "PostRotateScaleX", "PostRotateScaleY",
    "OffsetX", "OffsetY", "StartOffsetX", "EndOffsetX", "StartOffsetY", "EndOffsetY", "UseParentOffset",
    "UseOwnerAnimOffset", "OffsetZ", "StartOffsetZ", "EndOffsetZ", "OffsetFromParentZ", "RotationSpeed",
    "RandomRotationSpeedMin", "RandomRotationSpeedMax", "RandomRotation", "RotateWithGravity", "Velocity",
    "VelocityMin", "VelocityMax", "OwnerVelocityFraction", "UpwardVelocity", "UpwardVelocityMin", "UpwardVelocityMax",
    "Gravity", "Acceleration", "RandomAccelerationMin", "RandomAccelerationMax", "PingPongShiftOverDuration",
    "PhaseOffsetShiftOverDuration", "StartFrame", "EndFrame", "RandomStartFrame", "StartFraction", "IsometricSkew",
    "VisualFxUse3DAngle", "VisualFxUseLocationSincePrevSpawn", "Mirror", "MirrorInverted", "FlipOffset", "GroupName",
    "DrawBehindOwner", "ReRandomizeOnLoop", "Loop", "LoopFramesOnly", "HoldLastFrame", "PlayBackwards", "PingPong",
    "Color", "DeathFxColor", "Alpha", "AlphaMin", "AlphaMax", "Hue", "Saturation", "Value", "StartRed", "EndRed",
    "StartGreen", "EndGreen", "StartBlue", "EndBlue", "StartAlpha", "EndAlpha", "PingPongColor", "PhaseOffsetColor",
    "ColorFromOwner", "MaintainAlphaOnly", "FlashSpeed", "FlashMin", "FlashMax", "AddColor", "AllowRestart",
    "BlockNewOwnerAnims", "DieWithOwner", "DeathFxThickness", "DeathFxEaseIn", "DeathFxEaseOut",
    "DeathFxFrameDuration", "DieWithoutOwnerAnimation", "DieWithoutWeaponCharge", "ChildAnimation", "VisualFx",
    "VisualFxGrannyAttachedMarkerLocation", "VisualFxManagerCap", "VisualFxManagerFrameCap", "IgnoreFrameCap",
    "Enable3DShadow", "LargeObstacle3DModel", "Transparent3DModel", "Enable3DOutline", "Disable3DSpotlight",
    "DeathFxReverse", "CancelOnRestart", "MultiplicativeScaleRadius", "AllowTransitionBlend",
    "GrannyDieWithOwnerAnimation", "VerticalMaskInModelSpace", "VisualFxCap", "VisualFxCapMin", "VisualFxCapMax",
    "VisualFxIntervalMin", "VisualFxIntervalMax", "VisualFxDistanceMin", "VisualFxDistanceMax",
    "VisualFxDistanceMinChange", "VisualFxAngleOffset", "VisualFxRadialOffsetLength", "VisualFxRadialOffsetScaleY",
    "VisualFxRadialOffsetStartAngle", "VisualFxRadialOffsetIncrementAngle", "VisualFxFrameCap", "VisualFxOffsetX",
    "VisualFxOffsetY", "CreateAnimation", "CancelAnimation", "ChainTo", "MoveAnimation", "StopAnimation",
    "CreateAnimationOnEnd", "TransferChildren", "IgnoreIfMinConfigPreset", "TransferFrameFromThis",
    "TransferFrameToThis", "TransferDrawLayer", "TransferAngle", "SetOwnerEndAngle", "SnapOwnerToCurrentAngle",
    "SnapOwnerToAvailableAngle", "DisableOwnerInput", "DisableOwnerWeapons", "DisableOwnerRotation",
    "DisableOwnerInteract", "DisableOwnerManualInteract", "OwnerUntargetable", "FrameTargetRequired",
    "OwnerInvulnerable", "OwnerNoInvulnerableCoverage", "OwnerHasNoCollision", "OwnerImmobile", "AirborneZ",
    "CancelOnOwnerMove", "CancelWeaponCharges", "NativeMoveSpeed", "ShakeSpeed", "RandomShakeSpeedMin",
    "RandomShakeSpeedMax", "ShakeDistance", "ShakeDuration", "ShakeSpeedAcceleration", "ShakeDistanceAcceleration",
    "ShakeFalloffSpeed", "ShakeVertical", "ShakeHorizontal", "ZWobbleSpeed", "ZWobbleDistance", "UseChildZWobble",
    "UseAttachedGroup", "Sound", "StopSoundOnFinishFade", "SoundAllowedAfterFrame", "SoundManagerCap", "EndSound",
    "DangerDistance", "CancelOverCap", "OverlayVfx", "OnlyWhenVisible", "Ambient", "Light", "VideoTexture",
    "DeathFxTexture", "GrannyModel", "LocomotionMask", "LocomotionAnimation", "LocomotionType", "GrannyAnimation",
    "DirectionChange180", "DirectionChange90L", "DirectionChange90R", "Airborne", "Rumble", "LeftRumble",
    "RightRumble", "GrannyRotationX", "GrannyRotationY", "GrannyRotationZ", "GrannyAnimationSpeed",
    "ModelCosmeticRotationSpeed", "LeanStartBufferFrames", "LeanProgressionFrames", "LocomotionWeight",
    "GrannyNumLoops", "FootstepFxL", "FootstepFxR",
};
// clang-format on

static_assert(std::size(kAnimationFieldNames) == 287, "tools list 287 animation field names");

// Pi / 180, kept as a double so that rounding to float happens once, after the multiplication.
constexpr double kAnimationDegreesToRadians = 0.017453292519943295;

// The keys the record's reader handles itself.
enum class AnimationKey : uint8_t
{
    Type,
    SortById,
    Material,
    Red,
    Green,
    Blue,
    ClearSlides,
    ClearRandom,
    ClearCreateAnimations,
    ClearRequiredOwnerAnimations,
    CreateAnimations,
    ExtraGrannyAnimations,
    GrannyModelMaskTextures,
    // Several texts may lead to one enumerator: "Random" and "Randoms" both arrive here.
    Random,
    GrannyModel,
    GrannyAnimation,
    ModelCosmeticRotationSpeed,
    AdditiveData,
    Attachments,
    ForceInheritAttachments,
    FrameData,
    BlendData,
    MaskData,
    Slides,
    RequiredOwnerAnimations,
    BlockingOwnerAnimations,
};

// One spelling of a key with its hash and the action it selects. A list with two spellings has two
// entries with the same mKey.
struct AnimationKeyEntry
{
    uint32_t mHash;
    const char* mText;
    AnimationKey mKey;
};

// Computes the hash from the text itself, so the two cannot disagree in an entry.
constexpr AnimationKeyEntry MakeAnimationKey(const char* text, AnimationKey key)
{
    return AnimationKeyEntry{HashStringFnv1a(text), text, key};
}

// Sorted by hash, for a binary search.
constexpr auto kAnimationKeys = [] {
    // The size must match the number of entries. Too small does not compile, but one too many
    // would leave a zeroed entry with a null text, which the check for distinct hashes lets
    // through.
    std::array<AnimationKeyEntry, 33> keys = {
        MakeAnimationKey("Type", AnimationKey::Type),
        MakeAnimationKey("SortById", AnimationKey::SortById),
        MakeAnimationKey("Material", AnimationKey::Material),
        MakeAnimationKey("Red", AnimationKey::Red),
        MakeAnimationKey("Green", AnimationKey::Green),
        MakeAnimationKey("Blue", AnimationKey::Blue),
        MakeAnimationKey("ClearSlides", AnimationKey::ClearSlides),
        MakeAnimationKey("ClearRandom", AnimationKey::ClearRandom),
        MakeAnimationKey("ClearCreateAnimations", AnimationKey::ClearCreateAnimations),
        MakeAnimationKey("ClearRequiredOwnerAnimations", AnimationKey::ClearRequiredOwnerAnimations),
        MakeAnimationKey("CreateAnimations", AnimationKey::CreateAnimations),
        MakeAnimationKey("ExtraGrannyAnimations", AnimationKey::ExtraGrannyAnimations),
        MakeAnimationKey("GrannyModelMaskTextures", AnimationKey::GrannyModelMaskTextures),
        MakeAnimationKey("Random", AnimationKey::Random),
        MakeAnimationKey("Randoms", AnimationKey::Random),
        MakeAnimationKey("GrannyModel", AnimationKey::GrannyModel),
        MakeAnimationKey("GrannyAnimation", AnimationKey::GrannyAnimation),
        MakeAnimationKey("ModelCosmeticRotationSpeed", AnimationKey::ModelCosmeticRotationSpeed),
        MakeAnimationKey("AdditiveData", AnimationKey::AdditiveData),
        MakeAnimationKey("Additives", AnimationKey::AdditiveData),
        MakeAnimationKey("Attachments", AnimationKey::Attachments),
        MakeAnimationKey("ForceInheritAttachments", AnimationKey::ForceInheritAttachments),
        MakeAnimationKey("FrameData", AnimationKey::FrameData),
        MakeAnimationKey("Frames", AnimationKey::FrameData),
        MakeAnimationKey("BlendData", AnimationKey::BlendData),
        MakeAnimationKey("Blends", AnimationKey::BlendData),
        MakeAnimationKey("MaskData", AnimationKey::MaskData),
        MakeAnimationKey("Masks", AnimationKey::MaskData),
        MakeAnimationKey("Slides", AnimationKey::Slides),
        MakeAnimationKey("Slide", AnimationKey::Slides),
        MakeAnimationKey("RequiredOwnerAnimations", AnimationKey::RequiredOwnerAnimations),
        MakeAnimationKey("RequiredOwnerAnimation", AnimationKey::RequiredOwnerAnimations),
        MakeAnimationKey("BlockingOwnerAnimations", AnimationKey::BlockingOwnerAnimations),
    };
    // The sort runs during compilation, so entries may be written above in any order and the table
    // is ready before any start-up code runs.
    std::sort(keys.begin(), keys.end(),
              [](const AnimationKeyEntry& a, const AnimationKeyEntry& b) { return a.mHash < b.mHash; });
    return keys;
}();

// Sorting puts equal hashes side by side, so comparing neighbours finds every duplicate.
// FindAnimationKey looks at one entry per hash, so the second of two equal ones could never be
// found.
constexpr bool AnimationKeysAreDistinct()
{
    for (size_t i = 1; i < kAnimationKeys.size(); ++i)
    {
        if (kAnimationKeys[i - 1].mHash == kAnimationKeys[i].mHash)
            return false;
    }
    return true;
}
static_assert(AnimationKeysAreDistinct(), "two keys of the animation reader share a hash");

// The key the reader handles itself, by hash and then text; false for any other.
bool FindAnimationKey(const char* key, AnimationKey& found)
{
    // Letter case counts: both the hash and the text compare are made on the key as given, so
    // "frames" is not taken for "Frames".
    uint32_t hash = HashStringFnv1a(key);
    // Finds the first entry whose hash is not below the key's. That is the only candidate, because
    // the hashes are distinct.
    auto entry = std::lower_bound(kAnimationKeys.begin(), kAnimationKeys.end(), hash,
                                  [](const AnimationKeyEntry& a, uint32_t value) { return a.mHash < value; });
    // The end test must come first, since a hash above the last entry's gives no entry to read.
    // The text compare then turns away a foreign key that happens to share a hash. On false,
    // `found` is left unset.
    if (entry == kAnimationKeys.end() || entry->mHash != hash || strcmp(entry->mText, key) != 0)
        return false;
    found = entry->mKey;
    return true;
}

// The lists that a record's first key of theirs empties before it adds to them, so that a record
// that gives one replaces what it inherited while a second spelling in the same record adds on.
enum AnimationFreshList : uint8_t
{
    // The values index AnimationReadState::mEmptied, so they run from 0 without gaps.
    kFreshAdditives,
    kFreshAttachments,
    kFreshFrames,
    kFreshBlends,
    kFreshMasks,
    kFreshSlides,
    // Stays last: it is the number of lists above and sizes mEmptied.
    kFreshListCount,
};

// What one record's reading keeps beside the record.
struct AnimationReadState
{
    // Red, Green and Blue replace the colour after the loop, only when all three are given.
    float mRed = -1.0f;
    // Minus one means not given. Zero is a real colour part, so the test in ReadRecord is for at
    // least zero.
    float mGreen = -1.0f;
    float mBlue = -1.0f;
    // Starts all false for each record, since ReadRecord makes a new state every time.
    bool mEmptied[kFreshListCount] = {};
};

// Adds the value's elements to a list that may still hold the parent's. With three inherited
// frames, "FrameData" giving two leaves two, and a following "Frames" giving one in the same
// record leaves three.
template <typename T>
void AppendFreshList(const VBF_ReadContext& context, int32_t value, std::vector<T>& list, AnimationReadState& state,
                     AnimationFreshList which)
{
    // The list is emptied whatever the value holds, so an empty array under the first key clears
    // what was inherited.
    if (!state.mEmptied[which])
    {
        list.clear();
        state.mEmptied[which] = true;
    }
    VBF_DeserializeAppend(context, value, list);
}

// A null value keeps the list, after the report that an empty array is the way to clear it; any
// other value replaces it as the list reader does.
void ReplaceAnimationNameList(const VBF_ReadContext& context, int32_t value, std::vector<HashGuid>& list,
                              const char* key, HashGuid recordName)
{
    // Null is tested apart from the other unusable types because it alone gets a report; the
    // mistake it points to is writing null to mean an empty list.
    if (ConfigData::Type(context.pData, value) == ConfigDataType::Null)
    {
        // A local copy keeps the file name's text alive for both the log line and the assert.
        std::string file = VBF_GetCurrentFile();
        VEL_LOG(kLogError, "Error in %s (%s:%d): Use '%s = []' to clear", recordName.c_str(), file.c_str(),
                VBF_GetCurrentLine(), key);
        VEL_ASSERT_FAIL_MSG("Error in %s (%s:%d): Use '%s = []' to clear", recordName.c_str(), file.c_str(),
                            VBF_GetCurrentLine(), key);
        // Leaves before the clear below, so the inherited names stay in place.
        return;
    }
    ConfigDataType type = ConfigData::Type(context.pData, value);
    // A number, text or flag leaves the list untouched and is not reported here. This test must
    // precede the clear, or such a value would wipe the inherited names.
    if (type != ConfigDataType::Array && type != ConfigDataType::Object)
        return;
    // Emptied on each call, unlike AppendFreshList: if the key comes twice in a record, the later
    // one wins.
    list.clear();
    VBF_DeserializeAppend(context, value, list);
}

// Empties the list when the value reads as true. It acts at the moment its key is read, so entries
// the same record has already added go along with the inherited ones.
template <typename T>
void ClearListIf(const VBF_ReadContext& context, int32_t value, std::vector<T>& list)
{
    // Starts false, so a value that sets nothing keeps the list.
    bool clear = false;
    VBF_Deserialize(context, value, clear);
    if (clear)
        list.clear();
}

// Reads one key the reader handles itself into the record.
void ReadAnimationKey(const VBF_ReadContext& context, AnimationKey key, const char* keyText, int32_t value,
                      AnimationData& record, AnimationReadState& state)
{
    // The body may already hold the parent's values, so a case that stores nothing leaves the
    // inherited value standing.
    AnimationDef& def = record.mDef;
    switch (key)
    {
    // The value is stored before the check, so a type other than Graft is kept after the assert
    // and it is left to finalisation to infer the kind.
    case AnimationKey::Type:
        VBF_Deserialize(context, value, def.mType);
        if (def.mType != AnimationType::Graft)
            VEL_ASSERT_FAIL_MSG("Specificying animation Type is no longer neccesary! Please remove it on %s",
                                record.mName.c_str());
        break;
    // Only true has an effect. False does not put back another mode, so an inherited or earlier
    // SortMode remains.
    case AnimationKey::SortById:
    {
        bool byId = false;
        VBF_Deserialize(context, value, byId);
        if (byId)
            def.mSortMode = SortMode::Id;
        break;
    }
    // Another way to set the ambient value: the material manager reads the entry and writes into
    // the same member as the "Ambient" key.
    case AnimationKey::Material:
        MaterialManager::ReadAmbient(context, value, def.mAmbient);
        break;
    // The three parts are set aside in the state instead of changing mColor, because one or two of
    // them alone must not alter the colour.
    case AnimationKey::Red:
        VBF_Deserialize(context, value, state.mRed);
        break;
    case AnimationKey::Green:
        VBF_Deserialize(context, value, state.mGreen);
        break;
    case AnimationKey::Blue:
        VBF_Deserialize(context, value, state.mBlue);
        break;
    // The four Clear keys let a record drop inherited entries without giving new ones. Random and
    // RequiredOwnerAnimations need this most, as their own keys only add.
    case AnimationKey::ClearSlides:
        ClearListIf(context, value, def.mSlides);
        break;
    case AnimationKey::ClearRandom:
        ClearListIf(context, value, def.mRandom);
        break;
    case AnimationKey::ClearCreateAnimations:
        ClearListIf(context, value, def.mCreateAnimations);
        break;
    case AnimationKey::ClearRequiredOwnerAnimations:
        ClearListIf(context, value, def.mRequiredOwnerAnimations);
        break;
    // This and the next two keys replace the whole list. The key's text is passed on for the "Use
    // '%s = []' to clear" report.
    case AnimationKey::CreateAnimations:
        ReplaceAnimationNameList(context, value, def.mCreateAnimations, keyText, record.mName);
        break;
    case AnimationKey::ExtraGrannyAnimations:
        ReplaceAnimationNameList(context, value, def.mExtraGrannyAnimations, keyText, record.mName);
        break;
    case AnimationKey::GrannyModelMaskTextures:
        ReplaceAnimationNameList(context, value, def.mGrannyModelMaskTextures, keyText, record.mName);
        break;
    // Appends to whatever is inherited; ClearRandom is the key that empties the list.
    case AnimationKey::Random:
        VBF_DeserializeAppend(context, value, def.mRandom);
        // An entry written as "null" becomes the empty name, so it stays in the list as a choice
        // of no animation. The whole list is gone over, which is harmless for entries converted
        // earlier.
        std::replace(def.mRandom.begin(), def.mRandom.end(), AnimationData::sNullAnimationName, HashGuid());
        break;
    case AnimationKey::GrannyModel:
        VBF_DeserializeHashGuidOrNull(context, value, def.mGrannyModel);
        // Registers the name the body now holds, so the model file is marked as used while records
        // are read. An empty name does nothing.
        AnimationData::RegisterGrannyModel(def.mGrannyModel);
        break;
    case AnimationKey::GrannyAnimation:
        VBF_DeserializeHashGuidOrNull(context, value, def.mGrannyAnimation);
        // The same for the animation's file, registered in its own role as an animation.
        AnimationData::RegisterGrannyAnimation(def.mGrannyAnimation);
        break;
    case AnimationKey::ModelCosmeticRotationSpeed:
        VBF_Deserialize(context, value, def.mModelCosmeticRotationSpeed);
        // The data gives degrees and the body keeps radians: 90 becomes about 1.5708. The parent's
        // value was converted when the parent was read, so copying it needs no second conversion.
        def.mModelCosmeticRotationSpeed =
            static_cast<float>(def.mModelCosmeticRotationSpeed * kAnimationDegreesToRadians);
        break;
    // This and the other AppendFreshList cases differ only in the list and its flag. The flag must
    // belong to the list passed, or one list's key would stop another from being emptied.
    case AnimationKey::AdditiveData:
        AppendFreshList(context, value, def.mAdditiveData, state, kFreshAdditives);
        break;
    case AnimationKey::Attachments:
        AppendFreshList(context, value, def.mAttachments, state, kFreshAttachments);
        break;
    // Adds without emptying, so a record keeps the parent's forced attachments and puts its own
    // after them.
    case AnimationKey::ForceInheritAttachments:
        VBF_DeserializeAppend(context, value, def.mForceInheritAttachments);
        break;
    case AnimationKey::FrameData:
        AppendFreshList(context, value, def.mFrameData, state, kFreshFrames);
        break;
    case AnimationKey::BlendData:
        AppendFreshList(context, value, def.mBlendData, state, kFreshBlends);
        break;
    case AnimationKey::MaskData:
        AppendFreshList(context, value, def.mMaskData, state, kFreshMasks);
        break;
    case AnimationKey::Slides:
        AppendFreshList(context, value, def.mSlides, state, kFreshSlides);
        break;
    // Adds to the inherited names. ClearRequiredOwnerAnimations is the way to drop those.
    case AnimationKey::RequiredOwnerAnimations:
        VBF_DeserializeAppend(context, value, def.mRequiredOwnerAnimations);
        break;
    // Also adds to the inherited names, but has no Clear key of its own.
    case AnimationKey::BlockingOwnerAnimations:
        VBF_DeserializeAppend(context, value, def.mBlockingOwnerAnimations);
        break;
    }
}

// The text of the object's "Name" entry, or "" when it has none that is text.
const char* AnimationNameText(const VBF_ReadContext& context, int32_t object)
{
    int32_t name = ConfigData::ObjectLookup(context.pData, object, "Name");
    // The type is tested before the text is taken, so a "Name" that holds a number or an object
    // gives "".
    return ConfigData::Type(context.pData, name) == ConfigDataType::String ? ConfigData::ToString(context.pData, name)
                                                                           : "";
}

// Shared by the three ...FromName functions below; T picks the names through EnumNames<T>. Both
// ways of matching use the same list.
template <typename T>
T EnumFromName(const char* text, bool exact)
{
    const EnumInfo& info = EnumNames<T>::kInfo;
    // Without `exact` the parse and its report are left to ParseEnum, with null passed on as an
    // empty text.
    if (!exact)
        return static_cast<T>(ParseEnum(info, text != nullptr ? text : ""));
    uint32_t hash = HashStringFnv1a(text != nullptr ? text : "");
    // The index in mNames is the enumerator's value, so the loop counter can be cast straight to
    // T.
    for (uint32_t value = 0; value < info.mCount; ++value)
    {
        if (HashStringFnv1a(info.mNames[value]) == hash && strcmp(info.mNames[value], text) == 0)
            return static_cast<T>(value);
    }
    VEL_ASSERT_FAIL_MSG("Unknown %s enum value: %s", info.mOwner, text != nullptr ? text : "");
    // Zero is a real enumerator: Book, Maintain or None. A caller cannot tell a failed parse from
    // that name by the result alone.
    return static_cast<T>(0);
}
}  // namespace

// "AnimationData" is the owner text in the "Unknown %s enum value" report, so the three enums
// share the same wording there.
const EnumInfo EnumNames<AnimationType>::kInfo = MakeEnumInfo("AnimationData", kAnimationTypeNames);
const EnumInfo EnumNames<OwnerInheritMode>::kInfo = MakeEnumInfo("AnimationData", kOwnerInheritModeNames);
const EnumInfo EnumNames<SkewAxis>::kInfo = MakeEnumInfo("AnimationData", kSkewAxisNames);

const HashGuid AnimationDef::kDefaultDeathFxTexture = HashGuid::Intern("EffectHelpers/DeathFx/DeathAlphaMaskBase");
// Compared with the entries of a Random list, where this name stands for no animation.
const HashGuid AnimationData::sNullAnimationName = HashGuid::Intern("null");

// The template is private to this file, so these three functions are how other code reaches it.
AnimationType AnimationTypeFromName(const char* text, bool exact)
{
    return EnumFromName<AnimationType>(text, exact);
}

OwnerInheritMode OwnerInheritModeFromName(const char* text, bool exact)
{
    return EnumFromName<OwnerInheritMode>(text, exact);
}

SkewAxis SkewAxisFromName(const char* text, bool exact)
{
    return EnumFromName<SkewAxis>(text, exact);
}

const char* AnimationTypeToString(AnimationType type)
{
    // The bounds test covers values cast from a number: 8 gives "Model", 9 gives "Unknown" and
    // never reads past the array.
    auto value = static_cast<size_t>(type);
    return value < std::size(kAnimationTypeNames) ? kAnimationTypeNames[value] : "Unknown";
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, AnimationType& type)
{
    // Null when the value is not text, in which case `type` keeps what it held, such as the
    // parent's kind.
    const char* text = TakeTextValue(context, location);
    if (text != nullptr)
        type = AnimationTypeFromName(text, false);
}

bool AnimationDef::SetEnumFieldFromString(const char* key, const char* value)
{
    return SetEnumField(kAnimationTable, key, value, this);
}

// Works from the data object because no record is passed in. The child's name is looked up
// directly, so the report can name it even if the "Name" key has not been read yet.
void RecordFileTraits<AnimationData>::ReportMissingParent(const VBF_ReadContext& context, int32_t object,
                                                          HashGuid parent)
{
    const char* name = AnimationNameText(context, object);
    std::string file = VBF_GetCurrentFile();
    VEL_LOG(kLogError, "%s trying to inherit from %s which does not exist %s:%d", name, parent.c_str(), file.c_str(),
            VBF_GetCurrentLine());
    VEL_ASSERT_FAIL_MSG("%s trying to inherit from %s which does not exist %s:%d", name, parent.c_str(), file.c_str(),
                        VBF_GetCurrentLine());
}

// Makes the storage and the record in two steps, so the allocation can carry the caller's file,
// line and function.
AnimationData* NewAnimationData(const char* file, int line, const char* function)
{
    void* block = TaggedMemalign(alignof(AnimationData), sizeof(AnimationData), file, line, function);
    // A failed allocation is passed on as null, before anything is written to the block.
    if (block == nullptr)
        return nullptr;
    // Must come before construction: clearing afterwards would wipe the virtual table pointer and
    // the non-zero defaults. It also gives the padding bytes a known value.
    memset(block, 0, sizeof(AnimationData));
    return new (block) AnimationData();
}

std::string AnimationData::GetDebugName() const
{
    return std::string(mName.c_str()) + " AnimationData";
}

PropertyInfo AnimationData::GetFieldByName(const char* key)
{
    // The table's rows describe AnimationDef, so the base address is mDef and not the record. That
    // is why members outside the body cannot be found by name.
    return LookUpField(kAnimationTable, key, &mDef);
}

void AnimationData::GetFieldNames(std::vector<const char*>& names)
{
    // Only pointers to string literals are added. They stay valid for the whole run, and the
    // caller must not free them.
    names.insert(names.end(), std::begin(kAnimationFieldNames), std::end(kAnimationFieldNames));
}

bool AnimationData::SetEnumFieldFromString(const char* key, const char* value)
{
    return mDef.SetEnumFieldFromString(key, value);
}

const FieldTable& AnimationData::GetFieldTable()
{
    return kAnimationTable;
}

void AnimationData::ReadFile(GameDataMap<AnimationData>& map, uint32_t directory, std::string_view path)
{
    // Has to exist before reading begins, as it limits and counts the names interned while this
    // file is read. Past the limit new texts are refused and not added to the table.
    HashGuid::InternScope names(kFileNewNameLimit, kFileNewNameBytes);
    AnimationReader::ReadFile(map, directory, path);
    // Checked after the whole file is read, so one report gives the total of refused names. The
    // precision argument is needed because a string_view need not end in a NUL.
    VEL_CHECK(!names.IsExceeded() && !names.IsTableFull(), "names.GetNewTexts() <= kFileNewNameLimit", nullptr,
              "AnimationData %.*s adds more names than the name table allows; %u are left empty",
              static_cast<int>(path.size()), path.data(), names.GetRefusedTexts());
}

// Reads the keys, then applies the colour, then finalises. The index argument is not used.
void AnimationData::ReadRecord(const VBF_ReadContext& context, int32_t object, AnimationData& record, int32_t,
                               GameDataMap<AnimationData>& map)
{
    AnimationReadState state;
    // The callback answers whether it took the key. On false the shared reader is left to deal
    // with it, with kAnimationTable for the plain fields.
    AnimationReader::ReadRecord(context, object, record, map, kAnimationTable, [&](const char* key, int32_t value) {
        AnimationKey found;
        if (!FindAnimationKey(key, found))
            return false;
        ReadAnimationKey(context, found, key, value, record, state);
        return true;
    });
    // Runs after the loop, so a complete Red, Green and Blue win over "Color" wherever that stands
    // in the record, and the alpha becomes 1. Red 1 and Green 0 without Blue change nothing, as
    // Blue is still -1.
    if (state.mRed >= 0.0f && state.mGreen >= 0.0f && state.mBlue >= 0.0f)
        record.mDef.mColor = Color::FromFloats(1.0f, state.mBlue, state.mGreen, state.mRed);
    // Stays null for a record without a parent and for one whose parent is not in the map;
    // Finalize accepts both.
    const AnimationData* parent = nullptr;
    if (!record.mInheritFrom.empty())
    {
        // The parent has to be in the map already, so it must have been read before this record.
        auto found = map.find(record.mInheritFrom);
        parent = found != map.end() ? found->second : nullptr;
    }
    // Last, because it derives the frame count, the kind and the frame names from values that the
    // keys and the colour step above may still change.
    record.Finalize(parent);
}

// Copies the body only. The record's name, its frame names and its texture cache are not part of
// mDef and stay its own.
AnimationData& AnimationData::CopyFromParent(const AnimationData& parent)
{
    CopyDef(parent);
    // These three are the fields' defaults. If the parent's 1 to 30 were left here, finalisation
    // could not tell an inherited range from one the record gave; with 0, 1 and 0 it can, and
    // takes the parent's range itself.
    mDef.mNumFrames = 0;
    mDef.mStartFrame = 1;
    mDef.mEndFrame = 0;
    return *this;
}

// A plain assignment: the lists are copied element by element, so a later change to the child's
// lists does not reach the parent.
void AnimationData::CopyDef(const AnimationData& parent)
{
    mDef = parent.mDef;
}

// Entry point for a file's root; the reader makes the records with NewRecord and puts them in
// `map`.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<AnimationData>& map)
{
    AnimationReader::ReadRoot(context, root, map);
}

}  // namespace vel
