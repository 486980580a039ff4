#pragma once
// AnimationData: the record of an animation. Present so far: the base fields, the attachments and
// video texture that the registry's load steps look at, the flags that things read of their
// animations, and the frame cache's operations, whose frames and reader come with the animation
// records: reading a file reads nothing and reports through sCallRecorder (see Debug/LeastForm.h),
// and the frame cache is never complete.
#include "Code/DataStructures/AttachmentData.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataMap.h"
#include "Code/Debug/LeastForm.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class AnimationData : public GameData
{
public:
    struct Def
    {
        HashGuid mVideoTexture;  // a movie plays in place of frames
        std::vector<AttachmentData> mAttachments;
    };

    // "Name AnimationData".
    std::string GetDebugName() const override { return std::string(mName.c_str()) + " AnimationData"; }
    GameDataType GetType() const override { return GameDataType::Animation; }
    PropertyInfo GetFieldByName(const char* name) { return GameData::GetFieldByName(name); }

    // Reads the animation file `path` of the resource folder `directory` into `map`. Reads nothing
    // yet ("ReadFile <directory> <path>").
    static void ReadFile(GameDataMap<AnimationData>& map, uint32_t directory, std::string_view path);
    // Refills the frame cache from the asset manager's current textures ("RefreshFramesCache
    // <name>"); a video record has none.
    void RefreshFramesCache();
    // Sets the cached flag once every frame has a texture (the flag never clears); the flag.
    bool UpdateFramesCached();
    bool IsFramesCached() const { return mFramesCached; }

    static LeastFormCallRecorder sCallRecorder;

    Def mDef;
    bool mFramesCached = false;

    bool mDieWithOwner = false;        // stops when its owner thing is disposed
    bool mOwnerInvulnerable = false;   // the owner takes no hits while this is its main animation
    bool mOwnerUntargetable = false;   // the owner cannot be targeted meanwhile
    bool mOwnerImmobile = false;       // forces on the owner are ignored meanwhile
    bool mFlipWithMap = false;         // may be flipped although it has several angles
    bool mDisableOwnerInteract = false;        // the owner may not use things meanwhile
    bool mDisableOwnerManualInteract = false;  // only things that activate by themselves
    int32_t mNumAngles = 1;            // drawing angles of a 3D-rendered animation
    bool mEnable3DShadow = false;      // a model animation that may cast a 3D shadow
    HashGuid mGrannyAnimation;         // the model animation it plays; empty for sprites
};

}  // namespace vel
