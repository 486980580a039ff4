#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Animations/BookAnimation.h"

#include <utility>

namespace vel
{
namespace
{

class AnimationCopiesTest : public test::AnimationFixture
{
protected:
    // An animation with a child, a body colour, a pending preparation and two created animations.
    Animation* MakeSource()
    {
        Animation* source = Make(AddRecord("Source"));
        source->AppendChild(Make(AddRecord("Child")));
        mFirst = Make(AddRecord("First"));
        mSecond = Make(AddRecord("Second"));
        source->mCreatedAnims = {{mFirst, mFirst->mEntity}, {mSecond, mSecond->mEntity}};
        source->mBody.SetColor(Color(0x80FF0000u));
        source->mPrepped.store(1);
        source->mFrame = 7;
        return source;
    }

    static void ExpectSameState(const Animation& copy, const Animation& source)
    {
        EXPECT_EQ(copy.GetType(), source.GetType());
        EXPECT_EQ(copy.mEntity, source.mEntity);
        EXPECT_EQ(copy.pChildAnimation, source.pChildAnimation);
        EXPECT_EQ(copy.pData, source.pData);
        EXPECT_EQ(copy.mFrame, 7);
        EXPECT_EQ(copy.mPrepped.load(), 1);
        EXPECT_EQ(copy.mBody.GetColor().ToArgb(), 0x80FF0000u);
    }

    Animation* mFirst = nullptr;
    Animation* mSecond = nullptr;
};

TEST_F(AnimationCopiesTest, ACopySharesTheCreatedAnimationsAndOwnsItsBody)
{
    Animation* source = MakeSource();
    BookAnimation copy(static_cast<const BookAnimation&>(*source));
    ExpectSameState(copy, *source);
    EXPECT_EQ(copy.GetLiveCreatedAnimations(), (std::vector<Animation*>{mFirst, mSecond}));
    EXPECT_EQ(source->GetLiveCreatedAnimations(), (std::vector<Animation*>{mFirst, mSecond}));
    copy.mBody.SetColor(Color(0xFF00FF00u));
    EXPECT_EQ(source->mBody.GetColor().ToArgb(), 0x80FF0000u);

    BookAnimation assigned;
    static_cast<Animation&>(assigned) = *source;
    ExpectSameState(assigned, *source);
    EXPECT_EQ(assigned.mCreatedAnims.size(), 2u);
}

TEST_F(AnimationCopiesTest, AMoveTakesTheCreatedAnimationsOver)
{
    Animation* source = MakeSource();
    BookAnimation moved(std::move(static_cast<BookAnimation&>(*source)));
    ExpectSameState(moved, *source);
    EXPECT_EQ(moved.GetLiveCreatedAnimations(), (std::vector<Animation*>{mFirst, mSecond}));
    EXPECT_TRUE(source->mCreatedAnims.empty());

    BookAnimation assigned;
    static_cast<Animation&>(assigned) = std::move(moved);
    EXPECT_EQ(assigned.GetLiveCreatedAnimations(), (std::vector<Animation*>{mFirst, mSecond}));
    EXPECT_TRUE(moved.mCreatedAnims.empty());

    Animation& self = assigned;
    self = std::move(assigned);
    EXPECT_EQ(self.mCreatedAnims.size(), 2u) << "a move onto itself keeps the list";
}

}  // namespace
}  // namespace vel
