// The two steps through which the draw manager creates the shader effects.
//
// Least form: the shader effects (compiling each effect's shader pair, its vertex layout,
// resources, root signature and descriptor sets) are not built yet; adding an effect and
// finishing them are reported as calls that did nothing.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/LeastForm.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Platform/Os/Log.h"

#include <string>

namespace vel
{
namespace
{
constexpr const char* kShaderEffectsOwner = "The shader effects";
}  // namespace

bool addShaderEffect(const char* shader, const char* vertexFile, const char* fragmentFile,
                     const char* entryPointName)
{
    ReportLeastFormCall(LeastFormCallRecorder(), kShaderEffectsOwner,
                        std::string("addShaderEffect ") + shader + " " + vertexFile + " " + fragmentFile);
    return true;
}

void ForgeRenderer::AddShader(const char* shader, const char* vertexFile, const char* fragmentFile,
                              const char* entryPointName)
{
    VEL_CHECK(shader != nullptr, "shader", nullptr);
    VEL_CHECK(vertexFile != nullptr, "vert", nullptr);
    VEL_CHECK(fragmentFile != nullptr, "frag", nullptr);
    VEL_CHECK(entryPointName != nullptr, "entryPointName", nullptr);
    if (!shader || !vertexFile || !fragmentFile || !entryPointName)
        return;
    if (!addShaderEffect(shader, vertexFile, fragmentFile, entryPointName))
    {
        VEL_LOG(kLogError, "Adding shader failed:%s ", shader);
        VEL_REPORT("false", nullptr, "Adding shader failed:%s ", shader);
    }
}

void ForgeRenderer::FinishAddingShaders()
{
    ReportLeastFormCall(LeastFormCallRecorder(), kShaderEffectsOwner, "FinishAddingShaders");
}

}  // namespace vel
