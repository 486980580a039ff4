// A stand-in for the outside bug reporter, for tests and for runs without the real one. It is
// started as "Reportix report-bug" or "Reportix report-assert" and answers from its environment:
//   REPORTIX_RECORD  a file to write: "mode=<mode>", "cwd=<working folder>", then each report
//                    variable that is set as "NAME=value" (line breaks, carriage returns and
//                    backslashes escaped as \n, \r and \\)
//   REPORTIX_STATUS  0, 1 or 2: one status byte written to the descriptor REPORTIX_STATUS_FD names
//   REPORTIX_EXIT    the exit code (0 when unset)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// Every variable the game sets for a report or an error dialog.
constexpr const char* kVariables[] = {
    "AppTitle", "Message", "StackTrace", "LogFile", "BasecampMaxLogSize", "BuildNumberString", "ActiveProfile",
    "ActiveSaveFilePath", "PrevSaveFilePath", "UserDataPath", "ScreenshotPath", "MiniDumpPath",
    "NvidiaAftermathPath", "LastLuaSeed", "RendererInfo", "BasecampProject", "DefaultTodoList", "DefaultAssignee",
    "IsAssertionFailure", "IsScriptCrash", "SubmitBugsToJira", "AttachScreenshotFromClipboard", "ShouldAutoSubmit",
    "PlatformUsername", "Language", "PlatformStore", "IsModded", "ArePackagesModified", "ActiveScreens",
    "ActiveEnemies", "HeadlineSaveInfo", "CommandLine",
};

std::string Escape(const char* text)
{
    std::string escaped;
    for (const char* c = text; *c; ++c)
    {
        switch (*c)
        {
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        default:
            escaped += *c;
        }
    }
    return escaped;
}

void WriteRecord(const char* path, const char* mode)
{
    FILE* file = fopen(path, "w");
    if (!file)
        return;
    char folder[4096];
    fprintf(file, "mode=%s\ncwd=%s\n", mode, getcwd(folder, sizeof(folder)) ? folder : "");
    for (const char* name : kVariables)
        if (const char* value = getenv(name))
            fprintf(file, "%s=%s\n", name, Escape(value).c_str());
    fclose(file);
}

void SendStatus(const char* status)
{
    const char* fdText = getenv("REPORTIX_STATUS_FD");
    if (!fdText)
        return;
    const unsigned char byte = static_cast<unsigned char>(atoi(status));
    if (write(atoi(fdText), &byte, 1) != 1)
        perror("Reportix: status");
}
}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (const char* record = getenv("REPORTIX_RECORD"))
        WriteRecord(record, mode);
    if (const char* status = getenv("REPORTIX_STATUS"))
        SendStatus(status);
    const char* exitCode = getenv("REPORTIX_EXIT");
    return exitCode ? atoi(exitCode) : 0;
}
