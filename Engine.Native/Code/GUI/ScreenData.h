#pragma once
// ScreenData: the definition record of one menu screen, read from its screen file: the screen's
// name, sounds, cursor and gamepad-selection settings and transition times, and the component
// records of the screen, in the order they were created, which component entries inherit from by
// name. The file reader is a stand-in until the GUI components' reader lands
// (ScreenDataLeastForm.cpp).
#include "Code/Audio/SoundCue.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/GamepadSelectionStyle.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vel
{

class GUIComponent;

// What the screen-file reader needs of the screen it reads for: its components by data name, a
// new component for an entry that names none, and the record applied by name.
class IScreenComponentHost
{
public:
    virtual GUIComponent* FindComponentByDataName(const std::string& name) = 0;
    virtual void AddComponent(GUIComponent* component, const std::string& name) = 0;
    virtual void ApplyComponentData(ComponentData& record, const std::string& name) = 0;
    virtual ~IScreenComponentHost() = default;
};

class ScreenData
{
public:
    // Reads the screen file `path` (relative to the game content folder) into this record for
    // `screen`.
    void Load(IScreenComponentHost* screen, std::string_view path);

    // The first record of Components named `name` (whole text), or null.
    ComponentData* FindComponentData(const std::string& name);
    const ComponentData* FindComponentData(const std::string& name) const;
    // Appends a record of that name (HasData set, every other field at its default), for the
    // caller to read.
    ComponentData& AddComponentData(const std::string& name);
    // Every entry of the object `node` whose value is an object becomes a record named by its key
    // and read (ComponentData::Read over this definition), in order; other entries are skipped.
    void ReadComponentEntries(ConfigData* data, int32_t node);

    std::string Name;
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
};

}  // namespace vel
