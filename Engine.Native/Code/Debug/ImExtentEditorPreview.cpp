// The extent editor's picture and preview thing: a 2D record shows its graphic (or its animation's
// editor frame, else the missing texture); a record with a 3D model gets a preview copy at the
// world origin, and the canvas shows the model sheet region that copy is drawn into.
#include "Code/App.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ImExtentEditor.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vel
{
namespace
{

// Pi / 180: mPreviewAngle is kept in degrees while SetAngle is given radians, so 90 becomes about
// 1.5708.
constexpr float kExtentDegreesToRadians = 0.017453292519943295f;
const HashGuid kExtentPreviewGroup = HashGuid::Intern("Default");

// The preview thing's picture from the model sheet it was drawn into in the last sheet pass; false
// when it has no place in a sheet.
bool FillExtentModelPicture(const Thing& thing, ImExtentEditor::PreviewImage& image, Vector2& regionSize)
{
    World* world = World::Instance();
    App* app = App::Instance();
    if (world == nullptr || app == nullptr)
        return false;
    // Entries are matched by the thing's address, so the caller must pass the live thing and not a
    // copy.
    const auto found = std::find_if(world->mModelSheetEntries.begin(), world->mModelSheetEntries.end(),
                                    [&thing](const ModelSheetEntry& entry) { return entry.mThing == &thing; });
    // The sheet number indexes the target tables below, so a negative one or one past the last
    // sheet has to stop here.
    if (found == world->mModelSheetEntries.end() || found->mSheet < 0 ||
        found->mSheet >= static_cast<int32_t>(App::kModelSheetCount))
        return false;
    // Both tables are indexed by mSheet, so their order must follow the sheet order and agree with
    // each other.
    static constexpr RenderTargetType kTargets[App::kModelSheetCount] = {
        RenderTargetType::RENDER_3D, RenderTargetType::RENDER_3D_2, RenderTargetType::RENDER_3D_3};
    static constexpr RenderTargetType kMsaaTargets[App::kModelSheetCount] = {
        RenderTargetType::RENDER_3D_MSAA, RenderTargetType::RENDER_3D_MSAA_2, RenderTargetType::RENDER_3D_MSAA_3};
    const RenderTargetType type = ConfigOptions::MSAA ? kMsaaTargets[found->mSheet] : kTargets[found->mSheet];
    RenderTarget2D* target = nullptr;
    // Only the pointer is wanted, so the acquire is paired with its release at once and no later
    // return has to undo it.
    app->mRenderTargetManager.AcquireRenderTarget(target, type);
    app->mRenderTargetManager.ReleaseRenderTarget(type);
    if (target == nullptr || target->mWidth == 0 || target->mHeight == 0)
        return false;
    const Camera& camera = Camera::Instance();
    // The scale at which things are drawn into the sheet. It applies to the texture coordinates
    // only: a region 200 wide with f = 0.5 in a target 1000 wide spans 0.1 in u, while mRegionSize
    // stays 200.
    const float f = World::GetModelSheetScale(camera.mZoom, camera.mDebugZoom, App::sRenderScale);
    const Vector2 targetSize(static_cast<float>(target->mWidth), static_cast<float>(target->mHeight));
    const Vector2 size(static_cast<float>(found->mWidth), static_cast<float>(found->mHeight));
    // The anchor is the thing's ground point inside its screen bounds.
    const RectangleF bounds = thing.GetAnimationScreenBounds();
    // Bottom centre, used when the bounds are empty and would otherwise divide by zero.
    Vector2 anchor(0.5f, 1.0f);
    if (bounds.width > 0.0f && bounds.height > 0.0f)
    {
        // The ground point as a fraction of the bounds: with bounds starting at x = 100, 200 wide,
        // and the ground at x = 150, anchor.x is 0.25.
        const Vector2 ground = IsoProject(thing.GetLocation().x, thing.GetLocation().y);
        anchor = Vector2((ground.x - bounds.x) / bounds.width, (ground.y - bounds.y) / bounds.height);
    }
    image.mTexture = target;
    image.mUv0 = Vector2(static_cast<float>(found->mX) / targetSize.x, static_cast<float>(found->mY) / targetSize.y);
    image.mUv1 = image.mUv0 + Vector2(size.x * f / targetSize.x, size.y * f / targetSize.y);
    image.mRegionSize = size;
    image.mFrameSize = targetSize;
    // Puts the anchor on the centre of the frame. For a frame 1000 wide, a region 200 wide and
    // anchor.x 0.25 the offset is 500 - 50 = 450, and the anchor lies at 450 + 50 = 500.
    image.mRegionOffset = Vector2(targetSize.x * 0.5f - anchor.x * size.x, targetSize.y * 0.5f - anchor.y * size.y);
    regionSize = size;
    return true;
}

// The preview's group: "Default", or the map's first group where it has none ("Default" of an
// empty world), so that the thing joins a group the world knows.
HashGuid ExtentPreviewGroup()
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    // A group list that is missing or empty also yields the default name, which keeps front()
    // below from running on an empty list.
    if (groups == nullptr || groups->GetGroup(kExtentPreviewGroup) != nullptr || groups->GetGroups().empty())
        return kExtentPreviewGroup;
    return groups->GetGroups().front().GetName();
}

}  // namespace

// Only units and obstacles with a model get a preview, placed at the origin. The thing is
// remembered by id and not by pointer, and the two id fields have different "none" values: -1 for
// a unit, 0 for an obstacle.
void ImExtentEditor::SpawnPreview(const GameData& record)
{
    const ThingData* thing = record.GetThingData();
    if (thing == nullptr || thing->mDef.mGrannyModel.empty() || World::Instance() == nullptr)
        return;
    const GameDataType kind = record.GetType();
    if (kind == GameDataType::Unit)
    {
        RemovePreview();
        // The kind was tested above, which is what makes the downcast valid; the const is cast
        // away to pass the record on as mutable data.
        auto* data = static_cast<UnitData*>(const_cast<GameData*>(&record));
        Unit* unit =
            UnitManager::CreateEnemyUnit(data, Vector2(), nullptr, {ExtentPreviewGroup()}, HashGuid(), false, nullptr);
        mPreviewUnitId = unit != nullptr ? unit->mId : -1;
    }
    else if (kind == GameDataType::Obstacle)
    {
        // The manager is looked up before the old preview is removed, so without one the old
        // preview stays.
        ObstacleManager* obstacles = ObstacleManager::Instance();
        if (obstacles == nullptr)
            return;
        RemovePreview();
        auto* data = static_cast<ObstacleData*>(const_cast<GameData*>(&record));
        uint32_t handle = 0;
        mPreviewObstacleId = obstacles->CreateFromData(handle, data, Vector2(), {}, ExtentPreviewGroup(), true);
    }
    else
        return;
    // The fit can't be done here, since the region size is known only once the model has a place
    // in a sheet; GetPreviewImage does it then.
    mFitViewPending = true;
    mPreviewAngle = 0.0f;
}

// Each id is looked up again because the thing may have gone by other means. The ids are reset
// either way, so a second call does nothing.
void ImExtentEditor::RemovePreview()
{
    if (mPreviewUnitId != -1)
    {
        if (Unit* unit = UnitManager::GetUnit(mPreviewUnitId))
            UnitManager::MarkForRemoval(unit);
        mPreviewUnitId = -1;
    }
    if (mPreviewObstacleId != 0)
    {
        if (ObstacleManager* obstacles = ObstacleManager::Instance())
        {
            if (obstacles->GetObstacle(mPreviewObstacleId) != nullptr)
                obstacles->QueueDestroy(mPreviewObstacleId);
        }
        mPreviewObstacleId = 0;
    }
}

// Looks the thing up anew on each call, so a caller must be ready for null even while an id is
// set.
Thing* ImExtentEditor::FindPreviewThing() const
{
    if (mPreviewUnitId != -1)
        return UnitManager::GetUnit(mPreviewUnitId);
    ObstacleManager* obstacles = ObstacleManager::Instance();
    return mPreviewObstacleId != 0 && obstacles != nullptr ? obstacles->GetObstacle(mPreviewObstacleId) : nullptr;
}

// Drops the ids but, unlike RemovePreview, leaves the things themselves alone.
void ImExtentEditor::ForgetPreview()
{
    mPreviewUnitId = -1;
    mPreviewObstacleId = 0;
}

// Sources are tried in order: the model's sheet region, the light's texture, the graphic as a
// texture, the graphic as an animation, and last the missing texture. Without a record or asset
// manager the image comes back as constructed.
ImExtentEditor::PreviewImage ImExtentEditor::GetPreviewImage()
{
    PreviewImage image;
    // Reset on each call, so that an animation's scale and offset don't carry over to the next
    // record.
    mImageScale = 1.0f;
    mImageOffset = Vector2();
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (mDataPtr == nullptr || assets == nullptr)
        return image;
    const HashGuid graphic = mDataPtr->GetGraphic();
    TextureHandle handle = assets->FindTextureHandle(graphic);
    const ThingData* thingData = mDataPtr->GetThingData();
    if (thingData != nullptr)
    {
        Thing* preview = FindPreviewThing();
        // A model whose preview has no sheet region yet falls through to the 2D sources below; the
        // light is tried only when there is no model or no preview.
        if (!thingData->mDef.mGrannyModel.empty() && preview != nullptr)
        {
            Vector2 regionSize;
            if (FillExtentModelPicture(*preview, image, regionSize))
            {
                // The picture was drawn in an earlier sheet pass, so a new angle shows only after
                // the next one.
                preview->SetAngle(mPreviewAngle * kExtentDegreesToRadians);
                if (mFitViewPending)
                {
                    const float canvasWidth = mCanvasRect.width;
                    const float canvasHeight = mCanvasRect.height;
                    // The larger canvas side is fitted to the larger region side: a canvas of 800
                    // x 600 and a region of 200 x 400 give a zoom of 800 / 400 = 2 and a pan of
                    // 150.
                    const float largest = std::max(regionSize.x, regionSize.y);
                    if (largest > 0.0f)
                        mZoom = std::max(canvasWidth, canvasHeight) / largest;
                    mViewPan = Vector2(0.0f, canvasHeight * 0.25f);
                    // Cleared only here, so that later frames keep the user's own zoom and pan.
                    mFitViewPending = false;
                }
                return image;
            }
        }
        else if (!thingData->mDef.mLight.empty())
        {
            const TextureHandle light = assets->FindTextureHandle(thingData->mDef.mLight);
            if (light.IsValid())
                handle = light;
        }
    }

    AnimationData* animation = nullptr;
    if (!handle.IsValid())
    {
        animation = GameDataManager::GetAnimationData(graphic);
        // A Random animation stands for its first choice. Only one step is followed: if that
        // choice is Random too, the animation is dropped, which also rules out an endless chain.
        if (animation != nullptr && animation->mDef.mType == AnimationType::Random)
            animation = animation->mDef.mRandom.empty()
                            ? nullptr
                            : GameDataManager::GetAnimationData(animation->mDef.mRandom.front());
        if (animation != nullptr && animation->mDef.mType == AnimationType::Random)
            animation = nullptr;
        if (animation != nullptr)
        {
            const int32_t frame = animation->GetAngleFrameIndex(0, animation->mDef.mEditorFrame);
            handle = assets->FindTextureHandle(animation->TryGetFrameName(frame));
            mImageScale = animation->mDef.mScale;
        }
    }
    // Also reached when the animation was found but its frame has no texture.
    if (!handle.IsValid())
        handle = assets->GetTexture(GameAssetManager::MISSING_TEXTURE_GUID, "extent editor");
    const TextureData* texAtlasEntry = TextureHandleManager::Get(handle);
    VEL_ASSERT(texAtlasEntry);
    if (texAtlasEntry == nullptr)
        return image;
    const TextureAtlasEntry& entry = texAtlasEntry->mAtlasEntry;
    ForgeTexture* texture = texAtlasEntry->mTexturePtr;
    // The fallback of 1 keeps the divisions below defined when there is no texture or its size is
    // zero.
    const float textureWidth = texture != nullptr && texture->mWidth > 0 ? static_cast<float>(texture->mWidth) : 1.0f;
    const float textureHeight =
        texture != nullptr && texture->mHeight > 0 ? static_cast<float>(texture->mHeight) : 1.0f;
    image.mTexture = texture;
    // Atlas pixels become fractions of the texture: x = 256 in a texture 1024 wide gives 0.25.
    image.mUv0 =
        Vector2(static_cast<float>(entry.mRect.x) / textureWidth, static_cast<float>(entry.mRect.y) / textureHeight);
    image.mUv1 = Vector2(static_cast<float>(entry.mRect.x + entry.mRect.width) / textureWidth,
                         static_cast<float>(entry.mRect.y + entry.mRect.height) / textureHeight);
    // Offset and size are multiplied by the entry's scale, while the frame below takes the source
    // size as it is.
    image.mRegionOffset = Vector2(entry.mOffset.x * entry.mScale.x, entry.mOffset.y * entry.mScale.y);
    image.mRegionSize = Vector2(static_cast<float>(entry.mRect.width) * entry.mScale.x,
                                static_cast<float>(entry.mRect.height) * entry.mScale.y);
    image.mFrameSize = Vector2(static_cast<float>(entry.mSourceWidth), static_cast<float>(entry.mSourceHeight));
    if (animation != nullptr)
    {
        mImageOffset = Vector2(animation->mDef.mOffsetX, animation->mDef.mOffsetY);
        // An origin of zero on both axes means no shift. Otherwise the offset moves by the
        // origin's distance from the scaled frame's centre: frame width 200, scale 1, origin 120
        // and offset 10 give 10 - (120 - 100) = -10.
        if (animation->mDef.mOriginX != 0.0f || animation->mDef.mOriginY != 0.0f)
            mImageOffset = mImageOffset - (Vector2(animation->mDef.mOriginX, animation->mDef.mOriginY) -
                                           image.mFrameSize * (0.5f * mImageScale));
    }
    return image;
}

}  // namespace vel
