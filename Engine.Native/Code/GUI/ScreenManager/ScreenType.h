#pragma once
// ScreenType: the bit set a screen's GetType returns. Each screen class has a bit of its own and
// reports it together with the bits of all its bases, so a screen is of type T when
// (type & T) == T. The screens written so far keep their types as plain constants of the same
// values (ScreenManager::kMenuScreenType, each screen's kType).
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
};

constexpr ScreenType operator&(ScreenType left, ScreenType right)
{
    return static_cast<ScreenType>(static_cast<uint32_t>(left) & static_cast<uint32_t>(right));
}

constexpr ScreenType operator|(ScreenType left, ScreenType right)
{
    return static_cast<ScreenType>(static_cast<uint32_t>(left) | static_cast<uint32_t>(right));
}

// True when the type carries every bit of the mask.
constexpr bool IsScreenOfType(uint32_t type, ScreenType mask)
{
    return (static_cast<ScreenType>(type) & mask) == mask;
}

}  // namespace vel
