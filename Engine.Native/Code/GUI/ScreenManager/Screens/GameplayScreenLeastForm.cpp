// Stand-in of the gameplay screen's drawing until the gameplay screen is built: while a map runs
// and no load is in progress, the world is drawn on the five full-screen targets of the
// application's render-target manager and the target the draw answered is put onto the default
// target with the Blit2D effect, one texel per pixel, in the current viewport.
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/App.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

namespace vel
{

void GameplayScreen::Draw(float)
{
    World* world = World::Instance();
    if (world == nullptr || world->mFrameCount < 1 || ScriptManager::sLoadInProgress != 0 || !App::Exists())
        return;
    RenderTargetManager& targets = App::Instance()->mRenderTargetManager;
    const Rectangle viewport = DrawManager::GetViewport();
    RenderTarget2D* result = world->Draw(targets.GetRenderTarget(RenderTargetType::BACKBUFFER),
                                         targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET1),
                                         targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET2),
                                         targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET4),
                                         targets.GetRenderTarget(RenderTargetType::FULLSCREEN_DEPTH));
    PresentWorldTarget(result, viewport);
}

void GameplayScreen::PresentWorldTarget(RenderTarget2D* target, const Rectangle& viewport)
{
    // The world's draw leaves its last batch open.
    DrawManager::End();
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::SetViewport(viewport);
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Blit2D), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    if (target != nullptr)
        DrawManager::Draw2D(target, viewport, Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
    DrawManager::End();
}

}  // namespace vel
