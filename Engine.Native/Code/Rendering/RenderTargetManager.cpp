#include "Rendering/RenderTargetManager.h"

#include "Debug/LeastForm.h"

namespace vel
{

void RenderTargetManager::ReleaseAll()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The renderer", "RenderTargetManager ReleaseAll");
}

}  // namespace vel
