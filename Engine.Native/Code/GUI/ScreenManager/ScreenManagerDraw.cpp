// The screen manager's frame: the visible screens bottom first, partly faded screens composited
// through one off-screen layer, and the overlays that belong to the frame as a whole (the world's
// screen overlay group, the camera fade, the developer overlays, the brightness correction and the
// notifications). Main thread, inside the draw manager's frame.
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include "Code/App.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugText.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cstdio>

namespace vel
{
namespace
{
// The blend states of the frame's batches: the GUI's (1) and the brightness pass's (7), which
// doubles the product of the grey and the image, so grey 0.5 changes nothing.
constexpr uint8_t kGuiBlendState = 1;
constexpr uint8_t kBrightnessBlendState = 7;
// One target serves every faded group of a frame: Draw acquires it when a group starts and
// CompositeLayer releases it, so both must use this same id.
constexpr RenderTargetType kLayerTarget = RenderTargetType::FULLSCREEN_TARGET3;

// The screens the world's overlay group lies under, by exact type.
constexpr uint32_t kOverlayUnderTypes[] = {ScreenTypeValue::PauseScreen, ScreenTypeValue::LoadMapScreen,
                                           ScreenTypeValue::LoadSaveScreen, ScreenTypeValue::DebugKeyScreen};

// The first visible notification sits at (25, 45) and each further one 20 lower: 45, 65, 85.
constexpr float kNotificationX = 25.0f;
constexpr float kNotificationY = 45.0f;
constexpr float kNotificationSpacing = 20.0f;
constexpr float kNotificationScale = 0.6f;
constexpr int32_t kNotificationFontSize = 14;

constexpr float kCursorMarkRadius = 8.0f;
constexpr float kCursorMarkSegments = 64.0f;
constexpr Color kCursorMarkColour{0xFFFAFA33u};
constexpr float kExtentOpacity = 0.3f;
constexpr uint32_t kBoundsColour = 0xFF4682B4u;
constexpr uint32_t kExtentSizeColour = 0xFFFF4500u;
constexpr uint32_t kExtentRadiusColour = 0xFFFF8C00u;

// The lower limit keeps a setting of 0 from multiplying the whole frame to black.
constexpr float kMinBrightness = 0.1f;
constexpr float kMaxBrightness = 1.0f;
constexpr float kNeutralBrightness = 0.5f;

// Callers close the batch with DrawManager::End before another one begins.
void BeginGuiBatch()
{
    DrawManager::Begin(DrawManager::sGuiEffect, kGuiBlendState, 0, 0);
}

// The in-game UI's subtitle lines in a GUI batch of their own.
void DrawSubtitlesOf(InGameUI* ui)
{
    // Callers pass the result of GetInGameUI as it is, so null simply draws nothing.
    if (ui == nullptr)
        return;
    BeginGuiBatch();
    ui->DrawSubtitles();
    DrawManager::End();
}

// Compares the whole type value, not bits, so a screen that merely shares bits with a listed type
// does not match.
bool DrawsOverlayUnder(const GameScreen* screen)
{
    return std::find(std::begin(kOverlayUnderTypes), std::end(kOverlayUnderTypes), screen->GetType()) !=
           std::end(kOverlayUnderTypes);
}

// A screen drawn into the layer: its on-transition or off-transition has it partly faded.
bool IsPartlyFaded(const GameScreen* screen)
{
    // Transition position 0 is fully shown and 1 fully gone. The cast truncates, so even a slight
    // fade counts: 0.001 gives 254 and takes the layer, while 0 gives 255 and draws directly.
    return screen->mFadeAsLayer && static_cast<int32_t>(255.0f - screen->mTransitionPosition * 255.0f) < 255;
}

// Replaces the alpha of `argb` and keeps its colour. Opacity must lie within 0 to 1 for the byte
// cast; 0.3 becomes 76.
Color WithOpacity(uint32_t argb, float opacity)
{
    return Color::WithAlphaByte(Color(argb), static_cast<uint8_t>(opacity * 255.0f));
}

// The thing's extents as the debug view outlines them, in screen space.
void DrawThingExtents(const Thing& thing)
{
    const Camera& camera = Camera::Instance();
    DrawManager::DrawRectangle(camera.WorldToScreenRectAsFloat(thing.mBounds),
                               WithOpacity(kBoundsColour, kExtentOpacity));
    const ThingData* data = thing.GetData();
    if (data == nullptr)
        return;
    const float scale = thing.GetScale();
    const float width = data->mDef.mSize.x * scale;
    const float height = data->mDef.mSize.y * scale;
    const float offset = data->mDef.mOffset.y * scale;
    const float radius = data->mDef.mRadius * scale;
    const Vector2 location = thing.GetLocation();
    // The size wins over the radius, which is used only when the scaled width or height is 0. The
    // vertical offset moves the size rectangle alone: at (100, 200) with size 40 by 60, offset -30
    // and scale 1, its top left corner is (80, 140).
    if (width != 0.0f && height != 0.0f)
    {
        const RectangleF extent(location.x - width / 2.0f, location.y + offset - height / 2.0f, width, height);
        DrawManager::DrawRectangle(camera.WorldToScreenRectF(extent), WithOpacity(kExtentSizeColour, kExtentOpacity));
    }
    else if (radius != 0.0f)
    {
        const RectangleF square(location.x - radius / 2.0f, location.y - radius / 2.0f, radius, radius);
        DrawManager::DrawRectangle(camera.WorldToScreenRectF(square), WithOpacity(kExtentRadiusColour, kExtentOpacity));
    }
}
}  // namespace

void ScreenManager::DrawFade(int32_t alpha)
{
    const Rectangle viewport = DrawManager::GetViewport();
    BeginGuiBatch();
    // The alpha becomes the top byte above a zero colour, so 128 gives 0x80000000. Values beyond
    // 255 would lose their high bits in the shift: 256 comes out fully transparent.
    DrawManager::DrawRectangle(
        RectangleF(0.0f, 0.0f, static_cast<float>(viewport.width), static_cast<float>(viewport.height)),
        Color::FromPacked(static_cast<uint32_t>(alpha) << 24));
    DrawManager::End();
}

void ScreenManager::CompositeLayer(GameScreen* screen, const Rectangle& viewport, float alpha)
{
    // The frame's own target has to be bound again first, because the layer is about to be read as
    // a texture instead of drawn to.
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::SetViewport(viewport);
    RenderTarget2D* target = mRenderTargets->GetRenderTarget(kLayerTarget);
    const TextureHandle texture = mRenderTargets->GetHandle(target);
    DrawManager::SetViewport(Resolution::sFullViewport);
    screen->DrawLayer(viewport, texture, alpha);
    // Released only after DrawLayer has used the texture; from here a later faded group can
    // acquire the target again. The viewport is then put back for the screen that Draw draws next.
    mRenderTargets->ReleaseRenderTarget(kLayerTarget);
    DrawManager::SetViewport(viewport);
}

void ScreenManager::Draw(float dt)
{
    const Rectangle viewport = DrawManager::GetViewport();
    // Draw walks this filtered copy, so a change to the stack itself does not disturb the loop. It
    // holds plain pointers: the screens must stay alive until the walk ends.
    mScreensToDraw.clear();
    for (GameScreen* screen : mScreens)
        if (screen->mScreenState != ScreenState::Hidden && screen->mVisible)
            mScreensToDraw.push_back(screen);
    // With no visible screen the frame gets no clear, overlays, brightness pass or notifications.
    if (mScreensToDraw.empty())
        return;

    World* world = World::Instance();
    // The frame is cleared here only while there is no world or its frame count is still 0.
    if (world == nullptr || world->mFrameCount < 1)
        DrawManager::Clear(Color(0xFF000000u), true, true, false);

    bool overlayDrawn = false;
    // The subtitles lie under the first pause-like screen with the world's overlay, or over
    // everything while a pause screen's takeover holds them on top.
    InGameUI* inGameUI = GetInGameUI();
    // Starting as true switches off both ordinary places for the subtitles, in the loop and after
    // it. That is the case without an in-game UI and when the subtitles are held on top, where the
    // later draw handles them.
    bool subtitlesDrawn = inGameUI == nullptr || inGameUI->mSubtitlesOnTop;
    GameScreen* loadScreen = GetLoadScreen();
    // A stacked load screen replaces the whole walk: no other screen draws and the layer stays
    // unused.
    if (loadScreen != nullptr)
    {
        loadScreen->Draw(dt);
    }
    else
    {
        // The faded screens drawn so far into the layer, composited by the first opaque screen
        // above them; a later faded group takes the layer again.
        bool layerOpen = false;
        float layerAlpha = 1.0f;
        for (GameScreen* screen : mScreensToDraw)
        {
            // Drawn before the screen itself, so that the world's overlay and the subtitles end up
            // beneath it.
            if (DrawsOverlayUnder(screen))
            {
                DrawWorldOverlay(nullptr);
                overlayDrawn = true;
                if (!subtitlesDrawn)
                {
                    DrawSubtitlesOf(inGameUI);
                    subtitlesDrawn = true;
                }
            }
            // Without a render-target manager a faded screen takes the other branch and draws
            // straight into the frame.
            if (IsPartlyFaded(screen) && mRenderTargets != nullptr)
            {
                // Only the first screen of a group acquires and clears the layer; the next ones
                // add to it. For a stack of opaque A, faded B and C, and opaque D, A draws to the
                // frame, B and C share the layer, and D composites it before drawing itself on
                // top.
                if (!layerOpen)
                {
                    RenderTarget2D* target = nullptr;
                    mRenderTargets->AcquireRenderTarget(target, kLayerTarget);
                    DrawManager::SetRenderTarget(target, nullptr, nullptr);
                    DrawManager::Clear(Color(0u), true, false, false);
                    DrawManager::SetViewport(Resolution::sViewport);
                    layerOpen = true;
                }
                screen->Draw(dt);
                // The last screen of the group decides the alpha for all of it: positions 0.25 and
                // then 0.5 composite at 0.5.
                layerAlpha = 1.0f - screen->mTransitionPosition;
            }
            else
            {
                if (layerOpen)
                {
                    CompositeLayer(screen, viewport, layerAlpha);
                    layerOpen = false;
                }
                screen->Draw(dt);
            }
            // Drawn straight after the in-game UI, so the camera's fade covers the UI and what
            // lies below it but not the menus stacked above.
            if (ConfigOptions::DrawCamera && screen->GetType() == kInGameUIType)
            {
                BeginGuiBatch();
                Camera::Instance().DrawFade();
                DrawManager::End();
            }
        }
        // Still open here means that the topmost drawn screen is itself faded, so no opaque screen
        // closed the group; that top screen composites it instead.
        if (layerOpen)
            CompositeLayer(mScreensToDraw.back(), viewport, layerAlpha);
    }

    // Without a pause-like screen the overlay goes above all screens. A load screen is passed on
    // so that the world's group is left out.
    if (!overlayDrawn)
        DrawWorldOverlay(loadScreen);
    if (!subtitlesDrawn && loadScreen == nullptr)
        DrawSubtitlesOf(inGameUI);
    DrawDebugAndTopHud();
    if (inGameUI != nullptr && inGameUI->mSubtitlesOnTop)
        DrawSubtitlesOf(inGameUI);
    // Comes after the subtitles so that they are corrected too, and before the tool overlays and
    // notifications, which keep their own brightness.
    DrawBrightness();
    if (ConfigOptions::DebugDraw && GetDebugDisplayCategory() == DebugDisplayCategory::TextSystem)
    {
        BeginGuiBatch();
        DrawDebugOverlay();
        DrawManager::End();
    }
    // The live editor's overlay (a batch only while it shows), then its tool windows.
    if (!LiveEditor::IsOverlayBlocked())
    {
        BeginGuiBatch();
        LiveEditor::DrawSelectionProperties(static_cast<uint8_t>(DrawManager::sGuiEffect));
        DrawManager::End();
    }
    LiveEditorWindow::DrawAll();

    BeginGuiBatch();
    if (ConfigOptions::DebugDrawMouseCoordinates)
    {
        if (const PlayerCursor* cursor = CursorManager::GetMouseCursor())
        {
            const Vector2 screenPoint = cursor->mPosition;
            const Vector2 worldPoint = Camera::Instance().ScreenToWorld(screenPoint);
            char text[96];
            // The first line is the cursor in screen space, the second the same point in the
            // world. The buffer size bounds the text, so very long numbers are cut off.
            std::snprintf(text, sizeof(text), "{%.2f , %.2f}\n{%.2f , %.2f}", static_cast<double>(screenPoint.x),
                          static_cast<double>(screenPoint.y), static_cast<double>(worldPoint.x),
                          static_cast<double>(worldPoint.y));
            DrawDebugText(text, screenPoint, Color(0xFFFFFFFFu), 1.0f);
        }
    }
    if (AssetRecorder::IsRecording())
        AssetRecorder::DrawIndicator();
    DrawManager::End();

    DrawNotifications();
    // The draws above may leave another viewport set; the caller gets back the one it came with.
    DrawManager::SetViewport(viewport);
}

void ScreenManager::DrawWorldOverlay(GameScreen* loadScreen)
{
    BeginGuiBatch();
    if (loadScreen == nullptr)
    {
        if (World* world = World::Instance())
            world->DrawGroupLists(kScreenOverlayDrawGroup, 0.0f, true);
    }
    // Runs in both cases, so debug drawing also shows over a load screen.
    Debug::Draw();
    DrawManager::End();
}

void ScreenManager::DrawDebugAndTopHud()
{
    BeginGuiBatch();
    if (ConfigOptions::DrawExtents)
    {
        if (const PlayerCursor* cursor = CursorManager::GetMouseCursor())
        {
            // Without the mouse option the cursor's position is marked with a circle; with it, the
            // thing under the cursor is outlined, if there is one.
            if (!ConfigOptions::UseMouse)
                DrawManager::DrawCircle(cursor->mPosition, kCursorMarkRadius, kCursorMarkSegments, kCursorMarkColour,
                                        true);
            else if (const Thing* thing = cursor->GetHoveredThing())
                DrawThingExtents(*thing);
        }
    }
    DrawManager::End();
}

void ScreenManager::DrawBrightness()
{
    const float brightness = std::clamp(ConfigOptions::Brightness, kMinBrightness, kMaxBrightness);
    // The exact comparison works because 0.5 has an exact float value and the clamp returns it
    // unchanged.
    if (brightness == kNeutralBrightness)
        return;
    static const Matrix4 kIdentity = Matrix4::Identity();
    const Rectangle screen = mApp != nullptr ? mApp->GetScreenRect() : DrawManager::GetViewport();
    // A setting of 0.25 gives grey 63, which the doubling blend turns into about half the image's
    // brightness; 1.0 gives 255 and doubles it.
    const uint8_t grey = static_cast<uint8_t>(brightness * 255.0f);
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::DefaultBlank), kBrightnessBlendState, 0, 0, nullptr,
                       &kIdentity);
    DrawManager::DrawRectangle(
        RectangleF(0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)),
        Color(grey, grey, grey, 255));
    DrawManager::End();
}

void ScreenManager::DrawNotifications()
{
    // Notifications are held back while a screenshot is requested; their timing is not touched
    // here.
    if (mNotifications.empty() || (mApp != nullptr && mApp->IsScreenshotRequested()))
        return;
    const FontHandle handle = Fonts::GetFontHandle("Default", kNotificationFontSize);
    SpriteFont* font = Fonts::GetSpriteFont(handle);
    BeginGuiBatch();
    float y = kNotificationY;
    for (const ScreenNotification& notification : mNotifications)
    {
        // A waiting notification takes no row. Once its delay is over it claims its place in list
        // order, and those after it move down by one spacing.
        if (notification.mTime < notification.mDelay)
            continue;
        uint8_t alpha = 255;
        if (notification.mTime > notification.mDelay + notification.mHold)
        {
            // Runs from 0 to 1 over the fade. With the default times, 4.25 seconds gives (4.25 -
            // 1.5 - 2) / 1.5 = 0.5. The clamp below keeps the result within the range of the byte
            // cast.
            const float t = (notification.mTime - notification.mDelay - notification.mHold) / notification.mFade;
            alpha = static_cast<uint8_t>(255.0f *
                                         std::clamp(Interpolate(1.0f, 0.0f, t, false, false, 0.0f, 0.0f), 0.0f, 1.0f));
        }
        TextDrawable text;
        text.mText = notification.mText;
        text.mFont = font;
        text.mPosition = Vector2(kNotificationX, y);
        text.mColor = Color(255, 255, 255, alpha);
        text.mScale = kNotificationScale * handle.mRatio;
        DrawManager::DrawString(text);
        y += kNotificationSpacing;
    }
    DrawManager::End();
}

}  // namespace vel
