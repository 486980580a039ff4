#pragma once
// The application's screen manager run headless for the screen tools: the real renderer on a
// hidden window of SDL's offscreen driver, the App (as its constructor leaves it, without the
// start-up) with its render-target manager holding the layer target of faded screens, the world,
// player 0 on controller slot 0, and the fixture sprite font registered as "Default" at 14. The
// draw manager's recorder turns a drawn frame into text lines, and ProbeScreen is a screen of a
// given name and type that writes what the manager does with it into the same lines. Header only:
// tools/Common holds no program of its own.
#include "../../tests/Code/Rendering/SpriteFontWriter.h"
#include "../Common/HeadlessToolRenderer.h"
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/MemoryStream.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

// The lines the tools print as things happen, in order.
struct ScreenToolLog
{
    std::vector<std::string> mLines;

    void Add(const std::string& line) { mLines.push_back(line); }
    // Prints and forgets the lines so far.
    void Flush()
    {
        for (const std::string& line : mLines)
            printf("%s\n", line.c_str());
        mLines.clear();
        fflush(stdout);
    }
};

// A screen that does nothing of its own but note what the manager asks of it: its update, input,
// update without input and drawing into the step's lists or the frame, and its deletion.
class ProbeScreen : public GameScreen
{
public:
    struct StepNotes
    {
        std::vector<std::string> mUpdated;
        std::vector<std::string> mInput;
        std::vector<std::string> mWithout;
        std::vector<std::string> mDeleted;
    };

    ProbeScreen(const std::string& name, uint32_t type, StepNotes& notes, ScreenToolLog& frame)
        : GameScreen(type),
          mName(name),
          mNotes(notes),
          mFrame(frame)
    {
    }
    ~ProbeScreen() override { mNotes.mDeleted.push_back(mName); }

    const char* GetName() const override { return mName.c_str(); }
    void Update(float dt, PlayerManager* players) override
    {
        mNotes.mUpdated.push_back(mName);
        GameScreen::Update(dt, players);
    }
    bool HandleInput(InputHandler*, float) override
    {
        mNotes.mInput.push_back(mName);
        return mConsumesInput;
    }
    void UpdateWithoutInput() override { mNotes.mWithout.push_back(mName); }
    void Draw(float) override { mFrame.Add("draw screen " + mName); }

    bool mConsumesInput = false;

private:
    std::string mName;
    StepNotes& mNotes;
    ScreenToolLog& mFrame;
};

class HeadlessScreens
{
public:
    static constexpr uint32_t kFrameRecords = 4096;
    static constexpr uint32_t kRenderParams = 16;
    static constexpr uint32_t kRenderMeshes = 1024;
    static constexpr int32_t kDefaultFontSize = 14;

    HeadlessScreens() = default;
    HeadlessScreens(const HeadlessScreens&) = delete;
    HeadlessScreens& operator=(const HeadlessScreens&) = delete;

    // The App goes (deleting the stacked screens and the world, then the draw manager with the
    // font's texture pools) before the renderer.
    ~HeadlessScreens()
    {
        DrawManager::sRecorder = nullptr;
        if (App::Exists())
            VEL_DELETE(App::Instance());
    }

    // The window of `width` x `height` pixels shows the 1920 x 1080 design area scaled.
    bool Start(uint32_t width, uint32_t height)
    {
        if (!mRenderer.Open("Screens", width, height))
            return false;
        // The draw manager's start loads its fallback model from the build's content.
        const std::filesystem::path models =
            std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content" / "GR2";
        FileSystem::SetResourceDirectory(kResourceModels, models.string());
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (models / "_Optimized").string());
        TextureHandleManager::Init();
        Resolution::sDesignWidth = static_cast<int32_t>(kAppDesignWidth);
        Resolution::sDesignHeight = static_cast<int32_t>(kAppDesignHeight);
        Resolution::Resize(static_cast<int32_t>(width), static_cast<int32_t>(height));
        ConfigOptions::UseSwapchainBlit = false;
        const RenderCommandCapacities capacities =
            HeadlessToolRenderer::SmallCapacities(kFrameRecords, kRenderParams, kRenderMeshes);
        DrawManager::Init(Resolution::sFullViewport, Rectangle(), &capacities);
        RenderCommands::CreateSyncObjects();
        DrawManager::sGuiEffect = App::kGuiEffect;

        GameAssetManager::sPackagePath = kResourcePackages1080;
        App* app = App::Instance();
        app->mHasFocus = true;
        app->mRenderTargetManager.CreateRenderTarget(width, height, RenderTargetType::FULLSCREEN_TARGET3, 1,
                                                     RenderTargetType::NONE);
        World::Init();

        const std::vector<uint8_t> fontFile = test::MakeFixtureFontFile();
        MemoryStream stream;
        stream.Open(fontFile.data(), fontFile.size());
        int32_t version = 0;
        if (ReadContentFileHeader(stream, "Default", version))
            mFont = ReadSpriteFontContent(stream, "Default", version);
        if (mFont != nullptr)
            Fonts::RegisterFont("Default", kDefaultFontSize, mFont);

        PlayerManager& players = PlayerManager::Instance();
        players.AssignController(players.AddPlayer(0), 0);
        return true;
    }

    App& GetApp() { return *App::Instance(); }
    // The stacked screen of that GetName, the lowest first; null when none.
    GameScreen* FindStacked(const std::string& name)
    {
        for (size_t i = 0; i < GetScreens().GetScreenCount(); ++i)
            if (name == GetScreens().GetScreenAt(i)->GetName())
                return GetScreens().GetScreenAt(i);
        return nullptr;
    }
    ScreenManager& GetScreens() { return *App::Instance()->GetScreenManager(); }

    // One frame of the screen manager, recorded into `frame` as text, then handed to the renderer
    // and replayed, so the next frame starts on a free slot.
    void DrawFrame(ScreenToolLog& frame, float dt)
    {
        DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
        DrawManager::SetViewport(Resolution::sViewport);
        RenderTargetManager& targets = GetApp().mRenderTargetManager;
        DrawManager::sRecorder = [&frame, &targets](const DrawRequest& request) {
            const std::string line = DescribeRequest(request, targets);
            if (!line.empty())
                frame.Add(line);
        };
        const size_t first = frame.mLines.size();
        GetScreens().Draw(dt);
        DrawManager::sRecorder = nullptr;
        NameLayerDraws(frame, first);
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }

    // "<r> <g> <b> <a>".
    static std::string ColourText(Color colour)
    {
        char text[32];
        snprintf(text, sizeof(text), "%d %d %d %d", colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
        return text;
    }

    // The line a recorded request prints as; empty for the kinds the tools leave out.
    static std::string DescribeRequest(const DrawRequest& request, const RenderTargetManager& targets)
    {
        char text[512];
        switch (request.mKind)
        {
        case DrawRequest::Kind::SetRenderTarget:
            return std::string("draw target ") + TargetName(request.mTexture, targets);
        case DrawRequest::Kind::Clear:
            return "draw clear " + ColourText(request.mColor);
        case DrawRequest::Kind::Begin:
            snprintf(text, sizeof(text), "draw begin %s %d", EffectName(request.mEffect), request.mBlendState);
            return text;
        case DrawRequest::Kind::End:
            return "draw end";
        case DrawRequest::Kind::Rectangle:
            snprintf(text, sizeof(text), "draw rectangle %g %g %g %g ", static_cast<double>(request.mRectangle.x),
                     static_cast<double>(request.mRectangle.y), static_cast<double>(request.mRectangle.width),
                     static_cast<double>(request.mRectangle.height));
            return text + ColourText(request.mColor);
        case DrawRequest::Kind::Circle:
            snprintf(text, sizeof(text), "draw circle %g %g %g %g ", static_cast<double>(request.mStart.x),
                     static_cast<double>(request.mStart.y), static_cast<double>(request.mRadius),
                     static_cast<double>(request.mSegments));
            return text + ColourText(request.mColor);
        case DrawRequest::Kind::Text:
            snprintf(text, sizeof(text), "draw text \xC2\xAB%s\xC2\xBB %g %g ", request.mText.c_str(),
                     static_cast<double>(request.mStart.x), static_cast<double>(request.mStart.y));
            return text + ColourText(request.mColor);
        case DrawRequest::Kind::Drawable:
            return DescribeDrawable(request.mDrawableIndex, targets);
        default:
            return "";
        }
    }

private:
    // The effect's name without its enumeration's prefix.
    static const char* EffectName(uint32_t effect)
    {
        const char* name = ForgeRenderer::GetShaderEffectName(static_cast<uint8_t>(effect));
        const char* scope = name != nullptr ? strstr(name, "::") : nullptr;
        return scope != nullptr ? scope + 2 : (name != nullptr ? name : "none");
    }

    static const char* TargetName(const ForgeTexture* texture, const RenderTargetManager& targets)
    {
        if (texture == nullptr)
            return "default";
        for (uint32_t type = 0; type < static_cast<uint32_t>(RenderTargetType::MAX_TARGETS); ++type)
        {
            const RenderTargetType target = static_cast<RenderTargetType>(type);
            if (targets.GetRenderTarget(target) == texture)
                return ForgeRenderer::GetRenderTargetTypeName(target);
        }
        return "other";
    }

    // A drawable of the faded screens' layer; NameLayerDraws completes its line.
    static std::string DescribeDrawable(uint32_t index, const RenderTargetManager& targets)
    {
        const Drawable* drawable = DrawManager::GetDrawable(index);
        RenderTarget2D* layer = targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET3);
        if (drawable == nullptr || layer == nullptr || !(drawable->mTexture == targets.GetHandle(layer)))
            return "";
        return kLayerMark;
    }

    // Completes each layer line of the frame (from `first` on) to "draw layer <name> alpha <a>":
    // the screen whose DrawLayer composited it is the first opaque screen drawn after it, or, when
    // the faded screens were the topmost, the last one drawn into the layer; the alpha is what the
    // manager composites with, 1 - the transition position of the last screen drawn into it.
    void NameLayerDraws(ScreenToolLog& frame, size_t first)
    {
        const std::string screenPrefix = "draw screen ";
        std::string lastInLayer;
        bool inLayer = false;
        std::vector<std::string>& lines = frame.mLines;
        for (size_t i = first; i < lines.size(); ++i)
        {
            if (lines[i] == "draw target FULLSCREEN_TARGET3")
                inLayer = true;
            else if (lines[i].rfind("draw target ", 0) == 0)
                inLayer = false;
            else if (inLayer && lines[i].rfind(screenPrefix, 0) == 0)
                lastInLayer = lines[i].substr(screenPrefix.size());
            if (lines[i] != kLayerMark)
                continue;
            std::string name = lastInLayer;
            for (size_t j = i + 1; j < lines.size(); ++j)
            {
                if (lines[j].rfind(screenPrefix, 0) == 0)
                {
                    name = lines[j].substr(screenPrefix.size());
                    break;
                }
            }
            const GameScreen* faded = FindStacked(lastInLayer);
            char text[64];
            snprintf(text, sizeof(text), " alpha %.3f",
                     faded != nullptr ? 1.0 - static_cast<double>(faded->mTransitionPosition) : 1.0);
            lines[i] = "draw layer " + name + text;
        }
    }

    static constexpr const char* kLayerMark = "draw layer";

    HeadlessToolRenderer mRenderer;
    SpriteFont* mFont = nullptr;
};

}  // namespace vel
