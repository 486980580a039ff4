// Stand-ins of a GUI element's animation until the animation runtime is built: nothing plays; a
// request with a name and a replay of the graphic report through GUIComponentAnimation::sCallRecorder
// ("SetAnimation <name>", "PlayGraphic"); no element plays an animation (silent).
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"

namespace vel
{

LeastFormCallRecorder GUIComponentAnimation::sCallRecorder;

void GUIComponentAnimation::SetAnimation(const std::string& name, int32_t startFrameOffset, bool fromTexture)
{
    if (name.empty())
        return;
    ReportLeastFormCall(sCallRecorder, "The GUI components", "SetAnimation " + name);
}

bool GUIComponentAnimation::IsPlayingAnimation() const
{
    return false;
}

void GUIComponentAnimation::PlayGraphic()
{
    ReportLeastFormCall(sCallRecorder, "The GUI components", "PlayGraphic");
}

}  // namespace vel
