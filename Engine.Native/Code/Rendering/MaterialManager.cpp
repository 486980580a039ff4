#include "Code/Rendering/MaterialManager.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void MaterialManager::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The renderer", "MaterialManager CleanUp");
}

}  // namespace vel
