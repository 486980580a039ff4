/*
 * Checks how a slide animation steps through its slides: timing, looping, ping-pong, holding,
 * playing backwards, restarting and starting effects. Tests build a record with AddShow, adjust
 * its flags, and only then create the animation through MakeShow. Play drives that animation at a
 * fixed step and turns what it showed into a string of runs, so a whole playback is compared in
 * one assertion. Records and animations go through the fixture and the manager in slot 0.
 */
#include "Code/Things/Animations/SlideAnimation.h"

#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <initializer_list>
#include <string>

namespace vel
{
namespace
{

// One step lasts one slide frame at 60 per second, so a slide of 20 frames fills 20 steps and run
// lengths compare directly with durations.
constexpr float kSlideStep = 1.0f / 60.0f;

class SlideAnimationTest : public test::AnimationFixture
{
protected:
    static AnimationData& AddShow(const char* name, std::initializer_list<int32_t> durations)
    {
        AnimationData& record = AddRecord(name, AnimationType::Slide);
        for (int32_t frames : durations)
        {
            SlideData slide;
            slide.mDurationFrames = frames;
            record.mDef.mSlides.push_back(slide);
        }
        // Slide numbers start at 1 while mSlides is indexed from 0: three durations give frames 1
        // to 3, and slide 2 is mSlides[1].
        record.mDef.mStartFrame = 1;
        record.mDef.mEndFrame = static_cast<int32_t>(durations.size());
        record.mDef.mNumFrames = record.mDef.mEndFrame;
        return record;
    }

    // The cast is unchecked, so the record must be of type Slide, as AddShow makes it.
    static SlideAnimation* MakeShow(AnimationData& record)
    {
        return static_cast<SlideAnimation*>(Make(record));
    }

    // The slides shown after each step as runs ("1x10 2x20"), "end" once the show has ended.
    static std::string Play(SlideAnimation& show, int32_t steps)
    {
        std::string shown;
        // No slide has number 0, so the first counted step always opens a new run, and flush
        // writes nothing for the empty one before it.
        int32_t current = 0;
        int32_t run = 0;
        auto flush = [&] {
            if (run > 0)
                shown += std::to_string(current) + "x" + std::to_string(run) + " ";
        };
        for (int32_t i = 0; i < steps; ++i)
        {
            show.mUpdateResult = 0;
            show.Update(kSlideStep);
            // The step that reports the end is not added to a run: 10, 20 and 30 frames give 9 +
            // 20 + 30 = 59 counted steps, and the 60th ends the show.
            const bool ended = show.UpdateChain(kSlideStep) == Animation::kChainFinished;
            if (ended)
            {
                flush();
                return shown + "end on " + std::to_string(show.mFrame);
            }
            if (show.mFrame != current)
            {
                flush();
                current = show.mFrame;
                run = 0;
            }
            ++run;
        }
        // A show still running when the steps are used up leaves its last run with a trailing
        // space and no "end", which the expected strings must include.
        flush();
        return shown;
    }
};

TEST_F(SlideAnimationTest, EachSlideStaysForItsFramesAndTheShowRunsAsTheRecordSays)
{
    struct Case
    {
        const char* name;
        bool loop;
        bool pingPong;
        bool hold;
        int32_t steps;
        const char* shown;
    };
    // The step counts of endless shows set where the last run is cut: holding for 120 steps leaves
    // 120 - 9 - 20 = 91 on slide 3.
    const Case cases[] = {
        // The step that uses up a slide's time already shows the next.
        {"plays once", false, false, false, 100, "1x9 2x20 3x30 end on 3"},
        {"loops", true, false, false, 69, "1x9 2x20 3x30 1x10 "},
        {"ping-pongs on", true, true, false, 139, "1x9 2x20 3x30 2x20 1x10 2x20 3x30 "},
        {"ping-pongs once", false, true, false, 200, "1x9 2x20 3x30 2x20 1x10 end on 1"},
        {"holds the last slide", false, false, true, 120, "1x9 2x20 3x91 "},
    };
    for (const Case& c : cases)
    {
        AnimationData& record = AddShow(c.name, {10, 20, 30});
        record.mDef.mLoop = c.loop;
        record.mDef.mPingPong = c.pingPong;
        record.mDef.mHoldLastFrame = c.hold;
        SlideAnimation* show = MakeShow(record);
        EXPECT_EQ(show->mFrame, 1) << c.name;
        EXPECT_EQ(Play(*show, c.steps), c.shown) << c.name;
        AnimationManager::sManagers[0]->DestroyAnimation(show);
    }
}

TEST_F(SlideAnimationTest, SlidesWithoutFramesAreSkippedBothWays)
{
    AnimationData& record = AddShow("Gaps", {0, 10, 0, 10});
    record.mDef.mPingPong = true;
    SlideAnimation* show = MakeShow(record);
    EXPECT_EQ(show->mFrame, 2);
    // The turn at the end goes on skipping backwards, so slide 4 is not shown twice; the show ends
    // going backwards on the first slide.
    EXPECT_EQ(Play(*show, 100), "2x9 4x10 2x10 end on 1");

    AnimationData& empty = AddShow("Empty", {0, 0});
    // With looping on and no slide having any time, a search for the next slide would never finish
    // unless it stops after one pass.
    empty.mDef.mLoop = true;
    SlideAnimation* none = MakeShow(empty);
    EXPECT_FLOAT_EQ(none->mSlideTimeLeft, 0.0f) << "one pass over the slides begins none";
}

TEST_F(SlideAnimationTest, ABigStepMovesOneSlideAndCarriesTheOvershoot)
{
    SlideAnimation* show = MakeShow(AddShow("Big", {10, 20, 30}));
    show->Update(0.5f);
    show->UpdateChain(0.5f);
    EXPECT_EQ(show->mFrame, 2);
    // The half second is 30 frames, exactly slides 1 and 2 together, so slide 2 is shown with
    // about no time left. What remains is then slide 3's 30 frames, the 0.5 on the next line.
    EXPECT_NEAR(show->mSlideTimeLeft, 10.0f / 60.0f - 0.5f + 20.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(show->GetTimeRemaining(), show->mSlideTimeLeft + 0.5f, 1e-5f);
}

TEST_F(SlideAnimationTest, ARestartWithAllowRestartRunsBackwardsFromTheEnd)
{
    AnimationData& record = AddShow("Rewind", {10, 20, 30});
    record.mDef.mPlayBackwards = true;
    record.mDef.mAllowRestart = true;
    SlideAnimation* show = MakeShow(record);
    EXPECT_EQ(show->mFrame, 3) << "a backwards show starts on its last slide";
    EXPECT_TRUE(show->mPlayBackwards);
    // Moves the show away from its starting state, so the checks below pass only if Restart sets
    // both the slide and the direction again.
    show->mFrame = 1;
    show->mPlayBackwards = false;
    show->Restart();
    EXPECT_EQ(show->mFrame, 3);
    EXPECT_TRUE(show->mPlayBackwards);
    EXPECT_EQ(Play(*show, 100), "3x29 2x20 1x10 end on 1");
}

TEST_F(SlideAnimationTest, ASlideBeginsWithItsEvents)
{
    AddRecord("Dust", AnimationType::ConstantNoUpdate);
    AnimationData& record = AddShow("Steps", {2, 2});
    record.mDef.mSlides[1].mVisualFx = HashGuid("Dust");
    SlideAnimation* show = MakeShow(record);
    // Counts live animations by name hash, so the show itself, named "Steps", is left out.
    auto dust = [] {
        size_t count = 0;
        for (const Animation* animation : AnimationManager::sManagers[0]->GetAnimations())
            count += animation->mName == HashGuid("Dust") ? 1 : 0;
        return count;
    };
    EXPECT_EQ(dust(), 0u);
    // Three steps stop the show one short of its end, with slide 2 shown twice; a count of 1
    // therefore proves the effect is not started again on each step.
    EXPECT_EQ(Play(*show, 3), "1x1 2x2 ");
    EXPECT_EQ(dust(), 1u) << "the second slide's effect, once as it began";
    AnimationManager::sManagers[0]->DestroyAnimation(show);
}

}  // namespace
}  // namespace vel
