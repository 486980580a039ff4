// Stand-ins of a GUI element's animation until the animation runtime draws GUI animations. A
// request keeps the name asked for (so owners see what plays and what replaced it) and reports
// through GUIComponentAnimation::sCallRecorder ("SetAnimation <name>", "PlayGraphic"). Instead of
// frames the element shows one still texture: its definition's FilePath, or, for a name without
// definition, the loaded texture of that name (none when there is none); the animation stands at
// its end frame.
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"

namespace vel
{

LeastFormCallRecorder GUIComponentAnimation::sCallRecorder;

void GUIComponentAnimation::ResetState()
{
    CancelAnimation();
    GUIComponent::ResetState();
}

void GUIComponentAnimation::SetAnimation(HashGuid id, int32_t startFrameOffset, bool fromTexture)
{
    if (id.empty())
        return;
    ReportLeastFormCall(sCallRecorder, "The GUI components", std::string("SetAnimation ") + id.c_str());
    if (HasAnimation() && id.EqualsString(mAnimationName))
        return;
    CancelAnimation();
    mAnimationName = id.c_str();
    const AnimationData* definition = fromTexture ? nullptr : GameDataManager::GetAnimationData(id);
    mDefinitionScale = definition != nullptr ? definition->mDef.mScale : 1.0f;
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (assets == nullptr)
        return;
    // A texture asked for and a definition's picture must exist; a plain name shows a texture only
    // when one of that name is loaded.
    const char* requester = mData.Name.empty() ? "GUIComponentAnimation" : mData.Name.c_str();
    if (fromTexture)
        mTexture = assets->GetTexture(id, requester);
    else if (definition != nullptr && !definition->mDef.mFilePath.empty())
        mTexture = assets->GetTexture(definition->mDef.mFilePath, requester);
    else if (definition == nullptr)
        mTexture = assets->FindTextureHandle(id);
}

void GUIComponentAnimation::SetAnimation(const std::string& name, int32_t startFrameOffset, bool fromTexture)
{
    if (name.empty())
        return;
    SetAnimation(HashGuid::InternString(name), startFrameOffset, fromTexture);
}

void GUIComponentAnimation::SetAnimationOrTexture(HashGuid id)
{
    SetAnimation(id, 0, GameDataManager::GetAnimationData(id) == nullptr);
}

void GUIComponentAnimation::PlayGraphic()
{
    ReportLeastFormCall(sCallRecorder, "The GUI components", "PlayGraphic");
}

void GUIComponentAnimation::CancelAnimation()
{
    mAnimationName.clear();
    mTexture = TextureHandle();
    mDefinitionScale = 1.0f;
}

bool GUIComponentAnimation::IsAtEndFrame() const
{
    return true;
}

Rectangle GUIComponentAnimation::GetBounds()
{
    if (!HasAnimation() || !mTexture.IsValid())
        return Rectangle();
    const Vector2 at = GetPosition();
    const float factor = mScale * mDefinitionScale;
    const auto width = static_cast<int32_t>(static_cast<float>(mTexture.GetWidth()) * mData.ScaleX * factor);
    const auto height = static_cast<int32_t>(static_cast<float>(mTexture.GetHeight()) * mData.ScaleY * factor);
    return Rectangle(static_cast<int32_t>(at.x) - width / 2, static_cast<int32_t>(at.y) - height / 2, width, height);
}

void GUIComponentAnimation::Draw()
{
    if (!ShouldDraw() || !HasAnimation() || !mTexture.IsValid())
        return;
    uint32_t index = 0;
    Drawable* drawable = DrawManager::AllocDrawable(index);
    if (drawable == nullptr)
        return;
    *drawable = DrawManager::kDefaultDrawable;
    const Vector2 at = GetPosition();
    drawable->mTexture = mTexture;
    drawable->mPosition = Vector4{at.x, at.y, 0.0f, 0.0f};
    drawable->mOrigin =
        Vector2(static_cast<float>(mTexture.GetWidth()) / 2.0f, static_cast<float>(mTexture.GetHeight()) / 2.0f);
    const float scale = mScale * mScaleModifier * mDefinitionScale;
    drawable->mScale = Vector2(scale * mData.ScaleX, scale * mData.ScaleY);
    drawable->mRotation = mAngle;
    drawable->mColor =
        Color::WithAlpha(mAnimationColor, static_cast<float>(mAnimationColor.Alpha()) / 255.0f * mOpacity);
    drawable->mScreenSpace = mIsInWorldSpace ? 0 : 1;
    DrawManager::SubmitDrawable(index);
}

}  // namespace vel
