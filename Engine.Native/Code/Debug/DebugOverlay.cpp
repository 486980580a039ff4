#include "Code/Debug/DebugOverlay.h"

#include "Code/Debug/AnimationCountDump.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugAction.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/DebugText.h"
#include "Code/Debug/InputWatcher.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Players/PlayerAI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vel
{

Vector2 sDebugOverlayOrigin{8.0f, 8.0f};
int32_t sDebugWindowFlags = ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBringToFrontOnFocus;
int32_t sDebugOverlayScroll = 0;
std::string sDebugOverlayLine;
float sDebugOverlayScale = 0.75f;
int32_t sDebugOverlayColumns = 3;
bool sDebugLogAutoScroll = true;
int32_t sDebugLogLastCount = 0;
LeastFormCallRecorder sDebugOverlayCallRecorder;
Camera* sThingsViewCamera = nullptr;
Vector2 sThingsViewCursor;
Vector2 sThingsViewWorld;

namespace
{
// The line spacing of the debug font at 14 before its first load.
constexpr float kFallbackLineSpacing = 21.0f;
constexpr float kDesignHeight = 1080.0f;
constexpr float kDebugOverlayIndentWidth = 16.0f;
constexpr float kFirstUseWidthShare = 0.33f;
constexpr float kShortWindowHeight = 300.0f;
constexpr float kMinWindowSize = 100.0f;
// The animation inspector's column of the old overlay's Things view.
constexpr float kThingsViewSecondColumn = 960.0f;

uint32_t CurrentCategory()
{
    return static_cast<uint32_t>(GetDebugDisplayCategory());
}

bool IsShown(uint32_t shown, DebugDisplayCategory category)
{
    return shown == static_cast<uint32_t>(category);
}

// The current category's ring size (0 without one); the rings are locked while it is read.
int32_t CurrentLineCount()
{
    DebugLinesLock lock;
    return GetDebugLineRing(CurrentCategory()).mCount;
}

void StepScale(float step)
{
    sDebugOverlayScale = std::clamp(sDebugOverlayScale + step, kMinDebugOverlayScale, kMaxDebugOverlayScale);
}

void DebugDisplayOff()
{
    ConfigOptions::DebugDisplay = DebugDisplayCategory::None;
}

// Moves the scroll by `amount` with the sign the shown category gives it: the script panel lists
// newest first, every other list oldest first.
void ScrollBy(int32_t amount)
{
    if (GetDebugDisplayCategory() == DebugDisplayCategory::None)
        return;
    sDebugOverlayScroll += GetDebugDisplayCategory() == DebugDisplayCategory::Script ? -amount : amount;
    ClampDebugOverlayScroll();
}

// The mouse cursor's screen position: the first player's cursor, else the platform's mouse.
Vector2 LiveCursorPosition()
{
    if (const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput())
        return input->GetCursorPosition();
    const MouseHandler mouse;
    return Vector2(static_cast<float>(mouse.GetX()), static_cast<float>(mouse.GetY()));
}

bool AltDown()
{
    return PlatformInput::IsButtonDown(InputDeviceKind::Keyboard, KeyboardButtonId::LeftAlt, 0) ||
           PlatformInput::IsButtonDown(InputDeviceKind::Keyboard, KeyboardButtonId::RightAlt, 0);
}

// The Things view of the window: while Alt is held the camera, the cursor and the world point
// under it are copied; the inspectors describe that snapshot, which stays when Alt is let go.
void DrawThingsView(const DebugOverlayText& text)
{
    static Camera snapshot;
    sThingsViewCamera = &snapshot;
    if (AltDown())
    {
        snapshot = Camera::Instance();
        sThingsViewCursor = LiveCursorPosition();
        sThingsViewWorld = snapshot.ScreenToWorld(sThingsViewCursor);
    }
    ObstacleManager::DrawDebugWindow(text.mPosition, sThingsViewCursor, sThingsViewWorld, snapshot);
    AnimationManager::DrawDebugWindow(text.mPosition, sThingsViewCursor, snapshot);
}

constexpr Color kInputEvenLineColour(255, 255, 255, 255);
constexpr Color kInputOddLineColour(240, 128, 128, 255);
constexpr Color kInputHoverColour(255, 255, 0, 255);
constexpr float kInputHoverWidth = 1000.0f;
constexpr float kInputBandWidth = 1920.0f;
constexpr float kInputBandAlpha = 0.125f;

// The measured size of a text in the overlay's font (nothing before the font loads).
Vector2 MeasureOverlayText(const std::string& piece)
{
    if (sDebugFont == nullptr)
        return Vector2();
    const Vector2 size = sDebugFont->MeasureString(piece);
    return Vector2(size.x * sDebugFontHandle.mRatio, size.y * sDebugFontHandle.mRatio);
}

// The icon of a control token at the overlay's text height, drawn at `at`; its advance.
float DrawInputIcon(const std::string& token, Vector2 at)
{
    const GUIComponentTextBox::ControlIcon icon = GUIComponentTextBox::GetControlIcon(token, "DebugOverlay");
    const float textureHeight = static_cast<float>(icon.mTexture.GetHeight());
    SpriteFontGlyph glyph;
    if (sDebugFont == nullptr || !icon.mTexture.IsValid() || textureHeight <= 0.0f || !sDebugFont->GetGlyph("W", glyph))
        return icon.mExtraAdvance;
    const float scale = static_cast<float>(glyph.mBounds.height) / textureHeight;
    DrawManager::DrawTextureAt(icon.mTexture, Vector4{at.x, at.y, 0.0f, 0.0f}, Color(0xFFFFFFFFu), scale, 0.0f,
                               Vector2(), 0, 0, 1.0f);
    return icon.mExtraAdvance + static_cast<float>(icon.mTexture.GetWidth()) * scale;
}

// One Input line of the old overlay, the `index`-th of its ring: "{name=N}" sets the horizontal
// offset to N, any other "{token}" is a control's icon, and the text between runs in the line's
// colour, yellow from where the cursor is over the row on (with a dark band under the row). A "{"
// without its "}" ends the markup: the rest of the line is plain text.
void DrawInputLine(std::string_view stored, int32_t index, const DebugOverlayText& text)
{
    // The ring keeps each line with its line break.
    const std::string line(stored.substr(0, stored.find_last_not_of('\n') + 1));
    ConfigOptions::EnableDebugDisplayInput = true;
    Color colour = index % 2 == 0 ? kInputEvenLineColour : kInputOddLineColour;
    const float x = sDebugOverlayOrigin.x;
    const float y = text.mPosition.y;
    const Vector2 cursor = LiveCursorPosition();
    int32_t offset = 0;
    size_t at = 0;
    while (at < line.size())
    {
        size_t end = line.size();
        if (line[at] == '{')
        {
            const size_t close = line.find('}', at);
            if (close != std::string::npos)
            {
                const std::string token = line.substr(at, close - at + 1);
                const size_t equals = token.find('=');
                if (equals != std::string::npos)
                    offset = static_cast<int32_t>(std::strtol(token.c_str() + equals + 1, nullptr, 10));
                else
                    offset += static_cast<int32_t>(DrawInputIcon(token, Vector2(x + static_cast<float>(offset), y)));
                at = close + 1;
                continue;
            }
        }
        else
        {
            end = std::min(line.find('{', at), line.size());
        }
        const std::string piece = line.substr(at, end - at);
        const Vector2 size = MeasureOverlayText(piece);
        const bool hovered = cursor.x >= 0.0f && cursor.x < kInputHoverWidth &&
                             cursor.y >= static_cast<float>(static_cast<int32_t>(y)) &&
                             cursor.y < static_cast<float>(static_cast<int32_t>(y) + static_cast<int32_t>(size.y));
        if (hovered && !(colour == kInputHoverColour))
        {
            DrawManager::DrawRectangle(RectangleF(0.0f, y, kInputBandWidth, GetDebugOverlayLineHeight()),
                                       Color::FromFloats(kInputBandAlpha, 0.0f, 0.0f, 0.0f));
            colour = kInputHoverColour;
        }
        Vector2 drawn;
        DrawManager::DrawDebugString(drawn, piece, Vector2(x + static_cast<float>(offset), y), colour, 0);
        offset += static_cast<int32_t>(size.x);
        at = end;
    }
}

// The line list of the shown category in the window, clipped to the lines in view.
void DrawLineList(uint32_t shown)
{
    DebugLinesLock lock;
    const DebugLineRing& ring = GetDebugLineRing(shown);
    ImGuiListClipper clipper;
    clipper.Begin(ring.mCount);
    while (clipper.Step())
    {
        for (int32_t i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
            ImGui::TextUnformatted(ring.GetLine(i).c_str());
    }
    if (GetDebugDisplayCategory() == DebugDisplayCategory::None ||
        (sDebugLogAutoScroll && ring.mCount != sDebugLogLastCount))
        ImGui::SetScrollHereY(0.5f);
    sDebugLogLastCount = ring.mCount;
}

// The old overlay: the title and the shown category's newest lines in the game's own text.
void DrawOldOverlay()
{
    const uint32_t shown = GetShownDebugDisplayCategory();
    if (shown == static_cast<uint32_t>(DebugDisplayCategory::None))
        return;
    int32_t maxLines = GetDebugOverlayMaxLines();
    if (shown != CurrentCategory())
        maxLines = kDebugMessageLines;
    DebugOverlayText text;
    text.mPosition = sDebugOverlayOrigin;
    text.WriteLine(GetDebugDisplayTitle());
    text.mPosition.y += GetDebugOverlayLineHeight();
    if (IsShown(shown, DebugDisplayCategory::Camera))
    {
        Camera::Instance().WriteDebugText(text);
        return;
    }
    if (IsShown(shown, DebugDisplayCategory::Script))
    {
        ScriptManager::DrawDebugDisplay(GetDebugDisplayTitle(), text);
        return;
    }
    if (IsShown(shown, DebugDisplayCategory::Units))
    {
        UnitManager::DrawDebugDisplay(text);
        return;
    }
    if (IsShown(shown, DebugDisplayCategory::Things))
    {
        const Camera& camera = Camera::Instance();
        const Vector2 cursor = LiveCursorPosition();
        ObstacleManager::DrawDebugWindow(text.mPosition, cursor, camera.ScreenToWorld(cursor), camera);
        AnimationManager::DrawDebugWindow(Vector2(text.mPosition.x + kThingsViewSecondColumn, text.mPosition.y), cursor,
                                          camera);
        return;
    }
    if (IsShown(shown, DebugDisplayCategory::AutoPlay))
        PlayerAI::DrawDebugDisplay(text);
    if (IsShown(shown, DebugDisplayCategory::Input) && DebugGui2::IsFrameOpen())
        DrawInputWatcher();
    DebugLinesLock lock;
    const DebugLineRing& ring = GetDebugLineRing(shown);
    const int32_t last = ring.mCount - sDebugOverlayScroll;
    const bool input = IsShown(shown, DebugDisplayCategory::Input);
    for (int32_t i = std::max(0, ring.mCount - maxLines - sDebugOverlayScroll); i < last; ++i)
    {
        sDebugOverlayLine = ring.GetLine(i);
        if (input)
        {
            DrawInputLine(sDebugOverlayLine, i, text);
            text.mPosition.y += GetDebugOverlayLineHeight();
        }
        else
        {
            text.WriteLine(sDebugOverlayLine);
        }
    }
}
}  // namespace

// The draw manager's debug string: the line in the debug font at the record's position.
void DebugOverlayText::WriteLine(const std::string& line)
{
    Vector2 size;
    DrawManager::DrawDebugString(size, line, mPosition, Color(0xFFFFFFFFu), 0);
    mPosition.y += GetDebugOverlayLineHeight();
}

float GetDebugOverlayLineHeight()
{
    const float spacing = sDebugFont != nullptr ? static_cast<float>(sDebugFont->mLineSpacing) : kFallbackLineSpacing;
    return spacing * sDebugOverlayScale * sDebugFontHandle.mRatio;
}

float GetDebugOverlayIndentWidth()
{
    return kDebugOverlayIndentWidth;
}

int32_t GetDebugOverlayMaxLines()
{
    return static_cast<int32_t>(kDesignHeight / GetDebugOverlayLineHeight() - 2.0f);
}

uint32_t GetShownDebugDisplayCategory()
{
    const uint32_t current = CurrentCategory();
    if (current != static_cast<uint32_t>(DebugDisplayCategory::None))
        return current;
    if (sDebugMessageTimer > 0.0f && ConfigOptions::DebugMessages)
        return static_cast<uint32_t>(DebugDisplayCategory::Default);
    return current;
}

std::string GetDebugDisplayTitle()
{
    const uint32_t current = CurrentCategory();
    int32_t bit = 0;
    for (uint32_t value = current; value > 1; value >>= 1)
        ++bit;
    char title[96];
    snprintf(title, sizeof(title), "DEBUG DISPLAY: %s (%d/%u)", GetDebugDisplayCategoryName(current), bit,
             kDebugDisplayCategoryCount);
    return title;
}

void RegisterDebugOverlayKeys()
{
    using M = DebugKeyModifier;
    namespace K = KeyboardButtonId;
    struct KeyRow
    {
        const char* mName;
        DebugKeyModifier mModifier;
        KeyCode mKey;
        void (*mRun)();
        // The scroll keys are the menus' arrows and page keys too: they act only on an open display,
        // and while none is open they stay the game's.
        bool mNeedsOpenDisplay;
    };
    static const KeyRow kKeys[] = {
        {"Increase DebugOverlay scale", M::ControlAlt, K::OemPlus, [] { StepScale(kDebugOverlayScaleStep); }, false},
        {"Decrease DebugOverlay scale", M::ControlAlt, K::OemMinus, [] { StepScale(-kDebugOverlayScaleStep); }, false},
        {"Increase DebugOverlay columns", M::ControlAlt, K::PageUp, [] { ++sDebugOverlayColumns; }, false},
        {"Decrease DebugOverlay columns", M::ControlAlt, K::PageDown, [] { --sDebugOverlayColumns; }, false},
        {"DebugDisplay Off", M::ControlAlt, K::KeyD, &DebugDisplayOff, false},
        {"Next DebugDisplay Category", M::Control, K::KeyD, &NextDebugDisplayCategory, false},
        {"Previous DebugDisplay Category", M::ControlShift, K::KeyD, &PreviousDebugDisplayCategory, false},
        {"DebugOverlay ScrollUp", M::None, K::Up, &ScrollDebugOverlayUp, true},
        {"DebugOverlay PageUp", M::None, K::PageUp, &PageDebugOverlayUp, true},
        {"DebugOverlay PageDown", M::None, K::PageDown, &PageDebugOverlayDown, true},
        {"DebugOverlay ScrollToStart", M::None, K::Home, &ScrollDebugOverlayToStart, true},
        {"DebugOverlay ScrollToEnd", M::None, K::End, &ScrollDebugOverlayToEnd, true},
        {"Dump Animations", M::None, K::F4, &DumpAnimationCounts, false},
    };
    for (const KeyRow& row : kKeys)
    {
        DebugAction action(row.mRun, row.mName, DebugAction::Source::Code, false, std::string(), std::string(), true,
                           false);
        if (row.mNeedsOpenDisplay)
            action.mAvailable = [] { return GetDebugDisplayCategory() != DebugDisplayCategory::None; };
        Debug::RegisterDebugAction(row.mModifier, row.mKey, std::move(action), Debug::sKeyActions);
    }
}

void DrawDebugOverlay()
{
    if (sDebugOverlayCallRecorder)
        sDebugOverlayCallRecorder("DrawDebugOverlay");
    if (ConfigOptions::UseNewDebugDisplays)
        DrawDebugDisplayWindow();
    else
        DrawOldOverlay();
}

void DrawDebugDisplayWindow()
{
    const uint32_t shown = GetShownDebugDisplayCategory();
    // A frame drawn outside the debug GUI's frame (the bug report's screenshot frame, drawn before
    // the update opens one) has no windows: ImGui refuses every call made between its frames.
    if (shown == static_cast<uint32_t>(DebugDisplayCategory::None) || !DebugGui2::IsFrameOpen())
        return;
    if (IsShown(shown, DebugDisplayCategory::Script))
    {
        // The script page draws its own windows under the display's title.
        DebugOverlayText text;
        ScriptManager::DrawDebugDisplay(GetDebugDisplayTitle(), text);
        return;
    }
    const float backgroundAlpha = ConfigOptions::DebugOverlayBackgroundAlpha;
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, ImVec4(0.45f, 0.45f, 0.45f, std::min(backgroundAlpha + 0.05f, 1.0f)));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, ImVec4(0.69f, 0.69f, 0.69f, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, ImVec4(0.49f, 0.49f, 0.49f, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive, ImVec4(0.49f, 0.49f, 0.49f, 1.0f));
    const std::string title = GetDebugDisplayTitle();

    const float width = static_cast<float>(ConfigOptions::X);
    const float height = static_cast<float>(ConfigOptions::Y);
    const bool shortWindow =
        IsShown(shown, DebugDisplayCategory::Camera) || IsShown(shown, DebugDisplayCategory::TextSystem);
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->Pos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(backgroundAlpha);
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMinWindowSize, kMinWindowSize), ImVec2(width, height));
    ImGui::SetNextWindowSize(ImVec2(kFirstUseWidthShare * width, shortWindow ? kShortWindowHeight : height),
                             ImGuiCond_FirstUseEver);
    if (ImGui::Begin(title.c_str(), nullptr,
                     sDebugWindowFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse))
    {
        ImGui::Text("%s", title.c_str());
        if (GetDebugDisplayCategory() != DebugDisplayCategory::None)
            ImGui::Checkbox("Auto-scroll", &sDebugLogAutoScroll);
        ImGui::SameLine();
        if (ImGui::Button("Clear Log"))
        {
            // Every category's ring goes; the scroll stays where it was.
            const int32_t scroll = sDebugOverlayScroll;
            ClearDebugLines();
            sDebugOverlayScroll = scroll;
        }
        ImGui::NewLine();
        if (ImGui::BeginChild("list", ImVec2(-FLT_MIN, -FLT_MIN), false,
                              sDebugWindowFlags | ImGuiWindowFlags_HorizontalScrollbar))
        {
            DebugOverlayText text;
            if (IsShown(shown, DebugDisplayCategory::Camera))
                Camera::Instance().WriteDebugText(text);
            else if (IsShown(shown, DebugDisplayCategory::Units))
                UnitManager::DrawDebugDisplay(text);
            else if (IsShown(shown, DebugDisplayCategory::Things))
                DrawThingsView(text);
            else if (IsShown(shown, DebugDisplayCategory::Input))
                DrawInputWatcher();
            else if (IsShown(shown, DebugDisplayCategory::TextSystem))
            {
                static std::string sTextScratch;
                TextSystem::DrawDebugWindow(sTextScratch);
            }
            else if (!IsShown(shown, DebugDisplayCategory::Script))
                DrawLineList(shown);
        }
        ImGui::EndChild();
    }
    ImGui::End();
    ImGui::PopStyleColor(4);
    // The bot's own window sits beside the line list.
    if (IsShown(shown, DebugDisplayCategory::AutoPlay))
    {
        DebugOverlayText botText;
        PlayerAI::DrawDebugDisplay(botText);
    }
}

void ScrollDebugOverlayUp()
{
    if (GetDebugDisplayCategory() == DebugDisplayCategory::Default)
        ScrollBy(2);
    else
        ScrollBy(1);
}

void PageDebugOverlayUp()
{
    ScrollBy(GetDebugOverlayMaxLines());
}

void PageDebugOverlayDown()
{
    ScrollBy(-GetDebugOverlayMaxLines());
}

void ScrollDebugOverlayToStart()
{
    if (GetDebugDisplayCategory() == DebugDisplayCategory::None)
        return;
    const int32_t count = CurrentLineCount();
    if (count == 0)
        return;
    sDebugOverlayScroll = count - GetDebugOverlayMaxLines();
    ClampDebugOverlayScroll();
}

void ClampDebugOverlayScroll()
{
    const int32_t limit = std::max(0, CurrentLineCount() - GetDebugOverlayMaxLines());
    sDebugOverlayScroll = std::min(std::max(sDebugOverlayScroll, 0), limit);
}

void ScrollDebugOverlayToEnd()
{
    if (GetDebugDisplayCategory() != DebugDisplayCategory::None)
        sDebugOverlayScroll = 0;
}

}  // namespace vel
