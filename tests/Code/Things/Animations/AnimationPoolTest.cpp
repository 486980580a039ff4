/*
 * Checks the slot pools that hold animations and the managers that draw on them. Allocate puts an
 * animation in a slot and writes a handle onto the entity; Free goes from the entity through that
 * handle back to the slot, which waits in a queue before it is used again. The first tests drive
 * single pools, the later ones go through AnimationManager from creation and registration to
 * destruction. Entities and records are shared state outside the pools, so the fixture clears both
 * after each test.
 */
#include "Code/Things/Animations/AnimationPool.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Animations/SlideAnimation.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace vel
{
namespace
{

class AnimationPoolTest : public testing::Test
{
protected:
    // The managers go first, while the entities and records their animations refer to still exist;
    // the records are released last. Some tests destroy entities themselves, hence the check
    // before each one.
    void TearDown() override
    {
        AnimationManager::Exit();
        for (const Entity e : mEntities)
        {
            if (EntityManager::IsAlive(e))
                World().DestroyEntity(e);
        }
        for (ManagerId id : {ManagerId::World, ManagerId::Gui, ManagerId::Launch})
            EntityManager::GetManager(id).Update(0.0f);
        GameDataManager::Release();
    }

    static EntityManager& World() { return EntityManager::GetManager(ManagerId::World); }

    Entity NewEntity()
    {
        mEntities.push_back(World().CreateEntity());
        return mEntities.back();
    }

    // Looks the manager up from the entity, so it also works for entities outside the World
    // manager, as the GUI test needs. The zeroed handle is the fallback for an entity that has
    // none.
    static AnimHandle HandleOf(Entity e)
    {
        AnimHandle none{};
        return LoadComponentValue<AnimHandle>(
            EntityManager::ForEntity(e)->GetComponent(e, ComponentManager::AnimHandle, &none));
    }

    // Allocates `count` slots, set up as the managers do, and returns their entities in slot order.
    std::vector<Entity> Fill(IAnimationPool& pool, int count)
    {
        std::vector<Entity> made;
        for (int i = 0; i < count; ++i)
        {
            made.push_back(NewEntity());
            // Allocate returns null when the pool refuses, and the entity is still recorded so
            // that it gets cleaned up.
            if (Animation* animation = pool.Allocate(made.back()))
                animation->Defaults();
        }
        return made;
    }

    std::vector<Entity> mEntities;
};

TEST_F(AnimationPoolTest, AllocationWritesTheHandleAndBothComponentsOnTheEntity)
{
    AnimationPool<DatalessAnimation> pool(DatalessAnimation::kPoolType, 1);
    Fill(pool, 5);
    const Entity e = NewEntity();
    Animation* animation = pool.Allocate(e);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->mEntity, e);
    EXPECT_EQ(animation->GetType(), DatalessAnimation::kType);
    EXPECT_TRUE(World().HasComponent(e, ComponentManager::ZLocation));
    // The handle packs the slot index with the pool type and the number given as the pool's second
    // argument. The five slots filled before are 0 to 4, so this one has index 5, seen in the low
    // digits.
    EXPECT_EQ(HandleOf(e).mValue, 0x48000005u);
    EXPECT_EQ(pool.Get(5), animation);
}

TEST_F(AnimationPoolTest, AFreedSlotWaitsUntilMoreThanSixtyFourOthersAreFreed)
{
    // Slots are reused in the order they were freed, and only while more than 64 wait. Slots 0 to
    // 65 are filled, and freeing 64 is not enough, so the next one is new, slot 66. The 65th free
    // tips the balance: slot 0 is taken, leaving 67 slots and 64 waiting. The delay keeps a stale
    // handle from naming a new animation right away.
    AnimationPool<BookAnimation> pool(BookAnimation::kPoolType, 0);
    const std::vector<Entity> made = Fill(pool, 66);
    Animation* first = pool.Get(0);
    for (int i = 0; i < 64; ++i)
        pool.Free(made[i]);
    EXPECT_TRUE(first->IsDisposed());
    // 64 waiting: the next allocation appends.
    const Entity appended = NewEntity();
    pool.Allocate(appended);
    EXPECT_EQ(HandleOf(appended).GetIndex(), 66u);
    // A 65th: the next allocation takes the first slot freed, the same object in place.
    pool.Free(made[64]);
    const Entity reused = NewEntity();
    EXPECT_EQ(pool.Allocate(reused), first);
    EXPECT_EQ(HandleOf(reused).GetIndex(), 0u);
    EXPECT_EQ(first->mEntity, reused);
    EXPECT_EQ(pool.GetSlotCount(), 67u);
    EXPECT_EQ(pool.GetFreeCount(), 64u);
}

TEST_F(AnimationPoolTest, TrimEmptiesOnlyAPoolWhoseSlotsAreAllFree)
{
    AnimationPool<ConstantAnimation> pool(ConstantAnimation::kPoolType, 0);
    const std::vector<Entity> made = Fill(pool, 3);
    pool.Free(made[0]);
    pool.Free(made[1]);
    // One slot is still live, so nothing is dropped: its handle holds an index, which has to stay
    // valid.
    pool.Trim();
    EXPECT_EQ(pool.GetSlotCount(), 3u);
    pool.Free(made[2]);
    // Slots and waiting list must be emptied together; an index left in the list would point to a
    // slot that is gone. Numbering then starts again at 0.
    pool.Trim();
    EXPECT_EQ(pool.GetSlotCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    const Entity next = NewEntity();
    pool.Allocate(next);
    EXPECT_EQ(HandleOf(next).GetIndex(), 0u);
}

// A free the pool cannot vouch for is reported and leaves every slot as it was: in particular the
// zero handle of an entity without one never frees slot 0.
TEST_F(AnimationPoolTest, AFreeThatFailsACheckLeavesThePoolAlone)
{
    AnimationPool<BookAnimation> pool(BookAnimation::kPoolType, 0);
    const std::vector<Entity> made = Fill(pool, 2);
    AnimationPool<SlideAnimation> slides(SlideAnimation::kPoolType, 0);
    const Entity slide = Fill(slides, 1).front();
    const Entity bare = NewEntity();
    const Entity dead = NewEntity();
    World().DestroyEntity(dead);
    // Names slot 1, which belongs to another entity.
    const Entity impostor = NewEntity();
    // The handle is well formed, with the right pool type and an existing slot. Only comparing the
    // entity stored in the slot with the one being freed can tell that it is wrong.
    const AnimHandle slotOne = AnimHandle::Make(1, BookAnimation::kPoolType, 0);
    World().AddComponent(impostor, ComponentManager::AnimHandle, &slotOne);

    struct Case
    {
        const char* name;
        Entity entity;
        const char* report;
    };
    const Case cases[] = {
        {"no handle", bare, "HasComponent"},
        {"dead", dead, "IsAliveInternal"},
        {"another pool's", slide, "handle.GetType() == mType"},
        {"not the slot's owner", impostor, "does not belong"},
        {"null", Entity::Null(), "IsAliveInternal"},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case, so that a report from one cannot satisfy the next.
        test::AssertRecorder reports;
        pool.Free(c.entity);
        EXPECT_TRUE(reports.Saw(c.report)) << c.name;
        EXPECT_EQ(pool.GetFreeCount(), 0u) << c.name;
        EXPECT_FALSE(pool.Get(0)->IsDisposed()) << c.name;
        EXPECT_FALSE(pool.Get(1)->IsDisposed()) << c.name;
    }
    // A second free of the same entity finds its slot no longer its own.
    pool.Free(made[1]);
    test::AssertRecorder reports;
    pool.Free(made[1]);
    EXPECT_TRUE(reports.Saw("does not belong"));
    EXPECT_EQ(pool.GetFreeCount(), 1u);
}

TEST_F(AnimationPoolTest, AFullPoolRefusesAnotherSlot)
{
    // The last argument is the capacity, here 2. A third allocation returns null, so callers have
    // to check the result, and the slot count stays as it was.
    AnimationPool<BookAnimation> pool(BookAnimation::kPoolType, 0, IAnimationPool::kDefaultCapacityHint,
                                      IAnimationPool::kDefaultReuseThreshold, 2);
    Fill(pool, 2);
    test::AssertRecorder reports;
    EXPECT_EQ(pool.Allocate(NewEntity()), nullptr);
    EXPECT_TRUE(reports.Saw("is full"));
    EXPECT_EQ(pool.GetSlotCount(), 2u);
}

TEST_F(AnimationPoolTest, RandomIntStaysBelowItsCount)
{
    // A count of zero or less gives 0, which is no valid index into an empty list; a caller has to
    // rule that case out first.
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_EQ(RandomInt(-3), 0);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(RandomInt(1), 0);
        const int32_t pick = RandomInt(3);
        EXPECT_GE(pick, 0);
        EXPECT_LT(pick, 3);
    }
}

// The managers' side: each record type finds its kind's pool, and a stream of launches that each
// create and destroy a batch of animations keeps the live list and the pools bounded.
class AnimationManagerPoolsTest : public AnimationPoolTest
{
protected:
    void SetUp() override { AnimationManager::Init(); }

    static AnimationData& AddRecord(const char* name, AnimationType type)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        record->mDef.mType = type;
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    static AnimationManager& Manager(AnimationLayer layer)
    {
        return *AnimationManager::sManagers[static_cast<uint32_t>(layer)];
    }
};

TEST_F(AnimationManagerPoolsTest, EachRecordTypeTakesItsKindsPool)
{
    struct Case
    {
        AnimationType type;
        uint32_t poolType;
        uint32_t mask;
    };
    // poolType is the number of the pool as the handle carries it, mask is what the object's
    // GetType returns. The two constant types share pool 2 and one class, so neither value tells
    // them apart.
    const Case cases[] = {
        {AnimationType::Book, 0, BookAnimation::kType},
        {AnimationType::Slide, 1, SlideAnimation::kType},
        {AnimationType::Constant, 2, ConstantAnimation::kType},
        {AnimationType::ConstantNoUpdate, 2, ConstantAnimation::kType},
        {AnimationType::Dataless, 4, DatalessAnimation::kType},
        {AnimationType::Model, 8, ModelAnimation::kType},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "Kind" + std::to_string(n++);
        AnimationData& record = AddRecord(name.c_str(), c.type);
        // One frame (one slide for the slide kind), as a loaded record of each kind has.
        record.mDef.mNumFrames = 1;
        record.mDef.mEndFrame = 1;
        if (c.type == AnimationType::Slide)
            record.mDef.mSlides.emplace_back();
        // A model record without model or owner reports that it has nothing to pose, and is made all
        // the same.
        std::optional<test::AssertRecorder> modelReports;
        if (c.type == AnimationType::Model)
            modelReports.emplace();
        Animation* animation =
            Manager(AnimationLayer::World).CreateFromData(&record, Vector2(), nullptr, true, nullptr);
        ASSERT_NE(animation, nullptr) << name;
        if (modelReports)
        {
            EXPECT_TRUE(modelReports->Saw("pAttachedTo")) << name;
        }
        EXPECT_EQ(HandleOf(animation->mEntity).GetType(), c.poolType) << name;
        EXPECT_EQ(animation->GetType(), c.mask) << name;
        // The way back: the handle read from the entity must lead to the very object that was
        // created.
        EXPECT_EQ(ResolveAnimHandle(HandleOf(animation->mEntity)), animation) << name;
    }
    test::AssertRecorder reports;
    // A graft record has no pool behind it, so the creation reports this and returns null.
    AnimationData& graft = AddRecord("Grafted", AnimationType::Graft);
    EXPECT_EQ(Manager(AnimationLayer::World).CreateFromData(&graft, Vector2(), nullptr, true, nullptr), nullptr);
    EXPECT_TRUE(reports.Saw("pool == null"));
}

TEST_F(AnimationManagerPoolsTest, SlotFiveOfTheGuiDatalessPoolHasItsHandle)
{
    Animation* sixth = nullptr;
    for (int i = 0; i < 6; ++i)
        sixth = Manager(AnimationLayer::GUI).NewDatalessAnimationOnThing(HashGuid("Icon"), nullptr, Vector2());
    ASSERT_NE(sixth, nullptr);
    // The same value as from the single pool built with 1 as its second argument: the sixth
    // animation takes slot 5, and the GUI manager's pool carries that number.
    EXPECT_EQ(HandleOf(sixth->mEntity).mValue, 0x48000005u);
}

TEST_F(AnimationManagerPoolsTest, RepeatedLaunchesKeepTheListAndPoolsBounded)
{
    constexpr int kBatch = 200;
    AnimationManager& manager = Manager(AnimationLayer::World);
    AnimationData& record = AddRecord("Dart", AnimationType::Book);
    IAnimationPool& books = *manager.GetPool(BookAnimation::kPoolType);
    for (int launch = 0; launch < 20; ++launch)
    {
        std::vector<Animation*> batch;
        for (int i = 0; i < kBatch; ++i)
        {
            batch.push_back(manager.CreateFromData(&record, Vector2(), nullptr, true, nullptr));
            // Creating and registering are separate steps; the count and the list checked below
            // are those of registered animations.
            ASSERT_TRUE(manager.Register(batch.back()));
        }
        ASSERT_EQ(manager.GetAnimationCount(), static_cast<uint32_t>(kBatch));
        // Out of creation order, so that entries move into the gaps the destroyed ones leave.
        for (int i = 0; i < kBatch; i += 2)
            manager.DestroyAnimation(batch[i]);
        // Half of the batch is gone at this point, and each entry left must still be a live
        // animation that its own handle leads to.
        for (Animation* animation : manager.GetAnimations())
            ASSERT_EQ(ResolveAnimHandle(HandleOf(animation->mEntity)), animation);
        for (int i = 1; i < kBatch; i += 2)
            manager.DestroyAnimation(batch[i]);
        EXPECT_EQ(manager.GetAnimationCount(), 0u);
    }
    // 4000 animations pass through, yet the slots stay near one batch. The first launch uses 200.
    // In the second, 136 slots are reused until 64 wait, and 64 new ones are added, which makes
    // 264. From then on 200 can be reused each time with 64 left over, within the limit of 200 +
    // 64 + 1 = 265.
    EXPECT_LE(books.GetSlotCount(), kBatch + IAnimationPool::kDefaultReuseThreshold + 1);
}

TEST_F(AnimationManagerPoolsTest, DestroyingAFreedOrForeignAnimationChangesNothing)
{
    AnimationManager& world = Manager(AnimationLayer::World);
    AnimationData& record = AddRecord("Puff", AnimationType::Constant);
    Animation* kept = world.CreateFromData(&record, Vector2(), nullptr, true, nullptr);
    Animation* gone = world.CreateFromData(&record, Vector2(), nullptr, true, nullptr);
    ASSERT_TRUE(world.Register(kept));
    ASSERT_TRUE(world.Register(gone));
    Animation* gui = Manager(AnimationLayer::GUI).CreateFromData(&record, Vector2(), nullptr, true, nullptr);
    world.DestroyAnimation(gone);
    // The object stays in its slot after being freed, so the pointer can still be passed in. The
    // free count of 1 below shows that the second call did not queue the slot again.
    world.DestroyAnimation(gone);
    world.DestroyAnimation(gui);
    // An animation that was never in a pool, with its storage on the stack. The manager has to
    // recognise that it is not its own and leave it be, as it does with the one from the GUI
    // manager.
    ConstantAnimation loose;
    world.DestroyAnimation(&loose);
    EXPECT_EQ(world.GetAnimations(), std::vector<Animation*>{kept});
    EXPECT_EQ(world.GetPool(ConstantAnimation::kPoolType)->GetFreeCount(), 1u);
    EXPECT_TRUE(EntityManager::IsAlive(gui->mEntity));
}

}  // namespace
}  // namespace vel
