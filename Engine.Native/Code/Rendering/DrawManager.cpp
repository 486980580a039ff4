#include "Code/Rendering/DrawManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace vel
{

std::function<void(const DrawRequest&)> DrawManager::sRecorder;
bool DrawManager::sEffectReloadRequested = false;
uint32_t DrawManager::sGuiEffect = 0;
uint32_t DrawManager::sWorldEffect = static_cast<uint32_t>(ShaderEffectType::Lighting3DFast);
const Drawable DrawManager::kDefaultDrawable{};
uint32_t DrawManager::sActiveModelTriangles = 0;

void DrawManager::Record(const DrawRequest& request)
{
    if (sRecorder)
        sRecorder(request);
}

namespace
{

// The write slot's drawable of a submission; null (reported) for index 0 or one past the slot,
// whose scratch record is never drawn.
Drawable* TakeSubmitted(uint32_t index)
{
    VEL_CHECK(index != 0, "index != 0", nullptr, "Draw index is 0");
    if (index == 0)
        return nullptr;
    Drawable* drawable = RenderCommands::GetDrawable(index);
    return DrawManager::IsValidDrawableIndex(index) ? drawable : nullptr;
}

void AppendDraw(uint32_t index, float depth)
{
    RenderCommands::AddDraw(index);
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Drawable;
    request.mDrawableIndex = index;
    request.mDepth = depth;
    DrawManager::Record(request);
}

// Blend and depth states of a full-screen quad's batch: opaque copy, no depth test.
constexpr uint8_t kFullscreenBlendState = 5;
constexpr uint8_t kFullscreenDepthState = 1;

// The quad of a full-screen texture in a batch of its own, into the frame being recorded.
void RecordFullscreenQuad(const ForgeTexture* texture, int32_t width, int32_t height, uint32_t effect)
{
    if (!texture)
        return;
    RenderCommands::AddBegin(kFullscreenBlendState, kFullscreenDepthState, 0, static_cast<uint8_t>(effect),
                             RenderParams(), Matrix4::Identity());
    RenderCommands::AddDraw2D(const_cast<ForgeTexture*>(texture),
                              RectangleF(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
                              Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
    RenderCommands::AddEnd();
}

bool sInitialized = false;
// Textures handed to DisposeTexture that no frame has taken yet.
std::mutex sTextureDisposalLock;
std::vector<ForgeTexture*> sTexturesToDispose;
// The records taken in the frame being recorded; the last index handed out.
std::atomic<uint32_t> sDrawableCounter{0};
std::atomic<uint32_t> sDrawableExtCounter{0};
bool sInBegin = false;
uint32_t sCurrentEffect = 0;
Rectangle sFullViewport;
Rectangle sSecondViewport;
Rectangle sViewport;

constexpr int32_t kPlainTextureSize = 4;
constexpr uint32_t kPlainTextureBytes = kPlainTextureSize * kPlainTextureSize * 4;
// Each effect's vertex and fragment shader files, in effect order. Effects that read the same
// vertex inputs share a vertex shader (and so its vertex buffers).
struct EffectFiles
{
    const char* mName;
    const char* mVertex;
};
constexpr const char* kWorldVertex = "World.vert";
constexpr const char* kScreenVertex = "Sprite.vert";
constexpr const char* kTextVertex = "Text.vert";
constexpr EffectFiles kEffectFiles[] = {
    {"AddColor", kWorldVertex},
    {"AddColorMultiplyAndLerp", kWorldVertex},
    {"AddColorMultiplyAndLerpYRB", kWorldVertex},
    {"AlphaMask", kScreenVertex},
    {"Blit2D", kScreenVertex},
    {"Blit2DDepth", kScreenVertex},
    {"Blit2DInv", kScreenVertex},
    {"BloomCombine", kScreenVertex},
    {"BloomExtract", kScreenVertex},
    {"ColorBurn2D", kScreenVertex},
    {"ColorGrading", kScreenVertex},
    {"ColorGradingLerp", kScreenVertex},
    {"DarkerColor2D", kScreenVertex},
    {"DebugZ", kScreenVertex},
    {"Default", kWorldVertex},
    {"DefaultBlank", kWorldVertex},
    {"Displacement2D", kScreenVertex},
    {"DistanceFieldFancy", kTextVertex},
    {"DistanceFieldText", kTextVertex},
    {"EditorOutline", kWorldVertex},
    {"GaussianBlur", kScreenVertex},
    {"GaussianBlurWithBloomExtract", kScreenVertex},
    {"Granny3D", "Granny3D.vert"},
    {"Granny3DSprite", kWorldVertex},
    {"Light", kWorldVertex},
    {"LightAndShadow", kWorldVertex},
    {"LighterColor2D", kScreenVertex},
    {"Lighting3DAlpha", kWorldVertex},
    {"Lighting3DFast", kWorldVertex},
    {"MultiplyAndLerp", kWorldVertex},
    {"MultiplyAndLerpYRB", kWorldVertex},
    {"Multiplicative", kWorldVertex},
    {"NonPremul", kScreenVertex},
    {"Outline", kWorldVertex},
    {"Overlay2D", kScreenVertex},
    {"Overlay2DHardwareAdd", kScreenVertex},
    {"Overlay2DHardwareSub", kScreenVertex},
    {"RadialBlur", kScreenVertex},
    {"Shadow3D", "Shadow3D.vert"},
    {"Supersample3D", kScreenVertex},
    {"ShadowCast3D", "ShadowCast3D.vert"},
    {"ShadowMap", kScreenVertex},
    {"Shroud", kScreenVertex},
    {"Thumbnail3D", "Thumbnail3D.vert"},
    {"YUVA", kWorldVertex},
    {"YUVAAddColor", kWorldVertex},
    {"YUVAMask", kWorldVertex},
    {"YUVAMaskDebug", kWorldVertex},
    {"ZOnly", kWorldVertex},
};

void AddShaderEffects()
{
    for (const EffectFiles& files : kEffectFiles)
    {
        const std::string fragment = std::string(files.mName) + ".frag";
        ForgeRenderer::AddShader(files.mName, files.mVertex, fragment.c_str(), "main");
    }
    VEL_LOG(kLogInfo, "Finished adding shader files");
    ForgeRenderer::FinishAddingShaders();
    VEL_LOG(kLogInfo, "Finished adding shader resources");
}

Texture2D* sWhiteTexture = nullptr;
Texture2D* sBlankTexture = nullptr;
TextureHandle sWhiteTextureHandle;
TextureHandle sBlankTextureHandle;

// A texture of one colour, every byte `value`.
Texture2D* CreatePlainTexture(const char* name, uint8_t value)
{
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kPlainTextureBytes));
    if (!pixels)
        return nullptr;
    memset(pixels, value, kPlainTextureBytes);
    return ForgeRenderer::CreateTexture2D(kPlainTextureSize, kPlainTextureSize, SurfaceFormat::Color, pixels,
                                          kPlainTextureBytes, name, 0, 1, false);
}

}  // namespace

void DrawManager::Init(const Rectangle& fullViewport, const Rectangle& secondViewport, int32_t unused)
{
    if (sInitialized)
        return;
    sFullViewport = fullViewport;
    sSecondViewport = secondViewport;
    sViewport = fullViewport;
    sInitialized = true;
    RenderCommands::Initialize();
    Load();
}

void DrawManager::Load()
{
    sWhiteTexture = CreatePlainTexture("whiteTexture", 255);
    sBlankTexture = CreatePlainTexture("blankTexture", 0);
    if (sWhiteTexture)
        sWhiteTextureHandle = TextureHandleManager::CreateHandle(sWhiteTexture, HashGuid("whiteTexture"));
    if (sBlankTexture)
        sBlankTextureHandle = TextureHandleManager::CreateHandle(sBlankTexture, HashGuid("blankTexture"));
    ForgeRenderer::BLANK_TEXTURE_PTR = sBlankTexture;
    AddShaderEffects();
}

void DrawManager::Exit()
{
    {
        std::lock_guard<std::mutex> lock(sTextureDisposalLock);
        for (ForgeTexture* texture : sTexturesToDispose)
            ForgeRenderer::RemoveTexture(texture, true);
        sTexturesToDispose.clear();
    }
    TextureHandleManager::ReleaseHandle(sWhiteTextureHandle);
    TextureHandleManager::ReleaseHandle(sBlankTextureHandle);
    sWhiteTextureHandle = TextureHandle();
    sBlankTextureHandle = TextureHandle();
    ForgeRenderer::RemoveTexture(sWhiteTexture, true);
    ForgeRenderer::RemoveTexture(sBlankTexture, true);
    sWhiteTexture = nullptr;
    sBlankTexture = nullptr;
    ForgeRenderer::BLANK_TEXTURE_PTR = nullptr;
    if (ForgeRenderer::GetRenderer() != nullptr)
    {
        ForgeRenderer::Unload(false);
        ForgeRenderer::Exit();
    }
    RenderCommands::Exit();
    sInitialized = false;
}

bool DrawManager::IsInitialized()
{
    return sInitialized;
}

void DrawManager::MarkZPass(bool begin)
{
    RenderCommands::AddMarkZPass(begin);
}

void DrawManager::SetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* depthTarget, uint32_t flags)
{
    RenderCommands::AddSetRenderTarget(colorTarget ? colorTarget : ForgeRenderer::GetSwapChainTarget(), nullptr,
                                       depthTarget);
    if (colorTarget == nullptr)
        sViewport = sFullViewport;
    else
        sViewport = Rectangle(0, 0, static_cast<int32_t>(colorTarget->mWidth), static_cast<int32_t>(colorTarget->mHeight));
}

void DrawManager::Clear(Color color, bool clearColor, bool clearDepth, bool clearStencil)
{
    RenderCommands::AddClear(color, clearColor, clearDepth, clearStencil);
}

void DrawManager::SetViewport(const Rectangle& viewport)
{
    RenderCommands::AddSetViewport(viewport);
    sViewport = viewport;
}

Rectangle DrawManager::GetViewport()
{
    return sViewport;
}

void DrawManager::RequestRenderMeshCacheReset()
{
    RenderCommands::RequestMeshCacheReset();
}

void DrawManager::EndFrameRecording()
{
    // Without a frame ring (before Init, after Exit) there is no slot to hand the counts to.
    if (RenderCommands::GetDrawablesCapacity() == 0)
    {
        sDrawableCounter = 0;
        sDrawableExtCounter = 0;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(sTextureDisposalLock);
        RenderCommands::QueueTextureDisposals(sTexturesToDispose);
    }
    RenderCommands::SetDrawableCount(sDrawableCounter.exchange(0) + 1);
    RenderCommands::SetDrawableExtCount(sDrawableExtCounter.exchange(0) + 1);
}

void DrawManager::DisposeTexture(ForgeTexture* texture)
{
    if (!texture)
        return;
    if (RenderCommands::GetDrawablesCapacity() == 0)
    {
        ForgeRenderer::RemoveTexture(texture, false);
        return;
    }
    std::lock_guard<std::mutex> lock(sTextureDisposalLock);
    sTexturesToDispose.push_back(texture);
}

Drawable* DrawManager::AllocDrawable(uint32_t& index)
{
    index = sDrawableCounter.fetch_add(1) + 1;
    return RenderCommands::GetDrawable(index);
}

DrawableExt* DrawManager::AllocDrawableExt(uint32_t& index)
{
    index = sDrawableExtCounter.fetch_add(1) + 1;
    return RenderCommands::GetDrawableExt(index);
}

Drawable* DrawManager::GetDrawable(uint32_t index)
{
    return RenderCommands::GetDrawable(index);
}

DrawableExt* DrawManager::GetDrawableExt(uint32_t index)
{
    return RenderCommands::GetDrawableExt(index);
}

bool DrawManager::IsValidDrawableIndex(uint32_t index)
{
    return index != 0 && index < RenderCommands::GetDrawablesCapacity();
}

bool DrawManager::IsValidDrawableExtIndex(uint32_t index)
{
    return index != 0 && index < RenderCommands::GetDrawableExtsCapacity();
}

void DrawManager::SubmitDrawableWithDepth(uint32_t index, float depth)
{
    if (Drawable* drawable = TakeSubmitted(index))
    {
        drawable->mDepth = depth;
        AppendDraw(index, depth);
    }
}

void DrawManager::SubmitDrawable(uint32_t index)
{
    if (const Drawable* drawable = TakeSubmitted(index))
        AppendDraw(index, drawable->mDepth);
}

void DrawManager::Begin(uint32_t effect, uint8_t blendState, uint8_t depthState, uint8_t flag,
                        const RenderParams* params)
{
    VEL_CHECK(!sInBegin, "!IN_BEGIN", nullptr);
    sCurrentEffect = effect;
    sInBegin = true;
    if (!sRecorder)
        return;
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Begin;
    request.mEffect = effect;
    request.mBlendState = blendState;
    request.mDepthState = depthState;
    request.mFlag = flag;
    if (params)
        request.mParams = *params;
    DrawManager::Record(request);
}

void DrawManager::End()
{
    sInBegin = false;
    DrawRequest request;
    request.mKind = DrawRequest::Kind::End;
    DrawManager::Record(request);
}

bool DrawManager::IsInBegin()
{
    return sInBegin;
}

uint32_t DrawManager::GetCurrentEffect()
{
    return sCurrentEffect;
}

const ForgeTexture* DrawManager::GetWhiteTexture()
{
    return sWhiteTexture;
}

TextureHandle DrawManager::GetWhiteTextureHandle()
{
    return sWhiteTextureHandle;
}

TextureHandle DrawManager::GetBlankTextureHandle()
{
    return sBlankTextureHandle;
}

void DrawManager::DrawFullscreenTexture(const ForgeTexture* texture, int32_t width, int32_t height, uint32_t effect)
{
    Begin(effect, kFullscreenBlendState, kFullscreenDepthState, 0);
    DrawRequest request;
    request.mKind = DrawRequest::Kind::FullscreenTexture;
    request.mRectangle = RectangleF(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    request.mTexture = texture;
    request.mEffect = effect;
    request.mNoParallax = true;
    DrawManager::Record(request);
    RecordFullscreenQuad(texture, width, height, effect);
    End();
}

void DrawManager::Finish()
{
    if (ForgeRenderer::CmdRecord_BeginFrame())
    {
        RenderCommands::Run();
        ForgeRenderer::CmdRecord_EndFrame();
    }
    else
    {
        RenderCommands::DiscardReadSlot();
    }
    // The frame that released these handles has been drawn (or dropped).
    TextureHandleManager::FlushReleases();
}

Rectangle DrawManager::GetFullViewport()
{
    return sFullViewport;
}

}  // namespace vel
