#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Thing.h"

namespace vel
{
namespace
{

class AnimationPlacementTest : public test::AnimationFixture
{
};

TEST_F(AnimationPlacementTest, AnglesSnapToTheNearestDirection)
{
    AnimationData& eight = AddRecord("Eight");
    eight.mDef.mNumAngles = 8;
    AnimationData& none = AddRecord("None");
    none.mDef.mNumAngles = 0;
    struct Case
    {
        AnimationData* record;
        float angle;
        float snapped;
        float step;
    };
    const Case cases[] = {
        {&eight, 0.39f, 0.0f, 0.7853982f},
        {&eight, 0.40f, 0.7853982f, 0.7853982f},
        // Just under a full turn stays on the last direction.
        {&eight, 6.2f, 5.4977875f, 0.7853982f},
        {&eight, -0.5f, 0.0f, 0.7853982f},
        // No direction counts as one.
        {&none, 3.0f, 0.0f, 6.2831855f},
    };
    for (const Case& c : cases)
    {
        float step = 0.0f;
        EXPECT_FLOAT_EQ(Make(*c.record)->SnapAngle(c.angle, &step), c.snapped) << c.angle;
        EXPECT_FLOAT_EQ(step, c.step) << c.angle;
    }
}

TEST_F(AnimationPlacementTest, InvertingMirrorsTheDrawOffsetOncePerChange)
{
    AnimationData& hanging = AddRecord("Hanging");
    Animation* head = MakeChainOfThree(hanging);
    for (Animation* a = head; a != nullptr; a = a->pChildAnimation)
        a->mDrawOffset = Vector2(3.0f, 10.0f);
    head->pChildAnimation->pChildAnimation->mInverted = true;

    head->SetInverted(true);
    EXPECT_EQ(head->mDrawOffset.y, -10.0f);
    EXPECT_EQ(head->pChildAnimation->mDrawOffset.y, -10.0f);
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->mDrawOffset.y, 10.0f) << "already inverted";
    head->SetInverted(true);
    EXPECT_EQ(head->mDrawOffset.y, -10.0f);
    head->SetInverted(false);
    EXPECT_EQ(head->mDrawOffset.y, 10.0f);
    EXPECT_EQ(head->mDrawOffset.x, 3.0f);
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->mDrawOffset.y, -10.0f);
}

TEST_F(AnimationPlacementTest, MirroringTakesTheLeftHalfOfTheTurn)
{
    AnimationData& mirrored = AddRecord("Mirrored");
    mirrored.mDef.mMirror = true;
    AnimationData& inverted = AddRecord("Inverted");
    inverted.mDef.mMirror = true;
    inverted.mDef.mMirrorInverted = true;
    AnimationData& plain = AddRecord("Plain");
    struct Case
    {
        AnimationData* record;
        float angle;
        bool expected;
    };
    const Case cases[] = {
        {&mirrored, 1.5707964f, false}, {&mirrored, 1.58f, true}, {&mirrored, 4.7f, true},
        {&mirrored, 0.0f, false},       {&inverted, 0.0f, true},  {&inverted, 3.1415927f, false},
        {&plain, 3.1415927f, false},
    };
    for (const Case& c : cases)
    {
        Animation* animation = Make(*c.record);
        Animation::SetAngle(animation, c.angle, false);
        EXPECT_EQ(animation->IsMirrored(), c.expected) << c.record->mName.c_str() << " " << c.angle;
    }
}

TEST_F(AnimationPlacementTest, AScaleRadiusOverridesTheScaleUnlessItMultiplies)
{
    AnimationData& radius = AddRecord("Radius");
    radius.mDef.mScaleRadius = 100.0f;
    AnimationData& multiplied = AddRecord("Multiplied");
    multiplied.mDef.mScaleRadius = 100.0f;
    multiplied.mDef.mMultiplicativeScaleRadius = true;
    Animation* plain = Make(radius);
    plain->SetScale(3.0f);
    EXPECT_FLOAT_EQ(plain->GetDrawScale(), 3.0f) << "no radius in force";
    plain->SetScaleRadius(50.0f);
    EXPECT_FLOAT_EQ(plain->GetDrawScale(), 0.5f);
    Animation* scaled = Make(multiplied);
    scaled->SetScale(3.0f);
    scaled->SetScaleRadius(50.0f);
    EXPECT_FLOAT_EQ(scaled->GetDrawScale(), 1.5f);
}

TEST_F(AnimationPlacementTest, WithoutGroupOrOwnerTheGroupIsTheDefault)
{
    AnimationData& record = AddRecord("Grouped");
    record.mDef.mUseAttachedGroup = true;
    Animation* animation = Make(record);
    EXPECT_EQ(animation->GetGroup(), HashGuid("Default"));
    EXPECT_EQ(animation->GetGroup(), kDefaultDrawGroup);
    animation->mGroup = HashGuid("Overlay");
    EXPECT_EQ(animation->GetGroup(), HashGuid("Overlay"));
}

// Where an attached animation is: on a stub owner thing, and on a projectile fired by a unit.
TEST_F(AnimationPlacementTest, AnAttachedAnimationFollowsItsOwnersRule)
{
    Thing owner;
    owner.mLocation = Vector2(100.0f, 200.0f);
    AnimationData& sprite = AddRecord("OwnerSprite");
    Animation* main = Make(sprite);
    main->mOwner = &owner;
    main->mOffset = Vector2(1.0f, 2.0f);

    AnimationData& maintain = AddRecord("Maintain");
    AnimationData& take = AddRecord("Take");
    take.mDef.mLocationFromOwner = OwnerInheritMode::Take;
    AnimationData& marker = AddRecord("Marker");
    marker.mDef.mUseAttachedMarkerLocation = HashGuid("Hand");
    AnimationData& tip = AddRecord("TipOnAThing");
    tip.mDef.mUseAttachedTipLocation = true;
    struct Case
    {
        AnimationData* record;
        bool ownerHasSprite;
        Vector2 expected;
    };
    const Case cases[] = {
        {&maintain, false, Vector2(110.0f, 200.0f)},
        {&take, false, Vector2(5.0f, 6.0f)},
        // The owner's named point: its sprite's location, which follows the owner with its own offset.
        {&marker, true, Vector2(111.0f, 202.0f)},
        {&marker, false, Vector2(110.0f, 200.0f)},
        {&tip, false, Vector2(110.0f, 200.0f)},
    };
    for (const Case& c : cases)
    {
        owner.mAnimation = c.ownerHasSprite ? main : nullptr;
        Animation* animation = Make(*c.record);
        animation->mLocation = Vector2(5.0f, 6.0f);
        animation->mOffset = Vector2(10.0f, 0.0f);
        EXPECT_EQ(animation->GetLocation(), Vector2(5.0f, 6.0f)) << "free: " << c.record->mName.c_str();
        animation->mOwner = &owner;
        EXPECT_EQ(animation->GetLocation(), c.expected) << c.record->mName.c_str();
        animation->mOwner = nullptr;
    }
    owner.mAnimation = nullptr;
    main->mOwner = nullptr;
}

class AnimationPlacementOnProjectileTest : public test::ProjectileFixture
{
protected:
    static AnimationData& AddAnimationRecord(const char* name)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    static Animation* MakeOn(AnimationData& record, Thing* owner)
    {
        Animation* animation =
            AnimationManager::sManagers[0]->CreateFromData(&record, Vector2(), nullptr, true, nullptr);
        animation->mOwner = owner;
        animation->mOffset = Vector2(0.0f, 3.0f);
        return animation;
    }
};

TEST_F(AnimationPlacementOnProjectileTest, FiredByPointAndTipFollowTheProjectile)
{
    Projectile* dart = Fire("Dart", Vector2(500.0f, 500.0f), 1.5707964f);
    ASSERT_NE(dart, nullptr);
    ASSERT_EQ(dart->Owner(), mShooter);

    AnimationData& firedBy = AddAnimationRecord("Muzzle");
    firedBy.mDef.mAttachedPointName = HashGuid("Barrel");
    EXPECT_EQ(MakeOn(firedBy, dart)->GetLocation(), mShooter->GetLocation() + Vector2(0.0f, 3.0f));

    AnimationData& tipRecord = AddAnimationRecord("Glint");
    tipRecord.mDef.mUseAttachedTipLocation = true;
    tipRecord.mDef.mAttachedTipLocationScaleY = 0.5f;
    const Vector2 tip = dart->GetTipLocation();
    const float ownY = dart->mLocation.y;
    EXPECT_EQ(MakeOn(tipRecord, dart)->GetLocation(), Vector2(tip.x, ownY + 0.5f * (tip.y - ownY) + 3.0f));

    dart->mOwnerId = 0;
    dart->mOwnerSpawnedById = 0;
    EXPECT_EQ(MakeOn(firedBy, dart)->GetLocation(), dart->GetLocation() + Vector2(0.0f, 3.0f))
        << "without a firer: the owner rule";
}

}  // namespace
}  // namespace vel
