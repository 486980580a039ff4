// Script actions that reach the players' input: the input blocks, the use target, the cursors,
// movement and controls, and the controller's rumble, triggers and light bar.
#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/Rtti.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/World.h"
#include "Linux/Code/PlatformIdentity.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace vel
{

namespace
{

// Pi divided by 180, so 180 degrees become about 3.14159 radians.
constexpr float kInputDegreesToRadians = 0.017453292519943295f;
constexpr uint8_t kMaxLightBarChannel = 255;

// The player of the call's 1-based "PlayerIndex"; null for an empty slot or an index outside the
// player list.
Player* FindIndexedPlayer(const ScriptActionArgs& args)
{
    // A call that names no player means the first one.
    const int32_t index = args.GetInt("PlayerIndex", 1);
    // The range is checked before the shift to a 0-based slot. Index 1 becomes slot 0 and
    // kMaxPlayers becomes the last slot, while 0 or a negative index never reaches the player
    // list.
    if (index < 1 || index > PlayerManager::kMaxPlayers)
        return nullptr;
    return PlayerManager::Instance().GetPlayer(index - 1);
}

InputHandler* GetPlayerInput(const Player& player)
{
    return player.GetInput();
}

// Scales one colour channel and clamps it to 0 to 255, dropping the fraction: 200 at a brightness
// of 0.5 gives 100, 200 at 1.5 gives 255, and 101 at 0.5 gives 50.
uint8_t ScaleLightChannel(uint8_t channel, float brightness)
{
    const float scaled = static_cast<float>(channel) * brightness;
    // Written as a negated comparison so that a NaN brightness ends here too. "scaled <= 0" would
    // let it through to the cast.
    if (!(scaled > 0.0f))
        return 0;
    // The cap has to come before the cast, because converting a float that does not fit into
    // uint8_t is undefined.
    return scaled >= static_cast<float>(kMaxLightBarChannel) ? kMaxLightBarChannel : static_cast<uint8_t>(scaled);
}

// One body serves both sides by building the parameter names from the side, for example
// "LeftTriggerStart".
void ApplyTriggerEffect(ScriptActionArgs& args, Player& player, bool left)
{
    const std::string side = left ? "Left" : "Right";
    // The default of -1 marks a side the call does not mention, and that side's trigger is left as
    // it is. An explicit 0 is not negative and is sent.
    const float strength = args.GetFloat((side + "TriggerStrengthFraction").c_str(), -1.0f);
    const float timeout = args.GetFloat((side + "TriggerTimeout").c_str(), 0.0f);
    if (strength < 0.0f)
        return;
    const float start = args.GetFloat((side + "TriggerStart").c_str(), 0.0f);
    // End and frequency reach no trigger on this platform; they are read as a platform with
    // adaptive triggers would take them.
    static_cast<void>(args.GetFloat((side + "TriggerEnd").c_str(), 0.0f));
    static_cast<void>(args.GetFloat((side + "TriggerFrequencyFraction").c_str(), 0.0f));
    SetTriggerEffect(player.mControllerIndex, left, strength, start);
    // Without a positive timeout, this call sets no timeout on the player for the effect.
    if (timeout > 0.0f)
        player.SetTriggerRumbleTimeout(left, timeout);
}

}  // namespace

void ScriptAction::AddInputBlock(ScriptActionArgs& args)
{
    Player* player = FindIndexedPlayer(args);
    if (player == nullptr)
        return;
    for (const std::string& name : args.GetNames())
        player->AddInputBlock(name);
}

void ScriptAction::RemoveInputBlock(ScriptActionArgs& args)
{
    Player* player = FindIndexedPlayer(args);
    if (player == nullptr)
        return;
    // "All" takes precedence, and any names in the same call are ignored.
    if (args.GetBool("All", false))
    {
        player->RemoveAllInputBlocks();
        return;
    }
    for (const std::string& name : args.GetNames())
        player->RemoveInputBlock(name);
}

void ScriptAction::ClearUseTarget(ScriptActionArgs& args)
{
    if (Player* player = FindIndexedPlayer(args))
        player->ClearUseTarget();
}

// Moves the cursor to the destination nearest to where it is now, plus the offset.
void ScriptAction::TeleportCursor(ScriptActionArgs& args)
{
    Player* player = FindIndexedPlayer(args);
    if (player == nullptr)
        return;
    // FindIndexedPlayer has already confined the index to the valid range, so the subtraction
    // cannot go negative and wrap in the cast.
    PlayerCursor* cursor = CursorManager::GetCursor(static_cast<uint8_t>(args.GetInt("PlayerIndex", 1) - 1));
    if (cursor == nullptr)
        return;
    const Vector2 offset(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    const Thing* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Thing* thing : destinations)
    {
        const float distance = Vector2LengthSquared(thing->GetLocation() - cursor->mPosition);
        // The first thing is taken whatever its distance, and a tie keeps the earlier one. Squared
        // distances are enough, as only their order matters.
        if (nearest == nullptr || distance < nearestDistance)
        {
            nearest = thing;
            nearestDistance = distance;
        }
    }
    // With the nearest thing at (100, 50) and an offset of (10, 0) the cursor goes to (110, 50).
    // Without any destination the offset is itself the position.
    cursor->SetPosition(nearest != nullptr ? nearest->GetLocation() + offset : offset);
    cursor->mRefreshHover = args.GetBool("ForceUseCheck", false);
    InputHandler* input = GetPlayerInput(*player);
    // The input handler has a cursor of its own, which may or may not be the manager's. When they
    // differ, the new position is copied over so that the two do not disagree.
    if (input != nullptr && &input->mCursor != cursor)
        input->mCursor.SetPosition(cursor->mPosition);
}

// The search starts from the mean location of the sources, so a call without sources does nothing,
// which also keeps the division below from being by zero.
void ScriptAction::CursorSelectInDirection(ScriptActionArgs& args)
{
    Player* player = FindIndexedPlayer(args);
    if (player == nullptr)
        return;
    std::unordered_set<Thing*> sources;
    args.GetThingIds(sources);
    if (sources.empty())
        return;
    Vector2 start;
    for (const Thing* thing : sources)
        start = start + thing->GetLocation();
    start = start / static_cast<float>(sources.size());
    std::unordered_set<Thing*> candidates;
    args.GetDestinationThingIds(candidates);
    const float angle = args.GetFloat("Angle", -999999.0f) * kInputDegreesToRadians;
    // The sine is negated because y grows downward on screen while angles turn counter-clockwise:
    // 90 degrees gives (0, -1), which points up.
    if (InputHandler* input = GetPlayerInput(*player))
        input->SelectInDirection(Vector2(std::cos(angle), -std::sin(angle)), start, candidates, nullptr);
}

// Acts on the first player's active unit and reads no "PlayerIndex". A call without "Enabled"
// switches movement off.
void ScriptAction::ToggleMove(ScriptActionArgs& args)
{
    Player* player = PlayerManager::Instance().GetPlayer(0);
    PlayerUnit* unit = player != nullptr ? cast<PlayerUnit>(player->mActiveUnit) : nullptr;
    if (unit != nullptr)
        unit->mInput.mMovementEnabled = args.GetBool("Enabled", false);
}

void ScriptAction::ToggleControl(ScriptActionArgs& args)
{
    for (const std::string& name : args.GetNames())
    {
        // Names that match no control are passed over and the rest still apply. As with
        // ToggleMove, leaving out "Enabled" disables.
        if (Control* control = Controls::GetControl(HashGuid::Intern(name.c_str())))
            control->mEnabled = args.GetBool("Enabled", false);
    }
}

// "Fraction" is the strength for both motors, and a side's own fraction overrides it when it is
// not 0. With a fraction of 0.5 and a "LeftFraction" of 0.8, the left side gets 0.8 and the right
// 0.5. A side given as 0 falls back to the shared value.
void ScriptAction::Rumble(ScriptActionArgs& args)
{
    Player* player = PlayerManager::Instance().GetPlayer(0);
    if (player == nullptr)
        return;
    const float fraction = args.GetFraction();
    const float leftFraction = args.GetFloat("LeftFraction", 0.0f);
    const float rightFraction = args.GetFloat("RightFraction", 0.0f);
    const float duration = args.GetDuration();
    // A duration of 0 or less stops the rumble instead of starting one, whatever the fractions
    // are.
    if (duration > 0.0f)
        player->Rumble(leftFraction != 0.0f ? leftFraction : fraction, rightFraction != 0.0f ? rightFraction : fraction,
                       duration);
    else
        player->StopRumble();
    // The triggers are handled apart from the rumble and its duration, so a call that stops the
    // rumble can still set a trigger effect.
    ApplyTriggerEffect(args, *player, true);
    ApplyTriggerEffect(args, *player, false);
}

void ScriptAction::SetLightBarColor(ScriptActionArgs& args)
{
    Player* player = PlayerManager::Instance().GetPlayer(0);
    if (player == nullptr)
        return;
    const Color colour = args.GetColor();
    const float brightness = ConfigOptions::GamepadLightBrightness;
    const InputHandler* input = GetPlayerInput(*player);
    if (input == nullptr)
        return;
    // The qualifier is needed: inside this member the plain name finds
    // ScriptAction::SetLightBarColor, which hides the platform function of the same name.
    vel::SetLightBarColor(input->mControllerIndex, ScaleLightChannel(colour.Red(), brightness),
                          ScaleLightChannel(colour.Green(), brightness), ScaleLightChannel(colour.Blue(), brightness));
}

}  // namespace vel
