/*
 * Checks where and how an animation is drawn: location, height, angle, scale, flips, parallax,
 * group and sort area, and how far the setters reach. Many getters combine the animation's own
 * values with those of its record, its owner and its neighbours in the pChildAnimation chain, so
 * the tests set those fields directly and compare the result. The record is read at call time,
 * which lets a test change mDef between two calls on one animation. Setters that propagate go down
 * the chain, and some also into mCreatedAnims. Where the owner is a local, the test resets mOwner
 * before its body ends.
 */
#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{
namespace
{

class AnimationPlacementTest : public test::AnimationFixture
{
protected:
    // A stub owner with a body (the thing deletes it) at the location and height.
    struct BodiedOwner
    {
        BodiedOwner(Vector2 location, float z)
        {
            mThing.mLocation = location;
            mThing.mZLocation = z;
            mThing.mBody = VEL_NEW(BodyComponent);
        }
        BodyComponent& Body() { return *mThing.mBody; }
        Thing mThing;
    };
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
    // With eight directions the step is a full turn / 8 = 0.7853982, and the border between the
    // first two lies at half of it, about 0.3927: 0.39 falls to 0 and 0.40 rises to one step. The
    // index is held within 0 to 7 and does not wrap. 6.2 is 7.89 steps, which would round to 8 but
    // stays at 7 * 0.7853982 = 5.4977875; -0.5 becomes 0, not a direction near the end of the
    // turn.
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
    // The last animation starts out inverted while its offset is still +10. The sign flips when
    // the flag changes, not to match the flag, so this one keeps +10 through SetInverted(true) and
    // goes to -10 on SetInverted(false), opposite to the other two.
    head->pChildAnimation->pChildAnimation->mInverted = true;

    head->SetInverted(true);
    EXPECT_EQ(head->mDrawOffset.y, -10.0f);
    EXPECT_EQ(head->pChildAnimation->mDrawOffset.y, -10.0f);
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->mDrawOffset.y, 10.0f) << "already inverted";
    // A repeated call with the same value must change nothing; negating again would bring the
    // offset back to +10 with the flag still set.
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
    // The left half runs from a quarter turn (1.5708) to three quarters (4.7124). The quarter turn
    // itself is not mirrored, 1.58 and 4.7 lie just inside. mMirrorInverted swaps the halves, so 0
    // is mirrored and half a turn is not. Without mMirror even half a turn, the middle of the left
    // side, stays unmirrored.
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
    // The radius is measured against the record's: 50 / 100 = 0.5, and the scale of 3 set before
    // drops out. With mMultiplicativeScaleRadius the two are multiplied instead, 3 * 0.5 = 1.5.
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
    // The record asks for the attached group, but there is nothing to take it from, so the lookup
    // ends at the default. A group set on the animation itself is returned as it is.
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
    // The owner's sprite has an offset of its own, so the marker case can tell the sprite's
    // location, (101, 202), from the owner's, (100, 200). Adding the attached animation's offset
    // of (10, 0) gives the (111, 202) expected below.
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
    // By default the result is the owner's location plus the animation's offset: (100, 200) + (10,
    // 0). Take leaves the animation at its own mLocation, without the offset. A marker needs the
    // owner to have a sprite and a tip needs an owner that has one, so the marker without a sprite
    // and the tip on a plain Thing fall back to the default rule.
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
    // Both links are cut while the owner still exists: it is a local, destroyed at the end of the
    // test body, before the fixture's TearDown runs.
    owner.mAnimation = nullptr;
    main->mOwner = nullptr;
}

// Each term of the height is a power of two, so the sum shows which ones count.
TEST_F(AnimationPlacementTest, TheHeightAddsWobblesParentAndOwnerAsTheRecordSays)
{
    AnimationData& stacked = AddRecord("Stacked");
    stacked.mDef.mUseChildZWobble = true;
    stacked.mDef.mOffsetFromParentZ = true;
    AnimationData& plain = AddRecord("PlainHeight");
    BodiedOwner owner(Vector2(), 64.0f);
    Animation* parent = Make(plain);
    parent->mZLocation = 32.0f;
    Animation* animation = Make(stacked);
    animation->mOffsetZ = 1.0f;
    animation->mZLocation = 2.0f;
    animation->mWobbleZ = 4.0f;
    // The animation's own terms are offset 1 + height 2 + wobble 4 = 7. The two record flags for
    // child and parent are already set but have nothing to add yet.
    EXPECT_EQ(animation->GetZLocation(), 7.0f) << "free, without child or parent";
    parent->AppendChild(animation);
    Animation* child = Make(plain);
    child->mWobbleZ = 8.0f;
    animation->AppendChild(child);
    // The parent adds its height of 32 and the child its wobble of 8: 7 + 32 + 8 = 47.
    EXPECT_EQ(animation->GetZLocation(), 47.0f);
    animation->mOwner = &owner.mThing;
    // The owner's height of 64 comes on top, 47 + 64 = 111. Take then removes just that term, and
    // the sum is 47 again.
    EXPECT_EQ(animation->GetZLocation(), 111.0f);
    stacked.mDef.mLocationZFromOwner = OwnerInheritMode::Take;
    EXPECT_EQ(animation->GetZLocation(), 47.0f);
    animation->mOwner = nullptr;
}

TEST_F(AnimationPlacementTest, TheDrawLocationShakesOffsetsAndScales)
{
    AnimationData& record = AddRecord("Placed");
    record.mDef.mUseParentOffset = true;
    Animation* parent = Make(AddRecord("Parent"));
    parent->mDrawOffset = Vector2(1.0f, 1.0f);
    parent->mShakeOffset = Vector2(0.5f, 0.0f);
    Animation* animation = Make(record);
    parent->AppendChild(animation);
    animation->mDrawOffset = Vector2(2.0f, 3.0f);
    // The shakes of parent and animation are added as they are, (0.5, 0) + (0, 0.25), while the
    // draw offsets are summed and then scaled: ((2, 3) + (1, 1)) * 2 = (6, 8). From (100, 100)
    // that leads to (106.5, 108.25). A shake scaled as well would end at (107, 108.5).
    animation->mShakeOffset = Vector2(0.0f, 0.25f);
    // Shaken by both, the two offsets scaled by 2.
    EXPECT_EQ(animation->GetDrawLocation(Vector2(100.0f, 100.0f), 2.0f), Vector2(106.5f, 108.25f));

    // A flat owner body takes the parallax into the offset, and its scale scales it.
    BodiedOwner owner(Vector2(), 0.0f);
    owner.Body().SetScale(3.0f);
    animation->mParallax = 0.5f;
    animation->mOwner = &owner.mThing;
    // The factor on the offsets is now scale 2 * parallax 0.5 * body scale 3 = 3, so (3, 4)
    // becomes (9, 12). The shakes stay unscaled, which gives 100 + 9 + 0.5 and 100 + 12 + 0.25.
    EXPECT_EQ(animation->GetDrawLocation(Vector2(100.0f, 100.0f), 2.0f), Vector2(109.5f, 112.25f));
    animation->mOwner = nullptr;
}

TEST_F(AnimationPlacementTest, TheScaleVectorTakesTheOwnersAndFitsItsText)
{
    AnimationData& record = AddRecord("Label");
    Animation* animation = Make(record);
    animation->mBody.SetScaleXY(2.0f, 3.0f);
    BodiedOwner owner(Vector2(), 0.0f);
    owner.Body().SetScaleXY(5.0f, 7.0f);
    animation->mOwner = &owner.mThing;
    // The two scales are multiplied axis by axis: 2 * 5 and 3 * 7. With the mode set to Ignore the
    // animation's own (2, 3) is left.
    EXPECT_EQ(animation->GetDrawScaleVector(), Vector2(10.0f, 21.0f));
    record.mDef.mScaleVectorFromOwner = OwnerInheritMode::Ignore;
    EXPECT_EQ(animation->GetDrawScaleVector(), Vector2(2.0f, 3.0f));
    // Fitted to the owner's text boxes along x: with no box shown there is nothing to fit.
    record.mDef.mAttachedTextScalarX = 100.0f;
    owner.mThing.EnsureText();
    EXPECT_EQ(animation->GetDrawScaleVector(), Vector2(0.0f, 3.0f));
    animation->mOwner = nullptr;
}

TEST_F(AnimationPlacementTest, ScaleForToolsFitsAScaleRadiusToTheRecordsScale)
{
    AnimationData& record = AddRecord("Ring");
    record.mDef.mScaleRadius = 100.0f;
    record.mDef.mScale = 2.0f;
    Animation* animation = Make(record);
    animation->SetScale(4.0f);
    EXPECT_EQ(animation->GetScale(), 4.0f);
    animation->SetScaleRadius(50.0f);
    EXPECT_EQ(animation->GetScale(), 1.0f);
    // A record scaled to nothing has no radius to fit to.
    record.mDef.mEndScale = 0.0f;
    // The radius of 50 is still set, but with an end scale of 0 it is passed over and the scale
    // from SetScale comes back.
    EXPECT_EQ(animation->GetScale(), 4.0f);
}

TEST_F(AnimationPlacementTest, FlipsParallaxAndScreenSpaceCombineWithTheOwners)
{
    AnimationData& record = AddRecord("Flipped");
    Animation* animation = Make(record);
    animation->mBody.SetFlipFlags(BodyComponent::kFlippedVertically);
    animation->mParallax = 0.5f;
    animation->mScreenSpace = true;
    EXPECT_EQ(animation->GetSpriteEffects(), BodyComponent::kFlippedVertically);
    EXPECT_EQ(animation->GetParallax(), 0.5f);
    EXPECT_TRUE(animation->IsScreenSpace());

    BodiedOwner owner(Vector2(), 0.0f);
    owner.Body().SetFlipFlags(BodyComponent::kFlippedHorizontally);
    owner.mThing.mParallax = 4.0f;
    animation->mOwner = &owner.mThing;
    // The two flip flags are separate bits, and 3 is both of them together: vertical from the
    // animation, horizontal from the owner's body.
    EXPECT_EQ(animation->GetSpriteEffects(), 3);
    // Parallax is multiplied, 0.5 * 4 = 2, whereas the screen space flag is taken from the owner
    // alone, even though the animation's own is true.
    EXPECT_EQ(animation->GetParallax(), 2.0f);
    EXPECT_FALSE(animation->IsScreenSpace()) << "the owner's flag counts";
    record.mDef.mUseAttachedSpriteEffects = false;
    EXPECT_EQ(animation->GetSpriteEffects(), BodyComponent::kFlippedVertically);
    record.mDef.mMirror = true;
    // An angle of 3.0 lies in the left half of the turn, so mirroring adds the horizontal flag.
    // The owner has the same flag, but its effects were switched off above, so the 3 can come only
    // from the mirroring.
    Animation::SetAngle(animation, 3.0f, false);
    EXPECT_EQ(animation->GetSpriteEffects(), 3) << "mirrored";
    animation->mOwner = nullptr;
}

TEST_F(AnimationPlacementTest, ParallaxIsSetOrAddedAlongTheChain)
{
    Animation* head = MakeChainOfThree(AddRecord("Layer"));
    // The call starts at the second animation and goes down, so the head keeps its 1. Passing true
    // adds to the value each animation has: 2 + 0.5 = 2.5.
    head->pChildAnimation->SetParallax(2.0f, false);
    head->pChildAnimation->SetParallax(0.5f, true);
    EXPECT_EQ(head->mParallax, 1.0f);
    EXPECT_EQ(head->pChildAnimation->mParallax, 2.5f);
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->mParallax, 2.5f);
    // An attached animation adds to its own parallax, not to the one its owner multiplies in.
    Thing owner;
    owner.mParallax = 4.0f;
    head->mOwner = &owner;
    head->SetParallax(1.0f, true);
    // The head's own 1 becomes 2, and the owner multiplies it to 8. Adding to the combined value
    // of 4 would store 5 and return 20.
    EXPECT_EQ(head->GetParallax(), 8.0f);
    head->mOwner = nullptr;
}

TEST_F(AnimationPlacementTest, AScaleRadiusReachesTheChainAndTheCreatedAnimationsOfItsRecord)
{
    AnimationData& blast = AddRecord("Blast");
    Animation* head = MakeChainOfThree(blast);
    // Named only now, so that the set-up creates none of them and the list below is the whole one.
    blast.mDef.mCreateAnimation = HashGuid("Ring");
    blast.mDef.mCreateAnimations = {HashGuid("Smoke")};
    Animation* ring = Make(AddRecord("Ring"));
    Animation* smoke = Make(AddRecord("Smoke"));
    Animation* stray = Make(AddRecord("Stray"));
    // Each entry pairs the animation with its entity. Being in this list is not enough for the
    // radius to arrive: the record must also name the animation, as it names Ring in the single
    // field and Smoke in the list. Stray is listed but not named, and keeps -1, the value for no
    // radius.
    head->mCreatedAnims = {{ring, ring->mEntity}, {smoke, smoke->mEntity}, {stray, stray->mEntity}};
    head->SetScaleRadius(40.0f);
    for (const Animation* a : {head, head->pChildAnimation, head->pChildAnimation->pChildAnimation, ring, smoke})
        EXPECT_EQ(a->GetScaleRadius(), 40.0f) << a->mName.c_str();
    EXPECT_EQ(stray->GetScaleRadius(), -1.0f) << "not one of the record's created animations";
}

// A turn with the created flag reaches this animation's created animations (and theirs), not the
// ones its children created; a raised height offset with propagation reaches everything below once,
// even where a created graph loops; 0 raises nothing.
TEST_F(AnimationPlacementTest, TurnsHeightOffsetsAndScalesReachAsFarAsTheirFlagsSay)
{
    AnimationData& record = AddRecord("Tree");
    Animation* head = MakeChainOfThree(record);
    Animation* spark = Make(record);
    Animation* ember = Make(record);
    Animation* childsOwn = Make(record);
    // The graph below the head: its chain of three, spark created by the head, ember created by
    // spark, and childsOwn created by the middle animation. Spark also lists the head, which
    // closes a loop that a walk over created animations has to stop at.
    head->mCreatedAnims = {{spark, spark->mEntity}};
    spark->mCreatedAnims = {{ember, ember->mEntity}, {head, head->mEntity}};
    head->pChildAnimation->mCreatedAnims = {{childsOwn, childsOwn->mEntity}};

    Animation::SetAngle(head, 1.0f, false);
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->mBody.GetAngle(), 1.0f);
    EXPECT_EQ(spark->mBody.GetAngle(), 0.0f);
    Animation::SetAngle(head, 2.0f, true);
    for (const Animation* a : {head, head->pChildAnimation, spark, ember})
        EXPECT_EQ(a->mBody.GetAngle(), 2.0f);
    EXPECT_EQ(childsOwn->mBody.GetAngle(), 0.0f) << "a child's created animations are not turned";

    head->AddOffsetZ(0.0f, true);
    head->AddOffsetZ(3.0f, false);
    EXPECT_EQ(head->mOffsetZ, 3.0f);
    EXPECT_EQ(head->pChildAnimation->mOffsetZ, 0.0f);
    // The head goes from 3 to 5 and the others from 0 to 2. If the loop through spark led to a
    // second visit, the head would stand at 7.
    head->AddOffsetZ(2.0f, true);
    for (const Animation* a :
         {head, head->pChildAnimation, head->pChildAnimation->pChildAnimation, spark, ember, childsOwn})
        EXPECT_EQ(a->mOffsetZ, a == head ? 5.0f : 2.0f);

    // These setters run down the chain but not into the created animations, so spark keeps its
    // scale of 1. The uniform scale and the scale per axis are held apart: doubling the first
    // leaves the second at 1 along x, and MultiplyScaleY changes y alone.
    head->SetOffset(4.0f, -1.0f);
    head->MultiplyScale(2.0f);
    head->MultiplyScaleY(3.0f);
    for (const Animation* a : {head, head->pChildAnimation, head->pChildAnimation->pChildAnimation})
    {
        EXPECT_EQ(a->mOffset, Vector2(4.0f, -1.0f));
        EXPECT_EQ(a->mBody.GetScale(), 2.0f);
        EXPECT_EQ(a->mBody.GetScaleXY(), Vector2(1.0f, 3.0f));
    }
    EXPECT_EQ(spark->mBody.GetScale(), 1.0f);
    // Opens the loop from spark back to the head, so that it does not outlive the test body.
    spark->mCreatedAnims.clear();
}

// The systems copy each entity's ZLocation back after their run, so a height set only on the
// animation would not last.
TEST_F(AnimationPlacementTest, AHeightReachesTheEntityAndWithChildrenTheCreatedAnimations)
{
    AnimationData& record = AddRecord("Raised");
    Animation* head = MakeChainOfThree(record);
    Animation* spark = Make(record);
    spark->AppendChild(Make(record));
    head->mCreatedAnims = {{spark, spark->mEntity}};
    // Reads the height stored on the entity, as opposed to mZLocation on the animation. A missing
    // component gives -1, which cannot be taken for a height of 0.
    auto entityHeight = [](const Animation& a) {
        const void* address = Entities().GetComponent(a.mEntity, ComponentManager::ZLocation, nullptr);
        return address != nullptr ? LoadComponentValue<ZLocation>(address) : -1.0f;
    };

    Animation::SetZLocation(head, 12.0f, false);
    EXPECT_EQ(head->mZLocation, 12.0f);
    EXPECT_EQ(head->pChildAnimation->mZLocation, 0.0f);
    EXPECT_EQ(entityHeight(*head), 0.0f) << "deferred";
    // SetZLocation writes the animation's field at once but only queues the entity's component in
    // the command buffer. Until the playback the two differ, here 12 against 0.
    Entities().mCommandBuffer.Playback(Entities());
    EXPECT_EQ(entityHeight(*head), 12.0f);

    // With true the call reaches the chain and the head's created animations. Spark gets the
    // height, but the child appended to spark does not.
    Animation::SetZLocation(head, 20.0f, true);
    Entities().mCommandBuffer.Playback(Entities());
    for (const Animation* a : {head, head->pChildAnimation, head->pChildAnimation->pChildAnimation, spark})
    {
        EXPECT_EQ(a->mZLocation, 20.0f);
        EXPECT_EQ(entityHeight(*a), 20.0f);
    }
    EXPECT_EQ(spark->pChildAnimation->mZLocation, 0.0f) << "a created animation's chain is not reached";
}

TEST_F(AnimationPlacementTest, TheSortAreaIsTheBoundsOrTheRenderStateBox)
{
    AnimationData& record = AddRecord("Sorted");
    Animation* animation = Make(record);
    animation->mLocation = Vector2(300.0f, 200.0f);
    // The box of a screen point on the ground covers just that point.
    animation->mIsoBox = IsoBox::FromScreenPoint(Vector2(10.0f, 20.0f), 0.0f);
    EXPECT_EQ(animation->GetSortArea(), animation->GetBounds(1.0f));
    // With this flag set the area comes from mIsoBox and no longer from GetBounds. The box of one
    // ground point is a rectangle of no width or height at (10, 20), far from the location at
    // (300, 200), so the two results cannot be confused.
    record.mDef.mUseBoundsForSortDrawArea = true;
    EXPECT_EQ(animation->GetSortArea(), Rectangle(10, 20, 0, 0));
}

TEST_F(AnimationPlacementTest, TheDrawRotationIsTheEntitysTurnLessTheBodyAngles)
{
    AnimationData& record = AddRecord("Spinner");
    // A single direction is needed for any rotation to come out; with 8 the result is 0 whatever
    // the entity's turn, as the last check shows.
    record.mDef.mNumAngles = 1;
    Animation* animation = Make(record);
    const float turn = 1.0f;
    Entities().AddComponent(animation->mEntity, ComponentManager::Rotation, &turn);
    Animation::SetAngle(animation, 0.25f, false);
    // The entity's turn of 1.0 less the body angle of 0.25 leaves 0.75. With mUseOwnAngle off the
    // body angle is not subtracted, and the full 1.0 remains.
    EXPECT_FLOAT_EQ(animation->GetDrawRotation(), 0.75f);
    record.mDef.mUseOwnAngle = false;
    EXPECT_FLOAT_EQ(animation->GetDrawRotation(), 1.0f);
    record.mDef.mNumAngles = 8;
    EXPECT_EQ(animation->GetDrawRotation(), 0.0f) << "drawn by direction, not turned";
}

TEST_F(AnimationPlacementTest, VisualEffectsAreFoundAlongTheChain)
{
    AnimationData& sparks = AddRecord("Sparks");
    sparks.mDef.mVisualFx = HashGuid("SparkFx");
    Animation* head = MakeChainOfThree(AddRecord("Quiet"));
    EXPECT_FALSE(head->HasVisualFx());
    // The record of the head names no effect, so the answer turns to true only because the check
    // looks beyond the animation it is called on.
    head->AppendChild(Make(sparks));
    EXPECT_TRUE(head->HasVisualFx());
    EXPECT_TRUE(head->pChildAnimation->HasVisualFx());
}

TEST_F(AnimationPlacementTest, ScreenLocationIsSetAndClearedAlongTheChain)
{
    Animation* head = MakeChainOfThree(AddRecord("Hud"));
    // Starts at the second animation, so the head must stay as it was. Clearing from the head then
    // reaches the whole chain.
    Animation::SetUseScreenLocation(head->pChildAnimation);
    EXPECT_FALSE(head->mScreenSpace);
    EXPECT_TRUE(head->pChildAnimation->mScreenSpace);
    EXPECT_TRUE(head->pChildAnimation->pChildAnimation->mScreenSpace);
    Animation::ClearUseScreenLocation(head);
    EXPECT_FALSE(head->pChildAnimation->pChildAnimation->mScreenSpace);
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

    // No unit is passed to the creation; the owner is set afterwards by field, so only the
    // placement rules come into play. The offset of (0, 3) shows in each expected location whether
    // it was added.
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
    // A record with an attached point name is placed at the unit that fired the projectile, not at
    // the projectile itself, and the offset is added to that.
    EXPECT_EQ(MakeOn(firedBy, dart)->GetLocation(), mShooter->GetLocation() + Vector2(0.0f, 3.0f));

    AnimationData& tipRecord = AddAnimationRecord("Glint");
    tipRecord.mDef.mUseAttachedTipLocation = true;
    tipRecord.mDef.mAttachedTipLocationScaleY = 0.5f;
    const Vector2 tip = dart->GetTipLocation();
    const float ownY = dart->mLocation.y;
    // x is the tip's, while y goes only part of the way from the projectile to the tip, as
    // mAttachedTipLocationScaleY says. With the projectile at y 500 and a tip at 520, a factor of
    // 0.5 gives 510, and the offset makes it 513.
    EXPECT_EQ(MakeOn(tipRecord, dart)->GetLocation(), Vector2(tip.x, ownY + 0.5f * (tip.y - ownY) + 3.0f));

    // Both ids are cleared so that no firer can be found through either, and the animation falls
    // back to the projectile's own location.
    dart->mOwnerId = 0;
    dart->mOwnerSpawnedById = 0;
    EXPECT_EQ(MakeOn(firedBy, dart)->GetLocation(), dart->GetLocation() + Vector2(0.0f, 3.0f))
        << "without a firer: the owner rule";
}

// A sprite laid along a line is cut where a projectile-stopping obstacle meets it.
TEST_F(AnimationPlacementOnProjectileTest, AnObstacleCutsTheSpritesLength)
{
    test::AnimationDrawFrame frame;
    Projectile* dart = Fire("Dart", Vector2(1000.0f, 1000.0f), 0.0f);
    ASSERT_NE(dart, nullptr);
    AnimationData& record = AddAnimationRecord("Laser");
    record.mDef.mScaleXByObstacleCollision = true;
    record.mDef.mScaleLength = 250.0f;
    Animation* laser = MakeOn(record, dart);
    laser->mTexture = frame.MakeTexture("Laser", 16, 4);
    EXPECT_EQ(laser->GetObstacleScaleX(Vector2(1000.0f, 1000.0f), 0.0f, 2.0f), 1.0f) << "nothing in the way";

    AddObstacleData("Pillar", true, true, 64.0f);
    Spawn("Pillar", Vector2(1300.0f, 1000.0f));
    // The full length is 250 * scale 2 = 500. The pillar stands 300 away and is met 32 before its
    // centre, at 268, so the sprite is cut to 268 / 500 = 0.536 of its length. With the flag off
    // the pillar is ignored and the factor is 1.
    EXPECT_NEAR(laser->GetObstacleScaleX(Vector2(1000.0f, 1000.0f), 0.0f, 2.0f), 268.0f / 500.0f, 1e-4f);
    record.mDef.mScaleXByObstacleCollision = false;
    EXPECT_EQ(laser->GetObstacleScaleX(Vector2(1000.0f, 1000.0f), 0.0f, 2.0f), 1.0f);
}

}  // namespace
}  // namespace vel
