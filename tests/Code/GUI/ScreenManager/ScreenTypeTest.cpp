/*
 * Ties each screen class's type constant to the ScreenType bits it is made of, and checks the bit
 * test that tells whether a screen is of a type. The constants are plain integers, so the enum
 * values are cast before comparing.
 */
#include "Code/GUI/ScreenManager/ScreenType.h"

#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// The two bits shared by the menu-like screens: 0x1 | 0x2 = 0x3.
constexpr ScreenType kMenu = ScreenType::GameScreen | ScreenType::MenuScreen;

TEST(ScreenTypeTest, TheScreensConstantsAreTheirClassBitsWithTheirBases)
{
    EXPECT_EQ(ScreenManager::kMenuScreenType, static_cast<uint32_t>(ScreenType::MenuScreen));
    EXPECT_EQ(PauseScreen::kType, static_cast<uint32_t>(kMenu | ScreenType::PauseScreen));
    EXPECT_EQ(LoadScreen::kType, static_cast<uint32_t>(kMenu | ScreenType::LoadScreen));
    EXPECT_EQ(LaunchScreen::kType, static_cast<uint32_t>(kMenu | ScreenType::LaunchScreen));
    EXPECT_EQ(MessageDialog::kType, static_cast<uint32_t>(kMenu | ScreenType::MessageDialog));
    EXPECT_EQ(InGameUI::kType, static_cast<uint32_t>(kMenu | ScreenType::InGameUI));
    // The gameplay screen lacks the menu bit, which is why 0x101 fails the test against kMenu
    // below.
    EXPECT_EQ(GameplayScreen::kType, static_cast<uint32_t>(ScreenType::GameScreen | ScreenType::GameplayScreen));
}

TEST(ScreenTypeTest, AScreenIsOfATypeWhenItCarriesEveryBitOfIt)
{
    EXPECT_TRUE(IsScreenOfType(0x100003, kMenu));
    EXPECT_TRUE(IsScreenOfType(0x100003, ScreenType::PauseScreen));
    EXPECT_FALSE(IsScreenOfType(0x101, kMenu));
    // None has no bits to miss, so any type value passes it.
    EXPECT_TRUE(IsScreenOfType(0x101, ScreenType::None));
    EXPECT_EQ(ScreenType::GameScreen & ScreenType::MenuScreen, ScreenType::None);
    EXPECT_EQ(kMenu & ScreenType::MenuScreen, ScreenType::MenuScreen);
}

}  // namespace
}  // namespace vel
