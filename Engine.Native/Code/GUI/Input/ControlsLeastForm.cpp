// Stand-ins of the rebindable controls until input is built: there are no bindings to set, read
// or release, and no bindings file is read. Each call is reported without a recorder. Without
// glyph sets every texture id is its own glyph.
#include "Code/GUI/Input/Controls.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void Controls::Initialize()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "Controls Initialize");
}

bool Controls::LoadControlsFile(const std::string& profileName, bool useWaitForJob)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "Controls LoadControlsFile");
    return false;
}

HashGuid Controls::TranslateGlyph(HashGuid glyph)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "Controls TranslateGlyph");
    return glyph;
}

void Controls::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "Controls CleanUp");
}

}  // namespace vel
