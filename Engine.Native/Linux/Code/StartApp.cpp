// The first start-up stage: thread name, log, signal handlers, command line, resource directories
// and the platform application.
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/OptionSet.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/ContentFolders.h"
#include "Linux/Code/CrashExceptionFilter.h"
#include "Linux/Code/CrashReport.h"
#include "Linux/Code/MessageBox.h"
#include "Linux/Code/QuitSignals.h"
#include "Linux/Code/SingleInstanceLock.h"
#include "Linux/Code/StartupExports.h"
#include "Linux/Code/StartupOptions.h"
#include "Linux/Code/UserFolders.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"
#include "Platform/Os/Thread.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vel
{
namespace
{
constexpr size_t kComputerNameBytes = 150;
constexpr const char* kDefaultContentFolder = "Content";
constexpr const char* kMissingContentCaption = "Orvane II Cannot Start";

// The command line's handlers write here; the stored option set keeps referring to it.
StartupArguments sStartupArguments;
SingleInstanceLock sInstanceLock;
bool sAnotherInstanceRunning = false;
std::string sMaskedCommandLine;

// A library that ends the process from inside (Xlib when the display goes away) runs the static
// destructors while the render thread still loops; the rendering scheduler's destructor would then
// wait for it forever. Stopping the App lets the render thread end within one wait.
void StopTheAppAtExit()
{
    if (App::Exists())
        App::Instance()->Quit();
}

void ReportMissingContent(const std::string& root)
{
    const bool exists = FileSystem::Exists(root);
    const std::string text = exists ? "The content folder " + root + " holds no game data, so Orvane II cannot start."
                                    : "The content folder " + root + " does not exist, so Orvane II cannot start.";
    ShowErrorMessageBox(text.c_str(), kMissingContentCaption);
}

std::string GetComputerName()
{
    char name[kComputerNameBytes] = {};
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0')
        return kComputerNameFallback;
    return name;
}
}  // namespace

bool IsAnotherInstanceRunning()
{
    return sAnotherInstanceRunning;
}

const StartupArguments& GetStartupArguments()
{
    return sStartupArguments;
}

const std::string& GetMaskedCommandLine()
{
    return sMaskedCommandLine;
}

int32_t StartApp(int32_t argc, const char* const* argv)
{
    if (IsPlatformStartBlocked())
        return 1;

    std::string documents = UserFolders::EnsureDataFolder();
    if (documents.empty())
        documents = UserFolders::GetDataFolder();
    Thread::SetMainThread();
    Thread::SetCurrentThreadName("MainThread");

    // The instance lock is taken before the log file opens: the last runs' logs are moved aside and
    // a new one is begun, and a second copy must not take the log of the copy that is running. The
    // log a crashed run left is what a player is asked to send, so it outlives the next starts.
    sAnotherInstanceRunning = sInstanceLock.Acquire(documents) == SingleInstanceResult::HeldElsewhere;
    FileSystem::SetResourceDirectory(kResourceLog, documents);
    if (!sAnotherInstanceRunning)
    {
        std::string logPath = FileSystem::JoinPath(documents, kLogFileName);
        const bool kept = Log::KeepPreviousLogs(logPath, kPreviousLogsKept);
        const int moveError = errno;
        if (!Log::Init(logPath.c_str(), kLogPrefixAll, !kept))
            VEL_LOG(kLogWarning, "Could not open the log file %s; logging to the console only", logPath.c_str());
        else if (!kept)
            VEL_LOG(kLogWarning, "The last run's log could not be moved aside (%s); this run's log follows it in %s",
                    strerror(moveError), logPath.c_str());
    }
    Log::SetConsoleLevels(kLogAllLevels);

    CalyxMainApp* app = VEL_NEW(CalyxMainApp);
    if (!app)
        return 1;
    sCalyxMainApp = app;
    app->mDocumentsFound = FileSystem::IsDirectory(documents);
    if (app->mDocumentsFound)
        app->mLogCreated = Log::IsFileOpen();
    std::string computerName = GetComputerName();

    // The fault handler's own stack stands in for a stack guarantee: a stack overflow can report.
    size_t previousGuardSize = 0;
    VEL_ASSERT_MSG(SetCrashStackGuarantee(previousGuardSize),
                   "Stack size is not sufficient to guarantee requested guard size. Increase stack size, or decrease "
                   "struct size!");
    VEL_LOG(kLogInfo, "Previous stack guard size was %lu bytes", static_cast<unsigned long>(previousGuardSize));
    if (!InstallCrashExceptionFilter())
        VEL_ASSERT_FAIL_MSG("Failed to attach unhandled ex handler");
    QuitSignals::Install();
    atexit(&StopTheAppAtExit);

    OptionSet options;
    AddStartupOptions(options, sStartupArguments);
    std::vector<const char*> unparsed = options.Parse(argc, argv);
    sMaskedCommandLine = options.GetMaskedCommandLine();

    // A relative "-content=" folder is taken from the working folder, like any path given on a
    // command line here.
    ContentMounts mounts;
    std::string content = sStartupArguments.mContentDirectory.empty()
                              ? FileSystem::JoinPath(ProgramPath::GetProgramFolder(), kDefaultContentFolder)
                              : sStartupArguments.mContentDirectory;
    mounts.mContentRoot = GetFullPath(content);
    mounts.mDebugRoot = ProgramPath::GetProgramFolder();
    mounts.mDocumentsRoot = documents;
    if (sStartupArguments.mAlternateSaveMount)
    {
        // The alternate save folder is named after the application; here both names are the same.
        mounts.mDocumentsRoot = GetFullPath(FileSystem::JoinPath(FileSystem::JoinPath(documents, ".."), kAppName));
        VEL_LOG(kLogInfo, "Saving files to alternate location %s", mounts.mDocumentsRoot.c_str());
    }
    VEL_LOG(kLogInfo, "Content folder %s", mounts.mContentRoot.c_str());
    // Without game data every file the start reads would fail after its retries, one by one:
    // the start ends here instead, and says which folder it looked in.
    if (!HoldsGameData(mounts))
    {
        ReportMissingContent(mounts.mContentRoot);
        return 1;
    }
    RegisterResourceDirectories(mounts);

    app->mWaitForDebugger = sStartupArguments.mWaitForDebugger;
    app->mSkipDepthPass = sStartupArguments.mSkipZPass;
    app->mReset = sStartupArguments.mReset;
    app->mLaunchPlatform = sStartupArguments.mLaunchPlatform;
    app->mPlatformUserId = sStartupArguments.mPlatformUserId;
    app->mLanguage = sStartupArguments.mLanguageCode;
    app->mDocumentsPath = FileSystem::GetResourceDirectory(kResourceSaveRoot);
    app->mStoreLocale = sStartupArguments.mStoreLocale;
    app->mDebugPath = FileSystem::GetResourceDirectory(kResourceDebug);

    ConfigOptions::Initialize();
    ConfigOptions::MachineName = computerName;
    ConfigOptions::sCommandLineOptions = options;
    ConfigOptions::sCommandLineArguments = std::move(unparsed);
    PrepareCrashReport();
    return 0;
}

}  // namespace vel
