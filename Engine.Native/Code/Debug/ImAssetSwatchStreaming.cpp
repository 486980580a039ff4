// The asset swatch's textures: the missing textures in view streamed in one at a time on the load
// task scheduler, kept while visible or armed, given back the frame after they leave the view, and
// the model thumbnails rendered into the asset-swatch target one a frame.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/TextureHandle.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <unordered_map>

namespace vel
{

namespace
{

struct ModelThumbnail
{
    TextureHandle Atlas;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

std::unordered_map<HashGuid, ModelThumbnail, HashGuidHash>& ModelThumbnails()
{
    static std::unordered_map<HashGuid, ModelThumbnail, HashGuidHash> sModelThumbnails;
    return sModelThumbnails;
}

int32_t swatchSpaceXPos = 0;
int32_t swatchSpaceYPos = 0;
// The atlas has no room left: no further thumbnail is rendered.
bool sThumbnailAtlasFull = false;

// Textures are looked for in the assets' own folder beside the content.
constexpr bool kSearchLooseArt = true;
constexpr int32_t kStreamAttempts = 2;

// The missing texture is never given back; false (after the report) for it.
bool MayRelease(uint32_t id)
{
    if (HashGuid::FromId(id) != GameAssetManager::MISSING_TEXTURE_GUID)
        return true;
    VEL_LOG(kLogError, "Attempt to remove Dev/Missing (actual: %s), or MISSING_TEXTURE_GUID (%s) has been modified",
            HashGuid::FromId(id).c_str(), GameAssetManager::MISSING_TEXTURE_GUID.c_str());
    AssertFailedMessage(__FILE__, __LINE__, "i != GameAssetManager::MISSING_TEXTURE_GUID",
                        "Attempt to remove Dev/Missing (actual: %s), or MISSING_TEXTURE_GUID (%s) has been modified",
                        HashGuid::FromId(id).c_str(), GameAssetManager::MISSING_TEXTURE_GUID.c_str());
    return false;
}

}  // namespace

void ImAssetSwatch::ReleaseChosenTextures()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mTextureLock);
        for (const uint32_t id : mTexturesToRemove)
        {
            if (!MayRelease(id))
                continue;
            GameAssetManager::sInstance->RemoveAtlas(HashGuid::FromId(id));
            mLoadedTextures.erase(id);
        }
    }
    mTexturesToRemove.clear();
}

void ImAssetSwatch::StreamMissingTextures(const std::vector<HashGuid>& missing)
{
    for (const HashGuid id : missing)
    {
        if (!LoadTaskScheduler.IsDone(mStreamHandle))
            continue;
        // No item is in flight: the set is the main thread's alone here.
        if (mLoadedTextures.count(id.GetId()) != 0)
            continue;
        mStreamHandle = LoadTaskScheduler.Submit([this, id]() { StreamTexture(this, id); });
    }
}

void ImAssetSwatch::StreamTexture(ImAssetSwatch* swatch, HashGuid id)
{
    // A scheduler without threads runs the item on the caller, whose name stays.
    if (!Thread::IsMainThread())
        Thread::SetCurrentThreadName("AssetSwatchTextureStreamer");
    if (!swatch->IsOpenForStreaming())
        return;
    GameAssetManager::sInstance->HotloadTexture(id, kSearchLooseArt, kStreamAttempts, true);
    std::lock_guard<std::recursive_mutex> lock(swatch->mTextureLock);
    swatch->mLoadedTextures.insert(id.GetId());
}

void ImAssetSwatch::RenderModelThumbnails(const std::vector<HashGuid>& models)
{
    if (models.empty() || sThumbnailAtlasFull)
        return;
    auto& thumbnails = ModelThumbnails();
    const AnimationData* animation =
        GameDataManager::GetAnimationData(HashGuid::Intern("EmptyAnimation_AssetSwatchThumbnail"));
    for (const HashGuid model : models)
    {
        if (thumbnails.count(model) != 0)
            continue;
        const Rectangle rect{swatchSpaceXPos, swatchSpaceYPos, kModelThumbnailCell, kModelThumbnailCell};
        TextureHandle atlas;
        DrawManager::DrawModelThumbnail(model, animation, rect, atlas);
        thumbnails[model] = ModelThumbnail{atlas, rect.x, rect.y, rect.width, rect.height};
        swatchSpaceXPos += kModelThumbnailCell;
        const int32_t width = atlas.GetWidth();
        const int32_t height = atlas.GetHeight();
        if (swatchSpaceXPos >= width)
        {
            swatchSpaceXPos = 0;
            swatchSpaceYPos += kModelThumbnailCell;
        }
        if (swatchSpaceYPos >= height)
        {
            // Reported once; the thumbnails made so far stay.
            sThumbnailAtlasFull = true;
            VEL_ASSERT_MSG(swatchSpaceYPos < height, "swatchSpaceYPos < atlas->GetHeight()");
        }
        return;
    }
}

void ImAssetSwatch::ChooseTexturesToRelease()
{
    std::lock_guard<std::recursive_mutex> lock(mTextureLock);
    for (const uint32_t id : mLoadedTextures)
        if (mVisibleTextures.count(id) == 0 && mSpawnTextures.count(id) == 0)
            mTexturesToRemove.push_back(id);
}

void ImAssetSwatch::ReleaseAllTextures()
{
    LoadTaskScheduler.Wait(mStreamHandle, WorkerManager::kNoTimeout);
    for (const uint32_t id : mLoadedTextures)
        if (MayRelease(id))
            GameAssetManager::sInstance->RemoveAtlas(HashGuid::FromId(id));
    mLoadedTextures.clear();
    mVisibleTextures.clear();
    mTexturesToRemove.clear();
}

void ImAssetSwatch::OnWorldBegin()
{
    sAssetSwatch.mSpawnTextures.clear();
    sAssetSwatch.ReleaseAllTextures();
    sAssetSwatch.mExtentEditor.ForgetPreview();
}

bool ImAssetSwatch::FindModelThumbnail(HashGuid model, int32_t& x, int32_t& y, int32_t& width, int32_t& height,
                                       uint32_t& atlas)
{
    const auto& thumbnails = ModelThumbnails();
    const auto found = thumbnails.find(model);
    if (found == thumbnails.end())
        return false;
    x = found->second.X;
    y = found->second.Y;
    width = found->second.Width;
    height = found->second.Height;
    atlas = found->second.Atlas.mValue;
    return true;
}

size_t ImAssetSwatch::GetModelThumbnailCount()
{
    return ModelThumbnails().size();
}

}  // namespace vel
