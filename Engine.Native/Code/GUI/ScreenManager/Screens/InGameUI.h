#pragma once
// The heads-up display over the gameplay screen, from the start of play to shut-down: a menu
// screen read from "GUI/InGameUI.sjson" that never takes the input focus. Most of its components
// are drawn on other occasions than its own draw: the subtitle lines by the screen manager
// (DrawSubtitles, filled by SubtitleDisplay), the cloud-save spinner, build text, audio warning
// and run timer by the application's overlay texts, the aim lines and target reticles by the
// world's draw pass before its terrain-effect group (DrawAimLines). Its own draw shows the biome
// timer and the tooltips of the thing under the mouse cursor.
//
// Weapons lay out the aim line, the fan lines of multi-projectile weapons and the target reticles
// every step they aim (ShowAimLine); every unpaused update hides them first, so a weapon that
// stops aiming leaves nothing behind. Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct FireRequest;
class GUIComponentLine;
class Thing;
class Unit;
class Weapon;

class InGameUI : public MenuScreen
{
public:
    static constexpr uint32_t kType = ScreenManager::kInGameUIType;
    static constexpr size_t kNumAimLines = 16;
    static constexpr size_t kNumTooltipSlots = 6;
    static constexpr const char* kScreenFile = "GUI/InGameUI.sjson";
    static constexpr float kBuildTextOpacity = 0.3f;
    static constexpr float kSubtitleHideDelay = 0.5f;

    explicit InGameUI(ScreenManager* manager);
    ~InGameUI() override;
    InGameUI(const InGameUI&) = delete;
    InGameUI& operator=(const InGameUI&) = delete;

    const char* GetName() const override { return "InGameUI"; }

    void Update(float dt, PlayerManager* players) override;
    // The inherited input, then the tooltips; always false, so the screens below and the play
    // still get the input.
    bool HandleInput(InputHandler* input, float dt) override;
    void UpdateWithoutInput() override { MenuScreen::UpdateWithoutInput(); }
    // The list's components that are not drawn by their owner (the biome timer and the tooltips).
    void Draw(float dt) override;
    void RefreshTexts() override;
    void OnResolutionChanged(float previousMarginX, float previousMarginY) override;

    // Both subtitle lines with their backings (the screen manager decides where in its draw).
    void DrawSubtitles();
    // The aim line, the fan lines and the reticles, into the world's open batch.
    void DrawAimLines();
    // Lays out the aim lines and reticles of `weapon` aimed by `owner` at `target` this step.
    void ShowAimLine(Unit* owner, Vector2 target, const FireRequest& request, Weapon* weapon, float charge);
    // The list's opacities back to their data's resting values, the fan widths 0, the build text
    // at 0.3 (the application's reset).
    void ResetHud();
    // Pulse the biome timer's text for a script: larger and red easing back (time elapsed), or
    // larger still and white easing back (time expired).
    void PulseElapsedBiomeTimeText();
    void PulseExpiredBiomeTimeText();

    // --- Tooltips of the thing under the mouse cursor ---
    void UpdateTooltip(InputHandler* input, float dt);
    // Claims the slot of `key` (or the first free one) for `thing`'s tooltips; false without a
    // text record or display name for the key, or with every slot holding another key.
    bool AddTooltip(GUIComponent* textBox, Thing* thing, Vector2 anchor, const std::string& key);
    // AddTooltip for every key the markup of `thing`'s text boxes referenced, box by box, except
    // in boxes that block tooltips; true when any key took a slot.
    bool OfferTooltipsOf(Thing& thing, Vector2 anchor);
    void HideTooltips();
    // Empties the slots named by the tooltips of `box`'s text, their components fading out.
    void RemoveTooltipsOf(GUIComponentTextBox& box);

    // The timer text of `seconds`: "mm:ss.hh", minutes not limited to two digits.
    static std::string FormatTime(float seconds);

    GUIComponentAnimation* mSubtitlesABacking = nullptr;
    GUIComponentTextBox* mSubtitlesA = nullptr;
    GUIComponentAnimation* mSubtitlesBBacking = nullptr;
    GUIComponentTextBox* mSubtitlesB = nullptr;
    // Set while a pause screen is open over a takeover: the subtitles are drawn after every screen.
    bool mSubtitlesOnTop = false;
    GUIComponentAnimation* mSaveAnim = nullptr;
    GUIComponentTextBox* mSaveText = nullptr;
    GUIComponentTextBox* mCloudText = nullptr;
    GUIComponentTextBox* mBuildNumberText = nullptr;
    GUIComponentTextBox* mAudioWarningText = nullptr;
    GUIComponentTextBox* mElapsedRunTimeText = nullptr;
    // Never drawn: its font is the font of key labels drawn inside texts.
    GUIComponentTextBox* mUseKeyText = nullptr;
    GUIComponentAnimation* mBiomeTimeBacking = nullptr;
    GUIComponentTextBox* mElapsedBiomeTimeText = nullptr;
    GUIComponentLine* mAimLine = nullptr;
    // Owned here, in no list: the fan lines (data "AimLine") and the reticles.
    std::vector<GUIComponentLine*> mAimLines;
    std::vector<GUIComponentAnimation*> mTargetReticles;
    Vector2 mTooltipAnchor;
    uint32_t mTooltipThingId = 0;
    float mTooltipShowTimer = 0.0f;
    float mTooltipHideTimer = 0.0f;
    std::vector<std::string> mTooltipKeys;
    // Made on first use. The first slot's components are registered ("img", "txtBox", "tipBody")
    // and the registry frees them; the screen frees the others.
    std::vector<GUIComponentImage*> mTooltipBackings;
    std::vector<GUIComponentTextBox*> mTooltipHeaders;
    std::vector<GUIComponentTextBox*> mTooltipBodies;

private:
    // One line of the fan or the single line, from `start` towards `end` at `angle`, shortened at
    // the first obstacle the projectile would stop at.
    void UpdateAimLine(GUIComponentLine* line, Unit* owner, Weapon* weapon, float charge, float angle, Vector2 start,
                       Vector2 end, float distanceSquared);
    void ShowDashLine(Unit* owner, Weapon* weapon, float charge, Vector2 origin);
    void LayOutReticles(Unit* owner, Vector2 target, const FireRequest& request, Weapon* weapon, float charge,
                        Vector2 origin, float distance);
    void LayOutTooltips();
    // A tooltip component of `slot`, made, listed and given its data on first use.
    template <class T>
    T* TooltipComponent(std::vector<T*>& slots, size_t slot, const char* memberName, const char* dataName,
                        uint32_t kind);
    void MoveMarginComponents(Vector2 timers, Vector2 subtitles, bool includeBuildText);
    void FillBuildText();
    void PulseBiomeTimeText(float scale, uint32_t colour);
};

}  // namespace vel
