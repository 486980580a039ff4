#pragma once
// AnimationData: the record of an animation: the base fields, the attachments and video texture
// that the registry's load steps look at, the flags that things read of their animations, and the
// frame cache's operations. The file reader and the frames come with the animation records; until
// then reading and the frame cache are stand-ins (AnimationDataLeastForm.cpp).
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

// The kind of animation a record makes ("Type"): Random picks one of its entries, Graft applies
// its components to the animation already playing, Model poses a 3D model.
enum class AnimationType : uint8_t
{
    Book = 0,
    Slide = 1,
    Constant = 2,
    ConstantNoUpdate = 3,
    Dataless = 4,
    Random = 5,
    Graft = 6,
    Text = 7,
    Model = 8,
};

class AnimationData : public GameData
{
public:
    struct Def
    {
        HashGuid mVideoTexture;  // a movie plays in place of frames
        std::vector<AttachmentData> mAttachments;
        AnimationType mType = AnimationType::Book;
        int32_t mEndFrame = 0;
        bool mTransferChildren = false;   // a replacement takes over this one's child chain
        bool mBlockNewOwnerAnims = false;  // while this is the owner's main animation, no other replaces it
        bool mCancelOnRestart = false;    // asked to play again, it stops instead of restarting
        bool mDrawBehindOwner = false;
        HashGuid mGrannyAttachedMarkerLocation;   // the owner model's bone it follows
        HashGuid mGrannyDrawBehindMarkerLocation;  // drawn behind the owner while this marker is
        // A thing takes this record as its main animation only after one of the allowed names (any,
        // when the list is empty) and never after a blocked one.
        std::vector<HashGuid> mAllowedPredecessors;
        std::vector<HashGuid> mBlockedPredecessors;
    };

    // "Name AnimationData".
    std::string GetDebugName() const override { return std::string(mName.c_str()) + " AnimationData"; }
    GameDataType GetType() const override { return GameDataType::Animation; }
    PropertyInfo GetFieldByName(const char* name) { return GameData::GetFieldByName(name); }

    // Reads the animation file `path` of the resource folder `directory` into `map`.
    static void ReadFile(GameDataMap<AnimationData>& map, uint32_t directory, std::string_view path);
    // Refills the frame cache from the asset manager's current textures; a video record has none.
    void RefreshFramesCache();
    // Sets the cached flag once every frame has a texture (the flag never clears); the flag.
    bool UpdateFramesCached();
    bool IsFramesCached() const { return mFramesCached; }

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    Def mDef;
    bool mFramesCached = false;

    bool mDieWithOwner = false;        // stops when its owner thing is disposed
    bool mOwnerInvulnerable = false;   // the owner takes no hits while this is its main animation
    bool mOwnerUntargetable = false;   // the owner cannot be targeted meanwhile
    bool mOwnerImmobile = false;       // forces on the owner are ignored meanwhile
    bool mSuspendCoverage = false;     // the owner's invulnerable coverage arc blocks nothing meanwhile
    bool mOwnerHasNoCollision = false;  // projectiles pass through the owner meanwhile
    bool mFlipWithMap = false;         // may be flipped although it has several angles
    bool mDisableOwnerInteract = false;        // the owner may not use things meanwhile
    bool mDisableOwnerManualInteract = false;  // only things that activate by themselves
    int32_t mNumAngles = 1;            // drawing angles of a 3D-rendered animation
    bool mEnable3DShadow = false;      // a model animation that may cast a 3D shadow
    HashGuid mGrannyAnimation;         // the model animation it plays; empty for sprites
    AnimationType mType = AnimationType::ConstantNoUpdate;
    float mScaleLength = 0.0f;                // world length the graphic covers at x scale 1
    HashGuid mGrannyAttachedMarkerLocation;  // model marker the animation is attached at
};

}  // namespace vel
