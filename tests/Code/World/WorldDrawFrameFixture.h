#pragma once
// The fixture of whole world draw passes: an application (for its light system), the thing and
// light fixture's world, groups "A", "Hidden" (hidden) and "B" over a 4096-pixel map with its draw
// grid and light grids, the job system, and the draw manager's requests read back per frame as
// the drawables of each layer's depth slice in the world's batches.
#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/LightTestSupport.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/World/World.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vel::test
{

// An obstacle drawn at the rectangle the test gives it.
class FrameObstacle : public Obstacle
{
public:
    Rectangle GetDrawRect() const override { return mRect; }
    Rectangle mRect;
};

// One layer of a recorded frame: the drawables the world's batches drew in its slice of depth,
// in order.
struct RecordedBatch
{
    std::vector<HashGuid> mTextures;  // by the textures' names
    std::vector<float> mDepths;
};

class WorldDrawFrameFixture : public LightFixture
{
protected:
    const Rectangle kMapArea{0, 0, 4096, 4096};
    bool mSavedAssetAsserts = true;

    void SetUp() override
    {
        // The application starts the string-id table afresh, so it comes before any name.
        GameAssetManager::sPackagePath = kResourcePackages1080;
        // The lamps' textures are never loaded: no missing-texture reports.
        mSavedAssetAsserts = ConfigOptions::AssetErrorAsserts;
        ConfigOptions::AssetErrorAsserts = false;
        mApp = App::Instance();
        // A whole pass records the model sheets' resets and the targets besides the groups.
        for (uint32_t& count : mRing.mCommands)
            count = std::max(count, 32u);
        mRing.mOrder = std::max(mRing.mOrder, 256u);
        LightFixture::SetUp();
        JobSystem::Initialize(2, 4);
        DrawGridManager::Init(kMapArea);
        LoadGroups({"A", "Hidden", "B"}, {"Hidden"});
        mApp->mLightSystem.InitForMap(kMapArea);
        Camera::Instance().mViewRect = kMapArea;
        Camera::Instance().mExtendedViewRect = kMapArea;
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
    }

    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        DeleteAllLights(mApp->mLightSystem);
        DrawGridManager::Shutdown();
        JobSystem::Cleanup();
        mObstacles.clear();
        LightFixture::TearDown();
        DestroyTestApp();
        ConfigOptions::AssetErrorAsserts = mSavedAssetAsserts;
        GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
    }

    // A live obstacle of the group carrying a light of the texture (made at `lampSize` unless the
    // texture exists), filed in the draw grid unless `inDrawGrid` is off.
    FrameObstacle& AddLitObstacle(Vector2 location, const char* group, const char* lamp, int32_t lampSize,
                                  bool inDrawGrid = true)
    {
        mObstacles.push_back(std::make_unique<FrameObstacle>());
        FrameObstacle& thing = *mObstacles.back();
        MakeLive(thing, static_cast<int32_t>(mObstacles.size()));
        thing.mLocation = location;
        thing.mRect = Rectangle(static_cast<int32_t>(location.x) - 10, static_cast<int32_t>(location.y) - 10, 20, 20);
        thing.mGroupNames = {HashGuid(group)};
        thing.EnsureText();
        if (inDrawGrid)
        {
            DrawGridManager::QueueRefile(ThingHandle(&thing));
            DrawGridManager::Update();
        }
        if (!mAssets.GetTexture(HashGuid(lamp), "test").IsValid())
            MakeTexture(lamp, lampSize, lampSize);
        thing.mLight = mApp->mLightSystem.AddLight(HashGuid(lamp), &thing);
        return thing;
    }

    Animation* AddAnimation(Vector2 location, const char* group, const char* texture)
    {
        if (GameDataManager::GetAnimationData(HashGuid(texture)) == nullptr)
            AddAnimationRecord(texture);
        Animation* animation = AnimationManager::sManagers[0]->CreateAnimationAtLocation(HashGuid(texture), location);
        animation->mGroup = HashGuid(group);
        animation->mTexture = MakeTexture(texture, 16, 16);
        return animation;
    }

    // One world draw pass; the drawables its world batches recorded, by layer (the group manager's
    // order).
    std::vector<RecordedBatch> DrawFrame()
    {
        mRequests.clear();
        mWorld->Draw(nullptr, nullptr, nullptr, nullptr, nullptr);
        const size_t layers = mWorld->GetGroupManager()->GetGroups().size();
        std::vector<RecordedBatch> batches(layers);
        bool inWorldBatch = false;
        for (const DrawRequest& request : mRequests)
        {
            if (request.mKind == DrawRequest::Kind::Begin)
                inWorldBatch = request.mEffect == DrawManager::sWorldEffect;
            if (request.mKind != DrawRequest::Kind::Drawable || !inWorldBatch)
                continue;
            // Layer i of n draws within (1 - (i + 1) / n, 1 - i / n].
            const auto layer = static_cast<size_t>((1.0f - request.mDepth) * static_cast<float>(layers) + 1e-4f);
            if (layer >= layers)
                continue;
            const TextureHandle texture = DrawManager::GetDrawable(request.mDrawableIndex)->mTexture;
            batches[layer].mTextures.push_back(NameOf(texture));
            batches[layer].mDepths.push_back(request.mDepth);
        }
        // The frame goes to the ring and is replayed, so the next one starts at index 1 again.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::FinishRead(false);
        return batches;
    }

    HashGuid NameOf(TextureHandle texture) const
    {
        for (const auto& [name, handle] : mAssets.mTextureHandles)
        {
            if (handle == texture)
                return name;
        }
        return HashGuid();
    }

    static std::vector<HashGuid> Names(std::initializer_list<const char*> names)
    {
        std::vector<HashGuid> ids;
        for (const char* name : names)
            ids.emplace_back(name);
        return ids;
    }

    static std::vector<HashGuid> Sorted(std::vector<HashGuid> names)
    {
        std::sort(names.begin(), names.end(), [](HashGuid a, HashGuid b) { return std::string(a.c_str()) < b.c_str(); });
        return names;
    }

    App* mApp = nullptr;
    std::vector<std::unique_ptr<FrameObstacle>> mObstacles;
    std::vector<DrawRequest> mRequests;
};

}  // namespace vel::test
