#pragma once
// The asset recorder notes which assets a run uses. It is off unless the game is started with the
// "recordassets" switch. While it is on, asset and data look-ups report each name they find under
// its category, a pulsing "REC" label is drawn, and DumpUsed writes the used-name lists into the
// "Data Dumps" folder. The names are kept until Stop; dumping keeps them. Any thread may record;
// the sets are guarded by one lock that lives as long as the process, so a record racing Stop
// never meets a destroyed lock.
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <cstdio>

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
// Main thread, every frame inside a draw batch: the "REC" label in the top right corner while
// recording.
void DrawIndicator();
// Main thread: writes "UsedPackages.txt", the data categories' "Used<Category>.txt" lists with one
// "<Category>_<source file>.txt" per source file, the model, animation and movie lists that are not
// empty, and "UsedVo.txt". Names are sorted by their bytes; a file that cannot be made is skipped.
void DumpUsed();
// One line of a dump: `indent` tabs, the text and a line break, cut to the 256-byte line buffer;
// echoed to the log without a source position.
void WriteLine(FILE* file, const char* text, uint32_t indent);
}  // namespace AssetRecorder

}  // namespace vel
