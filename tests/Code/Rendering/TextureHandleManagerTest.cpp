// The fixed pools of render objects and the movie file records, without a GPU: the order pools
// hand elements out in, their refusals, and the six pools of the renderer.
#include "Code/Rendering/TextureHandleManager.h"

#include "Code/Helpers/Bink.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureDataManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace vel
{
namespace
{
// Freed elements come back last in, first out: after Free(5) and then Free(2), the next two
// allocations give element 2 and then element 5.
TEST(TextureDataManagerTest, HandsOutInOrderThenTheLastFreedFirst)
{
    TextureDataManager<BinkFile> pool;
    pool.Init(8);
    BinkFile* elements[8] = {};
    for (int32_t i = 0; i < 8; ++i)
    {
        elements[i] = pool.Allocate();
        ASSERT_NE(elements[i], nullptr);
        EXPECT_EQ(elements[i]->mPoolIndex, i);
        EXPECT_EQ(elements[i], pool.GetElement(i));
    }
    EXPECT_EQ(pool.GetUsedCount(), 8);
    // The scale is moved off its default so that the reset done by Free shows: 3.0 has to go back
    // to 1.0.
    elements[5]->mScale = 3.0f;
    pool.Free(elements[5]);
    pool.Free(elements[2]);
    EXPECT_EQ(pool.GetUsedCount(), 6);
    // An index of -1 marks an element that is not handed out. The pointer can still be read here
    // because the pool keeps the element's storage until Release.
    EXPECT_EQ(elements[5]->mPoolIndex, -1);
    EXPECT_EQ(elements[5]->mScale, 1.0f) << "freed elements are reset";
    EXPECT_EQ(pool.Allocate(), elements[2]);
    EXPECT_EQ(pool.Allocate(), elements[5]);
    EXPECT_EQ(pool.GetUsedCount(), 8);
    pool.Release();
    EXPECT_EQ(pool.GetUsedCount(), 0);
    EXPECT_EQ(pool.GetCapacity(), 0);
}

TEST(TextureDataManagerTest, AFullPoolReportsAndGivesNull)
{
    TextureDataManager<BinkFile> pool;
    pool.Init(2);
    pool.Allocate();
    pool.Allocate();
    // The recorder and the capture start after the two allocations that succeed, so whatever they
    // hold comes from the third one.
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_TRUE(errors.Contains("TextureDataManager Container Ran out of memory!"));
    EXPECT_TRUE(asserts.Saw("NextFreeElem < MaxContinerElements"));
    EXPECT_EQ(pool.GetUsedCount(), 2);

    TextureDataManager<BinkFile> missing;
    EXPECT_EQ(missing.Allocate(), nullptr) << "a pool never initialised has nothing to give";
}

TEST(TextureDataManagerTest, FreeingWhatThePoolDidNotHandOutChangesNothing)
{
    TextureDataManager<BinkFile> pool;
    pool.Init(3);
    BinkFile* first = pool.Allocate();
    pool.Free(first);
    // An index alone does not prove ownership: this element carries index 0, which is in range for
    // the pool, yet it lives on the stack.
    BinkFile outside;
    outside.mPoolIndex = 0;
    BinkFile pastTheEnd;
    // With a capacity of 3 the valid indices are 0 to 2, so 3 is the first one out of range.
    pastTheEnd.mPoolIndex = 3;
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    // The first refusal is a double free: the element went back to the pool above and its index is
    // already -1.
    pool.Free(first);
    pool.Free(&outside);
    pool.Free(&pastTheEnd);
    pool.Free(nullptr);
    EXPECT_EQ(asserts.Count(), 4u);
    EXPECT_EQ(errors.Count("that was not handed out"), 4u);
    EXPECT_EQ(pool.GetUsedCount(), 0);
    // Every element is still handed out once only.
    std::set<BinkFile*> handedOut;
    // Had a refused free put anything on the free list, an element would come out twice or the set
    // would hold a null. Three distinct, non-null pointers rule out both.
    for (int32_t i = 0; i < 3; ++i)
        handedOut.insert(pool.Allocate());
    EXPECT_EQ(handedOut.size(), 3u);
    EXPECT_EQ(handedOut.count(nullptr), 0u);
}

// The pools are static state of the manager, so each test creates them anew and releases them
// again; counts and indices therefore start from zero.
class TexturePoolsTest : public testing::Test
{
protected:
    void SetUp() override { TextureHandleManager::InitTexturePools(); }
    void TearDown() override { TextureHandleManager::ReleaseTexturePools(); }
};

TEST_F(TexturePoolsTest, EachKindComesFromItsOwnPoolInItsDefaultState)
{
    RenderTarget2D* target = TextureHandleManager::AllocateRenderTarget2D();
    MovieTexture* movie = TextureHandleManager::AllocateMovieTexture();
    SpriteFont* font = TextureHandleManager::AllocateSpriteFont();
    Texture3D* volume = TextureHandleManager::AllocateTexture3D();
    ASSERT_TRUE(target && movie && font && volume);
    EXPECT_EQ(target->mTextureType, ForgeTextureType::RENDER_TARGET_2D);
    EXPECT_EQ(target->GetRenderTargetType(), RenderTargetType::NONE);
    EXPECT_GT(RenderTargetType::NONE, RenderTargetType::MAX_TARGETS) << "no target the manager makes";
    EXPECT_EQ(movie->mTextureType, ForgeTextureType::MOVIE_TEXTURE);
    EXPECT_EQ(volume->mTextureType, ForgeTextureType::TEXTURE_3D);
    EXPECT_EQ(font->mPoolIndex, 0);
    for (TexturePool pool : {TexturePool::RenderTarget2D, TexturePool::MovieTexture, TexturePool::SpriteFont,
                             TexturePool::Texture3D})
        EXPECT_EQ(TextureHandleManager::GetUsedCount(pool), 1);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), 0);

    // Both fields are set to values other than their defaults so that the checks after the free
    // can tell a reset element from an untouched one.
    target->mRenderTargetType = RenderTargetType::BLIT;
    target->mMultisampled = true;
    TextureHandleManager::FreeRenderTarget2D(target);
    EXPECT_EQ(target->mPoolIndex, -1);
    EXPECT_EQ(target->GetRenderTargetType(), RenderTargetType::NONE);
    EXPECT_FALSE(target->mMultisampled);
    TextureHandleManager::FreeMovieTexture(movie);
    TextureHandleManager::FreeSpriteFont(font);
    TextureHandleManager::FreeTexture3D(volume);
    // Freeing a null font leaves the count alone: it is 0 from the free before and stays 0.
    TextureHandleManager::FreeSpriteFont(nullptr);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::SpriteFont), 0);
}

TEST_F(TexturePoolsTest, TheTenThousandAndFirstTextureIsRefused)
{
    // ASSERT_NE ends the test at the first failed allocation and prints its index, instead of
    // reporting thousands of failures.
    for (int32_t i = 0; i < TextureHandleManager::kTexture2DCapacity; ++i)
        ASSERT_NE(TextureHandleManager::AllocateTexture2D(), nullptr) << i;
    test::AssertRecorder asserts;
    EXPECT_EQ(TextureHandleManager::AllocateTexture2D(), nullptr);
    EXPECT_TRUE(asserts.Saw("NextFreeElem < MaxContinerElements"));
}

TEST_F(TexturePoolsTest, ATextureFreedWithItsGpuTextureStillAttachedIsReported)
{
    Texture2D* texture = TextureHandleManager::AllocateTexture2D();
    // The texture's own address serves as a non-null pointer, which spares the test a GPU. It does
    // not point to a GpuTexture, so nothing may read through it.
    texture->pTexture = reinterpret_cast<GpuTexture*>(texture);
    texture->mName = "Attached";
    test::AssertRecorder asserts;
    TextureHandleManager::FreeTexture2D(texture);
    EXPECT_TRUE(asserts.Saw("pTexture == 0"));
    // The report does not stop the free: the element still goes back to the pool and its name is
    // cleared.
    EXPECT_EQ(texture->mPoolIndex, -1);
    EXPECT_TRUE(texture->mName.empty());
}

class BinkFileTest : public TexturePoolsTest
{
protected:
    static constexpr uint32_t kMovies = kResourceMovies1080;

    void SetUp() override
    {
        TexturePoolsTest::SetUp();
        // The resource directory outlives the test, so the old value is kept here and put back in
        // TearDown.
        mDirectory = FileSystem::GetResourceDirectory(kMovies);
        FileSystem::SetResourceDirectory(kMovies, "/content/Movies");
        Bink::Initialize(kStreamCacheBytes, kMovies);
    }
    void TearDown() override
    {
        // The steps of SetUp are undone in reverse: Bink first, then the directory, and last the
        // pools that the movie records come from.
        Bink::Movie::CleanUp();
        FileSystem::SetResourceDirectory(kMovies, mDirectory);
        TexturePoolsTest::TearDown();
    }

    // 1 << 20 is 1,048,576 bytes.
    static constexpr uint32_t kStreamCacheBytes = 1 << 20;
    std::string mDirectory;
};

TEST_F(BinkFileTest, ARecordNamesTheMovieFileInTheMovieFolder)
{
    BinkFile* file = TextureHandleManager::CreateBinkFile(HashGuid("Intro"), 0.5f);
    ASSERT_NE(file, nullptr);
    // The path is the directory, a slash, the text of the name and ".bik".
    EXPECT_EQ(file->mPath, "/content/Movies/Intro.bik");
    EXPECT_EQ(file->mName, HashGuid("Intro"));
    EXPECT_EQ(file->mScale, 0.5f);
    EXPECT_EQ(file->mIoSize, 0u);
    EXPECT_FALSE(file->mOpenedFromDisk);
    EXPECT_EQ(file->mCacheNumber, 1u);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::BinkFile), 1);
    TextureHandleManager::ReleaseBinkFile(file);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::BinkFile), 0);
    // The record stays readable after its release because it is still an element of the pool, now
    // back at its defaults.
    EXPECT_TRUE(file->mPath.empty());
    EXPECT_EQ(file->mScale, 1.0f);
    EXPECT_EQ(file->mPoolIndex, -1);

    // The longest name that fits with its suffix.
    const std::string longest(TextureHandleManager::kMaxBinkFileNameLength - 4, 'm');
    // The suffix ".bik" takes 4 characters, so a name of the limit minus 4 fills the limit
    // exactly.
    file = TextureHandleManager::CreateBinkFile(HashGuid(longest.c_str()), 1.0f);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mPath, "/content/Movies/" + longest + ".bik");
    TextureHandleManager::ReleaseBinkFile(file);
}

TEST_F(BinkFileTest, NamesOutsideTheMovieFolderAreRefused)
{
    // One character more than the longest accepted name: the limit minus 3, plus 4 for the suffix,
    // is the limit plus 1.
    const std::string tooLong(TextureHandleManager::kMaxBinkFileNameLength - 3, 'm');
    // The list covers a step to the parent, both kinds of slash, an absolute path and a length
    // overflow. "a..b" shows that two dots are refused even without a separator.
    for (const char* name : {"../Saves/Profile1", "Cutscenes/Intro", "Cutscenes\\Intro", "/etc/passwd", "a..b",
                             tooLong.c_str()})
    {
        // A new capture for each name keeps the counts apart, so every refusal has to log exactly
        // one line.
        LogCapture errors(kLogError);
        EXPECT_EQ(TextureHandleManager::CreateBinkFile(HashGuid(name), 1.0f), nullptr) << name;
        EXPECT_EQ(errors.Lines().size(), 1u) << name;
    }
    // A refused name must not keep a record from the pool, or repeated bad requests would use the
    // pool up.
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::BinkFile), 0);
}

}  // namespace
}  // namespace vel
