/*
 * Runs the fade of a screen and its removal from the stack, and draws a screen that was rendered
 * into its own layer. Update moves mTransitionPosition through UpdateTransition and derives the
 * screen state from the result. ExitScreen either leaves at once or only sets mIsExiting, after
 * which later Update calls fade the screen out and end in OnExit.
 */
#include "Code/GUI/ScreenManager/GameScreen.h"

#include "Code/Debug/Assert.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Linux/Code/WindowsService.h"

namespace vel
{
namespace
{
// The platform layer's game state of a screen that unloads its content.
constexpr int32_t kUnloadedGameState = 0;
// The layer's batch: the GUI batches' blend state 1, no depth state, no flag.
constexpr uint8_t kLayerBlendState = 1;

// The batch parameters of the layer: empty whenever a layer batch opens.
RenderParams sLayerParams;
}  // namespace

const char* GetScreenStateName(ScreenState state)
{
    switch (state)
    {
    case ScreenState::TransitionOn:
        return "TransitionOn";
    case ScreenState::Active:
        return "Active";
    case ScreenState::TransitionOff:
        return "TransitionOff";
    case ScreenState::Hidden:
        return "Hidden";
    }
    return "Unknown";
}

void GameScreen::OnExit()
{
    if (mScreenManager != nullptr)
        mScreenManager->RemoveScreen(this);
    // A screen with mBlockContentUnload set leaves the stack without the platform layer being told
    // of a new game state.
    if (!mBlockContentUnload)
        UnloadContent();
    mScreenState = ScreenState::Hidden;
    mIsExiting = false;
}

void GameScreen::UnloadContent()
{
    NotifyPlatformGameState(kUnloadedGameState);
}

void GameScreen::Update(float dt, PlayerManager*)
{
    if (mIsExiting)
    {
        mScreenState = ScreenState::TransitionOff;
        if (!UpdateTransition(dt, mTransitionOffTime, 1))
        {
            // OnExit waits one more step, so the fully faded screen is drawn once.
            if (!mExitFinished)
                mExitFinished = true;
            else
                OnExit();
        }
        // Returning here keeps the Hidden state set by OnExit, which also clears mIsExiting, from
        // being overwritten by the on-transition below.
        return;
    }
    mScreenState = UpdateTransition(dt, mTransitionOnTime, -1) ? ScreenState::TransitionOn : ScreenState::Active;
}

void GameScreen::ExitScreen()
{
    // An exit during the fade-in does not jump: a screen at position 0.4 fades out from 0.4.
    if (mTransitionOffTime == mZeroDuration)
        OnExit();
    else
        mIsExiting = true;
}

bool GameScreen::UpdateTransition(float dt, TimeSpan duration, int32_t direction)
{
    // A zero duration keeps this full step, which crosses the whole range from 1 to 0 at once.
    float delta = 1.0f;
    // dt is in seconds and the duration in milliseconds: a step of 0.1 s in a 500 ms transition
    // moves the position by 0.2.
    if (!(duration == mZeroDuration))
        delta = dt * 1000.0f / static_cast<float>(duration.GetTotalMilliseconds());
    mTransitionPosition += delta * static_cast<float>(direction);
    if (mTransitionPosition > 0.0f && mTransitionPosition < 1.0f)
        return true;
    // The exact end values matter, since overshoot would otherwise carry over into a transition in
    // the other direction.
    mTransitionPosition = mTransitionPosition <= 0.0f ? 0.0f : 1.0f;
    return false;
}

void GameScreen::DrawLayer(const Rectangle&, TextureHandle texture, float alpha)
{
    // Static, so the address handed to the batch stays valid after this call returns.
    static const Matrix4 kIdentity = Matrix4::Identity();
    VEL_CHECK(sLayerParams.mNumBytes == 0, "params.IsNull()", nullptr);
    sLayerParams = RenderParams();
    DrawManager::Begin(DrawManager::sGuiEffect, kLayerBlendState, 0, 0, nullptr, &kIdentity);
    // Without a frame ring there is no record to fill.
    if (RenderCommands::GetDrawablesCapacity() != 0)
    {
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        *drawable = DrawManager::kDefaultDrawable;
        drawable->mTexture = texture;
        drawable->mPosition = Vector4{mLayerOffset.x, mLayerOffset.y, 0.0f, 0.0f};
        drawable->mRotation = 0.0f;
        drawable->mOrigin = Vector2(0.0f, 0.0f);
        drawable->mScale = Vector2(1.0f, 1.0f);
        drawable->mFlip = mLayerFlags;
        // Alpha is the first argument, followed by the three full colour channels.
        drawable->mColor = Color::FromFloats(alpha, 1.0f, 1.0f, 1.0f);
        drawable->mScreenSpace = 1;
        drawable->mNoParallax = 1;
        DrawManager::SubmitDrawable(index);
    }
    DrawManager::End();
}

}  // namespace vel
