#pragma once
// ScreenType: the bit set a screen's GetType returns. Each screen class has a bit of its own and
// reports it together with the bits of all its bases, so a screen is of type T when
// (type & T) == T. The screens keep their types as plain constants of the same values
// (ScreenManager::kMenuScreenType, each screen's kType); ScreenTypeValue below lists what each
// class reports.
//
// A plain MenuScreen reports 0x1 like any GameScreen: the named value MenuScreen (0x3), like
// SettingsMenu and CloudSettingsMenu, is the type of no stacked screen, so the queries and the
// name table find a menu only through a class derived from MenuScreen.
#include <cstdint>

namespace vel
{

enum class ScreenType : uint32_t
{
    None = 0,
    GameScreen = 0x1,
    MenuScreen = 0x2,
    InGameUI = 0x4,
    ShellScreen = 0x8,
    AboutScreen = 0x10,
    AnnouncementScreen = 0x20,
    DebugKeyScreen = 0x40,
    // Shared by the exit confirmation and the three-way dialogs.
    ExitConfirmDialog = 0x80,
    GameplayScreen = 0x100,
    GameStartScreen = 0x200,
    SettingsScreen = 0x400,
    KeyMappingScreen = 0x800,
    LanguageScreen = 0x1000,
    LaunchScreen = 0x2000,
    LoadScreen = 0x4000,
    LoadMapScreen = 0x8000,
    LoadSaveScreen = 0x10000,
    MainMenuScreen = 0x20000,
    MessageDialog = 0x40000,
    PatchNotesScreen = 0x80000,
    PauseScreen = 0x100000,
    RemoteProfileScreen = 0x200000,
    ResolutionScreen = 0x400000,
    MiscSettingsScreen = 0x800000,
    // Bits that only the named values SettingsMenu and CloudSettingsMenu carry.
    SettingsMenuBit = 0x1000000,
    CloudSettingsMenuBit = 0x4000000,
};

constexpr ScreenType operator&(ScreenType left, ScreenType right)
{
    return static_cast<ScreenType>(static_cast<uint32_t>(left) & static_cast<uint32_t>(right));
}

constexpr ScreenType operator|(ScreenType left, ScreenType right)
{
    return static_cast<ScreenType>(static_cast<uint32_t>(left) | static_cast<uint32_t>(right));
}

// The named values of the screen manager's name table.
namespace ScreenTypeName
{
constexpr uint32_t GameScreen = 0x1;
constexpr uint32_t MenuScreen = 0x3;
constexpr uint32_t SettingsMenu = 0x100000B;
constexpr uint32_t CloudSettingsMenu = 0x400000B;
constexpr uint32_t AnnouncementScreen = 0x2B;
constexpr uint32_t LaunchScreen = 0x2003;
constexpr uint32_t PauseScreen = 0x100003;
constexpr uint32_t LoadScreen = 0x4003;
constexpr uint32_t MessageDialog = 0x40003;
constexpr uint32_t MainMenu = 0x20003;
}  // namespace ScreenTypeName

// What each screen class reports from GetType: its own bit and those of its bases.
namespace ScreenTypeValue
{
constexpr uint32_t GameScreen = 0x1;
constexpr uint32_t MenuScreen = 0x1;
constexpr uint32_t GameplayScreen = 0x101;
constexpr uint32_t InGameUI = 0x7;
constexpr uint32_t DebugKeyScreen = 0x43;
// The exit confirmation and the three-way dialog alike: a type test cannot tell them apart.
constexpr uint32_t ExitConfirmDialog = 0x83;
constexpr uint32_t ThreeWayDialog = 0x83;
constexpr uint32_t GameStartScreen = 0x203;
constexpr uint32_t LaunchScreen = 0x2003;
constexpr uint32_t LoadScreen = 0x4003;
constexpr uint32_t LoadMapScreen = 0x8003;
constexpr uint32_t LoadSaveScreen = 0x10003;
constexpr uint32_t MainMenuScreen = 0x20003;
constexpr uint32_t MessageDialog = 0x40003;
constexpr uint32_t PauseScreen = 0x100003;
constexpr uint32_t ShellScreen = 0xB;
constexpr uint32_t AboutScreen = 0x1B;
constexpr uint32_t AnnouncementScreen = 0x2B;
constexpr uint32_t PatchNotesScreen = 0x8000B;
constexpr uint32_t RemoteProfileScreen = 0x20000B;
constexpr uint32_t ResolutionScreen = 0x40000B;
constexpr uint32_t LanguageScreen = 0x100B;
constexpr uint32_t SettingsScreen = 0x40B;
constexpr uint32_t KeyMappingScreen = 0xC0B;
constexpr uint32_t MiscSettingsScreen = 0x80040B;
}  // namespace ScreenTypeValue

// True when the type carries every bit of the mask.
constexpr bool IsScreenOfType(uint32_t type, ScreenType mask)
{
    return (static_cast<ScreenType>(type) & mask) == mask;
}

}  // namespace vel
