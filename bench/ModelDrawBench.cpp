// Model drawing per frame beside Irrlicht's skinned scene nodes, on the demo figure of the build's
// content (Content/GR2/Demo/DemoFigure.gr2: four bones, a textured body and its outline, a shadow
// mesh that ordinary draws skip). An item is one frame of 180 figures at 256 x 256: each figure
// draws two meshes with per-batch uniforms of their own, and the renderer holds 363 sets of them
// for the Granny3D effect per frame, so 181 figures is as many as one frame can draw.
//   BM_ModelDrawRecordAndReplay  the draw manager records 180 DrawModel calls in a Granny3D batch
//       (bone matrices appended to the frame slot, the per-batch uniforms reset first), publishes
//       the frame and replays it on the headless renderer: per mesh the uniforms, the bone palette
//       from the bump allocator and the draw, then the frame's submission and present
//   BM_IrrlichtSkinnedNodes      Irrlicht's OpenGL driver drawing 180 IAnimatedMeshSceneNodes of
//       the same mesh and skeleton (body and outline), each skinned every frame, in a 256 x 256
//       window; skipped without a display (run it under Xvfb: xvfb-run -s "-screen 0 640x480x24")
// Both sides end the frame with a present. The ratio is of the two frame times.
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Support/HeadlessBenchRenderer.h"
#include "Support/ModelDrawIrrlicht.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
using namespace vel;
using namespace vel::bench;

constexpr int32_t kDrawSide = 256;
constexpr int kDrawFigures = 180;
constexpr int kDrawColumns = 20;
constexpr float kDrawSpacing = 12.0f;
constexpr int32_t kDrawTextureSide = 4;
const char* const kDrawFigureName = "DemoFigure";
const char* const kDrawFigureUniforms[] = {"ObjToWorld",    "BoneMatrices", "ObjColor",    "ShouldAdd",
                                           "LerpColor",     "TextureOffset", "MaskAnimation", "MaskAlpha",
                                           "TotalHeight",   "StartHeight",  "DiscardHeight"};

std::filesystem::path DrawContentFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Content";
}

TextureHandle DrawRedTexture()
{
    constexpr uint32_t kBytes = kDrawTextureSide * kDrawTextureSide * 4;
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kBytes));
    for (uint32_t i = 0; i < kBytes; i += 4)
    {
        pixels[i] = 0;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    Texture2D* texture = ForgeRenderer::CreateTexture2D(kDrawTextureSide, kDrawTextureSide, SurfaceFormat::Color,
                                                        pixels, kBytes, "benchFigureRed", 0, 1, true);
    return TextureHandleManager::CreateHandle(texture, HashGuid("benchFigureRed"));
}

// The draw manager on the headless renderer with the game's frame ring, and the figure posed at
// rest.
struct OurFigureScene
{
    AppWindow mWindow;
    GrannyModel mPose;
    TextureHandle mRed;
    RenderParams mParams;
    bool mStarted = false;
    bool mReady = false;

    OurFigureScene()
    {
        Log::SetConsoleLevels(kLogError);
        const std::filesystem::path content = DrawContentFolder();
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (content / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourceModels, (content / "GR2").string());
        if (!StartHeadlessRenderer(mWindow, "Model drawing", kDrawSide, kDrawSide))
            return;
        const Rectangle viewport(0, 0, kDrawSide, kDrawSide);
        Resolution::sFullViewport = viewport;
        Resolution::sViewport = viewport;
        Resolution::sScale = Vector2(1.0f, 1.0f);
        Resolution::sScaleMatrix = Matrix4::Identity();
        TextureHandleManager::Init();
        DrawManager::Init(viewport, viewport, nullptr);
        RenderCommands::CreateSyncObjects();
        mStarted = true;
        const HashGuid figure = HashGuid::InternString(kDrawFigureName);
        Granny3D::LoadModelData(figure);
        if (Granny3D::GetModelData().count(figure) == 0)
            return;
        mPose.Init(figure, figure);
        mPose.UpdateAnimations(0.0f);
        mPose.BuildWorldPose();
        mRed = DrawRedTexture();
        const Vector2 centre(kDrawSide * 0.5f, kDrawSide * 0.5f);
        mParams.SetMatrix(HashGuid("ViewToClipCenter"),
                          ForgeRenderer::GetIsometricViewProjection(centre, 1.0f, Vector2(kDrawSide, kDrawSide)));
        mReady = true;
    }

    ~OurFigureScene()
    {
        if (mReady)
            mPose.Dispose();
        if (mRed.IsValid())
        {
            ForgeTexture* texture = mRed.GetTexture();
            TextureHandleManager::ReleaseHandle(mRed);
            ForgeRenderer::RemoveTexture(texture, true);
        }
        if (mStarted)
        {
            DrawManager::Exit();
            TextureHandleManager::Exit();
        }
        mWindow.Destroy();
    }

    void RecordFigure(int i, const Matrix4* bones)
    {
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        *drawable = DrawManager::kDefaultDrawable;
        drawable->mPosition = Vector4{8.0f + float(i % kDrawColumns) * kDrawSpacing,
                                      48.0f + float(i / kDrawColumns) * kDrawSpacing * 2.0f, 0.0f, 0.0f};
        drawable->mScale = Vector2(0.5f, 0.5f);
        drawable->mOutlineColor = Color(0, 0, 255, 255);
        uint32_t extIndex = 0;
        DrawableExt* ext = DrawManager::AllocDrawableExt(extIndex);
        ext->Reset();
        ext->mModelTextures[0] = mRed;
        drawable->mDrawableExtIndex = extIndex;
        DrawManager::DrawModel(index, HashGuid(kDrawFigureName), bones, 0);
    }

    void Frame()
    {
        Granny3D::ResetActiveTriangleCount();
        DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
        DrawManager::Clear(Color(32, 32, 32, 255), true, true, false);
        for (const char* uniform : kDrawFigureUniforms)
            DrawManager::ResetResourceData3D(HashGuid("Granny3D"), HashGuid(uniform));
        const Matrix4 view = Matrix4::Identity();
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Granny3D), ForgeCommonBlendState::Opaque,
                           ForgeCommonDepthState::DepthReadWrite, 0, &mParams, &view);
        const auto* bones = reinterpret_cast<const Matrix4*>(mPose.GetWorldPoseMatrices());
        for (int i = 0; i < kDrawFigures; ++i)
            RecordFigure(i, bones);
        DrawManager::End();
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::SetRenderCamera(Vector2(kDrawSide * 0.5f, kDrawSide * 0.5f), 1.0f);
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }
};

// The figure's file read as plain data for Irrlicht: the skeleton and the body and outline meshes.
bool ReadDrawFigure(DrawFigure& out)
{
    const std::string path = (DrawContentFolder() / "GR2/Demo/DemoFigure.gr2").string();
    GrannyFile* file = GrannyReadEntireFile(path.c_str());
    GrannyFileInfo* info = file ? GrannyGetFileInfo(file) : nullptr;
    if (!info || info->SkeletonCount == 0)
    {
        if (file)
            GrannyFreeFile(file);
        return false;
    }
    const GrannySkeleton& skeleton = *info->Skeletons[0];
    for (int32_t b = 0; b < skeleton.BoneCount; ++b)
    {
        const GrannySkeletonBone& bone = skeleton.Bones[b];
        const float* rest = bone.LocalTransform.Position;
        out.mJoints.push_back(DrawFigureJoint{bone.Name, bone.ParentIndex, {rest[0], rest[1], rest[2]}});
    }
    auto jointOf = [&](const char* name) {
        for (size_t j = 0; j < out.mJoints.size(); ++j)
            if (out.mJoints[j].mName == name)
                return int32_t(j);
        return 0;
    };
    for (int32_t m = 0; m < info->MeshCount; ++m)
    {
        const GrannyMesh& mesh = *info->Meshes[m];
        if (strstr(mesh.Name, "ShadowMesh"))
            continue;
        DrawFigureMesh& target = out.mMeshes.emplace_back();
        for (int32_t v = 0; v < mesh.PrimaryVertexData->VertexCount; ++v)
        {
            const GrannySkinnedVertex& source = mesh.PrimaryVertexData->Vertices[v];
            const int32_t binding = source.BoneIndices[0];
            target.mVertices.push_back(
                DrawFigureVertex{{source.Position[0], source.Position[1], source.Position[2]},
                                 {source.Normal[0], source.Normal[1], source.Normal[2]},
                                 {source.UV[0], source.UV[1]},
                                 binding < mesh.BoneBindingCount ? jointOf(mesh.BoneBindings[binding].BoneName) : 0});
        }
        target.mIndices.assign(mesh.Indices, mesh.Indices + mesh.IndexCount);
    }
    GrannyFreeFile(file);
    return true;
}

void BM_ModelDrawRecordAndReplay(benchmark::State& state)
{
    OurFigureScene scene;
    if (!scene.mReady)
    {
        state.SkipWithError("the headless renderer or the demo figure did not start");
        return;
    }
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModelDrawRecordAndReplay)->Unit(benchmark::kMillisecond);

void BM_IrrlichtSkinnedNodes(benchmark::State& state)
{
    DrawFigure figure;
    if (!ReadDrawFigure(figure))
    {
        state.SkipWithError("the demo figure did not read");
        return;
    }
    IrrlichtFigureScene scene(figure, kDrawFigures, kDrawSide);
    if (!scene.IsReady())
    {
        state.SkipWithError("no display for Irrlicht's OpenGL window");
        return;
    }
    for (auto _ : state)
        scene.DrawFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IrrlichtSkinnedNodes)->Unit(benchmark::kMillisecond);

}  // namespace
