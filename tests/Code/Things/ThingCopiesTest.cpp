/*
 * Tests what happens to a set of components when the things sharing it are copied, moved, assigned
 * and destroyed. Copies hold the same component pointers, a share count tells how many things hold
 * the set, and each component names one of them as its owner. When the owner dies, ownership
 * passes to the newest survivor, and the last holder deletes the set. A body that counts its
 * destructions makes early or repeated deletion visible. The tests with a running world also step
 * the body system, to show that its list and the dirty marks follow the survivors.
 */
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vel
{
namespace
{

// A body that counts its destructions, so a test sees a shared body deleted exactly once.
class CountedBody : public BodyComponent
{
public:
    // The counter belongs to the test and must outlive the body, so tests declare it before the
    // things that hold the body.
    explicit CountedBody(Thing* owner, int* deletions) : BodyComponent(owner), mDeletions(deletions) {}
    ~CountedBody() override { ++*mDeletions; }

private:
    int* mDeletions;
};

// Gives the thing a body counting its deletions and a life component.
void GiveSharedParts(Thing& thing, int* bodyDeletions)
{
    // The direct pointer and the component list are filled separately, so both have to be set for
    // the thing to be complete. The set's last holder deletes the components.
    thing.mBody = VEL_NEW(CountedBody, &thing, bodyDeletions);
    thing.AddComponent(thing.mBody);
    thing.mLife = VEL_NEW(LifeComponent, &thing);
    thing.AddComponent(thing.mLife);
}

// A scale transition still running after many world steps.
BodyTransitionParams LongScaleTransition()
{
    // The steps taken here are 0.1 or 0.5, tiny against a duration of 100, so the body still needs
    // stepping after each of them.
    BodyTransitionParams params;
    params.mStart = 1.0f;
    params.mTarget = 2.0f;
    params.mDuration = 100.0f;
    return params;
}

// Every component the thing holds names one of the live things as its owner.
bool NamesLiveOwners(const Thing& thing, const std::vector<const Thing*>& live)
{
    // A missing component counts as a failure, so this suits things filled by GiveSharedParts and
    // not those with a body alone.
    const IThingComponent* const components[] = {thing.mBody, thing.mLife};
    return std::all_of(std::begin(components), std::end(components), [&live](const IThingComponent* component) {
        return component != nullptr && std::find(live.begin(), live.end(), component->mOwner) != live.end();
    });
}

// One way of making a copy of a thing that outlives the way's own temporaries.
struct CopyWay
{
    const char* mName;
    // Returning a pointer lets the test choose the moment the copy is destroyed.
    std::function<std::unique_ptr<Thing>(Thing&)> mMake;
};

// The two move ways go through a passing copy that is moved from and destroyed at once.
const CopyWay kCopyWays[] = {
    {"copy construction", [](Thing& source) { return std::make_unique<Thing>(source); }},
    {"copy assignment",
     [](Thing& source) {
         // The copy is built empty first, so that the assignment operator runs and not the copy
         // constructor.
         auto copy = std::make_unique<Thing>();
         *copy = source;
         return copy;
     }},
    {"move construction",
     [](Thing& source) {
         // The passing copy takes a share of the source's set and hands it on. Its destruction on
         // return must not release that share again, so the count ends at 2, as with a plain copy.
         Thing passing(source);
         return std::make_unique<Thing>(std::move(passing));
     }},
    {"move assignment",
     [](Thing& source) {
         Thing passing(source);
         // The target starts with no components of its own, so the assignment only has to take
         // over the passing copy's share.
         auto copy = std::make_unique<Thing>();
         *copy = std::move(passing);
         return copy;
     }},
};

// A running world with its thing systems, stepped as the game steps it.
class ThingCopiesWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mEntities->GetSystemsManager()->Initialize();
        World::Init();
        // The instance is fetched after the static Init and then set up with the entity manager,
        // before it is started.
        mWorld = World::Instance();
        mWorld->Init(*mEntities);
        mWorld->Clear(true);
        mWorld->mFrameCount = 1;
        mWorld->Start();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the world goes before the entity systems it was started
        // with.
        World::Exit();
        mEntities->GetSystemsManager()->CleanUp();
    }

    const std::vector<Thing*>& BodySystemThings() const
    {
        // This is the system's own list and not a copy, so its contents change with updates and
        // when listed things are destroyed.
        return mWorld->GetSystem(ThingSystemType::Body)->GetThings();
    }

    // Declared before the entity manager, so the job system exists first and is destroyed after
    // it.
    test::ScopedJobSystem mJobs{1};
    test::TestEntityManager mEntities;
    // Set in SetUp and not owned by the fixture; World::Exit ends its use.
    World* mWorld = nullptr;
};

class ThingCopiesTest : public test::ThingFixture
{
};

TEST_F(ThingCopiesWorldTest, ASurvivorsBodyRunsATransitionAfterItsCopyIsDestroyed)
{
    for (const CopyWay& way : kCopyWays)
    {
        SCOPED_TRACE(way.mName);
        // Kept outside the inner scope so that it can still be read once the first thing is gone.
        int deletions = 0;
        {
            Thing first;
            GiveSharedParts(first, &deletions);
            std::unique_ptr<Thing> copy = way.mMake(first);
            EXPECT_EQ(first.GetShareCount(), 2);
            // Whichever way it was made, the newest holder becomes the owner.
            EXPECT_EQ(first.mBody->mOwner, copy.get());

            // The owner dies here while the first thing still holds a share, so the body must
            // survive and name the first thing again.
            copy.reset();
            EXPECT_EQ(deletions, 0);
            EXPECT_EQ(first.GetShareCount(), 1);
            EXPECT_TRUE(NamesLiveOwners(first, {&first}));

            // The transition marks the thing that the body names as owner, so a stale owner would
            // send the mark to a destroyed thing.
            first.mBody->StartScaleTransition(LongScaleTransition());
            EXPECT_TRUE(mWorld->IsDirty(&first));
            mWorld->Update(0.5f);
            EXPECT_EQ(BodySystemThings(), (std::vector<Thing*>{&first}));
            // The scale starts at 1, so a value above it proves that the body was really stepped.
            EXPECT_GT(first.mBody->GetScaleTransitionValue(), 1.0f);
        }
        EXPECT_EQ(deletions, 1);
        // The thing was destroyed with its transition still running, and that alone must take it
        // off the list, with no further update.
        EXPECT_TRUE(BodySystemThings().empty());
    }
}

TEST_F(ThingCopiesWorldTest, ThreeCopiesDestroyedInAnyOrderLeaveOnlyLiveOwnersAndStepsOfLiveThings)
{
    // Starts sorted because next_permutation stops when it wraps round to the sorted order; from
    // here the loop covers all six orders.
    std::array<size_t, 3> order = {0, 1, 2};
    do
    {
        SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2]);
        int deletions = 0;
        std::array<std::unique_ptr<Thing>, 3> copies;
        // The index gives the age: 0 is the oldest and 2 the newest. The last is a copy of a copy
        // and still joins the same set.
        copies[0] = std::make_unique<Thing>();
        GiveSharedParts(*copies[0], &deletions);
        copies[1] = std::make_unique<Thing>(*copies[0]);
        copies[2] = std::make_unique<Thing>(*copies[1]);
        // The transition marks the owner; the older copies are marked by hand, so all three are
        // stepped by the body system.
        copies[2]->mBody->StartScaleTransition(LongScaleTransition());
        mWorld->MarkComponentsChanged(copies[0].get());
        mWorld->MarkComponentsChanged(copies[1].get());
        mWorld->Update(0.1f);
        ASSERT_EQ(BodySystemThings().size(), 3u);

        // Kept from oldest to newest, so the back is the expected owner. For the order 2, 0, 1,
        // the owner is copy 1 after the first destruction and still copy 1 after the second.
        std::vector<const Thing*> live = {copies[0].get(), copies[1].get(), copies[2].get()};
        for (size_t gone : order)
        {
            // The address has to be erased before the reset, because get() returns null
            // afterwards.
            std::erase(live, copies[gone].get());
            copies[gone].reset();
            if (live.empty())
                break;
            // The newest copy left owns the set.
            for (const Thing* survivor : live)
            {
                EXPECT_TRUE(NamesLiveOwners(*survivor, {live.back()}));
                EXPECT_EQ(survivor->GetShareCount(), static_cast<int32_t>(live.size()));
            }
            // Stepping after each destruction lets the system work through its list, which may now
            // name live things only.
            mWorld->Update(0.1f);
            for (const Thing* listed : BodySystemThings())
                EXPECT_NE(std::find(live.begin(), live.end(), listed), live.end());
        }
        EXPECT_EQ(deletions, 1);
        EXPECT_TRUE(BodySystemThings().empty());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ThingCopiesWorldTest, ADestroyedCopysMarkAndSystemEntriesPassToTheNewestSurvivor)
{
    Thing first;
    // The new body marks its thing, and the update below uses up that mark.
    first.EnsureBody();
    // Without a running transition the body system leaves the new body's thing out.
    mWorld->Update(0.1f);
    auto copy = std::make_unique<Thing>(first);
    // The copy owns the body, so it alone is marked and listed, although the first thing shares
    // the same body.
    copy->mBody->StartScaleTransition(LongScaleTransition());
    mWorld->Update(0.1f);
    ASSERT_EQ(BodySystemThings(), (std::vector<Thing*>{copy.get()}));
    // The last update cleared the copy's mark, so a second transition sets it again. The copy then
    // dies both listed and marked.
    copy->mBody->StartAngleTransition(LongScaleTransition());
    ASSERT_TRUE(mWorld->IsDirty(copy.get()));

    copy.reset();
    // Checked before the next update, which shows that the destruction itself hands over the list
    // entry and the mark.
    EXPECT_EQ(BodySystemThings(), (std::vector<Thing*>{&first}));
    EXPECT_TRUE(mWorld->IsDirty(&first));
    mWorld->Update(0.1f);
    EXPECT_EQ(BodySystemThings(), (std::vector<Thing*>{&first}));
}

TEST_F(ThingCopiesTest, ADestroyedCopysEntityEntryAndLockOnPassToTheNewestSurvivor)
{
    Thing first;
    MakeLive(first, 9);
    first.EnsureBody();
    auto older = std::make_unique<Thing>(first);
    auto newer = std::make_unique<Thing>(first);
    // A copy starts without an entity, so the older one gets its own here to have an entry in the
    // map.
    GiveEntity(*older);
    ThingEntityMap::Add(older.get());
    const uint32_t olderEntity = older->mEntity.ToWord();
    ThingEntityMap::sAutoLockables = {older.get(), newer.get()};

    // The newest survivor is already a lock-on target: it stays listed once.
    older.reset();
    // The entry moves to the newest survivor and not to the first thing, although both are still
    // alive.
    EXPECT_EQ(ThingEntityMap::Find(olderEntity), newer.get());
    EXPECT_EQ(ThingEntityMap::sAutoLockables, (std::vector<Thing*>{newer.get()}));

    // The entity entry is inherited a second time and now leads to the first thing, which was
    // never added under that entity.
    newer.reset();
    EXPECT_EQ(ThingEntityMap::Find(olderEntity), &first);
    EXPECT_EQ(ThingEntityMap::sAutoLockables, (std::vector<Thing*>{&first}));
    EXPECT_EQ(first.mBody->mOwner, &first);
}

TEST_F(ThingCopiesTest, CopiesShareComponentsAndTheLastOwnerDeletesThemOnce)
{
    int deletions = 0;
    auto first = std::make_unique<Thing>();
    GiveSharedParts(*first, &deletions);

    auto copy = std::make_unique<Thing>(*first);
    EXPECT_EQ(copy->mBody, first->mBody);
    // Comparing the lists compares pointers, so equality means the same components and not equal
    // duplicates.
    EXPECT_EQ(copy->mComponents, first->mComponents);
    EXPECT_EQ(first->GetShareCount(), 2);
    // Every component now belongs to the newest copy.
    EXPECT_TRUE(NamesLiveOwners(*first, {copy.get()}));

    // The copy is the owner but not the last holder, so nothing is deleted yet.
    copy.reset();
    EXPECT_EQ(deletions, 0);
    ASSERT_NE(first->mBody, nullptr);
    EXPECT_EQ(first->GetShareCount(), 1);
    EXPECT_FALSE(first->mDead);

    first.reset();
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThingCopiesTest, ACopyStartsWithoutParentScriptTableGeometryTransitionsOrModel)
{
    Thing parent;
    MakeLive(parent, 7);
    // A derived kind is used as the source to show that a copy does not take over its type.
    Unit source;
    MakeLive(source, 8);
    // This and the next lines fill fields that a copy must leave empty; with them unset, the
    // checks below would prove nothing.
    source.mParent = ThingHandle(&parent);
    source.mGeometry.emplace();
    source.mZTransition.emplace();
    source.mParallaxTransition.emplace();
    source.mGrannyModel.mModelFileName = HashGuid("Crate");
    source.mSortKey = 99;
    source.mGroupNames = {HashGuid("Default")};

    // The cast selects the copy constructor of Thing itself.
    const Thing copy(static_cast<const Thing&>(source));
    EXPECT_EQ(copy.mParent.Get(), nullptr);
    EXPECT_FALSE(copy.mScriptTable.IsValid());
    EXPECT_FALSE(copy.mGeometry.has_value());
    EXPECT_FALSE(copy.mZTransition.has_value());
    EXPECT_FALSE(copy.mParallaxTransition.has_value());
    EXPECT_TRUE(copy.mGrannyModel.mModelFileName.empty());
    // The render-component part is built fresh as a plain thing.
    EXPECT_EQ(copy.GetType(), Thing::kType);
    EXPECT_EQ(copy.mSortKey, 0u);
    // The entity is not shared with the source, while the id and the group names are carried over.
    EXPECT_TRUE(copy.mEntity.IsNull());
    EXPECT_EQ(copy.mId, 8);
    EXPECT_EQ(copy.mGroupNames, source.mGroupNames);
}

TEST_F(ThingCopiesTest, AMoveKeepsTheKindAndRenderFieldsAndTakesTheLists)
{
    Unit source;
    MakeLive(source, 3);
    source.mSortKey = 0x8000000000000000ull;
    source.mChildIds = {4, 5};
    source.EnsureBody();
    const Entity entity = source.mEntity;

    // Unlike a copy, a move carries over the type, the sort key and the entity, even though the
    // target is declared as a plain thing.
    Thing moved(std::move(static_cast<Thing&>(source)));
    EXPECT_EQ(moved.GetType(), Unit::kType);
    EXPECT_EQ(moved.mSortKey, 0x8000000000000000ull);
    EXPECT_EQ(moved.mEntity, entity);
    EXPECT_EQ(moved.mChildIds, (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(source.mChildIds.empty());
    EXPECT_TRUE(source.mComponents.empty());
    // The body has to be pointed at its new holder, since the source no longer has it.
    EXPECT_EQ(moved.mBody->mOwner, &moved);
}

TEST_F(ThingCopiesTest, AMovedFromThingKeepsNothingOfTheSet)
{
    int deletions = 0;
    int oldDeletions = 0;
    auto source = std::make_unique<Thing>();
    GiveSharedParts(*source, &deletions);
    auto movedTo = std::make_unique<Thing>(std::move(*source));
    EXPECT_EQ(source->mBody, nullptr);
    EXPECT_EQ(source->mLife, nullptr);
    // A move hands the share over and adds none, so both things count 1: the source for itself and
    // the target for the set it took.
    EXPECT_EQ(source->GetShareCount(), 1);
    EXPECT_EQ(movedTo->GetShareCount(), 1);
    EXPECT_TRUE(NamesLiveOwners(*movedTo, {movedTo.get()}));
    source.reset();
    EXPECT_EQ(deletions, 0);

    // Assigned to, a thing holding the last share of its own set tears that set down first.
    auto target = std::make_unique<Thing>();
    // This body is not in the component list, so its release has to work from the direct pointer
    // too.
    target->mBody = VEL_NEW(CountedBody, target.get(), &oldDeletions);
    *target = std::move(*movedTo);
    EXPECT_EQ(oldDeletions, 1);
    EXPECT_EQ(movedTo->mBody, nullptr);
    EXPECT_TRUE(NamesLiveOwners(*target, {target.get()}));
    movedTo.reset();
    EXPECT_EQ(deletions, 0);
    target.reset();
    EXPECT_EQ(deletions, 1);
}

TEST_F(ThingCopiesTest, AssignmentReleasesTheOldSetWhenItHeldTheLastShare)
{
    int oldDeletions = 0;
    int newDeletions = 0;
    Thing target;
    target.mBody = VEL_NEW(CountedBody, &target, &oldDeletions);
    {
        // The source lives in an inner scope, so that the target is left as the last holder when
        // it ends.
        Thing source;
        source.mBody = VEL_NEW(CountedBody, &source, &newDeletions);
        target = source;
        // The target held the only share of its old body, so the assignment itself deletes it.
        EXPECT_EQ(oldDeletions, 1);
        EXPECT_EQ(target.mBody->mOwner, &target);
    }
    // The source's destruction gave up one of two shares, so the body it brought is still in use
    // by the target.
    EXPECT_EQ(newDeletions, 0);
    ASSERT_NE(target.mBody, nullptr);
    EXPECT_EQ(target.mBody->mOwner, &target);
}

TEST_F(ThingCopiesTest, AssigningWithinOneSetOnlyMakesTheTargetTheOwner)
{
    int deletions = 0;
    auto first = std::make_unique<Thing>();
    GiveSharedParts(*first, &deletions);
    auto copy = std::make_unique<Thing>(*first);
    *first = *copy;
    EXPECT_EQ(deletions, 0);
    // Both things already hold this set, so the count stays at 2 and only the ownership moves,
    // from the copy to the first thing.
    EXPECT_EQ(first->GetShareCount(), 2);
    EXPECT_TRUE(NamesLiveOwners(*copy, {first.get()}));

    // The present owner dies, so ownership returns to the copy, which then deletes the set as its
    // last holder.
    first.reset();
    EXPECT_TRUE(NamesLiveOwners(*copy, {copy.get()}));
    copy.reset();
    EXPECT_EQ(deletions, 1);
}

}  // namespace
}  // namespace vel
