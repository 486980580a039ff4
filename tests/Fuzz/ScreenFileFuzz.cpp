// Fuzzes the screen file reader: the input is the file "GUI/Fuzz.sjson" of a content folder of its
// own, loaded into a plain screen whose members are a text box, a box, an image, a line, a button, a
// slider, a number box and a dropdown (as a menu screen registers its members), with "GUI/MenuScreen.sjson" of the same
// folder read first. Every component is then updated and drawn once into the draw manager's recorder.
//
// The readers' and the GUI's reports are the expected answer to bad input; an assertion from
// anywhere else, a sanitizer report or a broken invariant is a finding. The name table returns to
// its state before each input.
#include "FuzzSupport.h"

#include "Code/Debug/Assert.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentDropdown.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenComponentHost.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <filesystem>
#include <string>

namespace
{
using namespace vel;
using fuzz::Check;

HashGuid::InternMark sNamesBeforeInput;
std::string sFolder;

bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Code/GUI/", "Code/DataStructures/", "Code/Helpers/Serialization/FieldReaders",
                                    "Code/Rendering/MaterialManager", "Code/Rendering/DrawManager"},
                                   expression, message, file, line);
}

constexpr char kDefaults[] = R"(MenuScreen = {
    TransitionOnTime = 0.25
    Title = { X = 10 Y = 20 Width = 100 Height = 30 Font = "Default" }
    Base = { Width = 64 }
}
)";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    PlatformFile::SetRetrySleepHook([](uint32_t) {});
    sFolder = fuzz::MakeTemporaryFolder("ScreenFileFuzz");
    std::filesystem::create_directories(sFolder + "/GUI");
    fuzz::WriteFile(sFolder + "/GUI/MenuScreen.sjson", kDefaults, sizeof(kDefaults) - 1);
    FileSystem::SetResourceDirectory(kResourceGame, sFolder);
    DebugFontId();
    sNamesBeforeInput = HashGuid::MarkInternTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(sFolder + "/GUI/Fuzz.sjson", data, size);
    {
        ScreenComponentHost host;
        host.Register("mTitle", new GUIComponentTextBox());
        host.Register("mBackground", new GUIComponentBox());
        host.Register("mPicture", new GUIComponentImage());
        host.Register("mRule", new GUIComponentLine(Vector2(0, 0), Vector2(10, 10)));
        host.Register("mGo", new GUIComponentButton(nullptr));
        host.Register("mVolume", new GUIComponentSlider(nullptr));
        host.Register("mCount", new GUIComponentNumBox(nullptr));
        host.Register("mSize", new GUIComponentDropdown(nullptr));
        host.RegisterFormat("mBoldFormat");
        host.mScreenData.Load(&host, "GUI/MenuScreen.sjson");
        host.mScreenData.Load(&host, "GUI/Fuzz.sjson");
        for (GUIComponent* component : host.mComponents)
        {
            Check(component->mContainer == &host, "a listed component is held by its screen");
            component->Show();
        }
        DrawManager::sRecorder = [](const DrawRequest&) {};
        host.Update(1.0f / 60.0f);
        host.Draw();
        DrawManager::sRecorder = nullptr;
    }
    ScriptManager::HasCrashed = false;
    HashGuid::RollBackInternTable(sNamesBeforeInput);
    return 0;
}
