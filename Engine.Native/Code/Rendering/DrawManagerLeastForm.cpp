// Stand-ins of model drawing until it is built. On the render side models and ground shadows are
// not drawn; each reports through DrawManager::sExecuteRecorder: "ExecuteDrawModel <model>",
// "ExecuteDrawModelPlain <model>", "ExecuteDrawModelShadowMap <model>", "ExecuteDrawGroundShadow
// <drawable index>".
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommandRecords.h"

#include <string>

namespace vel
{

LeastFormCallRecorder DrawManager::sExecuteRecorder;

namespace
{

void ReportNothingDone(const std::string& call)
{
    ReportLeastFormCall(DrawManager::sExecuteRecorder, "Scene drawing", call);
}

}  // namespace

void DrawManager::ExecuteDrawModel(const RenderCommandDraw3D& command, uint32_t drawableIndex, uint32_t boneOffset,
                                   HashGuid modelId)
{
    ReportNothingDone(std::string("ExecuteDrawModel ") + modelId.c_str());
}

void DrawManager::ExecuteDrawModelPlain(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                        uint32_t boneOffset, HashGuid modelId)
{
    ReportNothingDone(std::string("ExecuteDrawModelPlain ") + modelId.c_str());
}

void DrawManager::ExecuteDrawModelShadowMap(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                            uint32_t boneOffset, HashGuid modelId)
{
    ReportNothingDone(std::string("ExecuteDrawModelShadowMap ") + modelId.c_str());
}

void DrawManager::ExecuteDrawGroundShadow(RenderMesh* mesh, uint32_t drawableIndex, uint32_t value)
{
    ReportNothingDone("ExecuteDrawGroundShadow " + std::to_string(drawableIndex));
}

}  // namespace vel
