// Whether the map's files may be written, the version-control questions asked when editing starts,
// and the check-out behind the save question of a read-only map or animation. Every client call
// goes through the version-control runner: an argument vector, no shell, a time-out.
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/Perforce.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstdio>
#include <sys/stat.h>

namespace vel
{
namespace LiveEditor
{
namespace
{
constexpr uint32_t kP4AnswerBytes = 128;
constexpr uint32_t kPromptBytes = 512;

ScreenManager* Screens()
{
    return App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
}

// Who has `target` open, as the client names them; empty for nobody (or no answer).
std::string WhoHasOpen(const std::string& target)
{
    const char* const arguments[] = {"-zTag", "-F", "%user%", "opened", "-as", "-m", "1", target.c_str()};
    char output[kP4AnswerBytes] = {};
    AskP4(arguments, 8, output, sizeof(output));
    return output;
}

// Whether a preview sync of the pattern would bring anything.
bool IsOutOfDate(const std::string& pattern)
{
    const char* const arguments[] = {"-ztag", "-F", "%action%", "sync", "-n", "-m", "1", pattern.c_str()};
    char output[kP4AnswerBytes] = {};
    return AskP4(arguments, 8, output, sizeof(output)) != 0;
}

// A quiet sync: it went well when the client ended with success and had nothing to say.
bool SyncQuietly(const std::string& pattern)
{
    const char* const arguments[] = {"sync", "-q", pattern.c_str()};
    char output[kP4AnswerBytes] = {};
    int32_t exitCode = -1;
    const uint32_t read = RunP4CommandWithStatus(arguments, 3, output, sizeof(output), exitCode);
    if (exitCode != 0 || read != 0)
    {
        VEL_LOG(kLogWarning, "p4 sync -q %s (exit %d): %s", pattern.c_str(), exitCode, output);
        return false;
    }
    return true;
}

void CheckOut(const std::string& pattern)
{
    const char* const arguments[] = {"-s", "edit", pattern.c_str()};
    char output[kP4AnswerBytes] = {};
    int32_t exitCode = -1;
    RunP4CommandWithStatus(arguments, 3, output, sizeof(output), exitCode);
}

void Relabel(ExitConfirmDialog& dialog, const char* label, const std::string& prompt)
{
    if (dialog.mConfirmButton != nullptr)
        dialog.mConfirmButton->SetText(label);
    if (dialog.mPromptText != nullptr)
        dialog.mPromptText->SetText(prompt.c_str());
}

// A message dialog with its own title and text over an opaque back; the world, stopped while it
// shows, runs again when it closes.
void PushWarning(const char* title, const std::string& message)
{
    ScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    auto* dialog = VEL_NEW(MessageDialog, *screens, std::string(), 1.0f, true, MessageDialog::kDefaultLayout, false);
    if (dialog->mTitleText != nullptr)
    {
        dialog->mTitleText->SetText(title);
        dialog->mTitleText->ShowAndEnable();
    }
    if (dialog->mMessageText != nullptr)
    {
        dialog->mMessageText->SetText(message.c_str());
        dialog->mMessageText->ShowAndEnable();
    }
    screens->PushScreen(dialog);
}

}  // namespace

bool IsFileReadOnly(const std::string& path)
{
    // No write-permission bit at all, so that the answer holds for every user, root included.
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string GetFilePattern(const std::string& path)
{
    if (path.size() > kMaxFilePatternSource)
    {
        VEL_LOG(kLogError, "The path is too long for a file pattern: %s", path.c_str());
        return std::string();
    }
    const size_t dot = path.find_last_of('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "*";
}

std::string GetShortFileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void WarnIfMapLockedBySomeoneElseOrOutOfDate(const std::string& path)
{
    if (!ConfigOptions::EditorWarnIfLocked)
        return;
    const std::string pattern = GetFilePattern(path);
    if (pattern.empty())
        return;
    const std::string holder = WhoHasOpen(pattern);
    if (!holder.empty())
    {
        char user[kP4AnswerBytes] = {};
        GetThisP4User(user, sizeof(user));
        if (holder != user)
        {
            DebugPrintf(kDebugPrintCategoryDefault, "WARNING: %s is already locked by %s", path.c_str(),
                        holder.c_str());
            PushWarning(kAlreadyLockedTitle, GetShortFileName(path) + " is already locked by {#BoldFormat}" + holder);
            return;
        }
    }
    if (!IsOutOfDate(pattern))
        return;
    DebugPrintf(kDebugPrintCategoryDefault,
                "WARNING: %s is not up to date. Get Latest before making changes to avoid conflicts", path.c_str());
    PushWarning(kGetLatestLabel, "{#BoldFormat}WARNING: {#Prev}" + GetShortFileName(path) +
                                     " is out of date. \n \n Get Latest before making changes to avoid conflicts.");
}

bool CheckOutMapFiles(ExitConfirmDialog& dialog, const std::string& first, const std::string& second, bool sync)
{
    if (!IsFileReadOnly(first) && !IsFileReadOnly(second))
        return true;
    const std::string pattern = GetFilePattern(first);
    if (pattern.empty())
    {
        Relabel(dialog, kCheckOutFailedLabel, "Error checking out map. Try again?");
        return false;
    }
    if (sync)
    {
        if (!SyncQuietly(pattern))
        {
            Relabel(dialog, "Sync failed", "Error syncing & checking out map. Try again?");
            return false;
        }
    }
    else if (IsOutOfDate(pattern))
    {
        Relabel(dialog, kGetLatestLabel, "Unable to check out. Map is out of date. \n \n Get Latest and try again?");
        return false;
    }
    CheckOut(pattern);
    if (!IsFileReadOnly(first) && !IsFileReadOnly(second))
    {
        DebugPrintf(kDebugPrintCategoryDefault, "Successfully checked out %s and %s", first.c_str(), second.c_str());
        return true;
    }
    const std::string holder = WhoHasOpen(first);
    if (holder.empty())
    {
        Relabel(dialog, kCheckOutFailedLabel, "Error checking out map. Try again?");
        return false;
    }
    char prompt[kPromptBytes];
    std::snprintf(prompt, sizeof(prompt), "Already locked by {#BoldFormat}%s{#Prev} Try again?", holder.c_str());
    Relabel(dialog, kCheckOutFailedLabel, prompt);
    return false;
}

void AskForCheckOut(const std::string& prompt, const std::string& first, const std::string& second, bool mayGetLatest,
                    const std::function<void()>& write)
{
    ScreenManager* screens = Screens();
    if (screens == nullptr)
    {
        // Nothing can ask: the question is printed and nothing is written.
        DebugPrintf(kDebugPrintCategoryDefault, "%s (%s)", prompt.c_str(), first.c_str());
        return;
    }
    auto* dialog = VEL_NEW(ExitConfirmDialog, screens, prompt);
    if (dialog->mConfirmButton != nullptr)
    {
        dialog->mConfirmButton->SetText(kCheckOutLabel);
        dialog->mConfirmButton->mPressedCallbacks.push_back([dialog, first, second, mayGetLatest, write] {
            const bool sync = mayGetLatest && dialog->mConfirmButton->GetTextCopy() == kGetLatestLabel;
            if (!CheckOutMapFiles(*dialog, first, second, sync))
                return;
            dialog->ExitScreen();
            if (write)
                write();
        });
    }
    // Cancel only closes the question: no check-out, no save, the unsaved edits stay.
    if (dialog->mCancelButton != nullptr)
        dialog->mCancelButton->mPressedCallbacks.push_back([dialog] { dialog->ExitScreen(); });
    screens->PushScreen(dialog);
}

}  // namespace LiveEditor
}  // namespace vel
