// The obstacle's reactions to script actions, attachment, hot loads and disposal.
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Color.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/World/GridManager.h"
#include "Code/World/Camera.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{
namespace
{

// Pi / 180, so a shake angle of 90 degrees becomes about 1.5708 radians.
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The "Angle" of a shake that has none: every direction.
constexpr float kNoShakeAngle = -999999.0f;
// The facing line of the extents view.
constexpr float kFacingLineLength = 60.0f;
constexpr float kFacingLineThickness = 4.0f;
constexpr Color kFacingLineColor = Color(0xFF800080u);

}  // namespace

void Obstacle::SetProperty(ScriptActionType action, ScriptActionArgs& args)
{
    ObstacleManager* manager = ObstacleManager::Instance();
    switch (action)
    {
    case ScriptActionType::DrawScreenRelative:
        // The obstacle moves from the draw grid to the gathered list; DrawWorldRelative makes the
        // opposite move.
        DrawGridManager::Remove(ThingHandle(this, mEntity));
        manager->AddToList(mHandle, ObstacleListKey::Gathered);
        break;
    case ScriptActionType::DrawWorldRelative:
        UpdateDrawGrid();
        manager->RemoveFromList(mHandle, ObstacleListKey::Gathered);
        if (mInteract != nullptr)
            UseableManager::MarkDirty(this);
        break;
    case ScriptActionType::PutDownGently:
    {
        // The height is changed by the difference to the data's offset: at height 50 with an
        // offset of 20 the delta is -30. Without data the obstacle comes down to 0.
        const float restHeight = GetData() != nullptr ? GetData()->mDef.mOffsetZ : 0.0f;
        OffsetZLocation(restHeight - GetZLocation(), true);
        WakePhysics(0.0f);
        break;
    }
    case ScriptActionType::Stop:
        if (mTranslate != nullptr)
            mTranslate->Stop();
        // Fresh helpers drop the scripted move on both axes, separately from the translate
        // component stopped above.
        mMoveX = TransitionHelper();
        mMoveY = TransitionHelper();
        break;
    case ScriptActionType::Shake:
    {
        const float degrees = args.GetFloat("Angle", kNoShakeAngle);
        const float distance = args.GetFloat("Distance", 0.0f);
        const float speed = args.GetFloat("Speed", 0.0f);
        const float angle = static_cast<float>(static_cast<double>(degrees) * kRadiansPerDegree);
        const float duration = args.GetDuration();
        Shake(speed, distance, duration, angle);
        if (args.GetBool("ApplyToChildren", false))
        {
            // Depth first through the tree below; a growable stack, so no member is skipped.
            std::vector<uint32_t> pending(mChildren.rbegin(), mChildren.rend());
            while (!pending.empty())
            {
                // A handle that no longer resolves is skipped, and with it whatever was attached
                // below.
                Obstacle* child = manager->GetObstacle(pending.back());
                pending.pop_back();
                if (child == nullptr)
                    continue;
                child->Shake(speed, distance, duration, angle);
                // Children go on in reverse because the stack is popped from its end. With
                // children A and B, B is pushed before A, so A is shaken first, then everything
                // below A, and B last.
                pending.insert(pending.end(), child->mChildren.rbegin(), child->mChildren.rend());
            }
        }
        break;
    }
    default:
        break;
    }
    Thing::SetProperty(action, args);
}

void Obstacle::SetScriptProperty(const char* property, const Value& value, ValueChangeType change)
{
    ReflectionHelper::SetPropertyByName(&mData, property, value, change, true);
    OnVisibilityChanged();
}

void Obstacle::AttachTo(Thing* parent, Vector2 offset)
{
    Thing::AttachTo(parent, offset);
    // OnChanged leaves the draw grid alone while the obstacle is attached, so this removal lasts
    // until Detach files it again.
    DrawGridManager::Remove(ThingHandle(this, mEntity));
    ObstacleManager::Instance()->AddToList(mHandle, ObstacleListKey::Gathered);
}

void Obstacle::Detach()
{
    Thing* parent = mParent.Get();
    // Nothing is undone unless the parent handle resolves and that parent is still in the entity
    // map.
    if (parent == nullptr || ThingEntityMap::Find(parent->mEntity.ToWord()) == nullptr)
        return;
    Thing::Detach();
    UpdateDrawGrid();
    ObstacleManager::Instance()->RemoveFromList(mHandle, ObstacleListKey::Gathered);
    if (mInteract != nullptr)
        UseableManager::MarkDirty(this);
}

void Obstacle::HotLoad(const char* fileName)
{
    const ObstacleData* record = GameDataManager::GetObstacleData(mName);
    if (record == nullptr)
        return;
    const char* dataFile = mData.mOrganization.c_str();
    // A substring test: a data file of "Walls" matches a changed path such as "Data/Walls.txt".
    // The check for an empty name is needed because strstr finds an empty string in any path.
    if (fileName != nullptr && dataFile != nullptr && dataFile[0] != '\0' && std::strstr(fileName, dataFile) != nullptr)
    {
        // The copy below overwrites the whole record, so this value is carried across it and
        // written back afterwards; it survives the reload whatever the file now says.
        const float magnetismWhileBlocked = mData.mDef.mMagnetismWhileBlocked;
        mData = *record;
        // The assignment may replace the thing block, so the base class pointer has to be aimed at
        // the current one before anything reads it.
        Thing::mData = mData.GetThingData();
        ThingData* thing = mData.GetThingData();
        // Rebuilt only when there was an interaction before and the new data still has one.
        if (mInteract != nullptr && thing->mDef.mInteract != nullptr)
        {
            // The old interaction reads the block the copy just replaced.
            UseableManager::Remove(this);
            VEL_DELETE(mInteract);
            // The new interaction takes its data from this obstacle's own block, not the shared
            // record's, so it stays valid for as long as that block does.
            mInteract = VEL_NEW(Interact, this, thing->mDef.mInteract);
            UseableManager::MarkDirty(this);
        }
        mData.mDef.mMagnetismWhileBlocked = magnetismWhileBlocked;
        if (mBody != nullptr)
            mBody->Reset();
        if (mLight != nullptr)
        {
            // The light is given up before InitThing runs on the new data. The pointer is cleared
            // even when there is no light system, so OnChanged can't queue an update for a light
            // that was dropped.
            ForgetLightBounds();
            if (LightSystem* lights = World::GetLightSystem())
            {
                lights->MarkOwnerDirty(mLight);
                lights->RemoveLight(mLight);
            }
            mLight = nullptr;
        }
        // Initialisation starts again from height 0 instead of on top of the height the obstacle
        // had before the reload.
        SetZLocation(0.0f);
        InitThing(thing);
        if (mMapThing != nullptr)
        {
            // The map thing is applied after the data, in that order, so its placement settings
            // act on the freshly initialised thing.
            InitMapThing(mMapThing);
            InitLightOccluder(thing, mMapThing);
        }
        // The initialisation above knows only the data and the map thing, so an obstacle with a
        // parent is put back into its attached state last.
        if (mParentHandle != kInvalidHandle)
            Refresh();
    }
    // Runs for a changed file that isn't this obstacle's own too, but not when the record lookup
    // failed.
    Thing::HotLoad(fileName);
}

void Obstacle::DrawDebug()
{
    const ThingData* data = GetData();
    const bool hasExtents = data != nullptr && !data->mDef.mPoints.empty();
    if ((!hasExtents && mInteract == nullptr) || (data != nullptr && !data->mDef.mLight.empty()))
        return;
    Thing::DrawDebug();
    const AnimationData* animation = mAnimation != nullptr ? mAnimation->pData : nullptr;
    if (animation == nullptr || (animation->mDef.mNumAngles <= 1 && animation->mDef.mGrannyAnimation.empty()))
        return;
    // The facing: a line from the location along the thing's angle.
    const Vector2 start = mUseScreenLocation ? mLocation : Camera::Instance().WorldToScreen(mLocation);
    DrawManager::DrawRotatedLine(start, GetAngle(), kFacingLineLength, kFacingLineThickness, kFacingLineColor, true);
}

bool Obstacle::Dispose(bool fromPublicDispose)
{
    // Both grids are left before the base class disposes the thing, while mEntity and mHandle
    // still identify the entries to remove.
    DrawGridManager::Remove(ThingHandle(this, mEntity));
    GridManager::Remove(mHandle, GridIdKind::Obstacle);
    const bool wasDisposed = Thing::Dispose(fromPublicDispose);
    // The list holds plain pointers, so an entry left behind would dangle once the obstacle is
    // destroyed.
    if (mData.mDef.mAutoLockable)
        std::erase(ThingEntityMap::sAutoLockables, static_cast<Thing*>(this));
    // Only this obstacle's own links are dropped. Attached obstacles are neither disposed nor told
    // here; taking down the rest of the tree is the manager's job.
    mChildren.clear();
    mParentHandle = kInvalidHandle;
    mChildIndex = 0;
    if (mOcclusionAnimation != nullptr)
    {
        Animation::Stop(mOcclusionAnimation, false, false);
        // Cleared so that a repeated Dispose doesn't stop the same animation twice.
        mOcclusionAnimation = nullptr;
    }
    return wasDisposed;
}

}  // namespace vel
