// The names of the key, pad-button and mouse-button codes and their stored forms, against the
// tables and their edges.
#include "Code/GUI/Input/KeyCodes.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;

// A name does not identify a key: Subtract shares OemMinus's name and Decimal shares OemPeriod's.
// A code without a name, even a negative one, must give the text "--" and not a null pointer,
// since callers can print the result directly.
TEST(KeyCodesTest, KeyNames)
{
    struct Case
    {
        KeyCode mKey;
        const char* mName;
    };
    const Case cases[] = {
        {Escape, "Escape"},
        {F1, "F1"},
        {F12, "F12"},
        {Space, "Space"},
        {D0, "D0"},
        {D9, "D9"},
        {KeyA, "A"},
        {KeyZ, "Z"},
        {NumPad0, "NumPad0"},
        {NumPad9, "NumPad9"},
        {OemPlus, "OemPlus"},
        {OemMinus, "OemMinus"},
        {Subtract, "OemMinus"},
        {OemPeriod, "OemPeriod"},
        {Decimal, "OemPeriod"},
        {PageDown, "PageDown"},
        {LeftWindows, "LeftWindows"},
        {RightShift, "RightShift"},
        {OemSemicolon, "OemSemicolon"},
        // Codes without a name: the keypad's divide key, codes between the rows, and beyond.
        {Divide, "--"},
        {13, "--"},
        {20, "--"},
        {200, "--"},
        {-1, "--"},
    };
    for (const Case& entry : cases)
        EXPECT_STREQ(GetKeyName(entry.mKey), entry.mName) << entry.mKey;
}

TEST(KeyCodesTest, VirtualKeysBothWays)
{
    struct Case
    {
        KeyCode mKey;
        uint32_t mVirtualKey;
    };
    // Each row is checked in both directions, so two keys in it cannot share a virtual key.
    // Decimal is paired with 124, which is why 110 has no row and passes through unchanged below.
    const Case rows[] = {
        {Escape, 27},        {F1, 112},       {F12, 123},      {Space, 32},      {D0, 48},
        {KeyA, 65},          {KeyZ, 90},      {NumPad0, 96},   {NumPad9, 105},   {Divide, 111},
        {Multiply, 106},     {Subtract, 109}, {Add, 107},      {Enter, 13},      {LeftShift, 160},
        {RightControl, 163}, {OemPlus, 187},  {OemTilde, 192}, {OemQuotes, 222}, {Decimal, 124},
    };
    for (const Case& row : rows)
    {
        EXPECT_EQ(KeyToVirtualKey(row.mKey), row.mVirtualKey) << row.mKey;
        EXPECT_EQ(VirtualKeyToKey(row.mVirtualKey), row.mKey) << row.mVirtualKey;
    }
    // Codes and virtual keys without a row come back unchanged.
    EXPECT_EQ(KeyToVirtualKey(20), 20u);
    // Because unknown values pass through, a caller cannot tell from the result whether a row was
    // found.
    EXPECT_EQ(KeyToVirtualKey(500), 500u);
    EXPECT_EQ(VirtualKeyToKey(44), 44);    // VK_SNAPSHOT: the input system's own table differs
    EXPECT_EQ(VirtualKeyToKey(110), 110);  // VK_DECIMAL
}

TEST(KeyCodesTest, PadButtonNamesAndBits)
{
    struct Case
    {
        PadButtonCode mButton;
        const char* mName;
        uint32_t mBit;
    };
    // The stored form gives each button one bit, and the bits do not follow the order of the
    // codes: DPadUp is 48 with 0x1, but Start is 44 with 0x10. The left trigger holds the higher
    // of the two trigger bits. Changing a bit would change the meaning of bindings already stored.
    const Case rows[] = {
        {44, "Start", 0x10},
        {45, "Back", 0x20},
        {46, "DPadLeft", 0x4},
        {47, "DPadRight", 0x8},
        {48, "DPadUp", 0x1},
        {49, "DPadDown", 0x2},
        {50, "A", 0x1000},
        {51, "B", 0x2000},
        {52, "X", 0x4000},
        {53, "Y", 0x8000},
        {54, "LeftShoulder", 0x100},
        {55, "RightShoulder", 0x200},
        {56, "LeftTrigger", 0x800000},
        {57, "RightTrigger", 0x400000},
        {58, "LeftStick", 0x40},
        {59, "RightStick", 0x80},
        {61, "BigButton", 0x800},
    };
    for (const Case& row : rows)
    {
        EXPECT_STREQ(GetGamepadButtonName(row.mButton), row.mName);
        EXPECT_EQ(GamepadButtonToStoredBit(row.mButton), row.mBit);
        // Reading the bit back must return the code it came from, so no two buttons may share a
        // bit.
        EXPECT_EQ(StoredBitToGamepadButton(row.mBit), row.mButton);
    }
    // 60 binds but has no bit, so it reads back as no button; so do the thumbsticks and none.
    for (PadButtonCode button : {60, 65, 66, kPadButtonNone, 0, -1})
    {
        EXPECT_STREQ(GetGamepadButtonName(button), "--");
        EXPECT_EQ(GamepadButtonToStoredBit(button), kNoStoredPadBit);
    }
    // A value reads as a button only when it equals one known bit. 0x1001 joins A (0x1000) and
    // DPadUp (0x1) and gives no button rather than either of them; 0x400 belongs to no row.
    for (uint32_t bit : {0u, 0xFFFFFFFFu, 0x1001u, 0x400u})
        EXPECT_EQ(StoredBitToGamepadButton(bit), kPadButtonNone) << bit;
}

TEST(KeyCodesTest, MouseButtonNamesAndStoredCodes)
{
    struct Case
    {
        MouseButtonCode mButton;
        const char* mName;
        uint32_t mStored;
    };
    // The wheel codes are not single bits: WheelUp is 0x1000000 + 0x2000000 and WheelDown
    // 0x1000000 + 0x4000000, so both contain XButton2's value. Reading must compare the whole
    // code, since a bit test would take a wheel step for XButton2. Some values, such as 0x400000,
    // also occur among the pad bits, so a stored code means nothing without knowing its device.
    const Case rows[] = {
        {0, "MouseButtonLeft", 0x100000}, {1, "MouseButtonRight", 0x200000}, {2, "MouseButtonMiddle", 0x400000},
        {3, "XButton1", 0x800000},        {4, "XButton2", 0x1000000},        {5, "WheelUp", 0x3000000},
        {6, "WheelDown", 0x5000000},
    };
    for (const Case& row : rows)
    {
        EXPECT_STREQ(GetMouseButtonName(row.mButton), row.mName);
        EXPECT_EQ(MouseButtonToStoredCode(row.mButton), row.mStored);
        EXPECT_EQ(StoredCodeToMouseButton(row.mStored), row.mButton);
    }
    // The mouse names use their own fallback text, not the "--" of keys and pad buttons.
    EXPECT_STREQ(GetMouseButtonName(kMouseButtonNone), "NotImplemented");
    EXPECT_STREQ(GetMouseButtonName(7), "NotImplemented");
    // No button is written as 0, but both 0 and all ones read back as none. Other codes without a
    // row pass through in either direction: 9 stays 9, and 0x2000000 comes back as itself although
    // it is part of WheelUp.
    EXPECT_EQ(MouseButtonToStoredCode(kMouseButtonNone), 0u);
    EXPECT_EQ(MouseButtonToStoredCode(9), 9u);
    EXPECT_EQ(StoredCodeToMouseButton(0), kMouseButtonNone);
    EXPECT_EQ(StoredCodeToMouseButton(0xFFFFFFFFu), kMouseButtonNone);
    EXPECT_EQ(StoredCodeToMouseButton(0x2000000), 0x2000000);
}

}  // namespace
}  // namespace vel
