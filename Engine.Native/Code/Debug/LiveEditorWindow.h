#pragma once
// The live editor's tool windows (go-to box, asset swatch, map properties, physical properties,
// template editor, thing select box, group editor) share this base: an open flag, Open, Close and
// BringToFront. LiveEditorWindow::DrawAll draws them all once per frame inside the ImGui frame of
// the screen manager's draw, followed by the small "Editor Windows" launcher, and the framework
// remembers which windows were open in the EditorWindowAutoOpen* options. Main thread only.
#include "Code/Debug/LeastForm.h"

#include <cstdint>
#include <string>

namespace vel
{

class LiveEditorWindow
{
public:
    // A viewport flag of this program's own, one above ImGui's own viewport flags.
    static constexpr uint32_t kViewportFlagUnowned = 0x2000;

    virtual void Open() { mOpen = true; }
    virtual void Close() { mOpen = false; }
    // Non-zero when an operating-system window carrying this window's title came to the top.
    virtual int32_t BringToFront() = 0;

    bool mOpen = false;

    // Every window and the launcher, once per frame.
    static void DrawAll();
    // Opens the five windows whose auto-open option is set and shows the launcher.
    static void AutoOpen();
    // The open flags of the five windows into their auto-open options.
    static void StoreAutoOpenOptions();
    // StoreAutoOpenOptions, then the active profile saved (so the options reach DebugSettingsWin).
    static void SaveAutoOpenOptions();
    // Closes the asset swatch, map properties, physical and template editors and the group editor
    // (never the go-to or thing select box).
    static void CloseAll();
    static void HideMenu();
    // A dropped ".png" becomes the graphic of the asset swatch's next obstacle.
    static void OnFileDropped(const std::string& path);
    // A world begin or load was carried out.
    static void OnWorldBegin();
    // Brings the operating-system window with this title to the top: 0 when there is none. With one
    // main viewport no ImGui window has an operating-system window of its own.
    static int32_t BringWindowToFront(const char* title);
    // The current window's font scale for the monitor it is on (the main viewport: 1).
    static void FitWindowFontScaleToMonitor();

    // The launcher is shown; ImGui's demo window is shown; the close-and-reopen step (0 close
    // pending, 1 reopen pending, 2 idle).
    static bool sEditorWindowsMenuOpen;
    static bool sShowImGuiDemo;
    static int32_t sReopenStep;

    // Sees the calls of the windows' stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

protected:
    LiveEditorWindow() = default;
    // Windows are never deleted through the base.
    ~LiveEditorWindow() = default;
    LiveEditorWindow(const LiveEditorWindow&) = default;
    LiveEditorWindow& operator=(const LiveEditorWindow&) = default;

    // The next window is first shown at the cascade place `slot`.
    static void PlaceOnFirstUse(int32_t slot);
    // The window's frame while it is a stand-in: its ImGui window under the title, nothing in it,
    // first shown at the cascade place `slot`, the first draw reported.
    void DrawEmptyWindow(const char* title, int32_t slot, bool& reported);
};

}  // namespace vel
