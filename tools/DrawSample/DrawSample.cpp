// Records one frame through the draw manager and replays it on the real renderer, headless:
//
//   DrawSample OUT.png [--scene shapes|bloom|blur|grading|model|model-shadow|thumbnail|shadow-maps]
//              [--height Z] [--no-msaa] [--font FILE] [--probe X,Y]... [--effects]
//
// On a 128x64 swap chain (SDL's offscreen driver) the draw manager is started and records: the
// default target cleared to (32, 32, 32, 255); a batch of the Default effect (blend state 1, depth
// state 1) holding a Drawable of an opaque red 16x16 texture at (8, 8, 16, 16) and one of an opaque
// green one at (40, 8, 16, 16); with --font, in the same batch, the text "AB" in white at (8, 32)
// in the font FILE (a compiled sprite-font content file). The frame is replayed through
// DrawManager::Finish, the swap chain read back and written to OUT.png. It prints:
//   order <kind> <kind> ...          the frame's commands in recorded order
//   pixel <x> <y> = <r> <g> <b> <a>  for each --probe
//   ink <x> <y> <w> <h>              bounds of the pixels from row 28 down that differ from the
//                                    clear colour ("ink none" for none)
// With --effects it first prints "<index> <name> <vertex file> <fragment file>" for each effect as
// read from its ".shader" file. The scene's units are the swap chain's pixels: the resolution's
// scale is 1 and the camera puts mesh space onto the pixels one to one.
//
// --scene draws a fixed scene instead, and "ink" is then taken over the whole image against the
// scene's clear colour:
//   shapes   cleared to (32, 32, 32, 255): a white rectangle (8, 8, 16, 16), a white line from
//            (40, 10) to (80, 10) of thickness 2 and a white circle of radius 20 about (100, 32)
//            with 16 segments
//   bloom    a white 8x8 square at (60, 28) on black, drawn into a full-screen target and through
//            the bloom (threshold 0.1, blur 2, intensities 1, saturations 1) onto the swap chain
//   blur     the same square through the radial blur (distance 1, strength 1)
//   grading  the red sprite of the base scene on (32, 32, 32) through an inverting table of edge 16
// and the model scenes of ModelScenes.h (--height Z raises the figure of model-shadow, default 0;
// --no-msaa turns the MSAA option off, which model-shadow's shadow target follows).
// shadow-maps also prints
//   shadowmap <light id> <slot>               the map each light got ("none" for none)
//   occluder <first column> <last column>     the columns the occluder covers in the copied rows
//   shadowrow <slot> <first> <last>           the red-0 pixels of the map's rows ("none" for none)
//
// Reports print as "ASSERT <message>". Bad arguments exit with status 2; a renderer that does not
// start, a font that does not read or a picture that cannot be written, with status 1.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/PictureProbes.h"
#include "../Common/SpriteFontFile.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/BlurComponent.h"
#include "Code/Rendering/ColorGradingComponent.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "ModelScenes.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/MemoryStream.h"
#include "Platform/Os/ProgramPath.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kSwapWidth = 128;
constexpr int32_t kSwapHeight = 64;
constexpr uint32_t kBytesPerPixel = 4;
constexpr int32_t kSpriteSide = 16;
constexpr Color kClearColor(32, 32, 32, 255);
// The text's ink is looked for from this row down, below the sprites.
constexpr uint32_t kInkTop = 28;
const Vector2 kTextPosition(8.0f, 32.0f);

const char* const kCommandKindNames[] = {"Debug",
                                         "Begin",
                                         "End",
                                         "Draw",
                                         "DrawString",
                                         "ResetAmbientLight",
                                         "SetAmbientLight",
                                         "Draw2D",
                                         "Draw3D",
                                         "ResetResourceData3D",
                                         "SetRenderTarget",
                                         "Clear",
                                         "SetViewport",
                                         "SetScissor",
                                         "SetCameraPosition",
                                         "DrawMovie",
                                         "MarkZPass",
                                         "ImGui"};

enum class Scene
{
    Base,
    Shapes,
    Bloom,
    Blur,
    Grading,
    // The model scenes, in the order of drawsample::ModelScene.
    Model,
    ModelShadow,
    Thumbnail,
    ShadowMaps,
};

struct Options
{
    const char* mOutput = nullptr;
    Scene mScene = Scene::Base;
    const char* mFont = nullptr;
    std::vector<PictureProbe> mProbes;
    bool mEffects = false;
    float mHeight = 0.0f;
};

int Usage()
{
    fprintf(stderr,
            "usage: DrawSample OUT.png [--scene shapes|bloom|blur|grading|model|model-shadow|thumbnail|shadow-maps]\n"
            "                  [--height Z] [--no-msaa] [--font FILE] [--probe X,Y]... [--effects]\n");
    return 2;
}

bool ParseScene(const char* text, Scene& scene)
{
    static const std::pair<const char*, Scene> kSceneNames[] = {
        {"shapes", Scene::Shapes},       {"bloom", Scene::Bloom},           {"blur", Scene::Blur},
        {"grading", Scene::Grading},     {"model", Scene::Model},           {"model-shadow", Scene::ModelShadow},
        {"thumbnail", Scene::Thumbnail}, {"shadow-maps", Scene::ShadowMaps}};
    for (const auto& [name, value] : kSceneNames)
        if (strcmp(text, name) == 0)
        {
            scene = value;
            return true;
        }
    return false;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 2 || argv[1][0] == '-')
        return false;
    options.mOutput = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        if (strcmp(argv[i], "--effects") == 0)
            options.mEffects = true;
        else if (strcmp(argv[i], "--no-msaa") == 0)
            ConfigOptions::MSAA = false;
        else if (strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
        {
            if (!ParseScene(argv[++i], options.mScene))
                return false;
        }
        else if (strcmp(argv[i], "--height") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            const char* text = argv[++i];
            options.mHeight = strtof(text, &end);
            if (end == text || *end != '\0')
                return false;
        }
        else if (strcmp(argv[i], "--font") == 0 && i + 1 < argc)
            options.mFont = argv[++i];
        else if (strcmp(argv[i], "--probe") == 0 && i + 1 < argc)
        {
            PictureProbe probe;
            if (!ParsePictureProbe(argv[++i], kSwapWidth, kSwapHeight, probe))
                return false;
            options.mProbes.push_back(probe);
        }
        else
            return false;
    }
    return true;
}

// The real renderer on a hidden window, the texture handles and the draw manager with a small
// frame ring.
class HeadlessDrawing
{
public:
    bool Start()
    {
        // The draw manager starts the model module, which loads its fallback model at once; the
        // model scenes load the demo figure from the same content.
        const std::filesystem::path content =
            std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (content / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourceModels, (content / "GR2").string());
        if (!mRenderer.OpenPixelDrawing("DrawSample", kSwapWidth, kSwapHeight, 32))
            return false;
        return true;
    }

private:
    HeadlessToolRenderer mRenderer;
};

// An opaque square of one colour with a whole-texture handle.
TextureHandle SolidTexture(const char* name, uint8_t red, uint8_t green, uint8_t blue)
{
    constexpr uint32_t kBytes = kSpriteSide * kSpriteSide * kBytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kBytes));
    // The Color format holds blue, green, red, alpha in memory.
    for (uint32_t i = 0; i < kBytes; i += kBytesPerPixel)
    {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 255;
    }
    Texture2D* texture = ForgeRenderer::CreateTexture2D(kSpriteSide, kSpriteSide, SurfaceFormat::Color, pixels, kBytes,
                                                        name, 0, 1, true);
    return TextureHandleManager::CreateHandle(texture, HashGuid(name));
}

void SubmitSprite(TextureHandle texture, float x, float y)
{
    uint32_t index = 0;
    Drawable* drawable = DrawManager::AllocDrawable(index);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mTexture = texture;
    drawable->mDestRect = RectangleF(x, y, static_cast<float>(kSpriteSide), static_cast<float>(kSpriteSide));
    DrawManager::SubmitDrawable(index);
}

void RecordFrame(TextureHandle red, TextureHandle green, SpriteFont* font)
{
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::Clear(kClearColor, true, false, false);
    // Upright sprites under the plain view, with the camera at the swap chain's centre (Run),
    // take one pixel per unit of mesh space from the top-left corner.
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), ForgeCommonBlendState::AlphaBlend,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    SubmitSprite(red, 8.0f, 8.0f);
    SubmitSprite(green, 40.0f, 8.0f);
    if (font)
    {
        TextDrawable text;
        text.mText = "AB";
        text.mFont = font;
        text.mPosition = kTextPosition;
        RenderCommands::AddDrawString(text);
    }
    DrawManager::End();
    DrawManager::EndFrameRecording();
}

constexpr Color kBlack(0, 0, 0, 255);
constexpr Color kWhite(255, 255, 255, 255);
const RectangleF kSquare(60.0f, 28.0f, 8.0f, 8.0f);
constexpr int32_t kTableEdge = 16;

// The colour the scene clears to, which "ink" is measured against.
Color SceneClearColor(Scene scene)
{
    return scene == Scene::Bloom || scene == Scene::Blur ? kBlack : kClearColor;
}

void BeginPlainBatch()
{
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), ForgeCommonBlendState::AlphaBlend,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
}

void RecordShapes()
{
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::Clear(kClearColor, true, false, false);
    BeginPlainBatch();
    DrawManager::DrawRectangle(RectangleF(8.0f, 8.0f, 16.0f, 16.0f), kWhite);
    DrawManager::DrawLine(Vector2(40.0f, 10.0f), Vector2(80.0f, 10.0f), 2.0f, kWhite, true, 1.0f, 0.0f);
    DrawManager::DrawCircle(Vector2(100.0f, 32.0f), 20.0f, 16.0f, kWhite, true);
    DrawManager::End();
}

// The full-screen target the post-effect scenes draw their picture into first.
RenderTarget2D* RecordPicture(RenderTargetManager& targets, Color clear, TextureHandle sprite)
{
    RenderTarget2D* picture = targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET1);
    DrawManager::SetRenderTarget(picture, nullptr, nullptr);
    DrawManager::Clear(clear, true, false, false);
    BeginPlainBatch();
    if (sprite.IsValid())
        SubmitSprite(sprite, 8.0f, 8.0f);
    else
        DrawManager::DrawRectangle(kSquare, kWhite);
    DrawManager::End();
    return picture;
}

// A table of edge kTableEdge that maps every colour to its inverse, red varying fastest.
Texture3D* InvertingTable()
{
    constexpr uint32_t kTexels = kTableEdge * kTableEdge * kTableEdge;
    auto* texels = static_cast<uint8_t*>(VEL_ALLOC(kTexels * kBytesPerPixel));
    const auto inverse = [](int32_t step) { return static_cast<uint8_t>(255 - step * 255 / (kTableEdge - 1)); };
    uint8_t* texel = texels;
    for (int32_t b = 0; b < kTableEdge; ++b)
        for (int32_t g = 0; g < kTableEdge; ++g)
            for (int32_t r = 0; r < kTableEdge; ++r, texel += kBytesPerPixel)
            {
                texel[0] = inverse(b);
                texel[1] = inverse(g);
                texel[2] = inverse(r);
                texel[3] = 255;
            }
    return ForgeRenderer::CreateTexture3D(kTableEdge, kTableEdge, kTableEdge, SurfaceFormat::Color, texels,
                                          kTexels * kBytesPerPixel, "sampleInvert");
}

// The grading with the one table the scene made instead of the asset manager's.
class SampleGrading : public ColorGradingComponent
{
public:
    explicit SampleGrading(Texture3D* table) : mTable(table) {}

protected:
    Texture3D* FindLut(const char*) override { return mTable; }

private:
    Texture3D* mTable;
};

void RecordPostEffect(Scene scene, RenderTargetManager& targets, TextureHandle red, Texture3D* table)
{
    const Rectangle whole(0, 0, kSwapWidth, kSwapHeight);
    if (scene == Scene::Grading)
    {
        RenderTarget2D* picture = RecordPicture(targets, kClearColor, red);
        SampleGrading grading(table);
        grading.SetLut("sampleInvert", 0.0f, false);
        grading.Draw(picture, kSwapWidth, kSwapHeight, nullptr);
        return;
    }
    RenderTarget2D* picture = RecordPicture(targets, kBlack, TextureHandle());
    if (scene == Scene::Bloom)
    {
        BloomComponent bloom(&targets);
        bloom.Init();
        BloomSettings settings;
        settings.mBloomThreshold = 0.1f;
        settings.mBlurAmount = 2.0f;
        settings.mBloomIntensity = 1.0f;
        bloom.SetSettings(settings);
        bloom.Draw(picture, nullptr, whole);
        return;
    }
    BlurComponent blur(&targets);
    blur.SetDistance(1.0f, 0.0f);
    blur.SetStrength(1.0f, 0.0f);
    blur.Draw(targets.GetHandle(picture), nullptr, whole);
}

void PrintOrder()
{
    printf("order");
    for (uint32_t i = 0; i < RenderCommands::GetReadOrderCount(); ++i)
    {
        const uint32_t kind = static_cast<uint32_t>(GetOrderKind(RenderCommands::GetReadOrder(i)));
        printf(" %s", kind < std::size(kCommandKindNames) ? kCommandKindNames[kind] : "?");
    }
    printf("\n");
}

void PrintEffects()
{
    for (uint32_t effect = 0; effect < kShaderEffectCount; ++effect)
    {
        const ShaderFileNames& names = DrawManager::GetShaderFileNames(effect);
        // The renderer's names start with "ShaderEffectType::".
        const char* name = ForgeRenderer::GetShaderEffectName(static_cast<uint8_t>(effect)) + 18;
        printf("%u %s %s %s\n", effect, name, names.mVertex, names.mFragment);
    }
}

int Run(const Options& options)
{
    HeadlessDrawing drawing;
    if (!drawing.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        return 1;
    }
    if (options.mEffects)
        PrintEffects();
    SpriteFont* font = nullptr;
    if (options.mFont && !(font = ReadSpriteFontFile(options.mFont)))
    {
        fprintf(stderr, "cannot read the font %s\n", options.mFont);
        return 1;
    }
    const TextureHandle red = SolidTexture("sampleRed", 255, 0, 0);
    const TextureHandle green = SolidTexture("sampleGreen", 0, 255, 0);
    RenderTargetManager targets;
    Texture3D* table = nullptr;
    std::unique_ptr<drawsample::ModelSceneRun> models;
    if (options.mScene == Scene::Base)
        RecordFrame(red, green, font);
    else if (options.mScene == Scene::Shapes)
        RecordShapes();
    else if (options.mScene >= Scene::Model)
    {
        const auto scene =
            static_cast<drawsample::ModelScene>(static_cast<int>(options.mScene) - static_cast<int>(Scene::Model));
        models = std::make_unique<drawsample::ModelSceneRun>(scene, options.mHeight);
        if (!models->Record())
            return 1;
    }
    else
    {
        for (RenderTargetType type :
             {RenderTargetType::FULLSCREEN_TARGET1, RenderTargetType::BLOOM_TARGET1, RenderTargetType::BLOOM_TARGET2})
            targets.CreateRenderTarget(kSwapWidth, kSwapHeight, type, 1, RenderTargetType::NONE);
        DrawManager::sRenderTargets = &targets;
        if (options.mScene == Scene::Grading)
            table = InvertingTable();
        RecordPostEffect(options.mScene, targets, red, table);
    }
    if (options.mScene != Scene::Base)
        DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    PrintOrder();
    // The camera the replay starts from: the swap chain's centre.
    RenderCommands::SetRenderCamera(Vector2(kSwapWidth * 0.5f, kSwapHeight * 0.5f), 1.0f);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
    if (font)
        TextureHandleManager::FreeSpriteFont(font);
    for (TextureHandle handle : {red, green})
    {
        ForgeTexture* texture = handle.GetTexture();
        TextureHandleManager::ReleaseHandle(handle);
        ForgeRenderer::RemoveTexture(texture, true);
    }
    if (table)
        ForgeRenderer::RemoveTexture(table, true);
    targets.ReleaseRenderTargets();
    DrawManager::sRenderTargets = nullptr;
    RenderCommands::DisposeTextures();
    if (pixels.empty() || !stbi_write_png(options.mOutput, static_cast<int>(width), static_cast<int>(height),
                                          kBytesPerPixel, pixels.data(), static_cast<int>(width * kBytesPerPixel)))
    {
        fprintf(stderr, "cannot write %s\n", options.mOutput);
        return 1;
    }
    for (const PictureProbe& probe : options.mProbes)
        PrintPictureProbe(pixels, width, height, probe);
    if (options.mScene == Scene::Base)
        PrintPictureInk(pixels, width, height, kInkTop, kClearColor);
    else if (models)
    {
        PrintPictureInk(pixels, width, height, 0, models->GetClearColor());
        models->PrintResults(pixels, width);
    }
    else
        PrintPictureInk(pixels, width, height, 0, SceneClearColor(options.mScene));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage();
    SetAssertHandler(PrintAssertLine);
    Log::SetConsoleLevels(0);
    return Run(options);
}
