/*
 * Reads ThingData blocks from inline text and checks how their keys are converted, merged with
 * inherited values and reported. Most tests go through ReadThing, which reads on top of a copy of
 * a start record, so a parent passed in acts as the inherited state and is not changed. What a key
 * does can depend on the values already there and on the order of keys in the block. The copy
 * tests then make sure that two records don't share points or an interaction block.
 */
#include "Code/DataStructures/ThingData.h"

#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/DataStructures/InteractData.h"
#include "DataDoc.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vel
{
namespace
{
// Keys missing from the body keep the values of start, which are the defaults if no start is
// given.
ThingData ReadThing(const std::string& body, const ThingData& start = ThingData())
{
    ThingData data(start);
    test::ReadObject(body, data);
    return data;
}

TEST(ThingDataTest, AnEmptyBlockKeepsEveryDefault)
{
    ThingData data = ReadThing("");
    const ThingData::Def& def = data.mDef;
    EXPECT_EQ(def.mGraphic, HashGuid("Blank"));
    EXPECT_EQ(def.mMeshType, MeshType::Vertical);
    EXPECT_EQ(def.mSortMode, SortMode::Isometric);
    EXPECT_EQ(def.mTallness, 85.0f);
    EXPECT_EQ(def.mGravity, 8000.0f);
    EXPECT_EQ(def.mGrip, std::numeric_limits<float>::max());
    EXPECT_EQ(def.mGrannyMaskScrollSize, 0.2f);
    EXPECT_EQ(def.mColor.mPacked, 0xFFFFFFFFu);
    EXPECT_EQ(def.mAmbient, 1.0f);
    EXPECT_TRUE(def.mAllowDrawableCache);
    EXPECT_TRUE(def.mTriggerOnSpawn);
    EXPECT_EQ(def.mInteract, nullptr);
    EXPECT_TRUE(def.mPoints.empty());
}

TEST(ThingDataTest, WholeNumberKeysFillSizeAndOffsetOnlyWhenTheyAreZero)
{
    ThingData parent;
    parent.mDef.mSize = Vector2(5.0f, 6.0f);
    struct Case
    {
        const char* mBody;
        const ThingData* mStart;
        Vector2 mSize;
        Vector2 mOffset;
    };
    // Fractions are cut toward zero: 10.7 gives 10 and -3.5 gives -3. The whole-number keys count
    // only while the vector as a whole is zero, whether its value came from the same block or from
    // the parent. So after Offset = {X = 1} the key OffsetY = 4 does nothing, although Y itself is
    // still 0.
    const Case cases[] = {
        {"Width = 10.7", nullptr, {10.0f, 0.0f}, {}},
        {"Width = 1, Height = 2, Size = {X = 5, Y = 6}", nullptr, {5.0f, 6.0f}, {}},
        {"Size = {X = 0, Y = 0}, Height = 3", nullptr, {0.0f, 3.0f}, {}},
        {"Width = 1", &parent, {5.0f, 6.0f}, {}},
        {"OffsetX = -3.5", nullptr, {}, {-3.0f, 0.0f}},
        {"Offset = {X = 1}, OffsetY = 4", nullptr, {}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ThingData data = ReadThing(c.mBody, c.mStart ? *c.mStart : ThingData());
        EXPECT_EQ(data.mDef.mSize.x, c.mSize.x) << c.mBody;
        EXPECT_EQ(data.mDef.mSize.y, c.mSize.y) << c.mBody;
        EXPECT_EQ(data.mDef.mOffset.x, c.mOffset.x) << c.mBody;
        EXPECT_EQ(data.mDef.mOffset.y, c.mOffset.y) << c.mBody;
    }
}

TEST(ThingDataTest, PointsReplaceInheritedOnesOncePerBlock)
{
    ThingData parent = ReadThing("Points = [{X = 1, Y = 1}, {X = 2, Y = 2}]");
    // The first of these keys drops the parent's two points, and the second adds to what this
    // block has already read: 1 + 2 = 3. A single object works like a list of one, and Point like
    // Points.
    ThingData child = ReadThing("Points = {X = 5, Y = 6}, Point = [null, {Y = 7}]", parent);
    ASSERT_EQ(child.mDef.mPoints.size(), 3u);
    EXPECT_EQ(child.mDef.mPoints[0].x, 5.0f);
    EXPECT_EQ(child.mDef.mPoints[1].x, 0.0f) << "a null item adds a zeroed point";
    EXPECT_EQ(child.mDef.mPoints[1].y, 0.0f);
    EXPECT_EQ(child.mDef.mPoints[2].y, 7.0f);
    EXPECT_EQ(parent.mDef.mPoints.size(), 2u);
    EXPECT_EQ(ReadThing("Tallness = 3", parent).mDef.mPoints.size(), 2u) << "no Points key keeps the parent's";
}

TEST(ThingDataTest, PointsPastTheLimitAreDropped)
{
    std::string points;
    // Makes 34 points with X from 0 to 33. The first 32 are kept, so the last one has X = 31, and
    // the two dropped ones share a single report.
    for (int i = 0; i < 34; ++i)
        points += "{X = " + std::to_string(i) + "} ";
    test::AssertRecorder recorder;
    ThingData data = ReadThing("Points = [" + points + "]");
    EXPECT_EQ(data.mDef.mPoints.size(), 32u);
    EXPECT_EQ(data.mDef.mPoints.back().x, 31.0f);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("ThingData Points past 32 are dropped"));
}

TEST(ThingDataTest, UsingEntriesMergeByName)
{
    test::AssertRecorder recorder;
    ThingData parent = ReadThing("Using = {Name = \"A\", Scale = 2}");
    // The parent already holds A with scale 2. Of the four entries here, A and the second B meet
    // an existing name and change nothing, so B and C are added to A, which makes 3.
    ThingData child =
        ReadThing("Usings = [{Name = \"A\", Scale = 5}, {Name = \"B\", Scale = 1, Tint = 3}, {Name = \"B\"}, {Name = \"C\"}]",
                  parent);
    ASSERT_EQ(child.mDef.mUsing.size(), 3u);
    EXPECT_EQ(child.mDef.mUsing[0].mName, HashGuid("A"));
    EXPECT_EQ(child.mDef.mUsing[0].mScale, 2.0f) << "the inherited entry keeps its scale";
    EXPECT_EQ(child.mDef.mUsing[1].mName, HashGuid("B"));
    EXPECT_EQ(child.mDef.mUsing[1].mScale, 1.0f) << "the first entry of a name wins";
    EXPECT_EQ(child.mDef.mUsing[2].mScale, 0.0f);
    EXPECT_EQ(recorder.Count(), 0u) << "other keys of an entry pass silently";
}

TEST(ThingDataTest, EnumTextsIgnoreCase)
{
    test::AssertRecorder recorder;
    EXPECT_EQ(ReadThing("MeshType = \"sPrItE\"").mDef.mMeshType, MeshType::Sprite);
    EXPECT_EQ(ReadThing("SortMode = \"secondary\"").mDef.mSortMode, SortMode::Secondary);
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_EQ(ReadThing("MeshType = \"Cube\"").mDef.mMeshType, MeshType::Flat) << "the first value, not the default";
    EXPECT_TRUE(recorder.Saw("Unknown ThingData enum value: Cube"));
    recorder.Clear();
    EXPECT_EQ(ReadThing("MeshType = 2").mDef.mMeshType, MeshType::Vertical) << "a number is no text: the field stays";
    EXPECT_TRUE(recorder.Saw("Expected String"));

    // The free parse functions ignore case as well.
    EXPECT_EQ(ParseJustification("center"), Justification::CENTER);
    EXPECT_EQ(ParseVerticalJustification("Bottom"), VerticalJustification::BOTTOM);
    EXPECT_EQ(ParseSortMode("FROMPARENT"), SortMode::FromParent);
}

TEST(ThingDataTest, MaterialsSetTheAmbient)
{
    struct Case
    {
        const char* mBody;
        float mAmbient;
    };
    // Names of materials, unlike enum texts, are matched with their case: "Shadowed" gives 0.7 but
    // "shadowed" gives 0. Material and Ambient write the same field, so the later key wins. A
    // number is neither a name nor a block and leaves the default of 1.
    const Case cases[] = {
        {"Material = \"Shadowed\"", 0.7f},
        {"Material = \"shadowed\"", 0.0f},
        {"Material = {Ambient = 0.5}", 0.5f},
        {"Material = \"Unlit\", Ambient = 0.3", 0.3f},
        {"Ambient = 0.3, Material = \"Default\"", 1.0f},
        {"Material = 0.4", 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadThing(c.mBody).mDef.mAmbient, c.mAmbient) << c.mBody;

    // The capture has to exist before the read to catch the message. A Material block without
    // Ambient keeps the 0.25 set just before it.
    LogCapture capture(kLogInfo);
    EXPECT_EQ(ReadThing("Ambient = 0.25, Material = {Red = 1}").mDef.mAmbient, 0.25f);
    EXPECT_EQ(capture.Count("Didn't find Ambient in Material."), 1u);
}

TEST(ThingDataTest, NamesOfFilesAreReadAsPaths)
{
    // Four backslashes in this literal are two in the text that is read. They come out as one
    // slash, and so does the doubled slash.
    ThingData data = ReadThing("Graphic = \"Units\\\\Boss//Idle\", Light = \"Lamps\\\\Red\", "
                               "ImpulsedFx = \"null\", AttachedAnim = \"Sparks\"");
    EXPECT_STREQ(data.mDef.mGraphic.c_str(), "Units/Boss/Idle");
    EXPECT_STREQ(data.mDef.mLight.c_str(), "Lamps/Red");
    EXPECT_TRUE(data.mDef.mImpulsedFx.empty());
    EXPECT_EQ(data.mDef.mAttachedAnim, HashGuid("Sparks"));
    // Graphic starts as "Blank", so an empty name shows that the text "null" clears the field and
    // doesn't just leave it alone.
    EXPECT_TRUE(ReadThing("Graphic = \"null\"").mDef.mGraphic.empty());
    EXPECT_TRUE(ReadThing("Light = \"null\"").mDef.mLight.empty());
}

TEST(ThingDataTest, UnknownKeysAreReportedInheritFromAmongThem)
{
    test::AssertRecorder recorder;
    // ThingData has no inheritance key of its own, so InheritFrom counts as unknown like the
    // misspelt Talness. Reading goes on after both, and Tallness still arrives.
    ThingData data = ReadThing("InheritFrom = \"Crate\", Talness = 3, Tallness = 4");
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("Unknown ThingData attribute: InheritFrom"));
    EXPECT_TRUE(recorder.Saw("Unknown ThingData attribute: Talness"));
    EXPECT_EQ(data.mDef.mTallness, 4.0f);
}

TEST(ThingDataTest, SoundKeysNeedANameTheAudioKnows)
{
    // Sound names are checked while the block is read, so the audio has to be running before
    // ReadThing is called.
    test::AudioSession audio;
    audio.Start();
    test::AssertRecorder recorder;
    ThingData data = ReadThing("AmbientSound = \"/Ambience/Wind\", FootstepSound = \"/SFX/Nothing\"");
    EXPECT_EQ(data.mDef.mAmbientSound.mName, HashGuid("/Ambience/Wind"));
    EXPECT_FALSE(data.mDef.mFootstepSound.IsValid());
    EXPECT_TRUE(recorder.Saw("Invalid Cue: /SFX/Nothing"));
}

TEST(ThingDataTest, CopiesAreIndependent)
{
    ThingData source = ReadThing("Interact = {Distance = 300}, Points = {X = 1}, Tallness = 9");
    ThingData copy(source);
    ASSERT_NE(copy.mDef.mInteract, nullptr);
    // Different addresses show that the copy has its own block; the changes below then must not
    // reach the source.
    EXPECT_NE(copy.mDef.mInteract, source.mDef.mInteract);
    copy.mDef.mInteract->mDistance = 5.0f;
    copy.mDef.mPoints.clear();
    EXPECT_EQ(source.mDef.mInteract->mDistance, 300.0f);
    EXPECT_EQ(source.mDef.mPoints.size(), 1u);
    EXPECT_EQ(copy.mDef.mTallness, 9.0f);

    copy.Copy(ThingData());
    EXPECT_EQ(copy.mDef.mInteract, nullptr) << "a source without interaction leaves the target without one";
    // Copying a record onto itself must leave it usable, and a second Release must find nothing
    // left to free.
    copy.Copy(copy);
    source.Release();
    source.Release();
    EXPECT_EQ(source.mDef.mInteract, nullptr);
}

TEST(ThingDataTest, InteractKeysReadIntoOneBlock)
{
    ThingData empty = ReadThing("Interact = null");
    ASSERT_NE(empty.mDef.mInteract, nullptr) << "the key alone makes the block";
    EXPECT_TRUE(empty.mDef.mInteract->mStartsUseable);
    ThingData data = ReadThing("Interact = {Distance = 300}");
    ThingData child = ReadThing("Interact = {Cooldown = 2}", data);
    EXPECT_EQ(child.mDef.mInteract->mDistance, 300.0f) << "the inherited block is refined";
    EXPECT_EQ(child.mDef.mInteract->mCooldown, 2.0f);
}

}  // namespace
}  // namespace vel
