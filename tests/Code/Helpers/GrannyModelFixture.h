#pragma once
// Model instances over the model module: a two-bone model "Probe" (Root, Tip) and animations of it
// whose Root moves along x by one unit per 1/60 s, so the sampled pose shows the frame an animation
// is at; a Y offset per animation tells them apart. Animation records are built in code and
// registered with the game data for the test's length.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Helpers/GrannyModel.h"
#include "Granny3DFixture.h"

#include <deque>
#include <string>

namespace vel::test
{

class GrannyModelFixture : public Granny3DFixture
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // One second of keys, every frame.
    static constexpr int32_t kProbeFrames = 60;

    void SetUp() override
    {
        Granny3DFixture::SetUp();
        Granny3D::Initialize();
        WriteSource("Probe", TestModel("Probe", {{"Root", -1}, {"Tip", 0}}, {{"Probe_Body"}}));
        Granny3D::LoadModelData(HashGuid("Probe"));
    }

    void TearDown() override
    {
        for (const AnimationData& record : mRecords)
            GameDataManager::sAnimationDataMap.erase(record.mName);
        Granny3DFixture::TearDown();
    }

    // An animation file of one animation: Root at (frame, y, 0) at every frame; `group` names the
    // model it fits.
    void WriteProbeAnimation(const std::string& name, float y, const std::string& group = "Probe")
    {
        ModelWriterTrack track{"Root", {}};
        for (int32_t frame = 0; frame <= kProbeFrames; ++frame)
        {
            ModelWriterTransform key;
            key.mTranslation = {static_cast<float>(frame), y, 0.0f};
            track.mKeys.push_back(key);
        }
        ModelFileContent content;
        content.mAnimations.push_back(ModelWriterAnimation{name, 1.0f, kFrame, {{group, {track}}}});
        WriteSource(name, content);
    }

    AnimationData& Record(const std::string& name, const std::string& animationFile = "")
    {
        AnimationData& record = mRecords.emplace_back();
        record.mName = HashGuid::InternString(name);
        record.mDef.mType = AnimationType::Model;
        record.mDef.mGrannyModel = HashGuid("Probe");
        if (!animationFile.empty())
            record.mDef.mGrannyAnimation = HashGuid::InternString(animationFile);
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record;
    }

    static FrameData Frame(int32_t frame, float speed, float verticalMask = -1.0f)
    {
        FrameData entry;
        entry.mFrame = frame;
        entry.mFrameSpeed = speed;
        entry.mVerticalMask = verticalMask;
        return entry;
    }

    static GrannyAnimationSlot* Slot(const GrannyAnimState& state)
    {
        return state.mAnimInstanceId >= 0 ? Granny3D::GetAnimation(state.mAnimInstanceId) : nullptr;
    }

    // The Root's x in the model's world pose: the frame the blended pose shows.
    static float RootX(GrannyModel& model)
    {
        model.BuildWorldPose();
        return model.GetBonePosition(0).x;
    }

    std::deque<AnimationData> mRecords;
};

}  // namespace vel::test
