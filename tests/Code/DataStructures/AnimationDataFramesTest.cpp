// The finalisation of animation records and their frames: ranges, kinds, frame names, the texture
// check, angle blocks and the frame cache.
#include "Code/DataStructures/AnimationData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Records finalised without a texture check, unless a test turns it on.
class AnimationFramesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both options are global, so their values are kept here and put back in TearDown for the
        // tests that follow.
        mSavedTextureCheck = ConfigOptions::CheckNonExistingTextures;
        ConfigOptions::CheckNonExistingTextures = false;
        // Frames not loaded yet are asked for on purpose: no missing-texture reports.
        mSavedAssetAsserts = ConfigOptions::AssetErrorAsserts;
        ConfigOptions::AssetErrorAsserts = false;
    }

    void TearDown() override
    {
        ConfigOptions::AssetErrorAsserts = mSavedAssetAsserts;
        ConfigOptions::CheckNonExistingTextures = mSavedTextureCheck;
        Granny3D::Dispose();
    }

    // A record named `name` on the texture path `path`, finalised after `setUp` filled its body.
    template <typename SetUp>
    static AnimationData Finalized(const char* name, const char* path, SetUp&& setUp)
    {
        AnimationData record;
        record.mName = HashGuid(name);
        record.mDef.mFilePath = HashGuid(path);
        setUp(record.mDef);
        // Finalized without a parent, so the result depends on nothing but what setUp wrote.
        record.Finalize(nullptr);
        return record;
    }

    // The names as text, which makes a mismatch readable; a frame left without a name shows as an
    // empty string.
    static std::vector<std::string> FrameTexts(const AnimationData& record)
    {
        std::vector<std::string> texts;
        for (HashGuid frame : record.mFrames)
            texts.push_back(frame.c_str());
        return texts;
    }

    bool mSavedAssetAsserts = true;
    bool mSavedTextureCheck = true;
};

TEST_F(AnimationFramesTest, RangesAndKinds)
{
    struct Case
    {
        const char* mName;
        // The input range. A 0 in the count or the end stands for a value the record leaves to be
        // worked out.
        int32_t mNumFrames, mStartFrame, mEndFrame, mNumAngles;
        size_t mSlides;
        float mDuration;
        bool mRandom;
        AnimationType mType;
        int32_t mFinalNumFrames, mFinalStartFrame, mFinalEndFrame;
    };
    // Frames 1 to 10 count 10 - 1 + 1 = 10, and 4 frames from 3 end at 3 + 4 - 1 = 6. A single
    // frame is a Book if it has two angles or starts at frame 2, and Constant if it has a
    // duration; the plain still is ConstantNoUpdate. Three slides make a Slide numbered from 1,
    // but a count of 4 against them wins and gives a Book. An entry in the random list makes the
    // record Random in spite of its 5 frames.
    const Case cases[] = {
        {"range gives the count", 0, 1, 10, 1, 0, 0.0f, false, AnimationType::Book, 10, 1, 10},
        {"count gives the end", 4, 3, 0, 1, 0, 0.0f, false, AnimationType::Book, 4, 3, 6},
        {"one frame, two angles", 1, 1, 0, 2, 0, 0.0f, false, AnimationType::Book, 1, 1, 1},
        {"one frame from frame 2", 1, 2, 0, 1, 0, 0.0f, false, AnimationType::Book, 1, 2, 2},
        {"still", 0, 1, 0, 1, 0, 0.0f, false, AnimationType::ConstantNoUpdate, 1, 1, 1},
        {"timed", 1, 1, 0, 1, 0, 2.0f, false, AnimationType::Constant, 1, 1, 1},
        {"slides", 0, 1, 0, 1, 3, 0.0f, false, AnimationType::Slide, 3, 1, 3},
        {"slides matching the count", 3, 5, 0, 1, 3, 0.0f, false, AnimationType::Slide, 3, 1, 3},
        {"slides against more frames", 4, 1, 0, 1, 3, 0.0f, false, AnimationType::Book, 4, 1, 4},
        {"random", 5, 1, 0, 1, 0, 0.0f, true, AnimationType::Random, 5, 1, 5},
    };
    test::AssertRecorder recorder;
    for (const Case& c : cases)
    {
        AnimationData record = Finalized(c.mName, "", [&](AnimationDef& def) {
            def.mNumFrames = c.mNumFrames;
            def.mStartFrame = c.mStartFrame;
            def.mEndFrame = c.mEndFrame;
            def.mNumAngles = c.mNumAngles;
            def.mSlides.resize(c.mSlides);
            def.mDuration = c.mDuration;
            if (c.mRandom)
                def.mRandom = {HashGuid("Other")};
        });
        EXPECT_EQ(record.mDef.mType, c.mType) << c.mName;
        EXPECT_EQ(record.mDef.mNumFrames, c.mFinalNumFrames) << c.mName;
        EXPECT_EQ(record.mDef.mStartFrame, c.mFinalStartFrame) << c.mName;
        EXPECT_EQ(record.mDef.mEndFrame, c.mFinalEndFrame) << c.mName;
    }
    // The end is derived before the slides renumber the range: 5 + 3 - 1 = 7. The start then
    // becomes 1, the 7 no longer fits, and after the report the end is set to 3.
    EXPECT_TRUE(recorder.Saw("EndFrame (7) != (StartFrame (1) + NumFrames (3)) - 1 for slides matching the count"));
}

TEST_F(AnimationFramesTest, KindsThatAreNotInferredOrComeFirst)
{
    test::AssertRecorder recorder;
    // A visual effect alone is enough for Constant, where the plain still of the table above
    // becomes ConstantNoUpdate.
    AnimationData visual = Finalized("Spawner", "", [](AnimationDef& def) { def.mVisualFx = HashGuid("Spark"); });
    EXPECT_EQ(visual.mDef.mType, AnimationType::Constant);
    // A kind of Graft set by the record is kept, although a range of 10 frames would otherwise
    // make it a Book.
    AnimationData graft = Finalized("Graft", "", [](AnimationDef& def) {
        def.mType = AnimationType::Graft;
        def.mEndFrame = 10;
    });
    EXPECT_EQ(graft.mDef.mType, AnimationType::Graft);
    EXPECT_TRUE(graft.mFrames.empty()) << "a graft has no frames of its own";
    // With a count of 1 the slides win, unlike the count of 4 in the table above. Both reports
    // follow from that: 1 is not the 3 slides, and the end derived from it, 1 + 1 - 1 = 1, is not
    // 1 + 3 - 1 = 3.
    AnimationData slides = Finalized("Mismatch", "Fx/S", [](AnimationDef& def) {
        def.mNumFrames = 1;
        def.mSlides.resize(3);
    });
    EXPECT_EQ(slides.mDef.mType, AnimationType::Slide);
    EXPECT_EQ(slides.mDef.mNumFrames, 3);
    EXPECT_EQ(slides.mDef.mEndFrame, 3);
    ASSERT_EQ(recorder.Count(), 2u) << "the count, and the end frame its count gave";
    EXPECT_EQ(recorder.Records()[0].mMessage, "NumFrames (1) does not match Slides count (3) for Mismatch");
    EXPECT_EQ(recorder.Records()[0].mExpression, "mDef.mNumFrames == 0 || mDef.mNumFrames == mDef.mSlides.size()");
    EXPECT_EQ(recorder.Records()[1].mMessage, "EndFrame (1) != (StartFrame (1) + NumFrames (3)) - 1 for Mismatch");
}

TEST_F(AnimationFramesTest, InheritedRanges)
{
    AnimationData parent;
    parent.mDef.mNumFrames = 8;
    parent.mDef.mStartFrame = 1;
    parent.mDef.mEndFrame = 8;
    AnimationData keeps;
    // The order matters: the parent's values are copied first, the record's own go on top, and
    // Finalize gets the same parent to tell an inherited range from one the record set.
    keeps.CopyFromParent(parent);
    keeps.Finalize(&parent);
    EXPECT_EQ(keeps.mDef.mNumFrames, 8);
    EXPECT_EQ(keeps.mDef.mEndFrame, 8);
    EXPECT_EQ(keeps.mDef.mType, AnimationType::Book);

    AnimationData own;
    own.CopyFromParent(parent);
    // One differing value is enough: changing only the start also drops the inherited count and
    // end of 8.
    own.mDef.mStartFrame = 2;
    own.Finalize(&parent);
    EXPECT_EQ(own.mDef.mNumFrames, 1) << "a record that sets its range takes none of the parent's";
    EXPECT_EQ(own.mDef.mEndFrame, 1);
}

TEST_F(AnimationFramesTest, FrameNames)
{
    AnimationData book = Finalized("Smoke", "Fx/Smoke", [](AnimationDef& def) {
        def.mNumAngles = 2;
        def.mEndFrame = 10;
    });
    // Two angles of 10 frames each make 20, stored one angle block after the other. A name's
    // number is the start frame plus its index, so index 10, the first of angle 1, is 0011.
    ASSERT_EQ(book.mFrames.size(), 20u);
    EXPECT_EQ(book.mFramesCache.size(), 20u);
    EXPECT_EQ(book.mFrames[0], HashGuid("Fx/Smoke0001"));
    EXPECT_EQ(book.mFrames[9], HashGuid("Fx/Smoke0010"));
    EXPECT_EQ(book.mFrames[10], HashGuid("Fx/Smoke0011")) << "angle 1's frame 1";
    EXPECT_EQ(book.mFrames[19], HashGuid("Fx/Smoke0020"));
    // Angles count from 0 and frames from 1 here: 1 * 10 + (1 - 1) = 10.
    EXPECT_EQ(book.GetAngleFrameIndex(1, 1), 10);

    // Frames 3 and 4 give 2 per angle, so the second block goes on at 3 + 2 = 5.
    AnimationData later = Finalized("Later", "Fx/L", [](AnimationDef& def) {
        def.mStartFrame = 3;
        def.mEndFrame = 4;
        def.mNumAngles = 2;
    });
    EXPECT_EQ(FrameTexts(later), (std::vector<std::string>{"Fx/L0003", "Fx/L0004", "Fx/L0005", "Fx/L0006"}))
        << "angle blocks are numbered by NumFrames";

    // Three slides in two angles make 6 entries. A slide's own path doesn't shift the numbering:
    // index 2 is still 0003, and the same slide in the second block, index 4, keeps its place
    // without a name.
    AnimationData show = Finalized("Show", "Fx/Show", [](AnimationDef& def) {
        def.mNumAngles = 2;
        def.mSlides.resize(3);
        def.mSlides[1].mFilePath = "Fx/Own";
    });
    EXPECT_EQ(FrameTexts(show),
              (std::vector<std::string>{"Fx/Show0001", "Fx/Own", "Fx/Show0003", "Fx/Show0004", "", "Fx/Show0006"}))
        << "a slide with its own texture fills the first angle block only";

    // A still uses its path as it stands, with no frame number added.
    AnimationData still = Finalized("Still", "Fx/Still", [](AnimationDef&) {});
    EXPECT_EQ(FrameTexts(still), (std::vector<std::string>{"Fx/Still"}));
    EXPECT_EQ(still.mFramesCache.size(), 1u);
}

TEST_F(AnimationFramesTest, FramesThatCannotBeNamed)
{
    test::AssertRecorder recorder;
    // The limit applies to the path before its four digits are appended. One character more and
    // the record gets no frames at all; exactly at the limit it gets all three.
    const std::string longPath(AnimationData::kMaxFilePathLength + 1, 'a');
    AnimationData tooLong = Finalized("Long", longPath.c_str(), [](AnimationDef& def) { def.mEndFrame = 3; });
    EXPECT_TRUE(tooLong.mFrames.empty() && tooLong.mFramesCache.empty());
    EXPECT_TRUE(recorder.Saw("is longer than 507 characters. Shorten it."));
    const std::string longest(AnimationData::kMaxFilePathLength, 'a');
    AnimationData fits = Finalized("Fits", longest.c_str(), [](AnimationDef& def) { def.mEndFrame = 3; });
    EXPECT_EQ(fits.mFrames.size(), 3u) << "506 characters leave room for four digits";

    recorder.Clear();
    // Frames 10000 and 10001 need five digits. They stay in the list as empty names, so the
    // indexes of the others hold, and the one report names the first of them.
    AnimationData numbers = Finalized("Numbers", "Fx/N", [](AnimationDef& def) {
        def.mStartFrame = 9998;
        def.mEndFrame = 10001;
    });
    EXPECT_EQ(FrameTexts(numbers), (std::vector<std::string>{"Fx/N9998", "Fx/N9999", "", ""}));
    EXPECT_EQ(recorder.Count(), 1u) << "reported once per record";
    EXPECT_TRUE(recorder.Saw("Frame number 10000 of Numbers does not fit four digits"));

    recorder.Clear();
    // 9000 frames in 2 angles would be 18000 entries. Here the whole list is refused, where
    // Numbers above kept the names that fit.
    AnimationData huge = Finalized("Huge", "Fx/H", [](AnimationDef& def) {
        def.mEndFrame = 9000;
        def.mNumAngles = 2;
    });
    EXPECT_TRUE(huge.mFrames.empty());
    EXPECT_TRUE(recorder.Saw("Frames 1 to 9000 of 2 angles cannot be named for Huge"));
    // An end before the start leaves nothing to name, even though a count of 3 is given.
    AnimationData backwards = Finalized("Backwards", "Fx/B", [](AnimationDef& def) {
        def.mNumFrames = 3;
        def.mStartFrame = 10;
        def.mEndFrame = 2;
    });
    EXPECT_TRUE(backwards.mFrames.empty());
    EXPECT_TRUE(recorder.Saw("Frames 10 to 2 of 1 angles cannot be named for Backwards"));
}

TEST_F(AnimationFramesTest, VideoAndOtherChecks)
{
    test::AssertRecorder recorder;
    // The end frame of 5 produces no names, since a video record has neither frames nor a cache.
    // It comes out with mOnlyWhenVisible set, and playing backwards is reported.
    AnimationData video = Finalized("Intro", "Fx/Intro", [](AnimationDef& def) {
        def.mVideoTexture = HashGuid("Intro");
        def.mEndFrame = 5;
        def.mPlayBackwards = true;
    });
    EXPECT_TRUE(video.mFrames.empty() && video.mFramesCache.empty());
    EXPECT_TRUE(video.mDef.mOnlyWhenVisible);
    EXPECT_TRUE(recorder.Saw("PlayBackwards not supported for Bink animation Intro"));

    recorder.Clear();
    // The angle count multiplies the frames, so 0 would leave none; it is raised to 1 and
    // reported.
    AnimationData angles = Finalized("NoAngles", "Fx/A", [](AnimationDef& def) { def.mNumAngles = 0; });
    EXPECT_EQ(angles.mDef.mNumAngles, 1);
    EXPECT_TRUE(recorder.Saw("NumAngles (0) is below 1 for NoAngles"));

    struct CapCase
    {
        const char* mName;
        bool mLoop;
        float mPlaySpeed;
        int32_t mEndFrame;
        bool mReported;
    };
    // The report is for records that end by themselves: several frames and no loop. A speed of
    // 0.05 is slow enough to escape it and 0.1 is not, while 0 counts as no speed set rather than
    // as a very slow one. A record without a range has a single frame and is left alone.
    const CapCase caps[] = {
        {"short", false, 0.0f, 5, true},           {"looping", true, 0.0f, 5, false}, {"slow", false, 0.05f, 5, false},
        {"not slow enough", false, 0.1f, 5, true}, {"still", false, 0.0f, 0, false},
    };
    for (const CapCase& c : caps)
    {
        recorder.Clear();
        Finalized(c.mName, "", [&](AnimationDef& def) {
            def.mCancelOverCap = true;
            def.mLoop = c.mLoop;
            def.mPlaySpeed = c.mPlaySpeed;
            def.mEndFrame = c.mEndFrame;
        });
        EXPECT_EQ(recorder.Saw(std::string("CancelOverCap used on non-persistent animation ") + c.mName), c.mReported)
            << c.mName;
    }
}

TEST_F(AnimationFramesTest, TextureCheck)
{
    test::TempDir tree;
    // The files are empty because only their existence is checked.
    tree.Write("Assets/Textures/Fx/Smoke0001.png", "");
    tree.Write("Assets/Textures/Fx/Still.png", "");
    tree.Write("Content/packagever", "1");
    std::string savedContent = FileSystem::GetResourceDirectory(kResourceContent);
    // The texture folder is looked for beside the content folder, so this makes the tree's
    // Assets/Textures the place that is searched.
    FileSystem::SetResourceDirectory(kResourceContent, tree.File("Content"));
    ConfigOptions::CheckNonExistingTextures = true;

    struct Case
    {
        // A path that climbs out with "../", starts with "/" or names a drive is refused as
        // outside the texture folder. "..dots" is an ordinary name that happens to begin with two
        // dots, so it is merely reported as not existing.
        const char* mPath;
        int32_t mEndFrame;
        bool mRandom;
        const char* mReport;  // null when nothing is reported
    };
    // Only the first frame is looked for: Fx/Smoke passes with 10 frames although 0001 is the only
    // file. An extension in the path is replaced by .png, so Still.tga finds Still.png. With a
    // range, Fx/Still needs Still0001.png, and the plain file doesn't count. A random record has
    // no frames of its own to check, and the blank texture passes though no file was written for
    // it.
    const Case cases[] = {
        {"Fx/Smoke", 10, false, nullptr},
        {"Fx/Still", 0, false, nullptr},
        {"Fx/Still.tga", 0, false, nullptr},
        {"Fx/Gone", 0, false, "Fx/Gone.png which does not exist"},
        {"Fx/Still", 10, false, "Fx/Still0001.png which does not exist"},
        {"Fx/Gone", 0, true, nullptr},
        {"DEV/Blank_Invisible", 0, false, nullptr},
        {"../Secrets/Key", 0, false, "has a texture path outside the texture folder: ../Secrets/Key"},
        {"/etc/passwd", 0, false, "has a texture path outside the texture folder: /etc/passwd"},
        {"C:/Windows/Win", 0, false, "has a texture path outside the texture folder: C:/Windows/Win"},
        {"..dots/Name", 0, false, "which does not exist"},
    };
    for (const Case& c : cases)
    {
        test::AssertRecorder recorder;
        AnimationData record = Finalized("Checked", c.mPath, [&](AnimationDef& def) {
            def.mEndFrame = c.mEndFrame;
            if (c.mRandom)
                def.mRandom = {HashGuid("Other")};
        });
        // Exactly one report: a path outside the folder must not be reported as a missing file as
        // well.
        EXPECT_EQ(recorder.Count(), c.mReport != nullptr ? 1u : 0u) << c.mPath;
        if (c.mReport != nullptr)
        {
            EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mPath;
        }
        EXPECT_EQ(record.mFrames.empty(), c.mRandom) << "frames are still named: " << c.mPath;
    }
    // A content folder copied without the source art beside it has nothing to check against.
    test::TempDir alone;
    alone.Write("Content/packagever", "1");
    FileSystem::SetResourceDirectory(kResourceContent, alone.File("Content"));
    {
        test::AssertRecorder recorder;
        const AnimationData record = Finalized("Checked", "Fx/Gone", [](AnimationDef&) {});
        EXPECT_EQ(recorder.Count(), 0u);
        EXPECT_FALSE(record.mFrames.empty());
    }
    // The directory is global and both temporary folders vanish with this test, so the saved one
    // has to come back.
    FileSystem::SetResourceDirectory(kResourceContent, savedContent);
}

TEST_F(AnimationFramesTest, AngleBlocks)
{
    struct Case
    {
        int32_t mNumAngles;
        bool mIsometric;
        bool mMirror;
        int32_t mOffset;
        float mAngleOffset;
        float mAngle;
        int32_t mIndex;
    };
    // The largest float below a full turn. It rounds to block 8, which must wrap to 0, as there
    // are only blocks 0 to 7.
    const float justUnderTurn = std::nextafter(kTwoPi, 0.0f);
    // With 8 angles a block spans kPi / 4 and the angle goes to the nearest: 0.3 is 0.38 of a
    // block and gives 0, 0.4 is 0.51 and gives 1. The angle offset is subtracted before the
    // division, the number offset is added after it. Below zero the fraction is dropped toward
    // zero: -1.0 gives -1.27 + 0.5 = -0.77 and so 0, while -1.2 gives -1.03, so -1, which wraps to
    // 7.
    const Case cases[] = {
        {1, true, false, 0, 0.0f, 2.0f, 0},
        {8, true, false, 0, 0.0f, 0.0f, 0},
        {8, true, false, 0, 0.0f, justUnderTurn, 0},
        {8, false, false, 0, 0.0f, kPi / 2.0f, 2},
        {8, false, false, 0, 0.0f, 0.3f, 0},
        {8, false, false, 0, 0.0f, 0.4f, 1},
        {8, false, false, 1, 0.0f, kPi / 2.0f, 3},
        {8, false, false, 0, kPi / 4.0f, kPi / 2.0f, 1},
        {8, false, false, 0, 0.0f, -0.4f, 0},
        {8, false, false, 0, 0.0f, -1.0f, 0},
        {8, false, false, 0, 0.0f, -1.2f, 7},
        {8, false, true, 0, 0.0f, 3.0f * kPi / 4.0f, 1},
        {8, false, true, 0, 0.0f, 5.0f * kPi / 4.0f, 7},
        {8, false, true, 0, 0.0f, kPi, 0},
        {8, false, true, 0, 0.0f, kPi / 2.0f, 2},
        {4, false, false, 0, 0.0f, 100.0f, 60},
    };
    // Mirroring turns block i into 4 - i, wrapped: 3 becomes 1, 5 becomes 7, 4 becomes 0 and 2
    // stays. The wrap covers one turn only, so 100 radians with 4 angles round to 64 and give 64 -
    // 4 = 60. The result is a block number only for angles within about a turn.
    for (const Case& c : cases)
    {
        AnimationData record;
        record.mDef.mNumAngles = c.mNumAngles;
        record.mDef.mUseIsometricAngle = c.mIsometric;
        record.mDef.mMirror = c.mMirror;
        record.mDef.mAngleNumOffset = c.mOffset;
        record.mDef.mAngleNumAngleOffset = c.mAngleOffset;
        EXPECT_EQ(record.GetAngleIndex(c.mAngle), c.mIndex)
            << c.mNumAngles << " angles at " << c.mAngle << (c.mMirror ? " mirrored" : "");
    }
    // The isometric view flattens angles toward the horizontal before a block is chosen.
    AnimationData iso;
    // The isometric option is left at its default, which has to be on for the second check: taken
    // flat, 0.25 is 0.32 of a block and would give 0.
    iso.mDef.mNumAngles = 8;
    EXPECT_EQ(iso.GetAngleIndex(IsoProjectAngle(kPi / 4.0f)), 1);
    EXPECT_EQ(iso.GetAngleIndex(0.25f), 1) << "a shallow screen angle is a steeper ground angle";
}

TEST_F(AnimationFramesTest, FrameNamesOutsideTheRange)
{
    AnimationData record = Finalized("Two", "Fx/T", [](AnimationDef& def) { def.mEndFrame = 2; });
    // Indexes count from 0, so 1 is the frame numbered 0002 and 2 is the first one out of range.
    EXPECT_EQ(record.GetFrameName(1), HashGuid("Fx/T0002"));
    EXPECT_EQ(record.TryGetFrameName(-1), GameAssetManager::MISSING_TEXTURE_GUID);
    test::AssertRecorder recorder;
    // GetFrameName reports each bad index and still returns a usable name, that of the missing
    // texture.
    EXPECT_EQ(record.GetFrameName(2), HashGuid("Dev/Missing"));
    EXPECT_EQ(record.GetFrameName(-1), HashGuid("Dev/Missing")) << "a negative index is out of range";
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("Asking for non-existent frameNum"));
}

// Valid handles need the handle table, and lookups the asset manager.
class AnimationFrameCacheTest : public AnimationFramesTest
{
protected:
    void SetUp() override
    {
        AnimationFramesTest::SetUp();
        TextureHandleManager::Init();
        GameAssetManager::sInstance = &mAssets;
    }

    void TearDown() override
    {
        // The instance points at mAssets, a member of this fixture, so it must not outlive the
        // test.
        GameAssetManager::sInstance = nullptr;
        TextureHandleManager::Exit();
        AnimationFramesTest::TearDown();
    }

    TextureHandle AddTexture(const char* name)
    {
        // Creating a handle doesn't make it findable by name; registering it with the asset
        // manager does.
        TextureHandle handle = TextureHandleManager::CreateHandle(nullptr, HashGuid(name));
        mAssets.AddTexture(HashGuid(name), handle);
        return handle;
    }

    GameAssetManager mAssets;
};

TEST_F(AnimationFrameCacheTest, FramesAreCachedOnceTheirTextureIsThere)
{
    AnimationData record = Finalized("Walk", "Fx/W", [](AnimationDef& def) { def.mEndFrame = 2; });
    // Registered like any other texture, so that a lookup that falls back to it returns a handle
    // the test can tell from an empty one.
    const TextureHandle missing = AddTexture("Dev/Missing");
    const TextureHandle first = AddTexture("Fx/W0001");

    EXPECT_EQ(record.GetFrameTexture(0), first);
    EXPECT_EQ(record.mFramesCache[0], first);
    EXPECT_EQ(record.GetFrameTexture(1), missing) << "not loaded yet: the missing texture";
    // Were the placeholder stored, the slot would count as filled and Fx/W0002 would not show once
    // it is loaded.
    EXPECT_EQ(record.mFramesCache[1], TextureHandle()) << "a placeholder is never cached";
    EXPECT_FALSE(record.CheckFramesCached());
    EXPECT_FALSE(record.UpdateFramesCached());

    test::AssertRecorder recorder;
    EXPECT_EQ(record.GetFrameTexture(2), missing) << "outside the cache: the missing texture";
    EXPECT_EQ(record.GetFrameTexture(-3), missing);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "frameIndex < mFramesCache.size()");
    EXPECT_EQ(record.mFramesCache.size(), 2u) << "the cache is left alone";

    const TextureHandle second = AddTexture("Fx/W0002");
    // Index 1 is the second frame. The call also fills the last empty slot, which is why the cache
    // is complete on the next line.
    EXPECT_EQ(record.GetStartFrameTexture(), second) << "StartFrame 1 read as an index";
    EXPECT_TRUE(record.UpdateFramesCached());
    // With the names gone, the refill empties both slots, yet the flag stays set. It says that the
    // cache was complete once, not that it is now.
    mAssets.mTextureHandles.clear();
    record.RefreshFramesCache();
    EXPECT_EQ(record.mFramesCache[0], TextureHandle()) << "a refill finds what is registered now";
    EXPECT_TRUE(record.IsFramesCached()) << "the flag never clears";
}

TEST_F(AnimationFrameCacheTest, RefillsFindRegisteredTexturesOnly)
{
    AnimationData record = Finalized("Walk", "Fx/W", [](AnimationDef& def) { def.mEndFrame = 2; });
    const TextureHandle first = AddTexture("Fx/W0001");
    // The refill sizes the cache itself, one slot for each frame name, so it may start from an
    // empty one. A frame whose texture isn't registered gets an empty handle.
    record.mFramesCache.clear();
    record.RefreshFramesCache();
    ASSERT_EQ(record.mFramesCache.size(), 2u);
    EXPECT_EQ(record.mFramesCache[0], first);
    EXPECT_EQ(record.mFramesCache[1], TextureHandle());
    EXPECT_FALSE(record.UpdateFramesCached());
    // Registering a texture leaves the cache as it was; the slot is filled by the refill that
    // follows.
    AddTexture("Fx/W0002");
    record.RefreshFramesCache();
    EXPECT_TRUE(record.UpdateFramesCached());

    AnimationData empty;
    EXPECT_FALSE(empty.CheckFramesCached()) << "an empty cache is not complete";
    AnimationData video;
    video.mDef.mVideoTexture = HashGuid("Intro");
    // Set by hand, since finalizing a video names no frames. This way the empty cache is the
    // refill's own decision.
    video.mFrames = {HashGuid("Fx/W0001")};
    video.RefreshFramesCache();
    EXPECT_TRUE(video.mFramesCache.empty()) << "a video record has no frame textures";
}

TEST(AnimationDataQueriesTest, SmallQueries)
{
    AnimationData record;
    EXPECT_FALSE(record.HasPlaySpeed());
    EXPECT_FALSE(record.HasDuration());
    // A negative play speed counts as set, whereas a negative duration below counts as none.
    record.mDef.mRandomPlaySpeedMax = -1.0f;
    EXPECT_TRUE(record.HasPlaySpeed());
    record.mDef.mDurationFrames = 1;
    EXPECT_TRUE(record.HasDuration());
    // Cleared again, because a frame duration alone would make HasDuration true and hide the
    // negative mDuration.
    record.mDef.mDurationFrames = 0;
    record.mDef.mDuration = -1.0f;
    EXPECT_FALSE(record.HasDuration()) << "a negative duration is none";
    record.mDef.mOffsetX = 3.0f;
    record.mDef.mOffsetY = -4.0f;
    record.mDef.mOriginY = 2.0f;
    EXPECT_EQ(record.GetOffset(), Vector2(3.0f, -4.0f));
    EXPECT_EQ(record.GetOrigin(), Vector2(0.0f, 2.0f));
}

TEST(AnimationDataQueriesTest, FrameNumbersAndPathNames)
{
    // Room for 8 characters, four digits and the terminator, 13 of the 16 bytes.
    char buffer[16] = "Fx/Smoke";
    AppendFrameNumber(buffer, 8, 7);
    EXPECT_STREQ(buffer, "Fx/Smoke0007");
    // Writes at the given length over what is there and ends the string after the digits;
    // otherwise the rest of the earlier name would still follow 0123.
    AppendFrameNumber(buffer, 2, 123);
    EXPECT_STREQ(buffer, "Fx0123");
    AppendFrameNumber(buffer, 0, 9999);
    EXPECT_STREQ(buffer, "9999");

    struct Case
    {
        const char* mA;
        const char* mB;
        bool mEqual;
    };
    // Letter case is ignored, a dash matches a space or a backslash, and a single quote matches a
    // double one. A slash and a backslash still differ, and so do names of unequal length.
    const Case cases[] = {
        {"Dev/blank_invisible", "DEV/Blank_Invisible", true},   {"Dev/blank invisible", "Dev/blank-invisible", true},
        {"Dev\\blank'invisible", "Dev-blank\"invisible", true}, {"Dev/blank_invisible", "Dev\\blank_invisible", false},
        {"Dev/blank_invisible", "Dev/blank_invisibl", false},   {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathNamesEqual(HashGuid(c.mA), HashGuid(c.mB)), c.mEqual) << c.mA << " / " << c.mB;
}

// The registry's model-file maps, emptied after each test.
class AnimationModelFileTest : public testing::Test
{
protected:
    void TearDown() override
    {
        GameDataManager::sGrannyFileUsage.clear();
        GameDataManager::sGrannyFilePaths.clear();
    }
};

TEST_F(AnimationModelFileTest, ModelFileUses)
{
    // Known has a use but no path, OnDisk a path but no use yet. Both can be registered, so a file
    // already in use doesn't need a path.
    GameDataManager::sGrannyFileUsage[HashGuid("Known")] = GrannyFileUsage::NamedByAnimation;
    GameDataManager::sGrannyFilePaths[HashGuid("OnDisk")] = "Props\\OnDisk.gr2";
    GameDataManager::sGrannyFilePaths[HashGuid("NoPath")] = "";
    AnimationData::RegisterGrannyModel(HashGuid("Known"));
    AnimationData::RegisterGrannyModel(HashGuid("OnDisk"));
    // An empty name is passed over without adding an entry, as the final count of 2 shows.
    AnimationData::RegisterGrannyModel(HashGuid());
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("Known")), GrannyFileUsage::LoadedModel);
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("OnDisk")), GrannyFileUsage::LoadedModel);
    // The latest registration replaces the earlier use, here a loaded model.
    AnimationData::RegisterGrannyAnimation(HashGuid("OnDisk"));
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("OnDisk")), GrannyFileUsage::NamedByAnimation);
    {
        test::AssertRecorder recorder;
        // An empty path and a name without any path are both reported as missing, and neither gets
        // an entry: only Known and OnDisk remain.
        AnimationData::RegisterGrannyModel(HashGuid("NoPath"));
        AnimationData::RegisterGrannyAnimation(HashGuid("Nowhere"));
        EXPECT_EQ(recorder.Count(), 2u);
        EXPECT_TRUE(recorder.Saw("Missing Granny file: NoPath at "));
        EXPECT_TRUE(recorder.Saw("Missing Granny file: Nowhere at "));
    }
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.size(), 2u);
}

}  // namespace
}  // namespace vel
