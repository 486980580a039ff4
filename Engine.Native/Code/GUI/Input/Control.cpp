/*
 * Changes, snapshots, compares, displays and stores the bindings of one control. The current
 * bindings and the defaults are parallel sets of fields: the init and save functions copy current
 * to default, and RestoreDefaults copies back. Adding a key or setting a button stamps the control
 * with the screen manager's update count, while clearing, copying and restoring leave the stamp
 * alone. WriteRecord and ReadRecord must agree on the order and width of the fields.
 */
#include "Code/GUI/Input/Control.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"

#include <algorithm>

namespace vel
{
namespace
{
constexpr uint32_t kControlRecordVersion = 1;
// No control is ever given this many keys; a record claiming more is not a record.
constexpr uint32_t kMaxControlRecordKeys = 256;
constexpr const char* kUnboundBindingText = "--";

// A text of the game data, or `id` itself when the data has none.
const char* ControlDisplayText(const char* id)
{
    const char* text = GameDataManager::GetDisplayName(id);
    // The fallback is the caller's own pointer, so the result lives no longer than the string
    // behind it.
    return text != nullptr ? text : id;
}

void WriteControlWord(BinarySaveData& data, uint32_t value)
{
    // The shifts put the low byte first whatever the machine's own order: 0x01020304 is written as
    // 04 03 02 01.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    data.mStream.Write(bytes, sizeof(bytes));
}

void WriteControlByte(BinarySaveData& data, uint8_t value)
{
    data.mStream.Write(&value, 1);
}
}  // namespace

Control::Control() = default;

// The keys and the gamepad fields are not touched, so whatever they hold at the call goes into the
// snapshot too.
void Control::InitMouseDefault(const std::string& name, MouseButtonCode mouseButton)
{
    mEnabled = true;
    mName = name;
    mMouseButton = mouseButton;
    SaveAsDefaults();
}

void Control::InitGamepadDefault(const std::string& name, PadButtonCode gamepadButton)
{
    mEnabled = true;
    mName = name;
    mGamepadButton = gamepadButton;
    mHasGamepadButton = true;
    SaveAsDefaults();
}

void Control::InitMouseAndGamepadDefault(const std::string& name, MouseButtonCode mouseButton,
                                         PadButtonCode gamepadButton)
{
    mEnabled = true;
    mName = name;
    mMouseButton = mouseButton;
    mGamepadButton = gamepadButton;
    mHasGamepadButton = true;
    SaveAsDefaults();
}

void Control::SaveAsDefaults()
{
    mDefaultKeys = mKeys;
    mDefaultGamepadButton = mGamepadButton;
    mDefaultHasGamepadButton = mHasGamepadButton;
    mDefaultMouseButton = mMouseButton;
}

void Control::SaveKeyboardMouseAsDefaults()
{
    mDefaultKeys = mKeys;
    mDefaultMouseButton = mMouseButton;
}

void Control::RestoreDefaults()
{
    mKeys = mDefaultKeys;
    mMouseButton = mDefaultMouseButton;
    mGamepadButton = mDefaultGamepadButton;
    // The default flag can be true for a control meant to have no gamepad binding, because the
    // snapshot may be taken before the flag is cleared; the mask keeps the binding off.
    mHasGamepadButton = mDefaultHasGamepadButton && !mNoGamepadBinding;
    if (!mKeys.empty())
        mFirstKeyName = GetKeyName(mKeys.front());
}

void Control::ClearKeyboardMouse()
{
    mKeys.clear();
    mMouseButton = kMouseButtonNone;
}

void Control::AddKey(KeyCode key)
{
    mKeys.push_back(key);
    // Taken from the front key, so a second key leaves the name as it is: after Space, then
    // LeftShift, it is still that of Space.
    mFirstKeyName = GetKeyName(mKeys.front());
    StampChange();
}

void Control::SetMouseButton(MouseButtonCode button)
{
    mMouseButton = button;
    StampChange();
}

void Control::SetGamepadButton(PadButtonCode button)
{
    mGamepadButton = button;
    mHasGamepadButton = true;
    StampChange();
}

void Control::ClearGamepadButton()
{
    mHasGamepadButton = false;
}

void Control::CopyBindings(const Control& other)
{
    mKeys = other.mKeys;
    mGamepadButton = other.mGamepadButton;
    mMouseButton = other.mMouseButton;
    mHasGamepadButton = other.mHasGamepadButton;
    mRecordFlag = other.mRecordFlag;
}

void Control::ReleaseKeyStorage()
{
    // Swapping with an empty temporary gives the memory back, which clear() would keep.
    std::vector<KeyCode>().swap(mKeys);
    std::vector<KeyCode>().swap(mDefaultKeys);
}

bool Control::SharesBindingWith(const Control& other, bool checkKeyboardMouse, bool checkGamepad) const
{
    // Both flags are tested because a cleared binding leaves its old button value behind, which
    // could otherwise match.
    if (checkGamepad && mHasGamepadButton && other.mHasGamepadButton && mGamepadButton == other.mGamepadButton)
        return true;
    if (!checkKeyboardMouse)
        return false;
    if (HasMouseButton() && other.HasMouseButton() && mMouseButton == other.mMouseButton)
        return true;
    for (KeyCode key : mKeys)
    {
        // lower_bound stops at the first key not less than the wanted one, so equality must still
        // be tested: with 10 and 20 stored, a search for 15 stops at 20, which is no match.
        const auto found = std::lower_bound(other.mKeys.begin(), other.mKeys.end(), key);
        if (found != other.mKeys.end() && *found == key)
            return true;
    }
    return false;
}

const char* Control::GetDisplayName() const
{
    return ControlDisplayText(mName.c_str());
}

const char* Control::GetDescription() const
{
    const char* text = GameDataManager::GetDescription(mName.c_str());
    return text != nullptr ? text : "";
}

const char* Control::GetKeyDisplayName() const
{
    return mKeys.empty() ? "" : ControlDisplayText(GetKeyName(mKeys.front()));
}

const char* Control::GetBindingDisplayName() const
{
    if (!mKeys.empty())
        return ControlDisplayText(GetKeyName(mKeys.front()));
    if (HasMouseButton())
        return ControlDisplayText(GetMouseButtonName(mMouseButton));
    return kUnboundBindingText;
}

const char* Control::GetGamepadButtonDisplayName() const
{
    return mHasGamepadButton ? ControlDisplayText(GetGamepadButtonName(mGamepadButton)) : kUnboundBindingText;
}

void Control::WriteRecord(BinarySaveData& data) const
{
    // Besides the name, a record with one key takes 22 bytes: five words (version, key count, key,
    // gamepad, mouse) and two flag bytes.
    WriteControlWord(data, kControlRecordVersion);
    BinaryWriteString(data, mName);
    WriteControlWord(data, static_cast<uint32_t>(mKeys.size()));
    for (KeyCode key : mKeys)
        WriteControlWord(data, KeyToVirtualKey(key));
    WriteControlWord(data, GamepadButtonToStoredBit(mGamepadButton));
    WriteControlWord(data, MouseButtonToStoredCode(mMouseButton));
    WriteControlByte(data, mHasGamepadButton ? 1 : 0);
    WriteControlByte(data, mRecordFlag);
}

Control Control::ReadRecord(BinaryLoadData& data, bool& complete)
{
    Control record;
    record.mEnabled = false;
    uint32_t version = 0;
    // Another version leaves `complete` true, which tells an unknown record from one that is cut
    // off.
    complete = data.ReadUInt32(version);
    if (!complete || version != kControlRecordVersion)
        return record;

    // The older container keeps only the key count and the two flag bytes beside the name.
    const bool hasCodeWords = data.mCppCompatVersion;
    uint32_t keyCount = 0;
    // The count is checked before anything is reserved or looped over. With code words, 3 keys
    // need 12 bytes left.
    complete = data.ReadString(record.mName) && data.ReadUInt32(keyCount) && keyCount <= kMaxControlRecordKeys &&
               (!hasCodeWords || keyCount * 4ull <= data.BytesLeft());
    if (!complete)
        return record;
    record.mEnabled = true;
    record.mKeys.reserve(keyCount);
    for (uint32_t i = 0; i < keyCount; ++i)
    {
        uint32_t virtualKey = 0;
        // The check above guarantees these bytes, so the result is not tested. Without code words
        // each key is converted from 0.
        if (hasCodeWords)
            data.ReadUInt32(virtualKey);
        record.mKeys.push_back(VirtualKeyToKey(virtualKey));
    }
    uint32_t gamepadWord = 0;
    uint32_t mouseWord = 0;
    if (hasCodeWords)
        complete = data.ReadUInt32(gamepadWord) && data.ReadUInt32(mouseWord);
    complete = complete && data.ReadBool(record.mHasGamepadButton) && data.ReadUInt8(record.mRecordFlag);
    record.mGamepadButton = StoredBitToGamepadButton(gamepadWord);
    record.mMouseButton = StoredCodeToMouseButton(mouseWord);
    return record;
}

void Control::StampChange()
{
    mChangeStamp = static_cast<int32_t>(ScreenManager::GetUpdateCount());
}

}  // namespace vel
