#include "Rendering/MaterialManager.h"

#include "Debug/LeastForm.h"

namespace vel
{

void MaterialManager::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The renderer", "MaterialManager CleanUp");
}

}  // namespace vel
