#pragma once
// ScreenData: the definition of one menu screen as its screen file describes it: the screen's name,
// sounds, cursor and gamepad-selection behaviour, transition times, and the definition records of
// its components. Every menu screen owns one and fills it with one or more Load calls (the shared
// defaults "GUI/MenuScreen.sjson" first, then its own file); values accumulate and later keys win.
//
// A screen file is an SJSON object whose root entry named like the file holds the screen. Inside
// it the screen keys below set the record; every other key is a component entry: an object refines
// the record of that name (its component's own record when the screen has one), an array gives one
// component per element, named "Key[j]", made as text boxes when the screen has none of that name
// and placed SpacingX/SpacingY after each other. Each record is applied to the screen's components
// of its name as it is read.
//
// A record is a plain value used on the thread that builds and updates the screens.
#include "Code/Audio/SoundCue.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/GamepadSelectionStyle.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class GUIComponent;

// What the screen file reader needs of the screen it fills (the menu screen implements it).
class IScreenComponentHost
{
public:
    // The first component of the screen's list whose own record has data and is named `name`, or
    // null.
    virtual GUIComponent* FindComponentByDataName(const std::string& name) = 0;
    // Takes the component into the screen: its container, the list, and the registry under
    // `memberName` as a text box.
    virtual void AddComponent(GUIComponent* component, const std::string& memberName) = 0;
    // Sets up from `record` the component registered as "m" + `name` and every component whose
    // data name is `name`; then hands the record to every component's SetChildData.
    virtual void ApplyComponentData(ComponentData& record, const std::string& name) = 0;
    virtual ~IScreenComponentHost() = default;
};

class ScreenData
{
public:
    // The folder of the screen files' platform variants, used while EnableConsoleMenus is on.
    static constexpr const char* kPlatformFolder = "GUI/Platform/";

    // Reads the screen file `path` (relative to the game content folder) into this record: only
    // its root entry named like the file (without folder and extension) is read, and names the
    // screen. A file that does not open or parse is reported and sets ScriptManager::HasCrashed;
    // a path that is absolute or climbs out of the folder ("..") is refused, and so is a file
    // that is being loaded already further up an InheritFrom chain ("Screen InheritFrom cycle").
    void Load(IScreenComponentHost* host, std::string_view path);
    // Reads the keys of one screen object, in file order (see the file comment).
    void Read(ConfigData* data, int32_t node, IScreenComponentHost* host);

    // The first record of Components named `name` (whole text), or null.
    ComponentData* FindComponentData(const std::string& name);
    const ComponentData* FindComponentData(const std::string& name) const;
    // Appends a record of that name (HasData set, every other field at its default), for the
    // caller to read.
    ComponentData& AddComponentData(const std::string& name);
    // Every entry of the object `node` whose value is an object becomes a record named by its key
    // and read (ComponentData::Read over this definition), in order; other entries are skipped.
    // Applies nothing: for tools that look at records alone.
    void ReadComponentEntries(ConfigData* data, int32_t node);

    std::string Name;
    // Another screen file, loaded into this record where the key stands; "null" or empty: none.
    std::string InheritFrom;
    std::string Platform = "default";
    SoundCue OpenSound = SoundCue::kEmptyCue;
    SoundCue CloseSound = SoundCue::kEmptyCue;
    SoundCue Music = SoundCue::kEmptyCue;
    SoundCue SelectionSound = SoundCue::kEmptyCue;
    SoundCue MouseOverSound = SoundCue::kEmptyCue;
    SoundCue NewUpdateSound = SoundCue::kEmptyCue;
    bool GamepadCursorControl = false;
    bool AllowUnitInput = false;
    bool ForceShowCursor = false;
    bool ForceHideCursor = false;
    bool ValidateCursorLocation = true;
    bool HideWithUI = false;
    bool FreeFormSelectGridLock = false;
    bool FreeFormSelectOneDimension = false;
    bool FreeFormSelectWrapping = false;
    ::vel::GamepadSelectionStyle GamepadSelectionStyle = ::vel::GamepadSelectionStyle::FreeForm;
    int32_t ItemsPerPage = 0;
    float TransitionOnTime = 0.0f;
    float TransitionOffTime = 0.0f;
    float FreeFormSelectSuccessDistance = 64.0f;
    float FreeFormSelectSuccessDistanceStep = 8.0f;
    float FreeFormSelectInitialStepDistance = 0.0f;
    float FreeFormSelectStepDistance = 16.0f;
    float FreeFormSelectMaxGridDistance = 1920.0f;
    float InteractDelay = 0.0f;
    // Stable addresses: a record stays where it is while later ones are added.
    std::deque<ComponentData> Components;

private:
    void ReadComponentEntry(ConfigData* data, const char* key, int32_t value, IScreenComponentHost* host);
    void ReadComponentArray(ConfigData* data, const char* key, int32_t array, IScreenComponentHost* host);

    // The files of the InheritFrom chain being loaded, outermost first.
    std::vector<std::string> mLoading;
};

}  // namespace vel
