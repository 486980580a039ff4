// Stand-ins of the screens the main menu opens that are not built yet: the patch notes and the
// roadmap announcement. Each action does its own part (the revision options,
// the new tag, the darkening and the button to come back to) and reports the screen it would
// push through MainMenuScreen::sCallRecorder ("PatchNotesScreen <key>", "AnnouncementScreen <key>")
// instead of pushing it.
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"

#include "Code/CodeVersion.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"

#include <string>

namespace vel
{

namespace
{
constexpr const char* kPatchNotesKey = "MainMenuScreen_PatchNotes_0048";
constexpr const char* kRoadmapKey = "MainMenuScreen_Roadmap";
}  // namespace

LeastFormCallRecorder MainMenuScreen::sCallRecorder;

void MainMenuScreen::OpenPatchNotes()
{
    ConfigOptions::LastPatchNoteRevisionViewed = static_cast<int32_t>(GetCodeVersion());
    mNewAnnouncementTag->Hide();
    mReselectComponent = mAnnouncementButton;
    ReportLeastFormCall(sCallRecorder, "The patch notes", std::string("PatchNotesScreen ") + kPatchNotesKey);
}

void MainMenuScreen::OpenRoadmap()
{
    ConfigOptions::LastRoadmapRevisionViewed = static_cast<int32_t>(GetCodeVersion());
    mReselectComponent = mNextUpdateButton;
    ReportLeastFormCall(sCallRecorder, "The announcements", std::string("AnnouncementScreen ") + kRoadmapKey);
}

}  // namespace vel
