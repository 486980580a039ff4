/*
 * Owns the live editor's tool windows and draws them, together with the launcher menu that opens
 * them, on each DrawAll call made while a debug GUI frame is open. The open state of five of the
 * windows is mirrored in ConfigOptions and saved with the player's profile, and AutoOpen turns
 * those options back into open windows. The go-to box and the thing select box are drawn with the
 * rest but take no part in that saving, closing or reopening. Changing the stay-on-top option
 * closes the windows and reopens them over the following DrawAll calls.
 */
#include "Code/Debug/LiveEditorWindow.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Debug/ImGoToBox.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImMapProperties.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/ImTemplateEditor.h"
#include "Code/Debug/ImThingSelectBox.h"
#include "Code/Players/ProfileManager.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace vel
{

// The windows, built before main in this order and destroyed at exit in the reverse order.
ImGoToBox sGoToBox;
ImAssetSwatch sAssetSwatch;
ImGroupEditor sGroupEditor;
ImMapProperties sMapProperties;
ImPhysicalProperties sPhysicalProperties;
ImTemplateEditor sTemplateEditor;
ImThingSelectBox sThingSelectBox;

bool LiveEditorWindow::sEditorWindowsMenuOpen = false;
bool LiveEditorWindow::sShowImGuiDemo = false;
// 0 means close everything on the next DrawAll, 1 means reopen on the one after, and 2 means
// nothing is pending.
int32_t LiveEditorWindow::sReopenStep = 2;
LeastFormCallRecorder LiveEditorWindow::sCallRecorder;

namespace
{

constexpr ImGuiWindowFlags kLauncherFlags = ImGuiWindowFlags_NoNavInputs;
// Where the launcher and the windows first appear: the launcher at the left edge, the windows in a
// cascade beside it.
const ImVec2 kLauncherStart(20.0f, 120.0f);
const ImVec2 kCascadeStart(260.0f, 120.0f);
constexpr float kCascadeStep = 32.0f;

// The editor window class. ImGui 1.86 has no window classes or platform viewports: every window
// lives in the game window, so the class would override nothing and there is nothing to build.
void BuildEditorWindowClass()
{
}

// A launcher button: the window opened, brought to the top and the open state saved.
void LauncherButton(const char* label, LiveEditorWindow& window)
{
    // The negative width stretches the button to the right edge of the launcher.
    if (!ImGui::Button(label, ImVec2(-1.0f, 0.0f)))
        return;
    // The qualified name calls the base class's Open even if the window's own class declares
    // another. Saving comes last because it reads the windows' open flags.
    window.LiveEditorWindow::Open();
    window.BringToFront();
    LiveEditorWindow::SaveAutoOpenOptions();
}

}  // namespace

// Has to run before the window's Begin, as ImGui applies the position to the next window. Slot 2
// is shifted by 64, to (324, 184). The position counts only on first use, so a place ImGui
// remembers wins.
void LiveEditorWindow::PlaceOnFirstUse(int32_t slot)
{
    const float offset = kCascadeStep * static_cast<float>(slot);
    ImGui::SetNextWindowPos(ImVec2(kCascadeStart.x + offset, kCascadeStart.y + offset), ImGuiCond_FirstUseEver);
}

void LiveEditorWindow::DrawEmptyWindow(const char* title, int32_t slot, bool& reported)
{
    if (!mOpen)
        return;
    // The caller keeps the flag, so each window is reported once and not on every frame.
    if (!reported)
    {
        reported = true;
        ReportLeastFormCall(sCallRecorder, "The live editor windows", std::string("Draw ") + title);
    }
    PlaceOnFirstUse(slot);
    ImGui::SetNextWindowSize(ImVec2(320.0f, 160.0f), ImGuiCond_FirstUseEver);
    // Passing the flag gives the window a close button that clears it. End must follow whatever
    // Begin returns.
    ImGui::Begin(title, &mOpen);
    ImGui::End();
}

void LiveEditorWindow::DrawAll()
{
    if (!DebugGui2::IsFrameOpen())
        return;
    BuildEditorWindowClass();

    // Closing and reopening fall on separate calls because of the else: the call that finds 0
    // draws with the windows closed, and the next one reopens them.
    if (sReopenStep == 0)
    {
        sReopenStep = 1;
        CloseAll();
        // The demo window has no saved option, so it stays closed after the reopening.
        sShowImGuiDemo = false;
    }
    else if (sReopenStep == 1)
    {
        AutoOpen();
        sReopenStep = 2;
    }

    if (sShowImGuiDemo)
        ImGui::ShowDemoWindow(&sShowImGuiDemo);

    sGoToBox.Draw();
    sAssetSwatch.Draw();
    sMapProperties.Draw();
    sPhysicalProperties.Draw();
    sTemplateEditor.Draw();
    sThingSelectBox.Draw();
    sGroupEditor.Draw();

    if (!sEditorWindowsMenuOpen)
        return;
    ImGui::SetNextWindowPos(kLauncherStart, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Editor Windows", &sEditorWindowsMenuOpen, kLauncherFlags))
    {
        FitWindowFontScaleToMonitor();
        if (ImGui::Checkbox("Stay on Top", &ConfigOptions::EditorWindowsStayOnTop))
        {
            // Saved before the step is reset: the reopening reads these options, and without fresh
            // ones it would bring back an older set of windows.
            SaveAutoOpenOptions();
            // The launcher is drawn after the step was tested, so the closing starts on the next
            // call.
            sReopenStep = 0;
        }
        LauncherButton("Asset Swatch", sAssetSwatch);
        LauncherButton("Map Properties", sMapProperties);
        LauncherButton("Physical Editor", sPhysicalProperties);
        LauncherButton("Template Editor", sTemplateEditor);
        LauncherButton("Group Editor", sGroupEditor);
        if (ImGui::Button("ImGui Demo Window"))
            sShowImGuiDemo = true;
    }
    // Outside the block above because ImGui wants an End for each Begin, even when the window is
    // collapsed.
    ImGui::End();
}

// Only opens: a window whose option is off is left as it is, so CloseAll must come first to match
// the options exactly. The launcher opens in any case.
void LiveEditorWindow::AutoOpen()
{
    if (ConfigOptions::EditorWindowAutoOpenAssetSwatch)
        sAssetSwatch.LiveEditorWindow::Open();
    if (ConfigOptions::EditorWindowAutoOpenMapProperties)
        sMapProperties.LiveEditorWindow::Open();
    if (ConfigOptions::EditorWindowAutoOpenPhysicalProperties)
        sPhysicalProperties.LiveEditorWindow::Open();
    if (ConfigOptions::EditorWindowAutoOpenTemplateEditor)
        sTemplateEditor.LiveEditorWindow::Open();
    if (ConfigOptions::EditorWindowAutoOpenGroupEditor)
        sGroupEditor.LiveEditorWindow::Open();
    sEditorWindowsMenuOpen = true;
}

// Changes the options in memory only; SaveAutoOpenOptions also writes the profile.
void LiveEditorWindow::StoreAutoOpenOptions()
{
    ConfigOptions::EditorWindowAutoOpenAssetSwatch = sAssetSwatch.mOpen;
    ConfigOptions::EditorWindowAutoOpenMapProperties = sMapProperties.mOpen;
    ConfigOptions::EditorWindowAutoOpenPhysicalProperties = sPhysicalProperties.mOpen;
    ConfigOptions::EditorWindowAutoOpenTemplateEditor = sTemplateEditor.mOpen;
    ConfigOptions::EditorWindowAutoOpenGroupEditor = sGroupEditor.mOpen;
}

void LiveEditorWindow::SaveAutoOpenOptions()
{
    StoreAutoOpenOptions();
    const std::string profile = ProfileManager::sCurrentProfileName;
    ProfileManager::SaveProfileLocal(profile, true, true);
}

// Leaves the options untouched, which is what lets AutoOpen restore the same windows afterwards.
// The launcher stays as it was.
void LiveEditorWindow::CloseAll()
{
    sAssetSwatch.LiveEditorWindow::Close();
    sMapProperties.LiveEditorWindow::Close();
    sPhysicalProperties.LiveEditorWindow::Close();
    sTemplateEditor.LiveEditorWindow::Close();
    sGroupEditor.LiveEditorWindow::Close();
}

void LiveEditorWindow::HideMenu()
{
    sEditorWindowsMenuOpen = false;
}

void LiveEditorWindow::OnFileDropped(const std::string& path)
{
    // The path goes to the asset swatch whether or not its window is open.
    ImAssetSwatch::SetNewObstacleFromImage(path);
}

void LiveEditorWindow::OnWorldBegin()
{
    ImAssetSwatch::OnWorldBegin();
}

int32_t LiveEditorWindow::BringWindowToFront(const char*)
{
    return 0;
}

void LiveEditorWindow::FitWindowFontScaleToMonitor()
{
    // Acts on the current ImGui window, so it must be called between that window's Begin and End.
    ImGui::SetWindowFontScale(1.0f);
}

}  // namespace vel
