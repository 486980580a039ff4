// Stand-ins of a GUI element's animation until the animation runtime draws GUI animations: nothing
// plays or draws. A request keeps the name asked for (so owners see what plays and what replaced
// it) and reports through GUIComponentAnimation::sCallRecorder ("SetAnimation <name>",
// "PlayGraphic"); the playing animation has no texture and stands at its end frame.
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"

#include "Code/DataStructures/GameDataManager.h"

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
    mAnimationName = id.c_str();
    ReportLeastFormCall(sCallRecorder, "The GUI components", "SetAnimation " + mAnimationName);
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
}

TextureHandle GUIComponentAnimation::GetCurrentTexture() const
{
    return TextureHandle();
}

bool GUIComponentAnimation::IsAtEndFrame() const
{
    return true;
}

}  // namespace vel
