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

void GUIComponentAnimation::PlayGraphic()
{
    ReportLeastFormCall(sCallRecorder, "The GUI components", "PlayGraphic");
}

}  // namespace vel
