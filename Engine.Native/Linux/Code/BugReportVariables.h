#pragma once
// The environment variables of a "report-bug" launch that come from the record and the game's
// settings, in the reporter's order. One list serves the bug reporter (a child environment built
// with allocation) and the crash handler (fixed storage): `Environment` needs
// Set(const char* name, const char* value) and Remove(const char* name).
#include "Linux/Code/BugReportInfo.h"

namespace vel
{

// What the launch adds to the record, read by the caller in whatever way its thread allows.
struct BugReportExtras
{
    const char* mMaxLogSize = "";
    bool mScriptCrashed = false;
    bool mAutoSubmit = false;
    const char* mUserName = "";
    const char* mLanguage = "";
    // The platform application's store and modification flags, set only while it exists.
    bool mHasPlatform = false;
    const char* mStore = "";
    bool mScriptsModified = false;
    bool mPackagesModified = false;
};

template <typename Environment>
void SetBugReportRecordVariables(const BugReportInfo& report, const BugReportExtras& extras, Environment& environment)
{
    auto flag = [](bool value) { return value ? "1" : "0"; };
    environment.Set("AppTitle", report.AppTitle);
    environment.Set("Message", report.Message);
    environment.Set("StackTrace", report.StackTrace);
    environment.Set("LogFile", report.LogFile);
    environment.Set("BasecampMaxLogSize", extras.mMaxLogSize);
    environment.Set("BuildNumberString", report.BuildNumberString);
    environment.Set("ActiveProfile", report.ActiveProfile);
    environment.Set("ActiveSaveFilePath", report.ActiveSaveFilePath);
    environment.Set("PrevSaveFilePath", report.PrevSaveFilePath);
    environment.Set("UserDataPath", report.UserDataPath);
    environment.Set("ScreenshotPath", report.ScreenshotPath);
    environment.Set("MiniDumpPath", report.MiniDumpPath);
    environment.Set("NvidiaAftermathPath", report.NvidiaAftermathPath);
    environment.Set("LastLuaSeed", report.LastLuaSeed);
    environment.Set("RendererInfo", report.RendererInfo);
    environment.Set("BasecampProject", report.project ? report.project : "");
    environment.Set("DefaultTodoList", report.todoList ? report.todoList : "");
    if (report.assignee)
        environment.Set("DefaultAssignee", report.assignee);
    else
        environment.Remove("DefaultAssignee");
    environment.Set("IsAssertionFailure", flag(report.isAssertionFailure));
    environment.Set("IsScriptCrash", flag(extras.mScriptCrashed));
    environment.Set("SubmitBugsToJira", flag(report.submitToTracker));
    environment.Set("AttachScreenshotFromClipboard", flag(report.attachScreenshotFromClipboard));
    environment.Set("ShouldAutoSubmit", flag(extras.mAutoSubmit));
    environment.Set("PlatformUsername", extras.mUserName);
    environment.Set("Language", extras.mLanguage);
    if (extras.mHasPlatform)
    {
        environment.Set("PlatformStore", extras.mStore);
        environment.Set("IsModded", flag(extras.mScriptsModified));
        environment.Set("ArePackagesModified", flag(extras.mPackagesModified));
    }
}

}  // namespace vel
