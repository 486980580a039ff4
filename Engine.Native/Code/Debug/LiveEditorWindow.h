#pragma once
// The live editor's tool windows (asset swatch, map properties, physical properties, template
// and group editors), and the entry for an image dropped on the game window, which the asset
// swatch turns into the graphic and name of the next obstacle it creates. The windows come with
// the editor; until then the drop is a stand-in (LiveEditorWindowLeastForm.cpp). Main thread
// only.
#include "Code/Debug/LeastForm.h"

#include <string>

namespace vel
{

class LiveEditorWindow
{
public:
    static void OnFileDropped(const std::string& path);

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
