// Stand-in of the screen-file reader until the GUI components' reader lands: a screen's record
// keeps the values its code gave it, and its layout adds no components. Each load reports through
// ScreenData's recorder as "Load <path>".
#include "Code/GUI/ScreenData.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void ScreenData::Load(IScreenComponentHost*, std::string_view path)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The screen-file reader", "Load " + std::string(path));
}

}  // namespace vel
