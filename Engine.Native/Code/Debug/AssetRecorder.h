#pragma once
// The asset recorder notes which assets a run uses. It is off unless the game is started with the
// "recordassets" switch. While it is on, asset and data look-ups report each name they find under
// its category; the names are kept until Stop. The on-screen label and the dumps come with the
// asset manager. Any thread may record; the sets are guarded by one lock.
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

// The categories of recorded names; ObstacleData to TextData follow the record kinds Obstacle to
// Text.
enum class AssetCategory : uint8_t
{
    Texture2D = 0,
    Texture3D = 1,
    GrannyModel = 2,
    GrannyAnimation = 3,
    Bink = 4,
    ObstacleData = 5,
    UnitData = 6,
    ProjectileData = 7,
    WeaponData = 8,
    AnimationData = 9,
    TextData = 10,
    Audio = 11,
    VO = 12,
    Package = 13,
    Count = 14,
};

namespace AssetRecorder
{
// Turns recording on. Called by the start-up command line on the main thread.
void Start();
bool IsRecording();
// Turns recording off and forgets every recorded name.
void Stop();
// Notes `name` under `category` while recording; does nothing otherwise.
void RecordUse(AssetCategory category, HashGuid name);
// True when `name` has been recorded under `category` since recording started.
bool WasUsed(AssetCategory category, HashGuid name);
}  // namespace AssetRecorder

}  // namespace vel
