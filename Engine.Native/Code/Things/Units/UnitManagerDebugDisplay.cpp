// The "Units" debug display: the overlay's lines and the ImGui view of the units.
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFilterField.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"

#include <imgui.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace vel
{

// When set, DrawGui moves the unit list into its own "Unit Animations" window. These settings are
// static, so what the checkboxes write holds from one frame to the next.
bool UnitManager::sPopOutUnitAnimations = false;
// Read by DrawUnitNode for the node under the mouse; turning it off only stops the outline.
bool UnitManager::sHighlightUnitOnHover = true;
bool UnitManager::sShowUnitCounts = false;
// Text being edited in the filter field. It must stay an array, since DrawUnitList passes its
// sizeof as the capacity; the units themselves are matched against ConfigOptions::UnitDebugFilter.
char UnitManager::sUnitFilterBuffer[256] = "";

// Named rather than anonymous: the unity build joins this file with the unit manager's others.
namespace UnitDebugDisplay
{
// 180 / pi. Unit angles are held in radians and shown in degrees: 1.5708 prints as about 90.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr Color kNodeColour(0x7F, 0xFF, 0xD4, 0xFF);
constexpr Color kNodeBorderColour(0xFF, 0xFF, 0x00, 0xFF);
constexpr Color kHoverOutlineColour(0xFF, 0xFF, 0x00, 0xFF);

// printf-style appending to one line.
void Append(std::string& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One call adds at most 511 characters, since vsnprintf cuts the piece to the buffer and ends it
// with a null. The line itself may grow past that over several calls.
void Append(std::string& line, const char* format, ...)
{
    char piece[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(piece, sizeof(piece), format, args);
    va_end(args);
    line += piece;
}

// The attribute lets the compiler check the arguments against a literal format. The whole result
// is cut at 511 characters, so long lines are begun here and continued with Append.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    return line;
}

// Variadic calls widen a float to double anyway; this makes the widening visible at the call.
double D(float value)
{
    return static_cast<double>(value);
}

// Decides which units either form shows. DrawUnitCounts does not ask it, so the counts also take
// in units that are missing from the list.
bool IsListed(const Unit& unit)
{
    return unit.mUnitData != nullptr && unit.mUnitData->mDef.mDebugDraw;
}

// Null without a main animation, so non-null data also proves that unit.mAnimation is set.
// AppendFrame relies on this.
const AnimationData* MainData(const Unit& unit)
{
    return unit.mAnimation != nullptr ? unit.mAnimation->Data() : nullptr;
}

// The main animation's record name (the name it was made under without a record).
const char* AnimationName(const Unit& unit)
{
    return unit.mAnimation != nullptr ? unit.mAnimation->GetName() : "";
}

// Either source is enough: a frame count of 2 or more, or more than one entry in mFrames. A still
// picture with a count of 1 and a single entry gets no frame text.
bool HasFrames(const AnimationData* data)
{
    return data != nullptr && (data->mDef.mNumFrames >= 2 || data->mFrames.size() > 1);
}

// ", Frame = %d" with ", Angle = %d" and ", Texture = %s%d" for a book animation.
void AppendFrame(std::string& line, const Unit& unit)
{
    const AnimationData* data = MainData(unit);
    // Null data fails this test too, which makes the unchecked use of unit.mAnimation below valid.
    if (!HasFrames(data))
        return;
    Append(line, ", Frame = %d", unit.mAnimation->GetFrame());
    if (const BookAnimation* book = unit.mAnimation->cast<BookAnimation>())
    {
        // The angle index counts from zero and is shown from one, so index 0 reads "Angle = 1".
        // The frame index below is printed unchanged, straight after the file path.
        Append(line, ", Angle = %d", book->GetAngleIndex() + 1);
        Append(line, ", Texture = %s%d", data->mDef.mFilePath.c_str(), book->GetFrameIndex());
    }
}

// The weapon values in the overlay's order, or with the cooldown before the retained aim.
std::string WeaponLine(const Weapon& weapon, const char* numberFormat, bool cooldownFirst)
{
    // numberFormat must take exactly one double. Apart from the name, each part is added only when
    // its condition holds, so an idle weapon gives a short line.
    const WeaponData& data = weapon.GetWeaponData();
    std::string line = Format("  ControllableWeapon = %s", weapon.GetName().c_str());
    // ", <name> = " and the value in the form's number format.
    const auto value = [&](const char* name, float amount) {
        Append(line, ", %s = ", name);
        char number[64];
        // The format is only known at run time, so the number is printed apart from the literal
        // text: 0.5 becomes "0.50" with "%1.2f" and "0.500000" with "%f".
        std::snprintf(number, sizeof(number), numberFormat, D(amount));
        line += number;
    };
    // Needs both a weapon that can charge and a charge that has begun.
    if (data.mDef.mChargeTime > 0.0f && weapon.GetChargeFraction() > 0.0f)
        value("ChargeTimeRemaining", weapon.mChargeTimeRemaining);
    if (weapon.mControlTime > 0.0f)
        value("ControlTimeRemaining", weapon.mControlTime);
    if (data.mDef.mLockTriggerForFireOnRelease)
        line += ", TriggerLockedForFireOnRelease";
    // The two timers are wrapped in lambdas so that both orders below share the same conditions
    // and labels.
    const auto retain = [&] {
        if (weapon.mRetainAimTimeRemaining > 0.0f)
            value("RetainAimLocationTimeRemaining", weapon.mRetainAimTimeRemaining);
    };
    const auto cooldown = [&] {
        if (weapon.mCooldownTimeRemaining > 0.0f)
            value("CooldownTimeRemaining", weapon.mCooldownTimeRemaining);
    };
    if (cooldownFirst)
    {
        cooldown();
        retain();
    }
    else
    {
        retain();
        cooldown();
    }
    if (weapon.mRequireControlRelease)
        Append(line, ", RequireControlRelease = %d", 1);
    // Clip values are shown only for weapons whose clip refills over time.
    if (data.mDef.mClipRegenInterval > 0.0f)
    {
        Append(line, ", Clip = %d / %d", weapon.mClipShotsRemaining, data.mDef.mClipSize);
        value("NextClipRegenTime", weapon.mNextClipRegenTime);
    }
    // cooldownFirst also stands for the ImGui form here and picks the rounded angle. The optional
    // is tested before it is read, and its angle is turned from radians into degrees.
    if (weapon.mPendingRequest.has_value())
        Append(line, cooldownFirst ? ", CurrentFireRequest (Angle = %1.0f)" : ", CurrentFireRequest (Angle = %f)",
               D(weapon.mPendingRequest->Angle * kDegreesPerRadian));
    return line;
}

// Returns null when there is no entity manager, no component or an empty list, so the caller needs
// a single test. The pointer leads into the component itself, not to a copy, and should be used at
// once.
const ImmunityList* GetImmunities(const Unit& unit)
{
    EntityManager* manager = EntityManager::ForEntity(unit.mEntity);
    // The component is asked for only after HasComponent has confirmed it.
    if (manager == nullptr || !manager->HasComponent(unit.mEntity, ComponentManager::Immunities))
        return nullptr;
    const auto* immunities =
        static_cast<const Immunities*>(manager->GetComponent(unit.mEntity, ComponentManager::Immunities, nullptr));
    return immunities != nullptr && !immunities->mValue.IsEmpty() ? &immunities->mValue : nullptr;
}

// Read from the unit's script table, not from its carried weapons. Null means the table is not
// valid or lacks the key, and the caller then leaves the line out.
const char* WeaponName(const Unit& unit)
{
    if (!unit.mScriptTable.IsValid() || !unit.mScriptTable.HasKey("WeaponName"))
        return nullptr;
    return unit.mScriptTable.GetString("WeaponName", "");
}

// The lines of one unit after its name and animation lines, in either form's formats.
std::vector<std::string> UnitValueLines(const Unit& unit, bool gui)
{
    // Both forms walk the same steps, so a value added here reaches both unless it is put under
    // gui. Parts that are missing or idle add no line.
    std::vector<std::string> lines;
    if (const PhysicsComponent* physics = unit.mPhysics)
    {
        const Vector2 velocity = physics->mVelocity;
        const Vector2 location = unit.GetLocation();
        // The ImGui form rounds to two decimals and can add the footing time; the overlay prints
        // six decimals and leaves that time out.
        if (gui)
        {
            std::string line = Format("  Speed = %1.2f", D(Vector2Length(velocity)));
            Append(line, ", Velocity = (%1.2f, %1.2f)", D(velocity.x), D(velocity.y));
            Append(line, ", Position = (%1.2f, %1.2f)", D(location.x), D(location.y));
            if (physics->mLoseFootingTime > 0.0f)
                Append(line, ", FootingLostTime = (%1.2f)", D(physics->mLoseFootingTime));
            lines.push_back(line);
        }
        else
        {
            lines.push_back(Format("  Speed = %f Velocity = (%f, %f) Position = (%f, %f)", D(Vector2Length(velocity)),
                                   D(velocity.x), D(velocity.y), D(location.x), D(location.y)));
        }
    }
    if (unit.mBody != nullptr)
    {
        // The current angle comes from the body, while the goal and cosmetic angles are kept by
        // the unit. All three are converted so that they can be compared in degrees.
        const float angle = unit.mBody->GetAngle() * kDegreesPerRadian;
        const float goal = unit.mGoalAngle * kDegreesPerRadian;
        const float cosmetic = unit.mCosmeticAngle * kDegreesPerRadian;
        lines.push_back(Format(gui ? "  Angle = %1.0f, GoalAngle = %1.0f, CosmeticAngle = %1.0f"
                                   : "  Angle = %f, GoalAngle = %f, CosmeticAngle = %f",
                               D(angle), D(goal), D(cosmetic)));
    }
    if (unit.GetZLocation() > 0.0f)
        lines.push_back(Format("  LocationZ = %f", D(unit.GetZLocation())));
    for (const Effect* effect : unit.mStatus.mEffects)
    {
        std::string line =
            Format(gui ? "  Effect = %s, TimeRemaining = %1.2f" : "  Effect = %s, , TimeRemaining = %1.2f",
                   effect->GetName().c_str(), D(effect->mTimeRemaining));
        // Zero counts as not set, so an effect with a modifier of 0 shows no modifier.
        if (effect->mData.mDef.mModifier != 0.0f)
            Append(line, gui ? ", Modifier = %1.2f" : ", Modifier = %f", D(effect->mData.mDef.mModifier));
        if (effect->mData.mDef.mRotationMultiplier != 0.0f)
            Append(line, gui ? ", RotationMultiplier = %1.2f" : ", RotationMultiplier = %f",
                   D(effect->mData.mDef.mRotationMultiplier));
        lines.push_back(line);
    }
    // Pairs each timer with its text so that one loop can print them. UnitStatus sets an idle
    // timer to -1 and can leave a spent one slightly below zero, hence the test for more than
    // zero.
    const struct
    {
        const char* mFormat;
        float mTime;
    } disables[] = {{"  MoveDisabled, TimeRemaining = %1.2f", unit.mStatus.mMoveDisableTime},
                    {"  RotationDisabled, TimeRemaining = %1.2f", unit.mStatus.mRotateDisableTime},
                    {"  AttackDisabled, TimeRemaining = %1.2f", unit.mStatus.mAttackDisableTime}};
    for (const auto& disable : disables)
    {
        if (disable.mTime > 0.0f)
            lines.push_back(Format(disable.mFormat, D(disable.mTime)));
    }
    for (const Weapon* weapon : unit.mWeapons.mControlledWeapons)
    {
        // gui chooses both the number format and the order of the timers.
        if (weapon != nullptr)
            lines.push_back(WeaponLine(*weapon, gui ? "%1.2f" : "%f", gui));
    }
    if (const char* name = WeaponName(unit))
        lines.push_back(Format("  WeaponName = %s", name));
    // Shown only for units with physics, even if the data of another unit sets the flag.
    if (unit.mPhysics != nullptr && unit.mData != nullptr && unit.mData->mDef.mImmuneToForce)
        lines.emplace_back("  ImmuneToForce = true");
    if (const ImmunityList* immunities = GetImmunities(unit))
    {
        for (const ImmunityEntry& entry : *immunities)
            lines.push_back(Format(gui ? "  Immunity = %s, Duration = %1.2f" : "  Immunity = %s, Duration = %f",
                                   entry.mKey.c_str(), D(entry.mRemaining)));
    }
    return lines;
}

const Player* FirstPlayer()
{
    return PlayerManager::Instance().GetFirstPlayer();
}

// A target that has died is reported as none. The lookup also copes with there being no first
// player.
Thing* WorldUseTarget()
{
    const Player* player = FirstPlayer();
    Thing* target = player != nullptr ? player->mUseTarget.Get() : nullptr;
    return target != nullptr && !target->mDead ? target : nullptr;
}

// Null when there is no mouse cursor or nothing is hovered.
Thing* CursorUseTarget()
{
    const PlayerCursor* cursor = CursorManager::GetMouseCursor();
    return cursor != nullptr ? cursor->GetHoveredThing() : nullptr;
}

// Without a world the speed reads as the neutral 1.
float SimulationSpeed()
{
    const World* world = World::Instance();
    return world != nullptr ? world->mSpeedModifier : 1.0f;
}

// The lines both forms start with, the input blocks excepted (the players keep none today).
void WriteOverlayHeader(DebugOverlayText& text)
{
    text.WriteLine(Format("SimulationSpeed = %f", D(SimulationSpeed())));
    text.WriteLine("InputBlocks:");
    const Thing* useTarget = WorldUseTarget();
    // The label is written even without a target, so the overlay keeps its line count; DrawGui
    // drops the line instead.
    text.WriteLine(std::string("World  UseTarget: ") + (useTarget != nullptr ? useTarget->GetDebugName() : ""));
    const Thing* cursorTarget = CursorUseTarget();
    text.WriteLine(std::string("Cursor UseTarget: ") + (cursorTarget != nullptr ? cursorTarget->GetDebugName() : ""));
    if (!ConfigOptions::ExclusiveInteractGroup.empty())
        text.WriteLine("ExclusiveInteractGroup: " + ConfigOptions::ExclusiveInteractGroup);
}

void DrawOverlay(DebugOverlayText& text)
{
    WriteOverlayHeader(text);
    // The limit is compared with the number of units, not of text lines: at 3, drawing stops
    // before the fourth listed unit, however many lines the first three took.
    const int32_t maxUnits = GetDebugOverlayMaxLines();
    int32_t drawn = 0;
    for (const Unit* unit : UNITS)
    {
        // Skipped units are passed over before the count, so they use up none of the limit.
        if (unit == nullptr || !IsListed(*unit))
            continue;
        if (drawn >= maxUnits)
            break;
        ++drawn;
        // Leaves one blank line's height above each unit.
        text.mPosition.y += GetDebugOverlayLineHeight();
        text.WriteLine(unit->GetDebugName());
        std::string animation = Format("  Animation = %s", AnimationName(*unit));
        AppendFrame(animation, *unit);
        text.WriteLine(animation);
        for (const std::string& line : UnitValueLines(*unit, false))
            text.WriteLine(line);
    }
}

void DrawUnitCounts()
{
    // CountByName takes a span of Thing pointers, and an array of Unit pointers cannot be viewed
    // as one, so the pointers are converted into a new vector.
    std::vector<Thing*> all(UNITS.begin(), UNITS.end());
    // EndTable may only be called when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("Unit Counts", 2))
        return;
    // Each name fills two cells; with two columns, the next TableNextColumn starts a new row.
    for (const auto& [name, count] : CountByName(std::span<Thing* const>(all)))
    {
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(name.c_str());
        ImGui::TableNextColumn();
        ImGui::Text("%d", static_cast<int32_t>(count));
    }
    ImGui::EndTable();
}

void OpenAnimationDefinition(const AnimationData* data)
{
    // The "Edit" button is also drawn for units without animation data, where it does nothing.
    if (data == nullptr)
        return;
    const GameDataSourceLocation source = GameDataManager::GetSourceLocation(*data);
    ScriptManager::OpenInEditor(source.file, source.line);
}

// Draws one unit as a tree node: a coloured header, then the animation, frame and value lines if
// it is open. Pushes and pops of colours and tree levels must balance on every path, or the units
// drawn after it are affected.
void DrawUnitNode(Unit& unit, bool collapse)
{
    ImGui::PushStyleColor(ImGuiCol_Text, ColorToImVec4(kNodeColour));
    ImGui::PushStyleColor(ImGuiCol_Border, ColorToImVec4(kNodeBorderColour));
    // Applies to the next item only, so it must come right before the node. It overrides both
    // DefaultOpen and the state the user left.
    if (collapse)
        ImGui::SetNextItemOpen(false);
    // The unit's address serves as the node's ID, so units with equal names open and close
    // separately.
    const bool open = ImGui::TreeNodeEx(&unit, ImGuiTreeNodeFlags_DefaultOpen, "%s", unit.GetDebugName());
    // IsItemHovered asks about the last item drawn, so nothing may be drawn between the node and
    // this test.
    if (UnitManager::sHighlightUnitOnHover && ImGui::IsItemHovered())
        LiveEditor::DrawAnimationOutline(unit.mAnimation, kHoverOutlineColour, unit.GetScale());
    // Pops both colours before the early return, which keeps the stack balanced for a closed node
    // and leaves the text inside in the normal colour.
    ImGui::PopStyleColor(2);
    // A closed node pushes no tree level, so TreePop is reached only by an open one.
    if (!open)
        return;
    const AnimationData* data = MainData(unit);
    // The same label can be used in every node because the open tree node is part of the button's
    // ID.
    if (ImGui::SmallButton("Edit"))
        OpenAnimationDefinition(data);
    ImGui::SameLine();
    const bool model = data != nullptr && data->mDef.mType == AnimationType::Model;
    if (model)
        ImGui::TextUnformatted("  Model Animation ");
    else
        ImGui::Text("  Animation = %s", AnimationName(unit));
    // Book and model details gather in one string, so the separator is drawn only if there is
    // something above it.
    std::string frames;
    AppendFrame(frames, unit);
    const ModelAnimation* modelAnimation =
        unit.mAnimation != nullptr ? unit.mAnimation->cast<ModelAnimation>() : nullptr;
    if (modelAnimation != nullptr)
        modelAnimation->AppendDebugText(frames);
    if (!frames.empty())
    {
        ImGui::TextUnformatted(frames.c_str());
        ImGui::Separator();
    }
    for (const std::string& line : UnitValueLines(unit, true))
        ImGui::TextUnformatted(line.c_str());
    ImGui::TreePop();
    if (modelAnimation != nullptr)
    {
        ImGui::Separator();
        if (ImGui::TreeNodeEx("attachments_node", ImGuiTreeNodeFlags_DefaultOpen, "Attachments"))
        {
            std::string attachments;
            modelAnimation->AppendAttachmentDebugText(attachments);
            ImGui::TextUnformatted(attachments.c_str());
            ImGui::TreePop();
        }
    }
    ImGui::NewLine();
}

void DrawUnitList()
{
    // True only in the frame of the click. Each node drawn in that frame is closed once and can be
    // opened again afterwards; units hidden by the filter keep their state.
    const bool collapse = ImGui::Button("Collapse All");
    ImGui::SameLine();
    ImGui::Checkbox("Highlight Unit on Hover", &UnitManager::sHighlightUnitOnHover);
    ImGui::SameLine();
    ImGui::Checkbox("Show Unit Counts", &UnitManager::sShowUnitCounts);
    if (UnitManager::sShowUnitCounts)
        DrawUnitCounts();
    ImGui::NewLine();

    DrawDebugFilterField("###units_filter", UnitManager::sUnitFilterBuffer, sizeof(UnitManager::sUnitFilterBuffer),
                         ConfigOptions::UnitDebugFilter);
    HandleDebugFilterFocusKey();
    // Split once per frame rather than once per unit.
    const std::vector<std::string> words = SplitFilterWords(ConfigOptions::UnitDebugFilter);

    // A size of zero takes the space that is left, so the controls above stay in place while the
    // units scroll.
    if (ImGui::BeginChild("units_list", ImVec2(0.0f, 0.0f), false,
                          sDebugWindowFlags | ImGuiWindowFlags_HorizontalScrollbar))
    {
        for (Unit* unit : UNITS)
        {
            if (unit != nullptr && IsListed(*unit) && ThingMatchesFilter(words, unit))
                DrawUnitNode(*unit, collapse);
        }
    }
    // Must be called even when BeginChild returned false, so it stands outside the if.
    ImGui::EndChild();
}

// The ImGui form of the header, followed by the unit list either in the current window or in its
// own.
void DrawGui()
{
    ImGui::Text("SimulationSpeed = %f", D(SimulationSpeed()));
    ImGui::TextUnformatted("InputBlocks:");
    if (const Thing* useTarget = WorldUseTarget())
        ImGui::Text("World  UseTarget: %s", useTarget->GetDebugName());
    if (const Thing* cursorTarget = CursorUseTarget())
        ImGui::Text("Cursor UseTarget: %s", cursorTarget->GetDebugName());
    if (!ConfigOptions::ExclusiveInteractGroup.empty())
        ImGui::Text("ExclusiveInteractGroup: %s", ConfigOptions::ExclusiveInteractGroup.c_str());

    ImGui::Checkbox("Pop-out Unit Animations window", &UnitManager::sPopOutUnitAnimations);
    if (!UnitManager::sPopOutUnitAnimations)
    {
        DrawUnitList();
        return;
    }
    // Affects only the next Begin, so it has to stay directly before it.
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    if (ImGui::Begin("Unit Animations"))
        DrawUnitList();
    // Unlike EndTable, End must follow Begin whatever Begin returned, for instance when the window
    // is collapsed.
    ImGui::End();
}
}  // namespace UnitDebugDisplay

// Chooses one of the two forms on each call. Only the overlay form writes to text; the ImGui form
// leaves it untouched.
void UnitManager::DrawDebugDisplay(DebugOverlayText& text)
{
    if (ConfigOptions::UseNewDebugDisplays)
        UnitDebugDisplay::DrawGui();
    else
        UnitDebugDisplay::DrawOverlay(text);
}

}  // namespace vel
