// Loads a screen file into a test screen and prints its record, its components and, with --draw,
// one frame of them:
//
//   ScreenDump CONTENT SCREEN [--component NAME box|outline:N|text|image|line|animation]...
//              [--no-defaults] [--draw] [--png OUT.png] [--size WxH] [--probe X,Y]...
//
// CONTENT is a content folder (its "Game/GUI", "Game/Fonts.sjson", "Fonts/bin" and "Game/Text", and
// the base packages of "Packages/1080p" when it has them, so that images show their textures).
// The tool starts the renderer headless (SDL's offscreen driver), the asset manager, the text data
// and the fonts, registers one component of the given kind per --component under "m" + NAME, as a
// screen registers its members ("outline:N" is a box drawn unfilled with border width N), loads
// "GUI/MenuScreen.sjson" (not with --no-defaults) and "GUI/<SCREEN>.sjson" into the screen, and
// prints
//   screen <Name> style <n> on <TransitionOnTime> off <TransitionOffTime>
//   component <id> <dataName> type <t> pos <x> <y> bounds <x> <y> <w> <h> opacity <o>
// (one per registered component in id order, numbers with %g). --draw records one frame of every
// component and prints each request as
//   draw <rectangle|quad|line|text> <x> <y> <w> <h> <r> <g> <b> <a> [«text»]
// (lines as their two end points, text as its position and scale). --png replays that frame on the
// renderer over an opaque black clear, on a swap chain of --size (default 1920x1080, the design
// size: one pixel a design unit; another size scales the design area onto it as a window of that
// size does), writes the picture to OUT.png and prints
//   pixel <x> <y> = <r> <g> <b> <a>   for each --probe (swap-chain pixels)
//   ink <x> <y> <w> <h>               bounds of the pixels that are not the clear colour ("ink none")
// Reports print as "ASSERT <message>".
#include "../Common/ScreenToolContent.h"
#include "../Common/PictureProbes.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenComponentHost.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/ProgramPath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

int Usage()
{
    std::fprintf(stderr,
                 "usage: ScreenDump CONTENT SCREEN [--component NAME box|outline:N|text|image|line|animation]... "
                 "[--no-defaults] [--draw] [--png OUT.png] [--size WxH] [--probe X,Y]...\n");
    return 2;
}

// A component of the kind the text names, or null.
GUIComponent* MakeComponent(const std::string& kind)
{
    if (kind == "box")
        return new GUIComponentBox();
    if (kind.rfind("outline:", 0) == 0)
    {
        auto* box = new GUIComponentBox();
        box->SetFilled(false);
        box->SetBorderWidth(std::atoi(kind.c_str() + 8));
        return box;
    }
    if (kind == "text")
        return new GUIComponentTextBox();
    if (kind == "image")
        return new GUIComponentImage();
    if (kind == "line")
        return new GUIComponentLine();
    if (kind == "animation")
        return new GUIComponentAnimation();
    return nullptr;
}

void PrintRequest(const DrawRequest& request)
{
    const Color c = request.mColor;
    switch (request.mKind)
    {
    case DrawRequest::Kind::Rectangle:
        std::printf("draw rectangle %g %g %g %g %d %d %d %d\n", request.mRectangle.x, request.mRectangle.y,
                    request.mRectangle.width, request.mRectangle.height, c.Red(), c.Green(), c.Blue(), c.Alpha());
        break;
    case DrawRequest::Kind::Line:
        std::printf("draw line %g %g %g %g %d %d %d %d\n", request.mStart.x, request.mStart.y, request.mEnd.x,
                    request.mEnd.y, c.Red(), c.Green(), c.Blue(), c.Alpha());
        break;
    case DrawRequest::Kind::Text:
        std::printf("draw text %g %g %g %g %d %d %d %d \xC2\xAB%s\xC2\xBB\n", request.mStart.x, request.mStart.y,
                    request.mScale, request.mScale, c.Red(), c.Green(), c.Blue(), c.Alpha(), request.mText.c_str());
        break;
    case DrawRequest::Kind::Drawable:
    {
        const Drawable* drawable = DrawManager::GetDrawable(request.mDrawableIndex);
        if (drawable != nullptr)
            std::printf("draw quad %g %g %d %d %d %d %d %d\n", drawable->mPosition.x, drawable->mPosition.y,
                        drawable->mTexture.GetWidth(), drawable->mTexture.GetHeight(), drawable->mColor.Red(),
                        drawable->mColor.Green(), drawable->mColor.Blue(), drawable->mColor.Alpha());
        break;
    }
    default:
        break;
    }
}

// "WxH" with both sides from 1 to 8192.
bool ParseSize(const char* text, uint32_t& width, uint32_t& height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || *end != 'x')
        return false;
    const char* second = end + 1;
    const long h = std::strtol(second, &end, 10);
    if (end == second || *end != '\0' || w < 1 || h < 1 || w > 8192 || h > 8192)
        return false;
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    return true;
}

constexpr Color kClearColor(0, 0, 0, 255);

// The frame recorded so far, replayed on this thread, and the swap chain read back into a picture:
// written to `path`, then the probes and the ink. False when no picture came back or it was not
// written.
bool WriteFramePicture(const std::string& path, const std::vector<PictureProbe>& probes, uint32_t width,
                       uint32_t height)
{
    RenderCommands::SetRenderCamera(Vector2(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f), 1.0f);
    FinishSampleFrame();
    const SampleScreenshot shot = SampleScreenshot::ReadBack();
    if (!shot.WritePng(path))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    for (const PictureProbe& probe : probes)
        PrintPictureProbe(shot.mPixels, shot.mWidth, shot.mHeight, probe);
    PrintPictureInk(shot.mPixels, shot.mWidth, shot.mHeight, 0, kClearColor);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-')
        return Usage();
    const std::string content = argv[1];
    const std::string screenName = argv[2];
    std::vector<std::pair<std::string, std::string>> components;
    bool defaults = true;
    bool draw = false;
    std::string png;
    uint32_t width = 1920;
    uint32_t height = 1080;
    std::vector<const char*> probeTexts;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--component") == 0 && i + 2 < argc)
        {
            components.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        }
        else if (std::strcmp(argv[i], "--no-defaults") == 0)
            defaults = false;
        else if (std::strcmp(argv[i], "--draw") == 0)
            draw = true;
        else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            png = argv[++i];
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
        {
            if (!ParseSize(argv[++i], width, height))
                return Usage();
        }
        else if (std::strcmp(argv[i], "--probe") == 0 && i + 1 < argc)
            probeTexts.push_back(argv[++i]);
        else
            return Usage();
    }
    // A picture is of the drawn frame; probes and a size are of the picture.
    if (!png.empty())
        draw = true;
    else if (!probeTexts.empty())
        return Usage();
    std::vector<PictureProbe> probes;
    for (const char* text : probeTexts)
    {
        PictureProbe probe;
        if (!ParsePictureProbe(text, width, height, probe))
            return Usage();
        probes.push_back(probe);
    }
    for (const auto& [name, kind] : components)
    {
        GUIComponent* probe = MakeComponent(kind);
        if (probe == nullptr)
            return Usage();
        delete probe;
    }

    ScreenToolContent screens(content);
    const bool picture = !png.empty();
    if (!screens.OpenRenderer("ScreenDump", picture ? width : 64, picture ? height : 64, 512))
        return 1;
    // The design area onto the picture as onto a game window of its size; the screens' batches use
    // the game's GUI effect.
    if (picture)
    {
        Resolution::sDesignWidth = static_cast<int32_t>(kAppDesignWidth);
        Resolution::sDesignHeight = static_cast<int32_t>(kAppDesignHeight);
        Resolution::Resize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    }
    DrawManager::sGuiEffect = static_cast<uint32_t>(ShaderEffectType::Default);
    int status = 0;
    // The content's menu banks check the records' cue names, when the folder has banks.
    screens.StartAudio();
    screens.LoadScreens("en");
    {
        // The screen's animated pictures play in the GUI's animation layer.
        AnimationManager::Init();
        {
            ScreenComponentHost host;
            for (const auto& [name, kind] : components)
                host.RegisterAsOwnKind("m" + name, MakeComponent(kind));
            if (defaults)
                host.mScreenData.Load(&host, "GUI/MenuScreen.sjson");
            host.mScreenData.Load(&host, "GUI/" + screenName + ".sjson");
            const ScreenData& screen = host.mScreenData;
            std::printf("screen %s style %d on %g off %g\n", screen.Name.c_str(),
                        static_cast<int>(screen.GamepadSelectionStyle), static_cast<double>(screen.TransitionOnTime),
                        static_cast<double>(screen.TransitionOffTime));
            std::vector<GUIComponent*> ordered = host.mComponents;
            std::sort(ordered.begin(), ordered.end(),
                      [](const GUIComponent* a, const GUIComponent* b) { return a->mReflectionId < b->mReflectionId; });
            for (GUIComponent* component : ordered)
            {
                component->Show();
                if (auto* text = dynamic_cast<GUIComponentTextBox*>(component))
                    text->GetLines();
                const Vector2 position = component->GetPosition();
                const Rectangle bounds = component->GetBounds();
                std::printf("component %llu %s type %u pos %g %g bounds %d %d %d %d opacity %g\n",
                            static_cast<unsigned long long>(component->mReflectionId), component->mDataName.c_str(),
                            component->GetComponentType(), static_cast<double>(position.x),
                            static_cast<double>(position.y), bounds.x, bounds.y, bounds.width, bounds.height,
                            static_cast<double>(component->mOpacity));
            }
            if (draw)
            {
                // A frame's text budget comes with the end of the frame before it, as in the game's
                // loop: without one ended first the dumped frame would keep only its first text.
                DrawManager::EndFrameRecording();
                RenderCommands::FinishWrite();
                RenderCommands::FinishRead(false);
                std::vector<DrawRequest> requests;
                DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
                if (picture)
                {
                    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
                    DrawManager::Clear(kClearColor, true, true, false);
                }
                DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
                for (GUIComponent* component : ordered)
                    component->Draw();
                DrawManager::End();
                DrawManager::sRecorder = nullptr;
                for (const DrawRequest& request : requests)
                    PrintRequest(request);
                if (picture)
                {
                    if (!WriteFramePicture(png, probes, width, height))
                        status = 1;
                }
                else
                {
                    DrawManager::EndFrameRecording();
                    RenderCommands::FinishWrite();
                    RenderCommands::FinishRead(false);
                }
            }
            std::fflush(stdout);
        }
        AnimationManager::Exit();
    }
    return status;
}
