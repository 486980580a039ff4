/*
 * Keeps one file-local pool for each kind of texture object and routes the allocate, free and
 * count calls to it. Each pool does its own locking, so no lock is shared between kinds. Movie
 * records take a longer path: the name is checked and the file name built before a record is taken
 * from its pool, so a refused name leaves nothing to give back.
 */
#include "Code/Rendering/TextureHandleManager.h"

#include "Code/Helpers/Bink.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureDataManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstring>

namespace vel
{
namespace
{
constexpr const char* kBinkFileSuffix = ".bik";

// Until InitTexturePools has run these are empty, and allocating from them gives null.
TextureDataManager<Texture2D> sTexture2DPool;
TextureDataManager<Texture3D> sTexture3DPool;
TextureDataManager<MovieTexture> sMovieTexturePool;
TextureDataManager<RenderTarget2D> sRenderTarget2DPool;
TextureDataManager<SpriteFont> sSpriteFontPool;
TextureDataManager<BinkFile> sBinkFilePool;

// Removes at once the GPU texture of every live element of a texture pool.
template <typename T>
void RemoveLiveTextures(TextureDataManager<T>& pool)
{
    // A pool that was never initialised has capacity 0, so the loop does nothing. The walk takes
    // no lock and needs other threads to have stopped using the pool.
    for (int32_t i = 0; i < pool.GetCapacity(); ++i)
    {
        T* texture = pool.GetElement(i);
        // Reset puts mPoolIndex back to -1, so elements that were given back are skipped.
        if (texture->mPoolIndex != -1 && texture->GetTextureResource() != nullptr)
            ForgeRenderer::RemoveTexture(texture, true);
    }
}

// The pool itself reports null as an element it did not hand out; the test here makes freeing null
// a silent no-op.
template <typename T>
void FreeTo(TextureDataManager<T>& pool, T* element)
{
    if (element)
        pool.Free(element);
}

// A movie name must name a file in the movie folder itself.
bool IsPlainFileName(const char* name)
{
    // The ".." test matches anywhere in the name, so "a..b" is refused as well.
    return strstr(name, "..") == nullptr && strchr(name, '/') == nullptr && strchr(name, '\\') == nullptr;
}
}  // namespace

void TextureHandleManager::InitTexturePools()
{
    // Init releases the pool first, so a second call destroys its elements and leaves pointers to
    // them dangling.
    sTexture2DPool.Init(kTexture2DCapacity);
    sTexture3DPool.Init(kTexture3DCapacity);
    sMovieTexturePool.Init(kMovieTextureCapacity);
    sRenderTarget2DPool.Init(kRenderTarget2DCapacity);
    sSpriteFontPool.Init(kSpriteFontCapacity);
    sBinkFilePool.Init(kBinkFileCapacity);
}

void TextureHandleManager::ReleaseTexturePools()
{
    // Must come before the Release calls, which destroy the elements and free the storage that
    // this pass reads.
    RemoveLiveTextures(sTexture2DPool);
    RemoveLiveTextures(sTexture3DPool);
    sTexture2DPool.Release();
    sTexture3DPool.Release();
    sMovieTexturePool.Release();
    sRenderTarget2DPool.Release();
    sSpriteFontPool.Release();
    sBinkFilePool.Release();
}

int32_t TextureHandleManager::GetUsedCount(TexturePool pool)
{
    switch (pool)
    {
    case TexturePool::Texture2D:
        return sTexture2DPool.GetUsedCount();
    case TexturePool::Texture3D:
        return sTexture3DPool.GetUsedCount();
    case TexturePool::MovieTexture:
        return sMovieTexturePool.GetUsedCount();
    case TexturePool::RenderTarget2D:
        return sRenderTarget2DPool.GetUsedCount();
    case TexturePool::SpriteFont:
        return sSpriteFontPool.GetUsedCount();
    case TexturePool::BinkFile:
        return sBinkFilePool.GetUsedCount();
    }
    // Reached only for a value that is none of the enumerators.
    return 0;
}

Texture2D* TextureHandleManager::AllocateTexture2D()
{
    return sTexture2DPool.Allocate();
}

// The caller must drop its pointer: the element freed last is the first one handed out again, so a
// kept pointer would soon refer to another texture.
void TextureHandleManager::FreeTexture2D(Texture2D* texture)
{
    FreeTo(sTexture2DPool, texture);
}

Texture3D* TextureHandleManager::AllocateTexture3D()
{
    return sTexture3DPool.Allocate();
}

void TextureHandleManager::FreeTexture3D(Texture3D* texture)
{
    FreeTo(sTexture3DPool, texture);
}

MovieTexture* TextureHandleManager::AllocateMovieTexture()
{
    return sMovieTexturePool.Allocate();
}

void TextureHandleManager::FreeMovieTexture(MovieTexture* texture)
{
    FreeTo(sMovieTexturePool, texture);
}

// With a capacity of 130, a request made while 130 targets are held gets null, so callers must
// check the result.
RenderTarget2D* TextureHandleManager::AllocateRenderTarget2D()
{
    return sRenderTarget2DPool.Allocate();
}

void TextureHandleManager::FreeRenderTarget2D(RenderTarget2D* target)
{
    FreeTo(sRenderTarget2DPool, target);
}

SpriteFont* TextureHandleManager::AllocateSpriteFont()
{
    return sSpriteFontPool.Allocate();
}

void TextureHandleManager::FreeSpriteFont(SpriteFont* font)
{
    FreeTo(sSpriteFontPool, font);
}

BinkFile* TextureHandleManager::AllocateBinkFile()
{
    return sBinkFilePool.Allocate();
}

void TextureHandleManager::FreeBinkFile(BinkFile* file)
{
    FreeTo(sBinkFilePool, file);
}

BinkFile* TextureHandleManager::CreateBinkFile(HashGuid name, float value)
{
    const char* text = name.c_str();
    if (!IsPlainFileName(text))
    {
        VEL_LOG(kLogError, "Movie name \"%s\" does not name a file in the movie folder", text);
        return nullptr;
    }
    char fileName[kMaxBinkFileNameLength + 1];
    // snprintf returns the length the whole name needs even when it had to cut it. The buffer
    // holds 128 bytes and the suffix takes 4 characters, so a name of 123 characters fits, while
    // one of 124 returns 128 and is refused below.
    const int length = snprintf(fileName, sizeof(fileName), "%s%s", text, kBinkFileSuffix);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(fileName))
    {
        VEL_LOG(kLogError, "Movie name \"%s\" is too long for a movie file name (%u characters at most)", text,
                kMaxBinkFileNameLength);
        return nullptr;
    }
    BinkFile* file = AllocateBinkFile();
    if (!file)
        return nullptr;
    file->mPath = PlatformFile::JoinPath(FileSystem::GetResourceDirectory(Bink::GetMovieDirectory()), fileName);
    file->mName = name;
    // Stored as given, with no range check.
    file->mScale = value;
    return file;
}

void TextureHandleManager::ReleaseBinkFile(BinkFile* file)
{
    // Goes through FreeBinkFile, so null is ignored here too.
    FreeBinkFile(file);
}

}  // namespace vel
