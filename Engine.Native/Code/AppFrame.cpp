// The application's frame: simulation steps at a fixed rate (FixedStep.h), then one recorded frame
// handed to the render thread through the frame ring.
#include "Code/App.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/FixedStep.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/RenderThread.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/BlurComponent.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/Camera.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Thread.h"

#include <algorithm>

namespace vel
{
namespace
{
// Entity managers in the order the update maintains them.
// The overlay texts' batch: the GUI's blend state.
constexpr uint8_t kOverlayBlendState = 1;
constexpr ManagerId kEntityUpdateOrder[] = {ManagerId::Gui, ManagerId::Launch, ManagerId::World};

// Shader effects of the renderer's effect table: the copy of the game image to the window, and the
// full-screen quad of the depth pre-pass.
constexpr uint32_t kBlitEffect = 4;
constexpr uint32_t kZPassQuadEffect = 15;
// The dashboard's overlays, left of the top-right corner of the title-safe area (1776, 81) of the
// design space.
constexpr Vector2 kPerfWarningsPoint{1776.0f - 316.8f, 81.0f};
constexpr Vector2 kPerfWindowPoint{1776.0f - 633.6f, 81.0f};
constexpr uint32_t kDrainAudioSliceMs = 1;

void RunQueuedJobs()
{
    // Only a thread with a queue of its own takes part in the job system.
    if (JobSystem::GetThreadQueueIndex() < 0)
        return;
    while (JobSystem::ExecuteOneJob())
    {
    }
}

// Audio keeps playing while the render thread drains: it is updated at least every millisecond.
void WaitForRenderThreadToDrain(float step)
{
    while (!RenderCommands::HasNoPendingFrames())
    {
        AudioManager::StaticUpdate(step);
        RenderCommands::WaitUntilDrained(kDrainAudioSliceMs);
    }
}
}  // namespace

void App::UpdateAndDraw(float elapsed)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::App::UpdateAndDraw", __FILE__, __LINE__);
    if (!mInitialized)
    {
        CheckBugReporter();
        Thread::Sleep(kSleepBeforeInitializeMs);
        return;
    }

    PerfDash::AddFrameTime(elapsed);
    float dt = elapsed * mTimeScale;
    float drawTime = dt;
    mIsLastStep = false;
    if (mFixedStep)
    {
        FixedStepFrame frame = AdvanceFixedStep(mAccumulator, dt, mStepMs * 0.001f);
        mAccumulator = frame.mAccumulator;
        if (frame.mStepCount == 0)
        {
            // Too little time for a step: the main thread helps with queued jobs instead.
            RunQueuedJobs();
            return;
        }
        for (uint32_t step = 0; step < frame.mStepCount; ++step)
        {
            mIsLastStep = step + 1 == frame.mStepCount;
            Update(frame.mStep);
        }
        drawTime = frame.mStep;
    }
    else
    {
        mIsLastStep = true;
        Update(dt);
    }

    UpdateMouseCursor();

    if (mDrawInterval > 0)
    {
        if (++mDrawFrameCounter < mDrawInterval)
            return;
        mDrawFrameCounter = 0;
    }

    if (!RenderCommands::CanWrite())
        RenderCommands::WaitUntilCanWrite();
    Draw(drawTime);
    PerfDash::Update();
    PerfDash::EndFrame(0);
    ForgeRenderer::AdvanceUploadTokenSlot();
}

void App::Update(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::App::Update", __FILE__, __LINE__);
    // ImGui 1.86 has a main viewport only, so only the option asks for the wait.
    mWaitForRenderThread = ConfigOptions::DisableRenderThread;
    if (mWaitForRenderThread)
        RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
    CheckBugReporter();

    DebugGui2::BeginFrame();
    updateInputSystem(ConfigOptions::X, ConfigOptions::Y);
    float start = GetSecondsSinceStart();
    mFrameAllocator.Reset();
    PerfDash::AddToCounter(0, PerfCountId::AppUpdates, 1);

    if (mHasFocus != mHadFocus)
        AudioManager::OnFocusChanged(mHasFocus);
    mHadFocus = mHasFocus;

    UpdateWindowsService();
    Granny3D::UpdateAllowedLODError();
    Granny3D::ResetActiveBoneCount();
    for (ManagerId manager : kEntityUpdateOrder)
        EntityManager::GetManager(manager).Update(dt);
    mScreenManager->Update(dt);
    mLightSystem.Update(dt);
    if (mBlurComponent)
        mBlurComponent->Update(dt);
    mColorGradingComponent.Update();
    if (mBloomComponent)
        mBloomComponent->Update(dt);
    if (SystemsManager* systems = EntityManager::GetManager(ManagerId::Gui).GetSystemsManager())
        systems->PostUpdate();
    AudioManager::StaticUpdate(dt);
    PerfDash::AddToTime(0, PerfTimeId::Simulation, GetSecondsSinceStart() - start);
    ++mUpdateCount;
}

void App::Draw(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::App::Draw", __FILE__, __LINE__);
    float start = GetSecondsSinceStart();
    if (mSkipDraw)
    {
        PerfDash::AddToTime(0, PerfTimeId::DrawLogic, GetSecondsSinceStart() - start);
        return;
    }

    mFrameAllocator.Reset();
    Granny3D::ResetActiveTriangleCount();
    if (mScreenshotFlash.exchange(false))
    {
        DrawManager::MarkZPass(true);
        DrawManager::Clear(Color(kFlashColor), true, true, false);
        DrawManager::MarkZPass(false);
    }
    else
    {
        // The letterboxed game area of the window.
        const Rectangle& viewport = Resolution::sViewport;
        DrawManager::MarkZPass(true);
        DrawManager::SetRenderTarget(nullptr, nullptr, 0);
        DrawManager::Clear(Color(kClearColor), true, false, false);
        DrawManager::SetViewport(viewport);
        DrawManager::DrawFullscreenTexture(DrawManager::GetWhiteTexture(), 1, 1, kZPassQuadEffect);
        DrawManager::SetRenderTarget(nullptr, nullptr, 0);
        DrawManager::SetViewport(viewport);
        DrawManager::MarkZPass(false);
        mScreenManager->Draw(dt);
    }

    const Camera& camera = Camera::Instance();
    DrawManager::SetCameraPosition(camera.GetLocation(), camera.GetZoom());
    DrawOverlayTexts();
    PerfDash::CheckPixelBudgets();
    PerfDash::DrawWarnings(kPerfWarningsPoint);
    PerfDash::DrawWindow(kPerfWindowPoint);
    if (ConfigOptions::UseSwapchainBlit)
    {
        // The game image goes to the window at the window's own size.
        uint32_t width = 0;
        uint32_t height = 0;
        ForgeRenderer::GetBackBufferSize(width, height);
        DrawManager::SetRenderTarget(nullptr, nullptr, 0);
        DrawManager::SetViewport(Rectangle(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)));
        DrawManager::DrawFullscreenTexture(ForgeRenderer::GetBlitTarget(), static_cast<int32_t>(width),
                                           static_cast<int32_t>(height), kBlitEffect);
    }
    for (ManagerId manager : {ManagerId::World, ManagerId::Gui})
    {
        if (SystemsManager* systems = EntityManager::GetManager(manager).GetSystemsManager())
            systems->PostDraw();
    }
    DrawManager::EndFrameRecording();
    DebugGui2::EndFrame();
    RenderCommands::FinishWrite();
    ++mDrawCount;
    PerfDash::AddToTime(0, PerfTimeId::DrawLogic, GetSecondsSinceStart() - start);
}

void App::UpdateMouseCursor()
{
    CursorManager::UpdateOSCursor();
}

void App::WaitForJob(uint32_t handle, WorkerManager& scheduler)
{
    if (!Exists())
    {
        while (!scheduler.Wait(handle, WorkerManager::kNoTimeout))
            Thread::Sleep(1);
        return;
    }
    App* app = Instance();
    float step = app->mStepMs * 0.001f;
    WaitForRenderThreadToDrain(step);
    // Waits in slices of one step; between them audio runs on and, while the render thread takes
    // frames, one more frame is drawn, so the game keeps showing while a load reads.
    const uint32_t sliceMs = std::max<uint32_t>(1, static_cast<uint32_t>(app->mStepMs));
    while (!scheduler.Wait(handle, sliceMs))
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "mini tick", __FILE__, __LINE__);
        AudioManager::StaticUpdate(step);
        if (IsRenderThreadRunning())
        {
            RenderCommands::WaitUntilCanWrite();
            app->Draw(step);
        }
    }
    WaitForRenderThreadToDrain(step);
}

ThreadBumpAllocator& App::GetThreadBumpAllocator()
{
    return ThreadBumpAllocator::Current();
}

Rectangle App::GetScreenRect() const
{
    Rectangle viewport = DrawManager::GetViewport();
    return Rectangle(0, 0, viewport.width, viewport.height);
}

void App::DrawOverlayTexts()
{
    InGameUI* ui = mScreenManager != nullptr ? mScreenManager->GetInGameUI() : nullptr;
    if (ui == nullptr)
        return;
    DrawManager::Begin(DrawManager::sGuiEffect, kOverlayBlendState, 0, 0);
    // The cloud-save spinner only while its animation plays.
    if (ui->mSaveAnim->HasAnimation())
    {
        ui->mSaveAnim->Draw();
        ui->mSaveText->Draw();
        ui->mCloudText->Draw();
    }
    ui->mBuildNumberText->Draw();
    ui->mAudioWarningText->Draw();
    ui->mElapsedRunTimeText->Draw();
    DrawManager::End();
}

}  // namespace vel
