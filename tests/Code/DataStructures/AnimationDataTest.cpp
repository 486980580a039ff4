// Animation records: the defaults, the enumerations, copies, and reading animation files.
#include "Code/DataStructures/AnimationData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/MaterialManager.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Animation files in a temporary animation folder, read into the registry's map. The texture check
// is off unless a test turns it on: the folder has no textures beside it.
class AnimationDataTest : public testing::Test
{
protected:
    // Saves the process-wide settings before changing them, because TearDown writes the saved
    // values back. Reading a setting after the change would make the test's own value permanent
    // for the tests that follow.
    void SetUp() override
    {
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceAnimations);
        mSavedInvalidData = ConfigOptions::InvalidData;
        mSavedTextureCheck = ConfigOptions::CheckNonExistingTextures;
        ConfigOptions::CheckNonExistingTextures = false;
        FileSystem::SetResourceDirectory(kResourceAnimations, mFolder.Path());
        // The hook ignores the delay it is handed, so a read that is retried does not really wait.
        // FilesThatCannotBeRead asks for a file that does not exist and would otherwise be the
        // slow one.
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
    }

    // Undoes SetUp and clears what reading files leaves behind. The record map is static and
    // outlives the fixture, and record names are reused: "Parent" appears both in
    // ListsAndTheirClearKeys and in Inheritance. A leftover record would be reported as a
    // duplicate and upset the tests that count reports.
    void TearDown() override
    {
        GameDataManager::Release();
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceAnimations, mSavedFolder);
        ConfigOptions::InvalidData = mSavedInvalidData;
        ConfigOptions::CheckNonExistingTextures = mSavedTextureCheck;
        // Set to false outright and not restored, since a failed read leaves it true and SetUp
        // keeps no copy of it.
        ScriptManager::HasCrashed = false;
        Granny3D::Dispose();
    }

    // Writes the text to the temporary folder, then reads it by its bare file name, which is
    // resolved through the directory set in SetUp. Records are added to the shared map, so two
    // calls in one test accumulate; the duplicate test depends on that.
    void Read(const std::string& file, const std::string& text)
    {
        mFolder.Write(file, text);
        AnimationData::ReadFile(GameDataManager::sAnimationDataMap, kResourceAnimations, file);
    }

    // The records of one file "Test.sjson" holding `records` (the text inside the array).
    void ReadRecords(const std::string& records) { Read("Test.sjson", "Animations = [ " + records + " ]"); }

    // Looks a record up without inserting, so the size and emptiness checks on the map are not
    // disturbed. It returns null for an absent name; most callers dereference at once and
    // therefore need the record to have been read. The map keeps the record, so callers must not
    // delete it.
    static AnimationData* Record(const char* name)
    {
        auto found = GameDataManager::sAnimationDataMap.find(HashGuid(name));
        return found != GameDataManager::sAnimationDataMap.end() ? found->second : nullptr;
    }

    // Turns names into text so that a failed comparison prints readable words. An empty name
    // becomes an empty string, which is how NullRandoms can be compared with {"", "C", ""}.
    static std::vector<std::string> Texts(const std::vector<HashGuid>& names)
    {
        std::vector<std::string> texts;
        for (HashGuid name : names)
            texts.push_back(name.c_str());
        return texts;
    }

    // A member of the fixture, so it exists before SetUp asks for its path and is destroyed after
    // TearDown has pointed the resource directory back at the saved folder.
    test::TempDir mFolder;
    std::string mSavedFolder;
    // These initial values do not matter to TearDown, because SetUp overwrites them with the real
    // settings first.
    bool mSavedInvalidData = false;
    bool mSavedTextureCheck = true;
};

// Uses a plain TEST without the fixture, since a default record needs no folder or registry.
TEST(AnimationDataRecordTest, Defaults)
{
    AnimationData record;
    const AnimationDef& def = record.mDef;
    EXPECT_EQ(def.mType, AnimationType::ConstantNoUpdate);
    EXPECT_EQ(def.mSortMode, SortMode::Secondary);
    EXPECT_EQ(def.mSortFromOwner, OwnerInheritMode::Ignore);
    for (OwnerInheritMode mode : {def.mColorFromOwner, def.mScaleFromOwner, def.mScaleVectorFromOwner,
                                  def.mAngleFromOwner, def.mLocationFromOwner, def.mLocationZFromOwner})
        EXPECT_EQ(mode, OwnerInheritMode::Maintain);
    EXPECT_EQ(def.mIsometricSkew, SkewAxis::None);

    struct IntCase
    {
        const char* mName;
        int32_t mValue;
        int32_t mDefault;
    };
    // The default range is deliberately uneven: StartFrame is 1 while EndFrame and NumFrames are
    // 0, which stands for a range nobody has given yet. CopyFromParent resets a child to the same
    // three values.
    const IntCase ints[] = {
        {"StartFrame", def.mStartFrame, 1},
        {"EditorFrame", def.mEditorFrame, 1},
        {"NumAngles", def.mNumAngles, 1},
        {"SoundAllowedAfterFrame", def.mSoundAllowedAfterFrame, 2},
        {"SoundManagerCap", def.mSoundManagerCap, 46},
        {"VisualFxManagerCap", def.mVisualFxManagerCap, 500},
        {"VisualFxManagerFrameCap", def.mVisualFxManagerFrameCap, 20},
        {"NumFrames", def.mNumFrames, 0},
        {"EndFrame", def.mEndFrame, 0},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(c.mValue, c.mDefault) << c.mName;

    struct FloatCase
    {
        const char* mName;
        float mValue;
        float mDefault;
    };
    const FloatCase floats[] = {
        {"TimeModifierFraction", def.mTimeModifierFraction, -1.0f},
        {"Ambient", def.mAmbient, -1.0f},
        {"FlashMin", def.mFlashMin, 0.25f},
        {"FlashMax", def.mFlashMax, 0.65f},
        {"DeathFxThickness", def.mDeathFxThickness, 0.1f},
        {"DeathFxEaseOut", def.mDeathFxEaseOut, 1.0f},
        {"LeanStartBufferFrames", def.mLeanStartBufferFrames, 10.0f},
        {"LeanProgressionFrames", def.mLeanProgressionFrames, 30.0f},
        {"Scale", def.mScale, 1.0f},
        {"ScaleY", def.mScaleY, 1.0f},
        {"PostRotateScaleX", def.mPostRotateScaleX, 1.0f},
        {"RadialOffsetScaleY", def.mRadialOffsetScaleY, 1.0f},
        {"Alpha", def.mAlpha, 1.0f},
        {"GrannyAnimationSpeed", def.mGrannyAnimationSpeed, 1.0f},
        {"LocomotionWeight", def.mLocomotionWeight, 1.0f},
        {"PlaySpeed", def.mPlaySpeed, 0.0f},
        {"Angle", def.mAngle, 0.0f},
    };
    // Exact comparison is sound here even for 0.1 or 0.65, because a default written as the same
    // float literal has the same bits. No arithmetic lies between the two sides.
    for (const FloatCase& c : floats)
        EXPECT_EQ(c.mValue, c.mDefault) << c.mName;

    // The packed form keeps alpha in the top byte: 0xFF000000 is black with alpha 255, and white
    // has 255 in each of the four bytes.
    EXPECT_EQ(def.mColor.mPacked, 0xFFFFFFFFu);
    EXPECT_EQ(def.mDeathFxColor.mPacked, 0xFF000000u) << "opaque black";
    EXPECT_EQ(def.mDeathFxTexture, HashGuid("EffectHelpers/DeathFx/DeathAlphaMaskBase"));
    // These checks join several flags in one expression, so a failure says that one of them
    // differs but not which.
    EXPECT_TRUE(def.mUseIsometricAngle && def.mEnable3DShadow && def.mTransferCopyBody && def.mUseAttachedGroup);
    EXPECT_FALSE(def.mLoop || def.mHoldLastFrame || def.mDieWithOwner || def.mOwnerHasNoUnitCollision);
    EXPECT_FALSE(def.mSound.IsValid());
    EXPECT_TRUE(def.mFilePath.empty() && def.mChainTo.empty() && def.mSlides.empty() && def.mRandom.empty());
    EXPECT_TRUE(record.mFrames.empty() && record.mFramesCache.empty());
    EXPECT_FALSE(record.IsFramesCached());
}

TEST(AnimationDataRecordTest, NewRecordsAreTaggedAndNamed)
{
    // This record never enters the registry's map, so GameDataManager::Release would not free it.
    // The test owns it and has to pair the call with TaggedDelete below.
    AnimationData* record = NewAnimationData(__FILE__, __LINE__, "test");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mDef.mStartFrame, 1);
    EXPECT_TRUE(record->mName.empty() && record->mOrganization.empty() && record->mInheritFrom.empty());
    record->mName = HashGuid("Smoke");
    EXPECT_EQ(record->GetDebugName(), "Smoke AnimationData");
    EXPECT_EQ(record->GetType(), GameDataType::Animation);
    TaggedDelete(record, __FILE__, __LINE__, "test");
}

// The second argument selects exact matching. With false, "constantnoupdate" and "TAKE" match in
// any letter case; with true, the spelling must be identical.
TEST(AnimationDataRecordTest, EnumerationsFromText)
{
    EXPECT_EQ(AnimationTypeFromName("constantnoupdate", false), AnimationType::ConstantNoUpdate);
    EXPECT_EQ(AnimationTypeFromName("Model", true), AnimationType::Model);
    EXPECT_EQ(OwnerInheritModeFromName("TAKE", false), OwnerInheritMode::Take);
    EXPECT_EQ(SkewAxisFromName("y", false), SkewAxis::Y);
    EXPECT_EQ(SkewAxisFromName("Y", true), SkewAxis::Y);

    // The recorder starts after the valid conversions, so its count covers just the three bad
    // ones. An unknown text is reported and still yields a value: Book, Maintain or None. For the
    // type that fallback is not the default of a new record, which is ConstantNoUpdate.
    test::AssertRecorder recorder;
    EXPECT_EQ(AnimationTypeFromName("model", true), AnimationType::Book) << "the exact form keeps letter case";
    EXPECT_EQ(OwnerInheritModeFromName("Keep", false), OwnerInheritMode::Maintain);
    EXPECT_EQ(SkewAxisFromName("Z", true), SkewAxis::None);
    ASSERT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unknown AnimationData enum value: model");
    EXPECT_EQ(recorder.Records()[1].mMessage, "Unknown AnimationData enum value: Keep");

    EXPECT_STREQ(AnimationTypeToString(AnimationType::Graft), "Graft");
    EXPECT_STREQ(AnimationTypeToString(AnimationType::Model), "Model");
    // A number with no enumerator gives the text "Unknown" and not a null pointer, so the result
    // can be printed directly.
    EXPECT_STREQ(AnimationTypeToString(static_cast<AnimationType>(9)), "Unknown");
}

// Fills a parent with nested vectors, copies it both ways, then changes the copy to see that the
// parent is untouched.
TEST(AnimationDataRecordTest, CopiesAreDeep)
{
    AnimationData parent;
    parent.mName = HashGuid("Parent");
    parent.mDef.mSlides.resize(1);
    parent.mDef.mSlides[0].mFilePath = "Fx/One";
    parent.mDef.mMaskData.resize(1);
    parent.mDef.mMaskData[0].mSkeleton.resize(2);
    // A range that agrees with itself: frames 3 to 10 inclusive are 10 - 3 + 1 = 8 frames. Each
    // value differs from its default, so the reset in the child below is visible.
    parent.mDef.mNumFrames = 8;
    parent.mDef.mStartFrame = 3;
    parent.mDef.mEndFrame = 10;

    AnimationData child;
    child.mName = HashGuid("Child");
    child.CopyFromParent(parent);
    EXPECT_EQ(child.mName, HashGuid("Child")) << "only the body is copied";
    EXPECT_EQ(child.mDef.mSlides[0].mFilePath, "Fx/One");
    EXPECT_EQ(child.mDef.mMaskData[0].mSkeleton.size(), 2u);
    EXPECT_EQ(child.mDef.mNumFrames, 0) << "the range is cleared for the child's own";
    EXPECT_EQ(child.mDef.mStartFrame, 1);
    EXPECT_EQ(child.mDef.mEndFrame, 0);
    // Changes the child at two depths, a slide's path and the skeleton list inside a mask. If
    // either level were shared, the parent would lose "Fx/One" or its two skeleton entries.
    child.mDef.mSlides[0].mFilePath = "Fx/Two";
    child.mDef.mMaskData[0].mSkeleton.clear();
    EXPECT_EQ(parent.mDef.mSlides[0].mFilePath, "Fx/One");
    EXPECT_EQ(parent.mDef.mMaskData[0].mSkeleton.size(), 2u);

    AnimationData copy;
    copy.CopyDef(parent);
    EXPECT_EQ(copy.mDef.mNumFrames, 8) << "CopyDef keeps the range";
}

TEST_F(AnimationDataTest, FilesThatCannotBeRead)
{
    test::AssertRecorder recorder;
    // Calls ReadFile directly, because the Read helper would create the file first.
    AnimationData::ReadFile(GameDataManager::sAnimationDataMap, kResourceAnimations, "Missing.sjson");
    EXPECT_TRUE(recorder.Saw("AnimationData Missing.sjson Create Stream Had Errors."));
    EXPECT_TRUE(ScriptManager::HasCrashed);
    // Cleared between the two cases, so that the next check proves the broken file raised the flag
    // itself.
    ScriptManager::HasCrashed = false;

    // The text ends inside the object, with both the brace and the bracket unclosed. Such a syntax
    // error raises HasCrashed and leaves InvalidData alone, whereas a well-formed file of the
    // wrong shape raises InvalidData, as the next test shows.
    Read("Broken.sjson", "Animations = [ { Name = \"A\" ");
    EXPECT_TRUE(recorder.Saw("[SyntaxError][AnimationData]  Game is NOT playable, Syntax error in "));
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_FALSE(ConfigOptions::InvalidData);
    EXPECT_TRUE(GameDataManager::sAnimationDataMap.empty());
}

TEST_F(AnimationDataTest, FilesOfTheWrongShape)
{
    struct Case
    {
        const char* mText;
        const char* mReport;
    };
    // Three shapes that parse but hold no usable array: a key in the wrong letter case, an empty
    // file, and an object where the array belongs. The empty file is reported as a missing bracket
    // and not as a missing key.
    const Case cases[] = {
        {"animations = [ { Name = \"A\" } ]", "[SyntaxError][AnimationData] should start with \"Animations\" key "},
        {"", "[SyntaxError][AnimationData] expected [ in "},
        {"Animations = { Name = \"A\" }", "[SyntaxError][AnimationData] expected [ in "},
    };
    for (const Case& c : cases)
    {
        // The flag stays true once raised, so it is lowered for each case. The recorder is new for
        // each case too: the last two expect the same report, and a shared recorder would let the
        // earlier one satisfy the later.
        ConfigOptions::InvalidData = false;
        test::AssertRecorder recorder;
        Read("Shape.sjson", c.mText);
        EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mText;
        EXPECT_TRUE(ConfigOptions::InvalidData) << c.mText;
        EXPECT_TRUE(GameDataManager::sAnimationDataMap.empty()) << c.mText;
    }
}

TEST_F(AnimationDataTest, ValuesAreConverted)
{
    // In the raw string the doubled backslash reaches the reader as written, and the reader turns
    // it into one. The stored path therefore starts as Fx\Sparks//Big before it is normalised.
    ReadRecords(R"({
        Name = "Converted"
        Angle = 90
        DurationFrames = 2.9
        DeathFxFrameDuration = 4.5
        Color = { Red = 0.5 }
        FilePath = "Fx\\Sparks//Big"
        Light = "Lights\\Glow"
        ModelCosmeticRotationSpeed = 180
        LocationFromOwner = "take"
        IsometricSkew = "x"
        ChainTo = "null"
        VideoTexture = "Intro"
        Sound = null
    }
    { Name = "NullPaths", FilePath = "null", Light = null })");
    const AnimationDef& def = Record("Converted")->mDef;
    // Angles are written in degrees and stored in radians: 90 becomes pi / 2 = 1.57079637, and the
    // rotation speed of 180 further down becomes pi.
    EXPECT_EQ(def.mAngle, 1.57079637f);
    // Fractions are dropped and not rounded up: 2.9 gives 2, and 4.5 gives 4.
    EXPECT_EQ(def.mDurationFrames, 2);
    EXPECT_EQ(def.mDeathFxFrameDuration, 4);
    // A channel is scaled by 255 and cut to a whole number: 0.5 * 255 = 127.5 gives 127. Channels
    // the file leaves out stay at 255, so giving Red alone does not blacken the others.
    EXPECT_EQ(def.mColor.Red(), 127);
    EXPECT_EQ(def.mColor.Green(), 255);
    EXPECT_EQ(def.mColor.Alpha(), 255);
    // Backslashes become forward slashes and the doubled slash collapses to one. Two spellings of
    // one path thus end up as the same name, which matters because names are compared and not
    // paths.
    EXPECT_EQ(def.mFilePath, HashGuid("Fx/Sparks/Big"));
    EXPECT_EQ(def.mLight, HashGuid("Lights/Glow"));
    EXPECT_EQ(def.mModelCosmeticRotationSpeed, 3.1415927f);
    EXPECT_EQ(def.mLocationFromOwner, OwnerInheritMode::Take);
    EXPECT_EQ(def.mIsometricSkew, SkewAxis::X);
    EXPECT_TRUE(def.mChainTo.empty()) << "\"null\" names no record";
    EXPECT_EQ(def.mVideoTexture, HashGuid("Intro"));
    EXPECT_TRUE(Record("NullPaths")->mDef.mFilePath.empty());
    EXPECT_TRUE(Record("NullPaths")->mDef.mLight.empty());
    // A record that gives no Organization gets the normalised name of its file instead.
    EXPECT_EQ(Record("Converted")->mOrganization, HashGuid(PlatformFile::NormalizePath("Test.sjson").c_str()));
}

TEST_F(AnimationDataTest, KeysWithRulesOfTheirOwn)
{
    test::AssertRecorder recorder;
    ReadRecords(R"(
    { Name = "Grafted", Type = "Graft" }
    { Name = "Booked", Type = "book", NumFrames = 4 }
    { Name = "ById", SortById = true }
    { Name = "NotById", SortMode = "Isometric", SortById = false }
    { Name = "Mat", Material = { Ambient = 0.25 } }
    { Name = "MatThenAmbient", Material = { Ambient = 0.25 }, Ambient = 0.5 }
    { Name = "AmbientThenMat", Ambient = 0.5, Material = "NoSuchMaterial" }
    { Name = "AllColours", Red = 2, Green = 0, Blue = 0, Color = { Blue = 0.5 } }
    { Name = "TwoColours", Red = 1, Green = 0.5 }
    { Name = "NegativeColour", Red = 1, Green = 1, Blue = -0.5 }
    )");
    EXPECT_EQ(Record("Grafted")->mDef.mType, AnimationType::Graft) << "a graft keeps its kind";
    EXPECT_EQ(Record("Booked")->mDef.mType, AnimationType::Book);
    ASSERT_EQ(recorder.Count(), 1u) << "only the type that is not Graft is reported";
    EXPECT_EQ(recorder.Records()[0].mMessage,
              "Specificying animation Type is no longer neccesary! Please remove it on Booked");
    // SortById = true selects the Id mode, but false does not reset anything: NotById keeps the
    // Isometric mode from the key before it.
    EXPECT_EQ(Record("ById")->mDef.mSortMode, SortMode::Id);
    EXPECT_EQ(Record("NotById")->mDef.mSortMode, SortMode::Isometric);
    EXPECT_EQ(Record("Mat")->mDef.mAmbient, 0.25f);
    EXPECT_EQ(Record("MatThenAmbient")->mDef.mAmbient, 0.5f) << "the later key wins";
    // Keys apply in file order. The unknown material overwrites the 0.5 with 0, not with the
    // record default of -1.
    EXPECT_EQ(Record("AmbientThenMat")->mDef.mAmbient, 0.0f) << "an unknown material has no ambient";
    // Red = 2 is limited to 255. The three separate channels replace the Color block as a whole;
    // had its Blue = 0.5 survived, the blue channel would be 127 and not 0.
    EXPECT_EQ(Record("AllColours")->mDef.mColor.mPacked, Color(255, 0, 0, 255).mPacked)
        << "Red, Green and Blue win over Color wherever it stands";
    // The separate channels count only as a full set of three. With Blue absent, Red and Green are
    // ignored and the colour stays at the default white. A negative channel counts as absent, so
    // NegativeColour ends the same way.
    EXPECT_EQ(Record("TwoColours")->mDef.mColor.mPacked, 0xFFFFFFFFu);
    EXPECT_EQ(Record("NegativeColour")->mDef.mColor.mPacked, 0xFFFFFFFFu) << "a negative channel is not given";
}

TEST_F(AnimationDataTest, ListsAndTheirClearKeys)
{
    test::AssertRecorder recorder;
    ReadRecords(R"(
    { Name = "Parent", Random = [ "A" ], CreateAnimations = [ "X", "Y" ], Slides = [ {}, {} ],
      RequiredOwnerAnimations = [ "Idle" ], Attachments = { Name = "Old", ToBone = "Hand" },
      ForceInheritAttachments = { Name = "Kept", ToBone = "Hand" } }
    { Name = "Appended", InheritFrom = "Parent", Random = "B", Randoms = [ "B" ], RequiredOwnerAnimation = [ "Walk" ] }
    { Name = "ClearedFirst", InheritFrom = "Parent", ClearRandom = true, Random = [ "B" ] }
    { Name = "ClearedAfter", InheritFrom = "Parent", Random = [ "B" ], ClearRandom = true }
    { Name = "NullList", InheritFrom = "Parent", CreateAnimations = null }
    { Name = "EmptyList", InheritFrom = "Parent", CreateAnimations = [] }
    { Name = "OwnSlides", InheritFrom = "Parent", Slides = [ { Comment = "a" } ], Slide = { Comment = "b" } }
    { Name = "NullSlides", InheritFrom = "Parent", Slides = null }
    { Name = "OwnAttachments", InheritFrom = "Parent", Attachments = [ { Name = "New", ToBone = "Hand" } ],
      ForceInheritAttachments = [ { Name = "Added", ToBone = "Hand" }, { Name = "New", ToBone = "Head" } ] }
    { Name = "NullRandoms", Random = [ "null", "C", "null" ] }
    )");
    // The inherited "A" comes first and Randoms adds one "B". Had the plain text in Random been
    // accepted as well, the list would be A, B, B.
    EXPECT_EQ(Texts(Record("Appended")->mDef.mRandom), (std::vector<std::string>{"A", "B"}))
        << "a text is no list; Randoms appends";
    EXPECT_EQ(Texts(Record("Appended")->mDef.mRequiredOwnerAnimations), (std::vector<std::string>{"Idle", "Walk"}));
    // ClearRandom acts at its place among the keys. Standing first, it removes the inherited "A"
    // and the later "B" survives; standing last, it removes both.
    EXPECT_EQ(Texts(Record("ClearedFirst")->mDef.mRandom), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(Record("ClearedAfter")->mDef.mRandom.empty());
    // A null does not clear a list: the inherited X and Y remain and a report tells the author to
    // write [] for that. NullSlides below differs, because Slides empties the inherited entries
    // before it examines its value.
    EXPECT_EQ(Texts(Record("NullList")->mDef.mCreateAnimations), (std::vector<std::string>{"X", "Y"}));
    EXPECT_TRUE(recorder.Saw("Error in NullList ("));
    EXPECT_TRUE(recorder.Saw("): Use 'CreateAnimations = []' to clear"));
    EXPECT_TRUE(Record("EmptyList")->mDef.mCreateAnimations.empty());
    // The parent has two slides. Without the emptying step the child would have four, and if the
    // second key emptied as well, only "b" would be left.
    const std::vector<SlideData>& slides = Record("OwnSlides")->mDef.mSlides;
    ASSERT_EQ(slides.size(), 2u) << "the first key empties the inherited slides, the second adds to them";
    EXPECT_EQ(slides[0].mComment, "a");
    EXPECT_EQ(slides[1].mComment, "b");
    EXPECT_TRUE(Record("NullSlides")->mDef.mSlides.empty()) << "emptied before the value is looked at";
    EXPECT_EQ(Record("Parent")->mDef.mAttachments.size(), 2u) << "the force-inherited attachment joins";

    const std::vector<AttachmentData>& attachments = Record("OwnAttachments")->mDef.mAttachments;
    std::vector<std::string> names;
    for (const AttachmentData& attachment : attachments)
        names.push_back(attachment.mDef.mName.c_str());
    // "Old" is gone because the record has attachments of its own. "Kept" arrives from the
    // parent's forced list and "Added" from the record's own. The forced "New" on the Head bone is
    // skipped, since an attachment of that name is already present.
    EXPECT_EQ(names, (std::vector<std::string>{"New", "Kept", "Added"}))
        << "own attachments replace the parent's; force-inherited ones join unless the name is there";
    // The forced list itself keeps Kept, Added and New, including the entry that did not join, so
    // records inheriting from this one still receive it in their list.
    EXPECT_EQ(Record("OwnAttachments")->mDef.mForceInheritAttachments.size(), 3u);
    // The text "null" becomes an empty name but keeps its slot, so the entry count and the
    // position of "C" are preserved.
    EXPECT_EQ(Texts(Record("NullRandoms")->mDef.mRandom), (std::vector<std::string>{"", "C", ""}));
}

TEST_F(AnimationDataTest, Inheritance)
{
    test::AssertRecorder recorder;
    ReadRecords(R"(
    { Name = "Parent", Organization = "Org", PlaySpeed = 2, StartFrame = 1, EndFrame = 8, FilePath = "Fx/P" }
    { PlaySpeed = 3, Name = "Child", InheritFrom = "Parent" }
    { Name = "OwnStart", InheritFrom = "Parent", StartFrame = 2 }
    { Name = "Forward", InheritFrom = "Later", PlaySpeed = 4 }
    { Name = "Later" }
    )");
    AnimationData* child = Record("Child");
    EXPECT_EQ(child->mInheritFrom, HashGuid("Parent"));
    // PlaySpeed = 3 stands before InheritFrom in the file. If the parent were copied when its key
    // is met, its 2 would overwrite the child's 3.
    EXPECT_EQ(child->mDef.mPlaySpeed, 3.0f) << "the parent comes first wherever InheritFrom stands";
    EXPECT_EQ(child->mOrganization, HashGuid(PlatformFile::NormalizePath("Test.sjson").c_str()))
        << "only the body is inherited";
    // The child gives no range, so it ends with the parent's: frames 1 to 8, which is 8 frames.
    // Its frame names are the path plus a four-digit number, from Fx/P0001 onwards.
    EXPECT_EQ(child->mDef.mNumFrames, 8);
    EXPECT_EQ(child->mDef.mStartFrame, 1);
    EXPECT_EQ(child->mDef.mEndFrame, 8);
    EXPECT_EQ(child->mFrames.size(), 8u);
    EXPECT_EQ(child->mFrames[0], HashGuid("Fx/P0001")) << "frames are built for the record itself";

    AnimationData* ownStart = Record("OwnStart");
    // Giving StartFrame alone is enough to drop the parent's range. With the inherited EndFrame of
    // 8 there would be 7 frames, 2 to 8. A single frame uses the path itself, without a number.
    EXPECT_EQ(ownStart->mDef.mNumFrames, 1) << "its own range, none of the parent's: a single frame";
    EXPECT_EQ(ownStart->mDef.mType, AnimationType::ConstantNoUpdate);
    EXPECT_EQ(ownStart->mFrames, std::vector<HashGuid>{HashGuid("Fx/P")});

    // A parent must have been read before its child. "Later" stands after "Forward", so the link
    // is left empty and reported, while the record's own keys still apply.
    AnimationData* forward = Record("Forward");
    EXPECT_TRUE(forward->mInheritFrom.empty());
    EXPECT_EQ(forward->mDef.mPlaySpeed, 4.0f);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage,
              "Forward trying to inherit from Later which does not exist " + mFolder.File("Test.sjson") + ":5");
}

TEST_F(AnimationDataTest, DuplicatesAcrossFilesAndSourceLocations)
{
    test::AssertRecorder recorder;
    Read("A.sjson", "Animations = [ { Name = \"Twice\", PlaySpeed = 1 } ]");
    // Taken before the second file is read, because afterwards the map holds the new record under
    // this name.
    AnimationData* first = Record("Twice");
    Read("B.sjson", "Animations = [\n  {\n    PlaySpeed = 2\n    Name = \"Twice\"\n  }\n]");
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Duplicate AnimationData Name: Twice " + mFolder.File("B.sjson") + ":4");
    EXPECT_EQ(recorder.Records()[0].mExpression, "animationDataMap.count( animationData->mName ) == 0");
    EXPECT_EQ(Record("Twice")->mDef.mPlaySpeed, 2.0f) << "the later record replaces the earlier";
    // The replaced record is retired and not deleted at once, so a pointer taken earlier still
    // refers to a live record.
    EXPECT_EQ(GameDataManager::sRetiredData.back(), first) << "kept for animations that point at it";
    GameDataSourceLocation location = GameDataManager::GetSourceLocation(*Record("Twice"));
    EXPECT_EQ(location.file, mFolder.File("B.sjson"));
    EXPECT_EQ(location.line, 3) << "the line of the record's first key";
}

TEST_F(AnimationDataTest, UnknownAndCollidingKeys)
{
    // "ZzKrldIckh" has the FNV-1a hash of "Loop", and "ZzOXsJP1B4" that of "Name".
    test::AssertRecorder recorder;
    // A key must match in text as well as in hash. On hash alone, ZzKrldIckh would turn Loop on
    // and ZzOXsJP1B4 would rename the record to "Other", so that looking up "Keys" would find
    // nothing. The lower-case loop fails for its letter case.
    ReadRecords(
        R"({ Name = "Keys", loop = true, ZzKrldIckh = true, ZzOXsJP1B4 = "Other", Frames = [ { frame = 3 } ] })");
    AnimationData* record = Record("Keys");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->mDef.mLoop);
    EXPECT_TRUE(recorder.Saw("Unknown AnimationData attribute: loop in Keys"));
    EXPECT_TRUE(recorder.Saw("Unknown AnimationData attribute: ZzKrldIckh in Keys"));
    EXPECT_TRUE(recorder.Saw("Unknown AnimationData attribute: ZzOXsJP1B4 in Keys"));
    EXPECT_TRUE(recorder.Saw("Unknown param found in Framedata called frame"));
    // The unknown parameter is reported, but the frame entry that held it is still kept.
    EXPECT_EQ(record->mDef.mFrameData.size(), 1u);
}

TEST_F(AnimationDataTest, ElementsThatAreNoObjectsGiveNoRecord)
{
    test::AssertRecorder recorder;
    // Elements that are no objects are skipped one at a time, so the valid record after them is
    // still read.
    ReadRecords(R"(3, null, "Text", { Name = "Real" })");
    EXPECT_EQ(GameDataManager::sAnimationDataMap.size(), 1u);
    EXPECT_NE(Record("Real"), nullptr);
    EXPECT_EQ(recorder.Count(), 2u) << "the number and the text; null is no object either, silently";
    EXPECT_TRUE(recorder.Saw("[JsonReader][TypeError] Expected Object."));
}

TEST_F(AnimationDataTest, AFileAddsABoundedShareOfNames)
{
    // Each frame name of this record takes over 500 bytes of the name table: its 9,999 frames
    // would take 5 MB of the table's 8 MiB.
    const HashGuid::InternMark mark = HashGuid::MarkInternTable();
    const std::string path(AnimationData::kMaxFilePathLength - 6, 'p');
    {
        test::AssertRecorder recorder;
        ReadRecords("{ Name = \"Greedy\", FilePath = \"" + path + "\", EndFrame = 9999 }");
        ASSERT_EQ(recorder.Count(), 1u);
        EXPECT_TRUE(recorder.Saw("AnimationData Test.sjson adds more names than the name table allows; "));
        const AnimationData* greedy = Record("Greedy");
        ASSERT_NE(greedy, nullptr);
        // The frame list keeps its full length when the names run out. Early frames have names and
        // the last is empty, so code that walks the frames must expect empty names and not a
        // shorter list.
        ASSERT_EQ(greedy->mFrames.size(), 9999u);
        EXPECT_FALSE(greedy->mFrames.front().empty());
        EXPECT_TRUE(greedy->mFrames.back().empty());
        uint32_t count = 0;
        uint32_t bytes = 0;
        // The table reports its total use, which includes names from earlier tests, so the file's
        // own share is the difference from the mark.
        HashGuid::GetInternTableStats(count, bytes);
        EXPECT_LE(bytes - mark.mBytesUsed, AnimationData::kFileNewNameBytes);
    }
    // Release comes first, because the records hold names that the roll-back takes out of the
    // table.
    GameDataManager::Release();
    HashGuid::RollBackInternTable(mark);
}

TEST_F(AnimationDataTest, ModelRecordsRegisterTheirFiles)
{
    // Knight and the path of its animation are registered beforehand; Phantom is left out, which
    // is what produces the missing-file report for "Ghost".
    GameDataManager::sGrannyFileUsage[HashGuid("Knight")] = GrannyFileUsage::Unused;
    GameDataManager::sGrannyFilePaths[HashGuid("Knight_Swing")] = "Units\\Knight_Swing.gr2";
    test::AssertRecorder recorder;
    LogCapture log(kLogInfo | kLogError);
    ReadRecords(R"({ Name = "Swing", GrannyModel = "Knight", GrannyAnimation = "Knight_Swing",
                     Masks = [ { Name = "Arms" }, { Name = "Legs" } ], Random = [ "Other" ] }
                   { Name = "Ghost", GrannyModel = "Phantom" })");
    EXPECT_EQ(Record("Swing")->mDef.mType, AnimationType::Model) << "the model test comes before the random one";
    // LoadedModel here means that a record uses the model, not that loading worked: the file does
    // not exist, and the masks are refused below for that very reason.
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("Knight")), GrannyFileUsage::LoadedModel);
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("Knight_Swing")), GrannyFileUsage::NamedByAnimation);
    // The files are asked for in the records' order: the model, its animation, the second model.
    // No file exists, so the masks are refused.
    std::vector<std::string> asked;
    // Collects the names in log order and keeps repeats, so the comparison below checks both the
    // order of the requests and that each file is asked for once.
    for (const std::string& line : log.Lines())
    {
        for (const char* name : {"Knight.gr2.lz4", "Knight_Swing.gr2.lz4", "Phantom.gr2.lz4"})
        {
            if (line.find(std::string("Could not open optimized Granny file: ") + name) != std::string::npos)
                asked.push_back(name);
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Knight.gr2.lz4", "Knight_Swing.gr2.lz4", "Phantom.gr2.lz4"}));
    EXPECT_TRUE(recorder.Saw("Unable to create mask Arms: model Knight is not loaded"));
    EXPECT_TRUE(recorder.Saw("Unable to create mask Legs: model Knight is not loaded"));
    EXPECT_TRUE(recorder.Saw("Missing Granny file: Phantom at " + mFolder.File("Test.sjson") + ":3"));
    // Uses count and not the index operator, which would insert the very entry whose absence is
    // being tested.
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.count(HashGuid("Phantom")), 0u);
}

TEST_F(AnimationDataTest, FieldsByName)
{
    AnimationData record;
    // The expected answer for one key. A field that is found and names no other record has the
    // kind Count.
    struct Case
    {
        const char* mKey;
        TypeId mType;
        void* mAddress;
        bool mReference;
        GameDataType mKind;
    };
    // A key that is not found gives no type and a null address, but its kind is Animation, just
    // like a true reference such as ChainTo. Callers therefore have to look at the address or the
    // reference flag, and not at the kind alone. FilePath and Light are both names, yet only Light
    // refers to a record.
    const Case cases[] = {
        {"PlaySpeed", TypeId::Float, &record.mDef.mPlaySpeed, false, GameDataType::Count},
        {"playspeed", TypeId::None, nullptr, false, GameDataType::Animation},
        {"ChainTo", TypeId::StringId, &record.mDef.mChainTo, true, GameDataType::Animation},
        {"Light", TypeId::StringId, &record.mDef.mLight, true, GameDataType::Animation},
        {"Sound", TypeId::SoundCue, &record.mDef.mSound, true, GameDataType::Sound},
        {"FilePath", TypeId::StringId, &record.mDef.mFilePath, false, GameDataType::Count},
        {"DeathFxFrameDuration", TypeId::Int32, &record.mDef.mDeathFxFrameDuration, false, GameDataType::Count},
        {"Angle", TypeId::Float, &record.mDef.mAngle, false, GameDataType::Count},
        {"LocationFromOwner", TypeId::Enum8, &record.mDef.mLocationFromOwner, false, GameDataType::Count},
        {"Color", TypeId::Color, &record.mDef.mColor, false, GameDataType::Count},
        {"Slides", TypeId::None, nullptr, false, GameDataType::Animation},
        {"FootstepSound", TypeId::None, nullptr, false, GameDataType::Animation},
        {"GroupName", TypeId::None, nullptr, false, GameDataType::Animation},
        {"Name", TypeId::None, nullptr, false, GameDataType::Animation},
    };
    for (const Case& c : cases)
    {
        // The returned address points into this very record, so it is valid only while the record
        // lives, and writing through it changes the record.
        PropertyInfo info = record.GetFieldByName(c.mKey);
        EXPECT_EQ(info.mType, c.mType) << c.mKey;
        EXPECT_EQ(info.mAddress, c.mAddress) << c.mKey;
        EXPECT_EQ(info.mIsDataReference, c.mReference) << c.mKey;
        EXPECT_EQ(info.mDataType, c.mKind) << c.mKey;
    }
}

TEST(AnimationDataRecordTest, FieldNamesAndWhatTheyReach)
{
    // The entry "Before" shows that GetFieldNames appends and does not clear the list: 287 names
    // join it to make 288. The loop below starts at 1 to pass over it.
    std::vector<const char*> names = {"Before"};
    AnimationData::GetFieldNames(names);
    ASSERT_EQ(names.size(), 288u);
    EXPECT_STREQ(names[1], "Type");
    EXPECT_STREQ(names[2], "FilePath");
    EXPECT_STREQ(names.back(), "FootstepFxR");
    // Every offered member is in the list; the ten names that reach none are the eight without a
    // member and the two hidden members.
    AnimationData record;
    std::vector<std::string> unreached;
    for (size_t i = 1; i < names.size(); ++i)
    {
        if (record.GetFieldByName(names[i]).mAddress == nullptr)
            unreached.push_back(names[i]);
    }
    EXPECT_EQ(unreached, (std::vector<std::string>{"UseOwnerAnimOffset", "GroupName", "IgnoreFrameCap",
                                                   "Enable3DOutline", "AirborneZ", "ShakeVertical", "ShakeHorizontal",
                                                   "DirectionChange90R", "Airborne", "GrannyNumLoops"}));
}

TEST(AnimationDataRecordTest, EnumFieldsByName)
{
    AnimationData record;
    EXPECT_TRUE(record.SetEnumFieldFromString("LocationFromOwner", "ignore"));
    EXPECT_EQ(record.mDef.mLocationFromOwner, OwnerInheritMode::Ignore);
    EXPECT_TRUE(record.SetEnumFieldFromString("Type", "Slide"));
    EXPECT_EQ(record.mDef.mType, AnimationType::Slide);
    // The result tells whether the key names an enumeration field. Loop is a plain flag, so the
    // call returns false and leaves it unchanged.
    EXPECT_FALSE(record.SetEnumFieldFromString("Loop", "true"));
    EXPECT_FALSE(record.mDef.mLoop);

    test::AssertRecorder recorder;
    // A known key with an unknown text still returns true. The fallback Isometric is written over
    // the default Secondary, and the report is the only sign of the bad text.
    EXPECT_TRUE(record.SetEnumFieldFromString("SortMode", "Sideways"));
    EXPECT_EQ(record.mDef.mSortMode, SortMode::Isometric);
    EXPECT_TRUE(recorder.Saw("Unknown ThingData enum value: Sideways"));
    EXPECT_TRUE(record.SetEnumFieldFromString("IsometricSkew", "Z"));
    EXPECT_TRUE(recorder.Saw("Unknown AnimationData enum value: Z"));
}

TEST_F(AnimationDataTest, PropertiesByKindAndName)
{
    ReadRecords(R"({ Name = "Fast", PlaySpeed = 2.5 })");
    // The kind is matched in any letter case, but the field name is exact: "playspeed" yields a
    // value without a type.
    EXPECT_EQ(GameDataManager::GetPropertyValue("animation", "Fast", "PlaySpeed").ToFloat(), 2.5f);
    EXPECT_EQ(GameDataManager::GetPropertyValue("Animation", "Fast", "playspeed").GetType(), TypeId::None);
    EXPECT_EQ(GameDataManager::GetPropertyValue("Animation", "Fast", "Name").GetType(), TypeId::None)
        << "the record's base fields are not searched";
}

}  // namespace
}  // namespace vel
