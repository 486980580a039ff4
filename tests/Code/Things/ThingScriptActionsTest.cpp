// The script actions of one thing, with arguments made in Lua and eased changes over headless
// world steps.
#include "Code/DataStructures/ThingData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/GroupManager.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs script actions against things in a headless world and checks the resulting state of the
// body, the model, the script table and the shared registries. AddThing builds a thing and
// activates it; an action then reaches it either through Lua source given to the host, which finds
// things by id, or through Run, which calls SetProperty on it directly. Actions with a Duration
// change little at the call: they leave events or transitions, and Step advances the world's
// events. The world, the entities and the static registries refer to the same things, so the order
// of teardown matters.
class ThingScriptActionsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the static registries let go of the
        // things while these still exist, and nothing is carried into the next test.
        ThingEntityMap::Clear();
        UseableManager::Clear();
        DrawGridManager::Clear();
    }

    // A live thing with a body, an entity and an id, listed in the world; a unit, as the draw grid
    // files only units and obstacles, unless a plain thing is asked for (units turn by their own
    // rules).
    Thing& AddThing(int32_t id, Vector2 location, bool asUnit = true)
    {
        // Things are held by pointer, so the references handed out stay valid when the vector
        // grows with later calls.
        mThings.push_back(asUnit ? std::make_unique<Unit>() : std::make_unique<Thing>());
        Thing& thing = *mThings.back();
        thing.mDisposed = false;
        thing.mLocation = location;
        thing.mId = id;
        thing.EnsureBody();
        thing.UpdateGeometry();
        thing.mGroupNames.push_back(HashGuid("Things"));
        // The group named on the thing is created here, and the entity next, so that both exist by
        // the time ActivateThing puts the thing in the world.
        mHost.GetWorld().GetGroupManager()->GetOrCreateGroup(HashGuid("Things"));
        thing.mEntity = mEntities.Create();
        mHost.GetWorld().ActivateThing(&thing);
        return thing;
    }

    // The table is Lua source that the host turns into arguments. The action goes straight to the
    // given thing, so no Id is needed; a test of how ids are resolved has to use mHost.Run.
    void Run(Thing& thing, ScriptActionType action, const std::string& table)
    {
        ScriptActionArgs args = mHost.MakeArgs(table);
        thing.SetProperty(action, args);
    }

    // Headless world steps of `dt` seconds.
    void Step(int32_t count, float dt)
    {
        // Steps of a fixed dt make eased values predictable: five steps of 0.1 cover half of a
        // one-second change.
        for (int32_t i = 0; i < count; ++i)
            mHost.GetWorld().UpdateGameEvents(dt);
    }

    // Entities of the world's own entity manager, where handles look them up.
    test::EntityScope mEntities;
    // Destroyed after the host's world, as the host's own things are.
    std::vector<std::unique_ptr<Thing>> mThings;
    test::ScriptTestHost mHost;
};

TEST_F(ThingScriptActionsTest, LuaCallsReachTheNamedThings)
{
    Thing& first = AddThing(7, Vector2(100.0f, 100.0f));
    Thing& second = AddThing(8, Vector2(200.0f, 100.0f));
    // Ids takes a list and Id a single thing. The alpha of the first thing must still be 1 at the
    // end, which shows that the second call did not spill over to it.
    ASSERT_TRUE(mHost.Run("MultiplyScale( { Ids = { 7, 8 }, Fraction = 2 } ) SetAlpha( { Id = 8, Fraction = 0.25 } )"));
    EXPECT_FLOAT_EQ(first.mBody->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(second.mBody->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(second.mBody->mAlpha, 0.25f);
    EXPECT_FLOAT_EQ(first.mBody->mAlpha, 1.0f);
}

TEST_F(ThingScriptActionsTest, SetThingPropertyWritesReflectedFieldsOrDataValuesOfTheDestinations)
{
    Thing& first = AddThing(7, Vector2(100.0f, 100.0f));
    Thing& second = AddThing(8, Vector2(200.0f, 100.0f));
    ThingData data;
    // The thing gets a raw pointer to a local. Things live until the fixture is destroyed, so the
    // pointer is cleared at the end of the test, before the local goes out of scope.
    first.mData = &data;
    // DataValue = false selects the reflected fields of the thing itself. The calls further down
    // leave it out and reach the data values instead.
    ASSERT_TRUE(mHost.Run("SetThingProperty( { DestinationIds = { 7, 8 }, Property = 'Visible', Value = false, "
                          "DataValue = false } )"));
    EXPECT_FALSE(first.mVisible);
    EXPECT_FALSE(second.mVisible);
    ASSERT_TRUE(mHost.Run("SetThingProperty( { DestinationId = 8, Property = 'ZLocation', Value = 4, DataValue = false, "
                          "ValueChangeType = 'add' } )"));
    EXPECT_FLOAT_EQ(second.mZLocation, 4.0f);
    {
        test::AssertRecorder asserts;
        // The script call still succeeds: an unknown property is reported by an assert and not as
        // a Lua error, and the height keeps its 4.
        ASSERT_TRUE(mHost.Run("SetThingProperty( { DestinationId = 8, Property = 'zLocation', Value = 9, "
                              "DataValue = false } )"));
        EXPECT_TRUE(asserts.Saw("Property does not exist: zLocation"));
    }
    EXPECT_FLOAT_EQ(second.mZLocation, 4.0f);

    // A data value is written to the block and also passed on to what depends on it, here the
    // model's mask alpha.
    ASSERT_TRUE(mHost.Run("SetThingProperty( { DestinationId = 7, Property = 'GrannyMaskAlpha', Value = 0.5 } )"));
    EXPECT_FLOAT_EQ(data.mDef.mGrannyMaskAlpha, 0.5f);
    EXPECT_FLOAT_EQ(first.mGrannyModel.mMaskAlpha, 0.5f);
    ASSERT_TRUE(mHost.Run("SetThingProperty( { DestinationId = 7, Property = 'GrannyTexture', Value = 'Rust' } )"));
    EXPECT_EQ(first.mGrannyModel.mTextureOverride, HashGuid("Rust"));
    // Value names the new attachment and OriginalAttachmentModel the one it replaces, which is the
    // key in the map.
    ASSERT_TRUE(mHost.Run("SetThingProperty( { DestinationId = 7, Property = 'GrannyAlternateModelAttachment', "
                          "Value = 'Axe', OriginalAttachmentModel = 'Sword' } )"));
    ASSERT_EQ(first.mGrannyModel.mActiveAttachments.size(), 1u);
    EXPECT_EQ(first.mGrannyModel.mActiveAttachments.at(HashGuid("Sword")), HashGuid("Axe"));
    // From here the thing must not reach the local data block, which ends with this function.
    first.mData = nullptr;
}

TEST_F(ThingScriptActionsTest, ScaleWithoutDurationRebuildsTheGeometryUnlessSkipped)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    // The width at the starting scale, used as the baseline for both things, since the second one
    // is built in the same way at the same place.
    const float width = thing.mBounds.width;
    Run(thing, ScriptActionType::MultiplyScale, "{ Fraction = 2 }");
    EXPECT_FLOAT_EQ(thing.mBody->GetScale(), 2.0f);
    EXPECT_EQ(thing.mBounds.width, width * 2);

    Thing& skipped = AddThing(8, Vector2(100.0f, 100.0f));
    Run(skipped, ScriptActionType::SetScale, "{ Fraction = 3, SkipGeometryUpdate = true }");
    // The scale itself has changed to 3; it is the bounds that still have the old width, because
    // the rebuild was skipped.
    EXPECT_FLOAT_EQ(skipped.mBody->GetScaleTransitionValue(), 3.0f);
    EXPECT_EQ(skipped.mBounds.width, width);
    // The same scale is set again, this time without the skip. The bounds must change although the
    // scale does not, so the rebuild may not depend on a difference in scale.
    Run(skipped, ScriptActionType::SetScale, "{ Fraction = 3 }");
    EXPECT_NE(skipped.mBounds.width, width);

    // With a duration the scale changes over later steps, so a callback has to be set on the
    // transition.
    Run(thing, ScriptActionType::SetScale, "{ Fraction = 4, Duration = 2 }");
    EXPECT_TRUE(thing.mBody->mScaleTransition.mCallback.IsSet());
}

TEST_F(ThingScriptActionsTest, ParallaxIsAddedMatchedOrRefusedWhenTheRatioWouldDivideByZero)
{
    Thing& additive = AddThing(7, Vector2(100.0f, 100.0f));
    // A new thing has a parallax of 1, so adding 0.5 gives 1.5.
    Run(additive, ScriptActionType::SetParallax, "{ Parallax = 0.5, Additive = true }");
    EXPECT_FLOAT_EQ(additive.mParallax, 1.5f);

    Thing& matched = AddThing(8, Vector2(100.0f, 100.0f));
    // MatchScale multiplies scale and height by the old parallax over the new one. Going from 1 to
    // 2 gives 0.5, so the scale falls from 1 to 0.5 and the height from 10 to 5.
    matched.OffsetZLocation(10.0f, true);
    Run(matched, ScriptActionType::SetParallax, "{ Parallax = 2, MatchScale = true }");
    EXPECT_FLOAT_EQ(matched.mParallax, 2.0f);
    EXPECT_FLOAT_EQ(matched.mBody->GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(matched.mZLocation, 5.0f);

    Thing& horizon = AddThing(9, Vector2(0.0f, 0.0f));
    Thing& far = AddThing(10, Vector2(100.0f, 40.0f));
    // The offset from the horizon thing is scaled by old over new parallax: 1 / 0.5 = 2 turns
    // (100, 40) into (200, 80) about the origin. The horizon thing is a reference point and does
    // not move.
    Run(far, ScriptActionType::SetParallax, "{ Parallax = 0.5, HorizonId = 9 }");
    EXPECT_EQ(far.GetLocation(), Vector2(200.0f, 80.0f));
    EXPECT_EQ(horizon.GetLocation(), Vector2(0.0f, 0.0f));

    // The first three would divide by a new parallax of 0, at once or over time. The last is NaN,
    // as 0 / 0 is in Lua, and is refused even without a ratio.
    const char* refused[] = {"{ Parallax = 0, MatchScale = true }", "{ Parallax = 0, HorizonId = 9 }",
                             "{ Parallax = 0, MatchScale = true, Duration = 1 }", "{ Parallax = 0 / 0 }"};
    for (const char* table : refused)
    {
        test::AssertRecorder asserts;
        // Reuses the thing left at parallax 2 and scale 0.5. A refusal must come before any
        // change, so these values hold and no height transition is begun.
        Run(matched, ScriptActionType::SetParallax, table);
        EXPECT_TRUE(asserts.Saw("SetParallax refused")) << table;
        EXPECT_FLOAT_EQ(matched.mParallax, 2.0f) << table;
        EXPECT_FLOAT_EQ(matched.mBody->GetScale(), 0.5f) << table;
        EXPECT_FALSE(matched.mZTransition.has_value()) << table;
    }
    // Zero is a valid parallax by itself; it is refused only where a ratio has to be formed.
    Run(matched, ScriptActionType::SetParallax, "{ Parallax = 0 }");
    EXPECT_EQ(matched.mParallax, 0.0f);
}

TEST_F(ThingScriptActionsTest, EasedHeightAndParallaxFollowTheWorldSteps)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    Run(thing, ScriptActionType::AdjustZLocation, "{ Distance = 100, Duration = 1 }");
    Run(thing, ScriptActionType::SetParallax, "{ Parallax = 3, Duration = 1 }");
    // An eased change does not move the value at the call; the first movement comes with a world
    // step.
    EXPECT_EQ(thing.mZLocation, 0.0f);
    // Half of the second has passed: the height is at 50 of 100, and the parallax is halfway from
    // 1 to 3, at 2. The tolerances absorb the rounding of the summed steps.
    Step(5, 0.1f);
    EXPECT_NEAR(thing.mZLocation, 50.0f, 0.01f);
    EXPECT_NEAR(thing.mParallax, 2.0f, 0.001f);
    // Six steps bring the total to 1.1 seconds, past the end, so rounding in the sum of 0.1 steps
    // cannot leave the change unfinished. The values must land on their targets and both events
    // must be gone.
    Step(6, 0.1f);
    EXPECT_FLOAT_EQ(thing.mZLocation, 100.0f);
    EXPECT_FLOAT_EQ(thing.mParallax, 3.0f);
    EXPECT_EQ(mHost.GetWorld().GetGameEventCount(), 0u);

    // Without a duration the distance is added at once: 100 less 40 gives 60.
    Run(thing, ScriptActionType::AdjustZLocation, "{ Distance = -40 }");
    EXPECT_FLOAT_EQ(thing.mZLocation, 60.0f);
}

TEST_F(ThingScriptActionsTest, AThingWhoseEntityDiesIsNoLongerDrivenByItsEvents)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    Run(thing, ScriptActionType::AdjustZLocation, "{ Distance = 100, Duration = 1 }");
    Run(thing, ScriptActionType::SetParallax, "{ Parallax = 3, Duration = 1 }");
    Step(2, 0.1f);
    // Values after 0.2 seconds, with both events still running; they must be found unchanged after
    // the step that follows the entity's end.
    const float height = thing.mZLocation;
    const float parallax = thing.mParallax;
    // Disposed and reused from its pool, the thing gets another entity.
    const Entity old = thing.mEntity;
    // The old handle was copied first because mEntity is overwritten next. The events belong to
    // the old entity, so they must end even though the same Thing object is alive again with a new
    // one.
    EntityManager::ForEntity(old)->DestroyEntity(old);
    thing.mEntity = mEntities.Create();
    Step(1, 0.1f);
    EXPECT_EQ(mHost.GetWorld().GetGameEventCount(), 0u);
    EXPECT_EQ(thing.mZLocation, height);
    EXPECT_EQ(thing.mParallax, parallax);
}

TEST_F(ThingScriptActionsTest, AngleTowardTargetFacesTheMeanOfItsDestinations)
{
    // A plain thing, because units turn by their own rules and would not simply take the angle
    // asked for.
    Thing& thing = AddThing(7, Vector2(200.0f, 100.0f), false);
    AddThing(8, Vector2(100.0f, 0.0f));
    AddThing(9, Vector2(300.0f, 0.0f));
    AddThing(10, Vector2(0.0f, 0.0f));
    Run(thing, ScriptActionType::AngleTowardTarget, "{ DestinationIds = { 8, 9 }, SetBase = true }");
    // The mean of (100, 0) and (300, 0) is (200, 0), so the thing faces a point straight across
    // from it and not either destination.
    EXPECT_FLOAT_EQ(thing.mBody->GetAngle(), AngleTo(Vector2(200.0f, 100.0f), Vector2(200.0f, 0.0f)));

    const float before = thing.mBody->GetAngle();
    // A destination at the origin is treated like one that does not exist: neither this call nor
    // the one for the unknown id 99 may turn the thing.
    Run(thing, ScriptActionType::AngleTowardTarget, "{ DestinationId = 10, SetBase = true }");
    Run(thing, ScriptActionType::AngleTowardTarget, "{ DestinationId = 99, SetBase = true }");
    EXPECT_EQ(thing.mBody->GetAngle(), before);

    thing.mBody->FlipHorizontal();
    Run(thing, ScriptActionType::AngleTowardTarget, "{ DestinationId = 9, FollowFlips = true }");
    // FollowFlips mirrors the angle for a flipped body, giving pi minus the plain angle. SetBase
    // is left out, so the result is read from the transition value and not from the base angle.
    EXPECT_FLOAT_EQ(thing.mBody->GetAngleTransitionValue(),
                    kPi - AngleTo(Vector2(200.0f, 100.0f), Vector2(300.0f, 0.0f)));
}

TEST_F(ThingScriptActionsTest, UnattachLeavesOnlyTheNamedParent)
{
    Thing& parent = AddThing(7, Vector2(100.0f, 100.0f));
    Thing& child = AddThing(8, Vector2(120.0f, 100.0f));
    // The offset of 20 matches the distance between the two, so the child's location is 120 both
    // while attached and after it is let go.
    child.AttachTo(&parent, Vector2(20.0f, 0.0f));
    ASSERT_TRUE(child.IsAttached());
    // Id 9 is not the parent, so the attachment must hold; just the parent's own id releases it.
    Run(child, ScriptActionType::Unattach, "{ AttachedToId = 9 }");
    EXPECT_TRUE(child.IsAttached());
    Run(child, ScriptActionType::Unattach, "{ AttachedToId = 7 }");
    EXPECT_FALSE(child.IsAttached());
    EXPECT_EQ(child.GetLocation(), Vector2(120.0f, 100.0f));
}

TEST_F(ThingScriptActionsTest, AttachLuaAddsOnlyMissingKeysOrReplacesTheTable)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    Run(thing, ScriptActionType::AttachLua, "{ Table = { Health = 3, Name = 'Door' } }");
    // Health is already there and keeps its 3, while Open is missing and gets added. Name, absent
    // from the new table, is not removed.
    Run(thing, ScriptActionType::AttachLua, "{ OnlyNullKeys = true, Table = { Health = 9, Open = true } }");
    EXPECT_EQ(thing.mScriptTable.GetFloat("Health", 0.0f), 3.0f);
    EXPECT_TRUE(thing.mScriptTable.HasKey("Open"));
    EXPECT_TRUE(thing.mScriptTable.HasKey("Name"));

    // Without OnlyNullKeys the whole table is exchanged and not merged, so Name disappears.
    Run(thing, ScriptActionType::AttachLua, "{ Table = { Health = 9 } }");
    EXPECT_EQ(thing.mScriptTable.GetFloat("Health", 0.0f), 9.0f);
    EXPECT_FALSE(thing.mScriptTable.HasKey("Name"));
    // With no Table argument the replacement is nothing at all, which leaves the script table
    // invalid and not merely empty.
    Run(thing, ScriptActionType::AttachLua, "{}");
    EXPECT_FALSE(thing.mScriptTable.IsValid());
}

TEST_F(ThingScriptActionsTest, HsvChangesByItsCaseSensitiveChangeType)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    thing.mBody->SetHsv(Vector4{0.5f, 2.0f, 1.0f, 0.0f});
    // Worked by component: 0.5 + 0.25 = 0.75, 2 + 1 = 3 and 1 + 2 = 3. Multiplying next gives 1.5,
    // 6 and 1.5. The fourth component has no part in this and stays 0. These numbers are exact in
    // binary, so equality can be used.
    Run(thing, ScriptActionType::SetHSV, "{ HSV = { 0.25, 1, 2 }, ValueChangeType = 'Add' }");
    EXPECT_EQ(thing.mBody->GetHsv(), (Vector4{0.75f, 3.0f, 3.0f, 0.0f}));
    Run(thing, ScriptActionType::SetHSV, "{ HSV = { 2, 2, 0.5 }, ValueChangeType = 'Multiply' }");
    EXPECT_EQ(thing.mBody->GetHsv(), (Vector4{1.5f, 6.0f, 1.5f, 0.0f}));
    // An HSV that is not a table is ignored, and the earlier values stay.
    Run(thing, ScriptActionType::SetHSV, "{ HSV = 5 }");
    EXPECT_EQ(thing.mBody->GetHsv(), (Vector4{1.5f, 6.0f, 1.5f, 0.0f}));
    {
        test::AssertRecorder asserts;
        // In lower case the change type is unknown. It is reported and the values are then set
        // outright: the first component becomes 0.1, where adding would have given 1.6.
        Run(thing, ScriptActionType::SetHSV, "{ HSV = { 0.1, 0.2, 0.3 }, ValueChangeType = 'add' }");
        EXPECT_TRUE(asserts.Saw("Unknown ValueChangeType enum value: add"));
    }
    EXPECT_EQ(thing.mBody->GetHsv(), (Vector4{0.1f, 0.2f, 0.3f, 0.0f}));
}

TEST_F(ThingScriptActionsTest, ColourSetsTheBaseOrCarriesItInTheChannelTransitions)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    Run(thing, ScriptActionType::SetColor, "{ Color = { 255, 0, 0, 255 }, SetBase = true }");
    EXPECT_EQ(thing.mBody->GetColor(), Color(255, 0, 0, 255));
    // With a duration the base colour is reset to white and the colour is carried by the channel
    // transitions. Red starts from the old base, 255 as 1.0, and runs to 0, while blue ends at 1.
    Run(thing, ScriptActionType::SetColor, "{ Color = { 0, 0, 255, 255 }, SetBase = true, Duration = 2 }");
    EXPECT_EQ(thing.mBody->GetColor(), Color(0xFFFFFFFFu));
    EXPECT_FLOAT_EQ(thing.mBody->mRedTransition.mStartValue, 1.0f);
    EXPECT_FLOAT_EQ(thing.mBody->mRedTransition.mEndValue, 0.0f);
    EXPECT_FLOAT_EQ(thing.mBody->mBlueTransition.mEndValue, 1.0f);
}

TEST_F(ThingScriptActionsTest, AutoLockTargetsListAThingOnce)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    Run(thing, ScriptActionType::AddAutoLockTarget, "{}");
    // The second add must not make a second entry, so that the one removal below empties the list.
    Run(thing, ScriptActionType::AddAutoLockTarget, "{}");
    EXPECT_EQ(ThingEntityMap::sAutoLockables, std::vector<Thing*>{&thing});
    Run(thing, ScriptActionType::RemoveAutoLockTarget, "{}");
    EXPECT_TRUE(ThingEntityMap::sAutoLockables.empty());
}

TEST_F(ThingScriptActionsTest, ActionsOnMissingPartsAndNamelessAnimationsChangeNothing)
{
    Thing& thing = AddThing(7, Vector2(100.0f, 100.0f));
    // The unit has no interaction, life or other such part, and the arguments are empty. The
    // actions must pass over what is absent without creating it, which the two null checks
    // confirm.
    for (ScriptActionType action :
         {ScriptActionType::Stop, ScriptActionType::Halt, ScriptActionType::SetInvulnerable,
          ScriptActionType::SetUntargetable, ScriptActionType::Use, ScriptActionType::UseableOn,
          ScriptActionType::UseableOff, ScriptActionType::ToggleUseable, ScriptActionType::UpdateSortScore,
          ScriptActionType::SetThingProperty})
        Run(thing, action, "{}");
    EXPECT_EQ(thing.mInteract, nullptr);
    EXPECT_EQ(thing.mLife, nullptr);

    test::AssertRecorder asserts;
    // Unlike the actions above, an animation without a name is reported, with the thing's id in
    // the message, and no animation is made.
    Run(thing, ScriptActionType::SetAnimation, "{}");
    EXPECT_TRUE(asserts.Saw("SetAnimation on thing 7 names no animation"));
    EXPECT_EQ(thing.mAnimation, nullptr);
}

}  // namespace
}  // namespace vel
