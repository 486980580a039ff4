// The book's draw record, its flash and its bounds, on frames the asset manager knows.
#include "Code/Things/Animations/BookAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Things/Animations/SpriteKindTestSupport.h"

#include <memory>
#include <vector>

namespace vel
{
namespace
{

// Works on books made from two small textures. The books are kept in mBooks so that TearDown can
// give them back, and the tests look at the drawable that PrepareDraw fills in.
class BookAnimationDrawTest : public test::SpriteKindFixture
{
protected:
    void SetUp() override
    {
        SpriteKindFixture::SetUp();
        // The names are the record's path "Page" followed by the frame number in four digits,
        // which ties them to frames 1 and 2 of the books made below.
        MakeTexture("Page0001", 16, 8);
        MakeTexture("Page0002", 16, 8);
    }

    void TearDown() override
    {
        // The books are destroyed before the base tear-down, while the manager that owns them can
        // still take them back.
        for (BookAnimation* book : mBooks)
            AnimationManager::sManagers[0]->DestroyAnimation(book);
        SpriteKindFixture::TearDown();
    }

    // A two-frame book of the "Page" frames at (100, 50) with its origin at (8, 4).
    BookAnimation* MakeBook(const char* name)
    {
        AnimationData& record = AddRecord(name);
        record.mDef.mFilePath = HashGuid("Page");
        record.mDef.mStartFrame = 1;
        record.mDef.mEndFrame = 2;
        record.mDef.mNumFrames = 2;
        // The frames are built from the path and the frame range, so those fields have to be set
        // before this call.
        record.BuildFrames();
        auto* book = static_cast<BookAnimation*>(TakeFresh(record));
        book->Init(&record, HashGuid(), Vector2(100.0f, 50.0f), nullptr, true, nullptr);
        // Half of 16 x 8, so the origin is the middle of the frame. It is set after Init so that
        // the set-up can't replace it.
        book->mOrigin = Vector2(8.0f, 4.0f);
        mBooks.push_back(book);
        return book;
    }

    // The reference points into the draw manager's own storage, found by the index the book holds.
    // The tests read it before they call Draw, which submits it.
    static const Drawable& Prepare(BookAnimation& book)
    {
        book.PrepareDraw();
        return *DrawManager::GetDrawable(book.mDrawable);
    }

    std::vector<BookAnimation*> mBooks;
};

TEST_F(BookAnimationDrawTest, TheRecordPlacesTheFrameAtItsDrawLocationWithTheSpriteFields)
{
    BookAnimation* book = MakeBook("Placed");
    book->pData->mDef.mIsometricSkew = SkewAxis::Y;
    // The offset is added to the location unscaled, 100 + 3 = 103 and 50 - 10 = 40, although the
    // book is drawn at scale 2. The scale shows only in the vertical offset, where the lift of 10
    // becomes 20.
    book->mDrawOffset = Vector2(3.0f, -10.0f);
    book->mZLocation = 5.0f;
    book->mBody.SetScale(2.0f);
    // The skew's scale and angle and the mesh type come from the owner's body, while the skew axis
    // comes from the record.
    BodyComponent owner;
    owner.SetMeshType(MeshType::Vertical);
    owner.SetSkewScale(1.5f);
    owner.SetSkewAngle(0.25f);
    book->mOwnerBody = &owner;

    const Drawable& drawable = Prepare(*book);
    EXPECT_EQ(drawable.mTexture, book->GetBaseTexture());
    EXPECT_EQ(drawable.mPosition, (Vector4{103.0f, 40.0f, 5.0f, 0.0f})) << "the draw location at scale 1";
    EXPECT_EQ(drawable.mOrigin, Vector2(8.0f, 4.0f));
    EXPECT_EQ(drawable.mScale, Vector2(2.0f, 2.0f));
    EXPECT_FLOAT_EQ(drawable.mSkewScale, 1.5f);
    EXPECT_FLOAT_EQ(drawable.mSkewAngle, 0.25f);
    EXPECT_EQ(drawable.mIsometricSkew, static_cast<uint32_t>(SkewAxis::Y));
    EXPECT_FLOAT_EQ(drawable.mVerticalOffset, 20.0f) << "the lift at the draw scale, so it sorts at the ground";
    EXPECT_EQ(drawable.mMeshType, RenderMeshType::Vertical);
    EXPECT_FLOAT_EQ(drawable.mAmbient, 1.0f);
    EXPECT_EQ(drawable.mScreenSpace, 0);
    EXPECT_EQ(drawable.mDrawMode, DrawManager::kDefaultDrawable.mDrawMode);
    EXPECT_EQ(book->mLastDrawTexture, drawable.mTexture);
    book->Draw(0.0f);
    // The body is local to this test and the book lives until TearDown, so the book must let go of
    // it here.
    book->mOwnerBody = nullptr;
}

TEST_F(BookAnimationDrawTest, AScreenSpaceBookIsPlacedInPixelsWithoutParallax)
{
    BookAnimation* book = MakeBook("OnScreen");
    book->mScreenSpace = true;
    book->mOffset = Vector2(1.0f, 2.0f);
    book->mDrawOffset = Vector2(0.0f, -4.0f);
    book->mParallax = 0.5f;
    const Drawable& drawable = Prepare(*book);
    // Both offsets count: 100 + 1 + 0 = 101 and 50 + 2 - 4 = 48.
    EXPECT_EQ(drawable.mPosition, (Vector4{101.0f, 48.0f, 0.0f, 0.0f}));
    EXPECT_EQ(drawable.mScreenSpace, 1);
    EXPECT_FLOAT_EQ(drawable.mParallax, 1.0f);
    book->Draw(0.0f);
}

TEST_F(BookAnimationDrawTest, TheEffectSelectorFollowsTheFlashTheAddColourAndTheLightMode)
{
    struct Case
    {
        const char* name;
        bool flash;
        bool addColor;
        uint8_t lightMode;
        uint8_t selector;
    };
    // An add colour changes the selector of a flash from 5 to 6, and has 7 for itself when there
    // is no flash. With none of the three the default mode stays.
    const Case cases[] = {
        {"FlashPlain", true, false, 0, 5}, {"FlashAdded", true, true, 0, 6}, {"Added", false, true, 0, 7},
        {"LightSprite", false, false, 1, 3}, {"LightShadow", false, false, 2, 4},
        {"Plain", false, false, 0, DrawManager::kDefaultDrawable.mDrawMode},
    };
    for (const Case& c : cases)
    {
        BookAnimation* book = MakeBook(c.name);
        book->pData->mDef.mAddColor = c.addColor;
        book->mLightMode = c.lightMode;
        // The minimum and maximum are both 0.5, so the flash has the same value when it is drawn
        // and when it is read back below.
        if (c.flash)
            book->Flash(Color(0xFF00FF00u), 1.0f, 0.5f, 0.5f, 10.0f, false);
        const Drawable& drawable = Prepare(*book);
        EXPECT_EQ(drawable.mDrawMode, c.selector) << c.name;
        if (c.flash)
        {
            FlashState flash;
            ASSERT_TRUE(book->GetActiveFlash(flash)) << c.name;
            const DrawableExt* ext = DrawManager::GetDrawableExt(drawable.mDrawableExtIndex);
            // Index 0 stands for no extended record. A flash needs one, because its colour is
            // carried there, with the flash's value as alpha.
            ASSERT_NE(drawable.mDrawableExtIndex, 0u) << c.name;
            EXPECT_EQ(ext->mLerpColor, Color::WithAlpha(Color(0xFF00FF00u), flash.GetValue())) << c.name;
        }
        book->Draw(0.0f);
    }
}

TEST_F(BookAnimationDrawTest, BoundsAreTheFrameAboutItsOriginStretchedBySkewAndTurned)
{
    BookAnimation* book = MakeBook("Measured");
    // The origin is taken off the location: 100 - 8 = 92 and 50 - 4 = 46.
    EXPECT_EQ(book->GetLocalBounds(Vector2(100.0f, 50.0f), 0.0f, 1.0f), Rectangle(92, 46, 16, 8));
    EXPECT_EQ(book->GetLocalBounds(Vector2(100.0f, 50.0f), 10.0f, 1.0f), Rectangle(92, 37, 16, 8))
        << "a height lifts the rectangle by its isometric share";

    BodyComponent owner;
    owner.SetMeshType(MeshType::Vertical);
    owner.SetSkewScale(2.0f);
    book->mOwnerBody = &owner;
    const Rectangle skewed = book->GetLocalBounds(Vector2(100.0f, 50.0f), 0.0f, 1.0f);
    EXPECT_GT(skewed.width * skewed.height, 16 * 8) << "a skew of 2 stretches the bounds";
    // The skew has to be gone before the turn is measured, since the expected rectangle starts
    // from the plain 16 x 8 one.
    book->mOwnerBody = nullptr;

    // The turn is about the location (100, 50), where the origin lies, and not about a corner of
    // the rectangle.
    const Rectangle turned = RotatedRectangleBounds(Rectangle(92, 46, 16, 8), Vector2(100.0f, 50.0f), 1.0f);
    const float rotation = 1.0f;
    Entities().AddComponent(book->mEntity, ComponentManager::Rotation, &rotation);
    EXPECT_EQ(book->GetLocalBounds(Vector2(100.0f, 50.0f), 0.0f, 1.0f), turned);
}

TEST_F(BookAnimationDrawTest, AMovieFrameWithoutMovieIsMeasuredAtScaleOne)
{
    BookAnimation* book = MakeBook("Film");
    auto texture = std::make_unique<Texture2D>();
    // The entry is 32 x 16 with a scale of 0.5, which gives the 16 x 8 expected below. Its suffix
    // marks it as a movie frame, but no movie is attached to the book.
    TextureAtlasEntry entry(Rectangle(0, 0, 32, 16), Vector2(), Vector2(32.0f, 16.0f), Vector2(0.5f, 0.5f), false,
                            AtlasNameSuffix::Bink, {}, false, false, false, false);
    book->mTexture = TextureHandleManager::CreateHandle(texture.get(), std::move(entry), HashGuid("Film_bink"));
    // The handle was made from the plain pointer, so the texture must live on after this test's
    // scope. Moving the owner into mTextures doesn't move the texture itself.
    mTextures.push_back(std::move(texture));
    const Rectangle bounds = book->GetLocalBounds(Vector2(100.0f, 50.0f), 0.0f, 1.0f);
    EXPECT_EQ(book->GetMovieScale(), 1.0f);
    EXPECT_EQ(bounds.width, 16) << "the visible part at the entry's scale, not divided by a missing movie's";
    EXPECT_EQ(bounds.height, 8);
}

}  // namespace
}  // namespace vel
