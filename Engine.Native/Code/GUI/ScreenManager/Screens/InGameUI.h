#pragma once
// The in-game interface on top of the gameplay screen (health, resources, the save indicator, the
// build number): the screen on the stack, found by its type, with the save indicator's animation
// and text that the application drives. The other components come with the in-game UI; until
// then resetting their fades, drawing weapons' aim lines and the world elements are stand-ins (InGameUILeastForm.cpp).
// Main thread only.
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

struct FireRequest;
class Unit;
class GUIComponentTextBox;
class Weapon;

class InGameUI : public GameScreen
{
public:
    static constexpr uint32_t kType = ScreenManager::kInGameUIType;

    // The interface lies over the play: while it is the top menu the player's unit takes input
    // and the cursor hovers the world.
    InGameUI() : GameScreen(kType) { mAllowUnitInput = true; }
    const char* GetName() const override { return "InGameUI"; }

    // Puts its elements back to their resting opacities (the build-number text to 0.3).
    void ResetElementFades();
    // Draws the free aim line of a weapon for this step.
    void ShowAimLine(Unit* owner, Vector2 aimPoint, const FireRequest& request, Weapon* weapon, float chargeFraction);
    // Pulse the biome timer's text for a script: larger and red fading back (time elapsed), or
    // larger still and white fading back (time expired).
    void PulseElapsedBiomeTimeText();
    void PulseExpiredBiomeTimeText();
    // Draws the elements the interface places in the world into the world's open batch, just
    // below the terrain effects group.
    void DrawWorldElements();
    // Empties every tooltip slot (its text and its GUI components) and resets the tooltip timing.
    void HideTooltips();
    // Empties the tooltip slots named by the tooltips of the box's text, fading their components
    // out.
    void RemoveTooltipsOf(GUIComponentTextBox& box);

    // Set while a pause screen's takeover plays: the subtitle lines are drawn after every screen.
    bool mSubtitlesOnTop = false;
    GUIComponentAnimation mSaveAnimation;
    GUIComponent mSaveText;

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
