// Stand-in of the application's overlay texts until the in-game UI's components are built: with an
// in-game UI the GUI batch is opened and closed empty, and the call reports through
// App::sCallRecorder ("DrawOverlayTexts").
#include "Code/App.h"

#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Rendering/DrawManager.h"

namespace vel
{

LeastFormCallRecorder App::sCallRecorder;

namespace
{
// A GUI batch: blend state 1, depth state 0, no flag.
constexpr uint8_t kGuiBlendState = 1;
}  // namespace

void App::DrawOverlayTexts()
{
    if (mScreenManager->GetInGameUI() == nullptr)
        return;
    DrawManager::Begin(DrawManager::sGuiEffect, kGuiBlendState, 0, 0);
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "DrawOverlayTexts");
    DrawManager::End();
}

}  // namespace vel
