// The animation actions on the player unit's world: the hero's main animation, animations created
// around things and the swap table.
#include "Code/Script/ScriptAction.h"

#include "Code/ECS/ComponentManager.h"
#include "Code/Script/ScriptPropertyFixture.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// Drives the actions by their enum value with Lua table text, then looks at the hero's mAnimation
// or at the list of the world's animation manager. Animation data the tests share is registered in
// SetUp; a test that needs special data adds its own.
class ScriptActionAnimationsTest : public test::ScriptPropertyFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because mTurret is dereferenced a few lines below and
        // nothing in this class creates it.
        test::ScriptPropertyFixture::SetUp();
        AddAnimationData("Glow").mDef.mNumFrames = 10;
        AddAnimationData("Spark").mDef.mNumFrames = 10;
        AnimationData& small = AddAnimationData("Small");
        // Half size on purpose: an action that passes Scale = 2 must end at 0.5 * 2 = 1.0, which
        // shows that the two scales are multiplied and neither replaces the other.
        small.mDef.mScale = 0.5f;
        // Binds the turret's id to OTHER so that the Lua expressions can refer to it the way they
        // refer to HERO.
        NameId("OTHER", mTurret->mId);
    }

    void TearDown() override
    {
        // The swap table is static and outlives the fixture. A swap of 'Glow' left in it would
        // change which animation the next test gets when it sets 'Glow'.
        AnimationManager::sSwapTable.clear();
        test::ScriptPropertyFixture::TearDown();
    }

    // Turns the text into action arguments and dispatches by type, dropping the result. What an
    // action did has to be read from the world afterwards.
    void Run(ScriptActionType action, const std::string& expression)
    {
        ScriptActionArgs args = Call(expression);
        ScriptAction::RunNoResult(action, args);
    }

    // Counts live animations by name hash over the whole world. The list can hold null entries and
    // disposed animations, so both are skipped. Counts add up within a test: a later call has to
    // be judged against what earlier calls already created.
    static int32_t CountNamed(const char* name)
    {
        int32_t count = 0;
        for (const Animation* animation : GetWorldAnimationManager()->GetAnimations())
            count += animation != nullptr && !animation->IsDisposed() && animation->mName == HashGuid(name) ? 1 : 0;
        return count;
    }

    // Checks that the component exists, not what value it holds. A multiplier of 1 is expressed by
    // having no component.
    static bool HasPlaySpeed(const Animation& animation)
    {
        return GetWorldAnimationManager()->GetEntityManager()->HasComponent(animation.mEntity,
                                                                            ComponentManager::PlaySpeedMultiplier);
    }
};

TEST_F(ScriptActionAnimationsTest, SetAnimationMirrorsTheOffsetOfAFlippedThingAndLeavesDefaultsAlone)
{
    // Set before the action runs, so that the offset is applied to a thing that is already
    // flipped. Only X is mirrored: (10, 4) becomes (-10, 4).
    mPlayer->EnsureBody()->SetFlipFlags(BodyComponent::kFlippedHorizontally);
    Run(ScriptActionType::SetAnimation, "{ Name = 'Glow', DestinationId = HERO, OffsetX = 10, OffsetY = 4 }");
    ASSERT_NE(mPlayer->mAnimation, nullptr);
    EXPECT_EQ(mPlayer->GetAnimationName(), HashGuid("Glow"));
    EXPECT_EQ(mPlayer->mAnimation->mOffset, Vector2(-10.0f, 4.0f));
    EXPECT_EQ(mPlayer->mAnimation->mBody.GetScale(), 1.0f);
    // The call passed neither a scale nor a speed, so the scale stays at 1 and no speed component
    // is added.
    EXPECT_FALSE(HasPlaySpeed(*mPlayer->mAnimation));

    Run(ScriptActionType::SetAnimationSpeedMultiplier, "{ DestinationId = HERO, PlaySpeed = 2 }");
    EXPECT_TRUE(HasPlaySpeed(*mPlayer->mAnimation));
    // Going back to 1 takes the component away again; it is not kept with a neutral value.
    Run(ScriptActionType::SetAnimationSpeedMultiplier, "{ DestinationId = HERO, PlaySpeed = 1 }");
    EXPECT_FALSE(HasPlaySpeed(*mPlayer->mAnimation));
}

TEST_F(ScriptActionAnimationsTest, SetAnimationWithoutANameReportsAndChangesNothing)
{
    const HashGuid before = mPlayer->GetAnimationName();
    // The recorder has to exist before the action runs in order to see its report.
    test::AssertRecorder asserts;
    Run(ScriptActionType::SetAnimation, "{ DestinationId = HERO }");
    EXPECT_TRUE(asserts.Saw("SetAnimation requires a Name"));
    EXPECT_EQ(mPlayer->GetAnimationName(), before);
}

// Without names the stop falls back to the hero's default, 'HeroIdle'. The second stop arrives
// when the default is already playing and must leave it alone.
TEST_F(ScriptActionAnimationsTest, StopAnimationWithoutNamesReturnsToTheDefaultAnimation)
{
    Run(ScriptActionType::SetAnimation, "{ Name = 'Glow', DestinationId = HERO }");
    Run(ScriptActionType::StopAnimation, "{ DestinationId = HERO }");
    EXPECT_EQ(mPlayer->GetAnimationName(), HashGuid("HeroIdle"));
    Animation* idle = mPlayer->mAnimation;
    Run(ScriptActionType::StopAnimation, "{ DestinationId = HERO }");
    // Compares pointers because a freshly created idle animation would have the same name and pass
    // a name check.
    EXPECT_EQ(mPlayer->mAnimation, idle);
}

TEST_F(ScriptActionAnimationsTest, ASwapReplacesTheAnimationUntilItIsReversed)
{
    // The swap is keyed by the requested name: from here on a request for 'Glow' yields 'Spark'.
    // The reversal below needs only that key, not the replacement's name.
    Run(ScriptActionType::SwapAnimation, "{ Name = 'Glow', DestinationName = 'Spark' }");
    Run(ScriptActionType::SetAnimation, "{ Name = 'Glow', DestinationId = HERO }");
    EXPECT_EQ(mPlayer->GetAnimationName(), HashGuid("Spark"));
    Run(ScriptActionType::SwapAnimation, "{ Name = 'Glow', Reverse = true }");
    Run(ScriptActionType::SetAnimation, "{ Name = 'Glow', DestinationId = HERO }");
    EXPECT_EQ(mPlayer->GetAnimationName(), HashGuid("Glow"));

    test::AssertRecorder asserts;
    // With neither a DestinationName nor Reverse there is nothing to swap to, and the action
    // reports it.
    Run(ScriptActionType::SwapAnimation, "{ Name = 'Glow' }");
    EXPECT_TRUE(asserts.Saw("Unsupported SwapAnimation lookup"));
}

TEST_F(ScriptActionAnimationsTest, CreateAnimationsMakesEveryEntryOnEveryDestinationAndMultipliesTheScale)
{
    // Two destinations exist and two entries are usable, so each name appears 2 times. The id 9999
    // finds no thing, the entry 5 is not a table and {} has no name; these are passed over without
    // stopping the rest.
    Run(ScriptActionType::CreateAnimations,
        "{ DestinationIds = { HERO, OTHER, 9999 }, Anims = { { Name = 'Glow' }, { Name = 'Spark' }, 5, {} } }");
    EXPECT_EQ(CountNamed("Glow"), 2);
    EXPECT_EQ(CountNamed("Spark"), 2);

    // Without destinations the entry is still created, once, in the world itself.
    Run(ScriptActionType::CreateAnimations,
        "{ Anims = { { Name = 'Small', Scale = 2, OffsetX = 50, OffsetY = 60 } } }");
    // Must be an ASSERT: with no 'Small' in the list the loop below would check nothing and still
    // pass.
    ASSERT_EQ(CountNamed("Small"), 1);
    for (const Animation* animation : GetWorldAnimationManager()->GetAnimations())
    {
        if (animation != nullptr && animation->mName == HashGuid("Small"))
        {
            EXPECT_FLOAT_EQ(animation->mBody.GetScale(), 1.0f);
        }
    }
}

TEST_F(ScriptActionAnimationsTest, TheChainLaysOneCopyPerSpacingAndRefusesASpacingOfZero)
{
    // Puts the ends 250 apart on the X axis. With a spacing of 100 that is 2.5 steps, which gives
    // 3 copies: the started step counts as well.
    mTurret->SetLocation(mPlayer->GetLocation() + Vector2(250.0f, 0.0f));
    Run(ScriptActionType::CreateAnimationsBetween,
        "{ Id = HERO, DestinationId = OTHER, Spacing = 100, UseZLocation = false, Animation = 'Spark' }");
    EXPECT_EQ(CountNamed("Spark"), 3);

    // Both ends are the same thing, so the distance is 0 and no copy is added; the count stays at
    // the 3 from before.
    Run(ScriptActionType::CreateAnimationsBetween,
        "{ Id = HERO, DestinationId = HERO, Spacing = 100, Animation = 'Spark' }");
    EXPECT_EQ(CountNamed("Spark"), 3);

    test::AssertRecorder asserts;
    Run(ScriptActionType::CreateAnimationsBetween,
        "{ Id = HERO, DestinationId = OTHER, Spacing = 0, Animation = 'Spark' }");
    // A spacing of 0 could never cover the distance. It is reported exactly once and creates
    // nothing, rather than once per copy.
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(CountNamed("Spark"), 3);
}

TEST_F(ScriptActionAnimationsTest, TheStretchedFormTakesTheCustomAngleOverTheComputedOne)
{
    AnimationData& beam = AddAnimationData("Beam");
    // The length at which the beam has scale 1. Over a distance of 300 the stretch is 300 / 100 =
    // 3.
    beam.mDef.mScaleLength = 100.0f;
    mTurret->SetLocation(mPlayer->GetLocation() + Vector2(300.0f, 0.0f));
    Run(ScriptActionType::CreateAnimationsBetween,
        "{ Id = HERO, DestinationId = OTHER, Stretch = true, UseZLocation = false, Animation = 'Beam', "
        "AngleOffset = 45, CustomAngle = 90 }");
    ASSERT_EQ(CountNamed("Beam"), 1);
    for (const Animation* animation : GetWorldAnimationManager()->GetAnimations())
    {
        if (animation == nullptr || animation->mName != HashGuid("Beam"))
            continue;
        // 90 degrees in radians. The ends lie side by side on X, so a computed angle would be 0,
        // or 45 degrees with AngleOffset; CustomAngle displaces both.
        EXPECT_NEAR(animation->mBody.GetAngle(), 1.5707964f, 1e-5f);
        // The stretch of 3 is divided by the hero's own scale, so the expected value holds for a
        // hero of another size too.
        EXPECT_NEAR(animation->mBody.GetScaleXY().x, 3.0f / mPlayer->GetScale(), 1e-4f);
    }
}

// Unlike SetAnimation, this action reports the missing name and still acts: it stops the
// animations that have no owner. 'Glow' was created free and stops, while 'Spark' hangs on the
// hero and plays on.
TEST_F(ScriptActionAnimationsTest, StopUnattachedAnimationsWithoutANameStopsEveryFreeAnimation)
{
    Run(ScriptActionType::CreateAnimations, "{ Anims = { { Name = 'Glow' } } }");
    Run(ScriptActionType::CreateAnimations, "{ DestinationId = HERO, Anims = { { Name = 'Spark' } } }");
    test::AssertRecorder asserts;
    Run(ScriptActionType::StopUnattachedAnimations, "{}");
    EXPECT_TRUE(asserts.Saw("StopUnattachedAnimation requires an Animation name."));
    for (const Animation* animation : GetWorldAnimationManager()->GetAnimations())
    {
        if (animation != nullptr && !animation->IsDisposed())
        {
            // Checked in both directions for each live animation, the things' own included, so
            // stopping an owned one fails the test just as sparing a free one does.
            EXPECT_EQ(animation->mStopped, animation->mOwner == nullptr) << animation->GetName();
        }
    }
}

}  // namespace
}  // namespace vel
