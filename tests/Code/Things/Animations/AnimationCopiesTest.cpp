/*
 * Pins down who holds what after an animation is copied or moved. A copy refers to the same
 * entity, child, record and created animations, but has a body of its own, its own clone of a
 * private owner body, and no light. A move hands over the created list, the owner body and the
 * light and leaves the source without them. Construction and assignment have to agree, so both are
 * tried, and moved-from objects are read on purpose to see what they kept.
 */
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Animations/SlideAnimation.h"

#include <memory>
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
        // Colour, preparation count and frame get distinctive values, so that a field left out of
        // a copy shows up as a mismatch.
        source->mBody.SetColor(Color(0x80FF0000u));
        source->mPrepped.store(1);
        source->mFrame = 7;
        return source;
    }

    // Entity, child and record are compared by identity, so a copy that cloned them would fail. It
    // is also used after a move, which means the source has to keep its entity, child and record;
    // only the lists and owned parts leave it.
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
    // Make returns the base type, and the cast relies on AddRecord producing a book when no kind
    // is given.
    BookAnimation copy(static_cast<const BookAnimation&>(*source));
    ExpectSameState(copy, *source);
    EXPECT_EQ(copy.GetLiveCreatedAnimations(), (std::vector<Animation*>{mFirst, mSecond}));
    EXPECT_EQ(source->GetLiveCreatedAnimations(), (std::vector<Animation*>{mFirst, mSecond}));
    // Recolouring the copy must not show in the source, since each holds its body by itself.
    copy.mBody.SetColor(Color(0xFF00FF00u));
    EXPECT_EQ(source->mBody.GetColor().ToArgb(), 0x80FF0000u);

    BookAnimation assigned;
    // Assigning through the base reference runs the base class's assignment alone, without help
    // from the book's.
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
    // Source and target are the same object here. An assignment that cleared its list before
    // taking the other's would end up with 0 entries instead of 2.
    self = std::move(assigned);
    EXPECT_EQ(self.mCreatedAnims.size(), 2u) << "a move onto itself keeps the list";
}

// A copy never shares what an animation owns: its private owner body is copied deep and its
// light stays with the source, which alone gives it back; a move takes both over.
TEST_F(AnimationCopiesTest, ACopyOwnsItsOwnPrivateBodyAndNoLightWhileAMoveTakesBothOver)
{
    Animation* source = MakeSource();
    BodyComponent ownerBody;
    ownerBody.SetScale(4.0f);
    // With this flag on the record, CopyState gives source a private owner body made from the one
    // that from points to. That sets mOwnsOwnerBody, the state in which a copy has to be deep.
    AnimationData& copying = AddRecord("Copying");
    copying.mDef.mTransferCopyBody = true;
    source->pData = &copying;
    Animation* from = Make(AddRecord("From"));
    from->mOwnerBody = &ownerBody;
    source->CopyState(from, true);
    ASSERT_TRUE(source->mOwnsOwnerBody);
    alignas(16) unsigned char notALight[16] = {};
    // Only the pointer's identity is compared and it is never read through. It travels from source
    // to moved to assigned, while copy stays without it.
    Light* const light = reinterpret_cast<Light*>(notALight);
    source->pLight = light;

    BookAnimation copy(static_cast<const BookAnimation&>(*source));
    EXPECT_TRUE(copy.mOwnsOwnerBody);
    ASSERT_NE(copy.mOwnerBody, nullptr);
    EXPECT_NE(copy.mOwnerBody, source->mOwnerBody);
    EXPECT_FLOAT_EQ(copy.mOwnerBody->GetScale(), 4.0f);
    EXPECT_EQ(copy.pLight, nullptr);

    BookAnimation assigned;
    // Assignment clones the owner body once more, so source, copy and assigned each own a separate
    // one.
    assigned = copy;
    EXPECT_NE(assigned.mOwnerBody, copy.mOwnerBody);
    EXPECT_EQ(assigned.pLight, nullptr);

    BookAnimation moved(std::move(static_cast<BookAnimation&>(*source)));
    EXPECT_TRUE(moved.mOwnsOwnerBody);
    EXPECT_FLOAT_EQ(moved.mOwnerBody->GetScale(), 4.0f);
    EXPECT_EQ(moved.pLight, light);
    EXPECT_EQ(source->mOwnerBody, nullptr);
    EXPECT_FALSE(source->mOwnsOwnerBody);
    EXPECT_EQ(source->pLight, nullptr);

    // assigned already owns a body from the assignment before, which gives way to the one taken
    // from moved.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.pLight, light);
    EXPECT_EQ(moved.mOwnerBody, nullptr);
    // The pointer does not refer to a real light, so it is cleared before assigned is destroyed
    // and would try to give it back.
    assigned.pLight = nullptr;
    // from borrowed a body that lives on this stack frame, and it outlives the frame, so the
    // pointer is cut here.
    from->mOwnerBody = nullptr;
}

TEST_F(AnimationCopiesTest, TheKindsShareTheMovieOnCopyAndHandTheirListsOverOnMove)
{
    SlideAnimation source;
    // The deleter does nothing and the movie is never used, so just the reference count matters.
    // It is 1 here and 2 once the copy is made.
    source.mMovie = std::shared_ptr<Bink::Movie>(reinterpret_cast<Bink::Movie*>(this), [](Bink::Movie*) {});
    source.mSlideInfos = {{10, 0}, {20, 0}};
    source.mSlideTimeLeft = 0.5f;
    source.mFrameChanged = true;

    SlideAnimation copy(source);
    EXPECT_EQ(copy.mMovie, source.mMovie);
    EXPECT_EQ(source.mMovie.use_count(), 2) << "one more reference to the same movie";
    EXPECT_EQ(copy.mSlideInfos.size(), 2u);
    EXPECT_EQ(copy.mSlideTimeLeft, 0.5f);
    EXPECT_TRUE(copy.mFrameChanged);
    EXPECT_EQ(copy.GetType(), SlideAnimation::kType);

    SlideAnimation moved(std::move(source));
    EXPECT_EQ(source.mMovie, nullptr);
    EXPECT_TRUE(source.mSlideInfos.empty());
    EXPECT_EQ(moved.mSlideInfos.size(), 2u);
    // The move passes on the source's reference without adding one, so the count stays at 2: copy
    // and moved. Resetting copy then brings it down to 1.
    EXPECT_EQ(moved.mMovie.use_count(), 2);
    copy.Defaults();
    EXPECT_EQ(moved.mMovie.use_count(), 1) << "a reset lets the movie go";
    EXPECT_TRUE(copy.mSlideInfos.empty());

    ModelAnimation model;
    model.mAttachmentAnims = {{HashGuid("Sword"), HashGuid("SwordIdle"), HashGuid("SwordIdle"), nullptr}};
    ModelAnimation takes(std::move(model));
    EXPECT_TRUE(model.mAttachmentAnims.empty());
    EXPECT_EQ(takes.mAttachmentAnims.size(), 1u);
}

}  // namespace
}  // namespace vel
