// Stand-ins of the animation runtime until it is built. Nothing plays an animation: it has no
// frames, so none needs updating, a step advances nothing and none runs out, a visual effect is known only by its data's name, its bounds have no size (the empty rectangle at the location); there are no models,
// so no animation is one, has bones or markers, or sets up or resets a model; the record's
// mirroring is not read, so none is mirrored. These stay silent: the draw pass asks them for every
// animation. Outlines, grafts, time modifiers and the effect spawners change nothing and report
// through Animation::sCallRecorder: "DrawOutline <name> <argb in hex> <thickness> <value>
// <noDepth>" (answering null), "SetUpFromData <this name> <record name>", "AttachTimeModifier
// <name> <thing id>", "UpdateTimeSpawner <dt>", "UpdateDistanceSpawner". No animation is drawn at
// a screen location yet, so "ClearUseScreenLocation <name>" has no flag to clear.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Things/Thing.h"

#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder Animation::sCallRecorder;

// Time does not run in this form: a step changes nothing and nothing runs out.
void Animation::Update(float dt)
{
}

int32_t Animation::PostUpdate(float dt)
{
    return 0;
}

void Animation::OnFinished()
{
}

bool Animation::NeedsUpdate() const
{
    return false;
}

bool Animation::HasVisualFx() const
{
    return mData != nullptr && !mData->mDef.mVisualFx.empty();
}

bool Animation::IsModel() const
{
    return false;
}

void Animation::RenderModel(int32_t pass)
{
}

void Animation::ResetModelState()
{
}

bool Animation::GetMarkerLocation(HashGuid name, Vector2& location, bool& behind) const
{
    return false;
}

bool Animation::IsMirrored() const
{
    return false;
}

bool Animation::HasBone(HashGuid boneName) const
{
    return false;
}

Rectangle Animation::GetBoundsAt(Vector2 location, float zLocation, float scale) const
{
    return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
}

Animation* Animation::DrawOutline(Color colour, float thickness, float value, int32_t noDepth)
{
    char text[160];
    std::snprintf(text, sizeof(text), "DrawOutline %s %08X %g %g %d", mName.c_str(), colour.ToArgb(),
                  static_cast<double>(thickness), static_cast<double>(value), noDepth);
    ReportLeastFormCall(sCallRecorder, "The animation runtime", text);
    return nullptr;
}

void Animation::SetUpFromData(AnimationData* data)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("SetUpFromData ") + mName.c_str() + " " +
                            (data != nullptr ? data->mName.c_str() : ""));
}

void Animation::AttachTimeModifier(Thing* source)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("AttachTimeModifier ") + mName.c_str() + " " +
                            std::to_string(source != nullptr ? source->mId : -1));
}

void Animation::UpdateTimeSpawner(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", "UpdateTimeSpawner " + std::to_string(dt));
}

void Animation::UpdateDistanceSpawner()
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", "UpdateDistanceSpawner");
}

void Animation::ClearUseScreenLocation(Animation* animation)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("ClearUseScreenLocation ") + (animation != nullptr ? animation->mName.c_str() : ""));
}

}  // namespace vel
