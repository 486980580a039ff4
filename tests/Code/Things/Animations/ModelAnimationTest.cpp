#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/DataStructures/AttachmentData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/GrannyModelFixture.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Support/AssertRecorder.h"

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
        entities.mCommandBuffer.Clear();
        entities.Update(0.0f);
        Granny3D::ResetActiveBoneCount();
        GrannyModelFixture::TearDown();
    }

    AnimationData& Walk() { return Record("Walk", "ProbeWalk"); }

    AnimationData& LampRecord(const char* name)
    {
        AnimationData& lamp = Record(name, "LampGlow");
        lamp.mDef.mGrannyModel = HashGuid("Lamp");
        return lamp;
    }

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
        if (model == nullptr)
            return nullptr;
        model->Dispose();
        model->Init(&data, HashGuid(), Vector2(), owner, true, nullptr);
        return model;
    }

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
    EXPECT_TRUE(mThingData.mHasModelAnimation);
    EXPECT_EQ(mThing->mGrannyModel.mRootAnimation.mName, walk.mName);
    EXPECT_EQ(animation->mOutlineColor, Color::FromPacked(0xFF000000u));
}

TEST_F(ModelAnimationTest, WithoutOwnerOrModelNothingIsPreparedYetItFinishes)
{
    test::AnimationDrawFrame frame;
    AnimationData& walk = Walk();
    Thing bare;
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

    mThingData.mDef.mActiveGrannyAttachment = lamp.mName;
    ModelAnimation* named = Play(walk, mThing.get());
    ASSERT_EQ(named->mAttachmentAnims.size(), 1u);
    const ModelAnimation::AttachmentAnim& attached = named->mAttachmentAnims[0];
    EXPECT_EQ(attached.mChildModelName, HashGuid("Lamp"));
    EXPECT_EQ(attached.mPlayedAnimation, lamp.mName);
    EXPECT_EQ(attached.mModelData, ModelData("Lamp"));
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
    lamp.mDef.mExtraGrannyAnimations = {HashGuid(), first.mName, second.mName};
    AnimationData& walk = Walk();
    walk.mDef.mAttachments = {Attachment(lamp, "Tip", true)};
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
    animation->mBody.SetColor(Color::FromPacked(0xFFFFFFFFu));
    animation->PrepareDraw();
    const GrannyModel* child = mThing->mGrannyModel.GetChildModel(HashGuid("Lamp"));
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
        Granny3D::ResetActiveBoneCount();
        Granny3D::AddActiveBones(c.before);
        test::AssertRecorder asserts;
        animation->UpdateChain(c.dt);
        EXPECT_EQ(Granny3D::GetActiveBoneCount(), c.before + 2);
        EXPECT_EQ(asserts.Saw("Active bone count is over budget for Model Animations MAX: 1200"), c.reported)
            << c.before << " " << c.dt << " " << c.noCollision;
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
    for (int i = 0; i < 15; ++i)
        animation->Update(kFrame);
    EXPECT_NEAR(animation->mDeathFxTime, 0.25f, 1e-5f);
    animation->PrepareDraw();
    EXPECT_NEAR(DrawManager::GetDrawable(animation->mDrawable)->mEffectProgress, 0.5f, 1e-4f);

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
    animation->PrepareDraw();
    EXPECT_EQ(animation->mDrawable, first);
    animation->ResetModelState();
    animation->PrepareDraw();
    EXPECT_NE(animation->mDrawable, first);

    ModelAnimation* hidden = Play(Walk(), mThing.get());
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
        mSavedHasUpdated = Camera::Instance().mHasUpdated;
        Camera::Instance().mHasUpdated = true;
    }
    void TearDown() override
    {
        Camera::Instance().mHasUpdated = mSavedHasUpdated;
        ModelAnimationTest::TearDown();
    }
    bool mSavedHasUpdated = false;
};

TEST(ModelAnimationBoxTest, BoxesTakeEachAxisExtremeAroundTheTranslation)
{
    const GrannyBoundingBox box{Vector4{-1.0f, -2.0f, -3.0f, 1.0f}, Vector4{4.0f, 5.0f, 6.0f, 1.0f}};
    GrannyBoundingBox out;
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
    const Vector2 expected = camera.ScreenToWorld(Vector2(static_cast<float>(camera.mViewportWidth) * 0.5f,
                                                          static_cast<float>(camera.mViewportHeight) * 0.5f));
    EXPECT_FLOAT_EQ(centre.x, expected.x);
    EXPECT_FLOAT_EQ(centre.y, expected.y);
}

TEST_F(ModelAnimationBoundsTest, AModelWithoutAnimationKeepsItsHeightAndBottom)
{
    test::AnimationDrawFrame frame;
    AnimationData& still = Record("Still");
    GrannyModel& model = mThing->mGrannyModel;
    model.mModelHeight = 7.0f;
    model.mModelBottom = -2.0f;
    ModelAnimation* animation = nullptr;
    {
        test::AssertRecorder asserts;  // the record names no animation file
        animation = Play(still, mThing.get());
    }
    animation->PrepareDraw();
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
    bool elsewhere = true;
    EXPECT_TRUE(animation->TryGetMarkerLocation(HashGuid("Tip"), tip, elsewhere));
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(animation->TryGetMarkerLocation(HashGuid("Wick"), wick, elsewhere));
    EXPECT_TRUE(animation->HasMarker(HashGuid("Wick")));

    // A child the set-up did not hang has the marker, but no placement to find it with.
    mThing->mGrannyModel.AddChildModel(HashGuid("Lantern"), HashGuid("Lantern"));
    Vector2 flame(3.0f, 4.0f);
    EXPECT_FALSE(animation->TryGetMarkerLocation(HashGuid("Flame"), flame, elsewhere));
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(flame, Vector2(3.0f, 4.0f));
    EXPECT_TRUE(animation->HasMarker(HashGuid("Flame")));
    EXPECT_FALSE(animation->HasMarker(HashGuid("Nowhere")));

    test::AssertRecorder asserts;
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
    PlayModelAnimation(&model, &run, previous, {fromAll, fromWalk}, false);
    EXPECT_EQ(model.mRootAnimation.mName, run.mName);
    EXPECT_FLOAT_EQ(model.mTransitionAnimation.mTransitionDuration, 0.5f);

    test::TestAnimation sprite(HashGuid("Sprite"), Vector2());
    AnimationData& book = Record("Book");
    book.mDef.mType = AnimationType::Book;
    sprite.pData = &book;
    fromAll.mBlendTransitionFrom = book.mName;
    model.PlayAnimation(walk.mName, &walk);
    PlayModelAnimation(&model, &run, &sprite, {fromAll}, false);
    EXPECT_EQ(model.mRootAnimation.mName, run.mName);
    EXPECT_EQ(model.mTransitionAnimation.mTransitionDuration, 0.0f);
}

TEST_F(ModelAnimationTest, AnEventBelowItsChanceStillCreatesItsAnimation)
{
    Record("Puff").mDef.mType = AnimationType::Book;
    ModelAnimation* animation = Play(Walk(), mThing.get());
    FrameData event;
    event.mSoundPlayChance = 0.0f;
    event.mCreateAnimation = HashGuid("Puff");
    animation->HandleTriggeredEvent(event);
    ASSERT_EQ(animation->mCreatedAnims.size(), 1u);
    EXPECT_EQ(animation->mCreatedAnims[0].mAnimation->mName, HashGuid("Puff"));
}

TEST_F(ModelAnimationTest, AFailedDeathEffectTextureIsAskedForAgain)
{
    const HashGuid name("Missing/DeathMask");
    test::AssertRecorder asserts;
    EXPECT_FALSE(ModelAnimation::LoadDeathFxTexture(name).IsValid());
    EXPECT_FALSE(ModelAnimation::LoadDeathFxTexture(name).IsValid());
    EXPECT_TRUE(asserts.Saw("Missing/DeathMask"));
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
    GrannyModel::Free(model.mChildModels.at(HashGuid("Lamp")));
    model.mChildModels.clear();

    test::AssertRecorder asserts;
    animation->Update(kFrame);
    animation->UpdateChain(kFrame);
    animation->PrepareDraw();
    Vector2 location;
    bool elsewhere = false;
    EXPECT_FALSE(animation->TryGetMarkerLocation(HashGuid("Wick"), location, elsewhere));
    animation->Restart();
    EXPECT_TRUE(asserts.Saw("Child model Lamp not found"));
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
    mThing->mGrannyModel.mBoundsRect = RectangleF();
    animation->mModelBoundsMin = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    animation->mModelBoundsMax = Vector4{1.0f, 2.0f, 0.0f, 0.0f};
    const Rectangle bounds = animation->GetLocalBounds(Vector2(10.0f, 20.0f), 0.0f, 1.0f);
    EXPECT_EQ(bounds, Rectangle(9, TruncateToInt32(20.0f - 2.8f), 2, 4));
}

TEST_F(ModelAnimationTest, MeasuredRectanglesFloorWhereTheFileBoxTruncates)
{
    ModelAnimation* animation = Play(Walk(), mThing.get());
    animation->mModelBoundsMin = animation->mModelBoundsMax = Vector4{};
    mThing->mGrannyModel.mBoundsRect = RectangleF();
    const Vector2 location(-0.5f, -0.5f);
    EXPECT_EQ(animation->GetLocalBounds(location, 0.0f, 1.0f), Rectangle(0, 0, 0, 0));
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
    EXPECT_FALSE(animation->IsMarkerBehindBone(HashGuid("Flame"), HashGuid("Root")));

    test::AssertRecorder asserts;
    EXPECT_FALSE(animation->IsMarkerBehindBone(HashGuid("Tip"), HashGuid("Nowhere")));
    EXPECT_TRUE(asserts.Saw("Root bone Nowhere not found in model Probe"));
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

TEST_F(ModelAnimationTest, AModelPreparedOnceDrawsOncePerFrame)
{
    test::AnimationDrawFrame frame;
    ModelAnimation* animation = Play(Walk(), mThing.get());
    animation->PrepareDraw();
    animation->Draw(0.5f);
    EXPECT_EQ(mThing->mGrannyModel.mDrawableIndex, 0);
    animation->Draw(0.5f);
    EXPECT_EQ(frame.Submitted().size(), 1u);
    EXPECT_EQ(mThing->mGrannyModel.mDrawableIndex, -1) << "skipped";
    animation->PrepareDraw();
    animation->Draw(0.5f);
    EXPECT_EQ(frame.Submitted().size(), 2u);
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
    PlayerManager::Instance().AddPlayer(0);
    std::vector<std::string> calls;
    PlayerManager::sCallRecorder = [&calls](const std::string& call) { calls.push_back(call); };
    FrameData both;
    both.mRumble = 0.5f;
    both.mLeftRumble = 1.0f;
    animation->HandleTriggeredEvent(both);
    FrameData left;
    left.mLeftRumble = 1.0f;
    animation->HandleTriggeredEvent(left);
    PlayerManager::sCallRecorder = nullptr;
    PlayerManager::Instance().ShutDown();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "TryRumble 0.500000 0.500000 0.016670");
    EXPECT_EQ(calls[1], "TryRumble 1.000000 0.000000 0.016670");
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
    mThing->mGrannyModel.Init(HashGuid(), HashGuid("Heptad"));
    AnimationData& still = Record("HeptadStill");
    still.mDef.mGrannyModel = HashGuid("Heptad");
    test::AssertRecorder asserts;
    ModelAnimation* animation = Play(still, mThing.get());
    animation->PrepareDraw();
    EXPECT_TRUE(asserts.Saw("Currently supporting models with 6 meshes (excluding outline and shadow meshes)."));
    EXPECT_NE(animation->mDrawable, 0u);
}

}  // namespace
}  // namespace vel
