#include "Code/Debug/DebugGui.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/RenderCommands.h"
#include "Platform/Charts/Charts.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vel
{
namespace
{
// The frames without a platform back end take this step.
constexpr float kFrameSecondsWithoutWindow = 1.0f / 60.0f;

bool sBackendRunning = false;

void* AllocateForImGui(size_t size, void*)
{
    return VEL_ALLOC(size);
}

void FreeForImGui(void* block, void*)
{
    VEL_FREE(block);
}

// The option's font under the content root, with the CJK font merged in when it is there; ImGui's
// own font when the option is empty or its file is missing (a missing file would stop ImGui).
void AddDebugFonts(ImGuiIO& io)
{
    const std::string& name = ConfigOptions::DebugOverlayFont;
    if (name.empty())
    {
        io.Fonts->AddFontDefault();
        return;
    }
    const std::string path = FileSystem::ResolvePath(kResourceContent, std::string(DebugGui2::kFontFolder) + name);
    const float size = DebugGui2::GetFontPixelSize(ConfigOptions::DebugOverlayFontSize, DebugGui2::kDpiScale);
    if (!FileSystem::Exists(path) || io.Fonts->AddFontFromFileTTF(path.c_str(), size) == nullptr)
    {
        VEL_LOG(kLogWarning, "The debug font %s is missing; the debug windows use ImGui's own font", path.c_str());
        io.Fonts->AddFontDefault();
        return;
    }
    const std::string cjk = FileSystem::ResolvePath(kResourceContent, DebugGui2::kCjkFontFile);
    if (!FileSystem::Exists(cjk))
        return;
    ImFontConfig merge;
    merge.MergeMode = true;
    static_assert(sizeof(ImWchar) == sizeof(DebugGui2::kCjkRanges[0]));
    io.Fonts->AddFontFromFileTTF(cjk.c_str(), size, &merge, reinterpret_cast<const ImWchar*>(DebugGui2::kCjkRanges));
}

bool IsContextFrameOpen(const ImGuiContext& context)
{
    return context.FrameCount != 0 && context.FrameCountEnded != context.FrameCount;
}
}  // namespace

bool DebugGuiWantsInput()
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || !context->IO.WantCaptureMouse)
        return false;
    if (context->HoveredIdUsingMouseWheel || context->HoveredIdPreviousFrameUsingMouseWheel)
        return true;
    const ImGuiWindow* hovered = context->HoveredWindow;
    if (hovered == nullptr)
        return true;
    return (hovered->Flags & (ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoScrollWithMouse)) == 0;
}

bool DebugGuiWantsTextInput()
{
    if (ConfigOptions::DebugOverlayFilterEdit)
        return false;
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && context->IO.WantTextInput;
}

bool DebugGuiCapturesInput()
{
    return ConfigOptions::DebugOverlayFilterEdit || DebugGuiWantsTextInput() || DebugGuiWantsInput();
}

namespace DebugGui2
{

float GetFontPixelSize(float size, float dpiScale)
{
    return std::floor(size * dpiScale);
}

float GetFontGlobalScale(float resolutionScale, float dpiScale)
{
    return resolutionScale / dpiScale;
}

bool Init(SDL_Window* window)
{
    ImGui::SetAllocatorFunctions(&AllocateForImGui, &FreeForImGui, nullptr);
    ImGui::CreateContext();
    Charts::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The debug GUI keeps no layout file of its own: the game's working folder is no place to write,
    // and which editor windows were open is kept in the debug settings.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(ConfigOptions::X), static_cast<float>(ConfigOptions::Y));
    AddDebugFonts(io);
    // The atlas is built here, on the main thread, so the render thread only reads it.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    sBackendRunning = window != nullptr && ImGui_ImplSDL2_InitForOpenGL(window, nullptr);
    return window == nullptr || sBackendRunning;
}

void BeginFrame()
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || IsContextFrameOpen(*context))
        return;
    ImGuiIO& io = ImGui::GetIO();
    io.FontGlobalScale = GetFontGlobalScale(Resolution::sScale.x, kDpiScale);
    if (sBackendRunning)
    {
        ImGui_ImplSDL2_NewFrame();
    }
    else
    {
        io.DisplaySize = ImVec2(static_cast<float>(std::max(ConfigOptions::X, 0)),
                                static_cast<float>(std::max(ConfigOptions::Y, 0)));
        io.DeltaTime = kFrameSecondsWithoutWindow;
    }
    ImGui::NewFrame();
    Charts::ClearRecords();
}

bool IsFrameOpen()
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && context->WithinFrameScope;
}

void EndFrame()
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context != nullptr && context->WithinFrameScope)
    {
        ImGui::EndFrame();
        ImGui::Render();
        // A right click ends typing in a text field: no window keeps the focus, and the field is
        // let go as well, since taking the focus away alone leaves it active.
        if (context->IO.WantTextInput && ImGui::IsMouseClicked(ImGuiMouseButton_Right))
        {
            ImGui::FocusWindow(nullptr);
            ImGui::ClearActiveID();
        }
    }
    RenderCommands::AddImGui();
}

void Shutdown()
{
    if (ImGui::GetCurrentContext() == nullptr)
        return;
    if (sBackendRunning)
        ImGui_ImplSDL2_Shutdown();
    sBackendRunning = false;
    ImGui::DestroyContext();
    Charts::DestroyContext();
}

void ProcessEvent(const SDL_Event& event)
{
    if (sBackendRunning)
        ImGui_ImplSDL2_ProcessEvent(&event);
}

}  // namespace DebugGui2

void ScaleDebugWindowToMonitor()
{
    if (ImGui::GetCurrentContext() == nullptr || ImGui::GetCurrentWindowRead() == nullptr)
        return;
    ImGui::SetWindowFontScale(1.0f);
}

ImVec4 ColorToImVec4(Color colour)
{
    return ImVec4(static_cast<float>(colour.Red()) / 255.0f, static_cast<float>(colour.Green()) / 255.0f,
                  static_cast<float>(colour.Blue()) / 255.0f, static_cast<float>(colour.Alpha()) / 255.0f);
}

uint32_t ColorToImU32(Color colour)
{
    return colour.mPacked;
}

uint32_t ColorToImU32WithAlpha(Color colour, uint8_t alpha)
{
    return (colour.mPacked & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

Vector2 GameToScreenPos(Vector2 position)
{
    return Vector2(std::round(position.x * Resolution::sScale.x + static_cast<float>(Resolution::sViewport.x)),
                   std::round(position.y * Resolution::sScale.y + static_cast<float>(Resolution::sViewport.y)));
}

Vector2 GameToImGuiScreenPos(Vector2 position)
{
    Vector2 screen = GameToScreenPos(position);
    if (ImGui::GetCurrentContext() != nullptr)
    {
        const ImVec2 origin = ImGui::GetMainViewport()->Pos;
        screen.x += origin.x;
        screen.y += origin.y;
    }
    return screen;
}

}  // namespace vel
