// Stand-in of the editor log until its file is built: each line is formatted and passed to
// LiveEditor::sLogRecorder, and the call is reported as having no effect.
#include "Code/Debug/EditorLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder LiveEditor::sLogRecorder;

void EDITOR_LOGF(const char*, int32_t, const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    ReportLeastFormCall(LiveEditor::sLogRecorder, "The editor log", message);
}

}  // namespace vel
