#include "Code/Rendering/RenderTargetManager.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void RenderTargetManager::ReleaseAll()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The renderer", "RenderTargetManager ReleaseAll");
}

}  // namespace vel
