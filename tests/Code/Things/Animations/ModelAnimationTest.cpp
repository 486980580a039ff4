/*
 * Checks model animations: how a record is bound to its owner's model, how attachments are hung,
 * how a frame is prepared, measured and drawn, and what is reported on bad input. The base fixture
 * provides a Thing showing "Probe" and a loaded "Lamp" to hang on it; one derived fixture pins the
 * camera's view, another adds render targets and collects draw requests. A typical test edits a
 * record, calls Play, then PrepareDraw and, where output matters, Draw. Camera, managers, bone
 * count and draw hooks are static state shared between tests, so the order of set-up and tear-down
 * matters.
 */
#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/DataStructures/AttachmentData.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/GrannyModelFixture.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/PlayerTestSupport.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/RenderTargetType.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Systems/FootstepFxSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/FixtureFonts.h"

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A thing showing the two-bone "Probe" with a "Lamp" (one bone, Wick) to hang on it.
class ModelAnimationTest : public test::GrannyModelFixture
{
protected:
    void SetUp() override
    {
        GrannyModelFixture::SetUp();
        // The lamp is written before it is loaded, because LoadModelData gets only a name to find
        // the source by.
        WriteSource("Lamp", test::TestModel("Lamp", {{"Wick", -1}}, {{"Lamp_Body"}}));
        Granny3D::LoadModelData(HashGuid("Lamp"));
        WriteProbeAnimation("ProbeWalk", 0.0f);
        WriteProbeAnimation("LampGlow", 0.0f, "Lamp");
        AnimationManager::Init();
        mThing = std::make_unique<Thing>();
        mThing->mData = &mThingData;
        mThing->mGrannyModel.Init(HashGuid(), HashGuid("Probe"));
    }

    void TearDown() override
    {
        // The thing lets its animations go before the managers free them.
        mThing.reset();
        AnimationManager::Exit();
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        // Commands still queued for this test's entities are dropped here, so that they are not
        // carried into the next test.
        entities.mCommandBuffer.Clear();
        entities.Update(0.0f);
        // UpdateChain adds to this static tally, so a later test would otherwise start with this
        // one's bones already counted.
        Granny3D::ResetActiveBoneCount();
        GrannyModelFixture::TearDown();
    }

    AnimationData& Walk() { return Record("Walk", "ProbeWalk"); }

    AnimationData& LampRecord(const char* name)
    {
        AnimationData& lamp = Record(name, "LampGlow");
        // Naming a model ties the record to the lamp: as an attachment it hangs a lamp on the
        // owner, while played directly on the Probe it is reported as needing another model.
        lamp.mDef.mGrannyModel = HashGuid("Lamp");
        return lamp;
    }

    // The entry refers to its animation by record name, not by pointer, so a test can still change
    // the record, or take it out of the data map, after the entry is built.
    static AttachmentData Attachment(const AnimationData& data, const char* bone, bool active)
    {
        AttachmentData attachment;
        attachment.mDef.mName = data.mName;
        attachment.mDef.mToBone = HashGuid(bone);
        attachment.mDef.mActive = active;
        return attachment;
    }

    // A model animation of the manager's pool with its entity, set up from the record for the owner.
    ModelAnimation* Play(AnimationData& data, Thing* owner)
    {
        Animation* made = AnimationManager::sManagers[0]->CreateFromData(&data, Vector2(), owner, true, nullptr);
        ModelAnimation* model = made != nullptr ? made->cast<ModelAnimation>() : nullptr;
        // Null stands both for a creation that failed and for an animation of another kind.
        if (model == nullptr)
            return nullptr;
        // CreateFromData was given the same record and owner as Init below. Disposing first lets
        // Init start from a cleared animation, so what a test sees afterwards comes from this one
        // set-up.
        model->Dispose();
        model->Init(&data, HashGuid(), Vector2(), owner, true, nullptr);
        return model;
    }

    // Declared before mThing, which points to it, so that it is destroyed after the thing. Tests
    // change it freely, since the thing reads it through the pointer.
    ThingData mThingData;
    std::unique_ptr<Thing> mThing;
};

TEST_F(ModelAnimationTest, SetUpBindsTheRecordToTheOwnersModel)
{
    AnimationData& walk = Walk();
    walk.mDef.mGrannyAnimationSpeed = 1.5f;
    ModelAnimation* animation = Play(walk, mThing.get());
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->mPoseSetUp);
    EXPECT_EQ(animation->mModelData, ModelData("Probe"));
    EXPECT_FLOAT_EQ(animation->mAnimationSpeed, 1.5f);
    // Set-up writes to the owner as well as to the animation: its ThingData gets this flag and its
    // model takes the record as root animation.
    EXPECT_TRUE(mThingData.mHasModelAnimation);
    EXPECT_EQ(mThing->mGrannyModel.mRootAnimation.mName, walk.mName);
    // Alpha is the top byte of the packed form, so this is opaque black.
    EXPECT_EQ(animation->mOutlineColor, Color::FromPacked(0xFF000000u));
}

TEST_F(ModelAnimationTest, WithoutOwnerOrModelNothingIsPreparedYetItFinishes)
{
    test::AnimationDrawFrame frame;
    AnimationData& walk = Walk();
    // This thing has neither data nor a model, so it gets past the check for a null owner and
    // fails the later one for a model. The two cases are told apart by their reports.
    Thing bare;
    // The cast gives both list elements the type Thing*; a bare nullptr beside &bare would leave
    // the list without a common type to deduce.
    for (Thing* owner : {static_cast<Thing*>(nullptr), &bare})
    {
        test::AssertRecorder asserts;
        ModelAnimation* animation = Play(walk, owner);
        ASSERT_NE(animation, nullptr);
        if (owner == nullptr)
            EXPECT_TRUE(asserts.Saw("pAttachedTo"));
        else
            EXPECT_TRUE(asserts.Saw("Cannot play animation Walk on Thing"));
        EXPECT_FALSE(animation->mPoseSetUp);
        // Without a pose PrepareDraw has to return quietly and leave the index at 0, which means
        // no Drawable. The animation must still report itself finished, or whoever plays it would
        // wait for an end that never comes.
        animation->PrepareDraw();
        EXPECT_EQ(animation->mDrawable, 0u);
        animation->Update(kFrame);
        EXPECT_EQ(animation->UpdateChain(kFrame), Animation::kChainFinished);
    }
}

TEST_F(ModelAnimationTest, AttachOffsetScalesThenRotatesThenMoves)
{
    AttachmentData attachment;
    attachment.mDef.mRotationX = 90.0f;
    attachment.mDef.mScaleX = attachment.mDef.mScaleY = attachment.mDef.mScaleZ = 2.0f;
    attachment.mDef.mOffsetX = 1.0f;
    // Scaling by 2 takes (0, 1, 0) to (0, 2, 0), the quarter turn about x takes that to (0, 0, 2),
    // and the offset moves it to (1, 0, 2). Were the offset applied before the scale, x would come
    // out as 2.
    const float point[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    float out[4];
    TransformVector(ModelAnimation::MakeAttachOffset(attachment), point, out);
    EXPECT_NEAR(out[0], 1.0f, 1e-5f);
    EXPECT_NEAR(out[1], 0.0f, 1e-5f);
    EXPECT_NEAR(out[2], 2.0f, 1e-5f);
}

TEST_F(ModelAnimationTest, InactiveAttachmentHangsOnlyWhenTheThingNamesIt)
{
    AnimationData& lamp = LampRecord("LampAttachment");
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", false)};
    EXPECT_TRUE(Play(walk, mThing.get())->mAttachmentAnims.empty());

    // The match is made on the name of the attachment's animation record, not on its model. The
    // entry itself stays inactive, so this name alone makes it hang.
    mThingData.mDef.mActiveGrannyAttachment = lamp.mName;
    ModelAnimation* named = Play(walk, mThing.get());
    ASSERT_EQ(named->mAttachmentAnims.size(), 1u);
    const ModelAnimation::AttachmentAnim& attached = named->mAttachmentAnims[0];
    EXPECT_EQ(attached.mChildModelName, HashGuid("Lamp"));
    EXPECT_EQ(attached.mPlayedAnimation, lamp.mName);
    EXPECT_EQ(attached.mModelData, ModelData("Lamp"));
    // Bone 1 is "Tip", the second of the probe's bones after "Root".
    EXPECT_EQ(mThing->mGrannyModel.GetChildModel(HashGuid("Lamp"))->mAttachBoneIndex, 1);
}

TEST_F(ModelAnimationTest, SwappedAttachmentPlaysTheFirstCompatibleExtraAnimation)
{
    WriteSource("Lantern", test::TestModel("Lantern", {{"Wick", -1}}, {{"Lantern_Body"}}));
    AnimationData& first = Record("LanternFirst");
    first.mDef.mGrannyModel = HashGuid("Lantern");
    AnimationData& second = Record("LanternSecond");
    second.mDef.mGrannyModel = HashGuid("Lantern");
    AnimationData& lamp = LampRecord("LampSwapped");
    // The empty entry is passed over. Both other records fit the lantern, so their order in the
    // list decides, and a search that kept the last match would pick "LanternSecond".
    lamp.mDef.mExtraGrannyAnimations = {HashGuid(), first.mName, second.mName};
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
    // The map leads from the model the record asks for to the one shown in its place. The lamp's
    // own animation does not belong to a lantern, which is why the extra animations are searched.
    mThing->mGrannyModel.mActiveAttachments[HashGuid("Lamp")] = HashGuid("Lantern");
    ModelAnimation* animation = Play(walk, mThing.get());
    ASSERT_EQ(animation->mAttachmentAnims.size(), 1u);
    EXPECT_EQ(animation->mAttachmentAnims[0].mChildModelName, HashGuid("Lantern"));
    EXPECT_EQ(animation->mAttachmentAnims[0].mPlayedAnimation, first.mName);
}

TEST_F(ModelAnimationTest, AttachmentOnAMissingBoneHangsFromTheZeroMatrix)
{
    test::AnimationDrawFrame frame;
    AnimationData& lamp = LampRecord("LampLost");
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Nowhere", true)};
    ModelAnimation* animation = nullptr;
    {
        test::AssertRecorder asserts;
        animation = Play(walk, mThing.get());
        EXPECT_TRUE(asserts.Saw("Bone Nowhere not found on model Probe for attachment LampLost"));
    }
    // Full alpha matters here: at alpha zero PrepareDraw makes no Drawable, and there would be no
    // child transform to look at.
    animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
    animation->PrepareDraw();
    const GrannyModel* child = mThing->mGrannyModel.GetChildModel(HashGuid("Lamp"));
    // The missing bone is reported but does not stop the child from being prepared; it only leaves
    // the child with a default matrix as its transform.
    ASSERT_GT(child->mDrawableIndex, 0);
    EXPECT_EQ(DrawManager::GetDrawable(static_cast<uint32_t>(child->mDrawableIndex))->mTransform, Matrix4());
}

TEST_F(ModelAnimationTest, BoneBudgetIsReportedOnlyForARealStepOutsideTheHub)
{
    AnimationData& walk = Walk();
    struct Case
    {
        uint32_t before;
        float dt;
        bool noCollision;
        bool reported;
    };
    // The probe adds its two bones.
    const Case cases[] = {
        {1197, kFrame, false, false},
        {1198, kFrame, false, true},
        {1198, 0.0f, false, false},
        {1198, kFrame, true, false},
    };
    for (const Case& c : cases)
    {
        walk.mDef.mOwnerHasNoCollision = c.noCollision;
        ModelAnimation* animation = Play(walk, mThing.get());
        // The tally is set after Play and right before the update, so that the total depends on
        // c.before and the probe's bones alone.
        Granny3D::ResetActiveBoneCount();
        Granny3D::AddActiveBones(c.before);
        test::AssertRecorder asserts;
        animation->UpdateChain(c.dt);
        // Bones are counted in each case, also where the report is held back.
        EXPECT_EQ(Granny3D::GetActiveBoneCount(), c.before + 2);
        EXPECT_EQ(asserts.Saw("Active bone count is over budget for Model Animations MAX: 1200"), c.reported)
            << c.before << " " << c.dt << " " << c.noCollision;
    }
}

TEST_F(ModelAnimationTest, OnAHubMapTheBoneBudgetIsNotReported)
{
    ModelAnimation* animation = Play(Walk(), mThing.get());
    // The world is not handed to the animation; constructing it is enough for the bone check to
    // find its map.
    World world;
    world.mMap.mData = VEL_NEW(MapData);
    for (const char* map : {"Hub_Main", "Hub_Main_Night", "Field"})
    {
        world.mMap.mData->SetName(map);
        Granny3D::ResetActiveBoneCount();
        // Starting at the maximum puts every map over budget, so only the name can decide.
        // "Hub_Main_Night" shows that the name need not be exactly "Hub_Main".
        Granny3D::AddActiveBones(Granny3D::kMaxBoneCount);
        test::AssertRecorder asserts;
        animation->UpdateChain(kFrame);
        EXPECT_EQ(asserts.Saw("Active bone count is over budget"), std::string(map) == "Field") << map;
    }
}

TEST_F(ModelAnimationTest, TriggeredEventsAreHandledNewestFirst)
{
    AnimationData& walk = Walk();
    const char* names[] = {"DustA", "DustB", "DustC"};
    for (const char* name : names)
        Record(name).mDef.mType = AnimationType::Book;
    ModelAnimation* animation = Play(walk, mThing.get());
    for (const char* name : names)
    {
        FrameData event;
        event.mCreateAnimation = HashGuid(name);
        // The events go in as A, B, C and are taken from the back, so the created animations stand
        // as C, B, A. The list has to be empty afterwards, or the next update would fire the same
        // events again.
        mThing->mGrannyModel.mTriggeredEvents.push_back(event);
    }
    animation->UpdateChain(kFrame);
    EXPECT_TRUE(mThing->mGrannyModel.mTriggeredEvents.empty());
    ASSERT_EQ(animation->mCreatedAnims.size(), 3u);
    EXPECT_EQ(animation->mCreatedAnims[0].mAnimation->mName, HashGuid("DustC"));
    EXPECT_EQ(animation->mCreatedAnims[2].mAnimation->mName, HashGuid("DustA"));
}

TEST_F(ModelAnimationTest, DeathEffectEasesAlongItsCurve)
{
    struct Case
    {
        float t;
        bool reverse;
        float progress;
    };
    // At 0.5 forward and reverse give the same value, so the halfway rows check only the curve.
    // The end point tells the directions apart: 1 forward, 0 in reverse.
    const Case cases[] = {{0.5f, false, 0.5f}, {0.5f, true, 0.5f}, {1.0f, false, 1.0f}, {1.0f, true, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ModelAnimation::DeathFxProgress(c.t, 0.0f, 1.0f, c.reverse), c.progress) << c.t;
}

TEST_F(ModelAnimationTest, DeathEffectClockRunsOnlyWithADuration)
{
    test::AnimationDrawFrame frame;
    AnimationData& walk = Walk();
    walk.mDef.mDeathFxFrameDuration = 30;
    walk.mDef.mDeathFxTexture = HashGuid();
    ModelAnimation* animation = Play(walk, mThing.get());
    // Fifteen steps of kFrame make 0.25 seconds. The duration of 30 frames is 0.5 seconds, so the
    // clock stands at half, and the curve maps a half to a half.
    for (int i = 0; i < 15; ++i)
        animation->Update(kFrame);
    EXPECT_NEAR(animation->mDeathFxTime, 0.25f, 1e-5f);
    animation->PrepareDraw();
    EXPECT_NEAR(DrawManager::GetDrawable(animation->mDrawable)->mEffectProgress, 0.5f, 1e-4f);

    // A duration of 0 means no death effect, and the clock must then stay at 0 however often
    // Update runs.
    walk.mDef.mDeathFxFrameDuration = 0;
    ModelAnimation* plain = Play(walk, mThing.get());
    plain->Update(kFrame);
    EXPECT_EQ(plain->mDeathFxTime, 0.0f);
}

TEST_F(ModelAnimationTest, PreparesOncePerFrameAndNothingAtAlphaZero)
{
    test::AnimationDrawFrame frame;
    ModelAnimation* animation = Play(Walk(), mThing.get());
    animation->PrepareDraw();
    const uint32_t first = animation->mDrawable;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(mThing->mGrannyModel.mDrawableIndex, static_cast<int32_t>(first));
    // A second call within the frame keeps the Drawable already made, so that callers may prepare
    // the same model twice without taking another one. ResetModelState opens the way for a new
    // one.
    animation->PrepareDraw();
    EXPECT_EQ(animation->mDrawable, first);
    animation->ResetModelState();
    animation->PrepareDraw();
    EXPECT_NE(animation->mDrawable, first);

    ModelAnimation* hidden = Play(Walk(), mThing.get());
    // The top byte, alpha, is zero while the colour itself is white, so it is the alpha alone that
    // keeps the model from being prepared.
    hidden->mBody.SetColor(Color::FromPacked(0x00FFFFFFu));
    hidden->PrepareDraw();
    EXPECT_EQ(hidden->mDrawable, 0u);
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

// The camera has run its first update, so that bounds are measured.
class ModelAnimationBoundsTest : public ModelAnimationTest
{
protected:
    void SetUp() override
    {
        ModelAnimationTest::SetUp();
        Camera& camera = Camera::Instance();
        // The camera is one shared instance. Each field overwritten below is saved first and put
        // back in TearDown; a field added to one list belongs in the other as well.
        mSavedHasUpdated = camera.mHasUpdated;
        mSavedViewport = Vector2(static_cast<float>(camera.mViewportWidth), static_cast<float>(camera.mViewportHeight));
        mSavedZoom = camera.mZoom;
        mSavedViewRect = camera.mViewRect;
        mSavedExtendedViewRect = camera.mExtendedViewRect;
        mSavedLocation = camera.mLocation;
        mSavedTopLeft = camera.mTopLeft;
        camera.mHasUpdated = true;
        // The view's centre and corner agree with the rectangles, as after a camera update.
        camera.mLocation = Vector2(960.0f, 540.0f);
        camera.mTopLeft = Vector2(0.0f, 0.0f);
        camera.mViewportWidth = 1920;
        camera.mViewportHeight = 1080;
        camera.mZoom = 1.0f;
        camera.mViewRect = Rectangle(0, 0, 1920, 1080);
        // The padded view adds an eighth of the view on each side: 1920 / 8 = 240 and 1080 / 8 =
        // 135, hence 2400 by 1350 starting at (-240, -135).
        camera.mExtendedViewRect = Rectangle(-240, -135, 2400, 1350);
    }
    void TearDown() override
    {
        Camera& camera = Camera::Instance();
        camera.mHasUpdated = mSavedHasUpdated;
        camera.mViewportWidth = static_cast<int32_t>(mSavedViewport.x);
        camera.mViewportHeight = static_cast<int32_t>(mSavedViewport.y);
        camera.mZoom = mSavedZoom;
        camera.mViewRect = mSavedViewRect;
        camera.mExtendedViewRect = mSavedExtendedViewRect;
        camera.mLocation = mSavedLocation;
        camera.mTopLeft = mSavedTopLeft;
        ModelAnimationTest::TearDown();
    }
    bool mSavedHasUpdated = false;
    Vector2 mSavedLocation;
    Vector2 mSavedTopLeft;
    // The viewport is held in floats although the camera's sizes are integers. Whole numbers up to
    // 2^24 come back from the round trip unchanged.
    Vector2 mSavedViewport;
    float mSavedZoom = 1.0f;
    Rectangle mSavedViewRect;
    Rectangle mSavedExtendedViewRect;
};

TEST(ModelAnimationBoxTest, BoxesTakeEachAxisExtremeAroundTheTranslation)
{
    const GrannyBoundingBox box{Vector4{-1.0f, -2.0f, -3.0f, 1.0f}, Vector4{4.0f, 5.0f, 6.0f, 1.0f}};
    GrannyBoundingBox out;
    // The negative x scale swaps the ends, so each axis has to choose its extremes anew: x from -1
    // to 4 becomes -4 to 1 and, moved by 10, 6 to 11. For y the range -2 to 5 doubles to -4 to 10.
    // Transforming the two corners without choosing again would leave the minimum above the
    // maximum in x.
    TransformBoundingBox(Matrix4::Scale(-1.0f, 2.0f, 1.0f), Vector4{10.0f, 0.0f, 0.0f, 1.0f}, box, out);
    EXPECT_FLOAT_EQ(out.mMin.x, 6.0f);
    EXPECT_FLOAT_EQ(out.mMax.x, 11.0f);
    EXPECT_FLOAT_EQ(out.mMin.y, -4.0f);
    EXPECT_FLOAT_EQ(out.mMax.y, 10.0f);
    EXPECT_FLOAT_EQ(out.mMin.z, -3.0f);
    EXPECT_FLOAT_EQ(out.mMax.z, 6.0f);
}

TEST_F(ModelAnimationBoundsTest, ScreenFractionsMapOntoTheCamerasView)
{
    const Camera& camera = Camera::Instance();
    const Vector2 centre = ScreenFractionToWorld(0.5f, 0.5f);
    // The expected point comes from the camera's own conversion of pixel (960, 540), so the test
    // holds whatever the relation between screen and world is.
    const Vector2 expected = camera.ScreenToWorld(
        Vector2(static_cast<float>(camera.mViewportWidth) * 0.5f, static_cast<float>(camera.mViewportHeight) * 0.5f));
    EXPECT_FLOAT_EQ(centre.x, expected.x);
    EXPECT_FLOAT_EQ(centre.y, expected.y);
}

TEST_F(ModelAnimationBoundsTest, AModelWithoutAnimationKeepsItsHeightAndBottom)
{
    test::AnimationDrawFrame frame;
    AnimationData& still = Record("Still");
    GrannyModel& model = mThing->mGrannyModel;
    // These values come from no measurement, so finding them unchanged after PrepareDraw shows
    // that a model without an animation is not measured.
    model.mModelHeight = 7.0f;
    model.mModelBottom = -2.0f;
    ModelAnimation* animation = nullptr;
    {
        test::AssertRecorder asserts;  // the record names no animation file
        animation = Play(still, mThing.get());
    }
    animation->PrepareDraw();
    // Such a model gets a fixed anchor and no size, the same for both rectangles, so anything that
    // checks for a measured size sees it as unmeasured.
    const RectangleF expected(0.5f, 0.75f, 0.0f, 0.0f);
    EXPECT_EQ(model.mBoundsRect, expected);
    EXPECT_EQ(model.mTallBoundsRect, expected);
    EXPECT_EQ(model.mModelHeight, 7.0f);
    EXPECT_EQ(model.mModelBottom, -2.0f);
}

TEST_F(ModelAnimationBoundsTest, MarkersResolveOnTheMainModelThenTheAttachments)
{
    WriteSource("Lantern", test::TestModel("Lantern", {{"Flame", -1}}, {{"Lantern_Body"}}));
    Granny3D::LoadModelData(HashGuid("Lantern"));
    AnimationData& lamp = LampRecord("LampMarked");
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
    ModelAnimation* animation = Play(walk, mThing.get());
    Vector2 tip;
    Vector2 wick;
    // Starts as true so that the false expected after the first lookup proves that the call wrote
    // it.
    bool elsewhere = true;
    EXPECT_TRUE(animation->TryGetMarkerLocation(HashGuid("Tip"), tip, elsewhere));
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(animation->TryGetMarkerLocation(HashGuid("Wick"), wick, elsewhere));
    EXPECT_TRUE(animation->HasMarker(HashGuid("Wick")));

    // A child the set-up did not hang has the marker, but no placement to find it with.
    mThing->mGrannyModel.AddChildModel(HashGuid("Lantern"), HashGuid("Lantern"));
    // Arbitrary starting values: a failed lookup must leave the location alone, although it still
    // sets the flag to tell that the marker exists on some child.
    Vector2 flame(3.0f, 4.0f);
    EXPECT_FALSE(animation->TryGetMarkerLocation(HashGuid("Flame"), flame, elsewhere));
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(flame, Vector2(3.0f, 4.0f));
    EXPECT_TRUE(animation->HasMarker(HashGuid("Flame")));
    EXPECT_FALSE(animation->HasMarker(HashGuid("Nowhere")));

    test::AssertRecorder asserts;
    // This call has no result to show failure with, so it reports the marker and falls back to the
    // animation's own location.
    EXPECT_EQ(animation->GetMarkerLocation(HashGuid("Nowhere")), animation->GetLocation());
    EXPECT_TRUE(asserts.Saw("Marker Nowhere not found in Model Probe or its children."));
}

TEST_F(ModelAnimationTest, TheFirstMatchingBlendEntryWinsAndOnlyFromAModel)
{
    AnimationData& walk = Walk();
    ModelAnimation* previous = Play(walk, mThing.get());
    AnimationData& run = Record("Run", "ProbeWalk");
    BlendData fromAll;
    fromAll.mBlendTransitionFrom = HashGuid("BlendTransitionFromAll");
    fromAll.mDuration = 30;
    BlendData fromWalk;
    fromWalk.mBlendTransitionFrom = walk.mName;
    fromWalk.mDuration = 60;
    GrannyModel& model = mThing->mGrannyModel;
    // Both entries match a change from the walk record. The general one stands first and wins over
    // the exact one, so the blend lasts 30 frames, or 0.5 seconds, and not the 1 second of 60
    // frames. An entry for a special case therefore has to come before the general one.
    PlayModelAnimation(&model, &run, previous, {fromAll, fromWalk}, false);
    EXPECT_EQ(model.mRootAnimation.mName, run.mName);
    EXPECT_FLOAT_EQ(model.mTransitionAnimation.mTransitionDuration, 0.5f);

    // The previous animation is now no model, so there is no pose to blend from. The entry names
    // its record exactly and must still be ignored.
    test::TestAnimation sprite(HashGuid("Sprite"), Vector2());
    AnimationData& book = Record("Book");
    book.mDef.mType = AnimationType::Book;
    sprite.pData = &book;
    fromAll.mBlendTransitionFrom = book.mName;
    // Puts the walk back as root animation; "Run" is still there from the first part, and the
    // check below would pass even if nothing were played.
    model.PlayAnimation(walk.mName, &walk);
    PlayModelAnimation(&model, &run, &sprite, {fromAll}, false);
    EXPECT_EQ(model.mRootAnimation.mName, run.mName);
    EXPECT_EQ(model.mTransitionAnimation.mTransitionDuration, 0.0f);
}

TEST_F(ModelAnimationTest, FootstepsShareTheSoundsChanceWhileTheCreatedAnimationAndRumbleAlwaysCome)
{
    Record("Puff").mDef.mType = AnimationType::Book;
    Player& player = test::RumblingPlayer();
    for (float chance : {0.0f, 1.0f})
    {
        // Queued footsteps and rumble requests outlive one pass of the loop, so both are emptied
        // to let each chance be counted from zero.
        FootstepFxSystem::Reset();
        player.mRumbleRequests.clear();
        ModelAnimation* animation = Play(Walk(), mThing.get());
        animation->mMuted = false;
        animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
        FrameData event;
        event.mSoundPlayChance = chance;
        event.mFootstepFxL = HashGuid("StepLeft");
        event.mCreateAnimation = HashGuid("Puff");
        event.mRumble = 0.5f;
        animation->HandleTriggeredEvent(event);
        // The chances 0 and 1 take the randomness out: the first never lets the footstep through,
        // the second always does. The created animation and the rumble below are expected at both.
        EXPECT_EQ(FootstepFxSystem::GetQueuedCount(), chance < 1.0f ? 0u : 1u) << chance;
        ASSERT_EQ(animation->mCreatedAnims.size(), 1u) << chance;
        EXPECT_EQ(animation->mCreatedAnims[0].mAnimation->mName, HashGuid("Puff"));
        EXPECT_EQ(player.mRumbleRequests.size(), 1u) << chance;
    }
    PlayerManager::Instance().ShutDown();
    FootstepFxSystem::Reset();
}

TEST_F(ModelAnimationTest, AFailedDeathEffectTextureIsAskedForAgain)
{
    test::AnimationDrawFrame frame;
    const HashGuid name("Test/DeathMaskArrivingLater");
    {
        test::AssertRecorder asserts;
        // The failed load must not be remembered. If the invalid result were kept under this name,
        // the second call would return it even after the texture has been added.
        EXPECT_FALSE(ModelAnimation::LoadDeathFxTexture(name).IsValid());
        EXPECT_TRUE(asserts.Saw("Test/DeathMaskArrivingLater"));
    }
    const TextureHandle arrived = frame.MakeTexture("Test/DeathMaskArrivingLater", 4, 4);
    GameAssetManager::sInstance->AddTexture(name, arrived);
    EXPECT_EQ(ModelAnimation::LoadDeathFxTexture(name).GetTexture(), arrived.GetTexture());
    // The texture was made by the local frame, so its entry leaves the asset manager before that
    // frame is destroyed.
    GameAssetManager::sInstance->RemoveTexture(name);
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationBoundsTest, AnAttachmentWhoseChildModelWentIsSkippedByEveryWalk)
{
    test::AnimationDrawFrame frame;
    AnimationData& lamp = LampRecord("LampGone");
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
    ModelAnimation* animation = Play(walk, mThing.get());
    ASSERT_EQ(animation->mAttachmentAnims.size(), 1u);
    GrannyModel& model = mThing->mGrannyModel;
    // The child is freed and the map emptied behind the animation's back: its attachment list
    // still names the lamp, but the model can no longer find it.
    GrannyModel::Free(model.mChildModels.at(HashGuid("Lamp")));
    model.mChildModels.clear();

    test::AssertRecorder asserts;
    // These calls each walk the attachment list and have to look the child up again by name,
    // skipping it when it is gone. A child pointer kept since set-up would now lead to freed
    // memory.
    animation->Update(kFrame);
    animation->UpdateChain(kFrame);
    animation->PrepareDraw();
    Vector2 location;
    bool elsewhere = false;
    EXPECT_FALSE(animation->TryGetMarkerLocation(HashGuid("Wick"), location, elsewhere));
    animation->Restart();
    EXPECT_TRUE(asserts.Saw("Child model Lamp not found"));
    // Losing an attachment must not keep the main model from being prepared.
    EXPECT_NE(animation->mDrawable, 0u);
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationTest, BeforeMeasuringTheFileBoxGivesTheBounds)
{
    ModelAnimation* animation = Play(Walk(), mThing.get());
    // An empty rectangle means not measured yet, which makes GetLocalBounds fall back to the box
    // set below.
    mThing->mGrannyModel.mBoundsRect = RectangleF();
    animation->mModelBoundsMin = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    animation->mModelBoundsMax = Vector4{1.0f, 2.0f, 0.0f, 0.0f};
    const Rectangle bounds = animation->GetLocalBounds(Vector2(10.0f, 20.0f), 0.0f, 1.0f);
    // The top edge is 20 - 2.8 = 17.2, truncated to 17.
    EXPECT_EQ(bounds, Rectangle(9, TruncateToInt32(20.0f - 2.8f), 2, 4));
}

TEST_F(ModelAnimationTest, MeasuredRectanglesFloorWhereTheFileBoxTruncates)
{
    ModelAnimation* animation = Play(Walk(), mThing.get());
    animation->mModelBoundsMin = animation->mModelBoundsMax = Vector4{};
    mThing->mGrannyModel.mBoundsRect = RectangleF();
    // At -0.5 the two ways of rounding differ: truncation gives 0, as in the first check, and
    // floor gives -1, as in the second.
    const Vector2 location(-0.5f, -0.5f);
    EXPECT_EQ(animation->GetLocalBounds(location, 0.0f, 1.0f), Rectangle(0, 0, 0, 0));
    // The fractions -1 and 2 lie outside the rectangle and are clamped to 0 and 1. With a size of
    // 1 by 1 the left edge is -0.5 - 0 = -0.5, floored to -1, and the top edge is -0.5 - 1 = -1.5,
    // floored to -2.
    mThing->mGrannyModel.mBoundsRect = RectangleF(-1.0f, 2.0f, 1.0f, 1.0f);
    EXPECT_EQ(animation->GetModelBoundsRect(location, 0.0f, 1.0f, false), Rectangle(-1, -2, 1, 1))
        << "the fractions clamp to 0 and 1";
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationBoundsTest, AMarkerOnlyOnAChildOutsideTheAttachmentsIsNeverBehind)
{
    WriteSource("Lantern", test::TestModel("Lantern", {{"Flame", -1}}, {{"Lantern_Body"}}));
    Granny3D::LoadModelData(HashGuid("Lantern"));
    ModelAnimation* animation = Play(Walk(), mThing.get());
    mThing->mGrannyModel.AddChildModel(HashGuid("Lantern"), HashGuid("Lantern"));
    // The lantern was added to the model but not hung by set-up, so it has the bone "Flame"
    // without a placement to compare, and the answer falls back to false.
    EXPECT_FALSE(animation->IsMarkerBehindBone(HashGuid("Flame"), HashGuid("Root")));

    test::AssertRecorder asserts;
    // Here the marker exists and the bone to compare with does not. The result is false again, so
    // only the report tells this from a marker that is really in front.
    EXPECT_FALSE(animation->IsMarkerBehindBone(HashGuid("Tip"), HashGuid("Nowhere")));
    EXPECT_TRUE(asserts.Saw("Root bone Nowhere not found in model Probe"));
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationTest, AnotherModelsRecordNeedsACompatibleExtraAnimation)
{
    AnimationData& walk = Walk();
    AnimationData& glow = LampRecord("LampOnly");
    {
        test::AssertRecorder asserts;
        Play(glow, mThing.get());
        EXPECT_TRUE(asserts.Saw("Animation LampOnly needs model Lamp but Thing"));
    }
    // The search goes on past a name that has no record. The walk is an animation of the probe, so
    // it can stand in for the lamp's and the report stays away.
    glow.mDef.mExtraGrannyAnimations = {HashGuid("NoSuchRecord"), walk.mName};
    test::AssertRecorder asserts;
    Play(glow, mThing.get());
    EXPECT_FALSE(asserts.Saw("needs model"));
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationTest, AnEventsRumbleOverridesItsSidesOnTheFirstPlayer)
{
    ModelAnimation* animation = Play(Walk(), mThing.get());
    Player& player = test::RumblingPlayer();
    FrameData both;
    // A rumble set for both sides hides the value for the left one, so this event queues 0.50 and
    // 0.50. The second event has only the left value and queues 1.00 and 0.00.
    both.mRumble = 0.5f;
    both.mLeftRumble = 1.0f;
    animation->HandleTriggeredEvent(both);
    FrameData left;
    left.mLeftRumble = 1.0f;
    animation->HandleTriggeredEvent(left);
    // The requests are copied into strings first, because the player belongs to the manager that
    // is shut down next.
    const std::vector<std::string> queued = test::QueuedRumbles(player);
    PlayerManager::Instance().ShutDown();
    EXPECT_EQ(queued, (std::vector<std::string>{"0.50 0.50", "1.00 0.00"}));
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationTest, TheModelsMaskValuesFillTheExtension)
{
    test::AnimationDrawFrame frame;
    ModelAnimation* animation = Play(Walk(), mThing.get());
    GrannyModel& model = mThing->mGrannyModel;
    // The extension's alpha is this 0.5 times the 0.5 of the first phase, or 0.25. The second
    // phase starts the band at 0.9; adding the width 0.2 would give 1.1, so its end is cut to 1.
    model.mMaskAlpha = 0.5f;
    model.mPhases[0] = GrannyModel::Phase{0.5f, 1.0f, 1.0f};
    model.mPhases[1] = GrannyModel::Phase{0.9f, 1.0f, 1.0f};
    model.mMaskBandWidth = 0.2f;
    model.mMaskParameter = 0.3f;
    animation->PrepareDraw();
    const DrawableExt* ext = DrawManager::GetDrawableExt(animation->mDrawableExtIndex);
    EXPECT_FLOAT_EQ(ext->mMaskAnimation.x, 0.9f);
    EXPECT_FLOAT_EQ(ext->mMaskAnimation.y, 1.0f) << "the band ends at 1";
    EXPECT_FLOAT_EQ(ext->mMaskAnimation.z, 1.0f);
    EXPECT_FLOAT_EQ(ext->mMaskAnimation.w, 0.3f);
    EXPECT_FLOAT_EQ(ext->mMaskAlpha, 0.25f);
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationTest, ASeventhTexturedMeshIsReportedAndGetsNoSlot)
{
    test::AnimationDrawFrame frame;
    std::vector<test::TestModelMesh> meshes;
    for (int i = 0; i < 7; ++i)
        meshes.push_back({"Part" + std::to_string(i)});
    WriteSource("Heptad", test::TestModel("Heptad", {{"Root", -1}}, meshes));
    Granny3D::LoadModelData(HashGuid("Heptad"));
    // The model is set up anew before Play, and the record below names the same model; otherwise
    // set-up would report a model mismatch as well.
    mThing->mGrannyModel.Init(HashGuid(), HashGuid("Heptad"));
    AnimationData& still = Record("HeptadStill");
    still.mDef.mGrannyModel = HashGuid("Heptad");
    test::AssertRecorder asserts;
    ModelAnimation* animation = Play(still, mThing.get());
    animation->PrepareDraw();
    // The seventh mesh is reported, yet the model as a whole is still prepared.
    EXPECT_TRUE(asserts.Saw("Currently supporting models with 6 meshes (excluding outline and shadow meshes)."));
    EXPECT_NE(animation->mDrawable, 0u);
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

// A frame with the model targets, shadow target and large-model depth target the draw takes, and
// every draw request seen. The thing's record names the model it shows.
class ModelAnimationDrawTest : public ModelAnimationTest
{
protected:
    static constexpr uint32_t kDrawTargetSize = 64;

    void SetUp() override
    {
        ModelAnimationTest::SetUp();
        mThingData.mDef.mGrannyModel = HashGuid("Probe");
        mMsaa = ConfigOptions::MSAA;
        // MSAA is a global option. It is switched off so that these tests do not depend on how it
        // was left, and restored in TearDown.
        ConfigOptions::MSAA = false;
        // The ring sizes go to the frame's constructor, so they have to be final before the frame
        // is made.
        RenderCommandCapacities capacities = test::SmallRingCapacities();
        for (uint32_t& count : capacities.mCommands)
            count = 64;
        capacities.mOrder = 512;
        capacities.mDrawables = 64;
        capacities.mDrawableExts = 32;
        capacities.mBoneMatrices = 64;
        mFrame = std::make_unique<test::AnimationDrawFrame>(capacities);
        for (RenderTargetType type :
             {RenderTargetType::RENDER_3D, RenderTargetType::SHADOW_3D, RenderTargetType::FULLSCREEN_DEPTH_3})
            mTargets.CreateRenderTarget(kDrawTargetSize, kDrawTargetSize, type, 1, RenderTargetType::NONE);
        DrawManager::sRenderTargets = &mTargets;
        // Requests are kept in call order. A test clears mDrawn right before the call it looks at,
        // and can then rely on the first and last entries.
        DrawManager::sRecorder = [this](const DrawRequest& request) { mDrawn.push_back(request); };
    }

    void TearDown() override
    {
        // A test may leave its batch open, as the one that checks the reopened batch does. It is
        // ended while the targets still exist.
        if (DrawManager::IsInBegin())
            DrawManager::End();
        DrawManager::sRenderTargets = nullptr;
        // The targets' handles go back before the frame's handle manager ends.
        mTargets.ReleaseRenderTargets();
        mFrame.reset();
        ConfigOptions::MSAA = mMsaa;
        ModelAnimationTest::TearDown();
    }

    // Set up, prepared and placed in the first sheet with a measured rectangle.
    ModelAnimation* Prepared(AnimationData& data)
    {
        ModelAnimation* animation = Play(data, mThing.get());
        animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
        animation->PrepareDraw();
        GrannyModel& model = mThing->mGrannyModel;
        // Written after PrepareDraw, which may measure the rectangles itself and would then
        // overwrite these values. A width of 0 would make Draw skip the model.
        model.mBoundsRect = RectangleF(0.5f, 1.0f, 40.0f, 60.0f);
        model.mTallBoundsRect = RectangleF(0.5f, 0.75f, 40.0f, 80.0f);
        // Zero is the first sheet; -1 would mean that the model has no place in one.
        animation->mModelPoseIndex = 0;
        return animation;
    }

    // Valid only between PrepareDraw and Draw, since Draw leaves the index at 0 or -1. The cast
    // would turn -1 into 4294967295. The result is a reference, so tests can change the prepared
    // record through it.
    Drawable& DrawableOf(const GrannyModel& model) const
    {
        return *DrawManager::GetDrawable(static_cast<uint32_t>(model.mDrawableIndex));
    }

    // Returns copies, so the list stays usable after mDrawn is cleared or grows.
    std::vector<DrawRequest> Requests(DrawRequest::Kind kind) const
    {
        std::vector<DrawRequest> found;
        for (const DrawRequest& request : mDrawn)
            if (request.mKind == kind)
                found.push_back(request);
        return found;
    }

    bool SawBegin(ShaderEffectType effect) const
    {
        for (const DrawRequest& request : Requests(DrawRequest::Kind::Begin))
            if (request.mEffect == static_cast<uint32_t>(effect))
                return true;
        return false;
    }

    std::unique_ptr<test::AnimationDrawFrame> mFrame;
    RenderTargetManager mTargets;
    std::vector<DrawRequest> mDrawn;
    bool mMsaa = false;
};

TEST_F(ModelAnimationDrawTest, APreparedModelDrawsOncePerFrameAndReopensTheBatch)
{
    ModelAnimation* animation = Prepared(Walk());
    const int32_t index = mThing->mGrannyModel.mDrawableIndex;
    // Blend state 3 and depth state 0 are there to be recognised again: Draw has to end this batch
    // for its own work and must open one with the same state afterwards.
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 3, 1, 0);
    DrawManager::MarkZPass(true);
    mDrawn.clear();
    animation->Draw(0.5f);
    EXPECT_TRUE(DrawManager::IsInZPass()) << "the depth-only pass is open again";
    DrawManager::MarkZPass(false);
    std::vector<DrawRequest> sprites = Requests(DrawRequest::Kind::ModelSprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].mDrawableIndex, static_cast<uint32_t>(index));
    EXPECT_EQ(sprites[0].mFlag, 0u) << "the first sheet";
    // Zero marks the prepared record as used up. That is why the second Draw below adds nothing
    // until PrepareDraw has run again.
    EXPECT_EQ(mThing->mGrannyModel.mDrawableIndex, 0);
    ASSERT_FALSE(mDrawn.empty());
    EXPECT_EQ(mDrawn.back().mKind, DrawRequest::Kind::Begin);
    EXPECT_EQ(mDrawn.back().mEffect, static_cast<uint32_t>(ShaderEffectType::Default));
    EXPECT_EQ(mDrawn.back().mBlendState, 3u);
    EXPECT_EQ(mDrawn.back().mDepthState, 0u);

    animation->Draw(0.5f);
    EXPECT_EQ(Requests(DrawRequest::Kind::ModelSprite).size(), 1u) << "nothing new was prepared";
    animation->PrepareDraw();
    animation->Draw(0.5f);
    EXPECT_EQ(Requests(DrawRequest::Kind::ModelSprite).size(), 2u);
}

TEST_F(ModelAnimationDrawTest, AChildThatIsNoModelIsReportedAndStillDrawn)
{
    ModelAnimation* animation = Prepared(Walk());
    AnimationData& book = Record("Spark");
    book.mDef.mType = AnimationType::Book;
    test::TestAnimation child(HashGuid("Spark"), Vector2());
    child.pData = &book;
    child.PrepareDraw();
    // Taken before the parent draws, as drawing may reset the child's own index.
    const uint32_t childIndex = child.mDrawable;
    ASSERT_NE(childIndex, 0u);
    animation->pChildAnimation = &child;
    {
        test::AssertRecorder asserts;
        animation->Draw(0.5f);
        EXPECT_TRUE(asserts.Saw("Make sure all children of animation type model are model animations as well. "
                                "Parent Walk Child Spark"));
    }
    // The child is a local linked by a plain pointer, so it is unlinked before it is destroyed and
    // the animation's later clean-up cannot reach it.
    animation->pChildAnimation = nullptr;
    bool childDrawn = false;
    for (const DrawRequest& request : Requests(DrawRequest::Kind::Drawable))
        childDrawn |= request.mDrawableIndex == childIndex;
    EXPECT_TRUE(childDrawn);
}

TEST_F(ModelAnimationDrawTest, WithoutSheetOnlyALargeObstacleModelDraws)
{
    struct Case
    {
        bool large;
        bool transparent;
        int32_t sheet;
        bool drawn;
        uint8_t blendState;
    };
    // Without a sheet an ordinary model is skipped, while a large one is drawn directly with blend
    // state 5. The third row gives the large model a sheet and shows that it still takes the
    // direct path; being transparent, it uses blend state 1.
    const Case cases[] = {
        {false, false, -1, false, 0},
        {true, false, -1, true, 5},
        {true, true, 2, true, 1},
    };
    for (const Case& c : cases)
    {
        AnimationData& walk = Walk();
        walk.mDef.mLargeObstacle3DModel = c.large;
        walk.mDef.mTransparent3DModel = c.transparent;
        ModelAnimation* animation = Prepared(walk);
        animation->mModelPoseIndex = c.sheet;
        mDrawn.clear();
        animation->Draw(0.5f);
        // The index tells how Draw ended: 0 after drawing, -1 after skipping.
        EXPECT_EQ(mThing->mGrannyModel.mDrawableIndex, c.drawn ? 0 : -1) << c.large << c.sheet;
        EXPECT_EQ(Requests(DrawRequest::Kind::Model).size(), c.large ? 1u : 0u);
        EXPECT_TRUE(Requests(DrawRequest::Kind::ModelSprite).empty());
        if (!c.large)
            continue;
        const std::vector<DrawRequest> begins = Requests(DrawRequest::Kind::Begin);
        ASSERT_FALSE(begins.empty());
        EXPECT_EQ(begins[0].mEffect, static_cast<uint32_t>(ShaderEffectType::Granny3D));
        EXPECT_EQ(begins[0].mBlendState, c.blendState);
        EXPECT_EQ(begins[0].mDepthState, 2u);
        // The depth target is taken for the direct draw only, and has to be unlocked again for the
        // next large model.
        EXPECT_FALSE(mTargets.IsLocked(RenderTargetType::FULLSCREEN_DEPTH_3));
    }
}

TEST_F(ModelAnimationDrawTest, AModelWithoutMeasuredSizeOrAlphaIsSkipped)
{
    // Variant 0 takes away the measured width, variant 1 the alpha of the record already prepared.
    // Either must stop Draw before its first request, so that not even a batch is opened.
    for (int variant = 0; variant < 2; ++variant)
    {
        ModelAnimation* animation = Prepared(Walk());
        if (variant == 0)
            mThing->mGrannyModel.mBoundsRect.width = 0.0f;
        else
            DrawableOf(mThing->mGrannyModel).mColor = Color::FromPacked(0x00FFFFFFu);
        mDrawn.clear();
        animation->Draw(0.5f);
        EXPECT_EQ(mThing->mGrannyModel.mDrawableIndex, -1) << variant;
        EXPECT_TRUE(mDrawn.empty()) << variant;
    }
}

TEST_F(ModelAnimationDrawTest, OnlyAShadowCasterTakesTheShadowTarget)
{
    for (bool casts : {false, true})
    {
        ModelAnimation* animation = Prepared(Walk());
        DrawableOf(mThing->mGrannyModel).mCastsShadow = casts ? 1 : 0;
        // A known starting point, so that the comparison after Draw can show that the shadow pass
        // put the caller's targets back.
        DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
        RenderTarget2D* colour = DrawManager::GetColorTarget();
        mDrawn.clear();
        animation->Draw(0.5f);
        EXPECT_EQ(SawBegin(ShaderEffectType::Shadow3D), casts);
        EXPECT_EQ(Requests(DrawRequest::Kind::ModelShadow).size(), casts ? 1u : 0u);
        EXPECT_EQ(Requests(DrawRequest::Kind::ShadowCast).size(), casts ? 1u : 0u);
        bool intoShadow = false;
        for (const DrawRequest& request : Requests(DrawRequest::Kind::SetRenderTarget))
            intoShadow |= request.mTexture == mTargets.GetRenderTarget(RenderTargetType::SHADOW_3D);
        EXPECT_EQ(intoShadow, casts);
        EXPECT_EQ(DrawManager::GetColorTarget(), colour) << "the targets are restored";
        // The lock is checked in both rounds: a caster must release the target it took, and a
        // model without a shadow must not have taken it.
        EXPECT_FALSE(mTargets.IsLocked(RenderTargetType::SHADOW_3D));
    }
}

TEST_F(ModelAnimationDrawTest, AnAttachmentCastsAShadowUnlessItsRecordRefusesOne)
{
    struct Case
    {
        bool hasRecord;
        bool enabled;
        size_t shadows;
    };
    // The main model casts in every row and accounts for one shadow. The lamp adds the second if
    // its record allows it, and also if its record cannot be found.
    const Case cases[] = {{true, false, 1}, {true, true, 2}, {false, false, 2}};
    for (const Case& c : cases)
    {
        AnimationData& lamp = LampRecord("LampShadow");
        lamp.mDef.mEnable3DShadow = c.enabled;
        AnimationData& walk = Walk();
        walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
        ModelAnimation* animation = Prepared(walk);
        DrawableOf(mThing->mGrannyModel).mCastsShadow = 1;
        DrawableOf(*mThing->mGrannyModel.GetChildModel(HashGuid("Lamp"))).mCastsShadow = 1;
        // Erased after Prepared, since set-up needs the record to hang the lamp. The shadow pass
        // looks it up by name again, and finding none counts as no refusal.
        if (!c.hasRecord)
            GameDataManager::sAnimationDataMap.erase(lamp.mName);
        mDrawn.clear();
        animation->Draw(0.5f);
        EXPECT_EQ(Requests(DrawRequest::Kind::ModelShadow).size(), c.shadows) << c.hasRecord << c.enabled;
    }
}

TEST_F(ModelAnimationDrawTest, ShadowsOfAThingShowingAnotherModelThanItsRecordAreReported)
{
    // Only the thing's record changes; the model itself was set up as "Probe" in SetUp. The
    // mismatch is reported, but DrawShadowCasters still returns true.
    mThingData.mDef.mGrannyModel = HashGuid("Lamp");
    ModelAnimation* animation = Prepared(Walk());
    test::AssertRecorder asserts;
    EXPECT_TRUE(animation->DrawShadowCasters());
    EXPECT_TRUE(asserts.Saw("model data Lamp and the actual model file used Probe should be the same"));
}

TEST_F(ModelAnimationDrawTest, TheSheetPassRecordsTheModelAndItsAttachmentsAtTheSheetCell)
{
    AnimationData& lamp = LampRecord("LampSheet");
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
    ModelAnimation* animation = Prepared(walk);
    animation->mOutlineColor = Color::FromPacked(0xFF112233u);
    // The sheet pass stores the cell as the world's sort packs it: x in the low word, y in the high.
    animation->mModelPoseValue = (uint64_t{24} << 32) | 12u;
    mThing->mModelTotalHeight = 3.0f;
    mDrawn.clear();
    animation->SubmitModel(false);
    EXPECT_EQ(Requests(DrawRequest::Kind::Model).size(), 2u);
    // References to the live records, so the later SubmitModel call shows through them without
    // another lookup.
    const Drawable& main = DrawableOf(mThing->mGrannyModel);
    const Drawable& child = DrawableOf(*mThing->mGrannyModel.GetChildModel(HashGuid("Lamp")));
    EXPECT_EQ(main.mEffectOffset, Vector2(12.0f, 24.0f));
    EXPECT_EQ(main.mEffectSize, Vector2(40.0f, 60.0f));
    // Size and pivot come from the plain rectangle that Prepared wrote, not from the tall one,
    // which would give 40 by 80 and a pivot of 0.75.
    EXPECT_EQ(main.mEffectPivot, Vector2(0.5f, 1.0f));
    EXPECT_EQ(main.mTotalHeight, 3.0f);
    EXPECT_EQ(main.mOutlineColor, Color::FromPacked(0xFF112233u));
    // The attachment takes over the main model's cell, size and outline, so that both land in the
    // same place of the sheet.
    EXPECT_EQ(child.mEffectOffset, main.mEffectOffset);
    EXPECT_EQ(child.mEffectSize, main.mEffectSize);
    EXPECT_EQ(child.mOutlineColor, main.mOutlineColor);

    animation->SubmitModel(true);
    // With true the effect size is set to zero, although the measured rectangle has not changed.
    EXPECT_EQ(main.mEffectSize, Vector2(0.0f, 0.0f));
    DrawableOf(mThing->mGrannyModel).mColor = Color::FromPacked(0x00FFFFFFu);
    mDrawn.clear();
    animation->SubmitModel(false);
    EXPECT_TRUE(Requests(DrawRequest::Kind::Model).empty()) << "a transparent model records nothing";
}

TEST_F(ModelAnimationDrawTest, AModelIsNeverDrawnFromASpriteRecord)
{
    ModelAnimation* animation = Prepared(Walk());
    test::AssertRecorder asserts;
    animation->SubmitDrawable(static_cast<uint32_t>(mThing->mGrannyModel.mDrawableIndex));
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(mDrawn.empty() || Requests(DrawRequest::Kind::Drawable).empty());
}

TEST_F(ModelAnimationDrawTest, EveryBoneOfTheModelAndItsAttachmentsIsMarked)
{
    AnimationData& lamp = LampRecord("LampBones");
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
    ModelAnimation* animation = Prepared(walk);
    mDrawn.clear();
    animation->DrawBoneDebug();
    const std::vector<DrawRequest> squares = Requests(DrawRequest::Kind::Rectangle);
    ASSERT_EQ(squares.size(), 3u) << "the probe's two bones and the lamp's one";
    for (const DrawRequest& square : squares)
        EXPECT_EQ(square.mColor, Color(81, 204, 250, 255));
}

TEST_F(ModelAnimationDrawTest, TheBonesUnderTheCursorShowTheirNamesBesideIt)
{
    // This fixture does not pin the camera, so the test saves, sets and restores the fields it
    // needs by itself.
    Camera& camera = Camera::Instance();
    const Vector2 savedViewport(static_cast<float>(camera.mViewportWidth), static_cast<float>(camera.mViewportHeight));
    const float savedZoom = camera.mZoom;
    camera.mViewportWidth = 1920;
    camera.mViewportHeight = 1080;
    camera.mZoom = 1.0f;
    // The fixture's renderer makes the font's texture.
    test::FixtureFonts fonts;
    fonts.Load();
    PlayerCursor cursor(0);
    // Far from every bone, so the first pass, which only finds out where the squares are, puts no
    // name into the recorded text.
    cursor.mPosition = Vector2(-1000.0f, -1000.0f);
    CursorManager::RegisterCursor(&cursor);

    // The probe's two bones share the rest position: one square for both.
    ModelAnimation* animation = Prepared(Walk());
    mDrawn.clear();
    animation->DrawBoneDebug();
    const std::vector<DrawRequest> squares = Requests(DrawRequest::Kind::Rectangle);
    ASSERT_EQ(squares.size(), 2u);
    const RectangleF& square = squares[0].mRectangle;
    // The centre of the square lies over both bones, so this pass writes both names. The next one
    // stands four widths to the right of the left edge, outside the square, and must add none.
    cursor.mPosition = Vector2(square.x + square.width * 0.5f, square.y + square.height * 0.5f);
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
    animation->DrawBoneDebug();
    cursor.mPosition = Vector2(square.x + square.width * 4.0f, square.y);
    animation->DrawBoneDebug();
    DrawManager::End();
    // Recording has to be ended and the write side finished before the commands can be read back
    // below.
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < RenderCommands::GetReadCommandCount<RenderCommandDrawString>(); ++i)
    {
        const TextDrawable& text = RenderCommands::GetReadCommand<RenderCommandDrawString>(i)->mDrawable;
        names.push_back(text.mText);
        EXPECT_EQ(text.mPosition, Vector2(square.x + square.width * 0.5f + 40.0f, square.y + square.height * 0.5f));
        EXPECT_EQ(text.mColor, Color(0, 0, 0, 255));
    }
    RenderCommands::FinishRead(false);
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Tip"})) << "only while the cursor is over them";

    // The cursor is a local registered by pointer, so it is taken out before it is destroyed.
    CursorManager::UnregisterCursor(0);
    camera.mViewportWidth = static_cast<int32_t>(savedViewport.x);
    camera.mViewportHeight = static_cast<int32_t>(savedViewport.y);
    camera.mZoom = savedZoom;
}

TEST_F(ModelAnimationDrawTest, TheDebugTextNamesTheRecordModelAndCounts)
{
    AnimationData& lamp = LampRecord("LampText");
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
    ModelAnimation* animation = Play(walk, mThing.get());
    std::string text;
    animation->AppendDebugText(text);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the line and leaves open what follows it.
    EXPECT_EQ(
        text.rfind("  BaseAnim = Walk, ModelName = Probe, Vertical Mask = 1.000000, TriCount = 1, BoneCount = 2 \n", 0),
        0u)
        << text;
    std::string attachments;
    animation->AppendAttachmentDebugText(attachments);
    EXPECT_EQ(attachments.rfind("  BaseAnim = LampText, ModelName = Lamp, TriCount = 1, BoneCount = 1 \n", 0), 0u)
        << attachments;
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationBoundsTest, TheTallRectangleKeepsTheAnchorAtTwoThirdsOfThePlainFraction)
{
    test::AnimationDrawFrame frame;
    ModelAnimation* animation = Play(Walk(), mThing.get());
    animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
    animation->PrepareDraw();
    const GrannyModel& model = mThing->mGrannyModel;
    ASSERT_GT(model.mBoundsRect.height, 0.0f);
    EXPECT_FLOAT_EQ(model.mTallBoundsRect.height, model.mBoundsRect.height * 1.5f);
    // Two thirds of the fraction times one and a half of the height leaves the distance from the
    // top edge to the anchor unchanged. With fraction 0.9 and height 60 it is 54, and so it is
    // with 0.6 and 90. The added height therefore lies below the anchor.
    EXPECT_FLOAT_EQ(model.mTallBoundsRect.y, model.mBoundsRect.y * 2.0f / 3.0f);
    EXPECT_EQ(model.mTallBoundsRect.x, model.mBoundsRect.x);
}

TEST_F(ModelAnimationBoundsTest, WithoutRotationsAtAngleZeroTheModelStillStandsUpAndTurnsAQuarter)
{
    ModelAnimation* animation = Play(Walk(), mThing.get());
    const Vector2 anchor(30.0f, 40.0f);
    const Matrix4 transform = animation->GetModelTransform(anchor, 0.0f);
    // The anchor's y is doubled before projecting, so (30, 40) is placed at (30, 80, 0).
    const Matrix4 placed =
        Camera::Instance().GetViewProjection() * Matrix4::Translation(anchor.x, anchor.y * 2.0f, 0.0f);
    // -90 degrees about x after +90 degrees about y: x goes down the screen's y, y into -z, z to x.
    const float axes[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Axis by axis: x goes to -z in the first turn and to -y in the second; y is left alone by the
    // first and goes to -z; z goes to x, which the second leaves alone. In the opposite order x
    // would end at -z.
    const float turned[3][4] = {{0, -1, 0, 1}, {0, 0, -1, 1}, {1, 0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
    {
        float got[4];
        float expected[4];
        TransformVector(transform, axes[axis], got);
        TransformVector(placed, turned[axis], expected);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-4f) << axis << " " << i;
    }
}

TEST_F(ModelAnimationTest, AnExpiredFlashCountsIdleDrawsAndARunningOneTints)
{
    test::AnimationDrawFrame frame;
    AnimationData& walk = Walk();
    walk.mDef.mUseAttachedFlasher = true;
    ModelAnimation* animation = Play(walk, mThing.get());
    animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
    FlashComponent flash(mThing.get());
    flash.mFlash.mActive = true;
    flash.mFlash.mRemaining = -1.0f;
    mThing->mFlash = &flash;
    for (int draw = 0; draw < 2; ++draw)
    {
        // Without the reset the second PrepareDraw would keep the first one's Drawable and the
        // expired flash would be counted once, not twice.
        animation->ResetModelState();
        animation->PrepareDraw();
    }
    EXPECT_EQ(flash.mFlash.mExpiredCount, 2u);
    EXPECT_NE(DrawManager::GetDrawable(animation->mDrawable)->mDrawMode, 5u);

    flash.mFlash.mRemaining = 1.0f;
    animation->ResetModelState();
    animation->PrepareDraw();
    // A running flash sets the count of idle draws back to 0, so only draws since the last running
    // flash are counted.
    EXPECT_EQ(flash.mFlash.mExpiredCount, 0u);
    EXPECT_EQ(DrawManager::GetDrawable(animation->mDrawable)->mDrawMode, 5u);
    // The flash is a local while the thing lives until TearDown, so the pointer is cleared first.
    mThing->mFlash = nullptr;
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

// The measured width of the probe at `scale` with the padded view `viewWidth` wide: the previous
// rectangle's width (-1 here) when the measurement was rejected.
float MeasuredWidth(ModelAnimation& animation, GrannyModel& model, float scale, int32_t viewWidth)
{
    // The width is left changed here; the bounds fixture restores the rectangle in TearDown.
    Camera::Instance().mExtendedViewRect.width = viewWidth;
    animation.SetScale(scale);
    model.mBoundsRect = RectangleF(0.5f, 0.5f, -1.0f, -1.0f);
    // Each measurement takes its Drawables from a fresh frame.
    DrawManager::EndFrameRecording();
    animation.ResetModelState();
    animation.PrepareDraw();
    return model.mBoundsRect.width;
}

// The expected widths are 9 and 90. The padded view of 100000 is far above both, so neither is
// rejected for its size, and the tolerance of 1 leaves room for rounding to whole units.
TEST_F(ModelAnimationBoundsTest, TheMeasuredWidthIsTheBoxDepthAcrossTheScreen)
{
    test::AnimationDrawFrame frame;
    ModelAnimation* animation = Play(Walk(), mThing.get());
    animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
    // At angle 0 the model's z runs along the screen's x, and the probe's box is 9 deep (-3 to 6):
    // the box's corners are measured once through the transform, never shrunk by a second pass.
    for (float scale : {1.0f, 10.0f})
        EXPECT_NEAR(MeasuredWidth(*animation, mThing->mGrannyModel, scale, 100000), 9.0f * scale, 1.0f) << scale;
}

TEST_F(ModelAnimationBoundsTest, AnExtentOfTwiceThePaddedViewIsAcceptedAndOneUnitMoreRejected)
{
    test::AnimationDrawFrame frame;
    ModelAnimation* animation = Play(Walk(), mThing.get());
    animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
    GrannyModel& model = mThing->mGrannyModel;
    constexpr int32_t kWideView = 100000;
    // Widths are whole units: an even one can be exactly twice a view, an odd one one unit more.
    bool sawEven = false;
    bool sawOdd = false;
    // A step of 0.25 widens the box by about 2.25 units, so even and odd widths both turn up
    // within the range, and the loop stops once it has tried one of each.
    for (float scale = 20.0f; scale < 40.0f && !(sawEven && sawOdd); scale += 0.25f)
    {
        const float width = MeasuredWidth(*animation, model, scale, kWideView);
        ASSERT_GT(width, 0.0f);
        const int32_t whole = static_cast<int32_t>(width);
        // Integer division makes the two cases: a width of 200 against a view of 100 is exactly
        // twice and passes, while 201 also gives a view of 100 and is one unit too wide.
        if (whole % 2 == 0 && !sawEven)
        {
            sawEven = true;
            EXPECT_EQ(MeasuredWidth(*animation, model, scale, whole / 2), width) << scale;
        }
        else if (whole % 2 == 1 && !sawOdd)
        {
            sawOdd = true;
            EXPECT_EQ(MeasuredWidth(*animation, model, scale, whole / 2), -1.0f) << scale << " kept";
        }
    }
    // Without this check the test would pass even if the loop had met only one of the two cases.
    EXPECT_TRUE(sawEven && sawOdd);
}

}  // namespace
}  // namespace vel
