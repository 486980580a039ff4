/*
 * Plays books step by step on the entity systems and checks which frames they show, how they end
 * and what they start on the way. A test fills in a record, makes a book from it with MakeBook,
 * and then drives it through Step or Play. Play turns the run into text such as "2 3 4 end", so a
 * whole run is compared at once. Changes to a record belong before MakeBook, because the set-up
 * reads the start frame and the speed from it.
 */
#include "Code/Things/Animations/BookAnimation.h"

#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <string>
#include <vector>

namespace vel
{
namespace
{

// At the default speed of 60 frames a second one step moves a book by exactly one frame, which is
// what the expected runs below count on.
constexpr float kBookStep = 1.0f / 60.0f;

// A book on the World entity manager stepped as the world steps it: the entity systems (which move
// the frame position and copy it back), the book's own update and chain, then the post-update
// copies and the queued commands.
class BookAnimationTest : public test::AnimationFixture
{
protected:
    void SetUp() override
    {
        test::AnimationFixture::SetUp();
        EntityManager::InitializeSystems();
    }
    void TearDown() override
    {
        test::AnimationFixture::TearDown();
        // This comes after the base tear-down, which still destroys animations and updates the
        // World entity manager.
        EntityManager::CleanUpAll();
    }

    static AnimationData& AddBook(const char* name, int32_t start = 1, int32_t end = 8)
    {
        AnimationData& record = AddRecord(name);
        record.mDef.mStartFrame = start;
        record.mDef.mEndFrame = end;
        // Both ends belong to the range: 1 to 8 is 8 - 1 + 1 = 8 frames.
        record.mDef.mNumFrames = end - start + 1;
        return record;
    }

    // A pooled book set up from the record as a fresh slot is (disposed, holding its new entity); its
    // direction component is the one the record's set-up would add.
    static BookAnimation* MakeBook(AnimationData& record)
    {
        Animation* taken = Make(record);
        // The entity is kept aside across Dispose and put back before Init, which sets up the
        // book's components on it.
        const Entity entity = taken->mEntity;
        taken->Dispose();
        taken->mEntity = entity;
        // The cast holds because AddRecord makes records of the book type unless told otherwise.
        auto* book = static_cast<BookAnimation*>(taken);
        book->Init(&record, HashGuid(), Vector2(), nullptr, true, nullptr);
        const float forwards = 0.0f;
        Entities().AddComponent(book->mEntity, ComponentManager::PlayBackwards, &forwards);
        return book;
    }

    // One world step of the book alone: true while it lives.
    static bool Step(BookAnimation& book)
    {
        SystemsManager* systems = Entities().GetSystemsManager();
        // As the world step does, each step starts the query records afresh.
        Entities().mQueryRecordCount = 0;
        systems->RunSystems(kBookStep);
        // Cleared before the update, so that the loop flag Play reads belongs to this step and not
        // to an earlier one.
        book.mUpdateResult = 0;
        book.Update(kBookStep);
        const bool ended = book.UpdateChain(kBookStep) == Animation::kChainFinished;
        // The copies run on the step that ends the book too, so each step is complete before the
        // result is returned.
        systems->PostUpdate();
        return !ended;
    }

    // The frames shown after each step until the book ends or `steps` have run; "L" marks a step
    // that looped, "end" the step that ended it.
    static std::string Play(BookAnimation& book, int32_t steps)
    {
        std::string shown;
        for (int32_t i = 0; i < steps; ++i)
        {
            const bool alive = Step(book);
            // The ending step adds no frame number, only "end". A run cut off by the step count
            // ends in a space instead, as in "2 3 ".
            if (!alive)
                return shown + "end";
            shown += std::to_string(book.mFrame);
            shown += (book.mUpdateResult & Animation::kUpdateLooped) != 0 ? "L " : " ";
        }
        return shown;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is there for as
    // long as the entity systems are.
    test::ScopedJobSystem mJobs{1};
};

TEST_F(BookAnimationTest, TheEndRulesOfARecordDecideHowItsFramesRun)
{
    struct Case
    {
        const char* name;
        bool loop;
        bool pingPong;
        bool hold;
        bool finishRun;
        int32_t steps;
        const char* shown;
    };
    // A book starts on frame 1 and its first step already shows 2, so frame 8 comes on step 7 and
    // step 8 decides: end, loop back to 1, turn round or hold.
    const Case cases[] = {
        {"plays once", false, false, false, false, 12, "2 3 4 5 6 7 8 end"},
        {"loops", true, false, false, false, 10, "2 3 4 5 6 7 8 1L 2 3 "},
        {"a loop asked to finish its run ends after it", true, false, false, true, 12, "2 3 4 5 6 7 8 end"},
        // The turn finds the frame already on 8, so the position past the end plays back into 8.
        {"turns at the end and stops at the start", false, true, false, false, 20,
         "2 3 4 5 6 7 8 8L 8 7 6 5 4 3 2 1 end"},
        {"holds the last frame", false, false, true, false, 10, "2 3 4 5 6 7 8 8 8 8 "},
    };
    for (const Case& c : cases)
    {
        // The case's name is also the key of its record in the registry, so two cases must not
        // share one.
        AnimationData& record = AddBook(c.name);
        record.mDef.mLoop = c.loop;
        record.mDef.mPingPong = c.pingPong;
        record.mDef.mHoldLastFrame = c.hold;
        BookAnimation* book = MakeBook(record);
        if (c.finishRun)
            book->FinishCurrentRun();
        EXPECT_EQ(book->mFrame, 1) << c.name;
        EXPECT_EQ(Play(*book, c.steps), c.shown) << c.name;
        // Destroyed before the next case, because the systems step the entities of the whole World
        // manager and not just the book under test.
        AnimationManager::sManagers[0]->DestroyAnimation(book);
    }
}

TEST_F(BookAnimationTest, ARecordWithoutSpeedOrDurationPlaysAtSixtyFramesASecond)
{
    BookAnimation* book = MakeBook(AddBook("Plain"));
    const void* address = Entities().GetComponent(book->mEntity, ComponentManager::DataPlaySpeed, nullptr);
    ASSERT_NE(address, nullptr);
    const DataPlaySpeed speed = LoadComponentValue<DataPlaySpeed>(address);
    // The order matches the list below: the speed first, then the target and ease values of a book
    // that has no easing set.
    const float expected[] = {60.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.33f, 0.66f};
    const float got[] = {speed.mPlaySpeed,   speed.mTargetFrame,  speed.mEaseStartFrame, speed.mEaseDuration,
                         speed.mEaseElapsed, speed.mEaseControl1, speed.mEaseControl2};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(got[i], expected[i]) << "value " << i;
    EXPECT_FLOAT_EQ(LoadComponentValue<PlaySpeedMultiplier>(
                        Entities().GetComponent(book->mEntity, ComponentManager::PlaySpeedMultiplier, nullptr)),
                    1.0f);
    // Eight frames have seven steps between them, so from frame 1 the time left is 7 / 60 seconds
    // and not 8 / 60.
    EXPECT_FLOAT_EQ(book->GetTimeRemaining(), 7.0f / 60.0f);
}

TEST_F(BookAnimationTest, TheFrameDriverFollowsTheRecord)
{
    AnimationData& camera = AddBook("Camera");
    camera.mDef.mCameraDistancePerFrame = 4.0f;
    AnimationData& timed = AddBook("Timed");
    timed.mDef.mDuration = 2.0f;
    AnimationData& fast = AddBook("Fast");
    fast.mDef.mPlaySpeed = 30.0f;
    BookAnimation* onCamera = MakeBook(camera);
    BookAnimation* onTime = MakeBook(timed);
    BookAnimation* quick = MakeBook(fast);
    // Each book has one driver for its frames. A camera distance or a duration in the record takes
    // the place of the play speed, so no DataPlaySpeed is added for them.
    EXPECT_TRUE(Entities().HasComponent(onCamera->mEntity, ComponentManager::CameraDistancePerFrame));
    EXPECT_FALSE(Entities().HasComponent(onCamera->mEntity, ComponentManager::DataPlaySpeed));
    EXPECT_FALSE(Entities().HasComponent(onTime->mEntity, ComponentManager::DataPlaySpeed));
    const void* address = Entities().GetComponent(quick->mEntity, ComponentManager::DataPlaySpeed, nullptr);
    ASSERT_NE(address, nullptr);
    EXPECT_FLOAT_EQ(LoadComponentValue<DataPlaySpeed>(address).mPlaySpeed, 30.0f);
}

TEST_F(BookAnimationTest, StartFramesFollowTheRecord)
{
    AnimationData& backwards = AddBook("Backwards");
    backwards.mDef.mPlayBackwards = true;
    EXPECT_EQ(MakeBook(backwards)->mFrame, 8);
    // The last frame is left out of a random start, so a range of one frame has nothing to choose
    // from. It must still give frame 5.
    AnimationData& single = AddBook("Single", 5, 5);
    single.mDef.mRandomStartFrame = true;
    EXPECT_EQ(MakeBook(single)->mFrame, 5);
    AnimationData& random = AddBook("Random");
    random.mDef.mRandomStartFrame = true;
    // One try could miss frame 8 by luck. If all eight frames were equally likely, 64 tries would
    // miss it only about once in 5000 runs.
    for (int32_t i = 0; i < 64; ++i)
    {
        BookAnimation* book = MakeBook(random);
        EXPECT_GE(book->mFrame, 1);
        EXPECT_LT(book->mFrame, 8) << "a random start never begins on the last frame";
        AnimationManager::sManagers[0]->DestroyAnimation(book);
    }
}

TEST_F(BookAnimationTest, TheMovieFrameIndexCountsWholeAngleRows)
{
    AnimationData& record = AddBook("Turning", 1, 10);
    record.mDef.mNumAngles = 8;
    BookAnimation* book = MakeBook(record);
    // Three eighths of a full turn, which is row 3 of the 8 angles.
    book->mBody.SetAngle(3.0f * 6.28318530718f / 8.0f);
    book->mFrame = 4;
    EXPECT_EQ(book->GetAngleIndex(), 3);
    // Three full rows of 10 frames come first, then the frame number as it stands: 3 * 10 + 4 =
    // 34.
    EXPECT_EQ(book->GetFrameIndex(), 34);
}

TEST_F(BookAnimationTest, AJumpQueuesTheFrameOnlyWhenItChanges)
{
    BookAnimation* book = MakeBook(AddBook("Jumping"));
    // Cleared by hand so that only the jumps below can set it. The first one goes to frame 1,
    // where the book already is, and must change nothing.
    book->mFrameChanged = false;
    book->JumpToFrame(1);
    EXPECT_FALSE(book->mFrameChanged);
    book->JumpToFrame(6);
    EXPECT_TRUE(book->mFrameChanged);
    EXPECT_FLOAT_EQ(book->mFramePosition, 6.0f);
    // The book's own position changes at once, but the entity's component is written through the
    // command buffer and shows the jump only after playback.
    Entities().mCommandBuffer.Playback(Entities());
    EXPECT_FLOAT_EQ(
        LoadComponentValue<AnimFrame>(Entities().GetComponent(book->mEntity, ComponentManager::AnimFrame, nullptr))
            .mCurrentFrame,
        6.0f);
}

// The names of the listed animations of the World manager made from the record.
size_t CountListed(const char* name)
{
    size_t count = 0;
    for (const Animation* animation : AnimationManager::sManagers[0]->GetAnimations())
        count += animation->mName == HashGuid(name) ? 1 : 0;
    return count;
}

TEST_F(BookAnimationTest, AFrameEventFiresOnceWhenItsFrameIsReached)
{
    AddRecord("Puff", AnimationType::ConstantNoUpdate);
    AnimationData& record = AddBook("Stomp", 1, 3);
    // Holding keeps the book alive on frame 3, so the later steps can show whether the event fires
    // again.
    record.mDef.mHoldLastFrame = true;
    SlideData entry;
    entry.mFrame = 3;
    entry.mVisualFx = HashGuid("Puff");
    record.mDef.mSlides.push_back(entry);
    BookAnimation* book = MakeBook(record);
    EXPECT_EQ(Play(*book, 1), "2 ");
    EXPECT_EQ(CountListed("Puff"), 0u);
    // The first of these six steps reaches frame 3 and fires the event; the other five stay there.
    EXPECT_EQ(Play(*book, 6), "3 3 3 3 3 3 ");
    EXPECT_EQ(CountListed("Puff"), 1u) << "once on reaching frame 3, not again while it stays there";
    AnimationManager::sManagers[0]->DestroyAnimation(book);
}

TEST_F(BookAnimationTest, AFinishedChildGivesWayToItsSuccessor)
{
    AddRecord("Afterglow", AnimationType::ConstantNoUpdate);
    AnimationData& rider = AddBook("Rider", 1, 2);
    rider.mDef.mChainTo = HashGuid("Afterglow");
    AnimationData& carrier = AddBook("Carrier");
    carrier.mDef.mLoop = true;
    BookAnimation* book = MakeBook(carrier);
    // The child is made from a name, so Rider's record has to be in the registry by now.
    Animation* child = book->AddChildAnimation(HashGuid("Rider"));
    ASSERT_NE(child, nullptr);
    // Four steps are enough for the two-frame rider to end, while the carrier is only on frame 5
    // of 8.
    Play(*book, 4);
    ASSERT_NE(book->pChildAnimation, nullptr);
    EXPECT_EQ(book->pChildAnimation->mName, HashGuid("Afterglow")) << "the ended child's ChainTo took its place";
    // The successor must be linked to the same parent, or the chain would be broken in the upward
    // direction.
    EXPECT_EQ(book->pChildAnimation->mParentAnimation, book);
    AnimationManager::sManagers[0]->DestroyAnimation(book);
}

}  // namespace
}  // namespace vel
