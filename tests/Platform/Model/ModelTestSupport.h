#pragma once
// Pieces the model runtime's tests share: a fixture that records the runtime's log messages and
// checks, after each test, that every handle made was freed; a file opened from writer content;
// and the small skeletons the tests pose.
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelFileWriter.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel::test
{

struct ModelLogMessage
{
    GrannyLogMessageType mType;
    GrannyLogMessageOrigin mOrigin;
    std::string mText;
};

class ModelRuntimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GrannyLogCallback callback{Record, &mMessages};
        GrannySetLogCallback(&callback);
    }
    void TearDown() override
    {
        GrannySetLogCallback(nullptr);
        GrannyLiveCounts counts = GrannyGetLiveCounts();
        EXPECT_EQ(counts.Files, 0);
        EXPECT_EQ(counts.MeshBindings, 0);
        EXPECT_EQ(counts.ModelInstances, 0);
        EXPECT_EQ(counts.Controls, 0);
        EXPECT_EQ(counts.LocalPoses, 0);
        EXPECT_EQ(counts.WorldPoses, 0);
        EXPECT_EQ(counts.TrackMasks, 0);
    }

    size_t ErrorCount() const
    {
        size_t count = 0;
        for (const ModelLogMessage& message : mMessages)
            count += message.mType >= GrannyErrorLogMessage ? 1 : 0;
        return count;
    }
    std::string LastMessage() const { return mMessages.empty() ? std::string() : mMessages.back().mText; }

    std::vector<ModelLogMessage> mMessages;

private:
    static void Record(GrannyLogMessageType type, GrannyLogMessageOrigin origin, const char*, int32_t,
                       const char* message, void* userData)
    {
        static_cast<std::vector<ModelLogMessage>*>(userData)->push_back(ModelLogMessage{type, origin, message});
    }
};

// A file read from bytes, freed with the holder.
class ModelFileHolder
{
public:
    explicit ModelFileHolder(const std::vector<uint8_t>& bytes)
        : mFile(GrannyReadEntireFileFromMemory(static_cast<int32_t>(bytes.size()), bytes.data()))
    {
    }
    explicit ModelFileHolder(const ModelFileContent& content) : ModelFileHolder(ModelFileWriter::Write(content)) {}
    ~ModelFileHolder() { GrannyFreeFile(mFile); }
    ModelFileHolder(const ModelFileHolder&) = delete;
    ModelFileHolder& operator=(const ModelFileHolder&) = delete;

    GrannyFileInfo* Info() { return GrannyGetFileInfo(mFile); }

    GrannyFile* mFile;
};

inline ModelWriterTransform Translated(float x, float y, float z)
{
    ModelWriterTransform transform;
    transform.mTranslation = {x, y, z};
    return transform;
}

// The quaternion that turns `degrees` about the unit axis (x, y, z).
inline std::array<float, 4> AxisAngleQuat(float x, float y, float z, double degrees)
{
    double half = degrees * 3.14159265358979323846 / 360.0;
    double s = std::sin(half);
    return {static_cast<float>(x * s), static_cast<float>(y * s), static_cast<float>(z * s),
            static_cast<float>(std::cos(half))};
}

inline ModelWriterTransform Turned(float x, float y, float z, double degrees)
{
    ModelWriterTransform transform;
    transform.mRotation = AxisAngleQuat(x, y, z, degrees);
    return transform;
}

// Root, Body, Head and Hand as the demo figure has them (LOD errors 8, 4, 2, 1).
inline ModelWriterSkeleton FigureSkeleton()
{
    return ModelWriterSkeleton{"DemoFigure",
                               {ModelWriterBone{"Root", -1, 8.0f, {}},
                                ModelWriterBone{"Body", 0, 4.0f, Translated(0.0f, 20.0f, 0.0f)},
                                ModelWriterBone{"Head", 1, 2.0f, Translated(0.0f, 20.0f, 0.0f)},
                                ModelWriterBone{"Hand", 1, 1.0f, Translated(12.0f, 10.0f, 0.0f)}}};
}

// Root and Tip, Tip resting at (0, 10, 0), with the model "Chain" and no meshes.
inline ModelFileContent ChainContent()
{
    ModelFileContent content;
    content.mSkeletons.push_back(ModelWriterSkeleton{
        "Chain", {ModelWriterBone{"Root", -1, 2.0f, {}}, ModelWriterBone{"Tip", 0, 1.0f, Translated(0, 10, 0)}}});
    content.mModels.push_back(ModelWriterModel{"Chain", 0, {}});
    return content;
}

// A model with one skeleton and no meshes.
inline ModelFileContent ModelOf(const ModelWriterSkeleton& skeleton, const std::string& modelName)
{
    ModelFileContent content;
    content.mSkeletons.push_back(skeleton);
    content.mModels.push_back(ModelWriterModel{modelName, 0, {}});
    return content;
}

inline void ExpectVector(const float* actual, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

// The angle of a unit quaternion's turn, in degrees.
inline double TurnDegrees(const float* q)
{
    double w = std::fabs(double(q[3]));
    return 2.0 * std::acos(w > 1.0 ? 1.0 : w) * 180.0 / 3.14159265358979323846;
}

}  // namespace vel::test
