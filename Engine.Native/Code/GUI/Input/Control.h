#pragma once
// One rebindable player action ("MoveUp", "Attack1" ...): its current bindings (any number of
// keys, at most one mouse button, at most one gamepad button), a snapshot of its defaults, and the
// fields the key-mapping screen and the GUI's glyph tokens read. The 34 controls of the game are
// objects of static storage owned by Controls.cpp; everyone else keeps plain pointers to them.
//
// - The gamepad binding counts only while mHasGamepadButton is set; mGamepadButton keeps its value
//   when the flag is cleared, so a cleared binding can come back with the defaults.
// - Key lists stay short and ascending (the defaults add keys in order, rebinding clears and adds
//   one): SharesBindingWith searches the other control's keys by binary search.
// - The stored record holds the current bindings only: version 1, the name, the keys as Windows
//   virtual-key codes, the gamepad bit, the mouse code and two flag bytes.
//
// Main thread only, except that the controls-file load writes bindings on a loading thread while
// the main thread waits for it.
#include "Code/GUI/Input/KeyCodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class BinaryLoadData;
class BinarySaveData;
class HashGuid;

class Control
{
public:
    // No name, no bindings, enabled; gamepad button kPadButtonNone with the flag clear, mouse
    // button kMouseButtonNone.
    Control();

    // The default setters: each enables the control, names it, sets the stated bindings and takes
    // the default snapshot.
    void InitMouseDefault(const std::string& name, MouseButtonCode mouseButton);
    void InitGamepadDefault(const std::string& name, PadButtonCode gamepadButton);
    void InitMouseAndGamepadDefault(const std::string& name, MouseButtonCode mouseButton, PadButtonCode gamepadButton);

    void SaveAsDefaults();
    // The gamepad defaults stay as they are.
    void SaveKeyboardMouseAsDefaults();
    // Back to the snapshot, except that a control with mNoGamepadBinding ends without a gamepad
    // binding. The change stamp stays.
    void RestoreDefaults();

    // Empties the keys and drops the mouse button; the gamepad binding stays.
    void ClearKeyboardMouse();
    // Appends `key`; the first key's name and the change stamp follow.
    void AddKey(KeyCode key);
    void SetMouseButton(MouseButtonCode button);
    // Sets the button and puts the gamepad binding in use.
    void SetGamepadButton(PadButtonCode button);
    void ClearGamepadButton();
    // Takes the keys, gamepad button and flag, mouse button and record flag of `other`; the
    // defaults, name, enabled flag and change stamp stay.
    void CopyBindings(const Control& other);
    // Empties both key lists and gives their memory back (input shut-down).
    void ReleaseKeyStorage();

    bool HasMouseButton() const { return mMouseButton != kMouseButtonNone; }
    bool IsKeyboardMouseUnbound() const { return mKeys.empty() && !HasMouseButton(); }
    // No gamepad binding in use although the control has a default one or is meant to have none.
    bool IsGamepadUnbound() const { return !mHasGamepadButton && (mDefaultHasGamepadButton || mNoGamepadBinding); }
    // Whether the two controls hold a common binding of the asked kinds; names, categories and the
    // allowed sharing partners are the caller's business.
    bool SharesBindingWith(const Control& other, bool checkKeyboardMouse, bool checkGamepad) const;

    // Texts of the game data; never null.
    const char* GetDisplayName() const;
    const char* GetDescription() const;
    // The display name of the first key, or "" without keys.
    const char* GetKeyDisplayName() const;
    // The first key's display name, else the mouse button's, else "--".
    const char* GetBindingDisplayName() const;
    // The gamepad button's display name while the binding is in use, else "--".
    const char* GetGamepadButtonDisplayName() const;

    // The glyph that stands for the control in the current style, the scale the GUI draws it at
    // and the width it adds; the blank key glyph asks the GUI to write the key's name over it.
    void GetGlyph(HashGuid& glyph, float& scale, float& extraWidth) const;

    void WriteRecord(BinarySaveData& data) const;
    // Reads one record from the reader's position. A record of another version gives a disabled
    // control after its four version bytes. A record the bytes left cannot hold whole sets
    // `complete` false; what it gives is then to be dropped.
    static Control ReadRecord(BinaryLoadData& data, bool& complete);

    uint32_t mIndex = 0;
    int32_t mChangeStamp = 0;
    bool mEnabled = true;
    uint8_t mRecordFlag = 0;
    bool mHasGamepadButton = false;
    bool mDefaultHasGamepadButton = false;
    bool mExcludeFromKeyboardMouseTab = false;
    bool mExcludeFromGamepadTab = false;
    bool mNoGamepadBinding = false;
    std::string mCategory;
    std::string mShareWith1;
    std::string mShareWith2;
    std::string mGlyphToken;
    std::string mName;
    std::string mFirstKeyName;
    std::vector<KeyCode> mKeys;
    std::vector<KeyCode> mDefaultKeys;
    PadButtonCode mGamepadButton = kPadButtonNone;
    PadButtonCode mDefaultGamepadButton = 0;
    MouseButtonCode mMouseButton = kMouseButtonNone;
    MouseButtonCode mDefaultMouseButton = 0;

private:
    void StampChange();
};

// The glyph of a control without a gamepad button in the gamepad style.
HashGuid GetUnknownButtonGlyph();

}  // namespace vel
