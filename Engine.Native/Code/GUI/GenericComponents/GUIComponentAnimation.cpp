/*
 * Runs one animation on behalf of a GUI element, from creation through chaining to release.
 * SetAnimation makes it and records the layers' generation; Update then steps it and Draw copies
 * position, scale, tint and angle onto it before submitting it. Because the layers can end while
 * the element lives, methods either call ForgetEndedAnimation before touching mAnimation or go
 * through GetAnimation. Replacing, chaining, resetting and destroying all release the animation
 * through CancelAnimation.
 */
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"

#include "Code/App.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/Camera.h"

#include <cfloat>

namespace vel
{

namespace
{

// The entity can be gone while the animation object is still held, so liveness is checked before
// the manager is looked up; on null, callers skip their component work.
EntityManager* EntitiesOf(const Animation& animation)
{
    return EntityManager::IsAlive(animation.mEntity) ? EntityManager::ForEntity(animation.mEntity) : nullptr;
}

}  // namespace

GUIComponentAnimation::~GUIComponentAnimation()
{
    CancelAnimation();
}

bool GUIComponentAnimation::IsLaunchFinished()
{
    return !App::Exists() || App::Instance()->mGuiAnimationFlag;
}

Animation* GUIComponentAnimation::GetAnimation() const
{
    // Only the generation numbers are compared here; the pointer may dangle once the layers ended,
    // so it must not be dereferenced to find out.
    return mAnimationGeneration == AnimationManager::sGeneration ? mAnimation : nullptr;
}

void GUIComponentAnimation::ForgetEndedAnimation()
{
    mAnimation = GetAnimation();
}

AnimationManager* GUIComponentAnimation::GetLayer() const
{
    const AnimationLayer layer = mUseLaunchManager ? AnimationLayer::Launch : AnimationLayer::GUI;
    // The slot can be null, and SetAnimation checks for that before making anything.
    return AnimationManager::sManagers[static_cast<uint32_t>(layer)];
}

float GUIComponentAnimation::GetDefinitionScale() const
{
    const Animation* animation = GetAnimation();
    const AnimationData* data = animation != nullptr ? animation->Data() : nullptr;
    // A texture-only animation has no definition and counts as scale 1, which leaves the element's
    // own scale unchanged.
    return data != nullptr ? data->mDef.mScale : 1.0f;
}

void GUIComponentAnimation::SetAnimation(HashGuid id, int32_t startFrameOffset, bool fromTexture)
{
    ForgetEndedAnimation();
    if (id.empty())
        return;
    if (mAnimation != nullptr && id.EqualsString(mAnimation->GetName()))
    {
        // A restart ignores startFrameOffset and fromTexture: the animation begins again as it is.
        mAnimation->Restart();
        return;
    }
    CancelAnimation();
    const Vector2 at = GetPosition();
    AnimationManager* layer = GetLayer();
    Animation* made = nullptr;
    // A texture needs no definition, so this branch is taken first and works before the launch has
    // finished too.
    if (fromTexture)
    {
        if (layer != nullptr)
            made = layer->NewDatalessAnimation(id, at, Vector2());
    }
    else if (IsLaunchFinished())
    {
        // An element not shown now plays its animation without the frames' sounds.
        if (layer != nullptr)
            made = layer->NewAnimation(id, at, nullptr, !IsShownWithParents(), nullptr);
    }
    else
    {
        made = AnimationManager::NewLaunchAnimation(id, at);
    }
    if (made == nullptr)
        return;
    if (startFrameOffset > 0)
        made->AddFrames(startFrameOffset);
    if (!mIsInWorldSpace)
        Animation::SetUseScreenLocation(made);
    const AnimationData* data = made->Data();
    // The definition's scale multiplies the element's: 2 with an element scale of 0.5 gives 1.
    // ScaleX and ScaleY are set separately on the body.
    made->mBody.SetScale((data != nullptr ? data->mDef.mScale : 1.0f) * mScale);
    made->mBody.SetScaleXY(mData.ScaleX, mData.ScaleY);
    // The GUI draws its animations anew every frame: no cached draw record.
    made->mAllowDrawCache = false;
    if (made->pChildAnimation != nullptr)
        Animation::ClearFlashSync(made->pChildAnimation);
    mAnimation = made;
    mAnimationGeneration = AnimationManager::sGeneration;
    if (EntityManager* entities = EntitiesOf(*made))
    {
        // The value carries no meaning here; Update tests only whether the component is present.
        const uint8_t skip = 0;
        entities->AddComponent(made->mEntity, ComponentManager::SkipUpdate, &skip);
    }
}

void GUIComponentAnimation::SetAnimation(const std::string& name, int32_t startFrameOffset, bool fromTexture)
{
    if (name.empty())
        return;
    // The name is interned, not just hashed, so that the id can be turned back into text.
    SetAnimation(HashGuid::InternString(name), startFrameOffset, fromTexture);
}

void GUIComponentAnimation::SetAnimationOrTexture(HashGuid id)
{
    SetAnimation(id, 0, GameDataManager::GetAnimationData(id) == nullptr);
}

void GUIComponentAnimation::PlayGraphic()
{
    SetAnimation(mData.Graphic, 0, false);
}

void GUIComponentAnimation::CancelAnimation()
{
    ForgetEndedAnimation();
    if (mAnimation == nullptr)
        return;
    Animation* animation = mAnimation;
    // The member is cleared before the animation is stopped, so anything that reaches back into
    // this element meanwhile finds no animation, and a second cancel does nothing.
    mAnimation = nullptr;
    Animation::Stop(animation, false, false);
    if (AnimationManager* manager = animation->GetManager())
        manager->DestroyAnimation(animation);
}

std::string GUIComponentAnimation::GetAnimationName() const
{
    const Animation* animation = GetAnimation();
    return animation != nullptr ? std::string(animation->GetName()) : std::string();
}

TextureHandle GUIComponentAnimation::GetCurrentTexture() const
{
    const Animation* animation = GetAnimation();
    return animation != nullptr ? animation->GetBaseTexture() : TextureHandle();
}

bool GUIComponentAnimation::IsAtEndFrame() const
{
    const Animation* animation = GetAnimation();
    // No animation counts as ended, so a caller waiting for the end does not wait forever when
    // nothing could be made.
    return animation == nullptr || animation->IsAtEndFrame();
}

void GUIComponentAnimation::ResetState()
{
    CancelAnimation();
    GUIComponent::ResetState();
}

void GUIComponentAnimation::SetPosition(Vector2 position)
{
    ForgetEndedAnimation();
    mPosition = position;
    // The animation gets GetPosition() and not the argument, the same source that Draw and
    // GetBounds use.
    if (mAnimation != nullptr)
        mAnimation->SetLocation(GetPosition());
}

void GUIComponentAnimation::Update(float seconds)
{
    ForgetEndedAnimation();
    const AnimationData* data = mAnimation != nullptr ? mAnimation->Data() : nullptr;
    // The opacity is the one the previous frame's fade left: the animation steps before the fade.
    if (mAnimation != nullptr && (data == nullptr || !data->mDef.mOnlyWhenVisible || mOpacity > 0.0f))
    {
        if (EntityManager* entities = EntitiesOf(*mAnimation))
        {
            // The component is present only until the first step, so it is looked for before
            // removal on each update.
            if (entities->HasComponent(mAnimation->mEntity, ComponentManager::SkipUpdate))
                entities->RemoveComponent(mAnimation->mEntity, ComponentManager::SkipUpdate);
        }
        mAnimation->Update(seconds);
        if (mAnimation->UpdateChain(seconds) == Animation::kChainFinished)
        {
            // The follower and the frame are read before CancelAnimation, which destroys the
            // animation they come from. With mTransferFrameFromThis set and the animation at frame
            // 7, the follower starts 7 frames in; otherwise it starts at 0.
            const HashGuid next = data != nullptr ? data->mDef.mChainTo : HashGuid();
            const int32_t frame = data != nullptr && data->mDef.mTransferFrameFromThis ? mAnimation->GetFrame() : 0;
            CancelAnimation();
            if (!next.empty())
                SetAnimation(next, frame, false);
        }
        // The chain step may have left no animation or a new one, so the callee looks at
        // mAnimation afresh.
        ReloadChangedTextures();
    }
    // The fade runs only toward a colour other than the default one; setting mColor back to the
    // default leaves the tint where it stands.
    if (mData.ColorChangeSpeed > 0.0f && mColor != mDefaultColor && mAnimationColor != mColor)
        mAnimationColor = Color::MoveTowards(mAnimationColor, mColor, mData.ColorChangeSpeed * seconds);
    GUIComponent::Update(seconds);
}

void GUIComponentAnimation::ReloadChangedTextures()
{
    ForgetEndedAnimation();
    if (mAnimation == nullptr || !Debug::sHotLoadMutex.IsInitialised())
        return;
    // The lock is held over the whole search because the list of changed names is both walked and
    // shortened here.
    MutexLock lock(Debug::sHotLoadMutex);
    for (auto name = Debug::sChangedTextures.begin(); name != Debug::sChangedTextures.end(); ++name)
    {
        for (Animation* link = mAnimation; link != nullptr; link = link->pChildAnimation)
        {
            const AnimationData* data = link->Data();
            if (data == nullptr || !(data->mDef.mFilePath == *name))
                continue;
            // The asset manager drops its texture first, so that the reload does not find the old
            // one there.
            if (GameAssetManager::sInstance != nullptr)
                GameAssetManager::sInstance->RemoveTexture(*name);
            link->ReloadTexture();
            Debug::sChangedTextures.erase(name);
            // The erase invalidates the iterator, so the search ends here; further changed names
            // wait for later updates.
            return;
        }
    }
}

void GUIComponentAnimation::Draw()
{
    ForgetEndedAnimation();
    if (!ShouldDraw() || mAnimation == nullptr)
        return;
    // Alpha is brought to the range 0 to 1 and multiplied by the opacity: 255 at opacity 0.5 gives
    // 0.5. The stored tint stays untouched, so the fade does not build up from frame to frame.
    const Color tint =
        Color::WithAlpha(mAnimationColor, static_cast<float>(mAnimationColor.Alpha()) / 255.0f * mOpacity);
    mAnimation->SetLocation(GetPosition());
    float factor = mScale * mScaleModifier;
    if (mData.ScaleWithZoom)
        factor *= Camera::Instance().GetZoom();
    // The scale is computed from the definition each time, not from the animation's current scale,
    // so repeated draws do not multiply it up. Definition 2, element 0.5, modifier 1 and zoom 2
    // give 2.
    mAnimation->SetScale(GetDefinitionScale() * factor);
    mAnimation->SetScaleRadius(mAnimation->GetScaleRadius());
    // The tint and the angle go on the animation's own body, which every animation carries.
    mAnimation->SetColor(tint, HashGuid(), false, true);
    Animation::SetAngle(mAnimation, mAngle, false);
    // Zero seconds prepares the drawing without advancing time, which only Update does.
    mAnimation->UpdateAndPrepare(0.0f);
}

bool GUIComponentAnimation::HasGraphic()
{
    ForgetEndedAnimation();
    if (mAnimation == nullptr)
        return false;
    const AnimationData* data = mAnimation->Data();
    if (data != nullptr)
    {
        // The fade-out animation counts as no graphic even while it is still playing.
        if (!mData.FadeOutAnimation.empty() && mData.FadeOutAnimation == data->mName)
            return false;
        // A definition going from alpha 1 to 0 ends invisible, so it is treated the same way; one
        // that starts at 0 is not.
        if (data->mDef.mStartAlpha > 0.0f && data->mDef.mEndAlpha <= 0.0f)
            return false;
    }
    return GUIComponent::HasGraphic();
}

void GUIComponentAnimation::ApplyDataFlash()
{
    ForgetEndedAnimation();
    GUIComponent::ApplyDataFlash();
    // As lines and buttons flash theirs: endless, between FlashMin and FlashMax.
    if (mAnimation != nullptr)
        mAnimation->UpdateFlash(mData.GetFlashColor(), mData.FlashSpeed, FLT_MAX, mData.FlashMin, mData.FlashMax);
}

void GUIComponentAnimation::StopFlash()
{
    ForgetEndedAnimation();
    GUIComponent::StopFlash();
    if (mAnimation != nullptr)
        Animation::StopFlashing(mAnimation);
}

Rectangle GUIComponentAnimation::GetBounds()
{
    ForgetEndedAnimation();
    if (mAnimation == nullptr)
        return Rectangle();
    mAnimation->SetLocation(GetPosition());
    const Rectangle frame = mAnimation->GetDrawRect();
    const float factor = mScale * GetDefinitionScale();
    const int32_t width = TruncateToInt32(static_cast<float>(frame.width) * mData.ScaleX * factor);
    const int32_t height = TruncateToInt32(static_cast<float>(frame.height) * mData.ScaleY * factor);
    // Half the growth is taken off the corner to keep the centre in place: a frame at x 50, 100
    // wide, scaled by 2 becomes 200 wide at x 0, centred on 100 both times. The integer halving
    // can shift it by half a pixel when the difference is odd.
    return Rectangle(frame.x - (width - frame.width) / 2, frame.y - (height - frame.height) / 2, width, height);
}

std::string& GUIComponentAnimation::GetDebugName(std::string& name)
{
    ForgetEndedAnimation();
    if (mAnimation == nullptr)
        return GUIComponent::GetDebugName(name);
    // The caller's string is overwritten and returned by reference, so the result lives only as
    // long as that string.
    name = "GUComponent DataName = " + mData.Name + ", " + mAnimation->GetDebugText();
    return name;
}

}  // namespace vel
