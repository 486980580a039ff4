// Stand-in of the controller-style glyphs until they are built: without glyph sets every texture
// id is its own glyph. Each call is reported without a recorder.
#include "Code/GUI/Input/Controls.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

HashGuid Controls::TranslateGlyph(HashGuid glyph)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "Controls TranslateGlyph");
    return glyph;
}

}  // namespace vel
