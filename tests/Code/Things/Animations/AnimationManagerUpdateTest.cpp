/*
 * Exercises a manager's step and its draw gather on a single thread, by calling Update and
 * GatherAnimsToDrawRange directly. The manager keeps two parallel lists, the animations and a byte
 * per animation that says whether the next Update runs it. Registration sets the byte first and
 * the gather rewrites it from visibility, so the tests alternate the two calls to see one steer
 * the other. Changes to SkipUpdate are recorded in the command buffer and show up on the entity
 * after Playback. The last test covers reloading changed textures instead.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Debug/DebugHotLoad.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr float kUpdateStep = 1.0f / 60.0f;

// A manager's step and gather on a headless world (whose set-up runs the job system).
class AnimationManagerUpdateTest : public test::WorldFixture
{
protected:
    static AnimationManager& Manager() { return *AnimationManager::sManagers[0]; }

    // Publishes a non-looping record of frames 1 to 8. The map entry is a plain pointer, so
    // callers may go on changing flags through the returned reference before or after making
    // animations from it.
    static AnimationData& AddRecord(const char* name, AnimationType type = AnimationType::Book)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        record->mDef.mType = type;
        record->mDef.mStartFrame = 1;
        record->mDef.mEndFrame = 8;
        record->mDef.mNumFrames = 8;
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    static Animation* Make(AnimationData& record)
    {
        Animation* animation = Manager().CreateFromData(&record, Vector2(), nullptr, true, nullptr);
        // Creation and listing are separate steps: Register puts the animation in the list that
        // Update and the gather walk, and it can refuse, hence the check.
        EXPECT_TRUE(Manager().Register(animation));
        // Set by hand so that the drawn animation is found under kGroup in the draw map.
        animation->mGroup = kGroup;
        return animation;
    }

    static std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (const Animation* animation : Manager().GetAnimations())
            names.emplace_back(animation->mName.c_str());
        return names;
    }
};

TEST_F(AnimationManagerUpdateTest, EndedAnimationsLeaveTheListAndTheOthersKeepTheirOrder)
{
    AnimationData& record = AddRecord("Spark");
    std::vector<Animation*> made;
    for (const char* name : {"A", "B", "C", "D", "E"})
    {
        made.push_back(Make(record));
        // All five share one record, so they are renamed to make the order of the list readable
        // afterwards.
        made.back()->mName = HashGuid(name);
    }
    Animation::Stop(made[1], false, false);
    Animation::Stop(made[3], false, false);
    Manager().Update(kUpdateStep);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A", "C", "E"}));
    // The count covers what the step walked, including the two that ended in it: five active,
    // three left listed.
    EXPECT_EQ(Manager().mActiveCount, 5);
    EXPECT_TRUE(made[1]->IsDisposed());
    // The flags have to be compacted together with the animations; otherwise the flag of a removed
    // entry would apply to its neighbour.
    for (size_t i = 0; i < Manager().GetAnimations().size(); ++i)
        EXPECT_EQ(Manager().GetUpdateList()[i], 1) << "a running book is updated again";

    Manager().Update(kUpdateStep);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A", "C", "E"}));
}

TEST_F(AnimationManagerUpdateTest, AnEndedAnimationChainsToItsSuccessorUnlessStoppedHidden)
{
    AnimationData& first = AddRecord("Wind");
    first.mDef.mChainTo = HashGuid("Release");
    AddRecord("Release");
    Animation* chained = Make(first);
    chained->mLocation = Vector2(40.0f, 50.0f);
    Animation* hidden = Make(first);
    // The second argument of Stop hides the animation and suppresses its successor; the third ends
    // looping, and that state passes on to the chained animation.
    Animation::Stop(chained, false, true);
    Animation::Stop(hidden, true, false);
    Manager().Update(kUpdateStep);
    // Two animations ended and one successor came in, so a single entry proves that the hidden
    // stop did not chain.
    ASSERT_EQ(Manager().GetAnimations().size(), 1u);
    const Animation* successor = Manager().GetAnimations().front();
    EXPECT_EQ(successor->mName, HashGuid("Release"));
    EXPECT_EQ(successor->mChainedFrom, HashGuid("Wind"));
    EXPECT_EQ(successor->GetLocation(), Vector2(40.0f, 50.0f));
    EXPECT_TRUE(successor->mStopLooping) << "a chain stopped from looping stays so";
}

TEST_F(AnimationManagerUpdateTest, TooManyActiveAnimationsAreReportedOncePerStep)
{
    // The listing budget (600 a multiplier) lets all of them in; the active budget is the one seen.
    const float multiplier = ConfigOptions::VfxManagerCapMultiplier;
    // 600 times 5 gives room for 3000 listings, so all 2501 register. The old multiplier is put
    // back before the step, which still reports against 2500, so the active budget does not follow
    // it.
    ConfigOptions::VfxManagerCapMultiplier = 5.0f;
    AnimationData& record = AddRecord("Swarm");
    for (int32_t i = 0; i < 2501; ++i)
        Make(record);
    ConfigOptions::VfxManagerCapMultiplier = multiplier;
    // Created after the registrations, so it counts just what the steps report.
    test::AssertRecorder asserts;
    Manager().Update(kUpdateStep);
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Active Animation Budget Exceeded (2501 / 2500). Worst Offender: Swarm, (2501). "));
    // The swarm is still over budget in the second step, so the total rises from 1 to 2: one
    // report per step, not one per animation over the limit.
    Manager().Update(kUpdateStep);
    EXPECT_EQ(asserts.Count(), 2u);
}

TEST_F(AnimationManagerUpdateTest, ListsOfDifferentLengthsAreWalkedToTheShorter)
{
    AnimationData& record = AddRecord("Odd");
    Make(record);
    Make(record);
    // The accessor gives a const reference; the cast lets the test break the equal lengths that
    // the manager normally maintains, leaving two animations and one flag.
    std::vector<uint8_t>& flags = const_cast<std::vector<uint8_t>&>(Manager().GetUpdateList());
    flags.pop_back();
    test::AssertRecorder asserts;
    Manager().Update(kUpdateStep);
    EXPECT_TRUE(asserts.Saw("update list and animation list out of sync"));
    GroupDrawMap drawMap;
    // The range asks for two entries, but with a single flag just the first is visited, so the
    // count is 1.
    AnimationManager::GatherAnimsToDrawRange(&Manager(), 0, 2, &drawMap);
    EXPECT_EQ(Manager().mDrawnCount.load(), 1u);
    // Makes the lists equally long again before the fixture tears down.
    flags.push_back(1);
}

TEST_F(AnimationManagerUpdateTest, TheGatherDrawsTheVisibleAndSkipsTheHiddenLoopingOnes)
{
    AnimationData& plain = AddRecord("Plain");
    AnimationData& looping = AddRecord("Looping");
    looping.mDef.mLoop = true;
    looping.mDef.mOnlyWhenVisible = true;
    AnimationData& ended = AddRecord("Ended");
    // The animation is put in an invisible group, which hides it without moving it off the screen.
    mWorld->GetGroupManager()->GetOrCreateGroup(HashGuid("Hidden"))->SetVisible(false);
    Animation* shown = Make(plain);
    Animation* hidden = Make(looping);
    hidden->mGroup = HashGuid("Hidden");
    Animation* stopped = Make(ended);
    // No Update follows before the gather, so the stopped animation is still in the list when the
    // range is walked.
    Animation::Stop(stopped, false, false);

    GroupDrawMap drawMap;
    Manager().mDrawnCount = 0;
    AnimationManager::GatherAnimsToDrawRange(&Manager(), 0, Manager().GetAnimations().size(), &drawMap);
    const std::vector<IRenderComponent*>& drawn = drawMap[kGroup];
    EXPECT_EQ(drawn, (std::vector<IRenderComponent*>{shown})) << "a stopped animation without successor is not drawn";
    // The count of 2 is the shown one plus the stopped one; the hidden loop is left out of both
    // the count and the map.
    EXPECT_EQ(Manager().mDrawnCount.load(), 2u) << "but it is counted";
    EXPECT_EQ(Manager().GetUpdateList()[1], 0) << "a hidden looping animation shown only while seen rests";
    // The gather records the SkipUpdate change instead of applying it, so the entity shows it
    // after this playback.
    mEntities.mCommandBuffer.Playback(mEntities);
    EXPECT_TRUE(mEntities.HasComponent(hidden->mEntity, ComponentManager::SkipUpdate));

    mWorld->GetGroupManager()->GetOrCreateGroup(HashGuid("Hidden"))->SetVisible(true);
    // The flag of a resting loop is restored by the gather, not by Update: the gather must keep
    // visiting entries whose flag is 0, or they would never wake.
    AnimationManager::GatherAnimsToDrawRange(&Manager(), 0, Manager().GetAnimations().size(), &drawMap);
    EXPECT_EQ(Manager().GetUpdateList()[1], 1);
    mEntities.mCommandBuffer.Playback(mEntities);
    EXPECT_FALSE(mEntities.HasComponent(hidden->mEntity, ComponentManager::SkipUpdate));
}

TEST_F(AnimationManagerUpdateTest, ANewRegistrationUpdatesAtOnceOnlyWhenItAlwaysUpdates)
{
    AnimationData& constant = AddRecord("Still", AnimationType::ConstantNoUpdate);
    AnimationData& looping = AddRecord("Page");
    looping.mDef.mLoop = true;
    looping.mDef.mOnlyWhenVisible = true;
    AnimationData& plain = AddRecord("Flash");
    Make(constant);
    Make(looping);
    Make(plain);
    // In order of registration: the constant type needs no updates, the visible-only loop waits
    // for a gather to see it, and the plain book starts at once.
    EXPECT_EQ(Manager().GetUpdateList(), (std::vector<uint8_t>{0, 0, 1}));
    Manager().Update(kUpdateStep);
    EXPECT_EQ(Manager().mActiveCount, 1) << "the constant record and the page wait for a gather";
}

// An unseen loop that updates only while visible neither runs its own update nor, through
// SkipUpdate, its entity's component systems (the frame systems that turn its pages).
TEST_F(AnimationManagerUpdateTest, TheGatherHidesALoopThatIsOffScreenUntilTheViewReachesIt)
{
    Camera& camera = Camera::Instance();
    const Rectangle savedView = camera.mViewRect;
    const Rectangle savedExtendedView = camera.mExtendedViewRect;
    // Both rectangles are centred on (500, 500): 340 + 320 / 2 and 410 + 180 / 2 for the view, 300
    // + 400 / 2 and 388 + 224 / 2 for the extended one. The page starts far outside both and later
    // moves to the centre.
    camera.mViewRect = Rectangle(340, 410, 320, 180);
    camera.mExtendedViewRect = Rectangle(300, 388, 400, 224);
    AnimationData& looping = AddRecord("Page");
    looping.mDef.mLoop = true;
    looping.mDef.mOnlyWhenVisible = true;
    Animation* page = Make(looping);
    page->mLocation = Vector2(3500.0f, 2500.0f);
    ASSERT_FALSE(page->IsOnScreen());

    GroupDrawMap drawMap;
    Manager().mDrawnCount = 0;
    AnimationManager::GatherAnimsToDrawRange(&Manager(), 0, 1, &drawMap);
    EXPECT_TRUE(drawMap[kGroup].empty());
    EXPECT_EQ(Manager().mDrawnCount.load(), 0u);
    EXPECT_EQ(Manager().GetUpdateList()[0], 0);
    mEntities.mCommandBuffer.Playback(mEntities);
    EXPECT_TRUE(mEntities.HasComponent(page->mEntity, ComponentManager::SkipUpdate));
    // With its flag at 0 the page is passed over, so nothing counts as active in this step.
    Manager().Update(kUpdateStep);
    EXPECT_EQ(Manager().mActiveCount, 0);

    page->mLocation = Vector2(500.0f, 500.0f);
    AnimationManager::GatherAnimsToDrawRange(&Manager(), 0, 1, &drawMap);
    EXPECT_EQ(drawMap[kGroup], (std::vector<IRenderComponent*>{page}));
    // The counter was not reset between the gathers; the first one added 0, so 1 is the second
    // gather's own contribution.
    EXPECT_EQ(Manager().mDrawnCount.load(), 1u);
    EXPECT_EQ(Manager().GetUpdateList()[0], 1);
    mEntities.mCommandBuffer.Playback(mEntities);
    EXPECT_FALSE(mEntities.HasComponent(page->mEntity, ComponentManager::SkipUpdate));
    Manager().Update(kUpdateStep);
    EXPECT_EQ(Manager().mActiveCount, 1);
    // The camera is a shared instance, so its rectangles are restored for the tests that follow.
    camera.mViewRect = savedView;
    camera.mExtendedViewRect = savedExtendedView;
}

TEST_F(AnimationManagerUpdateTest, AChangedTextureRefreshesTheThingsThatShowIt)
{
    ObstacleData& crate = AddObstacleData("Crate", true, true);
    crate.GetThingData()->mDef.mGraphic = HashGuid("Props/Crate");
    Obstacle& shown = ObstacleOf(Spawn("Crate", Vector2(100.0f, 100.0f)));
    ASSERT_NE(shown.mAnimation, nullptr);
    // The hot-load code shares this mutex with the set of changed names, so it is initialised
    // before the call and destroyed after it.
    Debug::sHotLoadMutex.Init();
    Debug::sChangedTextures.insert(HashGuid("Props/Crate"));
    std::string logged;
    // The sink captures nothing, since its state travels through the user pointer. It must be
    // removed before the local string it appends to goes out of scope.
    const int slot = Log::AddSink([](void* user, uint32_t, const char* line,
                                     size_t length) { static_cast<std::string*>(user)->append(line, length); },
                                  &logged);
    AnimationManager::HotLoadTextures();
    Log::RemoveSink(slot);
    Debug::sHotLoadMutex.Destroy();
    const std::string expected = "Thing hotloaded: Anim. Name = '" + std::string(shown.mAnimation->GetName()) +
                                 "', Id = " + std::to_string(shown.mId) + ", Thing Name = 'Crate'";
    EXPECT_NE(logged.find(expected), std::string::npos) << logged;
}

}  // namespace
}  // namespace vel
