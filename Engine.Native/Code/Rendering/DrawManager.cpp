// The draw manager's record side, start-up and shut-down: batches, submissions and state commands
// into the frame ring's write slot, the frame's end and the deferred disposals, the effects read
// from their ".shader" files, and the blend-mode tables.
#include "Code/Rendering/DrawManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/TextTokenizer.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BlendMode.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

// Optional listener for what is recorded; while it is empty, Record does nothing.
std::function<void(const DrawRequest&)> DrawManager::sRecorder;
bool DrawManager::sEffectReloadRequested = false;
uint32_t DrawManager::sGuiEffect = 0;
uint32_t DrawManager::sWorldEffect = static_cast<uint32_t>(ShaderEffectType::Lighting3DFast);
const Drawable DrawManager::kDefaultDrawable{};

// Does not look at the frame ring, so a recorder also receives requests made before Init, when no
// command is stored.
void DrawManager::Record(const DrawRequest& request)
{
    if (sRecorder)
        sRecorder(request);
}

namespace
{

// The first value past the effects. Begin stores it for any effect out of range, and the
// blend-mode table uses it for modes without an effect of their own.
constexpr uint32_t kMaxEffect = static_cast<uint32_t>(ShaderEffectType::Max);
// The batch state the record side starts with, before the first Begin.
constexpr uint32_t kInitialRecordEffect = static_cast<uint32_t>(ShaderEffectType::Lighting3DFast);
// The same state as the Alpha row of the blend-mode table below.
constexpr uint8_t kInitialRecordBlendState = 1;
constexpr int32_t kPlainTextureSize = 4;
// 4 x 4 pixels of 4 bytes each, 64 bytes.
constexpr uint32_t kPlainTextureBytes = kPlainTextureSize * kPlainTextureSize * 4;
// "ShaderEffectType::" before every effect name of the renderer.
constexpr size_t kEffectNamePrefixLength = 18;
constexpr const char* kShaderFileExtension = ".shader";
// Both extensions have five characters, which lets CopyShaderName append either one with the same
// fixed length.
constexpr const char* kVertexExtension = ".vert";
constexpr const char* kFragmentExtension = ".frag";
// A UTF-32 mark takes four bytes and a UTF-8 mark three, so four covers both.
constexpr uint32_t kLongestByteOrderMark = 4;

// The record side (main thread, except the counters and the texture disposals).
struct RecordSide
{
    // Set by Init only, whereas the flag below can also come from a direct call of Load; Exit
    // needs to tell the two apart.
    bool mInitialized = false;
    // Load made the textures and effects; Exit releases them also when Init never ran.
    bool mLoaded = false;
    // These two flags follow the order of recording, not of replay: they tell what the main thread
    // has opened so far.
    bool mInBegin = false;
    bool mInZPassMain = false;
    uint32_t mEffect = kInitialRecordEffect;
    uint8_t mBlendState = kInitialRecordBlendState;
    Matrix4 mViewMatrix = Matrix4::Identity();
    Rectangle mViewport;
    Rectangle mScissor;
    // Both targets are borrowed. The colour target is the resolved one, so after
    // SetRenderTarget(nullptr, ...) it is the swap chain's target.
    RenderTarget2D* mColorTarget = nullptr;
    RenderTarget2D* mDepthTarget = nullptr;
    // Counts down with each DrawString and is refilled by EndFrameRecording.
    int32_t mTextBudget = 0;
    uint32_t mMoviesHandedToFrame = 0;
    // Movies whose last reference is gone but which a recorded frame may still draw.
    std::vector<Bink::Movie*> mMoviesToDispose;
};

RecordSide sRecordSide;
// Textures handed to DisposeTexture that no frame has taken yet (any thread).
std::mutex sTextureDisposalLock;
// Shared between threads, so it is touched only while the lock above is held.
std::vector<ForgeTexture*> sTexturesToDispose;
// The records taken in the frame being recorded; the last index handed out.
std::atomic<uint32_t> sDrawableCounter{0};
// Adding to a counter never fails, so both can run past the capacity of the slot; the validity
// tests on the index catch that.
std::atomic<uint32_t> sDrawableExtCounter{0};

Texture2D* sWhiteTexture = nullptr;
Texture2D* sBlankTexture = nullptr;
TextureHandle sWhiteTextureHandle;
TextureHandle sBlankTextureHandle;
// Indexed by effect number, filled by ReadShaderFiles and read by AddShaderEffects, which
// therefore has to come second.
ShaderFileNames sEffectFiles[kShaderEffectCount];

// A capacity of zero means there is no ring, as before Init and after Exit. The state setters ask
// this before adding a command but update the record side either way, so their getters answer
// without a ring too.
bool HasFrameRing()
{
    return RenderCommands::GetDrawablesCapacity() != 0;
}

// The write slot's drawable of a submission; null (reported) for index 0 or one past the slot,
// whose scratch record is never drawn.
Drawable* TakeSubmitted(uint32_t index)
{
    VEL_CHECK(index != 0, "index != 0", nullptr, "Draw index is 0");
    if (index == 0)
        return nullptr;
    // The lookup comes first, and its result is used only if the index lies inside the slot.
    Drawable* drawable = RenderCommands::GetDrawable(index);
    return DrawManager::IsValidDrawableIndex(index) ? drawable : nullptr;
}

void RecordDrawRequest(uint32_t index, float depth)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Drawable;
    request.mDrawableIndex = index;
    request.mDepth = depth;
    DrawManager::Record(request);
}

// Keeps the command list and the recorder in step: a draw accepted for one is announced to the
// other.
void AppendDraw(uint32_t index, float depth)
{
    RenderCommands::AddDraw(index);
    RecordDrawRequest(index, depth);
}

// A texture of one colour, every byte `value`.
Texture2D* CreatePlainTexture(const char* name, uint8_t value)
{
    // Gives null when the pixel memory cannot be had; CreatePlainTextures then makes no handle for
    // that texture.
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kPlainTextureBytes));
    if (!pixels)
        return nullptr;
    memset(pixels, value, kPlainTextureBytes);
    return ForgeRenderer::CreateTexture2D(kPlainTextureSize, kPlainTextureSize, SurfaceFormat::Color, pixels,
                                          kPlainTextureBytes, name, 0, 1, false);
}

void CreatePlainTextures()
{
    // With every byte alike, 255 gives opaque white and 0 gives black with zero alpha.
    sWhiteTexture = CreatePlainTexture("whiteTexture", 255);
    sBlankTexture = CreatePlainTexture("blankTexture", 0);
    if (sWhiteTexture)
        sWhiteTextureHandle = TextureHandleManager::CreateHandle(sWhiteTexture, HashGuid("whiteTexture"));
    if (sBlankTexture)
        sBlankTextureHandle = TextureHandleManager::CreateHandle(sBlankTexture, HashGuid("blankTexture"));
    ForgeRenderer::BLANK_TEXTURE_PTR = sBlankTexture;
}

void RemovePlainTextures()
{
    // The handles go before the textures they name, so no handle is left referring to a removed
    // texture. Afterwards the globals are reset, and a later Load starts from empty values.
    TextureHandleManager::ReleaseHandle(sWhiteTextureHandle);
    TextureHandleManager::ReleaseHandle(sBlankTextureHandle);
    sWhiteTextureHandle = TextureHandle();
    sBlankTextureHandle = TextureHandle();
    ForgeRenderer::RemoveTexture(sWhiteTexture, true);
    ForgeRenderer::RemoveTexture(sBlankTexture, true);
    sWhiteTexture = nullptr;
    sBlankTexture = nullptr;
    ForgeRenderer::BLANK_TEXTURE_PTR = nullptr;
}

// A name with a NUL or another control byte (which a cut multi-byte character can carry into a
// word) would not reach the file system as written.
bool HasControlByte(const TextTokenizer& tokenizer, const TextToken& name)
{
    // The token is an offset and a length into the tokenizer's text, with no terminator of its
    // own, so the scan is bounded by the length.
    const char* text = tokenizer.mData + name.mOffset;
    return std::any_of(text, text + name.mLength, [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would fall below 0x20; the
        // cast keeps the bytes of UTF-8 letters acceptable.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// The name after a directive, cut to what its buffer holds, with its extension. A token that is
// not a word (a line break, a blank, punctuation, the end) names nothing and leaves it empty.
void CopyShaderName(const TextTokenizer& tokenizer, const TextToken& name, char* buffer, const char* extension,
                    const char* bufferName, const char* expression)
{
    // Emptied first, so each early return leaves "no name" instead of what an earlier directive
    // wrote.
    buffer[0] = '\0';
    if (name.mType != TokenType::Word || HasControlByte(tokenizer, name))
        return;
    // A name that is too long is reported but not refused: the cut name is still used.
    if (name.mLength > DrawManager::kMaxShaderNameLength)
    {
        const std::string text = tokenizer.TokenText(name);
        VEL_LOG(kLogError, "%s too small (%d) for name %s", bufferName,
                static_cast<int32_t>(DrawManager::kMaxShaderNameLength + 1), text.c_str());
        VEL_REPORT(expression, nullptr);
    }
    // The extension overwrites the terminator of the copy, so "Sprite" becomes "Sprite.vert". The
    // buffer needs room for the longest name, the extension and one terminator.
    const uint64_t copied = tokenizer.CopyTokenText(name, buffer, DrawManager::kMaxShaderNameLength + 1);
    memcpy(buffer + copied, extension, ShaderFileNames::kExtensionLength);
    buffer[copied + ShaderFileNames::kExtensionLength] = '\0';
}

// A file name the resource layer is asked for: no parent step, no folder and no drive.
bool IsPlainShaderFileName(const char* name)
{
    // "Sprite.vert" passes; "../Sprite.vert", "sub/Sprite.vert" and "C:Sprite.vert" do not. Two
    // dots in a row are refused anywhere in the name, and so is an empty name.
    const std::string_view text(name);
    return !text.empty() && text.find("..") == std::string_view::npos &&
           text.find_first_of("/\\:") == std::string_view::npos;
}

// One effect's ".shader" file into its names; false when the file gave no usable names.
bool ReadShaderFile(uint32_t effect, char* buffer, ShaderFileNames& names)
{
    names = ShaderFileNames();
    const char* fullName = ForgeRenderer::GetShaderEffectName(static_cast<uint8_t>(effect));
    // Skipping the 18 characters of the prefix turns "ShaderEffectType::Default" into
    // "Default.shader".
    const std::string path = std::string(fullName + kEffectNamePrefixLength) + kShaderFileExtension;
    const uint32_t read =
        PlatformFile::ReadIntoBuffer(kResourceShaderBinaries, path, buffer, DrawManager::kShaderFileReadSize);
    // The read skips a byte-order mark, so it may hold up to that many bytes fewer than asked.
    const uint64_t asked =
        std::min<uint64_t>(PlatformFile::GetFileSize(kResourceShaderBinaries, path), DrawManager::kShaderFileReadSize);
    // For a file of 100 bytes with a 3-byte mark, 97 bytes read plus 4 reach 100 and pass, while
    // 90 plus 4 do not. A file larger than the buffer is measured against the buffer size, so
    // filling the buffer counts as whole.
    const bool whole = read != 0 && read + kLongestByteOrderMark >= asked;
    VEL_CHECK(whole, "shaderFileSize", nullptr, "Unable to read shader file: %s", path.c_str());
    if (!whole)
        return false;
    if (!DrawManager::ParseShaderFile(buffer, read, names))
    {
        VEL_REPORT("vertexName && fragmentName", nullptr, "Shader file %s names no vertex or no fragment shader",
                   path.c_str());
        return false;
    }
    // Tested on the finished names, extension included. A refusal returns false like a failed
    // read, so the caller replaces both names rather than keeping one of them.
    const bool plain = IsPlainShaderFileName(names.mVertex) && IsPlainShaderFileName(names.mFragment);
    VEL_CHECK(plain, "IsPlainShaderFileName", nullptr, "Shader file %s names a file outside the shader folder",
              path.c_str());
    return plain;
}

// Registers every effect with the names its file gave.
void AddShaderEffects()
{
    // An effect that fell back to the Default shaders is still registered, under its own name.
    for (uint32_t effect = 0; effect < kShaderEffectCount; ++effect)
    {
        const ShaderFileNames& names = sEffectFiles[effect];
        const char* fullName = ForgeRenderer::GetShaderEffectName(static_cast<uint8_t>(effect));
        ForgeRenderer::AddShader(fullName + kEffectNamePrefixLength, names.mVertex, names.mFragment, "main");
    }
    VEL_LOG(kLogInfo, "Finished adding shader files");
    // Closes the registration, so every AddShader call has to come before it.
    ForgeRenderer::FinishAddingShaders();
    VEL_LOG(kLogInfo, "Finished adding shader resources");
}

// True only for a target that has its renderer object and a positive size; SetRenderTarget
// otherwise uses the full viewport.
bool SizesItself(const RenderTarget2D* target)
{
    return target && target->GetRenderTarget() && target->mWidth > 0 && target->mHeight > 0;
}

// The world's ambient light, (1, 1, 1, 0) without a world.
Vector4 WorldAmbientLight()
{
    const World* world = World::Instance();
    if (!world)
        return Vector4{1.0f, 1.0f, 1.0f, 0.0f};
    // The fourth component is 0 here as it is without a world, so a reader of the vector sees the
    // same layout in both cases.
    const Vector3& light = world->mMap.mAmbientLightColor;
    return Vector4{light.x, light.y, light.z, 0.0f};
}

// One row of the blend-mode table: its name, renderer blend state, effect and clear colour.
struct BlendModeRow
{
    BlendMode mMode;
    const char* mName;
    uint8_t mBlendState;
    // Max means the mode brings no effect of its own. Begin reports Max, so a caller must test for
    // it before passing this value on.
    ShaderEffectType mEffect;
    Color mClearColor;
};

constexpr Color kClearTransparent(0, 0, 0, 0);
constexpr Color kClearWhite(255, 255, 255, 255);
constexpr Color kClearBlack(0, 0, 0, 255);
constexpr Color kClearOverlay(128, 128, 128, 128);
constexpr Color kClearDisplacement(128, 128, 0, 128);
// Carries the same state, effect and clear colour as Alpha, so an unknown mode draws like Alpha.
// It stays outside the table so that looking up Undefined is reported.
constexpr BlendModeRow kUndefinedBlendMode{BlendMode::Undefined, "Undefined", 1, ShaderEffectType::Max,
                                           kClearTransparent};
// Rows are found by their mode, so their order matters only to GetBlendModeNames. Modes may share
// an effect and differ in blend state: Multiplicative2x uses state 7 and Multiplicative state 6,
// both with the Multiplicative effect.
constexpr BlendModeRow kBlendModeRows[] = {
    {BlendMode::Alpha, "Alpha", 1, ShaderEffectType::Max, kClearTransparent},
    {BlendMode::Opaque, "Opaque", 5, ShaderEffectType::Max, kClearTransparent},
    {BlendMode::Additive, "Additive", 0, ShaderEffectType::Max, kClearTransparent},
    {BlendMode::Multiplicative2x, "Multiplicative2x", 7, ShaderEffectType::Multiplicative, kClearTransparent},
    {BlendMode::Screen, "Screen", 8, ShaderEffectType::Max, kClearTransparent},
    {BlendMode::AdditiveMerge, "AdditiveMerge", 0, ShaderEffectType::Max, kClearTransparent},
    {BlendMode::Multiplicative2xMerge, "Multiplicative2xMerge", 7, ShaderEffectType::Multiplicative, kClearTransparent},
    {BlendMode::ScreenMerge, "ScreenMerge", 8, ShaderEffectType::Max, kClearTransparent},
    {BlendMode::ColorBurn, "ColorBurn", 5, ShaderEffectType::ColorBurn2D, kClearWhite},
    {BlendMode::Overlay, "Overlay", 5, ShaderEffectType::Overlay2D, kClearOverlay},
    {BlendMode::DarkerColor, "DarkerColor", 5, ShaderEffectType::DarkerColor2D, kClearWhite},
    {BlendMode::LighterColor, "LighterColor", 5, ShaderEffectType::LighterColor2D, kClearBlack},
    {BlendMode::Displacement, "Displacement", 5, ShaderEffectType::Displacement2D, kClearDisplacement},
    {BlendMode::DisplacementMerge, "DisplacementMerge", 5, ShaderEffectType::Displacement2D, kClearDisplacement},
    {BlendMode::Multiplicative, "Multiplicative", 6, ShaderEffectType::Multiplicative, kClearTransparent},
};

// The row of a blend mode; Undefined and values outside the table are reported and give the
// fallback row.
const BlendModeRow& FindBlendModeRow(BlendMode mode)
{
    // A linear search, so adding a mode takes just one more row; if a mode were listed twice, the
    // first row would win.
    for (const BlendModeRow& row : kBlendModeRows)
        if (row.mMode == mode)
            return row;
    VEL_REPORT("0", nullptr);
    return kUndefinedBlendMode;
}

// The movie releases its own resources before its memory goes; the pointer is dead afterwards.
void FreeMovie(Bink::Movie* movie)
{
    movie->Dispose();
    VEL_DELETE(movie);
}

}  // namespace

void DrawManager::Init(const Rectangle& viewport, const Rectangle& scissor, const RenderCommandCapacities* capacities)
{
    // A second call changes nothing, not even the viewport, the scissor or the capacities it was
    // given.
    if (sRecordSide.mInitialized)
        return;
    sRecordSide.mInitialized = true;
    sRecordSide.mViewport = viewport;
    sRecordSide.mScissor = scissor;
    // A program that loaded the effects itself (a tool) does not make them twice.
    if (!sRecordSide.mLoaded)
        Load();
    // Creates the frame ring, so from here on HasFrameRing can let commands through. A null
    // `capacities` selects the default sizes.
    RenderCommands::Initialize(capacities ? *capacities : RenderCommandCapacities());
    Granny3D::Initialize();
    // A Begin made before Init may have changed these two, so they go back to their starting
    // values.
    sRecordSide.mBlendState = kInitialRecordBlendState;
    sRecordSide.mEffect = kInitialRecordEffect;
}

void DrawManager::Load()
{
    // Set before the work, so Exit releases whatever was made even if a texture or a shader file
    // failed. The shader files must be read before the effects are added, since the effects take
    // their names from them.
    sRecordSide.mLoaded = true;
    CreatePlainTextures();
    ReadShaderFiles();
    AddShaderEffects();
}

void DrawManager::Exit()
{
    VEL_LOG(kLogInfo, "Enter %s %s:%d\n", "DrawManager::Exit", __FILE__, __LINE__);
    // Either flag is enough: a program that only called Load still has textures and effects to
    // give back.
    if (sRecordSide.mInitialized || sRecordSide.mLoaded)
    {
        // The movies' owner frees them with its world; the render thread has ended.
        sRecordSide.mMoviesToDispose.clear();
        {
            // Textures that no frame ever took are removed here, under the lock that
            // DisposeTexture also uses.
            std::lock_guard<std::mutex> lock(sTextureDisposalLock);
            for (ForgeTexture* texture : sTexturesToDispose)
                ForgeRenderer::RemoveTexture(texture, true);
            sTexturesToDispose.clear();
        }
        RemovePlainTextures();
        // Only Init starts Granny3D, so after a bare Load there is nothing to dispose.
        if (sRecordSide.mInitialized)
            Granny3D::Dispose();
        RenderCommands::Exit();
        // The renderer may never have been created, in which case there is nothing to unload. It
        // goes last because removing the textures above still needs it.
        if (ForgeRenderer::GetRenderer() != nullptr)
        {
            ForgeRenderer::Unload(false);
            ForgeRenderer::Exit();
        }
    }
    // A process may start the draw manager again (the tests do).
    sRecordSide = RecordSide();
    ResetRenderSide();
    // Indices of a later start begin at 1 again.
    sDrawableCounter = 0;
    sDrawableExtCounter = 0;
    VEL_LOG(kLogInfo, "Exit %s\n", "DrawManager::Exit");
}

bool DrawManager::IsInitialized()
{
    return sRecordSide.mInitialized;
}

// Scans for '#' followed by "vertex" or "fragment" and takes the word after it: "#vertex Sprite"
// and "#fragment Sprite" give Sprite.vert and Sprite.frag. The two may come in either order and
// everything else is passed over. A repeated directive replaces the earlier name, even with an
// empty one.
bool DrawManager::ParseShaderFile(const char* data, uint32_t size, ShaderFileNames& names)
{
    names = ShaderFileNames();
    TextTokenizer tokenizer(data, size, nullptr);
    tokenizer.SkipSpaces();
    for (TextToken token = tokenizer.Next(); token.mType != TokenType::EndOfStream; token = tokenizer.Next())
    {
        if (token.mType != TokenType::Hash)
            continue;
        const TextToken word = tokenizer.Next();
        if (word.mType != TokenType::Word)
            continue;
        // Moves to the name on the same line; if the line ends here, the next token is no word and
        // the name stays empty.
        tokenizer.SkipSpaces();
        if (tokenizer.TokenEquals("vertex", word))
            CopyShaderName(tokenizer, tokenizer.Next(), names.mVertex, kVertexExtension, "vertNameBuffer",
                           "vertexName.mLength < kNameBufferSize - kExtensionLength");
        else if (tokenizer.TokenEquals("fragment", word))
            CopyShaderName(tokenizer, tokenizer.Next(), names.mFragment, kFragmentExtension, "fragNameBuffer",
                           "fragmentName.mLength < kNameBufferSize - kExtensionLength");
    }
    // One name alone is not enough, since an effect needs both shaders.
    return names.mVertex[0] != '\0' && names.mFragment[0] != '\0';
}

// Reads all the files through one buffer. The names are copied into sEffectFiles, so nothing
// refers to the buffer once it is freed.
void DrawManager::ReadShaderFiles()
{
    char* buffer = static_cast<char*>(VEL_ALLOC(kShaderFileReadSize));
    if (!buffer)
        return;
    VEL_LOG(kLogInfo, "Started adding shader files");
    const uint32_t defaultEffect = static_cast<uint32_t>(ShaderEffectType::Default);
    // Default is read before the others because they copy its entry on failure. A failed read can
    // leave one name behind, so the entry is emptied instead of being half filled.
    if (!ReadShaderFile(defaultEffect, buffer, sEffectFiles[defaultEffect]))
        sEffectFiles[defaultEffect] = ShaderFileNames();
    for (uint32_t effect = 0; effect < kShaderEffectCount; ++effect)
    {
        // Names never carry over from the effect before: a file without both falls back to the
        // Default effect's shaders.
        if (effect != defaultEffect && !ReadShaderFile(effect, buffer, sEffectFiles[effect]))
            sEffectFiles[effect] = sEffectFiles[defaultEffect];
    }
    VEL_FREE(buffer);
}

const ShaderFileNames& DrawManager::GetShaderFileNames(uint32_t effect)
{
    // Static, so the reference returned for an effect out of range stays valid.
    static const ShaderFileNames kNoNames;
    return effect < kShaderEffectCount ? sEffectFiles[effect] : kNoNames;
}

bool DrawManager::IsInZPass()
{
    return sRecordSide.mInZPassMain;
}

void DrawManager::MarkZPass(bool begin)
{
    // Begin and end marks must alternate. A mark that repeats the current state is reported, yet
    // still stored and recorded.
    VEL_CHECK(begin != sRecordSide.mInZPassMain, "begin != IS_IN_Z_PASS_MAIN", nullptr);
    sRecordSide.mInZPassMain = begin;
    if (HasFrameRing())
        RenderCommands::AddMarkZPass(begin);
}

void DrawManager::SetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* depthTarget, RenderTarget2D* thirdTarget)
{
    // A null colour target stands for the swap chain. The recorder is given the caller's value,
    // null included, while the command and GetColorTarget carry the resolved target.
    RenderTarget2D* color = colorTarget ? colorTarget : ForgeRenderer::GetSwapChainTarget();
    DrawRequest request;
    request.mKind = DrawRequest::Kind::SetRenderTarget;
    request.mTexture = colorTarget;
    Record(request);
    // The argument order differs from this function's own: the third target comes before the depth
    // target.
    if (HasFrameRing())
        RenderCommands::AddSetRenderTarget(color, thirdTarget, depthTarget);
    sRecordSide.mColorTarget = color;
    sRecordSide.mDepthTarget = depthTarget;
    // Changing the target replaces the current viewport: a 512 x 256 target gives (0, 0, 512,
    // 256). Only the record side changes and no viewport command is added, so a caller wanting
    // another area sets it after the target.
    if (colorTarget && SizesItself(colorTarget))
        sRecordSide.mViewport =
            Rectangle(0, 0, static_cast<int32_t>(colorTarget->mWidth), static_cast<int32_t>(colorTarget->mHeight));
    else
        sRecordSide.mViewport = GetFullViewport();
}

void DrawManager::Clear(Color color, bool clearColor, bool clearDepth, bool clearThird)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Clear;
    request.mColor = color;
    // Bit 0 stands for colour and bit 1 for depth, so clearing both gives 3. The third target is
    // passed on in the command only.
    request.mFlag = static_cast<uint8_t>((clearColor ? 1 : 0) | (clearDepth ? 2 : 0));
    Record(request);
    if (HasFrameRing())
        RenderCommands::AddClear(color, clearColor, clearDepth, clearThird);
}

void DrawManager::SetViewport(const Rectangle& viewport)
{
    if (HasFrameRing())
        RenderCommands::AddSetViewport(viewport);
    sRecordSide.mViewport = viewport;
}

// The last viewport recorded on the main thread, which the replay may not have reached yet.
Rectangle DrawManager::GetViewport()
{
    return sRecordSide.mViewport;
}

void DrawManager::SetScissor(const Rectangle& scissor)
{
    if (HasFrameRing())
        RenderCommands::AddSetScissor(scissor);
    sRecordSide.mScissor = scissor;
}

Rectangle DrawManager::GetScissor()
{
    return sRecordSide.mScissor;
}

RenderTarget2D* DrawManager::GetColorTarget()
{
    return sRecordSide.mColorTarget;
}

RenderTarget2D* DrawManager::GetDepthTarget()
{
    return sRecordSide.mDepthTarget;
}

void DrawManager::SetCameraPosition(Vector2 position, float zoom)
{
    if (HasFrameRing())
        RenderCommands::AddSetCameraPosition(position, zoom);
}

void DrawManager::ResetAmbientLight()
{
    if (HasFrameRing())
        RenderCommands::AddResetAmbientLight();
}

void DrawManager::SetAmbientLight()
{
    // Takes no colour: the light belongs to the whole frame and is set once, in EndFrameRecording.
    if (HasFrameRing())
        RenderCommands::AddSetAmbientLight();
}

void DrawManager::RequestRenderMeshCacheReset()
{
    RenderCommands::RequestMeshCacheReset();
}

// Closes the frame on the record side: refills the text budget, passes the light and the waiting
// disposals to the write slot and fixes how many records were taken. Nothing more may be recorded
// for this frame after it.
void DrawManager::EndFrameRecording()
{
    sRecordSide.mTextBudget = kTextBudgetPerFrame;
    // Without a frame ring (before Init, after Exit) there is no slot to hand anything to.
    if (!HasFrameRing())
    {
        // Indices must start over here as well, or they would keep growing until a ring exists.
        sDrawableCounter = 0;
        sDrawableExtCounter = 0;
        return;
    }
    RenderCommands::SetFrameAmbientLight(WorldAmbientLight());
    const size_t waitingMovies = sRecordSide.mMoviesToDispose.size();
    RenderCommands::QueueMovieDisposals(sRecordSide.mMoviesToDispose);
    // The queue call removes what it accepts from the list, so the difference is what was handed
    // over: 5 waiting and 2 left make 3. Those left are offered again next frame.
    sRecordSide.mMoviesHandedToFrame = static_cast<uint32_t>(waitingMovies - sRecordSide.mMoviesToDispose.size());
    {
        std::lock_guard<std::mutex> lock(sTextureDisposalLock);
        RenderCommands::QueueTextureDisposals(sTexturesToDispose);
    }
    // The count includes index 0, which is never handed out: three records taken, 1 to 3, give a
    // count of 4. The exchange reads the counter and restarts it in one step.
    RenderCommands::SetDrawableCount(sDrawableCounter.exchange(0) + 1);
    RenderCommands::SetDrawableExtCount(sDrawableExtCounter.exchange(0) + 1);
}

int32_t DrawManager::GetTextBudget()
{
    return sRecordSide.mTextBudget;
}

uint32_t DrawManager::GetMoviesHandedToFrame()
{
    return sRecordSide.mMoviesHandedToFrame;
}

// Drops one reference and disposes of the movie with the last one. The caller must not use the
// pointer afterwards, as the movie may already be freed on return.
void DrawManager::DisposeMovie(Bink::Movie* movie)
{
    if (!movie)
        return;
    movie->mRefCount -= 1;
    if (movie->mRefCount >= 1)
        return;
    // A frame still to be replayed may draw it: the render thread frees it after that frame.
    if (movie->mUsedInDraw && HasFrameRing())
        sRecordSide.mMoviesToDispose.push_back(movie);
    else
        FreeMovie(movie);
}

void DrawManager::DisposeTexture(ForgeTexture* texture)
{
    if (!texture)
        return;
    // Without a ring there is no recorded frame that could still use the texture, so it is removed
    // right away; otherwise it waits for EndFrameRecording.
    if (!HasFrameRing())
    {
        ForgeRenderer::RemoveTexture(texture, false);
        return;
    }
    std::lock_guard<std::mutex> lock(sTextureDisposalLock);
    sTexturesToDispose.push_back(texture);
}

Drawable* DrawManager::AllocDrawable(uint32_t& index)
{
    // The atomic add returns the old value, so the first index is 1 and 0 stays free to mean
    // "none". Threads taking records at the same time get different indices. An index past the
    // slot is still returned, so check it with IsValidDrawableIndex.
    index = sDrawableCounter.fetch_add(1) + 1;
    return RenderCommands::GetDrawable(index);
}

DrawableExt* DrawManager::AllocDrawableExt(uint32_t& index)
{
    // Counted apart from the drawables, so the same number can name one record of each kind.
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
    // With a capacity of 100, indices 1 to 99 are valid; with no ring the capacity is 0 and none
    // is.
    return index != 0 && index < RenderCommands::GetDrawablesCapacity();
}

bool DrawManager::IsValidDrawableExtIndex(uint32_t index)
{
    return index != 0 && index < RenderCommands::GetDrawableExtsCapacity();
}

void DrawManager::SubmitDrawableWithDepth(uint32_t index, float depth)
{
    // Replaces the depth stored in the record, unlike SubmitDrawable, which draws with the one
    // already there.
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

void DrawManager::SubmitMovieDrawable(uint32_t index, float depth, Bink::Movie* movie)
{
    VEL_CHECK(index != 0, "index != 0", nullptr, "Draw index is 0");
    if (movie)
    {
        // A movie that is not ready records nothing and reports nothing.
        if (movie->mDisposed || !movie->mIsOpen)
            return;
        // A movie that is still loading gets another attempt, and the submission goes on either
        // way.
        if (movie->mIsLoading)
            movie->RetryLoad();
    }
    Drawable* drawable = TakeSubmitted(index);
    if (!drawable)
        return;
    // Applies to movies only; a plain drawable with zero scale is submitted as usual.
    if (movie && drawable->mScale.x == 0.0f)
    {
        VEL_LOG(kLogError, "Movie Drawable scale is 0. Skipping drawing the object.");
        VEL_REPORT("false", nullptr, "Movie Drawable scale is 0. Skipping drawing the object.");
        return;
    }
    // Written after the checks, so a refused submission leaves the record untouched. A null movie
    // is stored too, which removes any pointer left in the record, and the drawable then takes the
    // ordinary path.
    drawable->mDepth = depth;
    drawable->mMovie = movie;
    if (movie)
    {
        RenderCommands::AddDrawMovie(index, movie);
        RecordDrawRequest(index, depth);
    }
    else
    {
        AppendDraw(index, depth);
    }
}

void DrawManager::Begin(uint32_t effect, uint8_t blendState, uint8_t depthState, uint8_t flag,
                        const RenderParams* params, const Matrix4* viewMatrix)
{
    // A Begin inside an open batch is reported but carried out, and its state replaces that of the
    // open batch.
    VEL_CHECK(!sRecordSide.mInBegin, "!IN_BEGIN", nullptr);
    VEL_CHECK(effect < kMaxEffect, "effect != ShaderEffectType::Max", nullptr);
    // An effect past the table sets no renderer state, as Max does.
    const uint32_t recorded = effect < kMaxEffect ? effect : kMaxEffect;
    sRecordSide.mEffect = recorded;
    sRecordSide.mBlendState = blendState;
    // Without a matrix the batch uses the resolution's scale matrix. It is copied, so the caller's
    // matrix need not outlive the call.
    sRecordSide.mViewMatrix = viewMatrix ? *viewMatrix : Resolution::sScaleMatrix;
    sRecordSide.mInBegin = true;
    // The effect is narrowed to one byte here, which is why it was limited first: 256 would
    // otherwise turn into 0 and select a real effect.
    if (HasFrameRing())
        RenderCommands::AddBegin(blendState, depthState, flag, static_cast<uint8_t>(recorded),
                                 params ? *params : RenderParams(), sRecordSide.mViewMatrix);
    // Spares building the request and copying its parameters when nobody listens.
    if (!sRecorder)
        return;
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Begin;
    request.mEffect = recorded;
    request.mBlendState = blendState;
    request.mDepthState = depthState;
    request.mFlag = flag;
    if (params)
        request.mParams = *params;
    Record(request);
}

void DrawManager::End()
{
    // Only the open flag is reset. Effect, blend state and view matrix keep the values of the last
    // batch, and their getters go on returning them.
    sRecordSide.mInBegin = false;
    if (HasFrameRing())
        RenderCommands::AddEnd();
    DrawRequest request;
    request.mKind = DrawRequest::Kind::End;
    Record(request);
}

bool DrawManager::IsInBegin()
{
    return sRecordSide.mInBegin;
}

uint32_t DrawManager::GetCurrentEffect()
{
    return sRecordSide.mEffect;
}

uint8_t DrawManager::GetCurrentBlendState()
{
    return sRecordSide.mBlendState;
}

Matrix4 DrawManager::GetCurrentViewMatrix()
{
    return sRecordSide.mViewMatrix;
}

// Null before Load, after Exit and when the texture could not be created.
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

void DrawManager::DrawString(const TextDrawable& drawable)
{
    // The test is for below zero, so the call that finds 0 still goes through and leaves -1; later
    // calls are dropped until the budget is refilled.
    if (sRecordSide.mTextBudget < 0)
        return;
    --sRecordSide.mTextBudget;
    if (drawable.mText.empty())
        return;
    // The recorder sees the text before the batch, font and ring checks, with its position and
    // scale not yet converted, so it can receive runs that are never drawn.
    if (sRecorder)
    {
        DrawRequest request;
        request.mKind = DrawRequest::Kind::Text;
        request.mText = drawable.mText;
        request.mStart = drawable.mPosition;
        request.mColor = drawable.mColor;
        request.mScale = drawable.mScale;
        Record(request);
    }
    VEL_CHECK(sRecordSide.mInBegin, "IN_BEGIN == true", nullptr);
    const bool hasTexture = drawable.mFont && drawable.mFont->GetTexture();
    VEL_CHECK(hasTexture, "drawable.mFont && drawable.mFont->GetTexture()", nullptr);
    // A run outside a batch would be replayed with whatever state the replay holds, and one without
    // a texture cannot be drawn at all.
    if (!sRecordSide.mInBegin || !hasTexture || !HasFrameRing())
        return;
    if (drawable.mScreenSpace != 0)
    {
        RenderCommands::AddDrawString(drawable);
        return;
    }
    // Glyphs are placed in screen pixels: a run in the world (text over things) is put on the
    // screen through the camera here, at the camera's zoom.
    const Camera& camera = Camera::Instance();
    // The caller's run is const, so a copy is converted. The camera is read now, while recording,
    // and a later camera move does not shift the text. A scale of 2 at zoom 0.5 becomes 1, and the
    // copy is marked as screen space so it is not converted twice.
    TextDrawable placed = drawable;
    placed.mPosition = camera.WorldToScreen(drawable.mPosition);
    placed.mScale = drawable.mScale * camera.GetZoom();
    placed.mScreenSpace = 1;
    RenderCommands::AddDrawString(placed);
}

uint8_t DrawManager::GetBlendStateForBlendMode(BlendMode mode)
{
    // Each of these getters does its own lookup, so asking all three about an unknown mode reports
    // it three times.
    return FindBlendModeRow(mode).mBlendState;
}

uint32_t DrawManager::GetEffectForBlendMode(BlendMode mode)
{
    return static_cast<uint32_t>(FindBlendModeRow(mode).mEffect);
}

Color DrawManager::GetClearColorForBlendMode(BlendMode mode)
{
    return FindBlendModeRow(mode).mClearColor;
}

void DrawManager::GetBlendModeNames(std::vector<std::string>& names, std::vector<int32_t>& values)
{
    // Appends to both vectors without emptying them; a name and its value share an index only if
    // the vectors had equal sizes on entry. Undefined is added by hand because it has no row in
    // the table.
    names.push_back(kUndefinedBlendMode.mName);
    values.push_back(static_cast<int32_t>(kUndefinedBlendMode.mMode));
    for (const BlendModeRow& row : kBlendModeRows)
    {
        names.push_back(row.mName);
        values.push_back(static_cast<int32_t>(row.mMode));
    }
}

void DrawManager::Finish()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::DrawManager::Finish", __FILE__, __LINE__);
    // When the renderer cannot begin a frame, the recorded slot is discarded instead of replayed,
    // so it is given up in both cases and recording can go on.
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
    return Resolution::sFullViewport;
}

}  // namespace vel
