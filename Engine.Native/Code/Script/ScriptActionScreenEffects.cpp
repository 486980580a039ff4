// Script actions that outline things and move the full-screen post effects: brightness, radial
// blur, bloom and colour grading.
#include "Code/Script/ScriptAction.h"

#include "Code/App.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/BlurComponent.h"
#include "Code/Rendering/ColorGradingComponent.h"
#include "Code/Things/OutlineList.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <limits>
#include <string>

namespace vel
{

namespace
{

// Stands in for a packed colour of 0, which AddOutline takes as no colour given.
constexpr Color kDefaultOutlineColor = Color(0xFFFFFFFFu);

// The thing of "Id" when it holds a number, else those of the number entries 1, 2, ... of "Ids"
// up to the first entry that is none.
template <class Visit>
void ForEachOutlineThing(const ScriptActionArgs& args, Visit visit)
{
    World* world = World::Instance();
    // Without a world or valid arguments nothing is visited, and the caller is not told.
    if (world == nullptr || !args.IsValid())
        return;
    int32_t id = 0;
    // "Id" wins over "Ids": once it holds a number the walk ends here, even if no thing bears that
    // id.
    if (args.mTable.TryGetInt("Id", id))
    {
        if (Thing* thing = world->GetThing(id))
            visit(*thing);
        return;
    }
    LuaTable ids;
    if (!args.mTable.TryGetTable("Ids", ids))
        return;
    // The entries are read in order, so { 5, 9, "x", 12 } visits 5 and 9 and never reaches 12. The
    // bound on index keeps the increment from overflowing.
    for (int32_t index = 1; index < std::numeric_limits<int32_t>::max() && ids.TryGetIntAt(index, id); ++index)
    {
        // An id without a thing is skipped and does not end the walk, unlike an entry that is no
        // number.
        if (Thing* thing = world->GetThing(id))
            visit(*thing);
    }
}

// Answers null when there is no world, so callers have to test the result before use.
OutlineList* GetOutlines()
{
    const World* world = World::Instance();
    return world != nullptr ? world->GetOutlineList() : nullptr;
}

}  // namespace

void ScriptAction::AddOutline(ScriptActionArgs& args)
{
    // The result is not used: a lookup by name is reported, and the call then goes on with
    // whatever "Id" or "Ids" hold.
    LuaAssert(args, !args.HasKey("Name") && !args.HasKey("Names"), "Unsupported AddOutline lookups");
    Color colour = args.GetColor();
    // Because 0 means unset, a script cannot ask for a colour whose packed value is 0; it gets the
    // default instead.
    if (colour.mPacked == 0)
        colour = kDefaultOutlineColor;
    const float opacity = args.GetFloat("Opacity", 0.0f);
    const float thickness = args.GetFloat("Thickness", 0.0f);
    const float threshold = args.GetFloat("Threshold", 0.0f);
    // Duration and fade-in default to -1 rather than 0, so the outline list can tell a value left
    // out from a given zero.
    const float duration = args.GetFloat("Duration", -1.0f);
    const float fadeIn = args.GetFloat("FadeInDuration", -1.0f);
    const bool asOverlay = args.GetBool("AsOverlay", false);
    const bool allAnimations = args.GetBool("AllAnimations", false);
    OutlineList* outlines = GetOutlines();
    if (outlines == nullptr)
        return;
    // The settings are read once above and shared, so things outlined by one call get identical
    // values. The visitor relies on the null check made before it.
    ForEachOutlineThing(args, [&](Thing& thing) {
        outlines->Add(&thing, colour, opacity, thickness, threshold, duration, fadeIn, asOverlay, allAnimations);
    });
}

void ScriptAction::RemoveOutline(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Id") || args.HasKey("Ids"), "Unsupported RemoveOutline lookups");
    if (OutlineList* outlines = GetOutlines())
        ForEachOutlineThing(args, [outlines](Thing& thing) { outlines->Remove(&thing); });
}

void ScriptAction::AdjustScreenEffect(ScriptActionType action, float fraction, float duration)
{
    // Existence is tested before the instance is asked for, and without an app the effect is
    // dropped silently.
    App* app = App::Exists() ? App::Instance() : nullptr;
    if (app == nullptr)
        return;
    switch (action)
    {
    case ScriptActionType::AdjustBrightness:
        // A positive duration moves from the current brightness to the fraction: at brightness
        // 1.0, a call with 0.4 and 2.0 runs from 1.0 to 0.4 over 2. Zero or a negative duration
        // sets the fraction at once.
        if (duration > 0.0f)
        {
            LightSystem& lights = app->mLightSystem;
            // A fresh helper replaces the old one, so no state of a transition still under way
            // carries over into the new start.
            lights.mBrightnessTransition = TransitionHelper();
            lights.mBrightnessTransition.Start(lights.mBrightness, fraction, duration, 0.0f);
        }
        else
            app->mLightSystem.SetBrightness(fraction);
        break;
    case ScriptActionType::AdjustRadialBlurStrength:
        // The blur component may be absent, and the request is then ignored; the duration is
        // handed on even when it is zero.
        if (app->mBlurComponent != nullptr)
            app->mBlurComponent->SetStrength(fraction, duration);
        break;
    case ScriptActionType::AdjustRadialBlurDistance:
        if (app->mBlurComponent != nullptr)
            app->mBlurComponent->SetDistance(fraction, duration);
        break;
    // Action types other than the three above are ignored without a report.
    default:
        break;
    }
}

void ScriptAction::AdjustFullscreenBloom(ScriptActionArgs& args)
{
    const char* name = args.GetString("Name", nullptr);
    // The null default tells a missing name from a given one, and the return keeps null from
    // reaching the string below.
    if (!LuaAssert(args, name != nullptr, "Need to pass parameter Name to AdjustFullscreenBloom"))
        return;
    const std::string settingsName = name;
    const float duration = args.GetDuration();
    const BloomSettings settings = BloomSettings::Get(settingsName.c_str());
    // The lookup returns settings even for an unknown name and marks them through mIsDefault.
    // Stopping here keeps a misspelt name from starting a transition to those defaults.
    if (!LuaAssert(args, settings.mIsDefault == 0, "Bloom setting %s does not exist.", settingsName.c_str()))
        return;
    App* app = App::Exists() ? App::Instance() : nullptr;
    if (app != nullptr && app->mBloomComponent != nullptr)
        app->mBloomComponent->StartTransition(settings, duration, args.GetBool("UseWorldTime", true));
}

void ScriptAction::AdjustColorGrading(ScriptActionArgs& args)
{
    const char* name = args.GetString("Name", nullptr);
    if (!LuaAssert(args, name != nullptr, "Need to pass parameter Name to %s",
                   GetName(ScriptActionType::AdjustColorGrading)))
        return;
    const std::string gradingName = name;
    const float duration = args.GetDuration();
    const bool useWorldTime = args.GetBool("UseWorldTime", true);
    App* app = App::Exists() ? App::Instance() : nullptr;
    if (app == nullptr)
        return;
    // An unknown grading name is no error here, unlike in AdjustFullscreenBloom: it clears the
    // current table over the same duration and clock.
    if (const ColorGradingData* data = GameDataManager::GetColorGradingData(gradingName.c_str()))
        app->mColorGradingComponent.SetLut(PlatformFile::GetFileNameWithoutExtension(data->FilePath).c_str(), duration,
                                           useWorldTime);
    else
        app->mColorGradingComponent.ClearLut(duration, useWorldTime);
}

}  // namespace vel
