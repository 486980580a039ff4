// The model's playback: starting a record's animation on a model (with its blend), the events the
// model's frames trigger, restart and speed, the death effect's texture cache, and the debug
// window's text.
#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/IntegerMix.h"
#include "Code/Helpers/Random.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Systems/FootstepFxSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vel
{

namespace
{

// About one sixtieth of a second, so a rumble lasts roughly one frame at 60 frames a second.
constexpr float kModelEventRumbleSeconds = 0.01667f;
constexpr uint32_t kModelEventDebugCategory = 8;

// The integer mix the death-effect cache buckets its names by.
struct DeathFxNameHash
{
    size_t operator()(HashGuid name) const
    {
        return MixBits32(static_cast<uint32_t>(name.GetId()));
    }
};

// Filled and read by the parallel preparation jobs, hence the lock.
std::mutex sDeathFxTextureMutex;
std::unordered_map<HashGuid, TextureHandle, DeathFxNameHash> sDeathFxTextures;

// The wildcard name: a blend that carries it applies whatever animation played before.
HashGuid BlendFromAllName()
{
    static const HashGuid sBlendFromAll = HashGuid::Intern("BlendTransitionFromAll");
    return sBlendFromAll;
}

// The first match in list order wins, so a wildcard listed ahead of an exact name hides it: with
// the wildcard first and "Run" second, coming from "Run" gives the wildcard's blend. The pointer
// is into the caller's vector and is valid only as long as that is unchanged.
const BlendData* FindBlend(const std::vector<BlendData>& blends, HashGuid previousName)
{
    for (const BlendData& blend : blends)
    {
        if (blend.mBlendTransitionFrom == previousName || blend.mBlendTransitionFrom == BlendFromAllName())
            return &blend;
    }
    return nullptr;
}

}  // namespace

// Tries a blended start from the previous animation and falls back to a plain start. Missing data
// is passed over quietly, while a missing model raises an assert, since a record without a model
// to play on is a setup mistake.
void PlayModelAnimation(GrannyModel* model, const AnimationData* data, const Animation* previous,
                        const std::vector<BlendData>& blends, bool isAttachment)
{
    if (data == nullptr)
        return;
    if (model == nullptr || model->mModelFileName.empty())
    {
        VEL_ASSERT_FAIL_MSG("Cannot play animation %s on Thing without a valid model", data->mName.c_str());
        return;
    }
    Granny3D::LoadModelData(model->mModelFileName);
    bool blended = false;
    const AnimationData* previousData = previous != nullptr ? previous->Data() : nullptr;
    // A blend needs a previous animation that is itself a model and whose record allows it;
    // otherwise the new one starts plainly.
    if (previousData != nullptr && previousData->mDef.mAllowTransitionBlend &&
        previousData->mDef.mType == AnimationType::Model)
    {
        if (const BlendData* blend = FindBlend(blends, previousData->mName))
        {
            // Durations are stored in sixtieths of a second: 15 becomes 0.25 seconds.
            const float seconds = static_cast<float>(blend->mDuration) / 60.0f;
            if (!isAttachment)
            {
                blended = model->PlayAnimationWithTransition(data->mName, data, seconds, blend->mIgnoreFrameData,
                                                             previous->GetAngleOffset());
            }
            else
            {
                // An attachment blends only if the previous record also had an attachment with the
                // same model file. Otherwise there is no earlier pose of that model to blend from.
                for (const AttachmentData& attachment : previousData->mDef.mAttachments)
                {
                    const AnimationData* attached = GameDataManager::GetAnimationData(attachment.mDef.mName);
                    if (attached != nullptr && attached->mDef.mGrannyModel == data->mDef.mGrannyModel)
                        blended = model->PlayAnimationWithTransition(data->mName, data, seconds,
                                                                     blend->mIgnoreFrameData,
                                                                     previous->GetAngleOffset());
                }
            }
        }
    }
    // Also reached when a transition was tried but reported false, so the animation is started
    // either way.
    if (!blended)
        model->PlayAnimation(data->mName, data);
    // Added after the start because it is attached to the animation by name. Attachments get no
    // locomotion of their own.
    if (!isAttachment && !data->mDef.mLocomotionAnimation.empty())
        model->AddLocomotion(data->mName, data->mDef.mLocomotionAnimation);
}

// Sets the model up and then creates the effects named by the records its attachments play.
// Without an animation manager the model is still set up and just the effects are left out.
void ModelAnimation::OnAnimationSet()
{
    InitFromData(nullptr, false);
    AnimationManager* manager = AnimationManager::ForEntity(mEntity);
    if (manager == nullptr)
        return;
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        const AnimationData* played = GameDataManager::GetAnimationData(attachment.mPlayedAnimation);
        if (played == nullptr)
            continue;
        // The single name may be empty; CreateEffect ignores it, so no test is needed here.
        CreateEffect(*manager, played->mDef.mCreateAnimation, mOwner);
        for (HashGuid name : played->mDef.mCreateAnimations)
            CreateEffect(*manager, name, mOwner);
    }
}

// Creates the named animation at this one's location and remembers it together with its entity. An
// empty name or a failed creation adds nothing to the list.
void ModelAnimation::CreateEffect(AnimationManager& manager, HashGuid name, Thing* owner)
{
    if (name.empty())
        return;
    if (Animation* created = manager.CreateAnimation(name, owner, GetLocation(), nullptr))
        mCreatedAnims.push_back({created, created->mEntity});
}

// Handles sound and footsteps, then a created effect, then rumble. Muting, zero alpha and the play
// chance hold back the first group alone; effects and rumble still happen.
void ModelAnimation::HandleTriggeredEvent(const FrameData& event)
{
    // One roll covers both the sound and the footstep, so they occur together or not at all. A
    // muted or invisible animation makes no roll, because the tests before it end the condition.
    if (!mMuted && mBody.GetColor().Alpha() != 0 && RandomChance(event.mSoundPlayChance))
    {
        if (event.mSound.IsValid())
        {
            const char* dataName = pData != nullptr ? pData->mName.c_str() : mName.c_str();
            // The event is const, so the cue is played through a local copy.
            SoundCue sound = event.mSound;
            if (mOwner != nullptr)
            {
                // The owner's alpha is a separate test from the animation's own colour above, and
                // it applies to this sound but not to the footstep below.
                if (mOwner->GetAlpha() > 0.0f)
                {
                    sound.PlayOnThing(mOwner, nullptr, pData != nullptr ? pData->mDef.mSoundManagerCap : 0);
                    DebugPrintf(kModelEventDebugCategory, "   |---> from Animation %s", dataName);
                }
            }
            else
            {
                Vector2 location = GetLocation();
                // The sound is placed in the world, so a location given in screen space has to be
                // converted first.
                if (mScreenSpace)
                    location = Camera::Instance().ScreenToWorld(location);
                sound.PlayAtPosition(location);
                DebugPrintf(kModelEventDebugCategory, "   |---> from Animation %s", dataName);
            }
        }
        if (mOwner != nullptr &&
            (event.mFootstepSound.IsValid() || !event.mFootstepFxL.empty() || !event.mFootstepFxR.empty()))
            FootstepFxSystem::QueueFootstep(mOwner, event.mFootstepSound, event.mFootstepFxL, event.mFootstepFxR);
    }
    if (!event.mCreateAnimation.empty())
    {
        if (AnimationManager* manager = AnimationManager::ForEntity(mEntity))
            CreateEffect(*manager, event.mCreateAnimation, mOwner);
    }
    Player* player = PlayerManager::Instance().GetFirstPlayer();
    // Rumble comes last, so returning here without a player loses nothing else.
    if (player == nullptr)
        return;
    // A common rumble drives both sides and takes precedence: 0.5 with a left value of 0.2 gives
    // 0.5 on each side. The separate values count only when the common one is not above zero.
    if (event.mRumble > 0.0f)
        player->TryRumble(event.mRumble, event.mRumble, kModelEventRumbleSeconds);
    else if (event.mLeftRumble > 0.0f || event.mRightRumble > 0.0f)
        player->TryRumble(event.mLeftRumble, event.mRightRumble, kModelEventRumbleSeconds);
}

// The base class restarts in every case, but the model's animations start over only if the record
// allows it and there is an owner.
void ModelAnimation::Restart()
{
    Animation::Restart();
    if (pData == nullptr || !pData->mDef.mAllowRestart || mOwner == nullptr)
        return;
    GrannyModel& model = mOwner->mGrannyModel;
    model.RestartAnimations();
    // Attachments are models with animations of their own, so they are restarted too, to keep in
    // step with the body.
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        if (GrannyModel* child = model.GetChildModel(attachment.mChildModelName))
            child->RestartAnimations();
    }
}

// Stores the speed and leaves the model's running animations untouched.
void ModelAnimation::SetModelSpeed(float speed)
{
    mAnimationSpeed = speed;
}

// Looks in the shared cache first and loads outside the lock, so a slow load does not hold up
// other jobs. Two jobs may therefore load the same name at the same time.
TextureHandle ModelAnimation::LoadDeathFxTexture(HashGuid name)
{
    {
        std::lock_guard<std::mutex> lock(sDeathFxTextureMutex);
        const auto itr = sDeathFxTextures.find(name);
        if (itr != sDeathFxTextures.end())
            return itr->second;
    }
    GameAssetManager* assets = GameAssetManager::sInstance;
    // An empty handle is returned but not stored, so a later call can still succeed.
    if (assets == nullptr)
        return TextureHandle();
    const TextureHandle handle = assets->GetTexture(name, "ModelAnimation::LoadDeathFxTexture");
    // A texture that failed is asked for again next time: neither an invalid handle nor the missing
    // texture's placeholder is kept.
    if (handle.IsValid() && !assets->IsMissingTexture(handle))
    {
        std::lock_guard<std::mutex> lock(sDeathFxTextureMutex);
        // If another job stored the name in the meantime, emplace keeps that entry, and this call
        // still returns the handle it loaded itself.
        sDeathFxTextures.emplace(name, handle);
    }
    return handle;
}

namespace
{

// printf into the text; a line longer than the buffer is cut.
template <typename... Args>
void AppendModelDebugLine(std::string& text, const char* format, Args... args)
{
    char line[256];
    const int written = std::snprintf(line, sizeof(line), format, args...);
    // snprintf returns the length the full line would have had, not what fitted: for 300
    // characters the minimum gives 255, the buffer without its terminator. A negative result is an
    // error and adds nothing.
    if (written > 0)
        text.append(line, std::min(static_cast<size_t>(written), sizeof(line) - 1));
}

void AppendModelCounts(std::string& text, const GrannyModelData& data)
{
    AppendModelDebugLine(text, ", TriCount = %d, BoneCount = %d \n", data.mTriangleCount, data.mBoneCount);
}

}  // namespace

// Builds one line piece by piece. Without an owner it stops after the name, and the counts are
// left out while no model data is loaded.
void ModelAnimation::AppendDebugText(std::string& text) const
{
    AppendModelDebugLine(text, "  BaseAnim = %s", GetName());
    if (mOwner == nullptr)
        return;
    const GrannyModel& model = mOwner->mGrannyModel;
    AppendModelDebugLine(text, ", ModelName = %s", model.mModelFileName.c_str());
    AppendModelDebugLine(text, ", Vertical Mask = %f", static_cast<double>(model.mVerticalMask));
    if (mModelData != nullptr)
        AppendModelCounts(text, *mModelData);
    model.AppendDebugText(text);
}

// Writes one entry for each attachment whose child model exists. Nothing is written until the pose
// has been set up.
void ModelAnimation::AppendAttachmentDebugText(std::string& text) const
{
    if (!mPoseSetUp || mOwner == nullptr)
        return;
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        const GrannyModel* child = mOwner->mGrannyModel.GetChildModel(attachment.mChildModelName);
        if (child == nullptr)
            continue;
        AppendModelDebugLine(text, "  BaseAnim = %s", attachment.mBaseAnimation.c_str());
        AppendModelDebugLine(text, ", ModelName = %s", attachment.mChildModelName.c_str());
        if (attachment.mModelData != nullptr)
            AppendModelCounts(text, *attachment.mModelData);
        // The line break depends on the child having added text, which is found by comparing
        // lengths before and after.
        const size_t before = text.size();
        child->AppendDebugText(text);
        if (text.size() != before)
            text.append("\n");
    }
}

}  // namespace vel
