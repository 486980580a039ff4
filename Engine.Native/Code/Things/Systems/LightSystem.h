#pragma once
// The light system: owns every Light. It creates lights for things and animations, keeps the
// lights of each draw group in a LightGrid over the map, queues their re-filing, group changes
// and deletion from any thread, gathers the lights under the camera's view into per-group draw
// lists (one job per visible group grid), advances the animations of the lights that were drawn,
// and holds the map's ambient light level and colour. The application owns the one instance.
//
// A light moves through the sets: created -> mToUpdate (gridded) or mUngridded; Update files
// mToUpdate into its group's grid; a group change (MarkOwnerDirty) re-files it on the next Update;
// drawn lights wait in mToAnimate for the next UpdateAnimations; RemoveLight queues it in
// mToDelete and the next CleanupLights deletes it. A queued light stays valid until then.
//
// A light whose bounds the grids kept and that is told they changed waits in mBoundsForgotten;
// BeginGathering has the grids forget them before any gather job starts.
//
// Threads: QueueUpdate, MarkOwnerDirty, ForgetKeptBounds and RemoveLight may be called from any
// thread, each taking only its own lock, and so may AddLight. Everything else runs on the main
// thread. Lock order: mDeleteLock before mUpdateLock; mAnimateLock is never held with another.
// While mSuspended is set (a map's things are being created on a loading thread) Update does
// nothing.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Helpers/TransitionHelper.h"
#include "Code/Things/Systems/LightGrid.h"
#include "Code/World/GroupDrawMap.h"
#include "Platform/Os/Mutex.h"

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace vel
{

class Animation;
class Light;
struct Job;
struct Rectangle;
class Thing;

class LightSystem
{
public:
    // The ambient colour after a reset: opaque mid-grey (0.5 of 255, truncated).
    static constexpr Color kDefaultAmbient = Color(0xFF7F7F7Fu);
    static constexpr float kDefaultBrightness = 0.5f;
    static constexpr float kDefaultColorFadeRate = 2.0f;

    LightSystem();
    ~LightSystem();
    LightSystem(const LightSystem&) = delete;
    LightSystem& operator=(const LightSystem&) = delete;

    // Creates a light of the named animation data, else of the named texture, for the owner. A
    // thing's texture light is gridded only for an obstacle; an animation's texture light never.
    Light* AddLight(HashGuid name, Thing* owner);
    Light* AddLight(HashGuid name, Animation* owner);
    // Queues the light for (re-)filing into its group's grid. Any thread.
    void QueueUpdate(Light* light);
    // The light's owner may have changed group: the next Update re-files it. Any thread.
    void MarkOwnerDirty(Light* light);
    // Queues the light for deletion on the next clean-up; a null light is ignored. Any thread.
    void RemoveLight(Light* light);
    // The grids forget the light's kept bounds when the next gather begins. Any thread.
    void ForgetKeptBounds(Light* light);
    // Deletes the lights queued for deletion.
    void CleanupLights();

    // Advances the ambient level and colour, deletes queued lights and files queued ones.
    void Update(float dt);
    // Advances the animations of the lights drawn in the last draw pass.
    void UpdateAnimations(float dt);

    // Empties the vectors of drawMap, appends the visible ungridded lights and returns the root
    // job of one gather job per visible group grid, created but not run (it starts the gather jobs
    // when it runs). The caller parents and runs the root, waits for it and then calls EndGathering.
    Job* BeginGathering(GroupDrawMap& drawMap);
    // Marks every gathered light for the next animation advance.
    void EndGathering(GroupDrawMap& drawMap);

    // Moves the light level to `value` over the next second.
    void SetBrightness(float value);
    // Sizes the grids to a map that loads; every group grid starts over.
    void InitForMap(const Rectangle& mapArea);
    // A world clear: defaults back, queued and ungridded lights deleted, every grid emptied.
    void ResetAll();
    void ResetDefaults();
    // The ungridded lights plus the lights filed in every grid.
    size_t GetLightCount() const;
    void RefreshSortScores();
    // The "Debug LightSystem" window (and the grid of the selected group drawn over the world).
    void DrawDebugWindow();

    float GetBrightness() const { return mBrightness; }
    Color GetAmbientColor() const { return mAmbientColor; }

    std::atomic<bool> mSuspended{false};
    std::atomic<bool> mInUpdate{false};
    uint32_t mAnimatedCount = 0;
    std::atomic<uint32_t> mNextLightId{0};
    uint32_t mMaxTotal = 0;
    uint32_t mMaxAnimated = 0;
    HashGuid mDebugGroup;
    float mColorFadeRate = kDefaultColorFadeRate;
    float mBrightness = kDefaultBrightness;
    Color mAmbientTarget = kDefaultAmbient;
    Color mAmbientColor = kDefaultAmbient;
    TransitionHelper mBrightnessTransition;
    tsl::robin_map<HashGuid, LightGrid, HashGuidHash> mGrids;
    SpatialHash32 mGridGeometry;
    tsl::robin_set<Light*> mUngridded;  // under mUpdateLock: loading threads add to it
    tsl::robin_set<Light*> mToDelete;
    tsl::robin_set<Light*> mToUpdate;
    tsl::robin_set<Light*> mGroupChanged;
    tsl::robin_set<Light*> mToAnimate;
    tsl::robin_set<Light*> mBoundsForgotten;  // under mUpdateLock
    mutable Mutex mUpdateLock;
    Mutex mDeleteLock;
    Mutex mAnimateLock;

private:
    // Files the new light: gridded through QueueUpdate, else into mUngridded.
    void Register(Light* light, bool gridded);
    Animation* CreateTextureAnimation(HashGuid name, Thing* owner);
    // The gather entries of a pass: from the frame's scratch memory, else from mEntryFallback.
    LightGatherEntry* TakeGatherEntries(size_t count);
    void RemoveFromEveryGrid(Light* light);

    std::vector<LightGatherEntry> mEntryFallback;
};

}  // namespace vel
