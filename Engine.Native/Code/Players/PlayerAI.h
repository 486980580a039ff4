#pragma once
// The autoplay bot: plays for one player while fast-forward is on by pressing that player's pad
// buttons and moving its sticks in the player's own input handler, so the player's input handling,
// the player unit and the screens react to it as to a person. Each update it keeps or chooses a
// target among the useables and the enemies around the player unit (use it, or fight it with a
// weighted choice of the unit's weapons), walks there along the player path follower's path, and
// answers blocked input and scripts waiting for a control. It prints its presses and target changes
// in the debug category "AutoPlay". PlayerAIRandom plays by random presses and directions instead.
// Main thread only.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingHandle.h"

#include <string>
#include <vector>

namespace vel
{

class Control;
class DebugOverlayText;
class InputHandler;
struct Player;
class Thing;
class Unit;
class Weapon;

class PlayerAI
{
public:
    // Debug-print category of the bot's lines.
    static constexpr uint32_t kPrintCategory = 2048;
    static constexpr float kTargetSeconds = 20.0f;
    static constexpr float kWeaponSeconds = 6.0f;
    static constexpr float kEnemiesClearedSeconds = 5.0f;

    explicit PlayerAI(Player* player);
    virtual ~PlayerAI() = default;
    PlayerAI(const PlayerAI&) = delete;
    PlayerAI& operator=(const PlayerAI&) = delete;

    // One decision step: the presses and sticks of this update, injected into `input`.
    virtual void HandleInput(float dt, InputHandler& input);
    // Forgets the recent targets and chooses the persona again at the next step.
    virtual void Reset();
    // A weighted random pick: 4 nearer than 1000 units, 1 farther, a quarter of that beyond 3000,
    // 1 for a cursor-used thing; null for an empty list.
    virtual Thing* ChooseTarget(const std::vector<Thing*>& candidates);
    // A weighted random pick among the weapons neither cooling down nor reloading (Attack2 2,
    // Attack3 1, Rush and Shout 0.3, else 1; three times for a swapped-in weapon); null when none.
    virtual Weapon* ChooseWeapon(const std::vector<Weapon*>& weapons);

    // The persona for the map: the first option of the scripts' "PlayerAIPersonaData" whose
    // running total of matching rule weights reaches a draw below the total; "Default" without one.
    void ChoosePersona(const std::string& mapName);
    // Drops targets that died, went invalid or ran out of time, and the roles the mode forbids.
    void ValidateTargets(Unit& unit);
    // Clears the world-use, trigger and attack targets and the weapon, and restarts the timeouts.
    void ResetTargets();
    bool IsWorldUseTargetValid(Thing* thing) const;
    bool IsScreenUseTargetValid(Thing* thing) const;
    bool IsTriggerTargetValid(const Unit& unit, Thing* thing) const;
    bool IsAttackTargetValid(Thing* thing) const;
    // Invulnerable things and "Sheep".
    static bool IsProtectedTarget(Thing* thing);
    // Whether to hold the weapon's control in this update (toward `target` when given).
    bool ShouldPressWeapon(Weapon* weapon, Thing* target) const;

    // Left stick: axes 0 and 1; right stick: axes 2 and 3.
    static void SetMoveStick(InputHandler& input, Vector2 v);
    static void SetAimStick(InputHandler& input, Vector2 v);
    static void SetSticks(InputHandler& input, Vector2 left, Vector2 right);

    // The "AutoPlay" category of the debug display: the bot of the first player.
    static void DrawDebugDisplay(DebugOverlayText& text);

    bool mChoosePersona = true;
    Player* mPlayer = nullptr;  // not owned
    float mEnemiesClearedTimeout = kEnemiesClearedSeconds;
    float mTargetTimeout = kTargetSeconds;
    float mWeaponTimeout = kWeaponSeconds;
    bool mRopeSwingUsed = false;
    int32_t mProtectedPeriod = 1800;
    int32_t mProtectedSkipFrames = 1500;
    HashGuid mChosenWeapon;
    Vector2 mLastGoal;
    Vector2 mWaypoint;
    Vector2 mCursorGoal;
    Vector2 mGoal;
    ThingHandle mWorldUseTarget;
    ThingHandle mScreenUseTarget;
    ThingHandle mTriggerTarget;
    ThingHandle mAttackTarget;
    // Targets the path search found no way to; skipped until the restrictions are reset.
    std::vector<Entity> mNoPathTargets;
    // Targets chosen since the last reset; not chosen again until the list empties.
    std::vector<Entity> mRecentTargets;
    std::string mPersona = "Default";

protected:
    // Presses the control's pad button (one update); `log` prints its name.
    void Press(InputHandler& input, const char* controlName, bool log);
    void PressControl(InputHandler& input, const Control* control);
    int32_t GetFrame() const;

private:
    Thing* FindTarget(Unit& unit, float dt);
    void GatherUseTargets(std::vector<Thing*>& out, const char* name, bool onScreenOnly) const;
    void GatherEnemies(Unit& unit, std::vector<Thing*>& reachable, std::vector<Thing*>& unreachable,
                       bool onScreenOnly) const;
    // The things scripts wait to see the player unit near (the other side of a distance wait that
    // names the unit); false, and the trigger target dropped, when the current one is not among them.
    bool GatherTriggerTargets(Unit& unit, std::vector<Thing*>& out);
    Thing* ApproachUseTarget(Unit& unit, Thing* target, InputHandler& input);
    Thing* ApproachAttackTarget(Unit& unit, Thing* target, InputHandler& input);
    void HandleBlockedInput(InputHandler& input);
    void MoveTowardGoal(float dt, Unit& unit, Thing* target, InputHandler& input, Vector2& leftStick);
    void SwitchAutoPlayOff(bool enemiesOnlyOff);
    bool IsListed(const std::vector<Entity>& list, const Thing* thing) const;
};

// Random presses of Rush, Attack1 to Attack3 (and AdvancedTooltip) and random walk directions,
// each held for 0.3 to 1.0 seconds. The state is shared by every instance.
class PlayerAIRandom : public PlayerAI
{
public:
    explicit PlayerAIRandom(Player* player) : PlayerAI(player) {}
    ~PlayerAIRandom() override = default;

    void HandleInput(float dt, InputHandler& input) override;

    // The shared state, for a fresh start.
    static void ResetShared();

    static std::vector<const Control*> sRandomControls;
    static std::vector<uint32_t> sHeldButtons;
    static Vector2 sMoveDirection;
    static float sChangeTimer;
};

}  // namespace vel
